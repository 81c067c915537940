/*
 * JARender.h - the render library's C interface (libJARender.so).
 *
 * A caller creates an opaque render handle, tells it the pixel format of the
 * frames it will receive, binds up to 32 sub-ports of the handle to X11
 * windows, and then, frame by frame, uploads the frame and asks for a
 * sub-port to be drawn. Two families share one implementation: SR_ (used by
 * the main program) and ZR_ (twins of SR_, plus the fisheye-correction
 * updates). Every export returns 1 for success and 0 for failure unless its
 * comment says otherwise; SR_CreateHandle/ZR_CreateHandle return null when no
 * handle can be made. A handle is checked against the library's 500-slot
 * table on every call, so a destroyed or foreign pointer is refused with 0.
 *
 * Threads
 * -------
 * - The library starts no threads. Any thread may call any export.
 * - Calls on one handle are serialised by that handle's recursive slot lock;
 *   calls on different handles run in parallel except for GL work, which one
 *   library-wide recursive lock serialises, and Xlib/GLX traffic on the
 *   library's own display connection, serialised by a second lock. Locks are
 *   taken in the order: slot, handle table, GL context, X display.
 * - Each sub-port owns one GLX context. It is made current only inside a
 *   single call (SR_UpdateFrameData, SR_Display, SR_DestroyHandle, ...) on
 *   the calling thread, and released again before that call returns; no
 *   context stays current on any thread between calls.
 * - The draw callback (SR_SetCallBack) runs on the thread that called
 *   SR_Display, inside that call, with the sub-port's context current and the
 *   frame drawn but not yet shown. It may call SR_DrawLines, SR_DrawFont and
 *   SR_DrawFontEx on the same handle. It must not destroy the handle.
 *
 * Memory
 * ------
 * - Frame data passed to SR_UpdateFrameData is read during the call only;
 *   the library copies it into textures and keeps no pointer to it. The
 *   caller owns the buffer and must provide at least the bytes its format
 *   needs for width x height (see tagSRPixelFormat).
 * - Rectangles passed to SR_SetDisplayRect are copied.
 * - The version text from SR_GetSDKVersion is static; do not free it.
 */
#ifndef JARENDER_H
#define JARENDER_H

#include "JARenderTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(JARENDER_BUILD)
#define JAR_API __attribute__((visibility("default")))
#else
#define JAR_API
#endif

/* ---- SR_ family ------------------------------------------------------- */

/* A new handle, or null when all 500 slots are in use. */
JAR_API void* SR_CreateHandle(void);
/* Stores the frame format for sub-ports added later (call before
 * SR_AddSubPort). Format 0 is refused. The engine is ignored. */
JAR_API unsigned int SR_Init(void* hHandle, tagSRPixelFormat eFormat, tagSRRenderEngine eEngine,
                             unsigned int nReserved);
/* Binds port 0..31 to an X window id (passed as a pointer) with an effect.
 * 0 for a null window or a port already used on this handle (also after
 * SR_DelSubPort). */
JAR_API unsigned int SR_AddSubPort(void* hHandle, void* hWnd, unsigned int nPort,
                                   tagSRDisplayEffect eEffect);
/* Frees the port's parameters and rectangles; 0 when the port has none. */
JAR_API unsigned int SR_DelSubPort(void* hHandle, unsigned int nPort);
/* Accepted and ignored; 1 when the port has a renderer. */
JAR_API unsigned int SR_SetVerticalSyncPeriod(void* hHandle, unsigned int nPort, unsigned int nPeriod);
/* Stores the draw callback and its user pointer for the port. */
JAR_API unsigned int SR_SetCallBack(void* hHandle, unsigned int nPort, unsigned int nReserved,
                                    SRDrawCallBack pfnCallBack, void* pUser);
/* Source rectangle of the frame and destination rectangle of the window;
 * copied. A null pointer means the whole frame / the whole window. */
JAR_API unsigned int SR_SetDisplayRect(void* hHandle, unsigned int nPort, tagSRRectF* pSource,
                                       tagSRRectF* pDestination);
