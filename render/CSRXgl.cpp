/*
 * Ties one X window to a GLX context for drawing. SRInit stores the window, the first binding
 * SRMakeCurrent creates the context by the route the GLX version allows, SRSwap shows the frame,
 * and SRDeInit, also run by the destructor, drops the context. These calls take g_csLock and watch
 * their X requests through CSRXErrorTrap, whose counters rely on that lock. The window size is
 * cached and read again after WndResolutionChange marks it stale.
 */
#include "internal/CSRXgl.h"

#include "internal/CSRDisplay.h"
#include "internal/CSRLock.h"
#include "internal/CSRXErrorTrap.h"
#include "internal/SRGlobals.h"

#include <stdint.h>
#include <string.h>
#include <unistd.h>

namespace {

// The void pointer carries an X window id, a plain integer, and is not an address to follow; going
// through uintptr_t converts it without a size mismatch.
Window ToWindow(void* hWnd)
{
    return static_cast<Window>(reinterpret_cast<uintptr_t>(hWnd));
}

} // namespace

CSRXgl::CSRXgl()
    : m_nGLXMajor(0), m_nGLXMinor(0), m_bInitialised(0), m_window(0), m_pDisplay(nullptr), m_context(nullptr),
      m_nWidth(0), m_nHeight(0), m_bSizeStale(true)
{
    memset(&m_attributes, 0, sizeof(m_attributes));
}

CSRXgl::~CSRXgl()
{
    SRDeInit();
}

bool CSRXgl::SRInit(void* hWnd)
{
    if (!hWnd)
        return false;
    CSRLock lock(&g_csLock);
    // A repeated call succeeds without comparing hWnd: the first window stays in use until
    // SRDeInit.
    if (m_bInitialised)
        return true;
    Display* pDisplay = g_SRDispaly.GetDispaly();
    if (!pDisplay)
        return false;
    // Declared after the lock so that it is destroyed first: its destructor still changes the
    // shared trap state.
    CSRXErrorTrap trap(pDisplay);
    XMapWindow(pDisplay, ToWindow(hWnd));
    // A window id that does not exist on the server cannot be drawn into.
    if (!trap.Succeeded())
        return false;
    m_pDisplay = pDisplay;
    m_window = ToWindow(hWnd);
    m_bSizeStale = true;
    m_bInitialised = 1;
    return true;
}

// A major version of 0 is treated as 1.4. Version 1.2 gives PATH_VISUAL, 1.3 gives PATH_FBCONFIG
// and 2.0 gives PATH_NONE. The adjusted numbers are written back because SRMakeCurrent later picks
// the matching bind call from them.
CSRXgl::EPath CSRXgl::ChooseGLXPath(int* pMajor, int* pMinor)
{
    if (*pMajor == 0) {
        *pMajor = 1;
        *pMinor = 4;
    }
    if (*pMajor != 1)
        return PATH_NONE;
    return *pMinor > 2 ? PATH_FBCONFIG : (*pMinor >= 0 ? PATH_VISUAL : PATH_NONE);
}

bool CSRXgl::SetDrawContext(Display* pDisplay)
{
    if (!pDisplay)
        return false;
    int nMajor = 0;
    int nMinor = 0;
    if (!glXQueryVersion(pDisplay, &nMajor, &nMinor))
        return false;
    const EPath ePath = ChooseGLXPath(&nMajor, &nMinor);
    m_nGLXMajor = nMajor;
    m_nGLXMinor = nMinor;
    if (ePath == PATH_FBCONFIG)
        return SetHighGLXContext(pDisplay);
    if (ePath == PATH_VISUAL)
        return SetLowGLXContext(pDisplay);
    return false;
}

