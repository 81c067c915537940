#ifndef CSRCONTEXTGUARD_H
#define CSRCONTEXTGUARD_H

#include "internal/CSRXErrorTrap.h"

#include <optional>

class CSRXgl;

// Makes a sub-port's GLX context current for its scope and releases it on
// every exit path. Use with g_csContext held. For the whole spell it also
// holds g_csLock and traps X errors: the GL driver talks to the server while
// drawing (drawable size, image puts), and a caller's window that vanished
// meanwhile must fail the call rather than end the process.
class CSRContextGuard
{
public:
    CSRContextGuard(CSRXgl* pXgl, void* hWnd);
    ~CSRContextGuard();
    CSRContextGuard(const CSRContextGuard&) = delete;
    CSRContextGuard& operator=(const CSRContextGuard&) = delete;

    bool Bound() const { return m_bBound; }
    // Releases now; false when the release failed or the server reported an
    // error for any request of the spell.
    bool Release();

private:
    CSRXgl* m_pXgl;
    void* m_hWnd;
    bool m_bBound;
    std::optional<CSRXErrorTrap> m_trap;
};

#endif
