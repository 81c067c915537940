// Doubly linked list of frame-buffer nodes; the building block of the save
// queue's pool. Not thread-safe: the owner serialises access.
#ifndef CBUFLIST_H
#define CBUFLIST_H

// One preallocated frame buffer. A node belongs to exactly one list, or to
// the one caller that took it until that caller puts it back.
struct BUF_NODE
{
    unsigned char* pBuffer = nullptr;   // array allocation of nCapacity bytes
    unsigned int nCapacity = 0;
    unsigned int nDataLen = 0;
    unsigned int nKey = 0;
    BUF_NODE* pNext = nullptr;
    BUF_NODE* pPrev = nullptr;
};

class CBufList
{
public:
    CBufList() = default;
    ~CBufList();
    CBufList(const CBufList&) = delete;
    CBufList& operator=(const CBufList&) = delete;

    bool AddTail(BUF_NODE* pNode);
    BUF_NODE* RemoveHead();
    // Deletes every node together with its buffer.
    void RemoveAll();

    unsigned int GetCount() const { return m_nCount; }
    BUF_NODE* GetHead() const { return m_pHead; }
    BUF_NODE* GetTail() const { return m_pTail; }

private:
    BUF_NODE* m_pHead = nullptr;
    BUF_NODE* m_pTail = nullptr;
    unsigned int m_nCount = 0;
};

#endif
