/*
 * Abstract drawing interface that separates CSRManager from the code that renders a port. The
 * manager keeps one CSRRender pointer per sub-port. The interface holds no state, so anything that
 * must last between calls belongs to the implementation.
 */
#ifndef CSRRENDER_H
#define CSRRENDER_H

#include <JARender.h>

// What the sub-port manager asks of a renderer. Every call runs with the
// port's GLX context current and the GL lock held.
class CSRRender
{
public:
    // Virtual so that deleting an implementation through a CSRRender pointer runs its own
    // destructor.
    virtual ~CSRRender() {}

    // Format and effect come as plain ints, the form in which CSRFormatTable::Find and
    // CSRShaderSource::Fragment take them.
    virtual bool Init(int nFormat, int nEffect) = 0;
    virtual bool UpdateFrameData(unsigned char* pData, unsigned nWidth, unsigned nHeight, void* pReserved) = 0;
    virtual bool Display() = 0;
    virtual bool DisplayBackGround() = 0;
    virtual bool GetCaptureData(unsigned char* pBuffer, unsigned* pSize) = 0;
    virtual bool Rotate(tagSRTransformParam* pTransform) = 0;
    virtual bool SetCallBack(SRDrawCallBack pfnCallBack, void* pUser) = 0;
    virtual bool BeginDrawDC() = 0;
    virtual bool EndDrawDC() = 0;
    virtual bool SetVerticalSyncPeriod(unsigned nPeriod) = 0;
    virtual bool SetSurfaceParam(void* pParam) = 0;
    virtual bool DrawLines(tagSRPointF** ppPoints, unsigned nCount, unsigned bClosed, tagSRColor* pColor,
                           unsigned nLineWidth) = 0;
    virtual bool DrawRect(tagSRRectF* pRect, tagSRColor* pColor, unsigned nLineWidth) = 0;
    virtual bool DrawPolygon(tagSRPointF** ppPoints, unsigned nCount, tagSRColor* pColor,
                             unsigned nLineWidth) = 0;
    virtual bool DrawFont(tagSRRectF* pRect, const char* pText, int nFontWidth, int nFontHeight,
                          tagSRColor* pColor, unsigned long nFlags) = 0;
    virtual bool DrawCircle(tagSRPointF* pCentre, float fRadius, tagSRColor* pColor, unsigned nLineWidth) = 0;
    virtual bool DrawPixels(tagSRPointF** ppPoints, unsigned nCount, tagSRColor* pColor) = 0;
    virtual bool GetCapability(tagSRCapability* pCapability) = 0;
    virtual void* GetD3DDevice() = 0;
    virtual void SetD3DDeviceAndSurface(void* pDevice, void* pSurface) = 0;
    virtual bool Render() = 0;
    virtual bool BeginRender() = 0;
    virtual bool EndRender() = 0;
    virtual bool DeInit() = 0;
    // bIsSource tells which of the two rectangles pRect is, so changing both source and
    // destination takes two calls.
    virtual bool SetDisplayRect(tagSRRectF* pRect, unsigned bIsSource) = 0;
    virtual bool SetFrameResolution(unsigned nWidth, unsigned nHeight) = 0;
    virtual unsigned GetTexture() = 0;
    // Carries one value per call, with nIndex choosing the parameter, so a set of fisheye values
    // needs a call for each.
    virtual bool SetFishParam(float fValue, unsigned nIndex) = 0;
};

#endif
