// Styled widget library, the IP configuration tool's older edition.

#include "QDialogEx.h"
#include "QImageButton.h"
#include "QLineEditEx.h"
#include "QMainWindowEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QRadioButtonEx.h"
#include "QTitleBar.h"
#include "QUbuntuCheck.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// Checks the styled controls through what they expose: resource paths, style sheet text, child
// widgets and dialog results. Qt Test runs initTestCase first, then feeds each data-driven slot
// the rows of the slot with the same name plus _data. The widgets are locals of their slot, so
// every row starts with new ones and no row depends on another.
class TestControlsIPConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resourceTree_data();
    void resourceTree();
    void messageBox_data();
    void messageBox();
    void mainWindowMinimiseButton_data();
    void mainWindowMinimiseButton();
    void olderControls();
};

void TestControlsIPConfig::initTestCase()
{
    // Done here because Qt Test runs initTestCase before the other slots, so the override is in
    // force before the first control is built.
    QUbuntuCheck::SetOverride(0);
}

void TestControlsIPConfig::resourceTree_data()
{
    QTest::addColumn<QString>("strPath");
    QTest::addColumn<bool>("bPresent");
    QTest::newRow("window icon") << ":/JAS_Ip_Configrator/Resources/IPConfig.ico" << true;
    QTest::newRow("line edit images") << ":/JAS/Resources/inputbox/inputbox_hov.png" << true;
    QTest::newRow("modify IP button") << ":/JAS/Resources/btn/forceip_sel.png" << true;
    QTest::newRow("status icon") << ":/JAS/Resources/use.png" << true;
    // The negative row: it passes only while this path is absent from the resources linked into
    // the test.
    QTest::newRow("no firmware tool icon") << ":/JAS_Firmware_Updator/Resources/FirmUpdator.ico" << false;
}

void TestControlsIPConfig::resourceTree()
{
    QFETCH(QString, strPath);
    QFETCH(bool, bPresent);
    QCOMPARE(QFile::exists(strPath), bPresent);
    // A path can exist and still not decode, so present images are loaded as well. The .ico row
    // therefore also needs Qt's ICO image plugin at run time.
    if (bPresent)
        QVERIFY(!QImage(strPath).isNull());
}

void TestControlsIPConfig::messageBox_data()
{
    QTest::addColumn<bool>("bCancel");
    QTest::addColumn<QString>("strClick");
    QTest::addColumn<int>("nResult");
    QTest::newRow("OK only") << false << "OK" << int(QDialog::Accepted);
    QTest::newRow("with cancel, OK") << true << "OK" << int(QDialog::Accepted);
    QTest::newRow("with cancel, Cancel") << true << "Cancel" << int(QDialog::Rejected);
}

void TestControlsIPConfig::messageBox()
{
    QFETCH(bool, bCancel);
    QFETCH(QString, strClick);
    QFETCH(int, nResult);
    // The text holds markup on purpose: the label check further down shows that it is displayed
    // literally. The title is given without the leading space that windowTitle() returns.
    QMessageBoxDlg dlg(nullptr, QStringLiteral("Modify IP"), QStringLiteral("Invalid <b>address</b>."), bCancel);
    QCOMPARE(dlg.size(), QSize(400, 200));
    QCOMPARE(dlg.windowTitle(), QStringLiteral(" Modify IP"));
    const QList<QPushButtonEx*> buttons = dlg.findChildren<QPushButtonEx*>();
    // findChildren searches the whole widget tree, so this count also shows that no other
    // QPushButtonEx sits anywhere in the dialog.
    QCOMPARE(buttons.size(), bCancel ? 2 : 1);
    QLabel* pMsg = nullptr;
    // The label is picked by its exact text. If none matches, pMsg stays null and the next check
    // fails before wordWrap() is called on it.
    for (QLabel* pLabel : dlg.findChildren<QLabel*>())
        if (pLabel->text() == QStringLiteral("Invalid <b>address</b>."))
            pMsg = pLabel;
    QVERIFY(pMsg && pMsg->wordWrap());
    // With Qt's default automatic format a QLabel would take the tags for rich text and show a
    // bold word instead of the characters typed.
    QCOMPARE(pMsg->textFormat(), Qt::PlainText);
    QPushButtonEx* pTarget = nullptr;
    for (QPushButtonEx* pBtn : buttons)
        if (pBtn->text() == strClick)
            pTarget = pBtn;
    QVERIFY(pTarget);
    QCOMPARE(pTarget->size(), QSize(82, 27));
    // exec() blocks in its own event loop, so the click is queued beforehand and fires once that
    // loop runs. Passing pTarget as context drops the call if the button is destroyed first.
    QTimer::singleShot(0, pTarget, [pTarget] { pTarget->click(); });
    QCOMPARE(dlg.exec(true), nResult);
}

