// The exported C interface: each call resolves its handle through the
// table, holds the handle's slot lock and forwards to the manager.
#include <JARender.h>

#include "internal/CRenderPortToHandle.h"
#include "internal/CSRHandleLock.h"
#include "internal/CSRManager.h"
#include "internal/SRGlobals.h"

namespace {

// The port tests on unsigned values also catch a caller's -1, which arrives as a huge number and
// fails like a port past the end.
const unsigned kPortCount = SR_PORT_COUNT;

// GetPort picks the slot and PortToHandle yields the handle that stands for it. Null means that no
// slot was obtained.
void* CreateHandle()
{
    int nSlot = -1;
    if (!g_cRenderPortToHandle.GetPort(&nSlot))
        return nullptr;
    // The slot's own lock is held while its table entry is read, and released before returning
    // because later calls take it again through CSRHandleLock.
    g_csRenderPort[nSlot].Lock();
    void* pHandle = g_cRenderPortToHandle.PortToHandle(nSlot);
    g_csRenderPort[nSlot].UnLock();
    return pHandle;
}

unsigned DestroyHandle(void* hHandle)
{
    // The slot lock is recursive, so a callback on the drawing thread gets past it and InCallBack
    // has to refuse that case; the caller must try again once the draw is over. The lock is held
    // across FreePort and let go when handle leaves scope.
    CSRHandleLock handle(hHandle);
    // A draw callback must not pull the handle out from under its own draw.
    if (!handle.Manager() || handle.Manager()->InCallBack())
        return 0;
    g_cRenderPortToHandle.FreePort(handle.Slot());
    return 1;
}

// The library has only its OpenGL engine; whatever the caller asks for,
// the manager is told to use it.
unsigned Init(void* hHandle, tagSRPixelFormat eFormat, unsigned nReserved)
{
    // Manager() is null for a handle that was not resolved, so it is tested before anything is
    // forwarded.
    CSRHandleLock handle(hHandle);
    if (!handle.Manager())
        return 0;
    return handle.Manager()->Init(eFormat, SR_RENDER_ENGINE_OPENGL, nReserved);
}

unsigned AddSubPort(void* hHandle, void* hWnd, unsigned nPort, tagSRDisplayEffect eEffect)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->AddSubPort(hWnd, nPort, eEffect);
}

unsigned DelSubPort(void* hHandle, unsigned nPort)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->DelSubPort(nPort);
}

unsigned SetVerticalSyncPeriod(void* hHandle, unsigned nPort, unsigned nPeriod)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->SetVerticalSyncPeriod(nPort, nPeriod);
}

unsigned SetCallBack(void* hHandle, unsigned nPort, unsigned nReserved, SRDrawCallBack pfnCallBack, void* pUser)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->SetCallBack(nPort, nReserved, pfnCallBack, pUser);
}

unsigned SetDisplayRect(void* hHandle, unsigned nPort, tagSRRectF* pSource, tagSRRectF* pDestination)
{
    // The rectangles are passed on untested, null included, so what a null one means is up to the
    // manager.
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->SetDisplayRect(nPort, pSource, pDestination);
}

unsigned UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight, void* pReserved)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager())
        return 0;
    // Sizes are tested while still signed, since -1 cast to unsigned would be 4294967295. The test
    // applies only with data: a null pData goes on to the manager whatever the sizes are.
    if (pData && (nWidth <= 0 || nHeight <= 0))
        return 0;
    return handle.Manager()->UpdateFrameData(pData, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight),
                                             pReserved);
}

unsigned Display(void* hHandle, unsigned nPort, void* hWnd)
{
    CSRHandleLock handle(hHandle);
    // A null window is refused here, whereas AddSubPort and GetWndResolution pass hWnd on as
    // given.
    if (!handle.Manager() || nPort >= kPortCount || !hWnd)
        return 0;
    return handle.Manager()->Display(nPort, hWnd);
}

unsigned WndResolutionChange(void* hHandle, unsigned nPort)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->WndResolutionChange(nPort);
}

unsigned GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager())
        return 0;
    return handle.Manager()->GetWndResolution(hWnd, pWidth, pHeight);
}

