// Every text of the main program whole, at the font it runs with in this
// build (the fallback family where "segoeui.ttf" is absent): the main
// window live with every status item, each dock, each dialog reachable from
// the menus with every page and tab, and a message box. Built twice, for
// English and for Chinese (JAS_TEXTFIT_CHINESE); the dialogs are reached as
// the Chinese walk reaches them.
#include "MainWindowDialogs.h"
#include "MainWindowTestKit.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QDevListWidget.h"
#include "QDockWidgetEx.h"
#include "QForceIPWidget.h"
#include "QFunction.h"
#include "QJasCentralWindow.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QLocalCfg.h"
#include "QMessageBoxDlg.h"
#include "QOptionsWidget.h"
#include "QPrevStatusBar.h"
#include "QProgramFont.h"
#include "QRenderWidget.h"
#include "QShowMessageDlg.h"
#include "QStatusLabel.h"
#include "QStatusItemSelectWidget.h"
#include "QCheckBoxEx.h"
#include "TextFit.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QListWidget>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextFit;
using MainWindowDialogs::ShowStyledMessage;

class TestJasTextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fallbackFamily_data();
    void fallbackFamily();
    void mainWindowLive();
    void docks();
    void dialogs_data();
    void dialogs();
    void optionsEveryChoice();
    void editIpAddress();
    void messageBox();
    void questionBox();
    void checkSeesACutText();

private:
    bool OpenSimulatedCamera() { return MainWindowDialogs::OpenSimulatedCamera(m_window.get()); }
    QStringList ClippedInDialogOf(int action, const std::function<QStringList(QWidget*)>& fnCheck = {});
    QTemporaryDir m_dir;
    std::unique_ptr<QJasMainWindow> m_window;
};

void TestJasTextFit::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    const QString strProgramDir = QCoreApplication::applicationDirPath();
    QJasCentralWindow::SetProgramDir(strProgramDir);
    // The start-up road of the program: the build tree has no "segoeui.ttf".
    QVERIFY(!QFile::exists(strProgramDir + "/segoeui.ttf"));
    LoadApplicationFont(strProgramDir);
    QCOMPARE(QFontInfo(QApplication::font()).family(), QString::fromLatin1(QProgramFont::kFallbackFamily));
    QVERIFY(InitJAS());
#ifdef JAS_TEXTFIT_CHINESE
    QLocalCfg::Instance()->SetLanguageVersion(1);
#else
    QLocalCfg::Instance()->SetLanguageVersion(0);
#endif
    m_window.reset(new QJasMainWindow(nullptr));
    QVERIFY2(m_window->InitWidget(), qPrintable(m_window->InitError()));
    // The size of the screen the scripts run the program on (the offscreen
    // screen is smaller than any a user has).
    m_window->resize(1600, 1000);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestJasTextFit::cleanupTestCase()
{
    MainWindowDialogs::ReleaseMainWindow(m_window);
}

void TestJasTextFit::fallbackFamily_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("the controls' family") << "font-family:FZShuSong-Z01S;";
    QTest::newRow("the side programs' family") << "font-family:'Segoe UI';";
    QTest::newRow("the application font") << "";
}

// Whatever family the widgets name, they are drawn with the fallback
// family, not with the system's default.
void TestJasTextFit::fallbackFamily()
{
    QFETCH(QString, sheet);
    QLabel label(QStringLiteral("Capturing Mode"));
    label.setStyleSheet(QStringLiteral("QLabel{font-size:13px;%1}").arg(sheet));
    label.ensurePolished();
    QCOMPARE(QFontInfo(label.font()).family(), QString::fromLatin1(QProgramFont::kFallbackFamily));
}

