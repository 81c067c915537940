/*
 * CNodeMapRef: owns one node map and gives access to it by name.
 *
 *     CNodeMapRef ref("Device");
 *     CNodeMapFactory factory(ContentType_Auto, xml, xmlLength);
 *     ref._Attach(factory.CreateNodeMap("Device"));
 *     ref._Connect(static_cast<IPort *>(JA_CC_GetTlProxy(handle)), "Device");
 *     CIntegerPtr pWidth = ref._GetNode("Width");
 *
 * Range checks, access checks and the refusal of locked, unavailable and
 * off-increment values are always on; there is no register cache, so
 * every read reaches the device. The device behind the port must outlive
 * its use: reads after it is closed throw.
 *
 * Threads: _Attach, _LoadXMLFromString and _Destroy are made while no other
 * thread uses the reference. Node lookups and node calls may come from any
 * thread: they are serialised by the node map's lock (see Synch.h).
 */
#ifndef GENAPI_CNODEMAPREF_H
#define GENAPI_CNODEMAPREF_H

#include <GenApi/INodeMap.h>

namespace GenApi_3_0 {

class CNodeMapRef {
public:
    explicit CNodeMapRef(const GenICam_3_0::gcstring &DeviceName = "Device");
    // Takes ownership of pNodeMap.
    CNodeMapRef(INodeMap *pNodeMap, const GenICam_3_0::gcstring &DeviceName = "Device");
    ~CNodeMapRef();
    CNodeMapRef(const CNodeMapRef &) = delete;
    CNodeMapRef &operator=(const CNodeMapRef &) = delete;

    // Takes ownership of pNodeMap, releasing the one held before.
    void _Attach(INodeMap *pNodeMap);
    // Parses an XML description held in a string (see CNodeMapFactory).
    void _LoadXMLFromString(const GenICam_3_0::gcstring &XmlText);
    // Releases the node map; its nodes become invalid.
    void _Destroy();

    // See INodeMap::Connect. Throws LogicalErrorException when no node map
    // is held.
    bool _Connect(IPort *pPort, const GenICam_3_0::gcstring &PortName) const;
    bool _Connect(IPort *pPort) const;

    // Null for an unknown name or when no node map is held.
    INode *_GetNode(const GenICam_3_0::gcstring &Name) const;
    INode *GetNode(const GenICam_3_0::gcstring &Name) const { return _GetNode(Name); }
    void _GetNodes(NodeList_t &Nodes) const;
    GenICam_3_0::gcstring _GetDeviceName() const;
    // The node map held, or null.
    INodeMap *_GetNodeMap() const { return m_pNodeMap; }

private:
    INodeMap *m_pNodeMap = nullptr;
    GenICam_3_0::gcstring m_deviceName;
};

} // namespace GenApi_3_0

#endif
