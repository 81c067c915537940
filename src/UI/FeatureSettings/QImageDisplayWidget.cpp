/*
 * Shows the camera's picture settings on three tabs and writes a user's change at once.
 * UpdateFeatures fills the enumeration boxes and starts the reader, whose signals reach the
 * display slots; these set the controls muted, so that showing a value is not taken for an edit. A
 * write slot hands the new value to the feature manager and sets m_bDirty, and the timer then
 * starts another pass, because one change can move other values. While a pass runs SigEnableList
 * has the list disabled, until OnFinishThread. Controls have to exist before the slots are
 * connected, and the slots are connected before the tabs are built.
 */
#include "QImageDisplayWidget.h"

#include "FeatureSettingsHelpers.h"
#include "QCheckBoxEx.h"
#include "QClassfiedFeatureManager.h"
#include "QComboBoxEx.h"
#include "QFunction.h"
#include "QGroupBoxEx.h"
#include "QImageDisplayAOIPage.h"
#include "QImageDisplayThread.h"
#include "QPropertyComboBox.h"
#include "QSliderSpinCtrl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kEnableText = QStringLiteral("Enable   ");

} // namespace

QImageDisplayWidget::QImageDisplayWidget(QWidget* parent)
    : QWidget(parent)
{
    FeatureSettings::SetWhiteBackground(this);
    InitWidget();
}

QImageDisplayWidget::~QImageDisplayWidget()
{
    Release();
}

QWidget* QImageDisplayWidget::AOIPage() const
{
    return m_pAOIPage;
}

ZORCustomDrawRect* QImageDisplayWidget::AOIEditor() const
{
    // Null when the controls could not be created, so callers have to expect it.
    return m_pAOIPage ? m_pAOIPage->Editor() : nullptr;
}

bool QImageDisplayWidget::InitWidget()
{
    // The order is fixed: InitSlots connects what CreatCtrls made. The chain stops at the first
    // false, so after a failed creation nothing is connected or laid out.
    return CreatCtrls() && InitSlots() && InitLayout();
}

// The value column widens to the value shown (the slider beside it gives up
// the room), so that no value is cut.
void QImageDisplayWidget::SetValueText(QLabel* pLabel, const QString& strText)
{
    pLabel->setText(strText);
    // A style sheet's font is applied when the label is polished; measured earlier, a label that
    // was never shown would give the width in the wrong font.
    pLabel->ensurePolished();
    // Set anew for each text, so the column can shrink again when a shorter value follows. The 2
    // pixels are slack beyond the measured text.
    pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(strText) + 2);
}

bool QImageDisplayWidget::CreatCtrls()
{
    // An allocation that throws comes out as false. The pointer tests in the slots below are there
    // for a page left half built in this way.
    try {
        m_pTabWidget = new QTabWidget(this);
        m_pTabWidget->setStyleSheet(QStringLiteral(
            "QTabBar::tab{background:white;color:#666666;width:60px;font-size:13px;font-family:FZShuSong-Z01S;}"
            "QTabBar::tab:selected{color:#2b89e4;}"));
        // The three tab pages are created without a parent; InitLayout hands them to the tab
        // widget, which then owns them.
        m_pBasicPage = new QWidget();
        m_pBayerPage = new QWidget();
        m_pTopLayout = new QVBoxLayout();

        m_pBasicGrid = new QGridLayout();
        m_pBasicColumn = new QVBoxLayout();
        // The table has one entry per row, in the order of the row numbers: i picks both the entry
        // and the place in m_rows, so a new row needs the same position in both, and in the names
        // of RefreshWidgetInfo. nMode is 1 for the rows written as float and 0 for those written
        // as whole numbers. pNode is the enumeration behind the row's box.
        struct Spec { const char* pName; int nMode; int nExtra; const char* pNode; };
        // nExtra: 0 none, 1 check box, 2 enumeration box
        const Spec specs[RowCount] = {
            {QT_TR_NOOP("Frame Rate (fps)"), 1, 1, nullptr},
            {QT_TR_NOOP("Exposure Time"), 1, 2, "ExposureAuto"},
            {QT_TR_NOOP("Gain (dB)"), 1, 2, "GainAuto"},
            {QT_TR_NOOP("Gamma"), 1, 2, "GammaSelector"},
            {QT_TR_NOOP("Brightness"), 0, 0, nullptr},
            {QT_TR_NOOP("Sharpness"), 0, 1, nullptr},
            {QT_TR_NOOP("Hue"), 0, 1, nullptr},
            {QT_TR_NOOP("Saturation"), 0, 1, nullptr},
            {QT_TR_NOOP("W.B(Red)"), 0, 2, "BalanceWhiteAuto"},
            {QT_TR_NOOP("W.B(Green)"), 0, 0, nullptr},
            {QT_TR_NOOP("W.B(Blue)"), 0, 0, nullptr},
        };
        for (int i = 0; i < RowCount; ++i) {
            Row& r = m_rows[i];
            // QT_TR_NOOP in the table only marks the names for translation; the lookup happens
            // here, at run time.
            r.pName = new QLabel(tr(specs[i].pName));
            // The unit is joined on outside the translated text, so a translation holds just the
            // name. RefreshWidgetInfo builds the same caption and has to stay in step.
            if (i == RowExposure)
                r.pName->setText(tr("Exposure Time") + QStringLiteral("(μs)"));
            FeatureSettings::SetCaptionStyle(r.pName);
            r.pCtrl = new QSliderSpinCtrl(this, specs[i].nMode);
            // Stands until the first reading arrives.
            r.pValue = new QLabel(QStringLiteral("0"));
            r.pValue->setStyleSheet(QStringLiteral("color:gray"));
            r.pValue->setFixedHeight(35);
            // A row gets a check box, an enumeration box or neither. This is why the later code
            // tests both pointers before it uses them.
            if (specs[i].nExtra == 1) {
                r.pCheck = new QCheckBoxEx(tr("Enable   "));
                // Every row's box keeps the library's look; a sheet of its
                // own would replace the image indicator and the text colour
                // on some rows only.
                r.pCheck->setFixedHeight(35);
            } else if (specs[i].nExtra == 2) {
                r.pBox = new QPropertyComboBox();
                r.pBox->SetNodeName(QString::fromLatin1(specs[i].pNode));
                r.pBox->setFixedHeight(25);
            }
        }
        m_pWbGroup = new QGroupBoxEx(tr("White Balance"));
        m_pWbGrid = new QGridLayout();

        m_pAOIPage = new QImageDisplayAOIPage();

        m_pInterpolationLabel = new QLabel(tr("Interpolation Method"));
        FeatureSettings::SetCaptionStyle(m_pInterpolationLabel);
        m_pInterpolation = new QComboBoxEx(nullptr, COMBOBOX_STYLE_DARK);
        m_pInterpolation->setFixedHeight(26);
        // The position in the list is the number exchanged with GetBayerInterpolation and
        // SetBayerInterpolation, so the order of the three items must not change. They are added
        // before InitSlots connects the box, so filling it writes nothing.
        m_pInterpolation->addItem(tr("Nearest Neighbor"), 0);
        m_pInterpolation->addItem(tr(" Bilinear"), 1);
        m_pInterpolation->addItem(tr("Hamilton"), 2);

        // Neither the reader nor the timer has a parent; Release deletes both.
        m_pThread = new QImageDisplayThread();
        m_pTimer = new QTimer();
    } catch (...) {
        return false;
    }
    return true;
}

