// The Image Display page's AOI tab alone, with no camera bound: what a read
// shows and lets follow, what a user change lets follow, and which changes
// ask the page's reader for a new read.
#include "QCheckBoxEx.h"
#include "QImageDisplayAOIPage.h"
#include "QPropertyComboBox.h"
#include "QSliderEx.h"
#include "QSliderSpinCtrl.h"
#include "ZORCustomDrawRect.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

enum Ctrl { Width, Height, OffsetX, OffsetY };

QSliderSpinCtrl* CtrlOf(const QImageDisplayAOIPage& page, int nCtrl)
{
    switch (nCtrl) {
    case Width:
        return page.WidthCtrl();
    case Height:
        return page.HeightCtrl();
    case OffsetX:
        return page.OffsetXCtrl();
    default:
        return page.OffsetYCtrl();
    }
}

// The editor's side of the area that a control sets.
int EditorSide(const QImageDisplayAOIPage& page, int nCtrl)
{
    const QRect r = page.Editor()->getCurrentRect();
    return nCtrl == Width ? r.width() : nCtrl == Height ? r.height() : nCtrl == OffsetX ? r.x() : r.y();
}

void Show(QImageDisplayAOIPage& page, int nCtrl, int nValue, int nMax)
{
    switch (nCtrl) {
    case Width:
        page.UpdateAOIWidth(nValue, nMax, 16, 4);
        break;
    case Height:
        page.UpdateAOIHeight(nValue, nMax, 16, 4);
        break;
    case OffsetX:
        page.UpdateAOIOffsetX(nValue, nMax, 0, 2);
        break;
    default:
        page.UpdateAOIOffsetY(nValue, nMax, 0, 2);
        break;
    }
}

} // namespace

class tst_ImageDisplayAOIPage : public QObject
{
    Q_OBJECT
private slots:
    void valuesFollow_data();
    void valuesFollow();
    void noSensorSizeNoFollowing();
    void usageAndSelectorAskForReads();
    void scanType_data();
    void scanType();
    void controlsVisible();
};

void tst_ImageDisplayAOIPage::valuesFollow_data()
{
    QTest::addColumn<int>("ctrl");
    QTest::addColumn<int>("partner");
    QTest::addColumn<int>("axisMax");
    QTest::newRow("width and offset X") << int(Width) << int(OffsetX) << 1920;
    QTest::newRow("height and offset Y") << int(Height) << int(OffsetY) << 1080;
    QTest::newRow("offset X and width") << int(OffsetX) << int(Width) << 1920;
    QTest::newRow("offset Y and height") << int(OffsetY) << int(Height) << 1080;
}

void tst_ImageDisplayAOIPage::valuesFollow()
{
    QFETCH(int, ctrl);
    QFETCH(int, partner);
    QFETCH(int, axisMax);
    QImageDisplayAOIPage page;
    QVERIFY(page.InitSignals());
    page.GetAOIMaxWidthHeight(1920, 1080);
    QSliderSpinCtrl* pCtrl = CtrlOf(page, ctrl);
    QSliderSpinCtrl* pPartner = CtrlOf(page, partner);
    Show(page, partner, 0, axisMax);
    QSignalSpy changed(pCtrl, &QSliderSpinCtrl::SigChanged);
    QSignalSpy partnerChanged(pPartner, &QSliderSpinCtrl::SigChanged);

    // A read: shown, the partner's room and the editor follow, nothing
    // reports a change (which would write it back).
    Show(page, ctrl, 400, axisMax);
    QCOMPARE(pCtrl->maxValue(), axisMax);
    QCOMPARE(pPartner->maxValue(), axisMax - 400);
    QCOMPARE(EditorSide(page, ctrl), 400);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(partnerChanged.count(), 0);

    // The user's change (a drag of the slider) follows the same way.
    pCtrl->Slider()->setValue(600);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(pPartner->maxValue(), axisMax - 600);
    QCOMPARE(EditorSide(page, ctrl), 600);
    QCOMPARE(partnerChanged.count(), 0);
}

