#include "internal/CSRHandleLock.h"

#include "internal/CRenderPortToHandle.h"
#include "internal/SRGlobals.h"

CSRHandleLock::CSRHandleLock(const void* pHandle) : m_nSlot(-1), m_pManager(nullptr)
{
    const int nSlot = g_cRenderPortToHandle.HandleToPort(pHandle);
    if (nSlot < 0 || nSlot >= SR_SLOT_COUNT)
        return;
    m_nSlot = nSlot;
    g_csRenderPort[m_nSlot].Lock();
    // The table lock was dropped between the search and the slot lock; read
    // the slot again and accept only the very manager the caller named.
    CSRManager* pManager = g_cRenderPortToHandle.PortToHandle(m_nSlot);
    if (pManager == pHandle)
        m_pManager = pManager;
}

CSRHandleLock::~CSRHandleLock()
{
    if (m_nSlot >= 0)
        g_csRenderPort[m_nSlot].UnLock();
}
