/*
 * Circulates a pool of nodes between a spare list and a data list: adding fills a node and queues
 * it, taking copies it out and makes it spare again. Both detach a node under one lock and put it
 * back under a second. During the copy the node is in neither list, so the two counts can add up
 * to less than the pool.
 */
#include "QFrameBufManager.h"

#include "CZorSample.h"

#include <mutex>

#include <cstring>
#include <new>

QFrameBufManager* QFrameBufManager::Instance(unsigned int nCount, unsigned int nSize)
{
    QFrameBufManager* pQueue = new (std::nothrow) QFrameBufManager();
    if (!pQueue)
        return nullptr;
    pQueue->m_pSample = new (std::nothrow) CZorSample();
    pQueue->m_pMutex = new (std::nothrow) std::mutex();
    // InitList runs only if both allocations succeeded. Deleting a half-built queue works because
    // its members start as null.
    if (!pQueue->m_pSample || !pQueue->m_pMutex || !pQueue->m_pSample->InitList(nCount, nSize)) {
        delete pQueue;
        return nullptr;
    }
    return pQueue;
}

void QFrameBufManager::ReleaseInstance()
{
    delete this;
}

QFrameBufManager::~QFrameBufManager()
{
    UnInitList();
}

void QFrameBufManager::UnInitList()
{
    // No other call may be running or waiting here, because the mutex is destroyed too. Later
    // calls return at their null checks.
    delete m_pSample;
    m_pSample = nullptr;
    delete m_pMutex;
    m_pMutex = nullptr;
}

void QFrameBufManager::AddOneFrameToList(unsigned char* pData, unsigned int nLength)
{
    if (!pData || !m_pSample || !m_pMutex)
        return;

    BUF_NODE* pNode = nullptr;
    {
        std::lock_guard<std::mutex> lock(*m_pMutex);
        pNode = m_pSample->GetSpareNode();
        if (!pNode)
            pNode = m_pSample->GetDataNode(); // queue full: drop the oldest frame
        // Both lists can be empty while nodes are out for copying; the new frame is then dropped.
        if (!pNode)
            return;
        // The node grows under the lock. If that fails the new frame is lost, and so is the old
        // one if the node came from the data list.
        if (pNode->nCapacity < nLength && !CZorSample::ResizeNode(pNode, nLength)) {
            m_pSample->AddNodeToSpareList(pNode);
            return;
        }
    }

    memcpy(pNode->pBuffer, pData, nLength);
    pNode->nDataLen = nLength;

    std::lock_guard<std::mutex> lock(*m_pMutex);
    m_pSample->AddNodeToDataList(pNode);
}

bool QFrameBufManager::GetOneFrame(unsigned char* pDest, unsigned int nCapacity)
{
    if (!pDest || !m_pSample || !m_pMutex)
        return false;

    BUF_NODE* pNode = nullptr;
    {
        std::lock_guard<std::mutex> lock(*m_pMutex);
        pNode = m_pSample->GetDataNode();
        if (!pNode)
            return false;
        // A frame that does not fit is discarded, not queued again, so a retry with a larger
        // buffer gets the next frame.
        if (!pNode->pBuffer || pNode->nDataLen == 0 || pNode->nDataLen > nCapacity) {
            m_pSample->AddNodeToSpareList(pNode);
            return false;
        }
    }

    memset(pDest, 0, nCapacity);
    memcpy(pDest, pNode->pBuffer, pNode->nDataLen);

    std::lock_guard<std::mutex> lock(*m_pMutex);
    m_pSample->AddNodeToSpareList(pNode);
    return true;
}

void QFrameBufManager::ClearFrameBufList()
{
    if (!m_pSample || !m_pMutex)
        return;
    std::lock_guard<std::mutex> lock(*m_pMutex);
    while (BUF_NODE* pNode = m_pSample->GetDataNode())
        m_pSample->AddNodeToSpareList(pNode);
}

unsigned int QFrameBufManager::GetQueuedCount() const
{
    if (!m_pSample || !m_pMutex)
        return 0;
    std::lock_guard<std::mutex> lock(*m_pMutex);
    return m_pSample->GetDataCount();
}

unsigned int QFrameBufManager::GetSpareCount() const
{
    if (!m_pSample || !m_pMutex)
        return 0;
    std::lock_guard<std::mutex> lock(*m_pMutex);
    return m_pSample->GetSpareCount();
}
