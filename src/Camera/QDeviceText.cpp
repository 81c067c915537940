#include "QDeviceText.h"

#include <cstring>

namespace {

// Bytes a UTF-8 sequence takes, from its lead byte; 0 for a continuation
// byte, 1 for anything that is not a lead of a longer sequence.
size_t SequenceLength(unsigned char c)
{
    if ((c & 0xC0) == 0x80)
        return 0;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

QString QDeviceText::FromField(const unsigned char* pField, size_t nWidth)
{
    if (!pField || nWidth == 0)
        return QString();
    size_t n = strnlen(reinterpret_cast<const char*>(pField), nWidth);
    // Drop a trailing sequence the field cut short.
    size_t nLead = n;
    size_t nBack = 0;
    while (nLead > 0 && nBack < 4) {
        --nLead;
        ++nBack;
        const size_t nLength = SequenceLength(pField[nLead]);
        if (nLength == 0)
            continue;
        if (nLength > nBack)
            n = nLead;
        break;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(pField), static_cast<int>(n));
}

QString QDeviceText::RemoteDisplayName(const unsigned char* pUserName, size_t nUserWidth,
                                       const unsigned char* pManufacturer, size_t nManufacturerWidth,
                                       const unsigned char* pModel, size_t nModelWidth, const unsigned char* pSerial,
                                       size_t nSerialWidth)
{
    QString strName = FromField(pUserName, nUserWidth);
    if (strName.isEmpty())
        strName = QStringLiteral("%1 %2").arg(FromField(pManufacturer, nManufacturerWidth),
                                              FromField(pModel, nModelWidth));
    return QStringLiteral("%1 (%2)").arg(strName, FromField(pSerial, nSerialWidth));
}
