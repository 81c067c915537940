#ifndef CSRXERRORTRAP_H
#define CSRXERRORTRAP_H

#include <X11/Xlib.h>

// Catches X errors raised on the library's display connection for its
// scope, so that a BadMatch or BadWindow caused by a caller's window fails
// the call instead of ending the process through Xlib's default handler.
// Errors on other connections go to the handler that was installed before.
// Use with g_csLock held; nested traps on one thread share one handler.
class CSRXErrorTrap
{
public:
    explicit CSRXErrorTrap(Display* pDisplay);
    ~CSRXErrorTrap();
    CSRXErrorTrap(const CSRXErrorTrap&) = delete;
    CSRXErrorTrap& operator=(const CSRXErrorTrap&) = delete;

    // Waits for the server to answer every request sent so far; true when
    // none of them failed since the trap was set.
    bool Succeeded();

private:
    static int OnError(Display* pDisplay, XErrorEvent* pEvent);

    Display* m_pDisplay;
    unsigned long m_nErrorsBefore;
};

#endif