bool QImageDisplayWidget::InitSlots()
{
    QImageDisplayThread* t = m_pThread;
    using W = QImageDisplayWidget;
    using T = QImageDisplayThread;
    // Each connection is tried only if those before it succeeded. One failure leaves the rest
    // unmade, and InitWidget then returns false without building the layout.
    bool b = true;
    // With automatic connections, a signal from the worker's pass is queued for the GUI thread,
    // while one from a group routine the page calls itself runs its slot at once. The slots touch
    // widgets on the GUI thread in both cases.
    b = b && connect(t, &T::SigUpdateFrameRate, this, &W::UpdateFrameRate);
    b = b && connect(t, &T::SigUpdateResultFrameRate, this, &W::UpdateResultFrameRate);
    b = b && connect(t, &T::SigEnabledFrameRateCtrls, this, &W::EnabledFrameRateCtrls);
    b = b && connect(t, &T::SigVisbledFrameRateCtrls, this, &W::SetVisableFrameRateCtrls);
    b = b && connect(t, &T::SigUpdateExposureMode, this, &W::UpdateExposureMode);
    b = b && connect(t, &T::SigUpdateExposureSelector, this, &W::UpdateExposureSelector);
    b = b && connect(t, &T::SigUpdateExposure, this, &W::UpdateExposure);
    b = b && connect(t, &T::SigEnabledExposureCtrls, this, &W::EnabledExposureCtrls);
    b = b && connect(t, &T::SigVisbledExposureCtrls, this, &W::SetVisableExposureCtrls);
    b = b && connect(t, &T::SigVisbledExposureCommbox, this, &W::SetVisableExposureCommbox);
    b = b && connect(t, &T::SigUpdateGainSelector, this, &W::UpdateGainSelector);
    b = b && connect(t, &T::SigUpdateGain, this, &W::UpdateGain);
    b = b && connect(t, &T::SigEnabledGainCtrls, this, &W::EnabledGainCtrls);
    b = b && connect(t, &T::SigVisbledGainCtrls, this, &W::SetVisableGainCtrls);
    b = b && connect(t, &T::SigVisbledGainCommbox, this, &W::SetVisableGainCommbox);
    b = b && connect(t, &T::SigUpdateGammaSelector, this, &W::UpdateGammaSelector);
    b = b && connect(t, &T::SigUpdateGamma, this, &W::UpdateGamma);
    b = b && connect(t, &T::SigEnabledGammaCtrls, this, &W::EnabledGammaCtrls);
    b = b && connect(t, &T::SigVisbledGammaCtrls, this, &W::SetVisableGamma);
    b = b && connect(t, &T::SigVisbledGammaCommbox, this, &W::SetVisableGammaCommbox);
    b = b && connect(t, &T::SigUpdateBrightness, this, &W::UpdateBrightness);
    b = b && connect(t, &T::SigVisbledBrightnessCtrls, this, &W::SetVisableBrightnessCtrls);
    b = b && connect(t, &T::SigUpdateSharpness, this, &W::UpdateSharpness);
    b = b && connect(t, &T::SigEnabledSharpnessCtrls, this, &W::EnabledSharpnessCtrls);
    b = b && connect(t, &T::SigVisbledSharpnessCtrls, this, &W::SetVisableSharpnessCtrls);
    b = b && connect(t, &T::SigUpdateHue, this, &W::UpdateHue);
    b = b && connect(t, &T::SigEnabledHueCtrls, this, &W::EnabledHueCtrls);
    b = b && connect(t, &T::SigVisbledHueCtrls, this, &W::SetVisableHueCtrls);
    b = b && connect(t, &T::SigUpdateSaturation, this, &W::UpdateSaturation);
    b = b && connect(t, &T::SigEnabledSaturationCtrls, this, &W::EnabledSaturationCtrls);
    b = b && connect(t, &T::SigVisbledSaturationCtrls, this, &W::SetVisableSaturationCtrls);
    b = b && connect(t, &T::SigVisbledWbCtrls, this, &W::SetVisbleWbCtrls);
    b = b && connect(t, &T::SigUpdateWbSelector, this, &W::UpdateWbSelector);
    b = b && connect(t, &T::SigUpdateWbRed, this, &W::UpdateWbRed);
    b = b && connect(t, &T::SigEnabledWbRedCtrls, this, &W::EnabledWbRedCtrls);
    b = b && connect(t, &T::SigUpdateWbGreen, this, &W::UpdateWbGreen);
    b = b && connect(t, &T::SigEnabledWbGreenCtrls, this, &W::EnabledWbGreenCtrls);
    b = b && connect(t, &T::SigUpdateWbBlue, this, &W::UpdateWbBlue);
    b = b && connect(t, &T::SigEnabledWbBlueCtrls, this, &W::EnabledWbBlueCtrls);
    b = b && connect(t, &T::SigVisbledAOICtrls, this, &W::SetVisbledAOICtrls);
    b = b && connect(t, &T::SigUpdateAOISelector, this, &W::UpdateAOISelector);
    using A = QImageDisplayAOIPage;
    QImageDisplayAOIPage* a = m_pAOIPage;
    // The area's values go straight to the AOI page, which is why WaitForReader has to clear that
    // page's queue as well as this widget's.
    b = b && connect(t, &T::SigUpdateAOIUsageIntensity, a, &A::UpdateAOIUsageIntensity);
    b = b && connect(t, &T::SigUpdateAOIUsageWB, a, &A::UpdateAOIUsageWB);
    b = b && connect(t, &T::SigAOIUsageIntensityVisible, a, &A::SetAOIUsageIntensityVisiable);
    b = b && connect(t, &T::SigAOIUsageWBVisible, a, &A::SetAOIUsageWBVisiable);
    b = b && connect(t, &T::SigAOIUsageIntensityEnable, a, &A::EnabledAOIUsageIntensity);
    b = b && connect(t, &T::SigAOIUsageWBEnable, a, &A::EnabledAOIUsageWB);
    b = b && connect(t, &T::SigUpdateAOIWidth, a, &A::UpdateAOIWidth);
    b = b && connect(t, &T::SigUpdateAOIHeight, a, &A::UpdateAOIHeight);
    b = b && connect(t, &T::SigUpdateAOIOffsetX, a, &A::UpdateAOIOffsetX);
    b = b && connect(t, &T::SigUpdateAOIOffsetY, a, &A::UpdateAOIOffsetY);
    b = b && connect(t, &T::SigAOIMaxWidthHeight, a, &A::GetAOIMaxWidthHeight);

    // From here on the direction turns: user changes go to the write slots. The display slots have
    // to mute the control they set, or a reading would come back as a write.
    b = b && connect(m_rows[RowFrameRate].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetFrameRate);
    // stateChanged carries a check state, 0 for clear and 2 for ticked, so the write side tests
    // for not zero instead of for 1.
    b = b && connect(m_rows[RowFrameRate].pCheck, &QCheckBox::stateChanged, this, &W::SetFrameRateControlEnable);
    b = b && connect(m_rows[RowExposure].pBox, &QPropertyComboBox::SigPropertyChanged, this, &W::SetExposureSelector);
    b = b && connect(m_rows[RowExposure].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetExposure);
    b = b && connect(m_rows[RowGain].pBox, &QPropertyComboBox::SigPropertyChanged, this, &W::SetGainSelector);
    b = b && connect(m_rows[RowGain].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetGain);
    b = b && connect(m_rows[RowGamma].pBox, &QPropertyComboBox::SigPropertyChanged, this, &W::SetGammaSelector);
    b = b && connect(m_rows[RowGamma].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetGamma);
    b = b && connect(m_rows[RowBrightness].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetBrightness);
    b = b && connect(m_rows[RowSharpness].pCheck, &QCheckBox::stateChanged, this, &W::SetSharpnessEnable);
    b = b && connect(m_rows[RowSharpness].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetSharpness);
    b = b && connect(m_rows[RowHue].pCheck, &QCheckBox::stateChanged, this, &W::SetHueEnable);
    b = b && connect(m_rows[RowHue].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetHue);
    b = b && connect(m_rows[RowSaturation].pCheck, &QCheckBox::stateChanged, this, &W::SetSaturationEnable);
    b = b && connect(m_rows[RowSaturation].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetSaturation);
    b = b && connect(m_rows[RowWbRed].pBox, &QPropertyComboBox::SigPropertyChanged, this, &W::SetWBAutoSelector);
    b = b && connect(m_rows[RowWbRed].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetWbRed);
    b = b && connect(m_rows[RowWbGreen].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetWbGreen);
    b = b && connect(m_rows[RowWbBlue].pCtrl, &QSliderSpinCtrl::SigChanged, this, &W::SetWbBlue);

    b = b && a->InitSignals();
    // The AOI page writes its own values but has no reader, so it asks for the new read through
    // this signal.
    b = b && connect(a, &A::SigReadAgain, this, &W::OnAOIReadAgain);
    b = b && connect(m_pInterpolation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                     &W::OnInterpolationChanged);

    b = b && connect(m_pTimer, &QTimer::timeout, this, &W::OnRefreshStatus);
    b = b && connect(m_pTabWidget, &QTabWidget::currentChanged, this, &W::OnTabChanged);
    // Queued behind the other signals of the pass, so the tabs are enabled again after the values
    // are in place.
    b = b && connect(t, &T::SigFinishedThread, this, &W::OnFinishThread);
    return b;
}

