// The windows of the IP configurator against the simulated cameras, and its
// start-up through a helper program.

#include "tst_IPConfig.h"

#include "MainWidget.h"
#include "QAddressCheck.h"
#include "QDeviceManager.h"
#include "QLineEditEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QRadioButtonEx.h"
#include "QSetIpAddrDlg.h"
#include "SecondInstance.h"
#include "ZiDovuzoRidavazTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The window's controls, found by type in the order the window creates them.
struct WindowCtrls {
    // Any of these stays null, or a list stays short, when its control isn't found, so
    // enableRules() checks them all before indexing.
    QTableWidget* pTable = nullptr;
    QList<QRadioButtonEx*> radios;      // Static IP, DHCP, LLA
    QList<QLineEditEx*> edits;          // IP, mask, gateway, user ID
    QPushButton* pSave = nullptr;
    QPushButton* pModify = nullptr;
    QPushButton* pRefresh = nullptr;
};

// The pointers belong to the window, so the result must not be used after w is gone. A new radio
// button or edit in MainWidget shifts the list positions that the tests index.
WindowCtrls Ctrls(MainWidget& w)
{
    WindowCtrls c;
    c.pTable = w.findChild<QTableWidget*>();
    c.radios = w.findChildren<QRadioButtonEx*>();
    c.edits = w.findChildren<QLineEditEx*>();
    // Save is told by its class, and findChild() returns the first match. The other two buttons
    // share a class and are told by their text.
    c.pSave = w.findChild<QPushButtonExColor*>();
    // The texts compared are the untranslated ones. With a translator installed both pointers
    // would stay null.
    for (QPushButtonEx* p : w.findChildren<QPushButtonEx*>()) {
        if (p->text() == QLatin1String("Modify IP"))
            c.pModify = p;
        else if (p->text() == QLatin1String("Refresh"))
            c.pRefresh = p;
    }
    return c;
}

// The row of the camera with this serial number (column 2), or -1 when no row shows it.
int RowOf(QTableWidget* pTable, const QString& strSerial)
{
    for (int r = 0; r < pTable->rowCount(); ++r) {
        // item() gives null for a cell that was not filled, hence the test before reading its
        // text.
        if (pTable->item(r, 2) && pTable->item(r, 2)->text() == strSerial)
            return r;
    }
    return -1;
}

// An empty table doesn't count as an ended scan, so a scan that finds no camera runs the caller
// into its timeout.
bool ScanEnded(const WindowCtrls& c)
{
    return c.pTable->rowCount() > 0 && c.pRefresh->isEnabled();
}

} // namespace

void TestIPConfig::validRange_data()
{
    // Addresses and masks are in host byte order: 0xC0A8010A is 192.168.1.10.
    QTest::addColumn<uint>("addr");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QString>("range");
    QTest::newRow("/24") << 0xC0A8010Au << 0xFFFFFF00u << "192.168.1.0~192.168.1.253";
    QTest::newRow("/16") << 0x0A010203u << 0xFFFF0000u << "10.1.0.0~10.1.255.253";
    QTest::newRow("/30") << 0x0A010205u << 0xFFFFFFFCu << "10.1.2.4~10.1.2.5";
    // A /31 spans 4 to 5, where taking off two would give 3, below the start. The end expected
    // here is 5.
    QTest::newRow("/31 shows no negative number") << 0x0A010205u << 0xFFFFFFFEu << "10.1.2.4~10.1.2.5";
}

void TestIPConfig::validRange()
{
    QFETCH(uint, addr);
    QFETCH(uint, mask);
    QFETCH(QString, range);
    // The text is made by a static method, so no dialog has to be built.
    QCOMPARE(QSetIpAddrDlg::ValidRangeText(addr, mask), range);
}

