/*
 * Drives up to PORTS windows that show the same frame, each with its own record, CSRXgl and
 * renderer. Init sets the format and must precede AddSubPort, which hands it to the new renderer.
 * UpdateFrameData then uploads a frame to each port and marks it ready, and Display draws a ready
 * port and swaps its buffers. The Update methods for angles, zoom and circle only change fields
 * here, which reach the renderer at the next Display. Uploads and draws run under g_csContext,
 * with CSRContextGuard taking g_csLock inside it.
 */
#include "internal/CSRManager.h"

#include "internal/COpenGLRender.h"
#include "internal/CSRContextGuard.h"
#include "internal/CSRFisheyeModel.h"
#include "internal/CSRLock.h"
#include "internal/CSRXgl.h"
#include "internal/SRGlobals.h"

#include <stdlib.h>
#include <string.h>

#include <new>

CSRManager::CSRManager(unsigned nSlot)
    : m_nFormat(SR_PIXEL_FORMAT_YV12), m_nLastWidth(0), m_nLastHeight(0), m_nSlot(nSlot), m_nCallBackDepth(0)
{
    for (int i = 0; i < PORTS; ++i) {
        m_pXgl[i] = nullptr;
        m_pRender[i] = nullptr;
        m_pParams[i] = nullptr;
        m_fZoom[i] = 1.035f;
        m_fWideScan[i] = 0.0f;
        // Cosine 1 with sine 0 is the zero angle, so the view starts centred.
        m_fHCos[i] = 1.0f;
        m_fVCos[i] = 1.0f;
        m_fHSin[i] = 0.0f;
        m_fVSin[i] = 0.0f;
        m_fRX1[i] = 0.0f;
        m_fRX2[i] = 1.0f;
        m_fRY1[i] = 0.0f;
        m_fRY2[i] = 1.0f;
        m_nFishType[i] = SR_EFFECT_NORMAL;
        // Cleared by a successful upload, so Display refuses a port that has no frame.
        m_bNotReady[i] = 1;
    }
}

CSRManager::~CSRManager()
{
    DeInit();
}

bool CSRManager::Init(tagSRPixelFormat eFormat, tagSRRenderEngine eEngine, unsigned)
{
    if (eEngine != SR_RENDER_ENGINE_OPENGL)
        return false;
    m_nFormat = eFormat;
    return true;
}

bool CSRManager::AddSubPort(void* hWnd, unsigned nPort, tagSRDisplayEffect eEffect)
{
    if (nPort >= PORTS || !hWnd)
        return false;
    if (m_pParams[nPort] || m_pRender[nPort])
        return false;
    return AllocAndInitRenderParam(hWnd, nPort, eEffect);
}

bool CSRManager::AllocAndInitRenderParam(void* hWnd, unsigned nPort, tagSRDisplayEffect eEffect)
{
    RenderParam* pParam = static_cast<RenderParam*>(calloc(1, sizeof(RenderParam)));
    if (!pParam)
        return false;
    pParam->hWnd = hWnd;
    pParam->nEffect = eEffect;
    m_pParams[nPort] = pParam;

    CSRLock lock(&g_csContext);
    if (m_pRender[nPort])
        return false;
    if (!m_pXgl[nPort]) {
        m_pXgl[nPort] = new (std::nothrow) CSRXgl;
        if (!m_pXgl[nPort])
            return false;
    }
    // Without an X server or with a window id the server does not know, the
    // port keeps its record (it cannot be added again) but never draws.
    if (!m_pXgl[nPort]->SRInit(hWnd))
        return false;
    COpenGLRender* pRender = new (std::nothrow) COpenGLRender;
    if (!pRender) {
        DelSubPort(nPort);
        return false;
    }
    m_pRender[nPort] = pRender;
    return pRender->Init(m_nFormat, eEffect);
}

void CSRManager::FreeParam(RenderParam* pParam)
{
    if (!pParam)
        return;
    free(pParam->pSource);
    free(pParam->pDestination);
    free(pParam);
}

// Frees the record alone. The renderer and CSRXgl stay until DeInit, and upload and display skip a
// port without a record.
bool CSRManager::DelSubPort(unsigned nPort)
{
    if (nPort >= PORTS || !m_pParams[nPort])
        return false;
    FreeParam(m_pParams[nPort]);
    m_pParams[nPort] = nullptr;
    return true;
}