bool QImageDisplayWidget::InitLayout()
{
    // Basic tab.
    m_pBasicGrid->setSpacing(0);
    // Column 1 holds no widget and serves as a gap. The shares add up to 12, of which the slider
    // in column 2 takes 7.
    const int stretches[5] = {1, 1, 7, 1, 2};
    for (int c = 0; c < 5; ++c)
        m_pBasicGrid->setColumnStretch(c, stretches[c]);
    // The row number doubles as the grid row, from frame rate in row 0 to saturation in row 7.
    for (int i = RowFrameRate; i <= RowSaturation; ++i) {
        Row& r = m_rows[i];
        m_pBasicGrid->addWidget(r.pName, i, 0);
        m_pBasicGrid->addWidget(r.pCtrl, i, 2);
        m_pBasicGrid->addWidget(r.pValue, i, 3);
        if (r.pCheck)
            m_pBasicGrid->addWidget(r.pCheck, i, 4);
        if (r.pBox)
            m_pBasicGrid->addWidget(r.pBox, i, 4);
    }
    m_pWbGrid->setSpacing(0);
    // The same columns as above with other shares: the slider takes 11 of 17.
    const int wbStretches[5] = {1, 1, 11, 1, 3};
    for (int c = 0; c < 5; ++c)
        m_pWbGrid->setColumnStretch(c, wbStretches[c]);
    // Grid rows count from zero inside the group: red is 0, green 1, blue 2. The red row alone has
    // an enumeration box, as one automatic mode serves the three channels.
    for (int i = RowWbRed; i <= RowWbBlue; ++i) {
        Row& r = m_rows[i];
        const int nRow = i - RowWbRed;
        m_pWbGrid->addWidget(r.pName, nRow, 0);
        m_pWbGrid->addWidget(r.pCtrl, nRow, 2);
        m_pWbGrid->addWidget(r.pValue, nRow, 3);
        if (r.pBox)
            m_pWbGrid->addWidget(r.pBox, nRow, 4);
    }
    m_pWbGroup->setLayout(m_pWbGrid);
    // Row 8 is the first below saturation, and the group spans all five columns.
    m_pBasicGrid->addWidget(m_pWbGroup, 8, 0, 1, 5);
    m_pBasicColumn->addLayout(m_pBasicGrid);
    // Takes up the spare height, so the rows stay together at the top.
    m_pBasicColumn->addStretch();
    m_pBasicPage->setLayout(m_pBasicColumn);

    // Bayer tab.
    auto* pBayerColumn = new QVBoxLayout();
    pBayerColumn->addSpacing(7);
    auto* pBayerRow = new QHBoxLayout();
    pBayerRow->setContentsMargins(0, 0, 0, 0);
    pBayerRow->setSpacing(10);
    pBayerRow->addWidget(m_pInterpolationLabel);
    pBayerRow->addWidget(m_pInterpolation);
    pBayerRow->addStretch();
    pBayerColumn->addLayout(pBayerRow);
    pBayerColumn->addStretch();
    m_pBayerPage->setLayout(pBayerColumn);

    {
        // Building the tabs is no user's choice of a tab.
        QSignalBlocker block(m_pTabWidget);
        // The first page added moves the current index from -1 to 0. OnTabChanged is already
        // connected and would start a pass from within the constructor.
        m_pTabWidget->addTab(m_pBasicPage, tr("Basic"));
        m_pTabWidget->addTab(m_pAOIPage, tr("AOI"));
        m_pTabWidget->addTab(m_pBayerPage, tr("Bayer"));
    }
    m_pTopLayout->addWidget(m_pTabWidget);
    setLayout(m_pTopLayout);
    return true;
}

