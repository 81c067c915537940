#ifndef CSRLOCK_H
#define CSRLOCK_H

#include "internal/CSRMutex.h"

// Holds a CSRMutex for its scope; a null mutex makes it a no-op.
class CSRLock
{
public:
    explicit CSRLock(CSRMutex* pMutex) : m_pMutex(pMutex)
    {
        if (m_pMutex)
            m_pMutex->Lock();
    }
    ~CSRLock()
    {
        if (m_pMutex)
            m_pMutex->UnLock();
    }
    CSRLock(const CSRLock&) = delete;
    CSRLock& operator=(const CSRLock&) = delete;

private:
    CSRMutex* m_pMutex;
};

#endif