// Needs no handle and takes no lock. The caller gets a pointer to the library's own text, not a
// copy, so it must neither write to it nor free it; the const_cast only fits the C signature.
unsigned GetSDKVersion(char** ppVersion)
{
    if (!ppVersion)
        return 0;
    *ppVersion = const_cast<char*>(g_chVersion);
    return 1;
}

// Serves both SR_DrawFont, which fixes the port at 0, and SR_DrawFontEx, which lets the caller
// choose it.
unsigned DrawFontOnPort(void* hHandle, unsigned nPort, tagSRRectF* pRect, char* pText, int nFontWidth,
                        int nFontHeight, tagSRColor* pColor, unsigned long nFlags)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->DrawFont(nPort, pRect, pText, nFontWidth, nFontHeight, pColor, nFlags);
}

} // namespace

extern "C" {

void* SR_CreateHandle(void)
{
    return CreateHandle();
}

unsigned int SR_Init(void* hHandle, tagSRPixelFormat eFormat, tagSRRenderEngine, unsigned int nReserved)
{
    // ZR_Init has no such test: there the same value goes on to the manager.
    if (eFormat == SR_PIXEL_FORMAT_NONE) {
        CSRHandleLock handle(hHandle); // the format stays as it was
        return 0;
    }
    return Init(hHandle, eFormat, nReserved);
}

unsigned int SR_AddSubPort(void* hHandle, void* hWnd, unsigned int nPort, tagSRDisplayEffect eEffect)
{
    return AddSubPort(hHandle, hWnd, nPort, eEffect);
}

unsigned int SR_DelSubPort(void* hHandle, unsigned int nPort)
{
    return DelSubPort(hHandle, nPort);
}

unsigned int SR_SetVerticalSyncPeriod(void* hHandle, unsigned int nPort, unsigned int nPeriod)
{
    return SetVerticalSyncPeriod(hHandle, nPort, nPeriod);
}

unsigned int SR_SetCallBack(void* hHandle, unsigned int nPort, unsigned int nReserved, SRDrawCallBack pfnCallBack,
                            void* pUser)
{
    return SetCallBack(hHandle, nPort, nReserved, pfnCallBack, pUser);
}

unsigned int SR_SetDisplayRect(void* hHandle, unsigned int nPort, tagSRRectF* pSource, tagSRRectF* pDestination)
{
    return SetDisplayRect(hHandle, nPort, pSource, pDestination);
}

unsigned int SR_UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight, void* pReserved)
{
    return UpdateFrameData(hHandle, pData, nWidth, nHeight, pReserved);
}

unsigned int SR_Display(void* hHandle, unsigned int nPort, void* hWnd)
{
    return Display(hHandle, nPort, hWnd);
}

unsigned int SR_WndResolutionChange(void* hHandle, unsigned int nPort)
{
    return WndResolutionChange(hHandle, nPort);
}

unsigned int SR_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight)
{
    return GetWndResolution(hHandle, hWnd, pWidth, pHeight);
}

unsigned int SR_SetFishParam(void* hHandle, unsigned int nPort, unsigned int nIndex, float fValue)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    // The manager takes the value before the index, the reverse of this function's own order.
    // Float and unsigned convert to each other silently, so swapping them would still compile and
    // would set the wrong parameter.
    return handle.Manager()->SetFishParam(nPort, fValue, nIndex);
}

unsigned int SR_DestroyHandle(void* hHandle)
{
    return DestroyHandle(hHandle);
}

unsigned int SR_GetSDKVersion(char** ppVersion)
{
    return GetSDKVersion(ppVersion);
}

unsigned int SR_DrawLines(void* hHandle, tagSRPointF** ppPoints, unsigned int nCount, unsigned int bClosed,
                          tagSRColor* pColor, unsigned int nLineWidth)
{
    // Looked up like every other call: the slot lock is recursive, so this
    // works from the draw callback, and a stale pointer is refused.
    CSRHandleLock handle(hHandle);
    if (!handle.Manager())
        return 0;
    // The call has no port argument, so lines go to port 0, as text does in SR_DrawFont.
    return handle.Manager()->DrawLines(0, ppPoints, nCount, bClosed, pColor, nLineWidth);
}

