// Texts of fixed-width device record fields. A field lacks its NUL when it
// is full, and a camera may cut a UTF-8 name in the middle of a character:
// the text is read within the field and cut back to its last whole
// character.
#ifndef QDEVICETEXT_H
#define QDEVICETEXT_H

#include <QString>

#include <cstddef>

class QDeviceText
{
public:
    static QString FromField(const unsigned char* pField, size_t nWidth);
    // The camera name as shown for a camera added by address: the
    // user-defined name, else "manufacturer model", then the serial number
    // in brackets.
    static QString RemoteDisplayName(const unsigned char* pUserName, size_t nUserWidth,
                                     const unsigned char* pManufacturer, size_t nManufacturerWidth,
                                     const unsigned char* pModel, size_t nModelWidth, const unsigned char* pSerial,
                                     size_t nSerialWidth);
};

#endif