// The rectangles are copied, so the caller may reuse its own at once. Null drops the copy, and the
// renderer then falls back to the full frame or window.
bool CSRManager::SetDisplayRect(unsigned nPort, tagSRRectF* pSource, tagSRRectF* pDestination)
{
    if (nPort >= PORTS || !m_pParams[nPort])
        return false;
    RenderParam* pParam = m_pParams[nPort];
    tagSRRectF** copies[2] = {&pParam->pSource, &pParam->pDestination};
    tagSRRectF* given[2] = {pSource, pDestination};
    for (int i = 0; i < 2; ++i) {
        if (given[i]) {
            if (!*copies[i]) {
                *copies[i] = static_cast<tagSRRectF*>(malloc(sizeof(tagSRRectF)));
                if (!*copies[i])
                    return false;
            }
            memcpy(*copies[i], given[i], sizeof(tagSRRectF));
        } else {
            free(*copies[i]);
            *copies[i] = nullptr;
        }
    }
    return true;
}

bool CSRManager::SetCallBack(unsigned nPort, unsigned, SRDrawCallBack pfnCallBack, void* pUser)
{
    if (nPort >= PORTS || !m_pParams[nPort])
        return false;
    m_pParams[nPort]->pfnCallBack = pfnCallBack;
    m_pParams[nPort]->pUser = pUser;
    return true;
}

bool CSRManager::SetVerticalSyncPeriod(unsigned nPort, unsigned nPeriod)
{
    if (nPort >= PORTS || !m_pRender[nPort])
        return false;
    return m_pRender[nPort]->SetVerticalSyncPeriod(nPeriod);
}

// Goes straight to the renderer; with an effect other than SR_EFFECT_NORMAL, the next Display
// writes indices 0 to 8 over again from the fields here.
bool CSRManager::SetFishParam(unsigned nPort, float fValue, unsigned nIndex)
{
    if (nPort >= PORTS || !m_pRender[nPort])
        return false;
    return m_pRender[nPort]->SetFishParam(fValue, nIndex);
}

// Null data marks the ports not ready, which stops Display until an upload succeeds. A port that
// fails does not stop the others, and the result is true only if none of them failed.
bool CSRManager::UpdateFrameData(unsigned char* pData, unsigned nWidth, unsigned nHeight, void* pReserved)
{
    if (!pData) {
        for (unsigned char& b : m_bNotReady)
            b = 1;
        return false;
    }
    bool bAllOk = true;
    CSRLock lock(&g_csContext);
    for (unsigned nPort = 0; nPort < PORTS; ++nPort) {
        if (!m_pRender[nPort] || !m_pParams[nPort])
            continue;
        bool bOk = false;
        if (m_pXgl[nPort]) {
            CSRContextGuard context(m_pXgl[nPort], m_pParams[nPort]->hWnd);
            bOk = context.Bound() && m_pRender[nPort]->UpdateFrameData(pData, nWidth, nHeight, pReserved);
            // Release stands first so the short-circuit cannot skip it; an error it reports also
            // fails the port.
            bOk = context.Release() && bOk;
        }
        m_bNotReady[nPort] = bOk ? 0 : 1;
        bAllOk = bAllOk && bOk;
    }
    return bAllOk;
}

// Indices follow the uniform order in CGLSLShader less its three samplers: index 5 is fHAngleCos,
// entry 8 there. The record must exist, as its effect is read.
void CSRManager::PushFishParams(unsigned nPort)
{
    CSRRender* pRender = m_pRender[nPort];
    pRender->SetFishParam(m_fHCos[nPort], 5);
    pRender->SetFishParam(m_fVCos[nPort], 7);
    pRender->SetFishParam(m_fHSin[nPort], 6);
    pRender->SetFishParam(m_fVSin[nPort], 8);
    // Wide-scan angle and zoom share index 4, so this must be written before the zoom below.
    pRender->SetFishParam(m_fWideScan[nPort], 4);
    pRender->SetFishParam(m_fRX1[nPort], 0);
    pRender->SetFishParam(m_fRX2[nPort], 1);
    pRender->SetFishParam(m_fRY1[nPort], 2);
    pRender->SetFishParam(m_fRY2[nPort], 3);
    const int nEffect = m_pParams[nPort]->nEffect;
    // The pan/tilt programs read index 4 as the zoom.
    if (nEffect == SR_EFFECT_PTZ_CEILING || nEffect == SR_EFFECT_PTZ_FLOOR || nEffect == SR_EFFECT_PTZ_WALL)
        pRender->SetFishParam(m_fZoom[nPort], 4);
}

