// Aravis's fake GigE camera (arv-fake-gv-camera-0.8, serving on 127.0.0.1)
// through the layer's GigE Vision road into the camera object and the
// feature tree: found by discovery, opened, every category of its own
// GenICam XML shown in the tree with no error message, a feature it
// offers written through the tree, and its frames reaching the display.
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFeaturesWidget.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"
#include "QTreeWidgetEx.h"
#include "ZiDovuzoRidavazTest.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>

namespace {

QStringList g_messages;

void RecordMessage(QWidget*, const QString& strText, const QString& strDetails, const QString& strTitle, int)
{
    g_messages << strTitle + ": " + strText + " " + strDetails;
}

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

bool FindBySerial(const QByteArray& serial, JA_CC_DEVICE_INFO& out)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        JA_CC_DEVICE_INFO_LIST list{};
        if (JA_CC_EnumDevices(JA_GIGE_DEVICE, &list) == JA_OK) {
            for (unsigned i = 0; i < list.nDeviceNum; ++i) {
                const auto* p = reinterpret_cast<const char*>(list.pDeviceInfo[i]->SpecialInfo.stGigEInfo.chSerialNumber);
                if (QByteArray(p, int(strnlen(p, 16))) == serial) {
                    out = *list.pDeviceInfo[i];
                    return true;
                }
            }
        }
        QTest::qWait(200);
    }
    return false;
}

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

} // namespace

class TestForeignCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void treeLiveAndWrite();

private:
    QTemporaryDir m_dir;
    FrameCountRender m_render;
};

void TestForeignCamera::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString ini = m_dir.filePath("ZiDovuzoRidavaz.ini");
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo,jas0\n");
    f.close();
    QCOMPARE(jasdk_test_set_settings_file(ini.toUtf8().constData()), 0);
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    QFunction::SetMessageDialogHook(&RecordMessage);
    QCamera::SetRenderInterface(&m_render);
    QFeaturesWidget::SetFavoritesDir(m_dir.path());
}

void TestForeignCamera::cleanupTestCase()
{
    QCamera::SetRenderInterface(nullptr);
    jasdk_test_set_settings_file(nullptr);
}

void TestForeignCamera::treeLiveAndWrite()
{
    QProcess fake;
    fake.setProgram("arv-fake-gv-camera-0.8");
    fake.setArguments({"-i", "127.0.0.1", "-s", "FOREIGN2"});
    fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fake.start();
    QVERIFY2(fake.waitForStarted(5000), "arv-fake-gv-camera-0.8 (aravis-tools) did not start");
    const auto stop = qScopeGuard([&] {
        fake.kill();
        fake.waitForFinished(5000);
    });

    JA_CC_DEVICE_INFO info{};
    QVERIFY2(FindBySerial("FOREIGN2", info), "discovery did not find Aravis's fake camera");
    QCamera* pNew = QCamera::NewInstance();
    QVERIFY(pNew);
    const long lId = QFunction::GetCameraIDIndex();
    pNew->SetCameraID(lId);
    pNew->SetJACCDevInfo(info);
    QByteArray name("Foreign Cam");
    pNew->SetCameraName(name.data());
    QCameraContainer::Instance()->AddCamera(pNew);
    const auto forget = qScopeGuard([&] {
        {
            QCameraRef c(QCameraContainer::Instance()->GetCamera(lId));
            if (c)
                c->CloseCamera();
        }
        QCameraContainer::Instance()->DelCameraByID(lId);
    });
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QVERIFY(camera);
    QCOMPARE(camera->OpenCamera(), 0);

    // The tree from the camera's own XML: every category, no error box.
    QScopedPointer<QFeaturesWidget> panel(new QFeaturesWidget());
    panel->OnCameraOpen(lId);
    QVERIFY(WaitIdle(panel.data()));
    QDomDocument doc;
    camera->GetXMLDomDocument(doc);
    const QStringList categories = ReachableCategories(doc);
    QVERIFY2(categories.size() >= 3, qPrintable(categories.join(',')));
    QStringList missing;
    for (const QString& c : categories)
        if (!panel->GetItemByName(c, false))
            missing << c;
    QVERIFY2(missing.isEmpty(), qPrintable("categories not in the tree: " + missing.join(',')));
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('\n')));

    // A feature it offers, written through the tree.
    QVERIFY(panel->GetItemByName("ExposureTimeAbs", false));
    panel->OnFloatNodeValueChanged("ExposureTimeAbs", 20000.0f);
    QVERIFY(WaitIdle(panel.data()));
    float exposure = 0;
    QVERIFY(camera->GetFloatNodePropertyValue("ExposureTimeAbs", &exposure));
    QCOMPARE(qRound(exposure), 20000);
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('\n')));

    // Its frames reach the display.
    const int before = m_render.m_nFrames;
    QCOMPARE(camera->OnStartGettingFrame(true), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_render.m_nFrames >= before + 5, 15000);
    QVERIFY(camera->GetRecvFrameNum() >= 5);
    QCOMPARE(camera->StopGettingFrame(), 0);
    panel->OnCameraClose(lId);
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join('\n')));
}

QTEST_MAIN(TestForeignCamera)
#include "tst_ForeignCamera.moc"