void QImageDisplayWidget::Release()
{
    // Taken off first, so that no tab change can call OnTabChanged while the reader is being
    // deleted.
    if (m_pTabWidget)
        disconnect(m_pTabWidget, &QTabWidget::currentChanged, this, &QImageDisplayWidget::OnTabChanged);
    // The reader ends its pass before anything it reports to goes away.
    delete m_pThread;
    // Slots that use the reader test this pointer, so a late call finds none and leaves it alone.
    // It also lets Release run twice.
    m_pThread = nullptr;
    if (m_pTimer) {
        m_pTimer->stop();
        delete m_pTimer;
        m_pTimer = nullptr;
    }
}

// ---- refresh cycle ----

void QImageDisplayWidget::UpdateFeatures()
{
    // The entries have to be there before the reader's selector signals arrive to pick one of
    // them.
    UpdateCommboxInfo();
    // Called by hand because coming back to the page changes no tab and so sends no signal. This
    // call is what starts the pass.
    if (m_pTabWidget)
        OnTabChanged(m_pTabWidget->currentIndex());
    // A tick comes every two seconds and starts a pass only if m_bDirty is set.
    if (m_pTimer)
        m_pTimer->start(2000);
}

void QImageDisplayWidget::PageOut()
{
    // Stops the ticks alone: a pass under way runs on and still ends in OnFinishThread.
    if (m_pTimer)
        m_pTimer->stop();
}

int QImageDisplayWidget::ModeForCurrentTab() const
{
    // The condition covers both tests, so a missing tab widget gives 1, as do the AOI and Bayer
    // tabs; the Basic tab gives 0.
    return m_pTabWidget && m_pTabWidget->currentWidget() == m_pBasicPage ? 0 : 1;
}

// Among the calls thrown away is the old pass's OnFinishThread. A caller therefore has to start a
// new pass afterwards, or the list and the tabs stay disabled.
void QImageDisplayWidget::WaitForReader()
{
    if (!m_pThread)
        return;
    // Holds up the GUI thread until the pass is through. The reader does not wait for the GUI in
    // turn, because its signals are queued.
    m_pThread->wait();
    // What the earlier pass still has queued is stale once a new pass is
    // asked for: drop it, so it can neither overwrite newer values nor
    // re-enable the list while the new pass reads.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    if (m_pAOIPage)
        QCoreApplication::removePostedEvents(m_pAOIPage, QEvent::MetaCall);
}

// Needs a reader; the callers test m_pThread before. The wait comes first because start() does
// nothing on a QThread that is still running, and so that the mode changes between two passes.
void QImageDisplayWidget::StartReader(int nMode)
{
    WaitForReader();
    m_pThread->SetThreadInfo(nMode);
    // Paired with the true that OnFinishThread sends at the end of the pass.
    emit SigEnableList(false);
    m_pThread->start();
}

// Reached from the tab widget and from UpdateFeatures. The index is not used because positions
// shift: without the AOI tab, Bayer moves from 2 to 1. The current page is compared instead.
void QImageDisplayWidget::OnTabChanged(int nIndex)
{
    Q_UNUSED(nIndex);
    // Keeps the last area from staying drawn while the new one is being read.
    if (m_pAOIPage)
        m_pAOIPage->ClearEditor();
    if (!m_pThread)
        return;
    WaitForReader();
    // Keeps the user from changing tabs or values during the pass; OnFinishThread undoes it.
    m_pTabWidget->setEnabled(false);
    StartReader(ModeForCurrentTab());
    // The Bayer settings are fetched from the manager here on the GUI thread; the reader has no
    // group for them.
    if (m_pTabWidget->currentWidget() == m_pBayerPage)
        UpdateBayerTab();
}

// The timer's slot. It gives way to a running pass and does not wait for it, so a tick does not
// hold up the GUI.
void QImageDisplayWidget::OnRefreshStatus()
{
    if (!m_bDirty || !m_pThread)
        return;
    // A pass still running: the next tick tries again (the flag stays).
    if (m_pThread->isRunning())
        return;
    emit SigEnableList(false);
    // Refilling the boxes drops their selection; the pass started next sets it again.
    UpdateCommboxInfo();
    // Repeats the kind of pass last asked for: after a change on the AOI tab that is mode 1, the
    // AOI alone.
    StartReader(m_pThread->ThreadInfo());
}

void QImageDisplayWidget::OnFinishThread()
{
    // Without this, each later tick of the timer would start another pass.
    m_bDirty = false;
    if (m_pTabWidget)
        m_pTabWidget->setEnabled(true);
    emit SigEnableList(true);
}

