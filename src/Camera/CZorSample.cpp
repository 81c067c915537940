/*
 * Keeps frame buffers in circulation between a spare and a data list, so that storing a frame
 * needs no new allocation while the sizes fit. A caller takes a spare node, fills it and queues it
 * as data; the reader takes it from there and hands it back as spare. InitList has to succeed
 * first: without lists the getters return null and the adders false.
 */
#include "CZorSample.h"

#include <new>

CZorSample::~CZorSample()
{
    ReleaseList();
}

bool CZorSample::InitList(unsigned int nCount, unsigned int nSize)
{
    ReleaseList();
    m_pDataList = new (std::nothrow) CBufList();
    m_pSpareList = new (std::nothrow) CBufList();
    if (!m_pDataList || !m_pSpareList) {
        ReleaseList();
        return false;
    }
    for (unsigned int i = 0; i < nCount; ++i) {
        BUF_NODE* pNode = new (std::nothrow) BUF_NODE();
        if (!pNode) {
            ReleaseList();
            return false;
        }
        pNode->pBuffer = new (std::nothrow) unsigned char[nSize];
        if (!pNode->pBuffer) {
            // This node is in no list yet, so ReleaseList would not reach it.
            delete pNode;
            ReleaseList();
            return false;
        }
        pNode->nCapacity = nSize;
        m_pSpareList->AddTail(pNode);
    }
    return true;
}

void CZorSample::ReleaseList()
{
    // Deleting a list frees its nodes too. Nodes a caller has taken out are not touched and remain
    // the caller's.
    delete m_pDataList;
    m_pDataList = nullptr;
    delete m_pSpareList;
    m_pSpareList = nullptr;
}

BUF_NODE* CZorSample::GetSpareNode()
{
    return m_pSpareList ? m_pSpareList->RemoveHead() : nullptr;
}

BUF_NODE* CZorSample::GetDataNode()
{
    return m_pDataList ? m_pDataList->RemoveHead() : nullptr;
}

bool CZorSample::AddNodeToSpareList(BUF_NODE* pNode)
{
    return m_pSpareList && m_pSpareList->AddTail(pNode);
}

bool CZorSample::AddNodeToDataList(BUF_NODE* pNode)
{
    return m_pDataList && m_pDataList->AddTail(pNode);
}

bool CZorSample::ResizeNode(BUF_NODE* pNode, unsigned int nSize)
{
    if (!pNode)
        return false;
    // The old buffer goes first, so its contents are lost even when the new allocation fails.
    delete[] pNode->pBuffer;
    pNode->pBuffer = new (std::nothrow) unsigned char[nSize];
    pNode->nCapacity = pNode->pBuffer ? nSize : 0;
    pNode->nDataLen = 0;
    return pNode->pBuffer != nullptr;
}
