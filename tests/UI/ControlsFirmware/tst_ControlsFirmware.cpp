// Styled widget library, the firmware tool's older edition.

#include "QDialogEx.h"
#include "QImageButton.h"
#include "QLineEditEx.h"
#include "QMainWindowEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QStaticLabel.h"
#include "QTitleBar.h"
#include "QUbuntuCheck.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

// Each slot builds a control of its own and checks it from outside: child widgets found by type or
// object name, the generated style sheet text, sizes, and signals caught by a spy while input is
// simulated. The Ubuntu override is the one setting the slots share. It starts at 0 and is changed
// only by the title bar test, which puts it back at its end.
class TestControlsFirmware : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resourceTree_data();
    void resourceTree();
    void imageButtonHasNoMenuRule();
    void dialogFrame();
    void messageBoxDetails();
    void messageBoxWithoutDetails();
    void mainWindowTitleBar_data();
    void mainWindowTitleBar();
    void lineEditKeepsBaseClicks();
    void fontsAreSegoe();
};

void TestControlsFirmware::initTestCase()
{
    // QtTest runs this slot before the others, so the desktop the tests happen to run on does not
    // decide the button layout.
    QUbuntuCheck::SetOverride(0);
}

// Each row pairs a resource path with whether it must exist. The rows with false fail as soon as
// such an image is added to this program's tree.
void TestControlsFirmware::resourceTree_data()
{
    QTest::addColumn<QString>("strPath");
    QTest::addColumn<bool>("bPresent");
    QTest::newRow("window icon") << ":/JAS_Firmware_Updator/Resources/FirmUpdator.ico" << true;
    QTest::newRow("state icon") << ":/JAS_Firmware_Updator/Resources/notreach.png" << true;
    QTest::newRow("refresh button") << ":/JAS/Resources/btn/refresh_dis.png" << true;
    QTest::newRow("message box icon stays absent") << ":/JAS/Resources/error.png" << false;
    QTest::newRow("no line edit images") << ":/JAS/Resources/inputbox/inputbox.png" << false;
    QTest::newRow("no main program icon") << ":/JAS/Resources/JAS.ico" << false;
}

void TestControlsFirmware::resourceTree()
{
    QFETCH(QString, strPath);
    QFETCH(bool, bPresent);
    QCOMPARE(QFile::exists(strPath), bPresent);
    // Existence alone would accept a damaged picture, so a present file must also decode. For the
    // .ico row this needs Qt's ICO image plugin at run time.
    if (bPresent)
        QVERIFY(!QImage(strPath).isNull());
}

void TestControlsFirmware::imageButtonHasNoMenuRule()
{
    QImageButton btn(false);
    // The four files need not exist, because only the style sheet text made from their names is
    // checked. The second name must end up in the hover rule.
    btn.SetBtnImage("n.png", "h.png", "p.png", "d.png");
    QVERIFY(btn.styleSheet().contains(":hover{border-image:url(h.png) 5; border-width: 5;}"));
    QVERIFY(!btn.styleSheet().contains("menu-indicator"));
    QSignalSpy pressed(&btn, SIGNAL(SigButtonPressed(int)));
    // Without a position, mouseClick() hits the centre of the widget, here a 30 by 30 area.
    btn.resize(30, 30);
    QTest::mouseClick(&btn, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
}

void TestControlsFirmware::dialogFrame()
{
    QDialogEx dlg(0);
    QVERIFY(dlg.IsBuilt());
    QImageButton* pClose = dlg.findChild<QImageButton*>();
    QVERIFY(pClose);
    QCOMPARE(pClose->size(), QSize(30, 30));
    // Style 0 has neither bottom buttons nor the line above them, so both lookups must come back
    // null.
    QVERIFY(!dlg.findChild<QPushButtonEx*>());
    QVERIFY(!dlg.findChild<QWidget*>("BottomLine"));
    QWidget* pSide = dlg.findChild<QWidget*>("ContentLeft");
    QVERIFY(pSide && pSide->styleSheet().contains("rgb(195, 195, 195)"));
    dlg.show();
    // A plain QDialog rejects itself on Escape and hides. This one has to stay open.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    // Inactive, the side lines turn a lighter grey.
    QEvent deactivate(QEvent::WindowDeactivate);
    // sendEvent() delivers at once and does not take ownership, so the event can live on the stack
    // and the new colour can be checked on the next line.
    QCoreApplication::sendEvent(&dlg, &deactivate);
    QVERIFY(pSide->styleSheet().contains("rgb(200, 200, 200)"));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&dlg, &activate);
    QVERIFY(pSide->styleSheet().contains("rgb(195, 195, 195)"));
    // Style 3 is refused: the object is still constructed, but IsBuilt() reports false.
    QDialogEx bad(3);
    QVERIFY(!bad.IsBuilt());
}

