/*
 * Shows a camera's region, pixel format, binning and packet settings for editing and has a worker
 * thread read and write them. UpdateFeatures starts a read, whose signals fill the controls and
 * mark which values were really read. Edits only change pending members, the spin boxes and the
 * drawn rectangle, which limit one another. OnApply copies the pending values, and the worker
 * writes them in two jobs with a possible warning between them, followed by a fresh read. One run
 * goes at a time: requests made meanwhile are kept as flags and started when the current run ends.
 */
#include "QROISettingWidget.h"

#include "FeatureSettingsHelpers.h"
#include "QClassfiedFeatureManager.h"
#include "QFunction.h"
#include "QGroupBoxEx.h"
#include "QPropertyComboBox.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QROISettingThread.h"
#include "QSliderSpinCtrl.h"
#include "QSpinBoxEx.h"
#include "ZORCustomDrawRect.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The index ties a caption to its value label and to its place in the grid. The macro only marks
// the text for translation; tr() looks it up when the label is made and again after a language
// change.
const char* const kInfoCaptions[9] = {
    QT_TRANSLATE_NOOP("QROISettingWidget", "Maximum Image Size:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Image Size Unit:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Image Offset Unit:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Pre color processing subsampling:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Post color processing subsampling:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Standard binning:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Bayer binning:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Columns:"),
    QT_TRANSLATE_NOOP("QROISettingWidget", "Rows:"),
};

const QString kNA = QStringLiteral("N/A");
const char* const kCaptionStyle = "color:#666666;font-size:13px;font-family:FZShuSong-Z01S;";
const char* const kValueStyle = "color:#333333;font-size:13px;font-family:FZShuSong-Z01S;";

QClassfiedFeatureManager* Manager()
{
    return QClassfiedFeatureManager::Instance();
}

// The label is created without a parent and gets one when the layout holding it is set on a group
// box.
QLabel* Caption(const QString& strText)
{
    auto* p = new QLabel(strText);
    p->setStyleSheet(QString::fromLatin1(kCaptionStyle));
    return p;
}

QLabel* Value()
{
    auto* p = new QLabel(kNA);
    p->setStyleSheet(QString::fromLatin1(kValueStyle));
    return p;
}

} // namespace

QROISettingWidget::QROISettingWidget(QWidget* parent)
    : QWidget(parent)
{
    FeatureSettings::SetWhiteBackground(this);
    InitWidget();
}

QROISettingWidget::~QROISettingWidget()
{
    // The thread object has no parent, so it is deleted here. Its destructor waits for a job in
    // progress, which means closing the page can take as long as the camera call under way.
    delete m_pThread;
    m_pThread = nullptr;
}

