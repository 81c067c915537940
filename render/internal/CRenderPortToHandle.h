#ifndef CRENDERPORTTOHANDLE_H
#define CRENDERPORTTOHANDLE_H

class CSRManager;

// The table of render handles: 500 slots, each holding the manager whose
// address is the handle. Every member takes g_csRenderManager.
class CRenderPortToHandle
{
public:
    enum { SLOT_FREE = 1, SLOT_IN_USE = 2, SLOT_FREED = 4 };

    CRenderPortToHandle();
    // Managers still in use at unload are left alone: their GL contexts may
    // not be released once the display connection is gone.
    ~CRenderPortToHandle() = default;
    CRenderPortToHandle(const CRenderPortToHandle&) = delete;
    CRenderPortToHandle& operator=(const CRenderPortToHandle&) = delete;

    // Takes the lowest slot whose pointer is null and builds its manager.
    bool GetPort(int* pSlot);
    // Detaches the slot's manager under the table lock and deletes it after
    // the lock is released: the manager's teardown takes the GL lock, which a
    // draw callback of another handle may hold while it looks a handle up.
    void FreePort(int nSlot);
    // Null outside 0..499 or for a freed slot.
    CSRManager* PortToHandle(int nSlot);
    // -1 for null or a pointer that no slot holds.
    int HandleToPort(const void* pHandle);
    int State(int nSlot);

private:
    struct Slot
    {
        CSRManager* pManager;
        int nState;
    };
    Slot m_slots[500];
};

#endif