bool CSRXgl::SetHighGLXContext(Display* pDisplay)
{
    const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};
    int nConfigs = 0;
    GLXFBConfig* pConfigs = glXChooseFBConfig(pDisplay, DefaultScreen(pDisplay), attributes, &nConfigs);
    if (!pConfigs || nConfigs <= 0) {
        if (pConfigs)
            XFree(pConfigs);
        return false;
    }
    // A context made from a configuration whose visual differs from the
    // window's cannot be bound to it (BadMatch): take the matching one.
    GLXFBConfig config = pConfigs[0];
    XWindowAttributes attributesOfWindow;
    if (XGetWindowAttributes(pDisplay, m_window, &attributesOfWindow) && attributesOfWindow.visual) {
        const VisualID nVisual = XVisualIDFromVisual(attributesOfWindow.visual);
        for (int i = 0; i < nConfigs; ++i) {
            int nId = 0;
            if (glXGetFBConfigAttrib(pDisplay, pConfigs[i], GLX_VISUAL_ID, &nId) == Success &&
                VisualID(nId) == nVisual) {
                config = pConfigs[i];
                break;
            }
        }
    }
    DestroyContext();
    m_context = glXCreateNewContext(pDisplay, config, GLX_RGBA_TYPE, nullptr, True);
    XFree(pConfigs);
    if (!m_context)
        return false;
    // Asking for a direct context is only a request; GLX may return an indirect one.
    if (!glXIsDirect(pDisplay, m_context)) {
        // Refused: destroy it now so the next bind makes a fresh attempt.
        DestroyContext();
        return false;
    }
    return true;
}

bool CSRXgl::SetLowGLXContext(Display* pDisplay)
{
    int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1,
                        GLX_DEPTH_SIZE, 12, GLX_DOUBLEBUFFER, None};
    XVisualInfo* pVisual = nullptr;
    // Prefer the window's own visual when it can be drawn with GL.
    XWindowAttributes attributesOfWindow;
    if (XGetWindowAttributes(pDisplay, m_window, &attributesOfWindow) && attributesOfWindow.visual) {
        XVisualInfo templ;
        memset(&templ, 0, sizeof(templ));
        templ.visualid = XVisualIDFromVisual(attributesOfWindow.visual);
        int nCount = 0;
        pVisual = XGetVisualInfo(pDisplay, VisualIDMask, &templ, &nCount);
        int nUseGL = 0, nRgba = 0, nDouble = 0;
        // glXGetConfig returns 0 on success, so the visual is kept only if all three queries
        // succeed and all three answers are nonzero.
        if (pVisual && !(glXGetConfig(pDisplay, pVisual, GLX_USE_GL, &nUseGL) == 0 && nUseGL &&
                         glXGetConfig(pDisplay, pVisual, GLX_RGBA, &nRgba) == 0 && nRgba &&
                         glXGetConfig(pDisplay, pVisual, GLX_DOUBLEBUFFER, &nDouble) == 0 && nDouble)) {
            XFree(pVisual);
            pVisual = nullptr;
        }
    }
    // This visual may differ from the window's; if the bind then raises BadMatch, SRMakeCurrent
    // returns false.
    if (!pVisual)
        pVisual = glXChooseVisual(pDisplay, DefaultScreen(pDisplay), attributes);
    if (!pVisual)
        return false;
    DestroyContext();
    m_context = glXCreateContext(pDisplay, pVisual, nullptr, False);
    XFree(pVisual);
    return m_context != nullptr;
}

void CSRXgl::DestroyContext()
{
    if (m_context && m_pDisplay) {
        // GLX puts off destroying a context that is still current, so it is released first. This
        // covers the calling thread alone.
        if (glXGetCurrentContext() == m_context)
            glXMakeCurrent(m_pDisplay, None, nullptr);
        glXDestroyContext(m_pDisplay, m_context);
    }
    m_context = nullptr;
}