bool QImageDisplayWidget::UpdateCommboxInfo()
{
    QClassfiedFeatureManager* pManager = QClassfiedFeatureManager::Instance();
    if (!pManager)
        return false;
    // The two arrays run in parallel: boxes[i] is filled from nodes[i], so their orders must
    // match.
    QPropertyComboBox* boxes[5] = {m_rows[RowExposure].pBox, m_rows[RowGain].pBox, m_rows[RowGamma].pBox,
                                   m_rows[RowWbRed].pBox, m_pAOIPage ? m_pAOIPage->Selector() : nullptr};
    const char* nodes[5] = {"ExposureAuto", "GainAuto", "GammaSelector", "BalanceWhiteAuto",
                            "AutoFunctionAOISelector"};
    for (QPropertyComboBox* p : boxes) {
        if (!p)
            continue;
        // All the boxes stay muted from the first clear() to the last fill. A selection that
        // changes on the way would otherwise be taken for the user's choice and written to the
        // camera.
        p->SetNoSigChangedFlage(true);
        p->clear();
    }
    for (int i = 0; i < 5; ++i)
        pManager->UpdateEnumerationNode(boxes[i], QString::fromLatin1(nodes[i]));
    for (QPropertyComboBox* p : boxes) {
        if (p)
            p->SetNoSigChangedFlage(false);
    }
    // The scan type is asked for with each refill, so the vertical offset control follows when
    // another camera is shown.
    if (m_pAOIPage)
        m_pAOIPage->FollowScanType(pManager->GetCamSacnType());
    return true;
}

// ---- display slots ----

void QImageDisplayWidget::ShowFloat(RowId eRow, float fValue, float fMax, float fMin, bool bLabel)
{
    Row& r = m_rows[eRow];
    if (!r.pCtrl)
        return;
    // Between the two flag calls the control is being set from a reading, and its change must not
    // reach the write slots.
    r.pCtrl->SetUpdateFlage(true);
    // The range goes in first, so that the new value meets its own limits and not those of the
    // last reading. The order is minimum, maximum here, but maximum, minimum in the signals.
    r.pCtrl->SetRange(fMin, fMax);
    r.pCtrl->SetValue(fValue);
    r.pCtrl->SetUpdateFlage(false);
    // The frame rate row passes false for bLabel, because its label belongs to the resulting rate.
    // Two decimals are shown: 29.976 becomes 29.98.
    if (bLabel && r.pValue)
        SetValueText(r.pValue, QString::asprintf("%.2f", double(fValue)));
}

// The control works in float, which holds whole numbers exactly up to 16777216; the label is built
// from the int and stays exact beyond that.
void QImageDisplayWidget::ShowInt(RowId eRow, int nValue, int nMax, int nMin)
{
    Row& r = m_rows[eRow];
    if (!r.pCtrl)
        return;
    r.pCtrl->SetUpdateFlage(true);
    r.pCtrl->SetRange(float(nMin), float(nMax));
    r.pCtrl->SetValue(float(nValue));
    r.pCtrl->SetUpdateFlage(false);
    if (r.pValue)
        SetValueText(r.pValue, QString::asprintf("%d", nValue));
}

void QImageDisplayWidget::ShowSelector(QPropertyComboBox* pBox, int nSelect)
{
    if (!pBox)
        return;
    // Muted, or picking the camera's entry would run the selector slot and write it back.
    pBox->SetNoSigChangedFlage(true);
    pBox->SetCurrentSel(QVariant(nSelect));
    pBox->SetNoSigChangedFlage(false);
}

// bWithExtra says whether the row's check box or enumeration box goes along. The white balance
// rows pass false, and SetVisbleWbCtrls handles their one box itself.
void QImageDisplayWidget::SetRowVisible(RowId eRow, bool bVisible, bool bWithExtra)
{
    Row& r = m_rows[eRow];
    // The casts give the three pointers one type, which the braced list needs.
    for (QWidget* p : {static_cast<QWidget*>(r.pName), static_cast<QWidget*>(r.pCtrl), static_cast<QWidget*>(r.pValue)})
        if (p)
            p->setVisible(bVisible);
    if (bWithExtra) {
        if (r.pCheck)
            r.pCheck->setVisible(bVisible);
        if (r.pBox)
            r.pBox->setVisible(bVisible);
    }
}

// Leaves the check box or enumeration box alone: it is the user's way out of the greyed state, so
// greying it too would lock the row for good.
void QImageDisplayWidget::SetRowEnabled(RowId eRow, bool bEnable)
{
    Row& r = m_rows[eRow];
    for (QWidget* p : {static_cast<QWidget*>(r.pName), static_cast<QWidget*>(r.pCtrl), static_cast<QWidget*>(r.pValue)})
        if (p)
            p->setEnabled(bEnable);
}

void QImageDisplayWidget::SetCheckedMuted(QCheckBoxEx* pCheck, bool bChecked)
{
    if (!pCheck)
        return;
    // Showing the camera's state is no click: nothing is written back.
    QSignalBlocker block(pCheck);
    pCheck->setChecked(bChecked);
}

// Tick and greying come from one flag and so cannot disagree. Used for a reading as well as after
// a successful write.
void QImageDisplayWidget::EnableWithCheck(RowId eRow, bool bFlage)
{
    SetCheckedMuted(m_rows[eRow].pCheck, bFlage);
    SetRowEnabled(eRow, bFlage);
}

