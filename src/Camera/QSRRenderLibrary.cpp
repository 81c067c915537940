/*
 * Forwards each interface call to the matching SR_ function and returns its result unchanged. No
 * handle, port or status is checked or remembered here, so call order, locking and error handling
 * stay with the caller.
 */
#include "QSRRenderLibrary.h"

#include "JARender.h"

QSRRenderLibrary* QSRRenderLibrary::Instance()
{
    // Built on the first call, which C++ makes safe between threads. The caller must not delete
    // it.
    static QSRRenderLibrary s_library;
    return &s_library;
}

void* QSRRenderLibrary::CreateHandle()
{
    return SR_CreateHandle();
}

unsigned int QSRRenderLibrary::Init(void* hHandle, tagSRPixelFormat eFormat, tagSRRenderEngine eEngine,
                                    unsigned int nReserved)
{
    return SR_Init(hHandle, eFormat, eEngine, nReserved);
}

unsigned int QSRRenderLibrary::AddSubPort(void* hHandle, void* hWnd, unsigned int nPort, tagSRDisplayEffect eEffect)
{
    return SR_AddSubPort(hHandle, hWnd, nPort, eEffect);
}

unsigned int QSRRenderLibrary::DelSubPort(void* hHandle, unsigned int nPort)
{
    return SR_DelSubPort(hHandle, nPort);
}

unsigned int QSRRenderLibrary::SetVerticalSyncPeriod(void* hHandle, unsigned int nPort, unsigned int nPeriod)
{
    return SR_SetVerticalSyncPeriod(hHandle, nPort, nPeriod);
}

unsigned int QSRRenderLibrary::SetCallBack(void* hHandle, unsigned int nPort, unsigned int nReserved,
                                           SRDrawCallBack pfnCallBack, void* pUser)
{
    // Callback and user pointer pass straight through; nothing here keeps the user object alive.
    return SR_SetCallBack(hHandle, nPort, nReserved, pfnCallBack, pUser);
}

unsigned int QSRRenderLibrary::SetDisplayRect(void* hHandle, unsigned int nPort, tagSRRectF* pSource,
                                              tagSRRectF* pDestination)
{
    return SR_SetDisplayRect(hHandle, nPort, pSource, pDestination);
}

unsigned int QSRRenderLibrary::UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight)
{
    // The exported call takes a fifth argument that the interface does not offer; it is fixed to
    // null.
    return SR_UpdateFrameData(hHandle, pData, nWidth, nHeight, nullptr);
}

unsigned int QSRRenderLibrary::Display(void* hHandle, unsigned int nPort, void* hWnd)
{
    return SR_Display(hHandle, nPort, hWnd);
}

unsigned int QSRRenderLibrary::WndResolutionChange(void* hHandle, unsigned int nPort)
{
    return SR_WndResolutionChange(hHandle, nPort);
}

unsigned int QSRRenderLibrary::DestroyHandle(void* hHandle)
{
    // The handle comes by value, so the caller's own copy is not cleared and must be dropped
    // there.
    return SR_DestroyHandle(hHandle);
}

unsigned int QSRRenderLibrary::Rotate(void* hHandle, unsigned int nPort, tagSRTransformParam* pTransform)
{
    // Without this override, the interface's default would return 0 and rotate nothing.
    return SR_Rotate(hHandle, nPort, pTransform);
}
