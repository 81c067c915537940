// The IP configurator in Chinese, as "DRUX_IP_Config CH" starts it (its own
// catalogue and Qt's): the main window and the Modify IP dialog are walked,
// and no English text may be left in their labels, buttons, titles or
// table headers.
#include "ChineseWalk.h"
#include "MainWidget.h"
#include "QSetIpAddrDlg.h"

#include <QApplication>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace ChineseWalk;

class TestIPConfigChinese : public QObject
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

void TestIPConfigChinese::initTestCase()
{
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(m_own.load(dir + "/DRUX_ip_configurator_en.qm"));
    QVERIFY(m_qt.load(dir + "/qt_zh_CN.qm"));
    QVERIFY(QCoreApplication::installTranslator(&m_own));
    QVERIFY(QCoreApplication::installTranslator(&m_qt));
}

void TestIPConfigChinese::windowsInChinese_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "main";
    QTest::newRow("Modify IP dialog") << "modify";
}

void TestIPConfigChinese::windowsInChinese()
{
    QFETCH(QString, window);
    std::unique_ptr<QWidget> w;
    if (window == "main")
        w.reset(new MainWidget(nullptr));
    else
        w.reset(new QSetIpAddrDlg(nullptr));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The main window's first scan fills its table.
    QTest::qWait(1500);
    // The selected camera's name, model and serial are its own data.
    QStringList data;
    QSettings ini(QCoreApplication::applicationDirPath() + "/ZiDovuzoRidavaz.ini", QSettings::IniFormat);
    for (const QString& group : ini.childGroups())
        for (const char* key : {"ModelName", "Serial", "UserName"})
            data << ini.value(group + '/' + key).toString();
    const QStringList english = EnglishIn(w.get(), data);
    QVERIFY2(english.isEmpty(), qPrintable(english.join('\n')));
    const int chinese = ChineseTexts(w.get());
    QVERIFY2(chinese >= 3, qPrintable(QString::number(chinese)));
    w->close();
}

QTEST_MAIN(TestIPConfigChinese)
#include "tst_IPConfigChinese.moc"
