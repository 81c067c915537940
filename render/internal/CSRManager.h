#ifndef CSRMANAGER_H
#define CSRMANAGER_H

#include <JARender.h>

class CSRXgl;
class CSRRender;

// Everything behind one render handle: up to 32 sub-ports, each an X window
// with its GLX holder, its renderer and its parameters, plus the per-port
// fisheye state. Its members run with the handle's slot mutex held.
class CSRManager
{
public:
    // Per-port parameters: callback, display rectangles, effect, window.
    struct RenderParam
    {
        SRDrawCallBack pfnCallBack;
        void* pUser;
        void* pReserved;
        tagSRRectF* pSource;      // null: the whole frame
        tagSRRectF* pDestination; // null: the whole window
        int nEffect;
        void* hWnd;
    };

    explicit CSRManager(unsigned nSlot);
    ~CSRManager();
    CSRManager(const CSRManager&) = delete;
    CSRManager& operator=(const CSRManager&) = delete;

    bool Init(tagSRPixelFormat eFormat, tagSRRenderEngine eEngine, unsigned nReserved);
    bool AddSubPort(void* hWnd, unsigned nPort, tagSRDisplayEffect eEffect);
    bool DelSubPort(unsigned nPort);
    bool SetDisplayRect(unsigned nPort, tagSRRectF* pSource, tagSRRectF* pDestination);
    bool SetCallBack(unsigned nPort, unsigned nReserved, SRDrawCallBack pfnCallBack, void* pUser);
    bool SetVerticalSyncPeriod(unsigned nPort, unsigned nPeriod);
    bool SetFishParam(unsigned nPort, float fValue, unsigned nIndex);
    bool UpdateFrameData(unsigned char* pData, unsigned nWidth, unsigned nHeight, void* pReserved);
    bool Display(unsigned nPort, void* hWnd);
    bool WndResolutionChange(unsigned nPort);
    bool GetWndResolution(void* hWnd, int* pWidth, int* pHeight);
    bool DrawLines(unsigned nPort, tagSRPointF** ppPoints, unsigned nCount, unsigned bClosed,
                   tagSRColor* pColor, unsigned nLineWidth);
    bool DrawFont(unsigned nPort, tagSRRectF* pRect, const char* pText, int nFontWidth, int nFontHeight,
                  tagSRColor* pColor, unsigned long nFlags);
    bool DeInit();

    // Fisheye updates of the ZR_ family.
    bool SetFishType(unsigned nPort, tagSRDisplayEffect eEffect);
    bool UpdatePTZPosition(unsigned nPort, float fX, float fY);
    bool UpdateRangeParam(unsigned nPort, float fRange);
    bool UpdateWideScanAngle(unsigned nPort, float fAngle);
    bool UpdateCircleParam(unsigned nPort, float fRX1, float fRX2, float fRY1, float fRY2);

    // True while a draw callback of this handle runs: the handle must not
    // be destroyed from inside it.
    bool InCallBack() const { return m_nCallBackDepth > 0; }

    // State that tests observe.
    int Format() const { return m_nFormat; }
    bool IsReady(unsigned nPort) const { return nPort < PORTS && m_bNotReady[nPort] == 0; }
    const RenderParam* Param(unsigned nPort) const { return nPort < PORTS ? m_pParams[nPort] : nullptr; }
    float Zoom(unsigned nPort) const { return nPort < PORTS ? m_fZoom[nPort] : 0.0f; }
    float WideScanAngle(unsigned nPort) const { return nPort < PORTS ? m_fWideScan[nPort] : 0.0f; }
    void Angles(unsigned nPort, float* pHCos, float* pHSin, float* pVCos, float* pVSin) const;
    void Circle(unsigned nPort, float* pRX1, float* pRX2, float* pRY1, float* pRY2) const;

private:
    enum { PORTS = 32 };

    bool AllocAndInitRenderParam(void* hWnd, unsigned nPort, tagSRDisplayEffect eEffect);
    bool OpenGLRender(unsigned nPort, void* hWnd);
    void PushFishParams(unsigned nPort);
    static void FreeParam(RenderParam* pParam);

    CSRXgl* m_pXgl[PORTS];
    CSRRender* m_pRender[PORTS];
    RenderParam* m_pParams[PORTS];
    int m_nFormat;
    int m_nLastWidth;
    int m_nLastHeight;
    unsigned m_nSlot;
    float m_fZoom[PORTS];
    float m_fWideScan[PORTS];
    float m_fHCos[PORTS];
    float m_fVCos[PORTS];
    float m_fHSin[PORTS];
    float m_fVSin[PORTS];
    float m_fRX1[PORTS];
    float m_fRX2[PORTS];
    float m_fRY1[PORTS];
    float m_fRY2[PORTS];
    int m_nFishType[PORTS];
    unsigned char m_bNotReady[PORTS];
    int m_nCallBackDepth;
};

#endif
