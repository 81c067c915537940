// Aravis's fake GigE camera (arv-fake-gv-camera-0.8, serving on 127.0.0.1)
// through the whole main window: found by the device tree's discovery,
// opened from it, every category of its own GenICam XML shown in the
// feature tree with no error message, every page of the Features dialog
// shown on it with no error message, a feature it offers written through
// the tree, and its frames reaching the display after Start.
#include "MainWindowTestKit.h"
#include "QClassifiedFeaturesWidget.h"
#include "QDevListWidget.h"
#include "QFeaturesWidget.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QRenderInterface.h"
#include "ZiDovuzoRidavazTest.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const char* const kSerial = "FOREIGN2";

// Counts the frames handed to the display.
class FrameCountRender : public QRenderInterface
{
public:
    void* CreateHandle() override { return reinterpret_cast<void*>(0x7000); }
    unsigned int Init(void*, tagSRPixelFormat, tagSRRenderEngine, unsigned int) override { return 1; }
    unsigned int AddSubPort(void*, void*, unsigned int, tagSRDisplayEffect) override { return 1; }
    unsigned int DelSubPort(void*, unsigned int) override { return 1; }
    unsigned int SetVerticalSyncPeriod(void*, unsigned int, unsigned int) override { return 1; }
    unsigned int SetCallBack(void*, unsigned int, unsigned int, SRDrawCallBack, void*) override { return 1; }
    unsigned int SetDisplayRect(void*, unsigned int, tagSRRectF*, tagSRRectF*) override { return 1; }
    unsigned int UpdateFrameData(void*, unsigned char* pData, int nWidth, int nHeight) override
    {
        if (pData && nWidth > 0 && nHeight > 0)
            ++m_nFrames;
        return 1;
    }
    unsigned int Display(void*, unsigned int, void*) override { return 1; }
    unsigned int WndResolutionChange(void*, unsigned int) override { return 1; }
    unsigned int DestroyHandle(void*) override { return 1; }
    std::atomic<int> m_nFrames{0};
};

bool WaitIdle(QFeaturesWidget* pPanel)
{
    QTest::qWait(400);
    QElapsedTimer timer;
    timer.start();
    while (pPanel->IsReaderBusy() && timer.elapsed() < 20000)
        QTest::qWait(20);
    QTest::qWait(50);
    return !pPanel->IsReaderBusy();
}

// The categories the tree must show: every Category reachable from Root.
QStringList ReachableCategories(const QDomDocument& doc)
{
    QHash<QString, QDomElement> categories;
    const QDomNodeList all = doc.elementsByTagName("Category");
    for (int i = 0; i < all.count(); ++i) {
        const QDomElement e = all.at(i).toElement();
        categories.insert(e.attribute("Name"), e);
    }
    QStringList out;
    QStringList queue{"Root"};
    while (!queue.isEmpty()) {
        const QString name = queue.takeFirst();
        if (!categories.contains(name) || out.contains(name))
            continue;
        out << name;
        const QDomNodeList features = categories.value(name).elementsByTagName("pFeature");
        for (int i = 0; i < features.count(); ++i)
            queue << features.at(i).toElement().text().trimmed();
    }
    out.removeAll("Root");
    return out;
}

QStringList MessagesShown()
{
    QStringList shown;
    for (const RecordedMessage& m : RecordedMessages())
        shown << m.strTitle + ": " + m.strText + " " + m.strDetails;
    return shown;
}

} // namespace

class TestForeignCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void foreignCameraThroughTheWindow();

private:
    QTemporaryDir m_dir;
    FrameCountRender m_render;
    QProcess m_fake;
    std::unique_ptr<QJasMainWindow> m_pWindow;
    QJasCentralWindow* m_pCentral = nullptr;
};

void TestForeignCamera::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString cfg = m_dir.path() + "/cfg";
    QVERIFY(QDir().mkpath(cfg));
    QFile ini(cfg + "/ZiDovuzoRidavaz.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo,jas0\n");
    ini.close();
    QCOMPARE(jasdk_test_set_settings_file(ini.fileName().toUtf8().constData()), 0);

    m_fake.setProgram("arv-fake-gv-camera-0.8");
    m_fake.setArguments({"-i", "127.0.0.1", "-s", kSerial});
    m_fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_fake.start();
    QVERIFY2(m_fake.waitForStarted(5000), "arv-fake-gv-camera-0.8 (aravis-tools) did not start");

    UseSettingsFolder(cfg);
    QFunction::SetMessageDialogHook(&RecordMessage);
    QVERIFY(InitJAS());
    QCamera::SetRenderInterface(&m_render);
    QFeaturesWidget::SetFavoritesDir(cfg);
    m_pWindow.reset(new QJasMainWindow(nullptr));
    QVERIFY(m_pWindow->InitWidget());
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    m_pCentral = m_pWindow->CentralWindow();
}

void TestForeignCamera::cleanupTestCase()
{
    if (m_pCentral && m_pCentral->GetCurCameraID() > 0)
        m_pCentral->OnCloseCamera(m_pCentral->GetCurCameraID());
    if (m_fake.state() != QProcess::NotRunning) {
        m_fake.kill();
        m_fake.waitForFinished(5000);
    }
    m_pWindow.reset();
    ClearJAS();
    QCamera::SetRenderInterface(nullptr);
    jasdk_test_set_settings_file(nullptr);
}