unsigned int SR_DrawFont(void* hHandle, tagSRRectF* pRect, char* pText, int nFontWidth, int nFontHeight,
                         tagSRColor* pColor, unsigned long nFlags)
{
    return DrawFontOnPort(hHandle, 0, pRect, pText, nFontWidth, nFontHeight, pColor, nFlags);
}

unsigned int SR_DrawFontEx(void* hHandle, int nPort, tagSRRectF* pRect, char* pText, int nFontWidth,
                           int nFontHeight, tagSRColor* pColor, unsigned long nFlags)
{
    // nPort is signed here, so negatives are refused before the cast, and casting kPortCount to
    // int keeps the comparison signed. The test comes before the handle lookup, so a bad port
    // takes no slot lock.
    if (nPort < 0 || nPort >= static_cast<int>(kPortCount))
        return 0;
    return DrawFontOnPort(hHandle, static_cast<unsigned>(nPort), pRect, pText, nFontWidth, nFontHeight, pColor,
                          nFlags);
}

// Returns 0 whatever it is given and does not look at the handle, so no slot lock is taken. The
// calls from here to SR_GetLastError behave the same way.
unsigned int SR_DrawRect(void*, tagSRRectF*, tagSRColor*, unsigned int)
{
    return 0;
}

unsigned int SR_DrawPolygon(void*, tagSRPointF**, unsigned int, tagSRColor*, unsigned int)
{
    return 0;
}

unsigned int SR_DrawPixels(void*, tagSRPointF**, unsigned int, tagSRColor*)
{
    return 0;
}

// The structure is not written, so its contents after the call are still the caller's own.
unsigned int SR_GetCapability(void*, tagSRCapability*)
{
    return 0;
}

unsigned int SR_DrawCircle(void*, tagSRPointF*, float, tagSRColor*, unsigned int)
{
    return 0;
}

// The buffer and the integer behind the last pointer keep their earlier contents.
unsigned int SR_GetCaptureData(void*, unsigned int, unsigned char*, unsigned int*)
{
    return 0;
}

unsigned int SR_Rotate(void*, unsigned int, tagSRTransformParam*)
{
    return 0;
}

unsigned int SR_RegisterListener(void*, void*, void*)
{
    return 0;
}

// The 0 does not depend on earlier calls, so a failure has to be read from the return value of the
// call that failed.
unsigned int SR_GetLastError(void*)
{
    return 0;
}

// The ZR_ calls use the same table and helpers as the SR_ calls, so a handle made by either family
// works with the other and is destroyed once, through either.
void* ZR_CreateHandle(void)
{
    return CreateHandle();
}

// Supplies 0 for the reserved value that SR_Init takes from its caller, and ignores the engine
// argument.
unsigned int ZR_Init(void* hHandle, tagSRPixelFormat eFormat, tagSRRenderEngine)
{
    return Init(hHandle, eFormat, 0);
}

// This call, not ZR_AddSubPort, is the counterpart of SR_AddSubPort: it takes the window.
unsigned int ZR_AddSubPortEx(void* hHandle, void* hWnd, unsigned int nPort, tagSRDisplayEffect eEffect)
{
    return AddSubPort(hHandle, hWnd, nPort, eEffect);
}

// Takes no window, and despite its name calls SetFishType with the effect instead of the manager's
// AddSubPort.
unsigned int ZR_AddSubPort(void* hHandle, unsigned int nPort, tagSRDisplayEffect eEffect)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->SetFishType(nPort, eEffect);
}

unsigned int ZR_DelSubPort(void* hHandle, unsigned int nPort)
{
    return DelSubPort(hHandle, nPort);
}

unsigned int ZR_SetDisplayRect(void* hHandle, unsigned int nPort, tagSRRectF* pSource, tagSRRectF* pDestination)
{
    return SetDisplayRect(hHandle, nPort, pSource, pDestination);
}