/* Uploads one frame into every bound sub-port. The bytes are read during
 * the call only. 0 for null data (every port then refuses SR_Display until
 * the next good upload), for a width or height that is not positive, or
 * when any port failed. */
JAR_API unsigned int SR_UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight,
                                        void* pReserved);
/* Draws the last uploaded frame of the port into its window (which must be
 * the window given to SR_AddSubPort) and shows it. 0 when the port has no
 * uploaded frame or the context cannot be bound. */
JAR_API unsigned int SR_Display(void* hHandle, unsigned int nPort, void* hWnd);
/* Marks the port's cached window size stale (read again at the next draw). */
JAR_API unsigned int SR_WndResolutionChange(void* hHandle, unsigned int nPort);
/* Size of the window as seen by the port bound to it. */
JAR_API unsigned int SR_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight);
/* Stores fisheye parameter 0..8 into the port's renderer. */
JAR_API unsigned int SR_SetFishParam(void* hHandle, unsigned int nPort, unsigned int nIndex, float fValue);
/* Releases the handle, its sub-ports, GL objects and contexts. */
JAR_API unsigned int SR_DestroyHandle(void* hHandle);
/* *ppVersion := "V1.0.0.1, build20171031" (static text). */
JAR_API unsigned int SR_GetSDKVersion(char** ppVersion);
/* Overlay drawing from the draw callback (sub-port 0). Points are in window
 * pixels; at least 2 points; closed draws a loop, else pairs of points. */
JAR_API unsigned int SR_DrawLines(void* hHandle, tagSRPointF** ppPoints, unsigned int nCount,
                                  unsigned int bClosed, tagSRColor* pColor, unsigned int nLineWidth);
/* Text overlay: accepted, nothing is drawn; 1 when port 0 has a renderer. */
JAR_API unsigned int SR_DrawFont(void* hHandle, tagSRRectF* pRect, char* pText, int nFontWidth,
                                 int nFontHeight, tagSRColor* pColor, unsigned long nFlags);
/* As SR_DrawFont for the given port (0..31). */
JAR_API unsigned int SR_DrawFontEx(void* hHandle, int nPort, tagSRRectF* pRect, char* pText,
                                   int nFontWidth, int nFontHeight, tagSRColor* pColor,
                                   unsigned long nFlags);
/* Not provided by this engine: each returns 0 and does nothing. */
JAR_API unsigned int SR_DrawRect(void* hHandle, tagSRRectF* pRect, tagSRColor* pColor,
                                 unsigned int nLineWidth);
JAR_API unsigned int SR_DrawPolygon(void* hHandle, tagSRPointF** ppPoints, unsigned int nCount,
                                    tagSRColor* pColor, unsigned int nLineWidth);
JAR_API unsigned int SR_DrawPixels(void* hHandle, tagSRPointF** ppPoints, unsigned int nCount,
                                   tagSRColor* pColor);
JAR_API unsigned int SR_GetCapability(void* hHandle, tagSRCapability* pCapability);
JAR_API unsigned int SR_DrawCircle(void* hHandle, tagSRPointF* pCentre, float fRadius,
                                   tagSRColor* pColor, unsigned int nLineWidth);
JAR_API unsigned int SR_GetCaptureData(void* hHandle, unsigned int nPort, unsigned char* pBuffer,
                                       unsigned int* pSize);
JAR_API unsigned int SR_Rotate(void* hHandle, unsigned int nPort, tagSRTransformParam* pTransform);
JAR_API unsigned int SR_RegisterListener(void* hHandle, void* pListener, void* pUser);
JAR_API unsigned int SR_GetLastError(void* hHandle);

/* ---- ZR_ family: twins of SR_ except where noted ---------------------- */

JAR_API void* ZR_CreateHandle(void);
/* As SR_Init, but format 0 is accepted. */
JAR_API unsigned int ZR_Init(void* hHandle, tagSRPixelFormat eFormat, tagSRRenderEngine eEngine);
/* The twin of SR_AddSubPort. */
JAR_API unsigned int ZR_AddSubPortEx(void* hHandle, void* hWnd, unsigned int nPort,
                                     tagSRDisplayEffect eEffect);
