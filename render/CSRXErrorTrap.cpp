/*
 * Counts X protocol errors while a trap object lives, instead of letting Xlib's default handler
 * end the process. The outermost trap installs the handler and the last one destroyed restores the
 * previous one; nested traps share the counter and compare it with their own starting value.
 * Errors arrive late, so Succeeded syncs before comparing.
 */
#include "internal/CSRXErrorTrap.h"

namespace {

// Guarded by g_csLock, which every user of the trap holds.
int s_nDepth = 0;
Display* s_pTrapDisplay = nullptr;
unsigned long s_nErrors = 0;
int (*s_pfnPrevious)(Display*, XErrorEvent*) = nullptr;

} // namespace

CSRXErrorTrap::CSRXErrorTrap(Display* pDisplay) : m_pDisplay(pDisplay), m_nErrorsBefore(0)
{
    if (!m_pDisplay)
        return;
    if (s_nDepth++ == 0) {
        XSync(m_pDisplay, False); // earlier errors are not ours to count
        s_pTrapDisplay = m_pDisplay;
        s_pfnPrevious = XSetErrorHandler(&CSRXErrorTrap::OnError);
    }
    m_nErrorsBefore = s_nErrors;
}

CSRXErrorTrap::~CSRXErrorTrap()
{
    if (!m_pDisplay)
        return;
    if (--s_nDepth == 0) {
        // Late errors must arrive while OnError is still installed, or they would reach the
        // previous handler.
        XSync(m_pDisplay, False);
        XSetErrorHandler(s_pfnPrevious);
        s_pfnPrevious = nullptr;
        s_pTrapDisplay = nullptr;
    }
}

bool CSRXErrorTrap::Succeeded()
{
    if (!m_pDisplay)
        return false;
    XSync(m_pDisplay, False);
    return s_nErrors == m_nErrorsBefore;
}

int CSRXErrorTrap::OnError(Display* pDisplay, XErrorEvent* pEvent)
{
    if (pDisplay == s_pTrapDisplay) {
        ++s_nErrors;
        return 0;
    }
    return s_pfnPrevious ? s_pfnPrevious(pDisplay, pEvent) : 0;
}
