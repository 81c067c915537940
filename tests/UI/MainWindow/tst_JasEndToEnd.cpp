// The main program end to end over the real GigE Vision road: a loopback
// camera on the test network (started and killed here) is found by the
// device tree, opened, shown live; ExposureTime and PixelFormat change
// through the feature tree; 2 s of raw frames are recorded and 5 images
// captured; then the camera dies: the window reports it offline within
// 10 s and goes on, and every file written is whole.
#include "MainWindowTestKit.h"
#include "QDevListWidget.h"
#include "QFeaturesWidget.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QJasToolBar.h"
#include "QLocalCfg.h"
#include "QSaveDoneHintDlg.h"
#include "ZiDovuzoRidavazTest.h"
#include "../../ForgedStream.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const char* const kSerial = "E2E00001";
}

class TestJasEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cameraLifeOverGigE();

private:
    QTemporaryDir m_dir;
    QString m_strOut;
    QString m_strNextSavePath;
    QStringList m_logs;
    QProcess m_camera;
    std::unique_ptr<QJasMainWindow> m_pWindow;
    QJasCentralWindow* m_pCentral = nullptr;
};

void TestJasEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QByteArray ns = qgetenv("JAS_TESTNET_CAMERA_NETNS");
    QVERIFY2(!ns.isEmpty(), "run through scripts/netns");
    const QString cfg = m_dir.path() + "/cfg";
    m_strOut = m_dir.path() + "/out";
    QVERIFY(QDir().mkpath(cfg) && QDir().mkpath(m_strOut));
    // Real transports only, discovery on loopback and the test network.
    QFile ini(cfg + "/ZiDovuzoRidavaz.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo,jas0\n");
    ini.close();
    QCOMPARE(jasdk_test_set_settings_file(ini.fileName().toUtf8().constData()), 0);

    m_camera.setProgram("nsenter");
    m_camera.setArguments({"--net=" + QString::fromLocal8Bit(ns),
                           QCoreApplication::applicationDirPath() + "/jas_loopback_camera", "--address",
                           "192.168.10.71", "--broadcast", "192.168.10.255", "--model", "color", "--serial", kSerial,
                           "--frame-rate", "30", "--time-limit", "300"});
    m_camera.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_camera.start();
    QVERIFY(m_camera.waitForStarted(5000) && m_camera.waitForReadyRead(5000));
    QCOMPARE(m_camera.readLine().trimmed(), QByteArray("ready"));

    UseSettingsFolder(cfg);
    QFunction::SetMessageDialogHook(&RecordMessage);
    QVERIFY(InitJAS());
    connect(QFunction::Instance(), &QFunction::SigShowMessage, this,
            [this](int, QString, QString strMsg) { m_logs << strMsg; }, Qt::DirectConnection);
    QJasCentralWindow::SetSaveFileNameHook(
        [this](QWidget*, const QString&, const QString&, const QString&) { return m_strNextSavePath; });
    QLocalCfg::Instance()->SetDataOutputFolder(m_strOut);
    m_pWindow.reset(new QJasMainWindow(nullptr));
    QVERIFY(m_pWindow->InitWidget());
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    m_pCentral = m_pWindow->CentralWindow();
}

void TestJasEndToEnd::cleanupTestCase()
{
    if (m_camera.state() != QProcess::NotRunning) {
        m_camera.kill();
        m_camera.waitForFinished(5000);
    }
    if (m_pCentral)
        m_pCentral->close();
    m_pWindow.reset();
    QJasCentralWindow::SetSaveFileNameHook(QJasCentralWindow::SaveFileNameFn());
    ClearJAS();
    jasdk_test_set_settings_file(nullptr);
}