bool CSRManager::Display(unsigned nPort, void* hWnd)
{
    if (nPort >= PORTS || m_bNotReady[nPort] || !hWnd || !m_pRender[nPort])
        return false;
    if (!m_pParams[nPort] || m_pParams[nPort]->hWnd != hWnd || !m_pXgl[nPort])
        return false;
    // This only stores numbers in the renderer, so it can run before the context is bound.
    if (m_pParams[nPort]->nEffect != SR_EFFECT_NORMAL)
        PushFishParams(nPort);

    CSRLock lock(&g_csContext);
    CSRContextGuard context(m_pXgl[nPort], hWnd);
    if (!context.Bound())
        return false;
    const bool bDrawn = OpenGLRender(nPort, hWnd);
    return context.Release() && bDrawn;
}

// Runs with the context bound by Display. The window size is read for each draw, so a resized
// window is followed without a notice; an empty one fails before Render is reached.
bool CSRManager::OpenGLRender(unsigned nPort, void* hWnd)
{
    int nWidth = 0;
    int nHeight = 0;
    if (!m_pXgl[nPort]->GetWndResolution(hWnd, &nWidth, &nHeight) || nWidth <= 0 || nHeight <= 0)
        return false;
    m_nLastWidth = nWidth;
    m_nLastHeight = nHeight;
    CSRRender* pRender = m_pRender[nPort];
    RenderParam* pParam = m_pParams[nPort];
    pRender->SetFrameResolution(static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight));
    pRender->SetDisplayRect(pParam->pSource, 1);
    pRender->SetDisplayRect(pParam->pDestination, 0);
    if (!pRender->Render())
        return false;
    if (pParam->pfnCallBack) {
        // The frame is drawn but not shown: the callback may add overlays.
        ++m_nCallBackDepth;
        // The callback runs with g_csContext and g_csLock held, so it must not wait for another
        // thread that needs either.
        pParam->pfnCallBack(pParam->pUser, nPort, 0, nullptr, 0, 0);
        --m_nCallBackDepth;
    }
    return m_pXgl[nPort]->SRSwap(hWnd);
}

bool CSRManager::WndResolutionChange(unsigned nPort)
{
    if (nPort >= PORTS || !m_pXgl[nPort])
        return false;
    return m_pXgl[nPort]->WndResolutionChange();
}

// Finds the port by its window, so the window must have been added. The CSRXgl is made here if the
// port has none yet.
bool CSRManager::GetWndResolution(void* hWnd, int* pWidth, int* pHeight)
{
    if (!hWnd || !pWidth || !pHeight)
        return false;
    unsigned nPort = 0;
    while (nPort < PORTS && !(m_pParams[nPort] && m_pParams[nPort]->hWnd == hWnd))
        ++nPort;
    if (nPort == PORTS)
        return false;
    CSRLock lock(&g_csContext);
    if (!m_pXgl[nPort]) {
        m_pXgl[nPort] = new (std::nothrow) CSRXgl;
        if (!m_pXgl[nPort])
            return false;
    }
    if (!m_pXgl[nPort]->SRInit(hWnd))
        return false;
    if (!m_pXgl[nPort]->GetWndResolution(hWnd, pWidth, pHeight))
        return false;
    m_nLastWidth = *pWidth;
    m_nLastHeight = *pHeight;
    return true;
}

bool CSRManager::DrawLines(unsigned nPort, tagSRPointF** ppPoints, unsigned nCount, unsigned bClosed,
                           tagSRColor* pColor, unsigned nLineWidth)
{
    if (nPort >= PORTS || !m_pRender[nPort])
        return false;
    // Overlays go into the frame being drawn; outside a draw callback the
    // current context (if any) is not this port's.
    if (!InCallBack())
        return false;
    return m_pRender[nPort]->DrawLines(ppPoints, nCount, bClosed, pColor, nLineWidth);
}

bool CSRManager::DrawFont(unsigned nPort, tagSRRectF* pRect, const char* pText, int nFontWidth, int nFontHeight,
                          tagSRColor* pColor, unsigned long nFlags)
{
    if (nPort >= PORTS || !m_pRender[nPort])
        return false;
    return m_pRender[nPort]->DrawFont(pRect, pText, nFontWidth, nFontHeight, pColor, nFlags);
}