/* Records the port's fisheye model for the ZR_FEC_ updates; creates nothing. */
JAR_API unsigned int ZR_AddSubPort(void* hHandle, unsigned int nPort, tagSRDisplayEffect eEffect);
JAR_API unsigned int ZR_DelSubPort(void* hHandle, unsigned int nPort);
JAR_API unsigned int ZR_SetDisplayRect(void* hHandle, unsigned int nPort, tagSRRectF* pSource,
                                       tagSRRectF* pDestination);
JAR_API unsigned int ZR_SetCallBack(void* hHandle, unsigned int nPort, unsigned int nReserved,
                                    SRDrawCallBack pfnCallBack, void* pUser);
JAR_API unsigned int ZR_UpdateFrameData(void* hHandle, unsigned char* pData, int nWidth, int nHeight);
JAR_API unsigned int ZR_Display(void* hHandle, unsigned int nPort, void* hWnd);
JAR_API unsigned int ZR_DestroyHandle(void* hHandle);
JAR_API unsigned int ZR_SetVerticalSyncPeriod(void* hHandle, unsigned int nPort, unsigned int nPeriod);
JAR_API unsigned int ZR_GetWndResolution(void* hHandle, void* hWnd, int* pWidth, int* pHeight);
JAR_API unsigned int ZR_GetSDKVersion(char** ppVersion);
JAR_API unsigned int ZR_WndResolutionChange(void* hHandle, unsigned int nPort);
/* Fisheye views: pan and tilt to the image point (x, y), 0..1, (0.5, 0.5)
 * being the circle's centre; 0 when the view would leave the circle. */
JAR_API unsigned int ZR_FEC_UpDatePTZPosition(void* hHandle, unsigned int nPort, float fX, float fY);
/* Zoom from range 0..1 (PTZ effects only). */
JAR_API unsigned int ZR_FEC_UpDateRangeParam(void* hHandle, unsigned int nPort, float fRange);
/* Wide-scan angle (360/180 ceiling and floor effects only). */
JAR_API unsigned int ZR_FEC_UpDateWideScanAngle(void* hHandle, unsigned int nPort, float fAngle);
/* The fisheye circle's rectangle in the frame, 0..1. */
JAR_API unsigned int ZR_FEC_UpDateCircyeParam(void* hHandle, unsigned int nPort, float fRX1, float fRX2,
                                              float fRY1, float fRY2);
/* No arguments; 1. */
JAR_API unsigned int ZR_FEC_UpDatePTZandRangeParam(void);
/* Not provided by this engine: each returns 0 and does nothing. */
JAR_API unsigned int ZR_SetTransform(void* hHandle, unsigned int nPort, tagSRTransformParam* pTransform);
JAR_API unsigned int ZR_Reset(void* hHandle, unsigned int nPort);
JAR_API unsigned int ZR_GetCaptureData(void* hHandle, unsigned int nPort, unsigned char* pBuffer,
                                       unsigned int* pSize);
JAR_API unsigned int ZR_DrawLine(void* hHandle, tagSRPointF** ppPoints, unsigned int nCount,
                                 tagSRColor* pColor, unsigned int nLineWidth);
JAR_API unsigned int ZR_DrawRect(void* hHandle, tagSRRectF* pRect, tagSRColor* pColor,
                                 unsigned int nLineWidth);
JAR_API unsigned int ZR_DrawCircle(void* hHandle, tagSRPointF* pCentre, float fRadius,
                                   tagSRColor* pColor, unsigned int nLineWidth);
JAR_API unsigned int ZR_DrawPixels(void* hHandle, tagSRPointF** ppPoints, unsigned int nCount,
                                   tagSRColor* pColor);
JAR_API unsigned int ZR_GetCapability(void* hHandle, tagSRCapability* pCapability);
JAR_API unsigned int ZR_GetLastError(void* hHandle);

#ifdef __cplusplus
}
#endif

#endif /* JARENDER_H */
