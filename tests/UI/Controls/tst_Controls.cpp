// Styled widget library, main program's edition.

#include "QComboBoxEx.h"
#include "QDetailsMessageDlg.h"
#include "QDialogEx.h"
#include "QDockTitleBar.h"
#include "QDockWidgetEx.h"
#include "QFolderSelectWidget.h"
#include "QFramedDialog.h"
#include "QHintAdjustDlg.h"
#include "QImageButton.h"
#include "QLineEditEx.h"
#include "QMainWindowEx.h"
#include "QMenuEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QSaveDoneHintDlg.h"
#include "QScrollAreaEx.h"
#include "QSearchWidget.h"
#include "QCheckBoxEx.h"
#include "QGroupBoxEx.h"
#include "QShowMessageDlg.h"
#include "QSliderEx.h"
#include "QSpinBoxEx.h"
#include "QTitleBar.h"
#include "QTitleBarUbuntu.h"
#include "QTitleMenuButton.h"
#include "QUbuntuCheck.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Delivers one mouse event synchronously, so the target's handlers have run by the time it
// returns. The global position is passed separately because the drag tests move the window under
// the pointer, and both coordinates must be chosen exactly.
void SendMouse(QObject* pTarget, QEvent::Type type, QPoint local, QPoint global,
               Qt::MouseButton button = Qt::LeftButton)
{
    // The buttons state describes what is held after the event: nothing after a release, the given
    // button after a press or during a move. A drag handler that looks at the held buttons would
    // otherwise see no drag.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent ev(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(pTarget, &ev);
}

// The visible label that holds the given text.
QLabel* LabelWithText(QWidget* pRoot, const QString& strText)
{
    // Comparison is exact, so leading blanks count: a title set as "Title" on a dialog has to be
    // looked up as " Title". Hidden labels match too, and with duplicates the first one in the
    // child tree wins.
    for (QLabel* pLabel : pRoot->findChildren<QLabel*>())
        if (pLabel->text() == strText)
            return pLabel;
    return nullptr;
}

// Finds a button by its exact caption, at any depth and whether or not it is shown. The message
// box tests rely on this to get hold of a hidden Cancel or "Show Details" button and then check
// its visibility separately. Returns null when nothing matches, so callers verify the result
// before using it.
QPushButton* ButtonWithText(QWidget* pRoot, const QString& strText)
{
    for (QPushButton* pBtn : pRoot->findChildren<QPushButton*>())
        if (pBtn->text() == strText)
            return pBtn;
    return nullptr;
}

// Where a user's pointer lands on a widget: its centre, in the coordinates
// of its window.
QPoint DrawnCentre(QWidget* pWidget)
{
    // The result is relative to the window, not the screen, which is what both childAt() on the
    // window and a click sent to its window handle expect.
    return pWidget->mapTo(pWidget->window(), pWidget->rect().center());
}

// A click as the pointer makes it: into the window at the place where the
// widget is drawn, so that whatever lies on top there receives it.
void ClickWhereDrawn(QWidget* pWidget)
{
    // The window handle exists only once the window has a native window, so callers show it first,
    // or run this from a timer inside exec().
    QTest::mouseClick(pWidget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, DrawnCentre(pWidget));
}

// The image button whose style sheet draws the given image.
QImageButton* ButtonWithImage(QWidget* pRoot, const QString& strImage)
{
    // The match is a plain substring of the current style sheet. A button that changes its
    // picture, such as maximise to restore, is found only under the picture it has at that moment.
    for (QImageButton* pBtn : pRoot->findChildren<QImageButton*>())
        if (pBtn->styleSheet().contains(strImage))
            return pBtn;
    return nullptr;
}

// The frame on its own: a plain title tile over the content, then, as asked,
// a bottom row and a bottom line, each of a height of its own.
class FramedProbe : public QFramedDialog
{
public:
    // Builds the frame in the constructor and leaves success in m_bBuilt. The heights 20, 10 and 1
    // are fixed so that the test can predict each row's rectangle to the pixel.
    FramedProbe(bool bBottomRow, bool bBottomLine)
    {
        m_pTitle = Tile(20);
        m_pTitleLeft = Tile(20);
        m_pTitleRight = Tile(20);
        m_pTitleLeft->setFixedWidth(6);
        m_pTitleRight->setFixedWidth(6);
        // The content tiles are made before StackFrame is called, which gets only the title tiles
        // and the bottom row as arguments.
        const bool bContent = CreateContent("ProbeLeft", QStringLiteral("#ProbeLeft{background-color:red;}"),
                                            "ProbeMid", QStringLiteral("#ProbeMid{background-color:white;}"),
                                            "ProbeRight", QStringLiteral("#ProbeRight{background-color:red;}"));
        // A null row tells StackFrame that there is no bottom row.
        QHBoxLayout* pBottomRow = nullptr;
        if (bBottomRow) {
            m_pBottom = Tile(10);
            pBottomRow = new QHBoxLayout;
            // Without this the style's default layout margins would surround the tile, and the row
            // would be higher than the 10 pixels the test expects.
            pBottomRow->setContentsMargins(0, 0, 0, 0);
            pBottomRow->addWidget(m_pBottom);
        }
        // StackFrame has no parameter for the line; it is handed over through the base member, so
        // it must be set before that call.
        if (bBottomLine)
            m_pBottomLine = Tile(1);
        // The && keeps StackFrame from running when the content could not be created; m_bBuilt is
        // then false and the test stops at its first check.
        m_bBuilt = bContent && StackFrame(m_pTitleLeft, m_pTitle, m_pTitleRight, pBottomRow);
    }

    // Makes a blank widget of fixed height. The dialog is its parent from the start and so owns
    // it, whether or not it ends up in a layout.
    QWidget* Tile(int nHeight)
    {
        QWidget* pTile = new QWidget(this);
        pTile->setFixedHeight(nHeight);
        return pTile;
    }

    QWidget* m_pTitle = nullptr;
    QWidget* m_pTitleLeft = nullptr;
    QWidget* m_pTitleRight = nullptr;
    QWidget* m_pBottom = nullptr;
    bool m_bBuilt = false;
    using QFramedDialog::m_pBottomLine;
    using QFramedDialog::m_pContentLeft;
    using QFramedDialog::m_pContentMid;
    using QFramedDialog::m_pContentRight;
};

// The details dialog on its own, its buttons on the light strip or not and
// its line shown with the details or not.
class DetailsProbe : public QDetailsMessageDlg
{
public:
    // Goes through the base's building steps in order: create the parts, lay them out, connect the
    // buttons. Each step runs only if the one before succeeded, and the joint result is kept for
    // the test.
    DetailsProbe(bool bButtonBar, bool bWithLine)
        : QDetailsMessageDlg(0, nullptr)
        , m_bWithLine(bWithLine)
    {
        m_bBuilt = CreateParts(100, bButtonBar, QStringLiteral("More"), QStringLiteral("Done"))
            && LayOutParts(10, 5, QStringLiteral("Probe")) && ConnectSlot();
        // The same 300 x 150 that OnBtnDetails passes as the closed size, so one opening and one
        // closing bring the dialog back to where it began.
        setFixedSize(300, 150);
    }

    // Reached by a click on the details button. Closed, the dialog measures 300 x 150; open, it
    // keeps its width and becomes 260 high. The "More" caption must equal the one given to
    // CreateParts, because the test looks for it again after closing.
    void OnBtnDetails() override
    {
        ToggleDetails(m_bWithLine, QStringLiteral("More"), QStringLiteral("Less"), QSize(300, 150), 260);
    }
    void OnBtnClose() override { accept(); }

    // Read at each toggle rather than at construction; it decides whether the line follows the
    // details or stays hidden.
    bool m_bWithLine = false;
    bool m_bBuilt = false;
    using QDetailsMessageDlg::m_pBtnBar;
    using QDetailsMessageDlg::m_pCloseBtn;
    using QDetailsMessageDlg::m_pDetails;
    using QDetailsMessageDlg::m_pDetailsBtn;
    using QDetailsMessageDlg::m_pLine;
    using QDetailsMessageDlg::m_pMsgLabel;
    using QDetailsMessageDlg::m_pUpper;
    using QDetailsMessageDlg::SetTexts;
};

} // namespace

// Qt Test calls the private slots in the order they are declared here. initTestCase runs once at
// the start, cleanup runs after each test and each data row, and a slot whose name ends in _data
// fills the table for the slot of the same name. Reordering the declarations therefore changes the
// run order, which the first test depends on.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Has to stay the first test: it expects the names QImageButton1 and onwards, and any test
    // before it that creates an image button would shift the numbers.
    void imageButtonNamesStartAtOne();
    void imageButtonRules_data();
    void imageButtonRules();
    void imageButtonCheckedSet();
    void imageButtonLockOut();

    void ubuntuText_data();
    void ubuntuText();
    void dialogTitleText();
    void dialogEscapeSwallowed();
    void dialogDragZone_data();
    void dialogDragZone();
    void dialogMaximisedDoesNotMove();
    void dialogCloseSideFollowsUbuntu();
    void dialogUnknownBottomStyle();
    void framedDialogStacksFrame_data();
    void framedDialogStacksFrame();

    void titleBarMaximiseRestore();
    void titleBarDoubleClickZones_data();
    void titleBarDoubleClickZones();
    void titleBarMenuNull();
    void titleMenuButtonFitsName_data();
    void titleMenuButtonFitsName();
    void titleBarMenuNamesReadApart();
    void titleBarMenuHoverEndsWithMenu();
    void titleBarMenuRestsWhileEntryRuns();
    void titleBarButtonsWhereDrawn_data();
    void titleBarButtonsWhereDrawn();
    void dialogCloseWhereDrawn_data();
    void dialogCloseWhereDrawn();
    void mainWindowEscapeSwallowed();

    void dockTitlePressZones_data();
    void dockTitlePressZones();
    void dockVerticalTitleBar();
    void languageChangeRetranslates();

    void messageBoxByType_data();
    void messageBoxByType();
    void messageBoxPlainText();
    void showMessageDetails();
    void showMessageWithoutDetails_data();
    void showMessageWithoutDetails();
    void messageButtonsWhereDrawn();
    void detailsPaneToggles_data();
    void detailsPaneToggles();
    void hintAdjustChoices_data();
    void hintAdjustChoices();
    void toastTimerRestarts();

    void indexSignals();
    void searchWidgetInsideLineEdit();
    void comboWheelIgnored();
    void comboSetCurrentIndexByData_data();
    void comboSetCurrentIndexByData();
    void lineEditFirstClick();
    void lineEditEnterOrder();
    void saveParamOncePerRelease_data();
    void saveParamOncePerRelease();
    void folderWidgetChooser_data();
    void folderWidgetChooser();
};