bool QROISettingWidget::InitWidget()
{
    // The steps depend on each other: slots connect controls that must exist, and a failure in one
    // step skips the ones after it.
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QROISettingWidget::CreatCtrls()
{
    try {
        m_pDrawRect = new ZORCustomDrawRect(10000, 10000, this);
        m_pDrawRect->setFixedSize(260, 200);
        m_pOptionGroup = new QGroupBoxEx(tr("ROI Option"), this);
        m_pRegionCaption = Caption(tr("ROI"));
        m_pRegion = new QPropertyComboBox();
        m_pRegion->SetNodeName(QStringLiteral("RegionSelector"));
        m_pRegion->setFixedSize(160, 26);
        m_pFormatCaption = Caption(tr("Pixel Format"));
        m_pFormat = new QPropertyComboBox();
        m_pFormat->SetNodeName(QStringLiteral("PixelFormat"));
        m_pFormat->setFixedSize(160, 26);
        m_pRangeGroup = new QGroupBoxEx(tr("Range"), this);
        m_pLeftCaption = Caption(tr("Left"));
        m_pLeft = new QSpinBoxEx();
        m_pWidthCaption = Caption(tr("Width"));
        m_pWidth = new QSpinBoxEx();
        m_pTopCaption = Caption(tr("Top"));
        m_pTop = new QSpinBoxEx();
        m_pHeightCaption = Caption(tr("Height"));
        m_pHeight = new QSpinBoxEx();
        for (QSpinBoxEx* p : {m_pLeft, m_pWidth, m_pTop, m_pHeight}) {
            p->setFixedSize(60, 26);
            // Without this, typing 640 would report 6, 64 and 640 in turn, and AxisChanged would
            // snap the unfinished numbers and write them back into the box. Now the value is
            // reported when the entry is finished.
            p->setKeyboardTracking(false);
        }
        m_pCenter = new QPushButtonEx(tr("Center"), this);
        m_pCenter->setFixedSize(90, 30);
        m_pMaximize = new QPushButtonEx(tr("Maximize"), this);
        m_pMaximize->setFixedSize(120, 30);
        m_pBinningGroup = new QGroupBoxEx(tr("Binning"), this);
        m_pBinning = new QPropertyComboBox();
        m_pBinning->SetNodeName(QStringLiteral("BinningSelector"));
        m_pPacketSizeGroup = new QGroupBoxEx(tr("Packet Size"), this);
        m_pPacketSize = new QSliderSpinCtrl(this, 0);
        m_pPacketDelayGroup = new QGroupBoxEx(tr("Packet Delay"), this);
        m_pPacketDelay = new QSliderSpinCtrl(this, 0);
        m_pInfoGroup = new QGroupBoxEx(tr("Image Information"), this);
        for (int i = 0; i < 9; ++i) {
            m_pCaptions[i] = Caption(tr(kInfoCaptions[i]));
            m_pValues[i] = Value();
        }
        m_pBandGroup = new QGroupBoxEx(tr("Bandwidth Information"), this);
        m_pFrameSizeCaption = Caption(tr("Image Size:"));
        m_pFrameSizeValue = Value();
        m_pBandWidthCaption = Caption(tr("Estimated Bandwidth:"));
        m_pBandWidthValue = Value();
        m_pApply = new QPushButtonExColor(tr("Apply"), this);
        m_pApply->setFixedSize(90, 30);
        m_pThread = new QROISettingThread();
    } catch (...) {
        return false;
    }
    return true;
}

// The worker emits from its own thread while this widget lives in the GUI thread, so Qt queues
// these signals and the slots run here in the order of emission, whatever the order of connection.
// The first connect that fails keeps the later ones from being tried.
bool QROISettingWidget::InitSlots()
{
    using W = QROISettingWidget;
    using T = QROISettingThread;
    bool b = true;
    b = b && connect(m_pThread, &T::SigRegionSelector, this, &W::UpdateRegionSelector);
    b = b && connect(m_pThread, &T::SigFormatSelector, this, &W::UpdateFormatSelector);
    b = b && connect(m_pThread, &T::SigBinningSelector, this, &W::UpdateBinningSelector);
    b = b && connect(m_pThread, &T::SigImageSize, this, &W::UpdateImageSize);
    b = b && connect(m_pThread, &T::SigROILeft, this, &W::UpdateROILeft);
    b = b && connect(m_pThread, &T::SigROITop, this, &W::UpdateROITop);
    b = b && connect(m_pThread, &T::SigROIWidth, this, &W::UpdateROIWidth);
    b = b && connect(m_pThread, &T::SigROIHeight, this, &W::UpdateROIHeight);
    b = b && connect(m_pThread, &T::SigPacketSize, this, &W::UpdatePacketSize);
    b = b && connect(m_pThread, &T::SigPacketDelay, this, &W::UpdatePacketDelay);
    b = b && connect(m_pThread, &T::SigImageSizeUnits, this, &W::UpdateImageSizeUnits);
    b = b && connect(m_pThread, &T::SigImageOffsetUnits, this, &W::UpdateImageOffsetUnits);
    b = b && connect(m_pThread, &T::SigPixelSize, this, &W::UpdatePixelSize);
    b = b && connect(m_pThread, &T::SigEstimatedBandWidth, this, &W::UpdateEmBandWidth);
    b = b && connect(m_pThread, &T::SigFinshed, this, &W::OnThreadFinshed);
    b = b && connect(m_pThread, &T::SigSelectorEntries, this, &W::UpdateSelectorEntries);
    b = b && connect(m_pThread, &T::SigApplied, this, &W::OnApplied);
    b = b && connectOrDisSignal(true);
    b = b && connect(m_pRegion, &QPropertyComboBox::SigPropertyChanged, this, &W::ROISelectorChanged);
    b = b && connect(m_pFormat, &QPropertyComboBox::SigPropertyChanged, this, &W::PixelFormatChanged);
    b = b && connect(m_pBinning, &QPropertyComboBox::SigPropertyChanged, this, &W::BiningChanged);
    b = b && connect(m_pPacketSize, &QSliderSpinCtrl::SigChanged, this, &W::PacketSizeChanged);
    b = b && connect(m_pPacketDelay, &QSliderSpinCtrl::SigChanged, this, &W::PacketDelayChanged);
    b = b && connect(m_pCenter, &QPushButton::clicked, this, &W::OnCenterROI);
    b = b && connect(m_pMaximize, &QPushButton::clicked, this, &W::OnMaxImageSize);
    b = b && connect(m_pApply, &QPushButton::clicked, this, &W::OnApply);
    b = b && connect(m_pDrawRect, &ZORCustomDrawRect::SigCurrentRectChange, this, &W::OnSigDirectDiff);
    b = b && connect(m_pDrawRect, &ZORCustomDrawRect::SigUpdateParam, this, &W::OnSigUpdateParam);
    return b;
}

// Connects or mutes the handlers of the four region boxes, so that code can set several boxes
// without each change running AxisChanged. Calls have to alternate: connecting twice fails because
// of UniqueConnection, and disconnecting twice fails because nothing is left to remove. It stops
// at the first box that fails.
bool QROISettingWidget::connectOrDisSignal(bool bConnect)
{
    using W = QROISettingWidget;
    const auto sig = QOverload<int>::of(&QSpinBox::valueChanged);
    QSpinBoxEx* boxes[4] = {m_pLeft, m_pTop, m_pWidth, m_pHeight};
    void (W::*handlers[4])(int) = {&W::LeftChanged, &W::TopChanged, &W::WidthChanged, &W::HeightChanged};
    for (int i = 0; i < 4; ++i) {
        if (!boxes[i])
            return false;
        const bool bOk = bConnect ? bool(connect(boxes[i], sig, this, handlers[i], Qt::UniqueConnection))
                                  : disconnect(boxes[i], sig, this, handlers[i]);
        if (!bOk)
            return false;
    }
    return true;
}

bool QROISettingWidget::InitLayout()
{
    auto* pMain = new QVBoxLayout();
    pMain->setSpacing(20);

    auto* pRow1 = new QHBoxLayout();
    pRow1->setSpacing(10);
    pRow1->addWidget(m_pDrawRect);
    auto* pOption = new QVBoxLayout();
    pOption->addWidget(m_pRegionCaption);
    pOption->addWidget(m_pRegion);
    pOption->addWidget(m_pFormatCaption);
    pOption->addWidget(m_pFormat);
    pOption->addStretch();
    m_pOptionGroup->setLayout(pOption);
    pRow1->addWidget(m_pOptionGroup);
    auto* pRange = new QGridLayout();
    pRange->setSpacing(10);
    const int rangeStretch[4] = {1, 3, 1, 3};
    for (int c = 0; c < 4; ++c)
        pRange->setColumnStretch(c, rangeStretch[c]);
    pRange->addWidget(m_pLeftCaption, 0, 0, Qt::AlignLeft);
    pRange->addWidget(m_pLeft, 0, 1, Qt::AlignLeft);
    pRange->addWidget(m_pWidthCaption, 0, 2, Qt::AlignRight);
    pRange->addWidget(m_pWidth, 0, 3, Qt::AlignLeft);
    pRange->addWidget(m_pTopCaption, 1, 0, Qt::AlignLeft);
    pRange->addWidget(m_pTop, 1, 1, Qt::AlignLeft);
    pRange->addWidget(m_pHeightCaption, 1, 2, Qt::AlignRight);
    pRange->addWidget(m_pHeight, 1, 3, Qt::AlignLeft);
    pRange->addWidget(m_pCenter, 2, 0, 1, 2);
    pRange->addWidget(m_pMaximize, 2, 2, 1, 2);
    m_pRangeGroup->setLayout(pRange);
    pRow1->addWidget(m_pRangeGroup);
    pMain->addLayout(pRow1);

    auto* pRow2 = new QHBoxLayout();
    pRow2->setSpacing(10);
    const std::pair<QGroupBoxEx*, QWidget*> groups[3] = {
        {m_pBinningGroup, m_pBinning}, {m_pPacketSizeGroup, m_pPacketSize}, {m_pPacketDelayGroup, m_pPacketDelay}};
    const int rowStretch[3] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        auto* pInner = new QHBoxLayout();
        pInner->addWidget(groups[i].second);
        groups[i].first->setLayout(pInner);
        pRow2->addWidget(groups[i].first, rowStretch[i]);
    }
    pMain->addLayout(pRow2);

    auto* pInfo = new QGridLayout();
    pInfo->setSpacing(10);
    const int infoStretch[4] = {2, 1, 2, 1};
    for (int c = 0; c < 4; ++c)
        pInfo->setColumnStretch(c, infoStretch[c]);
    pInfo->addWidget(m_pCaptions[0], 0, 0);
    pInfo->addWidget(m_pValues[0], 0, 1);
    // Entry 0 has the first row to itself; the others go two to a row, each as a caption with its
    // value to the right. Entry 3 lands in row 2, column 0, and entry 4 in row 2, column 2.
    for (int i = 1; i < 9; ++i) {
        const int nRow = (i + 1) / 2;
        const int nCol = (i % 2 == 1) ? 0 : 2;
        pInfo->addWidget(m_pCaptions[i], nRow, nCol);
        pInfo->addWidget(m_pValues[i], nRow, nCol + 1);
    }
    m_pInfoGroup->setLayout(pInfo);
    pMain->addWidget(m_pInfoGroup);

    auto* pBand = new QGridLayout();
    pBand->addWidget(m_pFrameSizeCaption, 0, 0);
    pBand->addWidget(m_pFrameSizeValue, 0, 1);
    pBand->addWidget(m_pBandWidthCaption, 0, 2);
    pBand->addWidget(m_pBandWidthValue, 0, 3);
    m_pBandGroup->setLayout(pBand);
    pMain->addWidget(m_pBandGroup);

    auto* pApplyRow = new QHBoxLayout();
    pApplyRow->addStretch();
    pApplyRow->addWidget(m_pApply);
    pApplyRow->addStretch();
    pMain->addLayout(pApplyRow);
    pMain->addStretch();
    setLayout(pMain);
    return true;
}