void TestIPConfig::enableRules_data()
{
    // Each flag is the enabled state expected once the row is selected. The IP edit has a flag
    // apart from mask and gateway because an unreachable static camera leaves just the address
    // editable.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("radios");
    QTest::addColumn<bool>("userId");
    QTest::addColumn<bool>("ip");
    QTest::addColumn<bool>("maskGateway");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("modify");
    QTest::newRow("free, static") << "SIM10000001" << true << true << true << true << true << true;
    // The address edits are off under DHCP, yet Save stays on, since the user ID can still be
    // changed.
    QTest::newRow("free, DHCP: hints in red, Save on") << "SIM10000002" << true << true << false << false << true << true;
    QTest::newRow("unreachable, static") << "SIM10000009" << false << false << true << false << true << true;
    // This camera is added by enableRules() itself. With all entries off there is nothing to save,
    // and Modify IP is the one way left.
    QTest::newRow("unreachable, DHCP") << "SIMU2" << false << false << false << false << false << true;
    QTest::newRow("in use") << "SIM10000010" << false << false << false << false << false << false;
}

void TestIPConfig::enableRules()
{
    QFETCH(QString, serial);
    QFETCH(bool, radios);
    QFETCH(bool, userId);
    QFETCH(bool, ip);
    QFETCH(bool, maskGateway);
    QFETCH(bool, save);
    QFETCH(bool, modify);
    QCOMPARE(jasdk_test_add_device("[CamU2]\nModel=mono\nTransport=GigE\nSerial=SIMU2\nMAC=00:1A:2B:10:00:31\n"
                                   "IP=172.16.3.41\nMask=255.255.0.0\nGateway=172.16.0.1\nIPConfig=6\n"
                                   "HostInterface=192.168.10.5\n"),
             0);
    MainWidget w;
    const WindowCtrls c = Ctrls(w);
    QVERIFY(c.pTable && c.radios.size() == 3 && c.edits.size() == 4 && c.pSave && c.pModify && c.pRefresh);
    // The wait keeps the event loop running, which the window needs to take in the scan's result.
    QTRY_VERIFY_WITH_TIMEOUT(ScanEnded(c), 10000);
    const int nRow = RowOf(c.pTable, serial);
    QVERIFY(nRow >= 0);
    // The control states are read right after this, with no event loop in between, so the window
    // has to update them within the selection change.
    c.pTable->selectRow(nRow);
    QCOMPARE(c.radios.at(0)->isEnabled(), radios);
    QCOMPARE(c.edits.at(3)->isEnabled(), userId);
    QCOMPARE(c.edits.at(0)->isEnabled(), ip);
    QCOMPARE(c.edits.at(1)->isEnabled(), maskGateway);
    QCOMPARE(c.edits.at(2)->isEnabled(), maskGateway);
    QCOMPARE(c.pSave->isEnabled(), save);
    QCOMPARE(c.pModify->isEnabled(), modify);
    // The disabled edits still hold hints: the host's network with the last number left open, and
    // a gateway ending in 254.
    if (serial == QLatin1String("SIM10000002")) {
        QCOMPARE(c.radios.at(1)->isChecked(), true);
        QCOMPARE(c.edits.at(0)->text(), QStringLiteral("192.168.10."));
        QCOMPARE(c.edits.at(2)->text(), QStringLiteral("192.168.10.254"));
    }
}

// Each setText() must update Save and the edit's colour at once, as the checks follow without a
// wait. The window stays hidden until the key press needs it.
void TestIPConfig::liveValidation()
{
    MainWidget w;
    const WindowCtrls c = Ctrls(w);
    QTRY_VERIFY_WITH_TIMEOUT(ScanEnded(c), 10000);
    // This is the free, static camera of enableRules(), whose address edits are all enabled.
    c.pTable->selectRow(RowOf(c.pTable, QStringLiteral("SIM10000001")));
    QVERIFY(c.pSave->isEnabled());
    // Any mask of contiguous ones is valid, as in the modify dialog.
    c.edits.at(1)->setText(QStringLiteral("255.255.255.192"));
    QVERIFY(c.pSave->isEnabled());
    QVERIFY(c.edits.at(1)->styleSheet() != QStringLiteral("color:red"));
    // The ones start again after a zero byte, so this is no contiguous mask.
    c.edits.at(1)->setText(QStringLiteral("255.255.0.255"));
    QVERIFY(!c.pSave->isEnabled());
    QCOMPARE(c.edits.at(1)->styleSheet(), QStringLiteral("color:red"));
    // A valid edit never turns Save on while another address is red.
    c.edits.at(0)->setText(QStringLiteral("192.168.10.60"));
    QVERIFY(!c.pSave->isEnabled());
    // This clears the last red entry, and with all addresses valid Save comes back.
    c.edits.at(1)->setText(QStringLiteral("255.255.0.0"));
    QVERIFY(c.pSave->isEnabled());

    // Return in a red address edit forces nothing.
    c.edits.at(0)->setText(QStringLiteral("10..1.5"));
    QVERIFY(!c.pSave->isEnabled());
    w.show();
    // Focus and key events need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    c.edits.at(0)->setFocus();
    QTest::keyClick(c.edits.at(0), Qt::Key_Return);
    // Gives a save started by mistake the time to reach the camera layer, where the next check
    // would count its handle.
    QTest::qWait(200);
    QCOMPARE(jasdk_test_call_count("JA_CC_CreateHandle"), 0u);
    // A running save would have turned Refresh off, as saveThroughWindow() shows.
    QVERIFY(c.pRefresh->isEnabled());
}

