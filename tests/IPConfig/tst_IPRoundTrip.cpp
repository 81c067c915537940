// The IP configurator against a loopback GigE Vision camera on the test
// network of scripts/netns (host 192.168.10.5/24 on jas0, the camera in a
// namespace of its own): the camera is moved to another address of the
// segment through the window's Modify IP road, with the real ping check,
// found there by the camera layer's discovery and moved back; and brought
// home from another subnet, where the scan shows it unreachable.

#include "MainWidget.h"
#include "QLineEditEx.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QSetIpAddrDlg.h"
#include "ZiDovuzoRidavazTest.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>

namespace {

const char* const kSerial = "IPRT0001";
const char* const kMac = "00:1a:2b:cc:00:01";
const char* const kHome = "192.168.10.70";

unsigned int Ipv4(const QString& strText)
{
    in_addr a{};
    inet_pton(AF_INET, strText.toLatin1().constData(), &a);
    return ntohl(a.s_addr);
}

// The camera's record as the camera layer's discovery (the scan of the
// main program) finds it, by MAC.
bool FindRecord(JA_CC_DEVICE_INFO& out)
{
    JA_CC_DEVICE_INFO_LIST list{};
    if (JA_CC_EnumDevices(JA_GIGE_DEVICE, &list) != JA_OK)
        return false;
    for (unsigned i = 0; i < list.nDeviceNum; ++i) {
        const JA_CC_DEVICE_INFO* d = list.pDeviceInfo[i];
        if ((d->nMacAddrHigh & 0xFFFF) == 0x001A && d->nMacAddrLow == 0x2BCC0001u) {
            out = *d;
            return true;
        }
    }
    return false;
}

// Whether anything answers one ping at the address.
bool Answers(const QString& strAddr)
{
    QProcess ping;
    ping.start(QStringLiteral("ping"), {"-n", "-c", "1", "-W", "1", strAddr});
    return ping.waitForFinished(5000) && ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}

// The configurator's window with the one camera of the test.
class Window
{
public:
    Window()
    {
        m_pTable = m_window.findChild<QTableWidget*>();
        for (QPushButtonEx* p : m_window.findChildren<QPushButtonEx*>()) {
            if (p->text() == QLatin1String("Modify IP"))
                m_pModify = p;
            else if (p->text() == QLatin1String("Refresh"))
                m_pRefresh = p;
        }
    }
    bool Ready() const { return m_pTable && m_pModify && m_pRefresh; }

    // The camera's row once a scan that lists it has ended; -1 otherwise.
    int Row() const
    {
        if (!m_pRefresh->isEnabled())
            return -1;
        for (int r = 0; r < m_pTable->rowCount(); ++r) {
            if (m_pTable->item(r, 2) && m_pTable->item(r, 2)->text() == QLatin1String(kSerial))
                return r;
        }
        return -1;
    }
    QString Cell(int nColumn) const
    {
        const int nRow = Row();
        return nRow < 0 || !m_pTable->item(nRow, nColumn) ? QString() : m_pTable->item(nRow, nColumn)->text();
    }
    void Refresh() { QTest::mouseClick(m_pRefresh, Qt::LeftButton); }

    // Modify IP with the address typed and OK pressed, as a user does. The
    // messages shown on the way (the dialog's refusal, the save's errors)
    // are closed and returned; empty when the dialog accepted.
    QStringList Modify(const QString& strAddr)
    {
        m_pTable->selectRow(Row());
        QStringList messages;
        bool bTyped = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* pTop : QApplication::topLevelWidgets()) {
                if (!pTop->isVisible())
                    continue;
                auto* pDialog = qobject_cast<QSetIpAddrDlg*>(pTop);
                if (pDialog && !bTyped) {
                    pDialog->findChildren<QLineEditEx*>().at(0)->setText(strAddr);
                    pDialog->findChild<QPushButtonExColor*>()->click();
                    bTyped = true;
                } else if (!pDialog && QByteArray(pTop->metaObject()->className()).contains("MessageBox")) {
                    QStringList texts;
                    for (QLabel* pLabel : pTop->findChildren<QLabel*>()) {
                        if (!pLabel->text().isEmpty())
                            texts << pLabel->text();
                    }
                    messages << texts.join(QLatin1Char(' '));
                    pTop->close();
                } else if (pDialog && !messages.isEmpty()) {
                    pDialog->close(); // refused: give up, as a user would
                }
            }
        });
        poll.start(50);
        QTest::mouseClick(m_pModify, Qt::LeftButton); // returns when the dialog closes
        // The save worker's messages come after the dialog has closed.
        QTest::qWait(300);
        for (int i = 0; i < 400 && Row() < 0 && messages.isEmpty(); ++i)
            QTest::qWait(50);
        return messages;
    }

private:
    MainWidget m_window;
    QTableWidget* m_pTable = nullptr;
    QPushButtonEx* m_pModify = nullptr;
    QPushButtonEx* m_pRefresh = nullptr;
};

} // namespace

class TestIPRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void moveOnTheSegmentAndBack();
    void homeFromAnotherSubnet();

private:
    QTemporaryDir m_dir;
    QProcess m_camera;
};

void TestIPRoundTrip::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QByteArray ns = qgetenv("JAS_TESTNET_CAMERA_NETNS");
    QVERIFY2(!ns.isEmpty(), "run through scripts/netns");
    // Real transports only, discovery on loopback and the test network.
    QFile ini(m_dir.filePath(QStringLiteral("ZiDovuzoRidavaz.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo,jas0\n");
    ini.close();
    QCOMPARE(jasdk_test_set_settings_file(ini.fileName().toUtf8().constData()), 0);

    m_camera.setProgram(QStringLiteral("nsenter"));
    m_camera.setArguments({"--net=" + QString::fromLocal8Bit(ns),
                           QCoreApplication::applicationDirPath() + "/jas_loopback_camera", "--address", kHome,
                           "--broadcast", "192.168.10.255", "--mask", "255.255.255.0", "--gateway",
                           "192.168.10.1", "--ip-config", "1", "--mac", kMac, "--serial", kSerial,
                           "--time-limit", "170"});
    m_camera.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_camera.start();
    QVERIFY(m_camera.waitForStarted(5000) && m_camera.waitForReadyRead(5000));
    QCOMPARE(m_camera.readLine().trimmed(), QByteArray("ready"));
}

void TestIPRoundTrip::cleanupTestCase()
{
    if (m_camera.state() != QProcess::NotRunning) {
        m_camera.terminate();
        if (!m_camera.waitForFinished(5000))
            m_camera.kill();
    }
    jasdk_test_set_settings_file(nullptr);
}

void TestIPRoundTrip::moveOnTheSegmentAndBack()
{
    Window w;
    QVERIFY(w.Ready());
    QTRY_COMPARE_WITH_TIMEOUT(w.Cell(6), QString::fromLatin1(kHome), 20000);
    QCOMPARE(w.Cell(4), QStringLiteral("Free"));
    QVERIFY(Answers(QString::fromLatin1(kHome)));

    for (const QString& strTo : {QStringLiteral("192.168.10.72"), QString::fromLatin1(kHome)}) {
        const QString strFrom = w.Cell(6);
        const QStringList messages = w.Modify(strTo);
        QVERIFY2(messages.isEmpty(), qPrintable(strTo + ": " + messages.join(QLatin1String(" | "))));
        QTRY_COMPARE_WITH_TIMEOUT(w.Cell(6), strTo, 20000);
        QCOMPARE(w.Cell(4), QStringLiteral("Free"));
        // The main program's scan finds it there, in the host's subnet, and
        // may open it; the address it left answers no ping any more.
        JA_CC_DEVICE_INFO r{};
        QVERIFY(FindRecord(r));
        QCOMPARE(r.SpecialInfo.stGigEInfo.nCurrentIp, Ipv4(strTo));
        QCOMPARE(r.SpecialInfo.stGigEInfo.nNetExport, Ipv4(QStringLiteral("192.168.10.5")));
        QVERIFY(JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Exclusive));
        QVERIFY(Answers(strTo));
        QVERIFY(!Answers(strFrom));
    }
}

void TestIPRoundTrip::homeFromAnotherSubnet()
{
    // Forced elsewhere (by another host's tool): on another subnet than the
    // host, it answers discovery by broadcast and is listed unreachable.
    JA_CC_DEVICE_INFO r{};
    QVERIFY(FindRecord(r));
    {
        void* h = nullptr;
        QCOMPARE(JA_CC_CreateHandle(&h, &r), JA_OK);
        QCOMPARE(JA_GIGE_ForceIpEx(h, Ipv4(QStringLiteral("10.77.0.9")), 0xFFFFFF00u, 0), JA_OK);
        JA_CC_DestroyHandle(h);
    }
    Window w;
    QVERIFY(w.Ready());
    QTRY_COMPARE_WITH_TIMEOUT(w.Cell(6), QStringLiteral("10.77.0.9"), 20000);
    QCOMPARE(w.Cell(4), QStringLiteral("Unreachable"));
    QVERIFY(FindRecord(r));
    QVERIFY(!JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Monitor));

    // Modify IP brings it back: the new address reaches it by broadcast.
    const QStringList messages = w.Modify(QString::fromLatin1(kHome));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1String(" | "))));
    QTRY_COMPARE_WITH_TIMEOUT(w.Cell(6), QString::fromLatin1(kHome), 20000);
    QCOMPARE(w.Cell(4), QStringLiteral("Free"));
    QVERIFY(FindRecord(r));
    QVERIFY(JA_CC_IsDeviceAccessible(&r, JA_ACCESS_Exclusive));
}

QTEST_MAIN(TestIPRoundTrip)
#include "tst_IPRoundTrip.moc"
