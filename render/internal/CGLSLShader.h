#ifndef CGLSLSHADER_H
#define CGLSLSHADER_H

#include "internal/SRGL.h"

// One GLSL program of a renderer: compiles, links and drives it. Every
// member runs with the renderer's context current.
class CGLSLShader
{
public:
    enum { MAX_UNIFORMS = 12 };

    CGLSLShader();
    ~CGLSLShader();
    CGLSLShader(const CGLSLShader&) = delete;
    CGLSLShader& operator=(const CGLSLShader&) = delete;

    bool Init(int nFormat, int nEffect);
    // The fragment text for a frame format and display effect, with its
    // uniform count; null when none applies.
    static const char* GetShader(unsigned nFormat, int nEffect, unsigned* pUniformCount);
    bool SetPixelShader(unsigned bOn);
    // Samplers to their units; fisheye uniforms from pParams (9 floats, may
    // be null: those uniforms are then left as they are).
    void SetShaderParam(const float* pParams);
    void DeInit();
    // The owning context is gone: drop the object names without deleting.
    void Forget();

    // The uniform names, looked up in this order; the first n per program.
    static const char* UniformName(unsigned nIndex);

private:
    bool InitShade(const char* szText);
    bool CompileShade(GLhandleARB* pObject, GLenum nType, const char* szText);

    GLint m_nUniforms[MAX_UNIFORMS];
    unsigned m_nUniformCount;
    const float* m_pParams;
    GLhandleARB m_nVertexShader;
    GLhandleARB m_nProgram;
    GLhandleARB m_nFragmentShader;
    int m_nFormat;
};

#endif
