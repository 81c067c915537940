// The render library's calls that a camera makes, behind one interface so
// that the camera can be driven without a display. The main program installs
// QSRRenderLibrary (the real library); tests install a recording double.
//
// Threads: a camera calls these from its display thread and from the GUI
// thread, never at the same time for one handle (the camera's render lock).
// Frame data passed to UpdateFrameData is read during the call only.
#ifndef QRENDERINTERFACE_H
#define QRENDERINTERFACE_H

#include "JARenderTypes.h"

class QRenderInterface
{
public:
    virtual ~QRenderInterface() = default;

    virtual void* CreateHandle() = 0;
    virtual unsigned int Init(void* hHandle, tagSRPixelFormat eFormat, tagSRRenderEngine eEngine,
                              unsigned int nReserved) = 0;
    virtual unsigned int AddSubPort(void* hHandle, void* hWnd, unsigned int nPort, tagSRDisplayEffect eEffect) = 0;
    virtual unsigned int DelSubPort(void* hHandle, unsigned int nPort) = 0;
    virtual unsigned int SetVerticalSyncPeriod(void* hHandle, unsigned int nPort, unsigned int nPeriod) = 0;
    virtual unsigned int SetCallBack(void* hHandle, unsigned int nPort, unsigned int nReserved,
                                     SRDrawCallBack pfnCallBack, void* pUser) = 0;
    virtual unsigned int SetDisplayRect(void* hHandle, unsigned int nPort, tagSRRectF* pSource,
                                        tagSRRectF* pDestination) = 0;
    virtual unsigned int UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight) = 0;
    virtual unsigned int Display(void* hHandle, unsigned int nPort, void* hWnd) = 0;
    virtual unsigned int WndResolutionChange(void* hHandle, unsigned int nPort) = 0;
    virtual unsigned int DestroyHandle(void* hHandle) = 0;
    virtual unsigned int Rotate(void*, unsigned int, tagSRTransformParam*) { return 0; }
};

#endif
