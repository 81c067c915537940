/*
 * Uploads a frame plane by plane into textures and draws it as one quad, through a CGLSLShader
 * program for formats that need one and fixed-function GL for the rest. Init only records format
 * and effect; entry points, program and textures are made by the first UpdateFrameData, when a
 * context is current. SetFrameResolution, SetDisplayRect and SetFishParam store values that Render
 * reads, so they need no context. Uploading, drawing and deleting need the context that owns the
 * objects; once it is lost, AbandonGLObjects must run before the destructor.
 */
#include "internal/COpenGLRender.h"

#include "internal/CGLSLShader.h"
#include "internal/CSRFormatTable.h"

#include <new>

namespace {

// GLEW's entry points are process-wide; load them once, with the first
// context that is current. Callers hold the GL lock.
bool LoadEntryPoints()
{
    // The outcome is kept for the whole process: after one failure, later uploads are refused
    // without another try.
    static int s_nState = 0; // 0 not tried, 1 loaded, -1 failed
    if (s_nState == 0) {
        glewExperimental = GL_TRUE;
        const GLenum nResult = glewInit();
        // glewInit may leave a GL error behind on some drivers.
        while (glGetError() != GL_NO_ERROR) {
        }
        s_nState = (nResult == GLEW_OK && GLEW_VERSION_1_3) ? 1 : -1;
    }
    return s_nState == 1;
}

} // namespace

COpenGLRender::COpenGLRender()
    : m_nViewportWidth(0), m_nViewportHeight(0), m_nFormat(SR_PIXEL_FORMAT_YV12), m_nEffect(SR_EFFECT_NORMAL),
      m_fSrcTop(0.0f), m_fSrcBottom(1.0f), m_fSrcLeft(0.0f), m_fSrcRight(1.0f), m_fDstTop(-1.0f),
      m_fDstBottom(1.0f), m_fDstLeft(-1.0f), m_fDstRight(1.0f), m_bInitialised(0), m_nTextureCount(1),
      m_pShader(nullptr), m_pFishParams(nullptr), m_bViewportChanged(false), m_bHasTextures(false)
{
    for (int i = 0; i < MAX_TEXTURES; ++i) {
        m_nTextures[i] = 0;
        m_nTexWidth[i] = 0;
        m_nTexHeight[i] = 0;
        m_nTexFormat[i] = 0;
    }
}

COpenGLRender::~COpenGLRender()
{
    DeInit();
}

bool COpenGLRender::Init(int nFormat, int nEffect)
{
    if (m_bInitialised)
        return true;
    m_nFormat = nFormat;
    m_nEffect = nEffect;
    const SRFormatInfo* pInfo = CSRFormatTable::Find(nFormat);
    m_nTextureCount = pInfo ? pInfo->nTextureCount : 1;
    m_bInitialised = 1;
    return true;
}

// Returns true without a program when the format is unknown or needs none, and when one exists
// already. Render takes a null m_pShader as the sign for fixed-function drawing.
bool COpenGLRender::EnsureProgram()
{
    const SRFormatInfo* pInfo = CSRFormatTable::Find(m_nFormat);
    if (!pInfo || pInfo->eProgram == SR_PROGRAM_NONE || m_pShader)
        return true;
    // Programs need the ARB shader objects; without them only the
    // fixed-function formats can be shown.
    if (!GLEW_ARB_shader_objects || !GLEW_ARB_vertex_shader || !GLEW_ARB_fragment_shader)
        return false;
    m_pShader = new (std::nothrow) CGLSLShader;
    if (!m_pShader || !m_pShader->Init(m_nFormat, m_nEffect)) {
        // The next upload tries again.
        DeInit();
        return false;
    }
    return true;
}

// Checks that need no context come first. pData must hold plan.nFrameBytes bytes, since no length
// is passed to compare with; a 4 by 2 frame in YV12 needs 12.
bool COpenGLRender::UpdateFrameData(unsigned char* pData, unsigned nWidth, unsigned nHeight, void*)
{
    if (!pData)
        return false;
    // Effect 9 has no program: such a port never draws.
    if (m_nEffect == SR_EFFECT_NONE)
        return false;
    SRUploadPlan plan;
    if (!CSRFormatTable::MakeUploadPlan(m_nFormat, nWidth, nHeight, &plan))
        return false;
    if (!LoadEntryPoints())
        return false;
    GLint nMaxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSize);
    if (nMaxSize <= 0 || nWidth > unsigned(nMaxSize) || nHeight > unsigned(nMaxSize))
        return false;
    if (!EnsureProgram())
        return false;

    // Drop errors left by earlier calls, so the checks below report this upload alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!m_bHasTextures) {
        glGenTextures(MAX_TEXTURES, m_nTextures);
        m_bHasTextures = true;
    }
    // Rows are tightly packed: widths that are not a multiple of 4 must not
    // be read with a row padding the frame does not have.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glEnable(GL_TEXTURE_2D);
    bool bOk = true;
    // Offsets come from the plan. For a 4 by 2 frame, I420 sends the plane at byte 8 to unit 1 and
    // the one at byte 10 to unit 2, and YV12 swaps the two, so one program serves both. The first
    // plane that fails ends the loop.
    for (int i = 0; i < plan.nPlanes && bOk; ++i) {
        const SRPlaneUpload& plane = plan.planes[i];
        bOk = UpDateTextureData(plane.nUnit, pData + plane.nOffset, plane.nWidth, plane.nHeight,
                                plane.nGLFormat);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    return bOk && glGetError() == GL_NO_ERROR;
}