// ---- refresh ----

void QROISettingWidget::UpdateFeatures()
{
    // Forgets which values were read, so that an Apply can write only what the coming read
    // confirms.
    m_nReadFlags = 0;
    if (m_pDrawRect)
        m_pDrawRect->setCurrentRect(0, 0, 0, 0);
    if (!m_pApply || !m_pThread)
        return;
    // Apply and the list stay disabled until OnThreadFinshed finds nothing more to start.
    m_pApply->setEnabled(false);
    emit SigEnableList(false);
    // Never two runs at once, and the GUI thread never waits for one.
    if (m_bWorkerBusy) {
        // A flag and not a counter: several requests during one run lead to a single read
        // afterwards.
        m_bRefreshQueued = true;
        return;
    }
    StartRun(QROISettingThread::JobRead);
}

// SetJob has to come before start(), because it ignores calls once the thread runs. A read job
// gets the Apply values as well but does not use them. The busy flag belongs to the GUI thread and
// lasts until the end signal has been handled, which is longer than the thread itself runs.
void QROISettingWidget::StartRun(QROISettingThread::Job eJob)
{
    m_pThread->SetJob(eJob, m_applying);
    m_bWorkerBusy = true;
    m_pThread->start();
}

// Has to come before any new StartRun. If the thread were still returning, SetJob would drop the
// job and start() would do nothing, and the page would wait for an end signal that never comes.
void QROISettingWidget::RunEnded()
{
    // The run reported its end as its last act: let it return.
    m_pThread->wait();
    m_bWorkerBusy = false;
}

