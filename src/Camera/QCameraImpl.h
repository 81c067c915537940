// The part of the camera object whose types need the SDK's and the XML
// module's headers, kept out of QCamera.h so that the windows including it
// see neither. Private to src/Camera; include only from QCamera*.cpp.
#ifndef QCAMERAIMPL_H
#define QCAMERAIMPL_H

#include "QCamera.h"
#include "QCameraSdkHandle.h"
#include "ZiDovuzoRidavaz.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>

struct QCamera::Impl {
    JA_CC_DEVICE_INFO m_stDevInfo{}; // guarded by the camera's device-record lock
    QCameraSdkHandle m_handle;
    QDomDocument m_xmlDoc;
    QMap<QString, QDomElement> m_domElementMap;
};

#endif
