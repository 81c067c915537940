#include "internal/CSRContextGuard.h"

#include "internal/CSRXgl.h"

CSRContextGuard::CSRContextGuard(CSRXgl* pXgl, void* hWnd)
    : m_pXgl(pXgl), m_hWnd(hWnd), m_bBound(pXgl && pXgl->SRMakeCurrent(hWnd, 1))
{
}

CSRContextGuard::~CSRContextGuard()
{
    Release();
}

bool CSRContextGuard::Release()
{
    if (!m_bBound)
        return true;
    m_bBound = false;
    return m_pXgl->SRMakeCurrent(m_hWnd, 0);
}
