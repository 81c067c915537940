#ifndef COPENGLRENDER_H
#define COPENGLRENDER_H

#include "internal/CSRRender.h"
#include "internal/SRGL.h"

class CGLSLShader;

// The OpenGL renderer of one sub-port: uploads frames into its context's
// textures and draws them through a GLSL program (YUV, mono, fisheye) or a
// fixed-function textured quad (RGB, RGBA).
class COpenGLRender : public CSRRender
{
public:
    enum { FISH_PARAM_COUNT = 9, MAX_TEXTURES = 3 };

    COpenGLRender();
    ~COpenGLRender() override;

    bool Init(int nFormat, int nEffect) override;
    bool UpdateFrameData(unsigned char* pData, unsigned nWidth, unsigned nHeight, void* pReserved) override;
    bool Display() override { return true; }
    bool DisplayBackGround() override { return true; }
    bool GetCaptureData(unsigned char*, unsigned*) override { return true; }
    bool Rotate(tagSRTransformParam*) override { return false; }
    bool SetCallBack(SRDrawCallBack, void*) override { return true; }
    bool BeginDrawDC() override { return false; }
    bool EndDrawDC() override { return false; }
    bool SetVerticalSyncPeriod(unsigned) override { return true; }
    bool SetSurfaceParam(void*) override { return true; }
    bool DrawLines(tagSRPointF** ppPoints, unsigned nCount, unsigned bClosed, tagSRColor* pColor,
                   unsigned nLineWidth) override;
    bool DrawRect(tagSRRectF*, tagSRColor*, unsigned) override { return false; }
    bool DrawPolygon(tagSRPointF**, unsigned, tagSRColor*, unsigned) override { return true; }
    bool DrawFont(tagSRRectF*, const char*, int, int, tagSRColor*, unsigned long) override { return true; }
    bool DrawCircle(tagSRPointF*, float, tagSRColor*, unsigned) override { return true; }
    bool DrawPixels(tagSRPointF**, unsigned, tagSRColor*) override { return true; }
    bool GetCapability(tagSRCapability*) override { return true; }
    void* GetD3DDevice() override { return nullptr; }
    void SetD3DDeviceAndSurface(void*, void*) override {}
    bool Render() override;
    bool BeginRender() override { return true; }
    bool EndRender() override { return true; }
    bool DeInit() override;
    bool SetDisplayRect(tagSRRectF* pRect, unsigned bIsSource) override;
    bool SetFrameResolution(unsigned nWidth, unsigned nHeight) override;
    unsigned GetTexture() override { return 1; }
    bool SetFishParam(float fValue, unsigned nIndex) override;

    // The context that owns this renderer's GL objects is gone or cannot be
    // bound: forget the objects instead of deleting them in a foreign context.
    void AbandonGLObjects();
    bool HasGLObjects() const { return m_bHasTextures || m_pShader; }

    int Format() const { return m_nFormat; }
    int Effect() const { return m_nEffect; }
    int TextureCount() const { return m_nTextureCount; }
    const float* FishParams() const { return m_pFishParams; }

private:
    bool EnsureProgram();
    bool UpDateTextureData(unsigned nUnit, const unsigned char* pData, unsigned nWidth, unsigned nHeight,
                           GLenum nFormat);
    void BindTexture();
    void UnbindTextures();

    unsigned m_nViewportWidth;
    unsigned m_nViewportHeight;
    int m_nFormat;
    int m_nEffect;
    float m_fSrcTop, m_fSrcBottom, m_fSrcLeft, m_fSrcRight;
    float m_fDstTop, m_fDstBottom, m_fDstLeft, m_fDstRight;
    int m_bInitialised;
    int m_nTextureCount;
    CGLSLShader* m_pShader;
    float* m_pFishParams;
    bool m_bViewportChanged;

    // Textures are made once per context and refreshed in place; they are
    // re-specified only when a unit's size or layout changes.
    GLuint m_nTextures[MAX_TEXTURES];
    unsigned m_nTexWidth[MAX_TEXTURES];
    unsigned m_nTexHeight[MAX_TEXTURES];
    GLenum m_nTexFormat[MAX_TEXTURES];
    bool m_bHasTextures;
};

#endif
