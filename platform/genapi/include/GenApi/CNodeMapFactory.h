/*
 * CNodeMapFactory: turns a camera description (GenICam XML, plain or
 * zipped) held in memory into a node map, to be connected to a device.
 *
 * Threads: a factory is used by one thread; the node maps it creates are
 * independent of it and of each other.
 */
#ifndef GENAPI_CNODEMAPFACTORY_H
#define GENAPI_CNODEMAPFACTORY_H

#include <GenApi/INodeMap.h>

#include <cstddef>
#include <memory>
#include <string>

namespace GenApi_3_0 {

class CNodeMapFactory {
public:
    // Copies DataSize bytes of pData. The description is parsed here:
    // throws InvalidArgumentException when it is no camera description
    // (malformed XML, an empty buffer, a zip without an XML file).
    CNodeMapFactory(ECameraDescriptionFileContentType ContentType, const void *pData, size_t DataSize,
                    ECacheUsage_t CacheUsage = CacheUsage_Automatic, bool SuppressStringsOnLoad = false);

    // A new, unconnected node map; the caller owns it (normally it hands it
    // to a CNodeMapRef at once).
    INodeMap *CreateNodeMap(const GenICam_3_0::gcstring &DeviceName = "Device");

    ~CNodeMapFactory();
    CNodeMapFactory(const CNodeMapFactory &) = delete;
    CNodeMapFactory &operator=(const CNodeMapFactory &) = delete;

private:
    std::string m_xml;
    // The node map parsed by the constructor, handed out by the first
    // CreateNodeMap so that the description is not parsed twice.
    std::unique_ptr<INodeMap> m_parsed;
};

} // namespace GenApi_3_0

#endif
