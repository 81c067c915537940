/*
 * INode: a node of a node map, looked up by name (INodeMap::GetNode).
 * Node objects belong to their node map and live as long as it does.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_INODE_H
#define GENAPI_INODE_H

#include <GenApi/Types.h>

namespace GenApi_3_0 {

class INodeMap;

class INode {
public:
    // The feature name; FullQualified adds the name space prefix.
    virtual GenICam_3_0::gcstring GetName(bool FullQualified = false) const = 0;
    // Computed from the node's pIsImplemented, pIsAvailable and pIsLocked
    // conditions and from the access mode of what it is mapped onto.
    // Throws GenericException when a condition cannot be read.
    virtual EAccessMode GetAccessMode() const = 0;
    virtual EInterfaceType GetPrincipalInterfaceType() const = 0;
    // The display name; the feature name when the description has none.
    virtual GenICam_3_0::gcstring GetDisplayName() const = 0;
    virtual GenICam_3_0::gcstring GetToolTip() const = 0;
    virtual GenICam_3_0::gcstring GetDescription() const = 0;
    virtual EVisibility GetVisibility() const = 0;
    virtual INodeMap *GetNodeMap() const = 0;

protected:
    virtual ~INode() = default;
};

inline bool IsReadable(const INode *pNode) { return pNode && IsReadable(pNode->GetAccessMode()); }
inline bool IsWritable(const INode *pNode) { return pNode && IsWritable(pNode->GetAccessMode()); }
inline bool IsImplemented(const INode *pNode) { return pNode && IsImplemented(pNode->GetAccessMode()); }
inline bool IsAvailable(const INode *pNode) { return pNode && IsAvailable(pNode->GetAccessMode()); }

} // namespace GenApi_3_0

#endif
