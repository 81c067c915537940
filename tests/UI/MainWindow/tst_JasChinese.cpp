// The main program in Chinese: the main window, its menus, every dialog
// reachable from them, the message boxes it shows and the file dialogs it
// opens (Qt's own texts come from Qt's Chinese catalogue) are walked, and
// each visible text (window titles, labels, buttons, group and tab titles,
// menu entries, tree and table headers) must hold no English word, except
// the names kept as they are in every language (units, file types,
// standards, the product name).
#include "ChineseWalk.h"
#include "MainWindowDialogs.h"
#include "MainWindowTestKit.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QDevListWidget.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QFunction.h"
#include "QJasStartup.h"
#include "QLocalCfg.h"
#include "QShowMessageDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ChineseWalk;
using MainWindowDialogs::ShowStyledMessage;

class TestJasChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowInChinese();
    void dialogsInChinese_data();
    void dialogsInChinese();
    void cameraDialogsInChinese_data();
    void cameraDialogsInChinese();
    void messagesAndFileDialogsInChinese_data();
    void messagesAndFileDialogsInChinese();

private:
    bool OpenSimulatedCamera() { return MainWindowDialogs::OpenSimulatedCamera(m_window.get()); }
    void WalkDialogOf(int action, QString* pClass = nullptr, QStringList* pTexts = nullptr);
    QTemporaryDir m_dir;
    std::unique_ptr<QJasMainWindow> m_window;
};

void TestJasChinese::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QJasCentralWindow::SetProgramDir(QCoreApplication::applicationDirPath());
    QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + "/VOVI_zu.qm"));
    QVERIFY(InitJAS());
    QLocalCfg::Instance()->SetLanguageVersion(1);
    m_window.reset(new QJasMainWindow(nullptr));
    QVERIFY2(m_window->InitWidget(), qPrintable(m_window->InitError()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestJasChinese::cleanupTestCase()
{
    MainWindowDialogs::ReleaseMainWindow(m_window);
}

void TestJasChinese::mainWindowInChinese()
{
    // The catalogue took: the menu entries are in Chinese.
    int chinese = 0;
    QStringList english;
    for (QAction* a : m_window->findChildren<QAction*>()) {
        chinese += HasCjk(a->text()) ? 1 : 0;
        if (!a->isSeparator() && IsEnglish(a->text()))
            english << QStringLiteral("menu entry: \"%1\"").arg(a->text());
    }
    QVERIFY(chinese >= 10);
    // The menus have no parent: the title bar's buttons pop them up.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(top))
            english << EnglishIn(top);
    english << EnglishIn(m_window.get());
    QVERIFY2(english.isEmpty(), qPrintable(english.join('\n')));
    // And the check itself sees English: the same window in English fails it.
    QVERIFY(IsEnglish(QStringLiteral("Save Image")));
}

void TestJasChinese::dialogsInChinese_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("Add Remote Camera") << 27;
    QTest::newRow("Options") << 30;
    QTest::newRow("About") << 36;
}

void TestJasChinese::dialogsInChinese()
{
    QFETCH(int, action);
    WalkDialogOf(action);
}

void TestJasChinese::cameraDialogsInChinese_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("Features") << 29;
    QTest::newRow("Camera files") << 26;
}

// The dialogs that need an open camera: a simulated one of the build tree.
void TestJasChinese::cameraDialogsInChinese()
{
    QFETCH(int, action);
    QVERIFY(OpenSimulatedCamera());
    WalkDialogOf(action);
}

void TestJasChinese::messagesAndFileDialogsInChinese_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("dialogClass");
    QTest::addColumn<QString>("savedAs");
    // A recording named as a hidden file: the styled message box warns.
    QTest::newRow("message box") << 23 << true << "QShowMessageDlg" << ".hidden.raw";
    // The raw recording's file name, asked with Qt's file dialog.
    QTest::newRow("Record file dialog") << 23 << true << "QFileDialog" << QString();
    QTest::newRow("Load Features file dialog") << 24 << false << "QFileDialog" << QString();
    QTest::newRow("Save Features file dialog") << 25 << false << "QFileDialog" << QString();
}

// What jas shows beyond its own dialogs: its message boxes, and Qt's file
// dialog, whose texts come from Qt's own catalogue (qt_zh_CN.qm).
void TestJasChinese::messagesAndFileDialogsInChinese()
{
    QFETCH(int, action);
    QFETCH(bool, live);
    QFETCH(QString, dialogClass);
    QFETCH(QString, savedAs);
    QVERIFY(OpenSimulatedCamera());
    QJasCentralWindow* pCentral = m_window->CentralWindow();
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(pCentral->GetCurCameraID()));
    QVERIFY(camera);
    QFunction::SetMessageDialogHook(&ShowStyledMessage);
    if (!savedAs.isEmpty()) {
        const QString strPath = m_dir.filePath(savedAs);
        QJasCentralWindow::SetSaveFileNameHook(
            [strPath](QWidget*, const QString&, const QString&, const QString&) { return strPath; });
    }
    const auto restore = qScopeGuard([&] {
        QJasCentralWindow::SetSaveFileNameHook(QJasCentralWindow::SaveFileNameFn());
        QFunction::SetMessageDialogHook(&ShowPlainMessage);
        if (camera->IsRecord())
            pCentral->OnToolBarBtnClicked(JasAction::Record);
        QList<QPointer<QWidget>> open;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(top) && top->isVisible())
                open << top;
        for (const QPointer<QWidget>& top : open)
            if (top)
                top->close();
        if (int(camera->GetCameraState()) == 2)
            pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    });
    if (live) {
        pCentral->OnToolBarBtnClicked(JasAction::LiveView);
        QTRY_COMPARE_WITH_TIMEOUT(int(camera->GetCameraState()), 2, 5000);
    }
    QString shownClass;
    QStringList texts;
    WalkDialogOf(action, &shownClass, &texts);
    QCOMPARE(shownClass, dialogClass);
    // The walk saw the dialog's texts in Chinese, not an empty dialog.
    int chinese = 0;
    for (const QString& t : texts)
        chinese += HasCjk(t) ? 1 : 0;
    QVERIFY2(chinese >= 2, qPrintable(texts.join(" | ")));
}

void TestJasChinese::WalkDialogOf(int action, QString* pClass, QStringList* pTexts)
{
    QStringList english;
    QString title;
    const bool seen = MainWindowDialogs::CatchDialogOf(m_window.get(), action, [&](QWidget* w) {
        title = w->windowTitle();
        english = EnglishIn(w);
        if (pClass)
            *pClass = QString::fromLatin1(qobject_cast<QFileDialog*>(w) ? "QFileDialog" : w->metaObject()->className());
        if (pTexts) {
            *pTexts << w->windowTitle();
            for (QLabel* l : w->findChildren<QLabel*>())
                *pTexts << l->text();
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                *pTexts << b->text();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(seen, 10000);
    QVERIFY2(english.isEmpty(), qPrintable(title + QStringLiteral(":\n") + english.join('\n')));
}

QTEST_MAIN(TestJasChinese)
#include "tst_JasChinese.moc"