// Follows one save from the edits through the click to the rescan. Table columns used: 1 user ID,
// 2 serial number, 6 IP address.
void TestIPConfig::saveThroughWindow()
{
    MainWidget w;
    const WindowCtrls c = Ctrls(w);
    QTRY_VERIFY_WITH_TIMEOUT(ScanEnded(c), 10000);
    c.pTable->selectRow(RowOf(c.pTable, QStringLiteral("SIM10000001")));
    // Leading zeros and a user ID longer than the camera keeps.
    c.edits.at(0)->setText(QStringLiteral("192.168.010.050"));
    // 17 characters, of which the camera keeps the first 15: "Cell-7-01234567".
    c.edits.at(3)->setText(QStringLiteral("Cell-7-0123456789"));
    QVERIFY(c.pSave->isEnabled());
    QTest::mouseClick(c.pSave, Qt::LeftButton);
    // Checked before the event loop runs again: the click itself must lock all three buttons, so
    // that no second action can start during the save.
    QVERIFY(!c.pSave->isEnabled());
    QVERIFY(!c.pModify->isEnabled());
    QVERIFY(!c.pRefresh->isEnabled());
    // No ping is logged yet when the click returns; the single one shows up by the end of the
    // save.
    QCOMPARE(PingLog(), QStringList{});
    // The rescan after the save shows what the camera reports, on the row
    // that is selected again.
    QTRY_VERIFY_WITH_TIMEOUT(c.pRefresh->isEnabled() && c.pTable->currentRow() >= 0 &&
                                 c.pTable->item(c.pTable->currentRow(), 6)->text() == QLatin1String("192.168.10.50"),
                             15000);
    // The row is asked for again, because the rescan may list the cameras in another order.
    const int nRow = c.pTable->currentRow();
    QCOMPARE(c.pTable->item(nRow, 2)->text(), QStringLiteral("SIM10000001"));
    QCOMPARE(c.pTable->item(nRow, 1)->text(), QStringLiteral("Cell-7-01234567"));
    // One ping, to the address without its leading zeros: 010 is read as decimal 10, not as octal
    // 8.
    QCOMPARE(PingLog(), QStringList{"-n -c 1 -W 1 192.168.10.50"});
    QVERIFY(c.pSave->isEnabled());
}