// Allocates storage only when size or format differs from what the unit holds; otherwise the
// texels are replaced in place, which saves a reallocation for each frame of a steady stream.
bool COpenGLRender::UpDateTextureData(unsigned nUnit, const unsigned char* pData, unsigned nWidth,
                                      unsigned nHeight, GLenum nFormat)
{
    if (nUnit >= MAX_TEXTURES)
        return false;
    glActiveTexture(GL_TEXTURE0 + nUnit);
    glBindTexture(GL_TEXTURE_2D, m_nTextures[nUnit]);
    if (m_nTexWidth[nUnit] != nWidth || m_nTexHeight[nUnit] != nHeight || m_nTexFormat[nUnit] != nFormat) {
        // The default minifying filter expects mipmaps, and with only level 0 loaded the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(nFormat), static_cast<GLsizei>(nWidth),
                     static_cast<GLsizei>(nHeight), 0, nFormat, GL_UNSIGNED_BYTE, pData);
        if (glGetError() != GL_NO_ERROR) {
            // Forget the size so the next upload allocates again instead of updating storage that
            // may not exist.
            m_nTexWidth[nUnit] = m_nTexHeight[nUnit] = 0;
            m_nTexFormat[nUnit] = 0;
            glBindTexture(GL_TEXTURE_2D, 0);
            return false;
        }
        m_nTexWidth[nUnit] = nWidth;
        m_nTexHeight[nUnit] = nHeight;
        m_nTexFormat[nUnit] = nFormat;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(nWidth), static_cast<GLsizei>(nHeight),
                        nFormat, GL_UNSIGNED_BYTE, pData);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Texture i goes on unit i, the number SetShaderParam gives to sampler i.
void COpenGLRender::BindTexture()
{
    for (int i = 0; i < m_nTextureCount && i < MAX_TEXTURES; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, m_nTextures[i]);
    }
    glActiveTexture(GL_TEXTURE0);
}