// hWnd is only tested for null, and only when a context has to be made; the bind itself goes to
// m_window. An unbind before any context exists returns false.
bool CSRXgl::SRMakeCurrent(void* hWnd, unsigned bBind)
{
    CSRLock lock(&g_csLock);
    if (!m_pDisplay || !m_bInitialised)
        return false;
    CSRXErrorTrap trap(m_pDisplay);
    if (!m_context) {
        if (!hWnd || !bBind)
            return false;
        const bool bMade = SetDrawContext(m_pDisplay);
        if (!trap.Succeeded() || !bMade) {
            DestroyContext();
            return false;
        }
    }
    if (m_nGLXMajor != 1)
        return false;
    const bool bHigh = m_nGLXMinor > 2;
    Bool bResult;
    if (bBind)
        bResult = bHigh ? glXMakeContextCurrent(m_pDisplay, m_window, m_window, m_context)
                        : glXMakeCurrent(m_pDisplay, m_window, m_context);
    else
        bResult = bHigh ? glXMakeContextCurrent(m_pDisplay, None, None, nullptr)
                        : glXMakeCurrent(m_pDisplay, None, nullptr);
    if (!trap.Succeeded()) {
        // The bind raised an error (window gone, visual mismatch): leave no
        // half-bound context behind on this thread.
        if (bBind)
            bHigh ? glXMakeContextCurrent(m_pDisplay, None, None, nullptr) : glXMakeCurrent(m_pDisplay, None, nullptr);
        return false;
    }
    return bResult == True;
}

bool CSRXgl::SRSwap(void* hWnd)
{
    if (!hWnd)
        return false;
    CSRLock lock(&g_csLock);
    if (!m_pDisplay)
        return false;
    CSRXErrorTrap trap(m_pDisplay);
    glXSwapBuffers(m_pDisplay, m_window);
    return trap.Succeeded();
}

// The caller must hold g_csLock and have checked m_pDisplay. A zero width or height counts as
// failure, although the outputs are already written by then.
bool CSRXgl::ReadWindowSize(int* pWidth, int* pHeight)
{
    CSRXErrorTrap trap(m_pDisplay);
    XWindowAttributes attributes;
    const Status nStatus = XGetWindowAttributes(m_pDisplay, m_window, &attributes);
    if (!trap.Succeeded() || !nStatus)
        return false;
    m_attributes = attributes;
    *pWidth = attributes.width;
    *pHeight = attributes.height;
    return attributes.width > 0 && attributes.height > 0;
}

bool CSRXgl::GetWndResolution(void* hWnd, int* pWidth, int* pHeight)
{
    if (!hWnd || !pWidth || !pHeight)
        return false;
    CSRLock lock(&g_csLock);
    if (!m_pDisplay)
        return false;
    if (m_bSizeStale || m_nWidth == 0 || m_nHeight == 0) {
        int nWidth = 0;
        int nHeight = 0;
        if (!ReadWindowSize(&nWidth, &nHeight))
            return false;
        // If 640x480 is cached and read again, the call sleeps 50 ms and takes the second answer,
        // changed or not. While the cache is still 0x0 a successful read cannot match it, so there
        // is no wait. g_csLock stays held during the sleep.
        if (nWidth == m_nWidth && nHeight == m_nHeight) {
            // A resize was announced but not applied yet: give the window
            // manager a moment and read once more.
            usleep(50000);
            if (!ReadWindowSize(&nWidth, &nHeight))
                return false;
        }
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        m_bSizeStale = false;
    }
    *pWidth = m_nWidth;
    *pHeight = m_nHeight;
    return true;
}

bool CSRXgl::WndResolutionChange()
{
    CSRLock lock(&g_csLock);
    m_bSizeStale = true;
    return true;
}

bool CSRXgl::SRDeInit()
{
    CSRLock lock(&g_csLock);
    // DestroyContext sets no trap of its own, so one is set here. A second call, such as the
    // destructor's after an explicit one, finds no context and sends nothing to the server.
    if (m_context && m_pDisplay) {
        CSRXErrorTrap trap(m_pDisplay);
        DestroyContext();
    }
    m_context = nullptr;
    m_window = 0;
    m_bInitialised = 0;
    return true;
}