void TestJasEndToEnd::cameraLifeOverGigE()
{
    // Found by the device tree's scan over GigE Vision discovery.
    QTRY_VERIFY_WITH_TIMEOUT(CameraIdBySerial(kSerial) > 0, 20000);
    const long lId = CameraIdBySerial(kSerial);
    QTRY_VERIFY_WITH_TIMEOUT(m_pCentral->DevListWidget()->OnCheckCameraReachable(lId), 20000);
    m_pCentral->OnClickedDeviceTreeItem(5, int(lId));
    m_pCentral->OnOpenCamera(lId);
    QCOMPARE(m_pCentral->GetCurCameraID(), lId);
    QCOMPARE(CameraState(lId), 1);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QVERIFY(camera);

    // The feature tree, built from the camera's XML: pixel format before
    // live view (it is locked while grabbing), exposure during it.
    QFeaturesWidget* pTree = m_pWindow->findChild<QFeaturesWidget*>();
    QVERIFY(pTree);
    QTRY_VERIFY_WITH_TIMEOUT(pTree->GetItemByName("PixelFormat", false) && !pTree->IsReaderBusy(), 20000);
    pTree->OnEnumerationNodeValueChanged("PixelFormat", 0x01080001, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!pTree->IsReaderBusy(), 20000);
    int nFormat = 0;
    char szSymbol[64] = {0};
    QVERIFY(camera->GetEnumerationNodePropertyValue("PixelFormat", &nFormat, szSymbol, sizeof szSymbol));
    QCOMPARE(nFormat, 0x01080001);

    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lId), 2);
    QTRY_VERIFY_WITH_TIMEOUT(camera->GetRecvFrameNum() >= 10, 10000);

    // A stream packet from the camera's address that claims a frame of
    // 2^32 packets, and a data packet from another address, as a user's
    // network may carry them: live view goes on.
    {
        const uint32_t cameraIp = 0xC0A80A47; // 192.168.10.71
        const CameraSide side(cameraIp);
        const uint16_t sourcePort = side.streamSourcePort();
        const uint16_t port = side.hostStreamPort(sourcePort);
        QVERIFY(sourcePort != 0 && port != 0);
        QCOMPARE(side.send({imageTrailer(0x1234, 0xFFFFFFF0u, true)}, cameraIp, sourcePort, port, 1000), 1);
        QCOMPARE(side.send({gvspHeader(3, 0, 1, false) + QByteArray(1464, char(0xA5))}, 0xC0A80A63, sourcePort, port,
                           1000),
                 1);
        const auto nFrames = camera->GetRecvFrameNum();
        QTRY_VERIFY_WITH_TIMEOUT(camera->GetRecvFrameNum() >= nFrames + 10, 10000);
        QCOMPARE(CameraState(lId), 2);
    }
    pTree->OnFloatNodeValueChanged("ExposureTime", 5000.0f);
    QTRY_VERIFY_WITH_TIMEOUT(!pTree->IsReaderBusy(), 20000);
    float fExposure = 0;
    QVERIFY(camera->GetFloatNodePropertyValue("ExposureTime", &fExposure));
    QCOMPARE(qRound(fExposure), 5000);

    // 2 s of raw frames.
    m_strNextSavePath = m_strOut + "/take";
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QVERIFY(m_pCentral->ToolBar()->IsRecordingLook());
    QTest::qWait(2000);
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QVERIFY(!m_pCentral->ToolBar()->IsRecordingLook());
    const qint64 nPayload = camera->GetPayloadSize();
    const qint64 nRaw = QFileInfo(m_strOut + "/take.raw").size();
    QVERIFY(nPayload > 0);
    QVERIFY2(nRaw >= 10 * nPayload, qPrintable(QString::number(nRaw)));
    QCOMPARE(nRaw % nPayload, 0);
    if (m_pCentral->SaveDoneHintDlg() && m_pCentral->SaveDoneHintDlg()->isVisible())
        m_pCentral->SaveDoneHintDlg()->accept();

    // 5 images by count.
    QLocalCfg* pCfg = QLocalCfg::Instance();
    pCfg->SetSaveMode(1);
    pCfg->SetImgSaveMode(0);
    pCfg->SetImgSaveSpanFrames(1);
    pCfg->SetCheckImgSaveFixedFrames(true);
    pCfg->SetImgSaveFixedFramesNum(5);
    pCfg->SetImgSaveFormat(0);
    pCfg->SetImgSaveFileNameIndexType(1);
    pCfg->SetImgSavePreFileName(QStringLiteral("img"));
    m_pCentral->OnToolBarBtnClicked(JasAction::Record);
    QTRY_VERIFY_WITH_TIMEOUT(!m_pCentral->ToolBar()->IsRecordingLook(), 15000);
    char szName[129] = {0};
    camera->GetCameraName(szName, sizeof szName);
    const QDir folder(m_strOut + '/' + QCamera::SafePathComponent(QString::fromUtf8(szName)));
    const QStringList images = folder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
    QCOMPARE(images.size(), 5);
    for (const QString& strFile : images)
        QVERIFY2(!QImage(folder.filePath(strFile)).isNull(), qPrintable(strFile));
    if (m_pCentral->SaveDoneHintDlg() && m_pCentral->SaveDoneHintDlg()->isVisible())
        m_pCentral->SaveDoneHintDlg()->accept();
    QStringList shown;
    for (const RecordedMessage& m : RecordedMessages())
        shown << m.strText;
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));

    // The camera dies: offline within 10 s, and the program goes on.
    const QString strName = QString::fromUtf8(szName);
    camera.Reset();
    m_camera.kill();
    m_camera.waitForFinished(5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_pCentral->GetCurCameraID(), -1L, 10000);
    QVERIFY(m_logs.contains(QStringLiteral("\"%1\" is offline.").arg(strName)));
    QVERIFY(m_pWindow->isVisible());
    QTest::qWait(200);
    QVERIFY(m_pWindow->GetAction(JasAction::Connect));
    // The recording is as it was left.
    QCOMPARE(QFileInfo(m_strOut + "/take.raw").size(), nRaw);
}

QTEST_MAIN(TestJasEndToEnd)
#include "tst_JasEndToEnd.moc"