void tst_ImageDisplayAOIPage::noSensorSizeNoFollowing()
{
    QImageDisplayAOIPage page;
    QVERIFY(page.InitSignals());
    page.UpdateAOIOffsetX(0, 1920, 0, 2);
    page.UpdateAOIWidth(800, 1920, 16, 4);
    QCOMPARE(page.OffsetXCtrl()->maxValue(), 1920);
    QCOMPARE(page.Editor()->getCurrentRect().width(), 0);
}

void tst_ImageDisplayAOIPage::usageAndSelectorAskForReads()
{
    QImageDisplayAOIPage page;
    QVERIFY(page.InitSignals());
    QSignalSpy reads(&page, &QImageDisplayAOIPage::SigReadAgain);
    QCheckBoxEx* pIntensity = page.findChildren<QCheckBoxEx*>().value(0);
    QVERIFY(pIntensity);

    // Showing the camera's state asks for nothing.
    page.UpdateAOIUsageIntensity(1);
    page.UpdateAOIUsageWB(1);
    QVERIFY(pIntensity->isChecked());
    QCOMPARE(reads.count(), 0);

    // No camera takes the change: the box is read again, the page dirty.
    pIntensity->setChecked(false);
    QCOMPARE(reads.count(), 1);
    QCOMPARE(reads.takeFirst().at(0).toBool(), true);

    // Another area is always read again, and the page is clean; a refused
    // selection keeps the area drawn.
    page.GetAOIMaxWidthHeight(1920, 1080);
    page.UpdateAOIWidth(800, 1920, 16, 4);
    QPropertyComboBox* pSelector = page.Selector();
    pSelector->SetNoSigChangedFlage(true);
    pSelector->AddItem(QStringLiteral("AOI 1"), 0);
    pSelector->AddItem(QStringLiteral("AOI 2"), 1);
    pSelector->SetNoSigChangedFlage(false);
    pSelector->setCurrentIndex(1);
    QCOMPARE(reads.count(), 1);
    QCOMPARE(reads.takeFirst().at(0).toBool(), false);
    QCOMPARE(page.Editor()->getCurrentRect().width(), 800);
}

void tst_ImageDisplayAOIPage::scanType_data()
{
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<int>("scan");
    QTest::addColumn<bool>("enabledAfter");
    QTest::newRow("area camera") << false << 0 << true;
    QTest::newRow("line camera") << true << 1 << false;
    QTest::newRow("unknown type keeps it") << false << 2 << false;
}

void tst_ImageDisplayAOIPage::scanType()
{
    QFETCH(bool, enabledBefore);
    QFETCH(int, scan);
    QFETCH(bool, enabledAfter);
    QImageDisplayAOIPage page;
    page.OffsetYCtrl()->setEnabled(enabledBefore);
    page.FollowScanType(scan);
    QCOMPARE(page.OffsetYCtrl()->isEnabled(), enabledAfter);
    QVERIFY(page.OffsetXCtrl()->isEnabled());
}

void tst_ImageDisplayAOIPage::controlsVisible()
{
    QImageDisplayAOIPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.SetControlsVisible(false);
    for (QWidget* p : page.findChildren<QWidget*>()) {
        if (p == page.Editor() || p->parentWidget() != &page)
            continue;
        QVERIFY2(p->isHidden(), p->metaObject()->className());
    }
    for (int c = Width; c <= OffsetY; ++c)
        QVERIFY(CtrlOf(page, c)->isHidden());
    QVERIFY(page.Editor()->isVisible());
    page.SetControlsVisible(true);
    QVERIFY(page.WidthCtrl()->isVisible());
    QVERIFY(page.Selector()->isVisible());
}

QTEST_MAIN(tst_ImageDisplayAOIPage)
#include "tst_ImageDisplayAOIPage.moc"