// The label is left to UpdateResultFrameRate: with 60 set and 41.5 reached, the slider shows 60
// and the label 41.50.
void QImageDisplayWidget::UpdateFrameRate(float v, float mx, float mn) { ShowFloat(RowFrameRate, v, mx, mn, false); }
void QImageDisplayWidget::UpdateResultFrameRate(float v)
{
    if (m_rows[RowFrameRate].pValue)
        m_rows[RowFrameRate].pValue->setText(QString::asprintf("%.2f", double(v)));
}
void QImageDisplayWidget::EnabledFrameRateCtrls(bool b) { EnableWithCheck(RowFrameRate, b); }
void QImageDisplayWidget::SetVisableFrameRateCtrls(bool b) { SetRowVisible(RowFrameRate, b, true); }
void QImageDisplayWidget::UpdateExposureMode(int n)
{
    if (!m_rows[RowExposure].pBox)
        return;
    // The mode arrives later in the pass than SetVisableExposureCommbox, so its answer about the
    // box is the one that stays.
    m_rows[RowExposure].pBox->setVisible(n != 1);
    EnabledExposureCtrls(n != 1);
}
void QImageDisplayWidget::UpdateExposureSelector(int n) { ShowSelector(m_rows[RowExposure].pBox, n); }
void QImageDisplayWidget::UpdateExposure(float v, float mx, float mn) { ShowFloat(RowExposure, v, mx, mn, true); }
void QImageDisplayWidget::EnabledExposureCtrls(bool b) { SetRowEnabled(RowExposure, b); }
void QImageDisplayWidget::SetVisableExposureCtrls(bool b) { SetRowVisible(RowExposure, b, true); }
void QImageDisplayWidget::SetVisableExposureCommbox(bool b)
{
    // Comes after SetVisableExposureCtrls, which has just shown the box together with the row.
    if (m_rows[RowExposure].pBox)
        m_rows[RowExposure].pBox->setVisible(b);
}
void QImageDisplayWidget::UpdateGainSelector(int n) { ShowSelector(m_rows[RowGain].pBox, n); }
void QImageDisplayWidget::UpdateGain(float v, float mx, float mn) { ShowFloat(RowGain, v, mx, mn, true); }
void QImageDisplayWidget::EnabledGainCtrls(bool b) { SetRowEnabled(RowGain, b); }
void QImageDisplayWidget::SetVisableGainCtrls(bool b) { SetRowVisible(RowGain, b, true); }
void QImageDisplayWidget::SetVisableGainCommbox(bool b)
{
    if (m_rows[RowGain].pBox)
        m_rows[RowGain].pBox->setVisible(b);
}
void QImageDisplayWidget::UpdateGammaSelector(int n) { ShowSelector(m_rows[RowGamma].pBox, n); }
void QImageDisplayWidget::UpdateGamma(float v, float mx, float mn) { ShowFloat(RowGamma, v, mx, mn, true); }
void QImageDisplayWidget::EnabledGammaCtrls(bool b) { SetRowEnabled(RowGamma, b); }
void QImageDisplayWidget::SetVisableGamma(bool b) { SetRowVisible(RowGamma, b, true); }
void QImageDisplayWidget::SetVisableGammaCommbox(bool b)
{
    if (m_rows[RowGamma].pBox)
        m_rows[RowGamma].pBox->setVisible(b);
}
void QImageDisplayWidget::UpdateBrightness(int v, int mx, int mn) { ShowInt(RowBrightness, v, mx, mn); }
void QImageDisplayWidget::SetVisableBrightnessCtrls(bool b) { SetRowVisible(RowBrightness, b, false); }
void QImageDisplayWidget::UpdateSharpness(int v, int mx, int mn) { ShowInt(RowSharpness, v, mx, mn); }
void QImageDisplayWidget::EnabledSharpnessCtrls(bool b) { EnableWithCheck(RowSharpness, b); }
void QImageDisplayWidget::SetVisableSharpnessCtrls(bool b) { SetRowVisible(RowSharpness, b, true); }
void QImageDisplayWidget::UpdateHue(int v, int mx, int mn) { ShowInt(RowHue, v, mx, mn); }
void QImageDisplayWidget::EnabledHueCtrls(bool b) { EnableWithCheck(RowHue, b); }
void QImageDisplayWidget::SetVisableHueCtrls(bool b) { SetRowVisible(RowHue, b, true); }
void QImageDisplayWidget::UpdateSaturation(int v, int mx, int mn) { ShowInt(RowSaturation, v, mx, mn); }
void QImageDisplayWidget::EnabledSaturationCtrls(bool b) { EnableWithCheck(RowSaturation, b); }
void QImageDisplayWidget::SetVisableSaturationCtrls(bool b) { SetRowVisible(RowSaturation, b, true); }
void QImageDisplayWidget::SetVisbleWbCtrls(bool b)
{
    if (!m_pWbGroup || !m_rows[RowWbRed].pBox)
        return;
    for (int i = RowWbRed; i <= RowWbBlue; ++i)
        SetRowVisible(RowId(i), b, false);
    m_rows[RowWbRed].pBox->setVisible(b);
    // With the rows alone hidden, an empty titled frame would remain.
    m_pWbGroup->setVisible(b);
}
void QImageDisplayWidget::UpdateWbSelector(int n) { ShowSelector(m_rows[RowWbRed].pBox, n); }
void QImageDisplayWidget::UpdateWbRed(int v, int mx, int mn) { ShowInt(RowWbRed, v, mx, mn); }
void QImageDisplayWidget::EnabledWbRedCtrls(bool b) { SetRowEnabled(RowWbRed, b); }
void QImageDisplayWidget::UpdateWbGreen(int v, int mx, int mn) { ShowInt(RowWbGreen, v, mx, mn); }
void QImageDisplayWidget::EnabledWbGreenCtrls(bool b) { SetRowEnabled(RowWbGreen, b); }
void QImageDisplayWidget::UpdateWbBlue(int v, int mx, int mn) { ShowInt(RowWbBlue, v, mx, mn); }
void QImageDisplayWidget::EnabledWbBlueCtrls(bool b) { SetRowEnabled(RowWbBlue, b); }

// ---- write slots ----

namespace {

// False when there is no manager or the write failed. The value slots mark the page dirty only on
// true.
bool WriteFloat(const char* pNode, float f)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->SetFloatNodePropertyValue(pNode, f);
}

// The control delivers a float and the node takes a whole number. trunc drops the fraction towards
// zero: 12.9 is written as 12 and -3.7 as -3.
bool WriteInt(const char* pNode, float f)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->SetIntegerNodePropertyValue(pNode, static_cast<long long>(std::trunc(double(f))));
}

bool WriteEnum(const char* pNode, int n)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->SetEnumerationNodePropertyValue(pNode, n);
}

} // namespace

// Takes a check state: 0 stays 0, and the 2 of a ticked box becomes 1.
bool QImageDisplayWidget::WriteBool(const char* pNode, int nState)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->SetBooleanNodePropertyValue(pNode, nState != 0 ? 1 : 0);
}