void TestControlsFirmware::messageBoxDetails()
{
    QMessageBoxDlg dlg(nullptr, 0);
    QCOMPARE(dlg.size(), QSize(420, 205));
    QCOMPARE(dlg.windowModality(), Qt::WindowModal);
    QVERIFY(dlg.findChild<QLabel*>() != nullptr);
    dlg.SetInfo(QStringLiteral("Upgrade failed."), QStringLiteral("code -3"), QStringLiteral("DRUX"));
    QPushButtonExColor* pDetails = dlg.findChild<QPushButtonExColor*>();
    // The dialog is never shown here, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the child would appear once the dialog did.
    QVERIFY(pDetails && pDetails->isVisibleTo(&dlg));
    QTextEdit* pText = dlg.findChild<QTextEdit*>();
    QVERIFY(!pText->isVisibleTo(&dlg));
    // click() runs the connected slot before it returns. Opening the details adds 175 to the
    // height (205 to 380) and leaves the width alone; the second click must undo exactly that.
    pDetails->click();
    QCOMPARE(dlg.size(), QSize(420, 380));
    QVERIFY(pText->isVisibleTo(&dlg));
    QCOMPARE(pDetails->text(), QStringLiteral("Hide Details"));
    pDetails->click();
    QCOMPARE(dlg.size(), QSize(420, 205));
    QCOMPARE(pDetails->text(), QStringLiteral("Show Details"));
    // The named icon is not in this tool's tree: no picture shows.
    for (QLabel* pLabel : dlg.findChildren<QLabel*>())
        QVERIFY(pLabel->pixmap(Qt::ReturnByValue).isNull() || pLabel->width() <= 6);
}

void TestControlsFirmware::messageBoxWithoutDetails()
{
    QMessageBoxDlg dlg(nullptr, 0);
    // An empty second text means there are no details, so the button that opens them must be
    // hidden.
    dlg.SetInfo(QStringLiteral("No camera selected."), QString(), QStringLiteral("DRUX"));
    QPushButtonExColor* pDetails = dlg.findChild<QPushButtonExColor*>();
    QVERIFY(pDetails && !pDetails->isVisibleTo(&dlg));
    QPushButtonEx* pClose = dlg.findChild<QPushButtonEx*>();
    QCOMPARE(pClose->text(), QStringLiteral("Close"));
    dlg.show();
    pClose->click();
    QVERIFY(!dlg.isVisible());
}

// The number serves twice: as the override to set and as the side on which the buttons are
// expected.
void TestControlsFirmware::mainWindowTitleBar_data()
{
    QTest::addColumn<int>("nUbuntu");
    QTest::newRow("buttons at the right") << 0;
    QTest::newRow("Ubuntu: buttons at the left") << 1;
}

void TestControlsFirmware::mainWindowTitleBar()
{
    QFETCH(int, nUbuntu);
    QUbuntuCheck::SetOverride(nUbuntu);
    QMainWindowEx wnd;
    QString title = QStringLiteral("DRUX Firmware Update");
    wnd.SetTitleText(title);
    wnd.resize(600, 400);
    wnd.show();
    // The positions and the native window handle used below are dependable only once the window is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    QTitleBar* pBar = wnd.findChild<QTitleBar*>();
    QVERIFY(pBar);
    QCOMPARE(pBar->height(), 32);
    const QList<QImageButton*> buttons = pBar->findChildren<QImageButton*>();
    QCOMPARE(buttons.size(), 2);   // minimise and close, no maximise
    QLabel* pTitle = nullptr;
    for (QLabel* pLabel : pBar->findChildren<QLabel*>())
        if (pLabel->text() == title)
            pTitle = pLabel;
    QVERIFY(pTitle);
    // Each button is what lies at its drawn place: nothing of the bar
    // covers it.
    for (QImageButton* pBtn : buttons) {
        // With 0, no button may start left of the title; with 1, both must.
        QCOMPARE(pBtn->x() < pTitle->x(), nUbuntu == 1);
        // childAt() returns the topmost visible child, so a label lying over the button would be
        // found instead. The cast gives QCOMPARE two operands of the same type.
        QCOMPARE(wnd.childAt(pBtn->mapTo(&wnd, pBtn->rect().center())), static_cast<QWidget*>(pBtn));
    }
    QSignalSpy spy(pBar, SIGNAL(SigTitleButtonClicked(int)));
    QImageButton* pClose = nullptr;
    // The close button is told apart by the image name in its style sheet, so the order in which
    // findChildren() lists the buttons does not matter.
    for (QImageButton* pBtn : buttons)
        if (pBtn->styleSheet().contains("title_close"))
            pClose = pBtn;
    QVERIFY(pClose);
    // Clicked as the pointer does it: into the window at its drawn place.
    QTest::mouseClick(wnd.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      pClose->mapTo(&wnd, pClose->rect().center()));
    QCOMPARE(spy.count(), 1);
    // The close button reports itself as 3, and the same click must also hide the window.
    QCOMPARE(spy.at(0).at(0).toInt(), 3);
    QVERIFY(!wnd.isVisible());
    QUbuntuCheck::SetOverride(0);
}

void TestControlsFirmware::lineEditKeepsBaseClicks()
{
    QLineEditEx edit(QStringLiteral("firmware.dav"));
    edit.show();
    // A click near the left edge must only place the cursor. Selecting the whole text on a click
    // would fail the next check.
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit.height() / 2));
    QVERIFY(!edit.hasSelectedText());
    QVERIFY(edit.styleSheet().contains("font-family:Segoe UI;font-size:14px"));
    QSignalSpy enter(&edit, SIGNAL(SigEnterKeyPress(QString)));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
}

void TestControlsFirmware::fontsAreSegoe()
{
    QStaticLabel label(QStringLiteral("Model"));
    QVERIFY(label.styleSheet().contains("Segoe UI"));
    QPushButtonEx btn(QStringLiteral("Browse"));
    QVERIFY(btn.styleSheet().contains("Segoe UI"));
    QPushButtonExColor primary(QStringLiteral("Upgrade"));
    // This is a plain substring search, so "background-color:white" would fail it as well as a
    // white text colour.
    QVERIFY(!primary.styleSheet().contains("color:white"));
}

QTEST_MAIN(TestControlsFirmware)
#include "tst_ControlsFirmware.moc"
