// The IP configurator in Chinese, as "DRUX_IP_Config CH" starts it (its own
// catalogue and Qt's): the main window and the Modify IP dialog are walked,
// and no English text may be left in their labels, buttons, titles or
// table headers.
#include "ChineseWalk.h"
#include "QProgramFont.h"
#include "TextFit.h"
#include "MainWidget.h"
#include "QSetIpAddrDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSettings>
#include <QTranslator>
#include <QScopeGuard>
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
    void textsFit_data();
    void textsFit();

private:
    QTranslator m_own;
    QTranslator m_qt;
};

void TestIPConfigChinese::initTestCase()
{
    const QString dir = QCoreApplication::applicationDirPath();
    // The font the program starts with: the build tree has no "segoeui.ttf".
    QVERIFY(!QProgramFont::Load(dir));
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

// Every text of the windows whole at that font, in either language (the
// program's texts are set as the window is built).
void TestIPConfigChinese::textsFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("chinese");
    for (const bool chinese : {false, true}) {
        const char* lang = chinese ? "Chinese" : "English";
        QTest::addRow("main window, %s", lang) << "main" << chinese;
        QTest::addRow("dialog, %s", lang) << "dialog" << chinese;
    }
}

void TestIPConfigChinese::textsFit()
{
    QFETCH(QString, window);
    QFETCH(bool, chinese);
    if (!chinese) {
        QCoreApplication::removeTranslator(&m_own);
        QCoreApplication::removeTranslator(&m_qt);
    }
    const auto restore = qScopeGuard([&] {
        QCoreApplication::installTranslator(&m_own);
        QCoreApplication::installTranslator(&m_qt);
    });
    std::unique_ptr<QWidget> w;
    if (window == "main")
        w.reset(new MainWidget(nullptr));
    else
        w.reset(new QSetIpAddrDlg(nullptr));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The main window's first scan fills its table with the build tree's
    // cameras.
    if (window == "main")
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
                    if (v->model() && v->model()->rowCount() > 0)
                        return true;
                return false;
            }(),
            10000);
    const QStringList cut = TextFit::ClippedInPages(w.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    w->close();
}

QTEST_MAIN(TestIPConfigChinese)
#include "tst_IPConfigChinese.moc"
