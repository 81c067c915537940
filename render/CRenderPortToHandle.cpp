/*
 * Keeps the table that maps slot numbers to CSRManager objects, guarded by g_csRenderManager.
 * GetPort fills the lowest empty slot, including one marked SLOT_FREED, and the table owns the
 * manager until FreePort. A returned pointer is not protected after the lock is dropped, so
 * CSRHandleLock takes the slot's own lock and looks again.
 */
#include "internal/CRenderPortToHandle.h"

#include "internal/CSRLock.h"
#include "internal/CSRManager.h"
#include "internal/SRGlobals.h"

#include <new>

CRenderPortToHandle::CRenderPortToHandle()
{
    for (Slot& slot : m_slots) {
        slot.pManager = nullptr;
        slot.nState = SLOT_FREE;
    }
}

bool CRenderPortToHandle::GetPort(int* pSlot)
{
    if (!pSlot)
        return false;
    CSRLock lock(&g_csRenderManager);
    for (int i = 0; i < SR_SLOT_COUNT; ++i) {
        if (m_slots[i].pManager)
            continue;
        CSRManager* pManager = new (std::nothrow) CSRManager(static_cast<unsigned>(i));
        if (!pManager)
            return false;
        m_slots[i].pManager = pManager;
        m_slots[i].nState = SLOT_IN_USE;
        *pSlot = i;
        return true;
    }
    return false;
}

void CRenderPortToHandle::FreePort(int nSlot)
{
    if (nSlot < 0 || nSlot >= SR_SLOT_COUNT)
        return;
    CSRManager* pManager = nullptr;
    {
        CSRLock lock(&g_csRenderManager);
        pManager = m_slots[nSlot].pManager;
        m_slots[nSlot].pManager = nullptr;
        m_slots[nSlot].nState = SLOT_FREED;
    }
    // Delete outside the table lock, since the destructor takes g_csContext and may do GL and X
    // work.
    delete pManager;
}

CSRManager* CRenderPortToHandle::PortToHandle(int nSlot)
{
    if (nSlot < 0 || nSlot >= SR_SLOT_COUNT)
        return nullptr;
    CSRLock lock(&g_csRenderManager);
    if (m_slots[nSlot].nState == SLOT_FREED)
        return nullptr;
    return m_slots[nSlot].pManager;
}

int CRenderPortToHandle::HandleToPort(const void* pHandle)
{
    // Empty slots hold null, so a null handle would match one. The handle is only compared, never
    // read through.
    if (!pHandle)
        return -1;
    CSRLock lock(&g_csRenderManager);
    for (int i = 0; i < SR_SLOT_COUNT; ++i) {
        if (m_slots[i].pManager == pHandle)
            return i;
    }
    return -1;
}

int CRenderPortToHandle::State(int nSlot)
{
    if (nSlot < 0 || nSlot >= SR_SLOT_COUNT)
        return 0;
    CSRLock lock(&g_csRenderManager);
    return m_slots[nSlot].nState;
}
