// The firmware updater in Chinese, as "DRUX_Firmware_Update CH" starts it (its own
// catalogue and Qt's): the main window and the split-package dialog are walked,
// and no English text may be left in their labels, buttons, titles or
// table headers.
#include "ChineseWalk.h"
#include "MainWidget.h"
#include "QSplitPacketDialog.h"

#include <QApplication>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace ChineseWalk;

class TestFirmwareUpdateChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsInChinese_data();
    void windowsInChinese();

private:
    QTranslator m_own;
    QTranslator m_qt;
};

void TestFirmwareUpdateChinese::initTestCase()
{
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(m_own.load(dir + "/DRUX_firmware_updater_en.qm"));
    QVERIFY(m_qt.load(dir + "/qt_zh_CN.qm"));
    QVERIFY(QCoreApplication::installTranslator(&m_own));
    QVERIFY(QCoreApplication::installTranslator(&m_qt));
}

void TestFirmwareUpdateChinese::windowsInChinese_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "main";
    QTest::newRow("split-package dialog") << "split";
}

void TestFirmwareUpdateChinese::windowsInChinese()
{
    QFETCH(QString, window);
    std::unique_ptr<QWidget> w;
    if (window == "main")
        w.reset(new MainWidget(nullptr));
    else {
        auto* pDialog = new QSplitPacketDialog(nullptr);
        w.reset(pDialog);
        QVERIFY(pDialog->InitWidget());
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The main window's first scan fills its table.
    QTest::qWait(1500);
    const QStringList english = EnglishIn(w.get());
    QVERIFY2(english.isEmpty(), qPrintable(english.join('\n')));
    const int chinese = ChineseTexts(w.get());
    QVERIFY2(chinese >= 3, qPrintable(QString::number(chinese)));
    w->close();
}

QTEST_MAIN(TestFirmwareUpdateChinese)
#include "tst_FirmwareUpdateChinese.moc"