// The second half of an Apply goes before a waiting refresh, because the read that follows it
// shows the final state and covers the refresh too. Returns true when a run was started, which
// tells the caller to leave the page disabled.
bool QROISettingWidget::StartQueued()
{
    if (m_bApplyRestQueued) {
        m_bApplyRestQueued = false;
        StartRun(QROISettingThread::JobApplyRest);
        return true;
    }
    if (m_bRefreshQueued) {
        m_bRefreshQueued = false;
        StartRun(QROISettingThread::JobRead);
        return true;
    }
    return false;
}

// ---- reader results ----

void QROISettingWidget::UpdateSelectorEntries(QString strNode, QStringList texts, QVariantList values)
{
    // A node name other than these three gives no box and the entries are dropped.
    QPropertyComboBox* pBox = strNode == QLatin1String("RegionSelector") ? m_pRegion
                              : strNode == QLatin1String("PixelFormat")  ? m_pFormat
                              : strNode == QLatin1String("BinningSelector") ? m_pBinning
                                                                             : nullptr;
    if (!pBox || Stale())
        return;
    pBox->SetNoSigChangedFlage(true);
    pBox->clear();
    // Stops at the shorter of the two lists, so a text without a value is not added.
    for (int i = 0; i < texts.size() && i < values.size(); ++i)
        pBox->AddItem(texts[i], values[i].toInt());
    pBox->SetNoSigChangedFlage(false);
}

// Sets or clears one bit and leaves the rest alone. With left and width read the flags are 0x28; a
// failed width read (0x20) turns them into 0x08, and an Apply then writes left but not width.
void QROISettingWidget::NoteRead(int nFlag, bool bRead)
{
    m_nReadFlags = bRead ? (m_nReadFlags | nFlag) : (m_nReadFlags & ~nFlag);
}

void QROISettingWidget::SelectMuted(QPropertyComboBox* pBox, int nSelect, bool bEnabled)
{
    pBox->SetNoSigChangedFlage(true);
    pBox->SetCurrentSel(QVariant(nSelect));
    pBox->SetNoSigChangedFlage(false);
    pBox->setEnabled(bEnabled);
}

// The value is stored even when the read failed. The cleared flag is what keeps it from being
// written, and the disabled box keeps the user from choosing another. The other two selectors work
// the same way.
void QROISettingWidget::UpdateRegionSelector(int n, bool b)
{
    if (Stale() || !m_pRegion)
        return;
    m_nRegion = n;
    NoteRead(QROISettingThread::ReadRegion, b);
    SelectMuted(m_pRegion, n, b);
}

void QROISettingWidget::UpdateFormatSelector(int n, bool b)
{
    if (Stale() || !m_pFormat)
        return;
    m_nFormat = n;
    NoteRead(QROISettingThread::ReadFormat, b);
    SelectMuted(m_pFormat, n, b);
}

void QROISettingWidget::UpdateBinningSelector(int n, bool b)
{
    if (Stale() || !m_pBinning)
        return;
    m_nBinning = n;
    NoteRead(QROISettingThread::ReadBinning, b);
    SelectMuted(m_pBinning, n, b);
}

// The stored maximum is what AxisChanged subtracts from, so this has to arrive before the region
// values. A maximum of 0 switches that limit off.
void QROISettingWidget::UpdateImageSize(int w, int h, bool bFailure)
{
    if (Stale() || !m_pValues[0])
        return;
    m_pValues[0]->setText(bFailure ? kNA : QString::asprintf("%d*%d", w, h));
    if (m_pDrawRect)
        m_pDrawRect->setMaxValue(w, h);
    m_nMaxWidth = w;
    m_nMaxHeight = h;
}