void TestControls::initTestCase()
{
    // folderWidgetChooser drives the chooser as a QFileDialog widget. A platform dialog would not
    // show up as a visible modal widget, and the test could not answer it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Pins the desktop check to "not Ubuntu", so the results do not depend on the machine the
    // tests run on. Tests that want the Ubuntu look set 1 before they create the window.
    QUbuntuCheck::SetOverride(0);
}

void TestControls::cleanup()
{
    // A failing QCOMPARE returns from the test at once, so a test cannot be relied on to reset the
    // override itself. Doing it here keeps a 1 from leaking into the next test or row.
    QUbuntuCheck::SetOverride(0);
}

// ---- image button -----------------------------------------------------------

void TestControls::imageButtonNamesStartAtOne()
{
    // Runs first: no button exists before it in this process.
    QImageButton first(false);
    QImageButton second(false);
    QCOMPARE(first.objectName(), QStringLiteral("QImageButton1"));
    QCOMPARE(second.objectName(), QStringLiteral("QImageButton2"));
    {
        // Takes number 3 and is destroyed at the closing brace. The number is not handed out
        // again, which is why the next button is expected to be 4 and not 3.
        QImageButton gone(false);
    }
    QImageButton later(false);
    QCOMPARE(later.objectName(), QStringLiteral("QImageButton4"));
}

void TestControls::imageButtonRules_data()
{
    // The expected and absent columns hold fragments of the style sheet, checked with contains().
    // A fragment may stop short of the rule's end, as in the row with the empty hover image.
    QTest::addColumn<bool>("bColor");
    QTest::addColumn<QString>("strHover");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("image mode, all states")
        << false << QStringLiteral("h.png")
        << QStringList{"{border-image:url(n.png) 5; border-width: 5;}", ":hover{border-image:url(h.png) 5; border-width: 5;}",
                       ":pressed{border-image:url(p.png) 5; border-width: 5;}", ":disabled{border-image:url(d.png) 5; border-width: 5;}",
                       "::menu-indicator {top: 80px; left: 80px; width:0px;height:0px;}"}
        << QStringList{};
    QTest::newRow("image mode, empty hover gives no hover rule")
        << false << QString() << QStringList{"{border-image:url(n.png)"} << QStringList{":hover"};
    // In colour mode the strings go into background-color unchanged, so "n.png" appears there as
    // if it were a colour. Only the text of the sheet is checked, not how it is drawn.
    QTest::newRow("colour mode")
        << true << QStringLiteral("#00ff00")
        << QStringList{"{background-color:n.png;}", ":hover{background-color:#00ff00;}"} << QStringList{"border-image"};
}

void TestControls::imageButtonRules()
{
    QFETCH(bool, bColor);
    QFETCH(QString, strHover);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    QImageButton btn(bColor);
    btn.SetBtnImage("n.png", strHover, "p.png", "d.png");
    // The sheet is copied once and every fragment is checked against this copy; on failure
    // QVERIFY2 prints it whole, so the deviating rule can be read from the log.
    const QString sheet = btn.styleSheet();
    for (const QString& part : expected)
        QVERIFY2(sheet.contains(part), qPrintable(sheet));
    for (const QString& part : absent)
        QVERIFY2(!sheet.contains(part), qPrintable(sheet));
    // Every rule is keyed to this button's own name.
    QCOMPARE(sheet.count('#' + btn.objectName()), sheet.count('{'));
}

void TestControls::imageButtonCheckedSet()
{
    QImageButton btn(false);
    btn.SetBtnImage("n.png", "h.png", "p.png", "d.png");
    // An empty hover string drops the hover rule from the sheet now in force, but does not erase
    // the h.png given before.
    btn.SetBtnImage("n.png", QString(), "p.png", "d.png");   // hover stays stored
    QVERIFY(!btn.styleSheet().contains(":hover"));
    // SetCheck rebuilds the sheet from the stored pictures, so the hover rule comes back with
    // h.png. This sheet also differs from the one SetBtnImage writes: it has no menu-indicator
    // rule, and it draws the disabled picture as background-image instead of border-image.
    btn.SetCheck(false);
    QVERIFY(btn.styleSheet().contains(":hover{border-image:url(h.png)"));
    QVERIFY(!btn.styleSheet().contains("menu-indicator"));
    QVERIFY(btn.styleSheet().contains(":disabled{background-image:url(d.png)"));

    // Gives the button a second set of pictures for its checked state. Each click then flips the
    // state, exchanges the set and reports the new state through the signal.
    btn.SetCheckable(true, "cn.png", "ch.png", "cp.png");
    QSignalSpy spy(&btn, SIGNAL(SigButtonClicked(int, bool)));
    btn.click();
    QVERIFY(btn.styleSheet().contains("url(cn.png)"));
    btn.click();
    // The opening bracket matters: "url(n.png)" does not occur inside "url(cn.png)", so the match
    // proves that the normal set is back.
    QVERIFY(btn.styleSheet().contains("url(n.png)"));
    QVERIFY(!btn.styleSheet().contains("cn.png"));
    QCOMPARE(spy.count(), 2);
    // The test gave the button no index, so the signal carries the default of -1.
    QCOMPARE(spy.at(0).at(0).toInt(), -1);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
}

