/*
 * Holds one node map on behalf of a named device and forwards lookups and connection to it. The
 * map comes in through the constructor, _Attach or _LoadXMLFromString, and is deleted when it is
 * replaced or this object dies. Without a map, lookups give null or an empty list, while _Connect
 * throws.
 */
#include <GenApi/CNodeMapRef.h>

#include <GenApi/CNodeMapFactory.h>

#include "internal/ErrorUtil.h"

namespace GenApi_3_0 {

using GenICam_3_0::gcstring;

CNodeMapRef::CNodeMapRef(const gcstring &DeviceName) : m_deviceName(DeviceName) {}

CNodeMapRef::CNodeMapRef(INodeMap *pNodeMap, const gcstring &DeviceName)
    : m_pNodeMap(pNodeMap), m_deviceName(DeviceName) {}

CNodeMapRef::~CNodeMapRef() { _Destroy(); }

void CNodeMapRef::_Attach(INodeMap *pNodeMap)
{
    // Attaching the map already held must do nothing: _Destroy would delete the very object about
    // to be stored.
    if (pNodeMap == m_pNodeMap)
        return;
    _Destroy();
    m_pNodeMap = pNodeMap;
}

void CNodeMapRef::_LoadXMLFromString(const gcstring &XmlText)
{
    // A description the factory refuses throws before _Attach runs, so the current map survives a
    // failed load.
    CNodeMapFactory factory(ContentType_Xml, XmlText.c_str(), XmlText.size());
    _Attach(factory.CreateNodeMap(m_deviceName));
}

void CNodeMapRef::_Destroy()
{
    delete m_pNodeMap;
    m_pNodeMap = nullptr;
}

bool CNodeMapRef::_Connect(IPort *pPort, const gcstring &PortName) const
{
    if (!m_pNodeMap)
        GENAPI_THROW(LogicalErrorException, "Device '%s': no node map to connect", m_deviceName.c_str());
    return m_pNodeMap->Connect(pPort, PortName);
}

bool CNodeMapRef::_Connect(IPort *pPort) const { return _Connect(pPort, m_deviceName); }

INode *CNodeMapRef::_GetNode(const gcstring &Name) const { return m_pNodeMap ? m_pNodeMap->GetNode(Name) : nullptr; }

void CNodeMapRef::_GetNodes(NodeList_t &Nodes) const
{
    Nodes.clear();
    if (m_pNodeMap)
        m_pNodeMap->GetNodes(Nodes);
}

gcstring CNodeMapRef::_GetDeviceName() const { return m_deviceName; }

} // namespace GenApi_3_0