// The window with a camera streaming and every status item shown, its menus
// and its feature tree.
void TestJasTextFit::mainWindowLive()
{
    QVERIFY(OpenSimulatedCamera());
    QJasCentralWindow* pCentral = m_window->CentralWindow();
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(pCentral->GetCurCameraID()));
    QVERIFY(camera);
    pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QTRY_COMPARE_WITH_TIMEOUT(int(camera->GetCameraState()), 2, 5000);
    QRenderWidget* pRender = pCentral->RenderWidget();
    QVERIFY(pRender && pRender->ItemPopup());
    QCheckBoxEx* pAll = pRender->ItemPopup()->Box(QStatusItemSelectWidget::ItemAll);
    QVERIFY(pAll);
    if (!pAll->isChecked())
        pAll->click();
    QVERIFY(pAll->isChecked());
    // Frames counted: the status items carry their live texts.
    QPrevStatusBar* pBar = pRender->findChild<QPrevStatusBar*>();
    QVERIFY(pBar);
    QTRY_VERIFY_WITH_TIMEOUT(pBar->ItemLabel(QPrevStatusBar::ItemImageNumber)->isVisible() &&
                                 !pBar->ItemLabel(QPrevStatusBar::ItemImageNumber)->text().endsWith(":0"),
                             10000);
    // The rates carry measured values, not their reset texts.
    QTRY_VERIFY_WITH_TIMEOUT(!pBar->ItemLabel(QPrevStatusBar::ItemFrameRate)->text().contains(QStringLiteral("--")),
                             10000);
    QStringList cut = ClippedIn(m_window.get());
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(top))
            cut << ClippedIn(top);
    pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestJasTextFit::docks()
{
    QJasCentralWindow* pCentral = m_window->CentralWindow();
    QStringList cut;
    for (QDockWidgetEx* pDock :
         {pCentral->DeviceDock(), pCentral->FeatureDock(), pCentral->LogDock(), pCentral->EmbeddedDock()}) {
        QVERIFY(pDock);
        const bool bWasVisible = pDock->isVisible();
        pDock->setVisible(true);
        QApplication::processEvents();
        for (const QString& c : ClippedInPages(pDock))
            cut << pDock->objectName() + QStringLiteral(": ") + c;
        pDock->setVisible(bWasVisible);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestJasTextFit::dialogs_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("camera");
    QTest::newRow("Add Remote Camera") << 27 << false;
    QTest::newRow("Options") << 30 << false;
    QTest::newRow("About") << 36 << false;
    QTest::newRow("Features") << 29 << true;
    QTest::newRow("File Access") << 26 << true;
}

void TestJasTextFit::dialogs()
{
    QFETCH(int, action);
    QFETCH(bool, camera);
    if (camera)
        QVERIFY(OpenSimulatedCamera());
    const QStringList cut = ClippedInDialogOf(action);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// Options shows some of its controls only for one choice of a radio button
// (the capture settings under "Continuous Capturing"): each page is shown
// with each of its radio buttons chosen in turn. The dialog is cancelled,
// so nothing is kept.
void TestJasTextFit::optionsEveryChoice()
{
    const QStringList cut = ClippedInDialogOf(30, [](QWidget* pDialog) {
        QStringList found;
        auto* pOptions = qobject_cast<QOptionsWidget*>(pDialog);
        if (!pOptions)
            return QStringList{QStringLiteral("not the Options dialog")};
        for (int nPage = 0; nPage < QOptionsWidget::PageCount; ++nPage) {
            pOptions->PageList()->setCurrentRow(nPage);
            QApplication::processEvents();
            QWidget* pPage = pOptions->PageStack()->currentWidget();
            for (QRadioButton* pRadio : pPage->findChildren<QRadioButton*>()) {
                if (!pRadio->isVisible() || !pRadio->isEnabled())
                    continue;
                pRadio->click();
                QApplication::processEvents();
                for (const QString& c : ClippedIn(pPage))
                    found << QStringLiteral("page %1, \"%2\" chosen: %3").arg(nPage).arg(pRadio->text(), c);
            }
        }
        found.removeDuplicates();
        return found;
    });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestJasTextFit::editIpAddress()
{
    QForceIPWidget dialog(m_window.get(), 2);
    QVERIFY(dialog.InitWidget());
    dialog.SetCurDeviceIP(0xC0A80A46);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList cut = ClippedIn(&dialog);
    dialog.reject();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// A warning the program shows, as the program shows it.
void TestJasTextFit::messageBox()
{
    QVERIFY(OpenSimulatedCamera());
    QJasCentralWindow* pCentral = m_window->CentralWindow();
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(pCentral->GetCurCameraID()));
    QVERIFY(camera);
    QFunction::SetMessageDialogHook(&ShowStyledMessage);
    const QString strPath = m_dir.filePath(QStringLiteral(".hidden.raw"));
    QJasCentralWindow::SetSaveFileNameHook(
        [strPath](QWidget*, const QString&, const QString&, const QString&) { return strPath; });
    const auto restore = qScopeGuard([&] {
        QJasCentralWindow::SetSaveFileNameHook(QJasCentralWindow::SaveFileNameFn());
        QFunction::SetMessageDialogHook(&ShowPlainMessage);
        if (camera->IsRecord())
            pCentral->OnToolBarBtnClicked(JasAction::Record);
        if (int(camera->GetCameraState()) == 2)
            pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    });
    pCentral->OnToolBarBtnClicked(JasAction::LiveView);
    QTRY_COMPARE_WITH_TIMEOUT(int(camera->GetCameraState()), 2, 5000);
    const QStringList cut = ClippedInDialogOf(23);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// The question the program asks before it ends, in the box it asks it in.
void TestJasTextFit::questionBox()
{
    QMessageBoxDlg box(m_window.get());
    box.SetMsgText(QCoreApplication::translate("QJasMainWindow", "Hint"),
                   QCoreApplication::translate("QJasMainWindow", "Exit the client?"), true, 0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QStringList cut = ClippedIn(&box);
    box.reject();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

// The check itself sees a cut text: a label narrower than its text, and
// the same label elided with its whole text as tooltip, which passes.
void TestJasTextFit::checkSeesACutText()
{
    QWidget window;
    auto* pLabel = new QLabel(QStringLiteral("Capturing Mode"), &window);
    pLabel->setFixedWidth(pLabel->sizeHint().width() - 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(ClippedIn(&window).size(), 1);
    pLabel->setToolTip(pLabel->text());
    pLabel->setText(pLabel->fontMetrics().elidedText(pLabel->text(), Qt::ElideRight, pLabel->width()));
    QVERIFY2(ClippedIn(&window).isEmpty(), qPrintable(ClippedIn(&window).join('\n')));
}

QStringList TestJasTextFit::ClippedInDialogOf(int action, const std::function<QStringList(QWidget*)>& fnCheck)
{
    QStringList cut;
    const bool seen = MainWindowDialogs::CatchDialogOf(m_window.get(), action, [&](QWidget* w) {
        for (const QString& c : fnCheck ? fnCheck(w) : ClippedInPages(w))
            cut << w->windowTitle() + QStringLiteral(": ") + c;
    });
    if (!seen)
        cut << QStringLiteral("no dialog for action %1").arg(action);
    return cut;
}

QTEST_MAIN(TestJasTextFit)
#include "tst_JasTextFit.moc"
