#include <GenApi/CNodeMapFactory.h>

#include "internal/CNodeMap.h"
#include "internal/ErrorUtil.h"

#include <arv.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <cstring>

namespace GenApi_3_0 {

namespace {

bool IsZip(const void *pData, size_t DataSize)
{
    return DataSize >= 4 && std::memcmp(pData, "PK\x03\x04", 4) == 0;
}

// The first .xml file of a zipped description.
std::string Unzip(const void *pData, size_t DataSize)
{
    ArvZip *zip = arv_zip_new(pData, DataSize);
    if (!zip)
        GENAPI_THROW(InvalidArgumentException, "The zipped camera description cannot be read");
    std::string xml;
    bool found = false;
    for (const GSList *item = arv_zip_get_file_list(zip); item && !found; item = item->next) {
        const char *name = arv_zip_file_get_name(static_cast<ArvZipFile *>(item->data));
        if (name && g_str_has_suffix(name, ".xml")) {
            size_t size = 0;
            void *data = arv_zip_get_file(zip, name, &size);
            if (data) {
                xml.assign(static_cast<const char *>(data), size);
                g_free(data);
                found = true;
            }
        }
    }
    arv_zip_free(zip);
    if (!found)
        GENAPI_THROW(InvalidArgumentException, "The zipped camera description holds no XML file");
    return xml;
}

// The interpreter's parser accepts a cut or malformed description and
// builds whatever it read up to the fault, so a camera would silently lose
// features. The text is checked to be well-formed XML first.
void CheckWellFormed(const std::string &xml)
{
    if (xml.size() > size_t(INT32_MAX))
        GENAPI_THROW(InvalidArgumentException, "The camera description is too large (%zu bytes)", xml.size());
    xmlDocPtr doc = xmlReadMemory(xml.data(), int(xml.size()), "description.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc) {
        xmlFreeDoc(doc);
        return;
    }
    const xmlError *error = xmlGetLastError();
    std::string reason = error && error->message ? error->message : "not well-formed";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    GENAPI_THROW(InvalidArgumentException, "The camera description is malformed (line %d: %s)",
                 error ? error->line : 0, reason.c_str());
}

} // namespace

CNodeMapFactory::CNodeMapFactory(ECameraDescriptionFileContentType ContentType, const void *pData, size_t DataSize,
                                 ECacheUsage_t, bool)
{
    if (!pData || DataSize == 0)
        GENAPI_THROW(InvalidArgumentException, "The camera description is empty");
    const bool zipped = ContentType == ContentType_ZippedXml || (ContentType == ContentType_Auto && IsZip(pData, DataSize));
    if (zipped) {
        m_xml = Unzip(pData, DataSize);
    } else {
        // A description fetched into a larger buffer ends at its first NUL.
        const char *text = static_cast<const char *>(pData);
        m_xml.assign(text, strnlen(text, DataSize));
    }
    // Text without a RegisterDescription element is refused before the
    // parser sees it: the parser reports such input on the console.
    if (m_xml.find("RegisterDescription") == std::string::npos)
        GENAPI_THROW(InvalidArgumentException, "The camera description is no GenICam XML");
    CheckWellFormed(m_xml);
    // Parsed now, so that a malformed description fails here.
    m_parsed.reset(new Internal::CNodeMap(m_xml, "Device"));
}

CNodeMapFactory::~CNodeMapFactory() = default;

INodeMap *CNodeMapFactory::CreateNodeMap(const GenICam_3_0::gcstring &DeviceName)
{
    if (m_parsed && m_parsed->GetDeviceName() == DeviceName)
        return m_parsed.release();
    return new Internal::CNodeMap(m_xml, DeviceName);
}

} // namespace GenApi_3_0