void TestForeignCamera::foreignCameraThroughTheWindow()
{
    // Found by the device tree's scan, opened as its double-click does.
    QTRY_VERIFY_WITH_TIMEOUT(CameraIdBySerial(kSerial) > 0, 20000);
    const long lId = CameraIdBySerial(kSerial);
    QTRY_VERIFY_WITH_TIMEOUT(m_pCentral->DevListWidget()->OnCheckCameraReachable(lId), 20000);
    m_pCentral->OnClickedDeviceTreeItem(5, int(lId));
    m_pCentral->OnOpenCamera(lId);
    QCOMPARE(m_pCentral->GetCurCameraID(), lId);
    QCOMPARE(CameraState(lId), 1);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QVERIFY(camera);

    // The feature tree from the camera's own XML: every category, no error box.
    QFeaturesWidget* pTree = m_pWindow->findChild<QFeaturesWidget*>();
    QVERIFY(pTree);
    QTRY_VERIFY_WITH_TIMEOUT(pTree->GetItemByName("ExposureTimeAbs", false) && !pTree->IsReaderBusy(), 20000);
    QVERIFY(WaitIdle(pTree));
    QDomDocument doc;
    camera->GetXMLDomDocument(doc);
    const QStringList categories = ReachableCategories(doc);
    QVERIFY2(categories.size() >= 3, qPrintable(categories.join(',')));
    QStringList missing;
    for (const QString& c : categories)
        if (!pTree->GetItemByName(c, false))
            missing << c;
    QVERIFY2(missing.isEmpty(), qPrintable("categories not in the tree: " + missing.join(',')));
    QVERIFY2(RecordedMessages().isEmpty(), qPrintable(MessagesShown().join('\n')));

    // The Features dialog on it: each of its category rows shown in turn,
    // each page filled from this camera, and no error box on the way.
    QStringList rowsShown;
    QStringList infoTexts;
    bool bDialogSeen = false;
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* pDialog = m_pCentral->findChild<QClassifiedFeaturesWidget*>();
        if (!pDialog)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QClassifiedFeaturesWidget*>(top))
                    pDialog = d;
        if (!pDialog || !pDialog->isVisible() || bDialogSeen)
            return;
        bDialogSeen = true;
        poll.stop();
        QListWidget* pList = pDialog->ListWidget();
        for (int row = 0; row < pList->count(); ++row) {
            // A page running a camera transaction locks the list until it ends.
            QElapsedTimer t;
            t.start();
            while (!pList->isEnabled() && t.elapsed() < 15000)
                QTest::qWait(20);
            pList->setCurrentRow(row);
            QTest::qWait(300);
            t.restart();
            while (!pList->isEnabled() && t.elapsed() < 15000)
                QTest::qWait(20);
            if (pDialog->Stack()->currentIndex() == row && pDialog->Stack()->currentWidget()->isVisible())
                rowsShown << pList->item(row)->text().trimmed();
        }
        // The last row, Camera Information, read this camera's identity
        // (its XML has no serial number or network nodes: those rows say
        // "N/A", as for any camera without them).
        for (QLabel* pLabel : pDialog->Stack()->currentWidget()->findChildren<QLabel*>())
            infoTexts << pLabel->text();
        pDialog->close();
    });
    poll.start();
    QTimer::singleShot(60000, this, [&] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    m_pCentral->OnToolBarBtnClicked(JasAction::FeatureSettings);
    QTRY_VERIFY_WITH_TIMEOUT(bDialogSeen, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 60000);
    QCOMPARE(rowsShown.size(), 7);
    QVERIFY2(infoTexts.contains("Fake") && infoTexts.contains("Aravis"), qPrintable(infoTexts.join(", ")));
    QVERIFY2(RecordedMessages().isEmpty(), qPrintable(MessagesShown().join('\n')));
    QVERIFY(WaitIdle(pTree));

    // A feature it offers, written through the tree.
    pTree->OnFloatNodeValueChanged("ExposureTimeAbs", 20000.0f);
    QVERIFY(WaitIdle(pTree));
    float exposure = 0;
    QVERIFY(camera->GetFloatNodePropertyValue("ExposureTimeAbs", &exposure));
    QCOMPARE(qRound(exposure), 20000);
    QVERIFY2(RecordedMessages().isEmpty(), qPrintable(MessagesShown().join('\n')));

    // Start: its frames reach the display.
    const int before = m_render.m_nFrames;
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QCOMPARE(CameraState(lId), 2);
    QTRY_VERIFY_WITH_TIMEOUT(m_render.m_nFrames >= before + 5, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(camera->GetRecvFrameNum() >= 5, 15000);
    m_pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QTRY_VERIFY_WITH_TIMEOUT(CameraState(lId) == 1, 5000);
    QVERIFY2(RecordedMessages().isEmpty(), qPrintable(MessagesShown().join('\n')));
}

QTEST_MAIN(TestForeignCamera)
#include "tst_ForeignCamera.moc"
