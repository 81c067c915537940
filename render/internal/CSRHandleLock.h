#ifndef CSRHANDLELOCK_H
#define CSRHANDLELOCK_H

class CSRManager;

// Resolves a caller's handle through the table and holds its slot mutex for
// the scope. Manager() is null for a null, foreign or destroyed handle, and
// also when the slot was freed and given to a new handle between the lookup
// and taking the slot lock.
class CSRHandleLock
{
public:
    explicit CSRHandleLock(const void* pHandle);
    ~CSRHandleLock();
    CSRHandleLock(const CSRHandleLock&) = delete;
    CSRHandleLock& operator=(const CSRHandleLock&) = delete;

    CSRManager* Manager() const { return m_pManager; }
    int Slot() const { return m_nSlot; }

private:
    int m_nSlot;
    CSRManager* m_pManager;
};

#endif
