// Shared fixture of the main-window tests: settings in a temporary folder,
// the message dialog recorded instead of shown, simulated cameras found by
// serial number, and answers to modal dialogs.
#ifndef MAINWINDOWTESTKIT_H
#define MAINWINDOWTESTKIT_H

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QDeviceText.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "ZiDovuzoRidavaz.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

struct RecordedMessage {
    QString strText;
    QString strDetails;
    QString strTitle;
    int nType;
};

inline QList<RecordedMessage>& RecordedMessages()
{
    static QList<RecordedMessage> list;
    return list;
}

// Runs while a recorded message "is on screen", that is inside the road
// that shows it.
inline std::function<void(const RecordedMessage&)>& WhileMessageShown()
{
    static std::function<void(const RecordedMessage&)> fn;
    return fn;
}

inline bool RecordMessage(QWidget*, const QString& strText, const QString& strDetails, const QString& strTitle,
                          int nType)
{
    RecordedMessages().append({strText, strDetails, strTitle, nType});
    if (WhileMessageShown())
        WhileMessageShown()(RecordedMessages().last());
    return true;
}

inline int CountMessages(const QString& strText)
{
    int n = 0;
    for (const RecordedMessage& m : RecordedMessages())
        n += m.strText == strText;
    return n;
}

// Settings files and the window-layout store live in a folder of the test.
inline void UseSettingsFolder(const QString& strDir)
{
    QLocalCfg::ReleaseInstance();
    QLocalCfg::SetProgramDir(strDir);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, strDir + QStringLiteral("/user"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strDir + QStringLiteral("/user"));
}

inline void WriteIni(const QString& strPath, const QString& strKey, const QVariant& value)
{
    QSettings settings(strPath, QSettings::IniFormat);
    settings.setValue(strKey, value);
    settings.sync();
}

inline QVariant ReadIni(const QString& strPath, const QString& strKey)
{
    QSettings settings(strPath, QSettings::IniFormat);
    return settings.value(strKey);
}

inline QString SerialOf(QCamera* pCamera)
{
    JA_CC_DEVICE_INFO stInfo;
    pCamera->GetJACCDevInfo(stInfo);
    if (stInfo.nTLayerType == JA_GIGE_DEVICE)
        return QDeviceText::FromField(stInfo.SpecialInfo.stGigEInfo.chSerialNumber,
                                      sizeof(stInfo.SpecialInfo.stGigEInfo.chSerialNumber));
    return QDeviceText::FromField(stInfo.SpecialInfo.stUsb3VInfo.chSerialNumber,
                                  sizeof(stInfo.SpecialInfo.stUsb3VInfo.chSerialNumber));
}

// The registry id of the camera with that serial number, or -1.
inline long CameraIdBySerial(const QString& strSerial)
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    for (int i = 0; pRegistry && i < pRegistry->GetTotalCameraNum(); ++i) {
        QCameraRef camera(pRegistry->GetCameraByIndex(i));
        if (camera && SerialOf(camera.Get()) == strSerial)
            return camera->GetCameraID();
    }
    return -1;
}

inline int CameraState(long lId)
{
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    QCameraRef camera(pRegistry ? pRegistry->GetCamera(lId) : nullptr);
    return camera ? int(camera->GetCameraState()) : -1;
}

// Answers the next visible dialog of type T (polling, so it also works
// for one opened inside a nested event loop) by calling fnAnswer on it.
template <class T>
void AnswerNextDialog(std::function<void(T*)> fnAnswer, int nTimeoutMs = 10000)
{
    auto* pTimer = new QTimer();
    auto* pWaited = new int(0);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, pWaited, fnAnswer, nTimeoutMs]() {
        *pWaited += 20;
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            T* pDialog = qobject_cast<T*>(pWidget);
            if (pDialog && pDialog->isVisible()) {
                pTimer->stop();
                pTimer->deleteLater();
                delete pWaited;
                fnAnswer(pDialog);
                return;
            }
        }
        if (*pWaited >= nTimeoutMs) {
            pTimer->stop();
            pTimer->deleteLater();
            delete pWaited;
        }
    });
    pTimer->start(20);
}

template <class T>
int CountVisible()
{
    int n = 0;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<T*>(pWidget) && pWidget->isVisible())
            ++n;
    }
    return n;
}

#endif