// The range goes in before the value, because a spin box cuts a value to its current range. The
// handlers are connected here, so a changed value already runs AxisChanged from inside setValue.
void QROISettingWidget::ShowROI(QSpinBoxEx* pBox, QLabel* pCaption, int v, int mx, int mn, int inc, bool bEnable)
{
    pBox->setRange(mn, mx);
    pBox->setSingleStep(FeatureSettings::ValidInc(inc));
    pBox->setValue(v);
    pBox->setEnabled(bEnable);
    pCaption->setEnabled(bEnable);
}

void QROISettingWidget::UpdateROILeft(int v, int mx, int mn, int inc, bool b)
{
    if (Stale() || !m_pLeft)
        return;
    // Set before ShowROI, whose setValue can already reach AxisChanged and use the increment. A
    // failed read stores 0, which turns snapping off for this axis.
    m_nAxisInc[AxisLeft] = b ? inc : 0;
    NoteRead(QROISettingThread::ReadLeft, b);
    ShowROI(m_pLeft, m_pLeftCaption, v, mx, mn, inc, b);
    // Called directly as well, because setValue emits nothing when the box already holds v, and
    // the pending value, the width limit and the drawing still have to be brought up to date.
    LeftChanged(v);
}

void QROISettingWidget::UpdateROITop(int v, int mx, int mn, int inc, bool b)
{
    if (Stale() || !m_pTop)
        return;
    m_nAxisInc[AxisTop] = b ? inc : 0;
    NoteRead(QROISettingThread::ReadTop, b);
    ShowROI(m_pTop, m_pTopCaption, v, mx, mn, inc, b);
    TopChanged(v);
}

void QROISettingWidget::UpdateROIWidth(int v, int mx, int mn, int inc, bool b)
{
    if (Stale() || !m_pWidth)
        return;
    m_nAxisInc[AxisWidth] = b ? inc : 0;
    NoteRead(QROISettingThread::ReadWidth, b);
    ShowROI(m_pWidth, m_pWidthCaption, v, mx, mn, inc, b);
    // Replaces the camera's limit for the left box with the room this width leaves: 1920 - 1280 =
    // 640 on a sensor 1920 wide.
    WidthChanged(v);
}

void QROISettingWidget::UpdateROIHeight(int v, int mx, int mn, int inc, bool b)
{
    if (Stale() || !m_pHeight)
        return;
    m_nAxisInc[AxisHeight] = b ? inc : 0;
    NoteRead(QROISettingThread::ReadHeight, b);
    ShowROI(m_pHeight, m_pHeightCaption, v, mx, mn, inc, b);
    HeightChanged(v);
}

void QROISettingWidget::UpdatePacketSize(int v, int mx, int mn, int inc, bool b)
{
    if (Stale() || !m_pPacketSize)
        return;
    NoteRead(QROISettingThread::ReadPacketSize, b);
    m_pPacketSize->SetRange(float(mn), float(mx));
    m_pPacketSize->SetInc(inc);
    m_pPacketSize->SetValue(float(v));
    // Stored after SetValue, so that the exact integer stays even if the control reported a
    // change. The control works in float, which holds every integer only up to 16777216. The
    // packet delay is handled alike.
    m_nPacketSize = v;
    m_pPacketSize->setEnabled(b);
}

void QROISettingWidget::UpdatePacketDelay(int v, int mx, int mn, int inc, bool b)
{
    if (Stale() || !m_pPacketDelay)
        return;
    NoteRead(QROISettingThread::ReadPacketDelay, b);
    m_pPacketDelay->SetRange(float(mn), float(mx));
    m_pPacketDelay->SetInc(inc);
    m_pPacketDelay->SetValue(float(v));
    m_nPacketDelay = v;
    m_pPacketDelay->setEnabled(b);
}

void QROISettingWidget::UpdateImageSizeUnits(int w, int h, bool bFailure)
{
    if (Stale())
        return;
    if (m_pValues[1])
        m_pValues[1]->setText(bFailure ? kNA : QString::asprintf("%d(H) %d(V)", w, h));
}

void QROISettingWidget::UpdateImageOffsetUnits(int x, int y, bool bFailure)
{
    if (Stale())
        return;
    if (m_pValues[2])
        m_pValues[2]->setText(bFailure ? kNA : QString::asprintf("%d(H) %d(V)", x, y));
}

void QROISettingWidget::UpdatePixelSize(int n, bool bFailure)
{
    if (Stale())
        return;
    if (m_pFrameSizeValue)
        m_pFrameSizeValue->setText(bFailure ? kNA : QString::asprintf("%d KB", n));
}

void QROISettingWidget::UpdateEmBandWidth(float f, bool bFailure)
{
    if (Stale())
        return;
    if (m_pBandWidthValue)
        m_pBandWidthValue->setText(bFailure ? kNA : QString::asprintf("%.2f M", double(f)));
}

// Ends a read job. Apply comes back only when no further run was started and a manager exists;
// otherwise the page stays disabled.
void QROISettingWidget::OnThreadFinshed()
{
    RunEnded();
    if (StartQueued())
        return;
    // The worker resumed grabbing that Apply stopped before it reported.
    if (!Manager())
        return;
    if (m_pApply) {
        m_pApply->setEnabled(true);
        emit SigEnableList(true);
    }
}

