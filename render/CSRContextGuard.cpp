/*
 * Takes g_csLock, then the trap on the display, then the window's context, and gives them back in
 * reverse. Release may be called early for its result; the destructor's second call then does
 * nothing.
 */
#include "internal/CSRContextGuard.h"

#include "internal/CSRXgl.h"
#include "internal/SRGlobals.h"

CSRContextGuard::CSRContextGuard(CSRXgl* pXgl, void* hWnd) : m_pXgl(pXgl), m_hWnd(hWnd), m_bBound(false)
{
    g_csLock.Lock();
    if (m_pXgl && m_pXgl->GetDisplay())
        m_trap.emplace(m_pXgl->GetDisplay());
    m_bBound = m_pXgl && m_pXgl->SRMakeCurrent(hWnd, 1);
}

CSRContextGuard::~CSRContextGuard()
{
    Release();
    m_trap.reset();
    g_csLock.UnLock();
}

bool CSRContextGuard::Release()
{
    if (!m_bBound)
        return true;
    m_bBound = false;
    const bool bReleased = m_pXgl->SRMakeCurrent(m_hWnd, 0);
    return bReleased && (!m_trap || m_trap->Succeeded());
}