// With |= a failed write does not wipe out the mark of an earlier one. After a successful write
// the timer has the page read again, so a value the camera adjusted is then shown as the camera
// holds it.
void QImageDisplayWidget::SetFrameRate(float f) { m_bDirty |= WriteFloat("AcquisitionFrameRate", f); }
void QImageDisplayWidget::SetExposure(float f) { m_bDirty |= WriteFloat("ExposureTime", f); }
void QImageDisplayWidget::SetGain(float f) { m_bDirty |= WriteFloat("Gain", f); }
void QImageDisplayWidget::SetGamma(float f) { m_bDirty |= WriteFloat("Gamma", f); }
void QImageDisplayWidget::SetBrightness(float f) { m_bDirty |= WriteInt("Brightness", f); }
void QImageDisplayWidget::SetSharpness(float f) { m_bDirty |= WriteInt("Sharpness", f); }
void QImageDisplayWidget::SetHue(float f) { m_bDirty |= WriteInt("Hue", f); }
void QImageDisplayWidget::SetSaturation(float f) { m_bDirty |= WriteInt("Saturation", f); }

void QImageDisplayWidget::WriteRowEnable(RowId eRow, const char* pNode, int nState)
{
    // The row follows its box only when the camera took the change.
    if (!WriteBool(pNode, nState))
        return;
    // Takes effect at once, without waiting for the next pass. The box is set muted, so this does
    // not call the slot again.
    EnableWithCheck(eRow, nState != 0);
    m_bDirty = true;
}

void QImageDisplayWidget::SetFrameRateControlEnable(int n)
{
    WriteRowEnable(RowFrameRate, "AcquisitionFrameRateEnable", n);
}
void QImageDisplayWidget::SetSharpnessEnable(int n) { WriteRowEnable(RowSharpness, "SharpnessEnable", n); }
void QImageDisplayWidget::SetHueEnable(int n) { WriteRowEnable(RowHue, "HueEnable", n); }
void QImageDisplayWidget::SetSaturationEnable(int n) { WriteRowEnable(RowSaturation, "SaturationEnable", n); }

// pReread is the group routine to run right away on the GUI thread. Its signals are handled before
// the call returns, so greying that depends on the new choice is in place at once. The dirty mark
// then makes the timer read the other groups as well.
void QImageDisplayWidget::WriteSelector(const char* pNode, int nSelect, void (QImageDisplayThread::*pReread)())
{
    // Whether or not the camera took it, the row is read again.
    WriteEnum(pNode, nSelect);
    if (m_pThread)
        (m_pThread->*pReread)();
    // Set even after a failed write, unlike in the value slots above.
    m_bDirty = true;
}

// The node name and the box that the signal brings are not needed, as this slot is connected to
// the exposure box alone.
void QImageDisplayWidget::SetExposureSelector(QString, int n, QPropertyComboBox*)
{
    WriteSelector("ExposureAuto", n, &QImageDisplayThread::UpdateExposure);
}

void QImageDisplayWidget::SetGainSelector(QString, int n, QPropertyComboBox*)
{
    WriteSelector("GainAuto", n, &QImageDisplayThread::UpdateGain);
}

void QImageDisplayWidget::SetGammaSelector(QString, int n, QPropertyComboBox*)
{
    WriteSelector("GammaSelector", n, &QImageDisplayThread::UpdateGamma);
}

void QImageDisplayWidget::SetWBAutoSelector(QString, int n, QPropertyComboBox*)
{
    // This reread moves the channel selector and puts it back under the manager's lock, so a
    // worker pass reading the channels at the same time does not get in between.
    WriteSelector("BalanceWhiteAuto", n, &QImageDisplayThread::UpdateWb);
}

// Without a manager nothing happens. When the channel can be selected, the ratio is written and
// the function leaves from inside the lock; the selector then stays on that channel. When it
// cannot, the function goes on to the message, which names the selector node and the channel
// number, not the ratio.
void QImageDisplayWidget::SetWbRatio(int nSelector, float fValue)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    if (!p)
        return;
    QString strReason;
    bool bWritten = false;
    {
        // Select the channel and write its ratio as one step.
        QClassfiedFeatureManager::TransactionLock lock(p);
        if (!p->SetEnumerationNodePropertyValue("BalanceRatioSelector", nSelector)) {
            // One byte is held back from the size passed on, so the zeroed buffer keeps a
            // terminating zero.
            char szRemark[512] = {0};
            // Asked for while the lock is still held, so that another locked operation cannot put
            // its own error in between.
            const char* pRemark = p->GetLastErrorRemark(szRemark, sizeof(szRemark) - 1);
            // Copied into a QString because the buffer ends with this block while the message is
            // built after it.
            strReason = pRemark ? QString::fromUtf8(pRemark) : QString();
        } else {
            // A ratio is never written to a channel that was not selected.
            bWritten = p->SetIntegerNodePropertyValue("BalanceRatio",
                                                      static_cast<long long>(std::trunc(double(fValue))));
            if (bWritten)
                m_bDirty = true;
            // Leaving here releases the lock; the code after the block is for a refused selection
            // alone.
            return;
        }
    }
    // Shown from the event loop, not from inside the slider's signal: the
    // page, and the slider with it, may be deleted while the box is open
    // (the camera was lost), and the slider's own code must not run on
    // after that. A page deleted before then shows nothing.
    const QString strText = tr("Node '%1':failed to save value '%2'. %3")
                                .arg(QStringLiteral("BalanceRatioSelector"), QString::number(nSelector), strReason);
    const QString strTitle = tr("Failed to set the feature.");
    // Both texts are captured by value, since the locals are gone by the time the event loop runs
    // this. The message gets no parent, so it does not depend on a widget that may go away.
    QTimer::singleShot(0, this, [strText, strTitle]() {
        QFunction::ShowMessage(nullptr, strText, QString(), strTitle, 0);
    });
}

// The same channel numbers as in the reader: 0 red, 1 green, 2 blue. With a mismatch the page
// would show one channel and write another.
void QImageDisplayWidget::SetWbRed(float f) { SetWbRatio(0, f); }
void QImageDisplayWidget::SetWbGreen(float f) { SetWbRatio(1, f); }
void QImageDisplayWidget::SetWbBlue(float f) { SetWbRatio(2, f); }