void TestIPConfig::dialogEntries()
{
    QDeviceManager manager;
    // The scan result has to be applied before the device list is read.
    manager.EnumGigEDevices();
    manager.ApplyScanResult();
    QVector<QDevice> devices;
    manager.GetAllDevices(devices);
    QDevice dhcp;
    for (const QDevice& d : devices) {
        if (d.m_strSerialNumber == QLatin1String("SIM10000002"))
            dhcp = d;
    }
    QSetIpAddrDlg dlg;
    dlg.SetCurDevice(dhcp);
    const QList<QLineEditEx*> edits = dlg.findChildren<QLineEditEx*>();
    // IP, mask and gateway: unlike the main window, the dialog has no user ID edit.
    QCOMPARE(edits.size(), 3);
    // In the dialog a DHCP camera's address can be edited, while the main window locks it.
    QVERIFY(edits.at(0)->isEnabled());
    QVERIFY(!edits.at(1)->isEnabled());
    QVERIFY(!edits.at(2)->isEnabled());
    QPushButtonExColor* pOk = dlg.findChild<QPushButtonExColor*>();
    QVERIFY(pOk && pOk->isEnabled());
    // A multicast address is well formed but can't belong to a host.
    edits.at(0)->setText(QStringLiteral("224.1.1.1"));
    QVERIFY(!pOk->isEnabled());
    // The lenient form leaves the dialog as one canonical address.
    edits.at(0)->setText(QStringLiteral("192.168..007"));
    QVERIFY(pOk->isEnabled());
    QDevice modified = dhcp;
    dlg.GetModifiedDevice(modified);
    // The empty number counts as 0 and 007 as 7.
    QCOMPARE(modified.m_strIPAddr, QStringLiteral("192.168.0.7"));
    // Return with an invalid entry does nothing.
    QSignalSpy ok(&dlg, &QSetIpAddrDlg::SigSetIpDlgOk);
    edits.at(0)->setText(QStringLiteral("300.1.1.1"));
    QVERIFY(!pOk->isEnabled());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The key goes to the dialog itself, not to an edit, so this covers its own handling of
    // Return.
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::qWait(100);
    QCOMPARE(ok.count(), 0);
    QVERIFY(dlg.isVisible());
}

void TestIPConfig::dialogPing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QString>("message");
    // Silence means that no one holds the address, so it may be used. An empty message stands for
    // no box expected.
    QTest::newRow("no answer accepts") << m_strPingSilent << false << 1 << QString();
    // The hanging stub keeps the ping running long enough to cancel it.
    QTest::newRow("cancel while pinging discards the result") << m_strPingHangs << true << 0 << QString();
    // A ping that could not run says nothing about the address, so it must not pass for silence.
    QTest::newRow("a failed ping refuses") << m_strPingNoSocket << false << 0
                                           << "The IP address could not be checked: the ping program failed.";
}

void TestIPConfig::dialogPing()
{
    QFETCH(QString, program);
    QFETCH(bool, cancel);
    QFETCH(int, accepted);
    QFETCH(QString, message);
    // Set before OK is clicked, since that click starts the check with this program.
    QAddressCheck::SetPingProgram(program);
    QDeviceManager manager;
    manager.EnumGigEDevices();
    manager.ApplyScanResult();
    QDevice device;
    QVERIFY(manager.GetOneDevice(0, device));
    QSetIpAddrDlg dlg;
    QSignalSpy ok(&dlg, &QSetIpAddrDlg::SigSetIpDlgOk);
    dlg.SetCurDevice(device);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QLineEditEx* pIp = dlg.findChildren<QLineEditEx*>().at(0);
    QPushButtonExColor* pOk = dlg.findChild<QPushButtonExColor*>();
    // The first QPushButtonEx of the dialog is taken as Cancel; another one created before it
    // would be clicked instead.
    QPushButtonEx* pCancel = dlg.findChild<QPushButtonEx*>();
    // The texts of the boxes shown, each answered at once.
    QStringList boxes;
    QTimer poll;
    poll.setInterval(20);
    // The timer also fires inside a modal box's own event loop, so an open box can't block the
    // test.
    connect(&poll, &QTimer::timeout, this, [&boxes]() {
        for (QWidget* pTop : QApplication::topLevelWidgets()) {
            QMessageBoxDlg* pBox = qobject_cast<QMessageBoxDlg*>(pTop);
            // Hidden boxes are skipped, so one that was closed but not yet deleted is not recorded
            // twice.
            if (!pBox || !pBox->isVisible())
                continue;
            for (QLabel* pLabel : pBox->findChildren<QLabel*>())
                if (!pLabel->text().isEmpty())
                    boxes << pLabel->text();
            pBox->close();
        }
    });
    poll.start();
    pIp->setText(QStringLiteral("192.168.10.201"));
    QTest::mouseClick(pOk, Qt::LeftButton);
    // OK is locked from the click until the check has ended, which rules out a second ping.
    QVERIFY(!pOk->isEnabled());
    if (cancel)
        QTest::mouseClick(pCancel, Qt::LeftButton);
    // OK coming back marks the end in all three cases: accepted, cancelled or refused.
    QTRY_VERIFY_WITH_TIMEOUT(pOk->isEnabled(), 10000);
    QCOMPARE(ok.count(), accepted);
    // For an empty message both sides are false, because empty label texts are not collected.
    QCOMPARE(boxes.contains(message), !message.isEmpty());
    // Refused: the dialog stays for another address.
    QCOMPARE(dlg.isVisible(), !message.isEmpty());
    QDevice kept;
    // Whatever the outcome, the dialog still holds the same camera.
    dlg.GetCurDevice(kept);
    QCOMPARE(kept.m_strMacAddr, device.m_strMacAddr);
}