unsigned int ZR_SetCallBack(void* hHandle, unsigned int nPort, unsigned int nReserved, SRDrawCallBack pfnCallBack,
                            void* pUser)
{
    return SetCallBack(hHandle, nPort, nReserved, pfnCallBack, pUser);
}

// Has no reserved argument, so the manager is given null for it; the size test in UpdateFrameData
// still applies.
unsigned int ZR_UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight)
{
    return UpdateFrameData(hHandle, pData, nWidth, nHeight, nullptr);
}

unsigned int ZR_Display(void* hHandle, unsigned int nPort, void* hWnd)
{
    return Display(hHandle, nPort, hWnd);
}

unsigned int ZR_DestroyHandle(void* hHandle)
{
    return DestroyHandle(hHandle);
}

unsigned int ZR_SetVerticalSyncPeriod(void* hHandle, unsigned int nPort, unsigned int nPeriod)
{
    return SetVerticalSyncPeriod(hHandle, nPort, nPeriod);
}

unsigned int ZR_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight)
{
    return GetWndResolution(hHandle, hWnd, pWidth, pHeight);
}

unsigned int ZR_GetSDKVersion(char** ppVersion)
{
    return GetSDKVersion(ppVersion);
}

unsigned int ZR_WndResolutionChange(void* hHandle, unsigned int nPort)
{
    return WndResolutionChange(hHandle, nPort);
}

// Only the handle and the port are tested here; fX and fY reach the manager as given, out-of-range
// values and NaN included. The same holds for the float arguments of the next three calls.
unsigned int ZR_FEC_UpDatePTZPosition(void* hHandle, unsigned int nPort, float fX, float fY)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->UpdatePTZPosition(nPort, fX, fY);
}

unsigned int ZR_FEC_UpDateRangeParam(void* hHandle, unsigned int nPort, float fRange)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->UpdateRangeParam(nPort, fRange);
}

unsigned int ZR_FEC_UpDateWideScanAngle(void* hHandle, unsigned int nPort, float fAngle)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->UpdateWideScanAngle(nPort, fAngle);
}

// The order is both x edges, then both y edges, not corner by corner. All four are floats, so
// swapped arguments would compile unnoticed. The fisheye shaders build their rectangle in the same
// order.
unsigned int ZR_FEC_UpDateCircyeParam(void* hHandle, unsigned int nPort, float fRX1, float fRX2, float fRY1,
                                      float fRY2)
{
    CSRHandleLock handle(hHandle);
    if (!handle.Manager() || nPort >= kPortCount)
        return 0;
    return handle.Manager()->UpdateCircleParam(nPort, fRX1, fRX2, fRY1, fRY2);
}

// Takes no arguments, so it reaches no handle and changes nothing; the 1 is a constant. Position
// and range go through ZR_FEC_UpDatePTZPosition and ZR_FEC_UpDateRangeParam.
unsigned int ZR_FEC_UpDatePTZandRangeParam(void)
{
    return 1;
}

// From here on the calls return a constant 0, even for a valid handle, so the result cannot be
// told from the 0 that other calls give for a refused handle.
unsigned int ZR_SetTransform(void*, unsigned int, tagSRTransformParam*)
{
    return 0;
}

unsigned int ZR_Reset(void*, unsigned int)
{
    return 0;
}

unsigned int ZR_GetCaptureData(void*, unsigned int, unsigned char*, unsigned int*)
{
    return 0;
}

unsigned int ZR_DrawLine(void*, tagSRPointF**, unsigned int, tagSRColor*, unsigned int)
{
    return 0;
}

unsigned int ZR_DrawRect(void*, tagSRRectF*, tagSRColor*, unsigned int)
{
    return 0;
}

unsigned int ZR_DrawCircle(void*, tagSRPointF*, float, tagSRColor*, unsigned int)
{
    return 0;
}

unsigned int ZR_DrawPixels(void*, tagSRPointF**, unsigned int, tagSRColor*)
{
    return 0;
}

// Leaves the caller's structure as it was, like SR_GetCapability.
unsigned int ZR_GetCapability(void*, tagSRCapability*)
{
    return 0;
}

unsigned int ZR_GetLastError(void*)
{
    return 0;
}

} // extern "C"
