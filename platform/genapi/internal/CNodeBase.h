/*
 * CNodeBase: what every node wrapper shares: names and help texts, the
 * access mode computed from the node's conditions, and the access checks
 * made before every read and write.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CNODEBASE_H
#define GENAPI_INTERNAL_CNODEBASE_H

#include <GenApi/INode.h>
#include <GenApi/Synch.h>

#include <arv.h>

namespace GenApi_3_0 {
namespace Internal {

class CNodeMap;

class CNodeBase : public virtual INode {
public:
    CNodeBase(const CNodeMap &map, ArvGcFeatureNode *node);
    ~CNodeBase() override = default;
    CNodeBase(const CNodeBase &) = delete;
    CNodeBase &operator=(const CNodeBase &) = delete;

    GenICam_3_0::gcstring GetName(bool FullQualified = false) const override;
    EAccessMode GetAccessMode() const override;
    EInterfaceType GetPrincipalInterfaceType() const override { return intfIBase; }
    GenICam_3_0::gcstring GetDisplayName() const override;
    GenICam_3_0::gcstring GetToolTip() const override;
    GenICam_3_0::gcstring GetDescription() const override;
    EVisibility GetVisibility() const override;
    INodeMap *GetNodeMap() const override;

    ArvGcFeatureNode *ArvNode() const { return m_node; }
    CLock &Lock() const;
    const char *Name() const;
    // Throw AccessException, with the reason (not implemented, not
    // available, locked, read only, write only), when the node cannot be
    // read or written now. Called with the lock held.
    void CheckReadable() const;
    void CheckWritable() const;
    void RequireDevice() const;

private:
    EAccessMode ComputeAccessMode(bool *pLocked) const;

    const CNodeMap &m_map;
    ArvGcFeatureNode *m_node;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
