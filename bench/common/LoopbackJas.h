// Shared by the benchmarks that drive the real main window of jas against
// a loopback GigE camera on the test network (run through their scripts
// only: discovery sends GigE broadcasts): the camera process, the start-up
// of the program with real transports and its settings in the run's own
// folder, waiting on the event loop, and the device tree's row of a camera.
#ifndef LOOPBACKJAS_H
#define LOOPBACKJAS_H

#include "QCamera.h"
#include "QDevListWidget.h"
#include "QFeaturesWidget.h"
#include "QFunction.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QLocalCfg.h"
#include "QSRRenderLibrary.h"
#include "QTreeWidgetEx.h"
#include "ZiDovuzoRidavazTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

// A loopback camera (colour, 1280 x 1024, 30 fps) in the test network's
// camera namespace, ended when it goes.
class LoopbackCamera
{
public:
    LoopbackCamera(QString strSerial, QString strAddress)
        : m_strSerial(std::move(strSerial)), m_strAddress(std::move(strAddress))
    {
    }
    ~LoopbackCamera() { Kill(); }
    // It ends by itself after nSeconds.
    bool Start(int nSeconds)
    {
        const QByteArray ns = qgetenv("JAS_TESTNET_CAMERA_NETNS");
        if (ns.isEmpty())
            return false;
        m_process.reset(new QProcess);
        m_process->setProgram(QStringLiteral("nsenter"));
        m_process->setArguments({"--net=" + QString::fromLocal8Bit(ns),
                                 QCoreApplication::applicationDirPath() + "/jas_loopback_camera", "--address",
                                 m_strAddress, "--broadcast", "192.168.10.255", "--model", "color", "--width",
                                 "1280", "--height", "1024", "--serial", m_strSerial, "--frame-rate", "30",
                                 "--time-limit", QString::number(nSeconds)});
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start();
        if (!m_process->waitForStarted(5000) || !m_process->waitForReadyRead(5000))
            return false;
        return m_process->readLine().trimmed() == "ready";
    }
    void Kill()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
    }

private:
    QString m_strSerial;
    QString m_strAddress;
    std::unique_ptr<QProcess> m_process;
};

// The program as it starts, with real transports only (discovery on the
// test network) and its settings and window-layout store in the run's own
// folder, and its main window.
struct LoopbackJas
{
    std::unique_ptr<QJasMainWindow> window;
    QJasCentralWindow* pCentral = nullptr;
    QDevListWidget* pList = nullptr;
    QFeaturesWidget* pTree = nullptr;

    // The start-up before the window: what failed, or an empty text.
    QString Prepare(const QString& strCfg, QFunction::MessageDialogHook fnMessage)
    {
        QFile ini(strCfg + "/ZiDovuzoRidavaz.ini");
        if (!ini.open(QIODevice::WriteOnly))
            return QStringLiteral("the settings file %1 cannot be written").arg(ini.fileName());
        ini.write("[General]\nSimulatedCameras=false\nGigEInterfaces=jas0\n");
        ini.close();
        if (jasdk_test_set_settings_file(ini.fileName().toUtf8().constData()) != 0)
            return QStringLiteral("the settings file %1 was refused").arg(ini.fileName());
        QLocalCfg::SetProgramDir(strCfg);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, strCfg + "/user");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strCfg + "/user");
        if (!InitJAS())
            return QStringLiteral("the start-up failed");
        QCamera::SetRenderInterface(QSRRenderLibrary::Instance());
        QFunction::SetMessageDialogHook(fnMessage);
        return QString();
    }

    // The main window shown: what failed, or an empty text.
    QString OpenWindow()
    {
        window.reset(new QJasMainWindow(nullptr));
        if (!window->InitWidget())
            return QStringLiteral("the main window failed: %1").arg(window->InitError());
        window->show();
        pCentral = window->CentralWindow();
        pList = pCentral->DevListWidget();
        pTree = window->findChild<QFeaturesWidget*>();
        if (!pTree || !pList)
            return QStringLiteral("the main window has no device tree or feature tree");
        return QString();
    }
};

// Spins the event loop every nStepMs, calling fnStep after each, until fn
// holds or the time is up.
inline bool SpinUntil(const std::function<bool()>& fn, int timeoutMs, int nStepMs = 20,
                      const std::function<void()>& fnStep = {})
{
    QElapsedTimer t;
    t.start();
    while (!fn()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(nStepMs);
        if (fnStep)
            fnStep();
    }
    return true;
}

// The camera's row of the device tree.
inline QTreeWidgetItem* DeviceTreeItem(QDevListWidget* pList, long lId)
{
    for (QTreeWidgetItemIterator it(pList->Tree()); *it; ++it) {
        const QSize data = (*it)->data(0, Qt::UserRole).toSize();
        if ((data.width() == 5 || data.width() == 6) && data.height() == lId)
            return *it;
    }
    return nullptr;
}

#endif