void TestControls::imageButtonLockOut()
{
    QImageButton btn(false);
    // Large enough for the clicks at (10, 10) to land inside the button.
    btn.resize(30, 30);
    btn.show();
    QSignalSpy pressed(&btn, SIGNAL(SigButtonPressed(int)));
    QSignalSpy clicked(&btn, SIGNAL(clicked()));
    // Starts the lock-out. Until its timer ends, the button must neither report a press, nor
    // click, nor look pressed down.
    btn.ControlClickEvent();
    QTest::mouseClick(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(!btn.isDown());
    // The lock-out is the button's own timer; the test stands in for time
    // passing by cutting the running lock-out short.
    auto* pTimer = btn.findChild<QTimer*>();
    // The timer is found by type alone, so the button should have no second QTimer child, or this
    // could pick the wrong one.
    QVERIFY(pTimer);
    QVERIFY(pTimer->isActive());
    QCOMPARE(pTimer->interval(), 200);
    // start(1) also changes the stored interval to 1 ms. The later check for 200 therefore proves
    // that the second ControlClickEvent restarted the timer with its full time and did not merely
    // leave it running.
    pTimer->start(1);
    // A second lock-out restarts the full 200 ms.
    btn.ControlClickEvent();
    QVERIFY(pTimer->isActive());
    QCOMPARE(pTimer->interval(), 200);
    QTest::mouseClick(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 0);
    // The lock-out's end lets the next click through.
    QSignalSpy ended(pTimer, &QTimer::timeout);
    // The 5000 ms are an upper limit for a slow machine; the wait returns as soon as the timer
    // fires.
    QVERIFY(ended.wait(5000));
    QTest::mouseClick(&btn, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(pressed.count(), 1);
}

// ---- dialog base --------------------------------------------------------------

void TestControls::ubuntuText_data()
{
    // Each text imitates a kernel identification line. The rows fix that the word has to appear
    // with its capital U, that another distribution's name does not count, and that an empty text
    // gives false.
    QTest::addColumn<QString>("strText");
    QTest::addColumn<bool>("bUbuntu");
    QTest::newRow("Ubuntu kernel") << "Linux host 5.15.0-91-generic #101-Ubuntu SMP x86_64" << true;
    QTest::newRow("Debian kernel") << "Linux host 6.1.0-13-amd64 #1 SMP Debian 6.1.55-1 x86_64" << false;
    QTest::newRow("lower case does not count") << "Linux host #1 ubuntu x86_64" << false;
    QTest::newRow("empty") << "" << false;
}

void TestControls::ubuntuText()
{
    QFETCH(QString, strText);
    QFETCH(bool, bUbuntu);
    QCOMPARE(QUbuntuCheck::TextNamesUbuntu(strText), bUbuntu);
}

void TestControls::dialogTitleText()
{
    QDialogEx dlg(0);
    QString title = QStringLiteral("Force IP");
    // The title is passed by reference and gets a blank put in front of it, in the caller's own
    // variable as well as on the dialog.
    dlg.SetTitleText(title);
    QCOMPARE(title, QStringLiteral(" Force IP"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral(" Force IP"));
    // Passing the same variable again adds another blank, so it now has two. A caller that sets a
    // title repeatedly has to start from a fresh string each time.
    dlg.SetTitleText(title);
    QCOMPARE(title, QStringLiteral("  Force IP"));
    QVERIFY(LabelWithText(&dlg, QStringLiteral("  Force IP")));
}

void TestControls::dialogEscapeSwallowed()
{
    // Bottom style 2 brings a Cancel button, which the last step needs to show that only the
    // Escape way out is closed.
    QDialogEx dlg(2);
    QSignalSpy rejected(&dlg, SIGNAL(rejected()));
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    QCOMPARE(rejected.count(), 0);
    // Cancel of the bottom bar still rejects.
    QTest::mouseClick(dlg.findChild<QPushButtonEx*>(), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
}

void TestControls::dialogDragZone_data()
{
    // All rows use the same 40 by 25 pixel drag; bMoves says whether the press point lets it move
    // the dialog. The third point is as high up as the title row, yet must not start a move.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("bMoves");
    QTest::newRow("title row") << QPoint(150, 12) << true;
    QTest::newRow("below the title row") << QPoint(150, 80) << false;
    QTest::newRow("close corner") << QPoint(10, 10) << false;
}

void TestControls::dialogDragZone()
{
    QFETCH(QPoint, press);
    QFETCH(bool, bMoves);
    QDialogEx dlg(0);
    dlg.resize(400, 200);
    dlg.move(100, 100);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Read back after the window is exposed, because the window manager may have placed it
    // somewhere other than (100, 100). Every expected position below is relative to this one.
    const QPoint start = dlg.pos();
    QSignalSpy moved(&dlg, SIGNAL(SigMoveDialog(QPoint)));
    SendMouse(&dlg, QEvent::MouseButtonPress, press, start + press);
    // With the dialog at (100, 100) and a press at (150, 12), the pointer ends at (290, 137).
    // Taking off the press point gives (140, 125), the new top left corner and the value the
    // signal carries.
    const QPoint global = start + press + QPoint(40, 25);
    SendMouse(&dlg, QEvent::MouseMove, press + QPoint(40, 25), global);
    // The signal comes for each row, even where the dialog stays put. Only the move itself depends
    // on where the press was.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toPoint(), global - press);
    QCOMPARE(dlg.pos(), bMoves ? start + QPoint(40, 25) : start);
    SendMouse(&dlg, QEvent::MouseButtonRelease, press, global);
    // SendMouse still reports the left button as held here, so the dialog can stay where it is
    // only if the release ended the drag.
    SendMouse(&dlg, QEvent::MouseMove, press, start + press + QPoint(80, 80));
    QCOMPARE(dlg.pos(), bMoves ? start + QPoint(40, 25) : start);
}

void TestControls::dialogMaximisedDoesNotMove()
{
    QDialogEx dlg(0);
    dlg.showMaximized();
    QVERIFY(dlg.isMaximized());
    const QPoint start = dlg.pos();
    QSignalSpy moved(&dlg, SIGNAL(SigMoveDialog(QPoint)));
    // A point in the title row, which would start a drag on a dialog of normal size. Maximised,
    // the dialog must not even send the move signal, unlike a press outside the title row.
    SendMouse(&dlg, QEvent::MouseButtonPress, QPoint(150, 10), start + QPoint(150, 10));
    SendMouse(&dlg, QEvent::MouseMove, QPoint(190, 50), start + QPoint(190, 50));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(dlg.pos(), start);
}

void TestControls::dialogCloseSideFollowsUbuntu()
{
    for (int nUbuntu : {0, 1}) {
        // Set before the dialog is constructed, so that the dialog is built for the chosen
        // desktop.
        QUbuntuCheck::SetOverride(nUbuntu);
        QDialogEx dlg(0);
        QString title = QStringLiteral("Title");
        dlg.SetTitleText(title);
        dlg.resize(400, 200);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QImageButton* pClose = dlg.findChild<QImageButton*>();
        // title now holds " Title", since SetTitleText changed it, and so matches the label's text
        // exactly.
        QLabel* pLabel = LabelWithText(&dlg, title);
        QVERIFY(pClose && pLabel);
        // The close button stands left of the title exactly when the desktop counts as Ubuntu, and
        // right of it otherwise.
        QCOMPARE(pClose->x() < pLabel->x(), nUbuntu == 1);
        // The close button closes (and so rejects) the dialog.
        QSignalSpy rejected(&dlg, SIGNAL(rejected()));
        QTest::mouseClick(pClose, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(rejected.count(), 1);
    }
}

void TestControls::dialogUnknownBottomStyle()
{
    // 7 is no known bottom style, so building fails and IsBuilt() says so. The calls that follow
    // must still be harmless on such a half-built dialog: setting a title, a layout or a null
    // layout, showing it and pressing Escape.
    QDialogEx dlg(7);
    QVERIFY(!dlg.IsBuilt());
    QString title = QStringLiteral("x");
    dlg.SetTitleText(title);
    dlg.SetLayoutEx(new QVBoxLayout);
    dlg.SetLayoutEx(nullptr);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    // The counterpart: a known style builds and offers its OK button.
    QDialogEx good(2);
    QVERIFY(good.IsBuilt());
    QVERIFY(good.GetOKBtn());
}

void TestControls::framedDialogStacksFrame_data()
{
    QTest::addColumn<bool>("bBottomRow");
    QTest::addColumn<bool>("bBottomLine");
    QTest::newRow("title and content only") << false << false;
    QTest::newRow("bottom row and bottom line") << true << true;
    QTest::newRow("bottom line only") << false << true;
}

// The rows stand top to bottom without gaps over the whole window: title,
// content between its one-pixel side lines, bottom row, bottom line; the
// caller's layout fills the content tile, and Escape leaves the window open.
void TestControls::framedDialogStacksFrame()
{
    QFETCH(bool, bBottomRow);
    QFETCH(bool, bBottomLine);
    FramedProbe dlg(bBottomRow, bBottomLine);
    QVERIFY(dlg.m_bBuilt);
    // Created without a parent on purpose. Installing the layout on the content tile gives the
    // widget that tile as its parent, which the check below confirms.
    QWidget* pInside = new QWidget;
    QVBoxLayout* pLayout = new QVBoxLayout;
    pLayout->addWidget(pInside);
    dlg.SetLayoutEx(pLayout);
    // A null layout must be ignored; the layout set just before stays in place.
    dlg.SetLayoutEx(nullptr);
    QCOMPARE(pInside->parentWidget(), dlg.m_pContentMid);
    QCOMPARE(dlg.m_pContentMid->layout(), static_cast<QLayout*>(pLayout));
    QCOMPARE(dlg.m_pContentMid->objectName(), QStringLiteral("ProbeMid"));
    dlg.resize(200, 120);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // The title has what the two 6 pixel side tiles leave of the 200 pixel width: 200 - 6 - 6 =
    // 188.
    QCOMPARE(dlg.m_pTitle->geometry(), QRect(6, 0, 188, 20));
    // Of the 120 pixels of height the title takes 20, which leaves 100 for the rest. With both
    // bottom parts nBottom is 11: the content is 89 high, the bottom row starts at 109 and the
    // line stands at 119. With the line alone the content is 99 high.
    const int nBottom = (bBottomRow ? 10 : 0) + (bBottomLine ? 1 : 0);
    QCOMPARE(dlg.m_pContentMid->geometry(), QRect(1, 20, 198, 100 - nBottom));
    QCOMPARE(dlg.m_pContentLeft->geometry(), QRect(0, 20, 1, 100 - nBottom));
    QCOMPARE(dlg.m_pContentRight->geometry(), QRect(199, 20, 1, 100 - nBottom));
    if (bBottomRow)
        QCOMPARE(dlg.m_pBottom->geometry(), QRect(0, 120 - nBottom, 200, 10));
    if (bBottomLine)
        QCOMPARE(dlg.m_pBottomLine->geometry(), QRect(0, 119, 200, 1));

    QSignalSpy rejected(&dlg, SIGNAL(rejected()));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    QCOMPARE(rejected.count(), 0);
}

// ---- main window and title bars -------------------------------------------

void TestControls::titleBarMaximiseRestore()
{
    QMainWindowEx wnd;
    wnd.show();
    const QRect normal(120, 90, 800, 600);
    // Set after show(), so that the restore below has a known rectangle to return to.
    wnd.setGeometry(normal);
    QTitleBar* pBar = wnd.findChild<QTitleBar*>();
    QVERIFY(pBar);
    QVERIFY(!wnd.findChild<QTitleBarUbuntu*>());
    // Minimise, maximise/restore and close, in that order.
    QList<QImageButton*> buttons = pBar->findChildren<QImageButton*>();
    // findChildren lists children in the order they were added to the bar, so index 1 being the
    // maximise button depends on the bar creating its buttons in that order.
    QCOMPARE(buttons.size(), 3);
    QImageButton* pMax = buttons.at(1);
    QVERIFY(pMax->styleSheet().contains("dialog/max.png"));
    QSignalSpy spy(pBar, SIGNAL(SigTitleButtonClicked(int)));

    QTest::mouseClick(pMax, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Maximised means the screen's available area, which leaves out panels and docks, and not the
    // full screen.
    QCOMPARE(wnd.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    QVERIFY(pMax->styleSheet().contains("dialog/recovery.png"));
    // The size grip is switched off while maximised and comes back on restore.
    QVERIFY(!wnd.isSizeGripEnabled());

    // A drag on the bar of the maximised window does nothing.
    const QPoint before = wnd.pos();
    // The global x is 6 more than the window's left edge plus the bar's own x, so bar point 300 is
    // given as window point 306. The later drag uses the same offset.
    SendMouse(pBar, QEvent::MouseButtonPress, QPoint(300, 10), before + QPoint(306, 10));
    SendMouse(pBar, QEvent::MouseMove, QPoint(350, 60), before + QPoint(356, 60));
    QCOMPARE(wnd.pos(), before);

    QTest::mouseClick(pMax, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(wnd.geometry(), normal);
    QVERIFY(pMax->styleSheet().contains("dialog/max.png"));
    QVERIFY(wnd.isSizeGripEnabled());
    QCOMPARE(spy.count(), 2);
    // The signal tells the two clicks on the same button apart: 0 when it maximises, 1 when it
    // restores.
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);

    // Back to normal, the bar drags the window again.
    SendMouse(pBar, QEvent::MouseButtonPress, QPoint(300, 10), wnd.pos() + QPoint(306, 10));
    SendMouse(pBar, QEvent::MouseMove, QPoint(350, 60), wnd.pos() + QPoint(356, 60));
    // The window's corner goes to the global pointer minus the press point in the bar. From (120,
    // 90) the pointer reaches (476, 150); less (300, 10) that is (176, 140), which is 56 and 50
    // pixels on. The extra 6 in x comes from the offset between bar and window.
    QCOMPARE(wnd.pos(), normal.topLeft() + QPoint(56, 50));
}

void TestControls::titleBarDoubleClickZones_data()
{
    // nSignal is the number the bar sends: 0 for maximise, 1 for restore, 2 for minimise, 3 for
    // close. Only the standard bar has an icon zone that closes; x = 34 already lies outside it.
    QTest::addColumn<int>("nUbuntu");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("nSignal");
    QTest::newRow("standard bar, icon zone closes") << 0 << QPoint(5, 5) << 3;
    QTest::newRow("standard bar, elsewhere maximises") << 0 << QPoint(400, 10) << 0;
    QTest::newRow("standard bar, just right of icon zone") << 0 << QPoint(34, 5) << 0;
    QTest::newRow("Ubuntu bar, top left maximises") << 1 << QPoint(5, 5) << 0;
    QTest::newRow("Ubuntu bar, elsewhere maximises") << 1 << QPoint(400, 10) << 0;
}

void TestControls::titleBarDoubleClickZones()
{
    QFETCH(int, nUbuntu);
    QFETCH(QPoint, pos);
    QFETCH(int, nSignal);
    QUbuntuCheck::SetOverride(nUbuntu);
    QMainWindowEx wnd;
    wnd.setGeometry(100, 100, 800, 600);
    wnd.show();
    // Only one of the two bar classes is expected in a window, so a null here means that the
    // window was built for the other desktop.
    QWidget* pBar = nUbuntu ? static_cast<QWidget*>(wnd.findChild<QTitleBarUbuntu*>())
                            : static_cast<QWidget*>(wnd.findChild<QTitleBar*>());
    QVERIFY(pBar);
    QSignalSpy spy(pBar, SIGNAL(SigTitleButtonClicked(int)));
    QTest::mouseDClick(pBar, Qt::LeftButton, Qt::NoModifier, pos);
    // QTest::mouseDClick also sends the presses and releases that belong to a double click. A
    // count of one shows that those single presses send nothing.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), nSignal);
    QCOMPARE(wnd.isVisible(), nSignal != 3);
    // A second double click at the same point has to undo the first. Rows that close the window
    // skip this.
    if (nSignal == 0) {
        QTest::mouseDClick(pBar, Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(spy.at(1).at(0).toInt(), 1);
        QCOMPARE(wnd.geometry(), QRect(100, 100, 800, 600));
    }
    // Only the left button counts on the standard bar; any on Ubuntu.
    QTest::mouseDClick(pBar, Qt::RightButton, Qt::NoModifier, QPoint(400, 10));
    // Worked through the rows: 1 for the icon zone that closed the window, 2 for the standard bar
    // that maximised and restored, and 3 for the Ubuntu bar, where the right button's double click
    // adds one.
    QCOMPARE(spy.count(), (nSignal == 0 ? 2 : 1) + nUbuntu);
}

void TestControls::titleBarMenuNull()
{
    QMainWindowEx wnd;
    // A null menu gives no button; the null result is the caller's only sign of it.
    QCOMPARE(wnd.AddTitleBarMenu(QStringLiteral("File"), nullptr), static_cast<QImageButton*>(nullptr));
    QMenuEx menu;
    QImageButton* pBtn = wnd.AddTitleBarMenu(QStringLiteral("File"), &menu);
    QVERIFY(pBtn);
    QCOMPARE(pBtn->menu(), &menu);
    QCOMPARE(pBtn->sizeHint(), QSize(65, 30));
    QVERIFY(pBtn->styleSheet().contains("menu-indicator"));
    QString title = QStringLiteral("DRUX CAPTURE 1.0.0");
    wnd.SetTitleText(title);
    // Unlike QDialogEx, the main window leaves the caller's string alone. It sets the window title
    // only and shows the text in no label.
    QCOMPARE(title, QStringLiteral("DRUX CAPTURE 1.0.0"));
    QCOMPARE(wnd.windowTitle(), title);
    QVERIFY(!LabelWithText(&wnd, title));
}

void TestControls::titleMenuButtonFitsName_data()
{
    QTest::addColumn<QString>("strName");
    QTest::newRow("short name keeps 65 x 30") << "File";
    QTest::newRow("long name widens its button") << "Camera Settings and More";
}

// A menu button alone: 30 high, at least 65 wide and 8 pixels either side of
// its name; it opens its menu and never takes the focus.
void TestControls::titleMenuButtonFitsName()
{
    QFETCH(QString, strName);
    QMenuEx menu;
    // The button is created without a parent, so the test owns it through the scoped pointer. It
    // is declared after the menu and therefore destroyed first, never outliving the menu it refers
    // to.
    QScopedPointer<QImageButton> pBtn(QTitleMenuButton::Create(strName, &menu));
    QVERIFY(pBtn);
    const int nText = pBtn->fontMetrics().horizontalAdvance(strName);
    // A name 30 pixels wide needs 46 with its padding and stays at 65; one of 120 pixels gives
    // 136.
    QCOMPARE(pBtn->sizeHint(), QSize(qMax(65, nText + 16), 30));
    // With both hints equal, a layout has no reason to squeeze the button below the width its name
    // needs.
    QCOMPARE(pBtn->minimumSizeHint(), pBtn->sizeHint());
    QCOMPARE(pBtn->text(), strName);
    QCOMPARE(pBtn->menu(), &menu);
    QCOMPARE(pBtn->focusPolicy(), Qt::NoFocus);
    QVERIFY(pBtn->isFlat());
    QVERIFY(pBtn->styleSheet().contains("navigation/navigation_hov.png"));
}

void TestControls::titleBarMenuNamesReadApart()
{
    QMainWindowEx wnd;
    QMenuEx menus[4];
    const QStringList names{"File", "Camera", "Setting", "Tool"};
    QList<QImageButton*> buttons;
    for (int i = 0; i < names.size(); ++i)
        buttons << wnd.AddTitleBarMenu(names.at(i), &menus[i]);
    wnd.resize(900, 300);
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    // The buttons sit side by side, 30 high and at least 65 wide; each name
    // keeps 8 pixels on either side, so two names never run together.
    auto check = [&]() {
        // Returns an empty string when every button fits and otherwise a description of the first
        // that does not. Compared with QString(), a failure thus prints the offending button with
        // its numbers.
        for (int i = 0; i < buttons.size(); ++i) {
            QImageButton* pBtn = buttons.at(i);
            const int nText = pBtn->fontMetrics().horizontalAdvance(pBtn->text());
            if (pBtn->height() != 30 || pBtn->width() < 65 || nText + 16 > pBtn->width())
                return QStringLiteral("%1: %2 x %3, text %4")
                    .arg(pBtn->text())
                    .arg(pBtn->width())
                    .arg(pBtn->height())
                    .arg(nText);
            // QRect::right() is the last pixel inside the rectangle, x + width - 1. A button at 0
            // that is 65 wide ends at 64, so its neighbour has to start at 65.
            if (i > 0 && pBtn->x() != buttons.at(i - 1)->geometry().right() + 1)
                return QStringLiteral("%1 does not follow its neighbour").arg(pBtn->text());
        }
        return QString();
    };
    QCOMPARE(check(), QString());
    QCOMPARE(buttons.first()->size(), QSize(65, 30));
    // A longer name after a language change widens its own button.
    buttons[1]->setText(QStringLiteral("Camera Settings and More"));
    // The new width arrives with a later layout pass, so the check is repeated while events are
    // processed.
    QTRY_COMPARE(check(), QString());
    QVERIFY(buttons[1]->width() > 65);
}

void TestControls::titleBarMenuHoverEndsWithMenu()
{
    QMainWindowEx wnd;
    QMenuEx menu;
    menu.addAction(QStringLiteral("Entry"));
    QImageButton* pBtn = wnd.AddTitleBarMenu(QStringLiteral("Camera"), &menu);
    wnd.resize(600, 300);
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    QTest::mouseMove(pBtn, pBtn->rect().center());
    // The hover state follows from an enter event that may reach the button only through the event
    // loop, hence the retry.
    QTRY_VERIFY(pBtn->underMouse());
    // While the menu is open the pointer goes elsewhere and the menu closes
    // there (a click outside it, or Escape).
    const QPoint away = wnd.mapToGlobal(QPoint(300, 250));
    // A click on the button does not return while its menu is open, so closing the menu has to be
    // arranged beforehand. aboutToShow comes before the menu is up; the zero timer moves the
    // closing into the menu's own event loop.
    connect(&menu, &QMenu::aboutToShow, &menu, [&]() {
        QTimer::singleShot(0, &menu, [&]() {
            QCursor::setPos(away);
            menu.close();
        });
    });
    // Returns only after the timer above has closed the menu, so the state can be checked directly
    // afterwards.
    QTest::mouseClick(pBtn, Qt::LeftButton);
    QVERIFY(!menu.isVisible());
    // The button gets no ordinary leave event while the menu holds the pointer. It must still
    // notice that the pointer is gone, or it would keep its hover look.
    QTRY_VERIFY(!pBtn->underMouse());
    QVERIFY(!pBtn->isDown());
}

void TestControls::titleBarMenuRestsWhileEntryRuns()
{
    QMainWindowEx wnd;
    QMenuEx menu;
    QAction* pEntry = menu.addAction(QStringLiteral("Entry"));
    QImageButton* pBtn = wnd.AddTitleBarMenu(QStringLiteral("Setting"), &menu);
    wnd.resize(600, 300);
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    const QPoint away = wnd.mapToGlobal(QPoint(300, 250));
    // The reference picture needs the button without hover, so the pointer is parked over the
    // content and the state awaited before grabbing.
    QCursor::setPos(away);
    QTRY_VERIFY(!pBtn->underMouse());
    const QImage rest = pBtn->grab().toImage();
    // The chosen entry opens a modal dialog, as "Feature" and "Option" do;
    // the button is looked at while it runs.
    QImage during;
    // The dialog's exec() blocks inside the triggered handler. The zero timer runs in that inner
    // loop, takes the picture while the entry is still busy, and then ends the dialog so that the
    // test can go on.
    connect(pEntry, &QAction::triggered, &wnd, [&]() {
        QDialog dlg(&wnd);
        QTimer::singleShot(0, &dlg, [&]() {
            during = pBtn->grab().toImage();
            dlg.reject();
        });
        dlg.exec();
    });
    // Chooses the entry by keyboard from inside the open menu, with the pointer already moved away
    // so that hovering is no excuse for a different look.
    connect(&menu, &QMenu::aboutToShow, &menu, [&]() {
        QTimer::singleShot(0, &menu, [&]() {
            QCursor::setPos(away);
            menu.setActiveAction(pEntry);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
    });
    QTest::mouseMove(pBtn, pBtn->rect().center());
    QTRY_VERIFY(pBtn->underMouse());
    QTest::mouseClick(pBtn, Qt::LeftButton);
    // A null picture would mean that the entry was never triggered and the comparison below had
    // nothing to compare.
    QVERIFY(!during.isNull());
    QVERIFY(during == rest);
}

void TestControls::titleBarButtonsWhereDrawn_data()
{
    QTest::addColumn<int>("nUbuntu");
    QTest::addColumn<QString>("strImage");
    QTest::addColumn<int>("nSignal");
    for (int nUbuntu : {0, 1}) {
        const char* pBar = nUbuntu ? "Ubuntu bar" : "standard bar";
        // nSignal is both the number the bar must send and the key to the window's expected state
        // after the click.
        QTest::addRow("%s, minimise", pBar) << nUbuntu << "dialog/min.png" << 2;
        QTest::addRow("%s, maximise", pBar) << nUbuntu << "dialog/max.png" << 0;
        QTest::addRow("%s, close", pBar) << nUbuntu << "dialog/title_close.png" << 3;
    }
}

// The buttons answer the pointer where they are drawn: nothing of the bar
// lies over them, so they show their hover look and take the click.
void TestControls::titleBarButtonsWhereDrawn()
{
    QFETCH(int, nUbuntu);
    QFETCH(QString, strImage);
    QFETCH(int, nSignal);
    QUbuntuCheck::SetOverride(nUbuntu);
    QMainWindowEx wnd;
    wnd.setGeometry(100, 100, 800, 600);
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    QWidget* pBar = nUbuntu ? static_cast<QWidget*>(wnd.findChild<QTitleBarUbuntu*>())
                            : static_cast<QWidget*>(wnd.findChild<QTitleBar*>());
    QVERIFY(pBar);
    QImageButton* pBtn = ButtonWithImage(pBar, strImage);
    QVERIFY(pBtn);
    // childAt returns the topmost child at that point, so a label or spacer laid over the button
    // would be found in its place.
    QCOMPARE(wnd.childAt(DrawnCentre(pBtn)), static_cast<QWidget*>(pBtn));
    // The pointer comes from the content area onto the button.
    QTest::mouseMove(wnd.windowHandle(), QPoint(400, 300));
    QTest::mouseMove(wnd.windowHandle(), DrawnCentre(pBtn));
    QTRY_VERIFY(pBtn->underMouse());

    QSignalSpy spy(pBar, SIGNAL(SigTitleButtonClicked(int)));
    ClickWhereDrawn(pBtn);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), nSignal);
    // The signal alone is not enough; the window has to act on it. For maximise only a change of
    // geometry is asked for, since the exact rectangle is checked in titleBarMaximiseRestore.
    if (nSignal == 2)
        QVERIFY(wnd.isMinimized());
    else if (nSignal == 3)
        QVERIFY(!wnd.isVisible());
    else
        QVERIFY(wnd.geometry() != QRect(100, 100, 800, 600));
}

void TestControls::dialogCloseWhereDrawn_data()
{
    QTest::addColumn<int>("nUbuntu");
    QTest::addColumn<int>("nBottomStyle");
    // Two desktops times three bottom styles give six rows, so the close button is tried with each
    // bottom part on both sides.
    for (int nUbuntu : {0, 1})
        for (int nStyle : {0, 1, 2})
            QTest::addRow("%s, bottom style %d", nUbuntu ? "Ubuntu" : "standard", nStyle) << nUbuntu << nStyle;
}

void TestControls::dialogCloseWhereDrawn()
{
    QFETCH(int, nUbuntu);
    QFETCH(int, nBottomStyle);
    QUbuntuCheck::SetOverride(nUbuntu);
    QDialogEx dlg(nBottomStyle);
    dlg.resize(400, 300);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QImageButton* pClose = ButtonWithImage(&dlg, QStringLiteral("dialog/title_close.png"));
    QVERIFY(pClose);
    QCOMPARE(dlg.childAt(DrawnCentre(pClose)), static_cast<QWidget*>(pClose));
    QSignalSpy rejected(&dlg, SIGNAL(rejected()));
    ClickWhereDrawn(pClose);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(rejected.count(), 1);
}

void TestControls::mainWindowEscapeSwallowed()
{
    QMainWindowEx wnd;
    wnd.show();
    QTest::keyClick(&wnd, Qt::Key_Escape);
    QVERIFY(wnd.isVisible());
    QCOMPARE(wnd.objectName(), QStringLiteral("QMainWindowEx"));
    // findChild compares object names letter by letter, so the spelling here has to stay the same
    // as the one the window sets.
    QVERIFY(wnd.findChild<QWidget*>("MianContentRight"));
}

// ---- docks ----------------------------------------------------------------

void TestControls::dockTitlePressZones_data()
{
    QTest::addColumn<int>("nX");
    QTest::addColumn<bool>("bAccepted");
    QTest::addColumn<bool>("bCloses");
    // Bar 300 pixels wide: the rightmost 23 pixels close, 49 to 37 from the
    // right edge swallow the press, the rest drags.
    QTest::newRow("right edge closes") << 299 << true << true;
    // Positions count from 0 to 299. The close zone starts at 300 - 23 = 277, and the swallowed
    // zone runs from 300 - 49 = 251 to 300 - 37 = 263. The rows probe both ends of each and the
    // pixels just outside on the left.
    QTest::newRow("leftmost of the close zone") << 277 << true << true;
    QTest::newRow("just left of the close zone drags") << 276 << false << false;
    QTest::newRow("swallowed zone, right end") << 263 << true << false;
    QTest::newRow("swallowed zone, left end") << 251 << true << false;
    QTest::newRow("left of the swallowed zone drags") << 250 << false << false;
    QTest::newRow("title drags") << 40 << false << false;
}

void TestControls::dockTitlePressZones()
{
    QFETCH(int, nX);
    QFETCH(bool, bAccepted);
    QFETCH(bool, bCloses);
    QDockWidgetEx dock;
    QDockTitleBar* pBar = new QDockTitleBar(&dock);
    dock.setTitleBarWidget(pBar);
    dock.resize(300, 200);
    dock.show();
    // Sets the width that the zone positions are worked out from, whatever size the dock's layout
    // gave the bar.
    pBar->resize(300, 29);
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(nX, 10), QPointF(nX, 10), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
    // Starts from accepted, so a false afterwards can only come from the bar ignoring the press.
    // An ignored press is what lets the dock widget take over and drag.
    ev.setAccepted(true);
    // Straight to the bar, so that an ignored press is not passed on.
    static_cast<QObject*>(pBar)->event(&ev);
    QCOMPARE(ev.isAccepted(), bAccepted);
    QCOMPARE(dock.isVisible(), !bCloses);
}

void TestControls::dockVerticalTitleBar()
{
    QDockWidgetEx dock;
    // The feature is added before the bar is made and asked for its size, since the bar's shape
    // depends on it.
    dock.setFeatures(dock.features() | QDockWidget::DockWidgetVerticalTitleBar);
    QDockTitleBar* pBar = new QDockTitleBar(&dock);
    dock.setTitleBarWidget(pBar);
    QCOMPARE(pBar->minimumSizeHint(), QSize(17, 200));
    dock.show();
    pBar->resize(29, 300);
    // On a vertical bar the zones run along the height, with the close zone at the top: y = 3
    // closes, though x = 10 is nowhere near a side edge.
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(10, 3), QPointF(10, 3), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
    // QWidget::event is protected, while the same virtual function is public in QObject; the cast
    // opens the way to the bar's own handler.
    static_cast<QObject*>(pBar)->event(&ev);
    QVERIFY(ev.isAccepted());
    QVERIFY(!dock.isVisible());
}

void TestControls::languageChangeRetranslates()
{
    QDockWidgetEx dock;
    QDockTitleBar bar(&dock);
    QImageButton* pClose = bar.findChild<QImageButton*>();
    QVERIFY(pClose);
    QCOMPARE(pClose->toolTip(), QStringLiteral("Close"));
    // These are all created before the translator is installed, so their texts can change only if
    // each widget reacts to the language change event.
    QDialogEx dlg(2);
    QHintAdjustDlg hint(nullptr, QStringLiteral("Hint"), QStringLiteral("text"));
    QSaveDoneHintDlg toast(nullptr, QStringLiteral("Saved."), QStringLiteral("/tmp"));
    QTranslator translator;
    // The translation file has to lie next to the test program; without it the test fails here.
    QVERIFY(translator.load(QStringLiteral("VOVI_zu.qm"), QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&translator);
    // The change reaches the widgets through posted events, so they are processed before any text
    // is compared. The same holds after the translator is removed.
    QCoreApplication::processEvents();
    QCOMPARE(pClose->toolTip(), QString::fromUtf8("\u5173\u95ed"));
    QVERIFY(ButtonWithText(&dlg, QString::fromUtf8("\u786e\u5b9a")));
    QVERIFY(ButtonWithText(&dlg, QString::fromUtf8("\u53d6\u6d88")));
    QVERIFY(ButtonWithText(&hint, QString::fromUtf8("\u5ffd\u7565")));
    QVERIFY(ButtonWithText(&toast, QString::fromUtf8("\u67e5\u770b")));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    QCOMPARE(pClose->toolTip(), QStringLiteral("Close"));
    QVERIFY(ButtonWithText(&dlg, QStringLiteral("Cancel")));
    QVERIFY(ButtonWithText(&hint, QStringLiteral("Ignore")));
    toast.done(QDialog::Accepted);
}

// ---- message dialogs --------------------------------------------------------

void TestControls::messageBoxByType_data()
{
    // Type 0 shows no icon, types 1 and 2 do. Type 2 also has blanks around its OK caption, and
    // since lookups compare exactly, the test has to expect them.
    QTest::addColumn<int>("nType");
    QTest::addColumn<bool>("bCancel");
    QTest::addColumn<bool>("bIcon");
    QTest::addColumn<QString>("strOk");
    QTest::newRow("information without cancel") << 0 << false << false << "OK";
    QTest::newRow("error with cancel") << 1 << true << true << "OK";
    QTest::newRow("warning") << 2 << false << true << " OK ";
}

void TestControls::messageBoxByType()
{
    QFETCH(int, nType);
    QFETCH(bool, bCancel);
    QFETCH(bool, bIcon);
    QFETCH(QString, strOk);
    QMessageBoxDlg dlg;
    dlg.SetMsgText(QStringLiteral("Title"), QStringLiteral("Something happened."), bCancel, nType);
    QCOMPARE(dlg.size(), QSize(414, 210));
    QPushButtonExColor* pOk = dlg.findChild<QPushButtonExColor*>();
    QVERIFY(pOk);
    QCOMPARE(pOk->text(), strOk);
    QVERIFY(pOk->isDefault());
    QPushButtonEx* pCancel = ButtonWithText(&dlg, QStringLiteral("Cancel")) ? qobject_cast<QPushButtonEx*>(
                                 ButtonWithText(&dlg, QStringLiteral("Cancel"))) : nullptr;
    QVERIFY(pCancel);
    // The Cancel button exists in each box and is merely hidden when not wanted. isVisibleTo asks
    // whether it would show once the dialog does, which works before show().
    QCOMPARE(pCancel->isVisibleTo(&dlg), bCancel);
    QLabel* pMsg = LabelWithText(&dlg, QStringLiteral("Something happened."));
    QVERIFY(pMsg);
    // The icon sits left of the message in the same row.
    QLabel* pIcon = nullptr;
    // Expects the row to hold just two labels, so whichever is not the message is the icon.
    for (QLabel* pLabel : pMsg->parentWidget()->findChildren<QLabel*>())
        if (pLabel != pMsg)
            pIcon = pLabel;
    QVERIFY(pIcon);
    QCOMPARE(pIcon->isVisibleTo(&dlg), bIcon);
    // Holds for type 0 as well, whose icon is hidden but still has its picture.
    QVERIFY(!pIcon->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(dlg.windowTitle(), QStringLiteral(" Title"));

    // OK accepts; Enter reaches OK too.
    dlg.show();
    // exec() blocks, so the click is queued first and fires inside the dialog's own loop.
    QTimer::singleShot(0, pOk, [pOk] { QTest::mouseClick(pOk, Qt::LeftButton); });
    QCOMPARE(dlg.exec(true), int(QDialog::Accepted));
    // Escape does nothing; Enter reaches the visible OK, never the hidden
    // buttons of the base's one-pixel bottom row.
    if (bCancel)
        return;
    QTimer::singleShot(0, &dlg, [&dlg] {
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QTest::keyClick(&dlg, Qt::Key_Return);
        // If Enter did not reach OK, the dialog would stay open and exec() would never return.
        // Ending it with -1 turns that hang into a failed comparison.
        if (dlg.isVisible())
            dlg.done(-1);
    });
    QCOMPARE(dlg.exec(false), int(QDialog::Accepted));
}

void TestControls::messageBoxPlainText()
{
    QMessageBoxDlg dlg;
    // Text with markup must appear letter for letter. The lookup proves that the label keeps the
    // raw string, the format check that it is not interpreted as rich text.
    const QString text = QStringLiteral("<b>cam</b><img src=x>");
    dlg.SetMsgText(QStringLiteral("T"), text, false, 1);
    QLabel* pMsg = LabelWithText(&dlg, text);
    QVERIFY(pMsg);
    QCOMPARE(pMsg->textFormat(), Qt::PlainText);
}

void TestControls::showMessageDetails()
{
    QShowMessageDlg dlg(nullptr, 0);
    QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    // The arguments are the message, the details, the title and the type. The non-empty details
    // are what makes the "Show Details" button appear.
    dlg.SetInfo(QStringLiteral("Failed."), QStringLiteral("Error code:0x80000003"), QStringLiteral("t"), 1);
    QPushButton* pDetails = ButtonWithText(&dlg, QStringLiteral("Show Details"));
    QVERIFY(pDetails);
    QVERIFY(pDetails->isVisibleTo(&dlg));
    QVERIFY(ButtonWithText(&dlg, QStringLiteral("Close")));
    QTextEdit* pText = dlg.findChild<QTextEdit*>();
    QVERIFY(pText && !pText->isVisibleTo(&dlg));
    QCOMPARE(dlg.size(), QSize(414, 210));
    pDetails->click();
    // The open pane adds 130 pixels of height, 210 to 340, and the width stays. The second click
    // has to take back exactly this.
    QCOMPARE(dlg.size(), QSize(414, 340));
    QVERIFY(pText->isVisibleTo(&dlg));
    QCOMPARE(pDetails->text(), QStringLiteral("Hide Details"));
    QCOMPARE(pText->toPlainText(), QStringLiteral("Error code:0x80000003"));
    pDetails->click();
    QCOMPARE(dlg.size(), QSize(414, 210));
    QCOMPARE(pDetails->text(), QStringLiteral("Show Details"));
    QVERIFY(!pText->isVisibleTo(&dlg));
    // The program's fixed title is expected in the label, although SetInfo was given "t" as title.
    QVERIFY(LabelWithText(&dlg, QStringLiteral(" DRUX CAPTURE")));
}

void TestControls::showMessageWithoutDetails_data()
{
    QTest::addColumn<int>("nType");
    QTest::addColumn<QString>("strButton");
    QTest::newRow("information") << 0 << "OK";
    QTest::newRow("warning") << 2 << " OK ";
}

void TestControls::showMessageWithoutDetails()
{
    QFETCH(int, nType);
    QFETCH(QString, strButton);
    QShowMessageDlg dlg(nullptr, 0);
    // Empty details leave nothing to unfold, so the details button stays hidden, and the closing
    // button reads OK, with blanks for type 2, instead of Close.
    dlg.SetInfo(QStringLiteral("Done."), QString(), QStringLiteral("t"), nType);
    QPushButton* pDetails = ButtonWithText(&dlg, QStringLiteral("Show Details"));
    QVERIFY(pDetails && !pDetails->isVisibleTo(&dlg));
    QPushButton* pClose = ButtonWithText(&dlg, strButton);
    QVERIFY(pClose);
    QVERIFY(pClose->styleSheet().contains("btn/btn.png"));
    QVERIFY(pClose->styleSheet().contains("#QPushButtonEx:hover{border-image:url(:/JAS/Resources/btn/btn_hov.png)"));
    dlg.show();
    QTimer::singleShot(0, pClose, [pClose] { pClose->click(); });
    QCOMPARE(dlg.exec(true), int(QDialog::Accepted));
}

// The message dialogs as a user meets them: the box's OK where it is drawn,
// and the styled message's "Show Details" and closing button where they are
// drawn, the details then on screen with the reason.
void TestControls::messageButtonsWhereDrawn()
{
    QMessageBoxDlg box;
    box.SetMsgText(QStringLiteral("Hint"), QStringLiteral("Exit the client?"), true, 0);
    QPushButton* pOk = ButtonWithText(&box, QStringLiteral("OK"));
    QVERIFY(pOk);
    // The window handle ClickWhereDrawn needs is there by then, because exec() has shown the box
    // before its loop runs the timer.
    QTimer::singleShot(0, pOk, [pOk] { ClickWhereDrawn(pOk); });
    QCOMPARE(box.exec(false), int(QDialog::Accepted));

    QShowMessageDlg msg(nullptr, 0);
    msg.SetInfo(QStringLiteral("Recording failed."), QStringLiteral("Error code:0x80000003"), QString(), 1);
    msg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&msg));
    QPushButton* pDetails = ButtonWithText(&msg, QStringLiteral("Show Details"));
    QPushButton* pClose = ButtonWithText(&msg, QStringLiteral("Close"));
    QVERIFY(pDetails && pClose);
    for (QPushButton* pBtn : {pDetails, pClose}) {
        QVERIFY(pBtn->isVisible());
        // geometry() is relative to the button's parent. Shifting it by the parent's origin within
        // the dialog makes it comparable with the dialog's own rectangle, so a button cut off at
        // the edge is noticed.
        QVERIFY2(msg.rect().contains(pBtn->geometry().translated(pBtn->parentWidget()->mapTo(&msg, QPoint()))),
                 qPrintable(pBtn->text()));
        QCOMPARE(msg.childAt(DrawnCentre(pBtn)), static_cast<QWidget*>(pBtn));
    }
    ClickWhereDrawn(pDetails);
    QCOMPARE(msg.size(), QSize(414, 340));
    QTextEdit* pText = msg.findChild<QTextEdit*>();
    QVERIFY(pText && pText->isVisible());
    QVERIFY(msg.rect().contains(pText->geometry().translated(pText->parentWidget()->mapTo(&msg, QPoint()))));
    QCOMPARE(pText->toPlainText(), QStringLiteral("Error code:0x80000003"));
    // Checked again because the dialog has just grown; the button may have moved, and nothing of
    // the opened pane may cover it.
    QCOMPARE(msg.childAt(DrawnCentre(pClose)), static_cast<QWidget*>(pClose));
    QSignalSpy accepted(&msg, SIGNAL(accepted()));
    ClickWhereDrawn(pClose);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!msg.isVisible());
}

void TestControls::detailsPaneToggles_data()
{
    QTest::addColumn<bool>("bButtonBar");
    QTest::addColumn<bool>("bWithLine");
    QTest::newRow("buttons on the strip, line stays hidden") << true << false;
    QTest::newRow("buttons in the upper part, line shows too") << false << true;
}

// The details dialog on its own: its parts where they belong, the details
// (and the line, as asked) shown and hidden by the details button while the
// dialog takes the asked sizes, the closing button's answer.
void TestControls::detailsPaneToggles()
{
    QFETCH(bool, bButtonBar);
    QFETCH(bool, bWithLine);
    DetailsProbe dlg(bButtonBar, bWithLine);
    QVERIFY(dlg.m_bBuilt);
    QCOMPARE(dlg.m_pBtnBar != nullptr, bButtonBar);
    // The buttons belong to the strip when there is one and otherwise to the upper part. Both must
    // share the same parent.
    QWidget* pBtnParent = bButtonBar ? dlg.m_pBtnBar : dlg.m_pUpper;
    QCOMPARE(dlg.m_pDetailsBtn->parentWidget(), pBtnParent);
    QCOMPARE(dlg.m_pCloseBtn->parentWidget(), pBtnParent);
    QCOMPARE(dlg.m_pUpper->height(), 100);
    QCOMPARE(dlg.windowTitle(), QStringLiteral(" Probe"));
    QVERIFY(dlg.SetTexts(QStringLiteral("<b>Failed.</b>"), QStringLiteral("code 7"), QStringLiteral("T")));
    QCOMPARE(dlg.m_pMsgLabel->text(), QStringLiteral("<b>Failed.</b>"));
    QCOMPARE(dlg.m_pMsgLabel->textFormat(), Qt::PlainText);
    QCOMPARE(dlg.m_pDetails->toPlainText(), QStringLiteral("code 7"));
    // SetTexts takes the title as it is, whereas the one given at layout time got a blank in
    // front.
    QCOMPARE(dlg.windowTitle(), QStringLiteral("T"));
    QVERIFY(!dlg.m_pDetails->isVisibleTo(&dlg));
    // Hidden in both rows at first, even where the line is to appear along with the details.
    QVERIFY(!dlg.m_pLine->isVisibleTo(&dlg));

    dlg.m_pDetailsBtn->click();
    QCOMPARE(dlg.size(), QSize(300, 260));
    QVERIFY(dlg.m_pDetails->isVisibleTo(&dlg));
    // The only difference between the rows after opening: the line follows the details just when
    // bWithLine is set.
    QCOMPARE(dlg.m_pLine->isVisibleTo(&dlg), bWithLine);
    QCOMPARE(dlg.m_pDetailsBtn->text(), QStringLiteral("Less"));
    dlg.m_pDetailsBtn->click();
    QCOMPARE(dlg.size(), QSize(300, 150));
    QVERIFY(!dlg.m_pDetails->isVisibleTo(&dlg));
    QVERIFY(!dlg.m_pLine->isVisibleTo(&dlg));
    QCOMPARE(dlg.m_pDetailsBtn->text(), QStringLiteral("More"));

    dlg.show();
    QSignalSpy accepted(&dlg, SIGNAL(accepted()));
    dlg.m_pCloseBtn->click();
    QCOMPARE(accepted.count(), 1);
}

void TestControls::hintAdjustChoices_data()
{
    QTest::addColumn<QString>("strButton");
    QTest::addColumn<bool>("bAdjust");
    QTest::newRow("ignore") << "Ignore" << false;
    QTest::newRow("to adjust") << "To Adjust" << true;
}

void TestControls::hintAdjustChoices()
{
    QFETCH(QString, strButton);
    QFETCH(bool, bAdjust);
    QHintAdjustDlg dlg(nullptr, QStringLiteral("Hint"), QStringLiteral("Frames are being lost."));
    QCOMPARE(dlg.size(), QSize(400, 200));
    QSignalSpy spy(&dlg, SIGNAL(SigBtnAccepted(bool)));
    dlg.show();
    // The dialog is not modal here, so the click is handled at once and its results can be read on
    // the next lines.
    ButtonWithText(&dlg, strButton)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), bAdjust);
    // Both buttons end the dialog as accepted. A caller cannot tell them apart by the result and
    // has to use the signal's bool.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
}

void TestControls::toastTimerRestarts()
{
    QSaveDoneHintDlg toast(nullptr, QStringLiteral("Images captured."), QStringLiteral("/tmp"));
    QCOMPARE(toast.height(), 70);
    QVERIFY(toast.testAttribute(Qt::WA_TranslucentBackground));
    toast.show();
    // The toast's own timer; the test stands in for most of its time having
    // passed by cutting it short before the message changes.
    auto* pTimer = toast.findChild<QTimer*>();
    QVERIFY(pTimer);
    QVERIFY(pTimer->isActive());
    QCOMPARE(pTimer->interval(), 2000);
    // Sets the interval to 1 ms as well. No events are processed before the new message is set, so
    // the shortened timer cannot fire in between.
    pTimer->start(1);
    QSignalSpy finished(&toast, &QDialog::finished);
    QElapsedTimer clock;
    // Started before the new message is set, so the measured time cannot come out shorter than the
    // timer's real run.
    clock.start();
    toast.SetMsgText(QStringLiteral("Recording saved."), QStringLiteral("/tmp"));
    QVERIFY(pTimer->isActive());
    QCOMPARE(pTimer->interval(), 2000);
    QVERIFY(toast.isVisible());
    // It goes 2000 ms after the new message, not at the cut-short time.
    QVERIFY(finished.wait(10000));
    // Qt's default coarse timers may be off by up to 5 percent, which for 2000 ms is 100 ms; hence
    // 1900. A toast that kept the 1 ms timer would fail by far.
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!toast.isVisible());
    QCOMPARE(toast.result(), int(QDialog::Accepted));
}

// ---- basic controls ---------------------------------------------------------

void TestControls::indexSignals()
{
    QCheckBoxEx a, b, unset;
    QGroupBoxEx group;
    QPushButtonEx push;
    QPushButtonExColor primary;
    a.SetIndex(3);
    b.SetIndex(7);
    group.SetIndex(5);
    // Making a group box checkable also checks it, so setChecked(false) below is a real change and
    // sends the signal. It comes before the spy, which therefore sees only that change.
    group.setCheckable(true);
    primary.SetIndex(2);
    QSignalSpy spyA(&a, SIGNAL(Toggled(int, bool)));
    QSignalSpy spyB(&b, SIGNAL(Toggled(int, bool)));
    QSignalSpy spyUnset(&unset, SIGNAL(Toggled(int, bool)));
    QSignalSpy spyGroup(&group, SIGNAL(Toggled(int, bool)));
    QSignalSpy spyPush(&push, SIGNAL(SigOnClickedButton(int)));
    QSignalSpy spyPrimary(&primary, SIGNAL(SigOnClickedButton(int)));
    a.setChecked(true);
    b.setChecked(true);
    unset.setChecked(true);
    group.setChecked(false);
    push.click();
    primary.click();
    QCOMPARE(spyA.at(0).at(0).toInt(), 3);
    QCOMPARE(spyB.at(0).at(0).toInt(), 7);
    // Without SetIndex a check box reports -1, but a push button reports 0, as spyPush shows. A
    // receiver cannot use one common value for "no index".
    QCOMPARE(spyUnset.at(0).at(0).toInt(), -1);
    QCOMPARE(spyGroup.at(0).at(0).toInt(), 5);
    QCOMPARE(spyGroup.at(0).at(1).toBool(), false);
    QCOMPARE(spyPush.at(0).at(0).toInt(), 0);
    QCOMPARE(spyPrimary.at(0).at(0).toInt(), 2);
    // The group box carries the check box's name, so a style rule or a findChild by that name
    // reaches group boxes too.
    QCOMPARE(group.objectName(), QStringLiteral("QCheckBoxEx"));
}

void TestControls::searchWidgetInsideLineEdit()
{
    QWidget wnd;
    QVBoxLayout* pLayout = new QVBoxLayout(&wnd);
    QLineEditEx* pEdit = new QLineEditEx(&wnd);
    pLayout->addWidget(pEdit);
    // The first argument is null, yet the widget must end up as a child of the line edit.
    QSearchWidget* pSearch = new QSearchWidget(nullptr, pEdit);
    wnd.resize(240, 40);
    wnd.show();
    // Keyboard focus is granted only in the active window, and the focus checks below depend on
    // it.
    QApplication::setActiveWindow(&wnd);
    QVERIFY(QTest::qWaitForWindowActive(&wnd));
    QCOMPARE(pSearch->parentWidget(), static_cast<QWidget*>(pEdit));
    // The right margin keeps typed text clear of the search widget, which stands 5 pixels from the
    // edit's right edge.
    QCOMPARE(pEdit->textMargins().right(), 20);
    QCOMPARE(pEdit->width() - (pSearch->x() + pSearch->width()), 5);
    pEdit->setFocus();
    QTRY_VERIFY(pEdit->hasFocus());
    QSignalSpy clicked(pSearch, SIGNAL(clicked()));
    QTest::mouseClick(pSearch, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The click on the search widget must not take the focus from the edit it sits in, or typing
    // would be interrupted.
    QVERIFY(pEdit->hasFocus());
}

void TestControls::comboWheelIgnored()
{
    QScrollAreaEx area;
    QWidget* pPage = new QWidget;
    QVBoxLayout* pLayout = new QVBoxLayout(pPage);
    QComboBoxEx* pCombo = new QComboBoxEx(pPage, COMBOBOX_STYLE_DARK);
    pCombo->addItems({"a", "b", "c"});
    // The middle entry, so that a wheel turn in either direction could change it if the combo box
    // reacted.
    pCombo->setCurrentIndex(1);
    pLayout->addWidget(pCombo);
    // Makes the page far higher than the 200 pixel area. Without room to scroll, an unchanged
    // scroll bar would prove nothing.
    pLayout->addSpacing(2000);
    area.setWidget(pPage);
    area.resize(200, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(pCombo->height(), 26);
    const int scroll = area.verticalScrollBar()->value();
    // One wheel notch downwards, which would take a plain combo box from index 1 to 2.
    QWheelEvent wheel(QPointF(10, 10), pCombo->mapToGlobal(QPoint(10, 10)), QPoint(0, -120), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pCombo, &wheel);
    // Accepted means the event stops here and is not passed on to the scroll area, so neither the
    // choice nor the page moves.
    QVERIFY(wheel.isAccepted());
    QCOMPARE(pCombo->currentIndex(), 1);
    QCOMPARE(area.verticalScrollBar()->value(), scroll);
}

void TestControls::comboSetCurrentIndexByData_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("nIndex");
    QTest::addColumn<int>("nSignals");
    // The combo box starts at index 0, value 10. A signal is expected only when the index really
    // changes, so a value not in the list and the current one both give none.
    QTest::newRow("unique value") << QVariant(30) << 3 << 1;
    QTest::newRow("value held twice picks the lower index") << QVariant(20) << 1 << 1;
    QTest::newRow("missing value changes nothing") << QVariant(99) << 0 << 0;
    QTest::newRow("current item again") << QVariant(10) << 0 << 0;
}

void TestControls::comboSetCurrentIndexByData()
{
    QFETCH(QVariant, value);
    QFETCH(int, nIndex);
    QFETCH(int, nSignals);
    QComboBoxEx combo(nullptr, COMBOBOX_STYLE_GRAY);
    combo.addItem("ten", 10);
    combo.addItem("twenty", 20);
    combo.addItem("twenty again", 20);
    combo.addItem("thirty", 30);
    // Adding the first item already sets the current index to 0 and signals it. The spy comes
    // after the filling, so it does not count that.
    QSignalSpy spy(&combo, SIGNAL(currentIndexChanged(int)));
    combo.SetCurrentIndexByData(value);
    QCOMPARE(combo.currentIndex(), nIndex);
    QCOMPARE(spy.count(), nSignals);
}

void TestControls::lineEditFirstClick()
{
    QWidget wnd;
    QVBoxLayout* pLayout = new QVBoxLayout(&wnd);
    QLineEditEx* pEdit = new QLineEditEx(QStringLiteral("192.168.0.10"), &wnd);
    QLineEdit* pOther = new QLineEdit(&wnd);
    pLayout->addWidget(pEdit);
    pLayout->addWidget(pOther);
    wnd.show();
    QApplication::setActiveWindow(&wnd);
    QVERIFY(QTest::qWaitForWindowActive(&wnd));

    pEdit->setFocus();
    QTRY_VERIFY(pEdit->hasFocus());
    // The first click after gaining focus selects the whole text, so that typing replaces it. The
    // next one behaves normally and puts the cursor at the pointer.
    QTest::mouseClick(pEdit, Qt::LeftButton, Qt::NoModifier, QPoint(20, pEdit->height() / 2));
    QCOMPARE(pEdit->selectedText(), pEdit->text());
    QTest::mouseClick(pEdit, Qt::LeftButton, Qt::NoModifier, QPoint(20, pEdit->height() / 2));
    QVERIFY(!pEdit->hasSelectedText());
    QCOMPARE(pEdit->cursorPosition(), pEdit->cursorPositionAt(QPoint(20, pEdit->height() / 2)));

    QSignalSpy focusOut(pEdit, SIGNAL(SigFocusOutEvent(QString)));
    pOther->setFocus();
    QTRY_VERIFY(pOther->hasFocus());
    QCOMPARE(focusOut.count(), 1);
    QCOMPARE(focusOut.at(0).at(0).toString(), QStringLiteral("192.168.0.10"));
    pEdit->setFocus();
    QTRY_VERIFY(pEdit->hasFocus());
    // Removes any selection that regaining the focus may have made, so that the one checked below
    // can come only from the click. It shows that leaving and returning makes the next click a
    // first click again.
    pEdit->deselect();
    QTest::mouseClick(pEdit, Qt::LeftButton, Qt::NoModifier, QPoint(20, pEdit->height() / 2));
    QCOMPARE(pEdit->selectedText(), pEdit->text());
}

void TestControls::lineEditEnterOrder()
{
    QLineEditEx edit(QStringLiteral("Gain"));
    QStringList order;
    // Both handlers write to the same list, which records their order: the edit's own signal with
    // the text has to come before Qt's returnPressed.
    connect(&edit, &QLineEditEx::SigEnterKeyPress, this, [&](const QString& s) { order << "enter:" + s; });
    connect(&edit, &QLineEdit::returnPressed, this, [&] { order << QStringLiteral("return"); });
    QTest::keyClick(&edit, Qt::Key_Return);
    // The Enter key of the number pad has its own key code and must act like Return. The letter
    // key after it must add nothing to the list.
    QTest::keyClick(&edit, Qt::Key_Enter);
    QTest::keyClick(&edit, Qt::Key_A);
    QCOMPARE(order, (QStringList{"enter:Gain", "return", "enter:Gain", "return"}));
}

void TestControls::saveParamOncePerRelease_data()
{
    QTest::addColumn<bool>("bSlider");
    QTest::newRow("slider") << true;
    QTest::newRow("spin box") << false;
}

void TestControls::saveParamOncePerRelease()
{
    QFETCH(bool, bSlider);
    QSliderEx slider(Qt::Horizontal);
    QSpinBoxEx spin;
    // Both widgets exist in each row and only the chosen one is shown and clicked. They share no
    // class below QWidget that has the signal, which is why the spy names it as text.
    QWidget* pWidget = bSlider ? static_cast<QWidget*>(&slider) : static_cast<QWidget*>(&spin);
    slider.setRange(0, 100);
    spin.setRange(0, 100);
    pWidget->resize(200, 26);
    pWidget->show();
    QSignalSpy spy(pWidget, SIGNAL(SigSaveParam()));
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, QPoint(150, 13));
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, QPoint(150, 13));
    QCOMPARE(spy.count(), 2);
    // Arrow keys may change the value, but saving is tied to releasing the mouse, so the count
    // stays at 2.
    QTest::keyClick(pWidget, Qt::Key_Up);
    QTest::keyClick(pWidget, Qt::Key_Right);
    QCOMPARE(spy.count(), 2);
}

void TestControls::folderWidgetChooser_data()
{
    QTest::addColumn<QString>("strStart");
    QTest::addColumn<bool>("bAccept");
    // The start path does not exist. Cancelling must leave even such a text as it was and not
    // correct or clear it.
    QTest::newRow("cancel keeps the text") << "/no/such/folder" << false;
    QTest::newRow("cancel keeps an empty text") << "" << false;
    QTest::newRow("chosen folder replaces a missing path") << "/no/such/folder" << true;
}

void TestControls::folderWidgetChooser()
{
    QFETCH(QString, strStart);
    QFETCH(bool, bAccept);
    QTemporaryDir chosen;
    QVERIFY(chosen.isValid());
    QFolderSelectWidget widget;
    widget.setText(strStart);
    widget.show();
    bool bSeen = false;
    QString strChosen;
    // The chooser runs its own event loop; answer it once it is up.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        // The cast gives null for no modal window or one of another kind; the timer then simply
        // tries again 20 ms later.
        QFileDialog* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pDlg || !pDlg->isVisible())
            return;
        // Stopped before the dialog is answered, so that a further tick cannot answer it a second
        // time.
        poll.stop();
        bSeen = true;
        if (bAccept) {
            pDlg->setDirectory(chosen.path());
            pDlg->selectFile(chosen.path());
            // done() is protected in QFileDialog but public in QDialog, so the call goes through
            // the base class. It ends the chooser without a click on its button.
            static_cast<QDialog*>(pDlg)->done(QDialog::Accepted);
            strChosen = pDlg->selectedFiles().value(0);
        } else {
            pDlg->reject();
        }
    });
    poll.start();
    QImageButton* pBtn = widget.findChild<QImageButton*>();
    QVERIFY(pBtn);
    QCOMPARE(pBtn->width(), 26);
    // Returns only when the chooser has been closed by the timer above, so the widget's text is
    // final afterwards.
    pBtn->click();
    QVERIFY(bSeen);
    if (bAccept)
        QVERIFY(!strChosen.isEmpty());
    // On acceptance the text must equal what the chooser itself reported, not the temporary
    // folder's path, which the chooser may spell differently.
    QCOMPARE(widget.text(), bAccept ? strChosen : strStart);
}

// Supplies main() with a QApplication and runs the class. As the Q_OBJECT class is defined in a
// source file and not in a header, the code moc generates for it has to be included after it.
QTEST_MAIN(TestControls)
#include "tst_Controls.moc"