// ---- region edits ----

int QROISettingWidget::adaptiveValueByInc(int nValue, int nInc, int nMin)
{
    return int(FeatureSettings::SnapDown(nValue, nMin, nInc));
}

// Common handler of the four region boxes. It stores the pending value, moves it onto the
// increment grid, limits the partner box and moves the drawn rectangle. nPending refers to the
// member of the axis, so the result is what the next Apply writes.
void QROISettingWidget::AxisChanged(int nValue, int& nPending, QSpinBoxEx* pBox, QSpinBoxEx* pPartner, int nAxisMax,
                                    Axis eAxis)
{
    nPending = nValue;
    if (!m_pThread)
        return;
    // The increment the camera gave with the value: no camera read here.
    const int nInc = m_nAxisInc[eAxis];
    if (nInc > 0) {
        // Onto the grid counted from the box's minimum.
        nPending = adaptiveValueByInc(nPending, nInc, pBox ? pBox->minimum() : 0);
        if (!pBox)
            return;
        // If snapping changed the number, this emits valueChanged and runs the method again with
        // the snapped value. Setting an equal value emits nothing, which ends the nesting.
        pBox->setValue(nPending);
    }
    // Offset and size on one axis share the sensor's extent: with a maximum width of 1920 and left
    // at 320, the width box may go up to 1600. Lowering the maximum below the partner's value cuts
    // that value and runs the partner's own handler.
    if (nAxisMax != 0 && pPartner && m_pDrawRect) {
        pPartner->setMaximum(nAxisMax - nPending);
        switch (eAxis) {
        case AxisLeft:
            m_pDrawRect->setCurrentXOffset(nPending);
            break;
        case AxisTop:
            m_pDrawRect->setCurrentYOffset(nPending);
            break;
        case AxisWidth:
            m_pDrawRect->setCurrentWidth(nPending);
            break;
        case AxisHeight:
            m_pDrawRect->setCurrentHeight(nPending);
            break;
        }
    }
}

// Left pairs with width under the maximum width, and top with height under the maximum height.
void QROISettingWidget::LeftChanged(int n) { AxisChanged(n, m_nLeft, m_pLeft, m_pWidth, m_nMaxWidth, AxisLeft); }
void QROISettingWidget::TopChanged(int n) { AxisChanged(n, m_nTop, m_pTop, m_pHeight, m_nMaxHeight, AxisTop); }
void QROISettingWidget::WidthChanged(int n) { AxisChanged(n, m_nWidth, m_pWidth, m_pLeft, m_nMaxWidth, AxisWidth); }
void QROISettingWidget::HeightChanged(int n) { AxisChanged(n, m_nHeight, m_pHeight, m_pTop, m_nMaxHeight, AxisHeight); }

void QROISettingWidget::OnSigUpdateParam(int x, int y, int w, int h)
{
    m_nLeft = x;
    m_nTop = y;
    m_nWidth = w;
    m_nHeight = h;
    // The sizes go in first. When the width changes, its handler resets the limit of the left box,
    // for example to 1920 - 800 = 1120, so the offset set afterwards is measured against the new
    // width. Height and top behave the same way.
    if (m_pWidth)
        m_pWidth->setValue(w);
    if (m_pHeight)
        m_pHeight->setValue(h);
    if (m_pLeft)
        m_pLeft->setValue(x);
    if (m_pTop)
        m_pTop->setValue(y);
}

void QROISettingWidget::OnSigDirectDiff()
{
    if (!m_pDrawRect || !m_pLeft || !m_pTop || !m_pWidth || !m_pHeight)
        return;
    // The boxes are muted while rectangle, limits and values are brought into line, as their
    // handlers would otherwise change one another halfway. Each return from here on has to connect
    // them again.
    connectOrDisSignal(false);
    const QRect r = m_pDrawRect->getCurrentRect();
    // The box's single step serves as the increment here, since ShowROI set it from the camera.
    // Sizes are raised to the box minimum afterwards, so that a very small rectangle still gives
    // an allowed size.
    m_nLeft = adaptiveValueByInc(r.left(), m_pLeft->singleStep(), m_pLeft->minimum());
    m_nTop = adaptiveValueByInc(r.top(), m_pTop->singleStep(), m_pTop->minimum());
    m_nWidth = adaptiveValueByInc(r.width(), m_pWidth->singleStep(), m_pWidth->minimum());
    m_nHeight = adaptiveValueByInc(r.height(), m_pHeight->singleStep(), m_pHeight->minimum());
    m_nWidth = qMax(m_nWidth, m_pWidth->minimum());
    m_nHeight = qMax(m_nHeight, m_pHeight->minimum());
    QClassfiedFeatureManager* p = Manager();
    long long wv = 0, wmax = 0, wmin = 0, hv = 0, hmax = 0, hmin = 0;
    if (!p || !p->GetIntegerNodePropertyValue("Width", &wv, &wmax, &wmin) ||
        !p->GetIntegerNodePropertyValue("Height", &hv, &hmax, &hmin)) {
        connectOrDisSignal(true);
        return;
    }
    const int nWMin = FeatureSettings::ClampToInt(wmin);
    const int nHMin = FeatureSettings::ClampToInt(hmin);
    m_nWidth = qMax(m_nWidth, nWMin);
    m_nHeight = qMax(m_nHeight, nHMin);
    // The snapped values go back to the drawing, so that the rectangle shows the same numbers as
    // the boxes.
    m_pDrawRect->setCurrentRect(m_nLeft, m_nTop, m_nWidth, m_nHeight);
    // The room left beside the offset limits the size but is not allowed to fall below the
    // camera's minimum. With a maximum width of 1920, left at 1900 and a minimum of 64 the limit
    // becomes 64, not 20.
    m_pWidth->setMaximum(qMax(m_nMaxWidth - m_nLeft, nWMin));
    m_pHeight->setMaximum(qMax(m_nMaxHeight - m_nTop, nHMin));
    m_pLeft->setMaximum(m_nLeft);
    m_pTop->setMaximum(m_nTop);
    // The values follow the limits, because a box would cut them to its old range.
    m_pWidth->setValue(m_nWidth);
    m_pHeight->setValue(m_nHeight);
    m_pLeft->setValue(m_nLeft);
    m_pTop->setValue(m_nTop);
    connectOrDisSignal(true);
}