// Each port goes in a fixed order: record, renderer, CSRXgl. Members end up null, so the
// destructor may call this again after an explicit call. False means a bind or release failed, yet
// the port is freed all the same.
bool CSRManager::DeInit()
{
    bool bOk = true;
    CSRLock lock(&g_csContext);
    for (unsigned nPort = 0; nPort < PORTS; ++nPort) {
        // Kept aside because the record is freed next and the guard still needs the window.
        void* hWnd = m_pParams[nPort] ? m_pParams[nPort]->hWnd : nullptr;
        FreeParam(m_pParams[nPort]);
        m_pParams[nPort] = nullptr;
        COpenGLRender* pRender = static_cast<COpenGLRender*>(m_pRender[nPort]);
        if (pRender && !pRender->HasGLObjects()) {
            delete pRender;
            m_pRender[nPort] = nullptr;
        } else if (pRender) {
            // GL objects die with their context; delete them in it when it
            // can be bound, else just forget them.
            CSRContextGuard context(m_pXgl[nPort], hWnd);
            if (!context.Bound()) {
                pRender->AbandonGLObjects();
                if (m_pXgl[nPort])
                    bOk = false;
            }
            // Delete while the guard is still holding the context: the renderer's destructor
            // deletes its textures and shaders there.
            delete pRender;
            m_pRender[nPort] = nullptr;
            if (!context.Release())
                bOk = false;
        }
        // The guard above has ended by now; it used this object until its destructor ran.
        delete m_pXgl[nPort];
        m_pXgl[nPort] = nullptr;
        m_bNotReady[nPort] = 1;
    }
    return bOk;
}

// Steers the Update methods below only. The program and the meaning of index 4 follow the effect
// given to AddSubPort, so the two should agree.
bool CSRManager::SetFishType(unsigned nPort, tagSRDisplayEffect eEffect)
{
    if (nPort >= PORTS)
        return false;
    m_nFishType[nPort] = eEffect;
    return true;
}

// Works on a copy of the angles and writes it back on success, so a refused move leaves the view
// alone.
bool CSRManager::UpdatePTZPosition(unsigned nPort, float fX, float fY)
{
    if (nPort >= PORTS)
        return false;
    SRFishAngles angles = {m_fHCos[nPort], m_fHSin[nPort], m_fVCos[nPort], m_fVSin[nPort]};
    if (!CSRFisheyeModel::UpdatePTZ(m_nFishType[nPort], fX, fY, m_fZoom[nPort], &angles))
        return false;
    m_fHCos[nPort] = angles.fHCos;
    m_fHSin[nPort] = angles.fHSin;
    m_fVCos[nPort] = angles.fVCos;
    m_fVSin[nPort] = angles.fVSin;
    return true;
}

bool CSRManager::UpdateRangeParam(unsigned nPort, float fRange)
{
    if (nPort >= PORTS)
        return false;
    const SRFishAngles angles = {m_fHCos[nPort], m_fHSin[nPort], m_fVCos[nPort], m_fVSin[nPort]};
    return CSRFisheyeModel::UpdateRange(m_nFishType[nPort], fRange, angles, &m_fZoom[nPort]) == 1;
}

// Needs a 360 or 180 fish type from SetFishType. Ceiling types store the negated angle, so 30
// becomes -30; the value itself is not range-checked.
bool CSRManager::UpdateWideScanAngle(unsigned nPort, float fAngle)
{
    if (nPort >= PORTS)
        return false;
    switch (m_nFishType[nPort]) {
    case SR_EFFECT_360_FLOOR:
    case SR_EFFECT_180_FLOOR:
        m_fWideScan[nPort] = fAngle;
        return true;
    case SR_EFFECT_360_CEILING:
    case SR_EFFECT_180_CEILING:
        m_fWideScan[nPort] = -fAngle;
        return true;
    default:
        return false;
    }
}

// Refused while the fish type is SR_EFFECT_NORMAL, the initial value, so call SetFishType first.
// The four values become indices 0 to 3.
bool CSRManager::UpdateCircleParam(unsigned nPort, float fRX1, float fRX2, float fRY1, float fRY2)
{
    if (nPort >= PORTS || m_nFishType[nPort] == SR_EFFECT_NORMAL)
        return false;
    m_fRX1[nPort] = fRX1;
    m_fRX2[nPort] = fRX2;
    m_fRY1[nPort] = fRY1;
    m_fRY2[nPort] = fRY2;
    return true;
}

// For a bad port the outputs are left unwritten, so set them beforehand; for a good one all four
// pointers must be valid.
void CSRManager::Angles(unsigned nPort, float* pHCos, float* pHSin, float* pVCos, float* pVSin) const
{
    if (nPort >= PORTS)
        return;
    *pHCos = m_fHCos[nPort];
    *pHSin = m_fHSin[nPort];
    *pVCos = m_fVCos[nPort];
    *pVSin = m_fVSin[nPort];
}

// Follows the same rules as Angles.
void CSRManager::Circle(unsigned nPort, float* pRX1, float* pRX2, float* pRY1, float* pRY2) const
{
    if (nPort >= PORTS)
        return;
    *pRX1 = m_fRX1[nPort];
    *pRX2 = m_fRX2[nPort];
    *pRY1 = m_fRY1[nPort];
    *pRY2 = m_fRY2[nPort];
}
