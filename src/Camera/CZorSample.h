// Fixed pool of frame-buffer nodes in two lists: spare nodes and queued
// frames (oldest first). Not thread-safe: QFrameBufManager locks it.
#ifndef CZORSAMPLE_H
#define CZORSAMPLE_H

#include "CBufList.h"

class CZorSample
{
public:
    CZorSample() = default;
    virtual ~CZorSample();
    CZorSample(const CZorSample&) = delete;
    CZorSample& operator=(const CZorSample&) = delete;

    // Replaces any previous lists by nCount spare nodes of nSize bytes each.
    // False (and no lists) when an allocation fails.
    bool InitList(unsigned int nCount, unsigned int nSize);
    void ReleaseList();

    BUF_NODE* GetSpareNode();
    BUF_NODE* GetDataNode();
    bool AddNodeToSpareList(BUF_NODE* pNode);
    bool AddNodeToDataList(BUF_NODE* pNode);
    // Gives the node a new buffer of exactly nSize bytes; on failure the node
    // has no buffer.
    static bool ResizeNode(BUF_NODE* pNode, unsigned int nSize);

    unsigned int GetSpareCount() const { return m_pSpareList ? m_pSpareList->GetCount() : 0; }
    unsigned int GetDataCount() const { return m_pDataList ? m_pDataList->GetCount() : 0; }
    const CBufList* GetDataList() const { return m_pDataList; }

private:
    CBufList* m_pDataList = nullptr;
    CBufList* m_pSpareList = nullptr;
};

#endif