void QROISettingWidget::OnCenterROI()
{
    connectOrDisSignal(false);
    int nLeft = (m_nMaxWidth - m_nWidth) / 2;
    int nTop = (m_nMaxHeight - m_nHeight) / 2;
    if (!m_pLeft) {
        connectOrDisSignal(true);
        return;
    }
    // Moves the centred offset down to the increment grid counted from the minimum. For a sensor
    // 1920 wide, a width of 1000, a minimum of 0 and a step of 16, (1920 - 1000) / 2 = 460, and
    // 460 - 12 = 448.
    nLeft -= (nLeft - m_pLeft->minimum()) % FeatureSettings::ValidInc(m_pLeft->singleStep());
    if (!m_pTop) {
        connectOrDisSignal(true);
        return;
    }
    nTop -= (nTop - m_pTop->minimum()) % FeatureSettings::ValidInc(m_pTop->singleStep());
    // The limit is set before the value, which could otherwise be cut to an older, smaller
    // maximum.
    m_pLeft->setMaximum(nLeft);
    m_pTop->setMaximum(nTop);
    m_pLeft->setValue(nLeft);
    m_pTop->setValue(nTop);
    if (m_pDrawRect)
        m_pDrawRect->setCurrentRect(nLeft, nTop, m_nWidth, m_nHeight);
    connectOrDisSignal(true);
}

void QROISettingWidget::OnMaxImageSize()
{
    connectOrDisSignal(false);
    if (m_pLeft && m_pTop && m_pWidth && m_pHeight) {
        // A region of full size leaves no room to move, so 0 is the only offset allowed. Once the
        // width is reduced, its handler opens the left box again: 1920 - 1280 = 640.
        m_pLeft->setRange(0, 0);
        m_pTop->setRange(0, 0);
        m_pWidth->setMaximum(m_nMaxWidth);
        m_pHeight->setMaximum(m_nMaxHeight);
        m_pLeft->setValue(0);
        m_pTop->setValue(0);
        m_pWidth->setValue(m_nMaxWidth);
        m_pHeight->setValue(m_nMaxHeight);
    }
    // The handlers are muted, so the pending values are set here by hand; without this an Apply
    // would write the earlier region.
    m_nLeft = 0;
    m_nTop = 0;
    m_nWidth = m_nMaxWidth;
    m_nHeight = m_nMaxHeight;
    if (m_pDrawRect)
        m_pDrawRect->setCurrentRect(0, 0, m_nMaxWidth, m_nMaxHeight);
    connectOrDisSignal(true);
}

// This and the following handlers only record the choice. Nothing goes to the camera before
// OnApply hands the values to the worker.
void QROISettingWidget::ROISelectorChanged(QString, int nSelect, QPropertyComboBox*) { m_nRegion = nSelect; }
void QROISettingWidget::PixelFormatChanged(QString, int nSelect, QPropertyComboBox*) { m_nFormat = nSelect; }
void QROISettingWidget::BiningChanged(QString, int nSelect, QPropertyComboBox*) { m_nBinning = nSelect; }
// The fraction is cut off, not rounded: 1499.9 becomes 1499.
void QROISettingWidget::PacketSizeChanged(float f) { m_nPacketSize = int(std::trunc(double(f))); }
void QROISettingWidget::PacketDelayChanged(float f) { m_nPacketDelay = int(std::trunc(double(f))); }

// ---- writes ----

void QROISettingWidget::SetROILeft(int n) { QROISettingThread::WriteInteger("OffsetX", n); }
void QROISettingWidget::SetROITop(int n) { QROISettingThread::WriteInteger("OffsetY", n); }
void QROISettingWidget::SetROIWidth(int n) { QROISettingThread::WriteInteger("Width", n); }
void QROISettingWidget::SetROIHeight(int n) { QROISettingThread::WriteInteger("Height", n); }

