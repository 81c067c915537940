/*
 * Builds a fragment program for one pixel format and effect through the ARB shader objects and
 * feeds it its uniforms. Init fetches the source, compiles, links and looks up the uniform
 * locations; each draw then calls SetPixelShader(1), SetShaderParam and SetPixelShader(0) in that
 * order. The handles belong to the context that was current in Init, so DeInit needs that context,
 * while Forget drops them without a GL call.
 */
#include "internal/CGLSLShader.h"

#include "internal/CSRFormatTable.h"
#include "internal/CSRShaderSource.h"

#include <JARender.h>

namespace {

// Order is the contract here: the first three are samplers, and uniform i from 3 on reads
// parameter i - 3, so fZoom at index 7 takes parameter 4. A program uses a leading part of this
// list.
const char* const kUniformNames[CGLSLShader::MAX_UNIFORMS] = {
    "Ytexture", "Utexture", "Vtexture", "fRX1", "fRX2", "fRY1", "fRY2",
    "fZoom", "fHAngleCos", "fHAngleSin", "fVAngleCos", "fVAngleSin"};

const unsigned kSamplerCount = 3;

} // namespace

CGLSLShader::CGLSLShader()
    : m_nUniformCount(0), m_pParams(nullptr), m_nVertexShader(0), m_nProgram(0),
      m_nFragmentShader(0), m_nFormat(SR_PIXEL_FORMAT_YV12)
{
    for (GLint& n : m_nUniforms)
        n = -1;
}

CGLSLShader::~CGLSLShader()
{
    DeInit();
}

const char* CGLSLShader::UniformName(unsigned nIndex)
{
    return nIndex < MAX_UNIFORMS ? kUniformNames[nIndex] : nullptr;
}

const char* CGLSLShader::GetShader(unsigned nFormat, int nEffect, unsigned* pUniformCount)
{
    const SRFormatInfo* pInfo = CSRFormatTable::Find(static_cast<int>(nFormat));
    const ESRProgramKind eKind = pInfo ? pInfo->eProgram : SR_PROGRAM_NONE;
    return CSRShaderSource::Fragment(eKind, nEffect, pUniformCount);
}

// On failure the objects made so far stay in the members for DeInit to delete.
bool CGLSLShader::Init(int nFormat, int nEffect)
{
    m_nFormat = nFormat;
    unsigned nCount = 0;
    const char* szText = GetShader(static_cast<unsigned>(nFormat), nEffect, &nCount);
    if (!szText || nCount == 0 || nCount > MAX_UNIFORMS)
        return false;
    if (!InitShade(szText))
        return false;
    glUseProgramObjectARB(m_nProgram);
    // The linker drops uniforms it finds unused; their location is -1 and SetShaderParam skips
    // them.
    for (unsigned i = 0; i < nCount; ++i)
        m_nUniforms[i] = glGetUniformLocationARB(m_nProgram, kUniformNames[i]);
    m_nUniformCount = nCount;
    glUseProgramObjectARB(0);
    return true;
}

bool CGLSLShader::InitShade(const char* szText)
{
    m_nProgram = glCreateProgramObjectARB();
    if (!m_nProgram)
        return false;
    if (!CompileShade(&m_nVertexShader, GL_VERTEX_SHADER_ARB, CSRShaderSource::Vertex()))
        return false;
    glAttachObjectARB(m_nProgram, m_nVertexShader);
    if (!CompileShade(&m_nFragmentShader, GL_FRAGMENT_SHADER_ARB, szText))
        return false;
    glAttachObjectARB(m_nProgram, m_nFragmentShader);
    // Locations take effect only at link time, so bind them before it; 0 and 2 match the arrays
    // COpenGLRender::Render supplies.
    glBindAttribLocationARB(m_nProgram, 0, "position");
    glBindAttribLocationARB(m_nProgram, 2, "texCoords");
    glLinkProgramARB(m_nProgram);
    // A program that does not link would draw nothing sensible: treat it as
    // a failed upload so the port stays dark instead of showing garbage.
    GLint nLinked = 0;
    glGetObjectParameterivARB(m_nProgram, GL_OBJECT_LINK_STATUS_ARB, &nLinked);
    return nLinked != 0;
}

bool CGLSLShader::CompileShade(GLhandleARB* pObject, GLenum nType, const char* szText)
{
    *pObject = glCreateShaderObjectARB(nType);
    if (!*pObject)
        return false;
    glShaderSourceARB(*pObject, 1, &szText, nullptr);
    glCompileShaderARB(*pObject);
    GLint nCompiled = 0;
    glGetObjectParameterivARB(*pObject, GL_OBJECT_COMPILE_STATUS_ARB, &nCompiled);
    return nCompiled != 0;
}

bool CGLSLShader::SetPixelShader(unsigned bOn)
{
    if (bOn) {
        if (!m_nProgram)
            return false;
        glUseProgramObjectARB(m_nProgram);
    } else {
        glUseProgramObjectARB(0);
    }
    return true;
}

// glUniform calls act on the program in use, so SetPixelShader(1) must come first. With null
// parameters the samplers are still set and the floats keep their values.
void CGLSLShader::SetShaderParam(const float* pParams)
{
    m_pParams = pParams;
    for (unsigned i = 0; i < m_nUniformCount; ++i) {
        if (m_nUniforms[i] < 0)
            continue;
        if (i < kSamplerCount)
            glUniform1iARB(m_nUniforms[i], static_cast<GLint>(i));
        else if (pParams)
            glUniform1fARB(m_nUniforms[i], pParams[i - kSamplerCount]);
    }
}

void CGLSLShader::DeInit()
{
    if (!m_nProgram && !m_nVertexShader && !m_nFragmentShader)
        return;
    glUseProgramObjectARB(0);
    // An attached shader is only marked for deletion, so detach it first.
    if (m_nFragmentShader) {
        if (m_nProgram)
            glDetachObjectARB(m_nProgram, m_nFragmentShader);
        glDeleteObjectARB(m_nFragmentShader);
        m_nFragmentShader = 0;
    }
    if (m_nVertexShader) {
        if (m_nProgram)
            glDetachObjectARB(m_nProgram, m_nVertexShader);
        glDeleteObjectARB(m_nVertexShader);
        m_nVertexShader = 0;
    }
    if (m_nProgram) {
        glDeleteObjectARB(m_nProgram);
        m_nProgram = 0;
    }
    m_nUniformCount = 0;
}

void CGLSLShader::Forget()
{
    m_nProgram = 0;
    m_nVertexShader = 0;
    m_nFragmentShader = 0;
    m_nUniformCount = 0;
}