// ---- AOI tab ----

void QImageDisplayWidget::SetVisbledAOICtrls(bool bFlage)
{
    if (!m_pTabWidget || !m_pAOIPage)
        return;
    // An index of -1 means that the tab is off. The tab is removed or inserted only when its state
    // differs from bFlage, so the same report can come with every pass.
    const int nIndex = m_pTabWidget->indexOf(m_pAOIPage);
    if (!bFlage && nIndex >= 0) {
        // Removing the tab in front makes another one current. Without the blocker OnTabChanged
        // would start a new pass in the middle of handling this one.
        QSignalBlocker block(m_pTabWidget);
        // removeTab does not delete the page, so m_pAOIPage and its connections stay good for a
        // later return.
        m_pTabWidget->removeTab(nIndex);
    } else if (bFlage && nIndex < 0) {
        // A later camera with an auto-function area gets its tab back.
        QSignalBlocker block(m_pTabWidget);
        // Position 1 is between Basic and Bayer, where InitLayout had put it.
        m_pTabWidget->insertTab(1, m_pAOIPage, tr("AOI"));
    }
    m_pAOIPage->SetControlsVisible(bFlage);
}

void QImageDisplayWidget::UpdateAOISelector(int n)
{
    // The box sits on the AOI page, but its value comes through here to share the muted
    // ShowSelector.
    if (m_pAOIPage)
        ShowSelector(m_pAOIPage->Selector(), n);
}

void QImageDisplayWidget::OnAOIReadAgain(bool bDirty)
{
    // Runs on the GUI thread, so the new area is shown before the call returns. The mark is then
    // set to what the AOI page asked for, not added to.
    if (m_pThread)
        m_pThread->UpdateAOI();
    m_bDirty = bDirty;
}

int QImageDisplayWidget::adaptiveValueByInc(int nValue, int nInc, int nMin)
{
    // Increment and minimum change places in this call: SnapDown takes the minimum second. All
    // three are integers, so a mix-up would compile.
    return int(FeatureSettings::SnapDown(nValue, nMin, nInc));
}

// ---- Bayer tab ----

bool QImageDisplayWidget::IsBayerFrame()
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    // Without a manager the answer is no, and the Bayer controls are greyed.
    return p && p->IsBayerFrame();
}

void QImageDisplayWidget::UpdateBayerTab()
{
    // Only the greying depends on the frame; the method in use is shown either way.
    const bool bBayer = IsBayerFrame();
    if (m_pInterpolationLabel)
        m_pInterpolationLabel->setEnabled(bBayer);
    if (m_pInterpolation)
        m_pInterpolation->setEnabled(bBayer);
    UpdateInterpolationCombBox();
}

void QImageDisplayWidget::UpdateInterpolationCombBox()
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    // Not muted: if the index changes, OnInterpolationChanged hands the same number back to the
    // manager. A number outside the three items leaves the box without a selection.
    if (p && m_pInterpolation)
        m_pInterpolation->setCurrentIndex(p->GetBayerInterpolation());
}

void QImageDisplayWidget::OnInterpolationChanged(int nIndex)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    // An index of -1 means no selection and is not passed on as a method.
    if (p && nIndex >= 0)
        p->SetBayerInterpolation(nIndex);
}

// ---- language ----

void QImageDisplayWidget::changeEvent(QEvent* event)
{
    // The base class gets all change events, including the one handled below.
    QWidget::changeEvent(event);
    // Qt sends this when a translator is installed or removed. Texts made with tr() keep the old
    // language until they are set again.
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

// Sets the translated captions again and stops where a half-built page ends. Values and selections
// are left alone, so nothing is read from the camera or written to it.
void QImageDisplayWidget::RefreshWidgetInfo()
{
    if (!m_pTabWidget || !m_pBasicPage)
        return;
    m_pTabWidget->setTabText(m_pTabWidget->indexOf(m_pBasicPage), tr("Basic"));
    // The AOI tab may be off at the moment; it then gets its text in the current language when
    // SetVisbledAOICtrls inserts it.
    if (m_pTabWidget->indexOf(m_pAOIPage) >= 0)
        m_pTabWidget->setTabText(m_pTabWidget->indexOf(m_pAOIPage), tr("AOI"));
    if (m_pTabWidget->indexOf(m_pBayerPage) >= 0)
        m_pTabWidget->setTabText(m_pTabWidget->indexOf(m_pBayerPage), tr("Bayer"));
    // The exposure entry is null because its caption is put together with the unit below. The
    // order has to match the table in CreatCtrls.
    const char* names[RowCount] = {QT_TR_NOOP("Frame Rate (fps)"), nullptr, QT_TR_NOOP("Gain (dB)"),
                                   QT_TR_NOOP("Gamma"), QT_TR_NOOP("Brightness"), QT_TR_NOOP("Sharpness"),
                                   QT_TR_NOOP("Hue"), QT_TR_NOOP("Saturation"), QT_TR_NOOP("W.B(Red)"),
                                   QT_TR_NOOP("W.B(Green)"), QT_TR_NOOP("W.B(Blue)")};
    for (int i = 0; i < RowCount; ++i) {
        if (!m_rows[i].pName)
            return;
        m_rows[i].pName->setText(i == RowExposure ? tr("Exposure Time") + QStringLiteral("(μs)") : tr(names[i]));
        if (m_rows[i].pCheck)
            m_rows[i].pCheck->setText(tr("Enable   "));
    }
    if (m_pWbGroup)
        m_pWbGroup->setTitle(tr("White Balance"));
    if (!m_pAOIPage)
        return;
    // The AOI page renews its own texts, whether or not its tab is on at present.
    m_pAOIPage->RefreshTexts();
    if (!m_pInterpolationLabel || !m_pInterpolation)
        return;
    m_pInterpolationLabel->setText(tr("Interpolation Method"));
    // The items are renamed in place. Clearing and refilling the box would change its index and
    // send the manager a method the user did not choose.
    m_pInterpolation->setItemText(0, tr("Nearest Neighbor"));
    m_pInterpolation->setItemText(1, tr(" Bilinear"));
    m_pInterpolation->setItemText(2, tr("Hamilton"));
}