// These setters write at once on the calling thread, past the pending values, the read flags and
// the worker's jobs. The advice is passed on for the caller to show.
bool QROISettingWidget::SetPacketSize(float fValue, int* pAdvice)
{
    return QROISettingThread::WritePacketSize(static_cast<long long>(std::trunc(double(fValue))), pAdvice);
}

void QROISettingWidget::SetPacketDelay(float f)
{
    QROISettingThread::WriteInteger("GevSCPD", static_cast<long long>(std::trunc(double(f))));
}

void QROISettingWidget::SetBiningChanged(int n) { QROISettingThread::WriteEnumeration("BinningSelector", n); }

void QROISettingWidget::SetROISelectorChanged(int n)
{
    // UpdateROI runs on the calling thread here, not in a worker run. Called from the GUI thread,
    // its signals reach the slots directly and the boxes are filled before this returns.
    if (QROISettingThread::WriteEnumeration("RegionSelector", n) && m_pThread)
        m_pThread->UpdateROI();
}

void QROISettingWidget::SetPixelForMatChanged(int n) { QROISettingThread::WriteEnumeration("PixelFormat", n); }

void QROISettingWidget::OnApply()
{
    if (!m_pApply || !m_pThread || m_bWorkerBusy)
        return;
    m_pApply->setEnabled(false);
    // The camera may take its time: the user stays on the page until the
    // re-read that ends Apply has finished.
    emit SigEnableList(false);
    // Both apply jobs work from this one copy, flags included. A refresh during the warning resets
    // the read flags and may replace the pending values, yet the second job still writes what the
    // user applied.
    m_applying.nFlags = m_nReadFlags;
    m_applying.nRegion = m_nRegion;
    m_applying.nFormat = m_nFormat;
    m_applying.nLeft = m_nLeft;
    m_applying.nTop = m_nTop;
    m_applying.nWidth = m_nWidth;
    m_applying.nHeight = m_nHeight;
    m_applying.nBinning = m_nBinning;
    m_applying.nPacketSize = m_nPacketSize;
    m_applying.nPacketDelay = m_nPacketDelay;
    StartRun(QROISettingThread::JobApplyRegion);
}

// Handles the end of either apply job. After the first it shows the warning if there is one and
// goes on with the second; after the second it starts the read that shows what the camera kept and
// enables the page again.
void QROISettingWidget::OnApplied(int nJob, int nAdvice)
{
    RunEnded();
    if (nJob == QROISettingThread::JobApplyRegion) {
        // The worker holds no camera lock and waits for nothing while the
        // user reads the warning.
        if (nAdvice > 0 &&
            !QFunction::ShowMessage(this, tr("Recommended PacketSize Value: %1.").arg(nAdvice), QString(), QString(), 2))
            return; // the page went with its dialog: the camera was lost
        // Tested after the message and not before: RunEnded cleared the flag above, but a read may
        // have begun while the message was open. StartQueued then runs the rest when that read
        // ends.
        if (m_bWorkerBusy)
            m_bApplyRestQueued = true; // a refresh started under the warning
        else
            StartRun(QROISettingThread::JobApplyRest);
        return;
    }
    // The selected region's values that the worker just read are read again
    // with the rest of the page.
    m_bRefreshQueued = false;
    UpdateFeatures();
}

// ---- language ----

void QROISettingWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QROISettingWidget::RefreshWidgetInfo()
{
    // Apply is created after all the labels and groups used below, so its presence shows that they
    // exist too.
    if (!m_pApply)
        return;
    m_pOptionGroup->setTitle(tr("ROI Option"));
    m_pRegionCaption->setText(tr("ROI"));
    m_pFormatCaption->setText(tr("Pixel Format"));
    m_pRangeGroup->setTitle(tr("Range"));
    m_pLeftCaption->setText(tr("Left"));
    m_pWidthCaption->setText(tr("Width"));
    m_pTopCaption->setText(tr("Top"));
    m_pHeightCaption->setText(tr("Height"));
    m_pCenter->setText(tr("Center"));
    m_pMaximize->setText(tr("Maximize"));
    m_pBinningGroup->setTitle(tr("Binning"));
    m_pPacketSizeGroup->setTitle(tr("Packet Size"));
    m_pPacketDelayGroup->setTitle(tr("Packet Delay"));
    m_pInfoGroup->setTitle(tr("Image Information"));
    // Only the captions are set again. The value labels hold numbers or the untranslated N/A and
    // keep their text.
    for (int i = 0; i < 9; ++i)
        m_pCaptions[i]->setText(tr(kInfoCaptions[i]));
    m_pBandGroup->setTitle(tr("Bandwidth Information"));
    m_pFrameSizeCaption->setText(tr("Image Size:"));
    m_pBandWidthCaption->setText(tr("Estimated Bandwidth:"));
    m_pApply->setText(tr("Apply"));
}
