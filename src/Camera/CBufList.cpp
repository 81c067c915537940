/*
 * Links nodes at the tail and unlinks them at the head, so they leave in the order they came. The
 * list owns the nodes it holds and deletes them with their buffers; a removed node passes to the
 * caller.
 */
#include "CBufList.h"

CBufList::~CBufList()
{
    RemoveAll();
}

bool CBufList::AddTail(BUF_NODE* pNode)
{
    if (!pNode)
        return false;
    pNode->pNext = nullptr;
    if (!m_pTail) {
        pNode->pPrev = nullptr;
        m_pHead = pNode;
        m_pTail = pNode;
    } else {
        pNode->pPrev = m_pTail;
        m_pTail->pNext = pNode;
        m_pTail = pNode;
    }
    ++m_nCount;
    return true;
}

BUF_NODE* CBufList::RemoveHead()
{
    BUF_NODE* pNode = m_pHead;
    if (!pNode)
        return nullptr;
    m_pHead = pNode->pNext;
    if (m_pHead)
        m_pHead->pPrev = nullptr;
    else
        m_pTail = nullptr;
    // Cleared so that the node keeps no pointers into the list it left.
    pNode->pNext = nullptr;
    pNode->pPrev = nullptr;
    --m_nCount;
    return pNode;
}

void CBufList::RemoveAll()
{
    while (BUF_NODE* pNode = RemoveHead()) {
        delete[] pNode->pBuffer;
        delete pNode;
    }
    m_nCount = 0;
}
