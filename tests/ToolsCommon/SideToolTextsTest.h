// The texts of a side program's two windows (the main window and its
// dialog), as "<program> CH" starts it with its own catalogue and Qt's:
// no English may be left in their labels, buttons, titles or table headers,
// and every text must show whole at the program's font, in either
// language. Each program's test names its catalogue and builds its windows.
#ifndef SIDETOOLTEXTSTEST_H
#define SIDETOOLTEXTSTEST_H

#include "ChineseWalk.h"
#include "QProgramFont.h"
#include "TextFit.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QObject>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>
#include <QtTest>

#include <memory>

class SideToolTextsTest : public QObject
{
    Q_OBJECT

protected:
    // strCatalogue: the program's own translation file; strDialogRow: the
    // name of the dialog's row in the Chinese walk.
    SideToolTextsTest(const QString& strCatalogue, const char* pDialogRow)
        : m_strCatalogue(strCatalogue), m_pDialogRow(pDialogRow)
    {
    }
    // The main window, or the dialog as the main window opens it.
    virtual QWidget* NewWindow(bool bMain) = 0;
    // The cameras' own data the windows show as they are (names, models,
    // serial numbers): not judged as English.
    virtual QStringList CameraData() { return QStringList(); }

private slots:
    void initTestCase()
    {
        const QString dir = QCoreApplication::applicationDirPath();
        // The font the program starts with: the build tree has no "segoeui.ttf".
        QVERIFY(!QProgramFont::Load(dir));
        QVERIFY(m_own.load(dir + "/" + m_strCatalogue));
        QVERIFY(m_qt.load(dir + "/qt_zh_CN.qm"));
        QVERIFY(QCoreApplication::installTranslator(&m_own));
        QVERIFY(QCoreApplication::installTranslator(&m_qt));
    }

    void windowsInChinese_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "main";
        QTest::newRow(m_pDialogRow) << "dialog";
    }

    void windowsInChinese()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> w(NewWindow(window == "main"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The main window's first scan fills its table.
        QTest::qWait(1500);
        const QStringList english = ChineseWalk::EnglishIn(w.get(), CameraData());
        QVERIFY2(english.isEmpty(), qPrintable(english.join('\n')));
        const int chinese = ChineseWalk::ChineseTexts(w.get());
        QVERIFY2(chinese >= 3, qPrintable(QString::number(chinese)));
        w->close();
    }

    // Every text of the windows whole at that font, in either language (the
    // program's texts are set as the window is built).
    void textsFit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("chinese");
        for (const bool chinese : {false, true}) {
            const char* lang = chinese ? "Chinese" : "English";
            QTest::addRow("main window, %s", lang) << "main" << chinese;
            QTest::addRow("dialog, %s", lang) << "dialog" << chinese;
        }
    }

    void textsFit()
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
        std::unique_ptr<QWidget> w(NewWindow(window == "main"));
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

private:
    const QString m_strCatalogue;
    const char* const m_pDialogRow;
    QTranslator m_own;
    QTranslator m_qt;
};

#endif
