// The texts of a camera item in the device list, made from the camera's
// device record: the item's name, its tooltip and the name kept in the
// camera object.
#ifndef QCAMERAITEMTEXT_H
#define QCAMERAITEMTEXT_H

#include "ZiDovuzoRidavaz.h"

#include <QByteArray>
#include <QString>

class QCameraItemText
{
public:
    // The user-defined name and the serial number, or, with no name,
    // manufacturer and model run together before the serial number.
    static QString Name(const JA_CC_DEVICE_INFO& stInfo);
    // The plain tooltip: the name, then one line per field of the record.
    // bUpdated picks the layout of an item the enumeration refreshed
    // (rather than one just made).
    static QString ToolTip(const JA_CC_DEVICE_INFO& stInfo, bool bUpdated);
    // The name as the camera keeps it: UTF-8, at most 127 bytes, never
    // ending in the middle of a character.
    static QByteArray StoredName(const QString& strName);

    static constexpr int StoredNameBytes = 127;
};

#endif