void TestIPConfig::startupSecondInstance()
{
    SecondInstance run;
    run.Start("tst_ipconfig_helper");
    // A failed check inside Start() leaves just that function, so the failure has to be asked for
    // here.
    if (QTest::currentTestFailed())
        return;
    const QByteArray& out = run.out;
    QVERIFY2(out.endsWith("Process is already running\n"), out.constData());
    QProcess& first = run.first;
    // The first copy held the lock until now. It is ended and waited for before run removes the
    // lock folder.
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
}

void TestIPConfig::startupLanguage_data()
{
    QTest::addColumn<int>("iniLanguage");   // -1: no LangConfig.ini
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("omit");  // files left out of the program directory
    QTest::addColumn<bool>("chinese");
    QTest::newRow("CH") << -1 << QStringList{"CH"} << QStringList{} << true;
    QTest::newRow("settings say Chinese") << 1 << QStringList{} << QStringList{} << true;
    // The argument wins over the settings file.
    QTest::newRow("ENG over settings") << 1 << QStringList{"ENG"} << QStringList{} << false;
    QTest::newRow("lower-case ch ignored") << -1 << QStringList{"ch"} << QStringList{} << false;
    // Chinese needs both catalogues: with either one missing the program stays wholly in English
    // rather than mixing languages.
    QTest::newRow("CH without the tool's catalogue") << -1 << QStringList{"CH"}
                                                     << QStringList{"DRUX_ip_configurator_en.qm"} << false;
    QTest::newRow("CH without Qt's catalogue") << -1 << QStringList{"CH"} << QStringList{"qt_zh_CN.qm"} << false;
}

void TestIPConfig::startupLanguage()
{
    QFETCH(int, iniLanguage);
    QFETCH(QStringList, args);
    QFETCH(QStringList, omit);
    QFETCH(bool, chinese);
    // A program directory of its own: the helper, the catalogues and the
    // settings file of this row.
    QTemporaryDir progDir;
    const QDir bin(QCoreApplication::applicationDirPath());
    QStringList files{QStringLiteral("tst_ipconfig_helper"), QStringLiteral("DRUX_ip_configurator_en.qm")};
    // The pattern also takes in Qt's per-module catalogues, such as qtbase_zh_CN.qm, where they
    // exist.
    files << bin.entryList({QStringLiteral("qt*_zh_CN.qm")}, QDir::Files);
    for (const QString& f : files) {
        // QFile::copy() keeps the permissions, so the copied helper can be run.
        if (!omit.contains(f))
            QVERIFY(QFile::copy(bin.filePath(f), progDir.filePath(f)));
    }
    // The file is closed at the end of this block, which writes its content out before the helper
    // starts.
    if (iniLanguage >= 0) {
        QFile ini(progDir.filePath(QStringLiteral("LangConfig.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Common]\nLanguage=%1\n").arg(iniLanguage).toUtf8());
    }
    QProcess helper;
    // The helper takes the lock folder and the mode first and passes the rest on as the program's
    // own arguments. Using progDir as lock folder keeps the rows apart from any other instance.
    helper.start(progDir.filePath(QStringLiteral("tst_ipconfig_helper")),
                 QStringList{progDir.path(), QStringLiteral("report")} + args);
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitCode(), 0);
    const QString out = QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    // The helper prints its translated window title. Without a translation that is the source
    // text, so any other output counts as Chinese.
    QCOMPARE(out != QStringLiteral("IP Configurator"), chinese);
}
