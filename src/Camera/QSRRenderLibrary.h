// QRenderInterface over the render library's exported SR_ calls.
#ifndef QSRRENDERLIBRARY_H
#define QSRRENDERLIBRARY_H

#include "QRenderInterface.h"

// Binds the abstract render calls to the real library, so that a camera holding a QRenderInterface
// pointer reaches the exported functions through virtual dispatch. The object has no fields; the
// state of a display lives behind the handle that CreateHandle returns and the other calls take
// back.
class QSRRenderLibrary : public QRenderInterface
{
public:
    // The process-wide instance (it holds no state).
    static QSRRenderLibrary* Instance();

    void* CreateHandle() override;
    unsigned int Init(void* hHandle, tagSRPixelFormat eFormat, tagSRRenderEngine eEngine,
                      unsigned int nReserved) override;
    unsigned int AddSubPort(void* hHandle, void* hWnd, unsigned int nPort, tagSRDisplayEffect eEffect) override;
    unsigned int DelSubPort(void* hHandle, unsigned int nPort) override;
    unsigned int SetVerticalSyncPeriod(void* hHandle, unsigned int nPort, unsigned int nPeriod) override;
    unsigned int SetCallBack(void* hHandle, unsigned int nPort, unsigned int nReserved, SRDrawCallBack pfnCallBack,
                             void* pUser) override;
    unsigned int SetDisplayRect(void* hHandle, unsigned int nPort, tagSRRectF* pSource,
                                tagSRRectF* pDestination) override;
    // Carries no pixel format or byte count: the format was given to Init, so the buffer has to
    // match it and the width and height passed here.
    unsigned int UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight) override;
    unsigned int Display(void* hHandle, unsigned int nPort, void* hWnd) override;
    unsigned int WndResolutionChange(void* hHandle, unsigned int nPort) override;
    unsigned int DestroyHandle(void* hHandle) override;
    // The base version has a body, so a changed signature would go unnoticed without the override
    // keyword.
    unsigned int Rotate(void* hHandle, unsigned int nPort, tagSRTransformParam* pTransform) override;
};

#endif
