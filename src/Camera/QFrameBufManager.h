// Save queue of one grabbing camera: a fixed pool of frame copies between
// the grab thread (adds, never waits) and the save thread (takes). When no
// spare node is left the oldest queued frame is overwritten.
//
// Threads: AddOneFrameToList from one thread and GetOneFrame from another
// may overlap; the queue's mutex guards the two lists only, and copies run
// outside it because a taken node belongs to one caller until it is put
// back. The queue's mutex is always the last lock taken.
#ifndef QFRAMEBUFMANAGER_H
#define QFRAMEBUFMANAGER_H

class CZorSample;
#include <mutex>

class QFrameBufManager
{
public:
    // A new queue of nCount nodes of nSize bytes; null when any step fails.
    static QFrameBufManager* Instance(unsigned int nCount, unsigned int nSize);
    // Destroys this queue.
    void ReleaseInstance();

    virtual ~QFrameBufManager();

    void AddOneFrameToList(unsigned char* pData, unsigned int nLength);
    // Copies the oldest queued frame into pDest (zeroing nCapacity bytes
    // first). False when nothing is queued or the frame does not fit.
    bool GetOneFrame(unsigned char* pDest, unsigned int nCapacity);
    void ClearFrameBufList();
    void UnInitList();

    unsigned int GetQueuedCount() const;
    unsigned int GetSpareCount() const;

private:
    QFrameBufManager() = default;
    QFrameBufManager(const QFrameBufManager&) = delete;
    QFrameBufManager& operator=(const QFrameBufManager&) = delete;

    CZorSample* m_pSample = nullptr;
    std::mutex* m_pMutex = nullptr;
};

#endif
