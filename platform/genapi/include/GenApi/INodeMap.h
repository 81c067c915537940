/*
 * INodeMap: the nodes built from one camera description, connected to
 * one device port.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_INODEMAP_H
#define GENAPI_INODEMAP_H

#include <GenApi/INode.h>
#include <GenApi/IPort.h>
#include <GenApi/Synch.h>

namespace GenApi_3_0 {

class INodeMap {
public:
    virtual ~INodeMap() = default;

    // The node of that name, or null for an unknown name. The node lives as
    // long as the node map; connecting again replaces every node.
    virtual INode *GetNode(const GenICam_3_0::gcstring &Name) const = 0;
    // Every feature node of the description.
    virtual void GetNodes(NodeList_t &Nodes) const = 0;
    virtual GenICam_3_0::gcstring GetDeviceName() const = 0;
    // Connects the map to the device behind pPort. Returns false for a null
    // port; throws InvalidArgumentException when the port is no device.
    virtual bool Connect(IPort *pPort, const GenICam_3_0::gcstring &PortName) const = 0;
    virtual bool Connect(IPort *pPort) const = 0;
    // Nothing is cached; kept for callers that invalidate after a write
    // made outside the node map.
    virtual void InvalidateNodes() const = 0;
    // The node map's lock (see Synch.h).
    virtual CLock &GetLock() const = 0;
};

} // namespace GenApi_3_0

#endif