void TestControlsIPConfig::mainWindowMinimiseButton_data()
{
    QTest::addColumn<bool>("bShowMin");
    QTest::newRow("main window with minimise") << true;
    QTest::newRow("set-address dialog without") << false;
}

void TestControlsIPConfig::mainWindowMinimiseButton()
{
    QFETCH(bool, bShowMin);
    QMainWindowEx wnd(nullptr, bShowMin);
    QTitleBar* pBar = wnd.findChild<QTitleBar*>();
    QVERIFY(pBar);
    // With minimise the bar holds two image buttons, without it just the close button.
    QCOMPARE(pBar->findChildren<QImageButton*>().size(), bShowMin ? 2 : 1);
    QWidget* pMid = wnd.findChild<QWidget*>("MainContentMid");
    QVERIFY(pMid && pMid->styleSheet().contains("rgb(255, 255, 255)"));
    wnd.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wnd));
    // Escape must not close the window, whichever way it was built.
    QTest::keyClick(&wnd, Qt::Key_Escape);
    QVERIFY(wnd.isVisible());
    // The buttons are what lies at their drawn places; the close button
    // closes the window when clicked there through the window.
    QImageButton* pClose = nullptr;
    for (QImageButton* pBtn : pBar->findChildren<QImageButton*>()) {
        // childAt() returns the topmost visible child at a point, so a button hidden under another
        // widget fails here. It needs the window shown, as hidden children are passed over.
        QCOMPARE(wnd.childAt(pBtn->mapTo(&wnd, pBtn->rect().center())), static_cast<QWidget*>(pBtn));
        if (pBtn->styleSheet().contains("title_close"))
            pClose = pBtn;
    }
    QVERIFY(pClose);
    // Sent to the native window handle, the click goes through Qt's own hit testing. A click sent
    // straight to the button would work even if something covered it.
    QTest::mouseClick(wnd.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      pClose->mapTo(&wnd, pClose->rect().center()));
    QVERIFY(!wnd.isVisible());
}

void TestControlsIPConfig::olderControls()
{
    QRadioButtonEx radio;
    QVERIFY(radio.styleSheet().contains("radiobox_sel_dis.png"));
    QVERIFY(!radio.styleSheet().contains("font-size"));
    QPushButtonExColor primary(QStringLiteral("Save"));
    // These are plain substring checks, so a change in the order or spacing of the style sheet's
    // declarations fails as much as a changed value.
    QVERIFY(primary.styleSheet().contains("1 1 1 1 stretch stretch;border-width:1;"));
    QVERIFY(!primary.styleSheet().contains(":pressed:hover"));
    QVERIFY(primary.styleSheet().contains("color:white;font-size:14px;font-family:FZShuSong-Z01S"));
    QLineEditEx edit(QStringLiteral("10.0.0.1"));
    QVERIFY(edit.styleSheet().contains("font-size:13px"));
}

QTEST_MAIN(TestControlsIPConfig)
#include "tst_ControlsIPConfig.moc"
