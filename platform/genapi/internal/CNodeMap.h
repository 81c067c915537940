/*
 * CNodeMap: the node map built over Aravis's GenICam interpreter. It owns
 * the interpreter (ArvGc) and one wrapper per feature node, indexed by
 * name.
 *
 * Threads: one recursive lock (GetLock) guards the interpreter, the index
 * and every node call.
 */
#ifndef GENAPI_INTERNAL_CNODEMAP_H
#define GENAPI_INTERNAL_CNODEMAP_H

#include <GenApi/INodeMap.h>

#include <arv.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace GenApi_3_0 {
namespace Internal {

class CNodeBase;

class CNodeMap : public INodeMap {
public:
    // Parses the description (no device yet); throws
    // InvalidArgumentException when it is no camera description.
    CNodeMap(std::string xml, const GenICam_3_0::gcstring &deviceName);
    ~CNodeMap() override;

    INode *GetNode(const GenICam_3_0::gcstring &Name) const override;
    void GetNodes(NodeList_t &Nodes) const override;
    GenICam_3_0::gcstring GetDeviceName() const override { return m_deviceName; }
    bool Connect(IPort *pPort, const GenICam_3_0::gcstring &PortName) const override;
    bool Connect(IPort *pPort) const override;
    void InvalidateNodes() const override {}
    CLock &GetLock() const override { return m_lock; }

    // Throws LogicalErrorException naming the feature when there is no
    // device to talk to (not connected, or the device was released).
    // Called with the lock held.
    void RequireDevice(const char *featureName) const;
    // True for a node whose evaluation would come back to itself through
    // its references (pValue, pIsAvailable, pVariable...), or would reach
    // such a node: the interpreter would recurse without end on it. Also
    // true for a node whose references chain on for more than 1024 links:
    // the interpreter would recurse that deep.
    bool IsCyclic(ArvGcFeatureNode *node) const { return m_cyclic.count(node) != 0; }

private:
    void Build(ArvDevice *device) const;
    void Index(ArvDomNode *parent) const;
    void Add(ArvGcFeatureNode *feature) const;
    void ReleaseDevice() const;
    void FindCycles(ArvDomNode *root) const;

    mutable CLock m_lock;
    std::string m_xml;
    GenICam_3_0::gcstring m_deviceName;
    mutable ArvGc *m_gc = nullptr;
    // Weak: cleared by GObject when the SDK releases the device.
    mutable ArvDevice *m_device = nullptr;
    mutable std::vector<std::unique_ptr<CNodeBase>> m_nodes;
    mutable std::map<std::string, CNodeBase *> m_byName;
    mutable std::set<ArvGcFeatureNode *> m_cyclic;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