void COpenGLRender::UnbindTextures()
{
    for (int i = MAX_TEXTURES - 1; i >= 0; --i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// Needs a size from SetFrameResolution and textures from an upload. The caller swaps the buffers,
// after any overlay.
bool COpenGLRender::Render()
{
    if (m_nViewportWidth == 0 || m_nViewportHeight == 0 || !m_bHasTextures)
        return false;
    // Nothing is assumed from the previous call: viewport, matrices, program
    // and textures are set here every time.
    glViewport(0, 0, static_cast<GLsizei>(m_nViewportWidth), static_cast<GLsizei>(m_nViewportHeight));
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Texture coordinate 0 is the first row of the frame, so with the default rectangles m_fSrcTop
    // is paired with y = 1, the upper edge, and the picture stands upright.
    if (!m_pShader) {
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_nTextures[0]);
        // The texture is modulated by the current colour; an overlay drawn by
        // the previous callback may have left it tinted.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glPushMatrix();
        glBegin(GL_QUADS);
        glTexCoord2f(m_fSrcLeft, m_fSrcTop);
        glVertex2f(m_fDstLeft, m_fDstBottom);
        glTexCoord2f(m_fSrcRight, m_fSrcTop);
        glVertex2f(m_fDstRight, m_fDstBottom);
        glTexCoord2f(m_fSrcRight, m_fSrcBottom);
        glVertex2f(m_fDstRight, m_fDstTop);
        glTexCoord2f(m_fSrcLeft, m_fSrcBottom);
        glVertex2f(m_fDstLeft, m_fDstTop);
        glEnd();
        glPopMatrix();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        return true;
    }

    // Flip the vertical axis of the fixed-function drawing that follows (the
    // overlays of the draw callback), so overlay y grows downwards.
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    m_bViewportChanged = false;

    glEnable(GL_TEXTURE_2D);
    if (!m_pShader->SetPixelShader(1)) {
        glDisable(GL_TEXTURE_2D);
        return false;
    }
    BindTexture();
    m_pShader->SetShaderParam(m_pFishParams);

    // With the default rectangles the strip starts at (-1, -1) with texture coordinate (0, 1), the
    // frame's last row, and its third vertex (-1, 1) takes (0, 0), the first row.
    const GLfloat positions[8] = {m_fDstLeft, -m_fDstBottom, m_fDstRight, -m_fDstBottom,
                                  m_fDstLeft, -m_fDstTop,    m_fDstRight, -m_fDstTop};
    const GLfloat texCoords[8] = {m_fSrcLeft, m_fSrcBottom, m_fSrcRight, m_fSrcBottom,
                                  m_fSrcLeft, m_fSrcTop,    m_fSrcRight, m_fSrcTop};
    // GL reads these local arrays during glDrawArrays, so the draw must be made here and both
    // attributes disabled before the arrays go out of scope.
    glVertexAttribPointerARB(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glEnableVertexAttribArrayARB(0);
    glVertexAttribPointerARB(2, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glEnableVertexAttribArrayARB(2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArrayARB(2);
    glDisableVertexAttribArrayARB(0);

    UnbindTextures();
    glDisable(GL_TEXTURE_2D);
    m_pShader->SetPixelShader(0);
    return true;
}

bool COpenGLRender::SetFrameResolution(unsigned nWidth, unsigned nHeight)
{
    if (nWidth != m_nViewportWidth || nHeight != m_nViewportHeight) {
        m_nViewportWidth = nWidth;
        m_nViewportHeight = nHeight;
        m_bViewportChanged = true;
    }
    return true;
}

// Source edges stay texture coordinates from 0 to 1; destination edges are mapped to clip space by
// 2v - 1, so 0.25 becomes -0.5. A null rectangle selects the whole frame or window.
bool COpenGLRender::SetDisplayRect(tagSRRectF* pRect, unsigned bIsSource)
{
    if (bIsSource) {
        m_fSrcTop = pRect ? pRect->top : 0.0f;
        m_fSrcBottom = pRect ? pRect->bottom : 1.0f;
        m_fSrcLeft = pRect ? pRect->left : 0.0f;
        m_fSrcRight = pRect ? pRect->right : 1.0f;
    } else {
        m_fDstTop = pRect ? 2.0f * pRect->top - 1.0f : -1.0f;
        m_fDstBottom = pRect ? 2.0f * pRect->bottom - 1.0f : 1.0f;
        m_fDstLeft = pRect ? 2.0f * pRect->left - 1.0f : -1.0f;
        m_fDstRight = pRect ? 2.0f * pRect->right - 1.0f : 1.0f;
    }
    return true;
}

// The array is created on first use and zero-filled, so parameters not yet set read as 0; until
// then Render passes null.
bool COpenGLRender::SetFishParam(float fValue, unsigned nIndex)
{
    if (nIndex >= FISH_PARAM_COUNT)
        return false;
    if (!m_pFishParams) {
        m_pFishParams = new (std::nothrow) float[FISH_PARAM_COUNT]();
        if (!m_pFishParams)
            return false;
    }
    m_pFishParams[nIndex] = fValue;
    return true;
}

// Points are in window pixels: with a width of 640, x = 480 gives 480 / 320 - 1 = 0.5.
bool COpenGLRender::DrawLines(tagSRPointF** ppPoints, unsigned nCount, unsigned bClosed, tagSRColor* pColor,
                              unsigned nLineWidth)
{
    if (!ppPoints || nCount < 2)
        return false;
    const int nHalfWidth = static_cast<int>(m_nViewportWidth / 2);
    const int nHalfHeight = static_cast<int>(m_nViewportHeight / 2);
    if (nHalfWidth == 0 || nHalfHeight == 0)
        return false;
    if (pColor)
        glColor4f(pColor->r, pColor->g, pColor->b, pColor->a);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLineWidth(nLineWidth ? static_cast<GLfloat>(nLineWidth) : 2.0f);
    // GL_LINES takes points in pairs, so four open points give two separate lines; a loop joins
    // all of them.
    glBegin(bClosed ? GL_LINE_LOOP : GL_LINES);
    for (unsigned i = 0; i < nCount; ++i) {
        const tagSRPointF* pPoint = ppPoints[i];
        if (pPoint)
            glVertex2f(pPoint->x / nHalfWidth - 1.0f, pPoint->y / nHalfHeight - 1.0f);
    }
    glEnd();
    return true;
}

// Makes no GL call. With the flag cleared and the shader gone, DeInit in the destructor has only
// the parameter array to free.
void COpenGLRender::AbandonGLObjects()
{
    m_bHasTextures = false;
    for (GLuint& n : m_nTextures)
        n = 0;
    if (m_pShader) {
        // Its objects died with the context; do not delete them elsewhere.
        m_pShader->Forget();
        delete m_pShader;
        m_pShader = nullptr;
    }
}

// The context must be current if any GL object exists. Pointers and flags are cleared, so a second
// call finds nothing to delete.
bool COpenGLRender::DeInit()
{
    if (m_pShader) {
        m_pShader->DeInit();
        delete m_pShader;
        m_pShader = nullptr;
    }
    if (m_bHasTextures) {
        glDeleteTextures(MAX_TEXTURES, m_nTextures);
        m_bHasTextures = false;
        for (int i = 0; i < MAX_TEXTURES; ++i) {
            m_nTextures[i] = 0;
            m_nTexWidth[i] = m_nTexHeight[i] = 0;
            m_nTexFormat[i] = 0;
        }
    }
    delete[] m_pFishParams;
    m_pFishParams = nullptr;
    return true;
}
