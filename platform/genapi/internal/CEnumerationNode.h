/*
 * CEnumerationNode: IEnumeration over an Enumeration node and its entries.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CENUMERATIONNODE_H
#define GENAPI_INTERNAL_CENUMERATIONNODE_H

#include "internal/CEnumEntryNode.h"

#include <GenApi/IEnumeration.h>

#include <memory>
#include <vector>

namespace GenApi_3_0 {
namespace Internal {

// Presents one enumeration feature as a number, as text and as entry nodes, and owns the wrappers
// of its entries. An entry is a full node with its own access mode, so it can be unavailable while
// the enumeration itself is writable.
class CEnumerationNode : public CValueNode<IEnumeration> {
public:
    // CNodeBase keeps map by reference, so the map must outlive this node.
    CEnumerationNode(const CNodeMap &map, ArvGcFeatureNode *node);

    EInterfaceType GetPrincipalInterfaceType() const override { return intfIEnumeration; }
    void GetSymbolics(StringList_t &Symbolics) override;
    void GetEntries(NodeList_t &Entries) override;
    void SetIntValue(int64_t Value, bool Verify = true) override;
    int64_t GetIntValue(bool Verify = false, bool IgnoreCache = false) override;
    IEnumEntry *GetEntryByName(const GenICam_3_0::gcstring &Symbolic) override;
    IEnumEntry *GetEntry(int64_t IntValue) override;
    IEnumEntry *GetCurrentEntry(bool Verify = false, bool IgnoreCache = false) override;
    GenICam_3_0::gcstring ToString(bool Verify = false, bool IgnoreCache = false) override;
    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override;

private:
    // Held by pointer because CNodeBase forbids copying; growing the vector moves only the
    // pointers, so an entry's address stays valid until this node is destroyed.
    std::vector<std::unique_ptr<CEnumEntryNode>> m_entries;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
