/*
 * Shows the data a camera embeds in its frames as a tree of captions, each with one value below
 * it. Opening a camera first probes which rows it supports and hides the others, then starts a
 * timer. Each tick finds the camera again by its stored id, fetches the data and a bit mask, and
 * rewrites the values. One row number serves as table index, mask bit and selector value, so these
 * must stay in step.
 */
#include "QEmbededdedImgInfoWidget.h"

#include "QCameraRef.h"
#include "QPanelRelease.h"
#include "QTreeWidgetEx.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <cmath>
#include <mutex>
#include <new>

namespace {

// The order is the row order, which is also the camera's selector value and the mask bit. The
// macro only marks the texts for translation; CaptionText translates them when they are shown.
const char* const kCaptions[QEmbededdedImgInfoWidget::kRowCount] = {
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "Timestamp"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "Gain"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "Exposure"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "Brightness"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "White Balance"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "Frame Number"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "Triggering Number"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "Alarm Input/Output"),
    QT_TRANSLATE_NOOP("QEmbededdedImgInfoWidget", "ROI"),
};

// Same row order as kCaptions, and the same wording as the formats in ValueText, so a row keeps
// its shape when data comes or goes.
const char* const kEmptyTexts[QEmbededdedImgInfoWidget::kRowCount] = {
    "Second_count: --  Cycle_count: --  Cycle_offset: --",
    "--",
    "--",
    "--",
    "R: --  G: --  B: --",
    "--",
    "--",
    "Input: --  Output: --",
    "OffsetX: -- OffsetY: --  Width: -- Height: --",
};

const char* const kSelectorNode = "FrameSpecInfoSelector";

// Six digits after the point, never exponent form; "--" for a negative
// value or NaN.
QString FixedText(double fValue)
{
    // NaN needs its own test, because comparing it with 0 is false.
    if (std::isnan(fValue) || fValue < 0.0)
        return QStringLiteral("--");
    return QString::number(fValue, 'f', 6);
}

// Bits 7 to 0 of a line state as eight digits.
QString LineBits(uint32_t nValue)
{
    QString str;
    // The highest bit comes first, so 5 gives "00000101"; bits above 7 are left out.
    for (int bit = 7; bit >= 0; --bit)
        str += (nValue >> bit) & 1u ? QLatin1Char('1') : QLatin1Char('0');
    return str;
}

} // namespace

QEmbededdedImgInfoWidget::QEmbededdedImgInfoWidget(QWidget* parent)
    : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(backgroundRole(), QColor(218, 226, 230));
    setPalette(pal);
    setAutoFillBackground(true);
    if (!InitWidget()) {
        // The destructor does not run after a throw from the constructor, so the partly built
        // parts are released here.
        Release();
        throw std::bad_alloc();
    }
}

QEmbededdedImgInfoWidget::~QEmbededdedImgInfoWidget()
{
    Release();
}

bool QEmbededdedImgInfoWidget::InitWidget()
{
    // The layout needs the tree and the connection needs the timer, so InitCtrl has to come first.
    if (!InitCtrl() || !InitLayout() || !InitSignals())
        return false;
    ResetEmbeddedImageInfo();
    return true;
}

void QEmbededdedImgInfoWidget::Release()
{
    if (m_pTimer)
        m_pTimer->stop();
    // The timer has no parent, so nothing else deletes it.
    delete m_pTimer;
    m_pTimer = nullptr;
    for (int i = 0; i < kRowCount; ++i) {
        // The items belong to the tree; clearing the pointers makes later updates return early.
        m_pCaptionItems[i] = nullptr;
        m_pValueItems[i] = nullptr;
    }
    // The tree goes with the panel once the layout holds it.
    ReleaseOrphans(m_pTree, m_pLayout);
}

QString QEmbededdedImgInfoWidget::CaptionText(int nRow) const
{
    if (nRow < 0 || nRow >= kRowCount)
        return QString();
    return tr(kCaptions[nRow]);
}

bool QEmbededdedImgInfoWidget::InitCtrl()
{
    m_pTree = new (std::nothrow) QTreeWidgetEx(nullptr);
    if (!m_pTree)
        return false;
    m_pTree->clear();
    m_pTree->SetSingleColumnList();

    for (int i = 0; i < kRowCount; ++i) {
        // The caption is a top-level item and the value is its child.
        m_pCaptionItems[i] = new (std::nothrow) QTreeWidgetItem(m_pTree->invisibleRootItem());
        if (!m_pCaptionItems[i])
            return false;
        m_pCaptionItems[i]->setText(0, CaptionText(i));
        m_pCaptionItems[i]->setExpanded(true);
        m_pValueItems[i] = new (std::nothrow) QTreeWidgetItem(m_pCaptionItems[i]);
        if (!m_pValueItems[i])
            return false;
        // A placeholder until InitWidget sets the row's own empty text.
        m_pValueItems[i]->setText(0, QStringLiteral("--"));
    }
    m_pTimer = new (std::nothrow) QTimer();
    return m_pTimer != nullptr;
}

bool QEmbededdedImgInfoWidget::InitLayout()
{
    m_pLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pLayout)
        return false;
    m_pLayout->addSpacing(10);
    m_pLayout->addWidget(m_pTree);
    m_pTree->setFrameStyle(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_pLayout);
    return true;
}

bool QEmbededdedImgInfoWidget::InitSignals()
{
    // A failed connection converts to false and makes the whole set-up fail.
    return static_cast<bool>(
        connect(m_pTimer, &QTimer::timeout, this, &QEmbededdedImgInfoWidget::OnEmbeddedTimer, Qt::AutoConnection));
}

QTreeWidgetItem* QEmbededdedImgInfoWidget::CaptionItem(int nRow) const
{
    return nRow >= 0 && nRow < kRowCount ? m_pCaptionItems[nRow] : nullptr;
}

QTreeWidgetItem* QEmbededdedImgInfoWidget::ValueItem(int nRow) const
{
    return nRow >= 0 && nRow < kRowCount ? m_pValueItems[nRow] : nullptr;
}

bool QEmbededdedImgInfoWidget::IsRefreshing() const
{
    // The running timer is the only record of whether the panel refreshes.
    return m_pTimer && m_pTimer->isActive();
}

QString QEmbededdedImgInfoWidget::EmptyText(int nRow)
{
    if (nRow < 0 || nRow >= kRowCount)
        return QString();
    return QString::fromLatin1(kEmptyTexts[nRow]);
}

QString QEmbededdedImgInfoWidget::ValueText(int nRow, const _EMBEDDED_IMAGE_INFO_& s, long lMask)
{
    // Bit n of the mask says that row n has data. A mask of 34 has bits 1 and 5 set, so only the
    // gain and the frame number show values.
    if (nRow < 0 || nRow >= kRowCount || !(lMask & (1L << nRow)))
        return EmptyText(nRow);
    switch (nRow) {
    case 0:
        return QStringLiteral("Second_count: %1  Cycle_count: %2  Cycle_offset: %3")
            .arg(s.nSecondCount)
            .arg(s.nCycleCount)
            .arg(s.nCycleOffset);
    case 1:
        return FixedText(static_cast<double>(s.fGain));
    case 2:
        // The exposure is scaled by the factor delivered with it before it is formatted.
        return FixedText(static_cast<double>(s.fExposure * s.fExposureFactor));
    case 3:
        return QString::number(s.nBrightness);
    case 4:
        return QStringLiteral("R: %1  G: %2  B: %3")
            .arg(s.nWhiteBalanceRed)
            .arg(s.nWhiteBalanceGreen)
            .arg(s.nWhiteBalanceBlue);
    case 5:
        return QString::number(s.nFrameNumber);
    case 6:
        return QString::number(s.nTriggerCount);
    case 7:
        // A state with its top bit set reads as negative and counts as no reading; one such state
        // blanks both input and output.
        if (static_cast<int32_t>(s.nLineInput) < 0 || static_cast<int32_t>(s.nLineOutput) < 0)
            return EmptyText(nRow);
        return QStringLiteral("Input: %1  Output: %2").arg(LineBits(s.nLineInput), LineBits(s.nLineOutput));
    // Row 8, the ROI, ends up here; rows out of range have already returned.
    default:
        return QStringLiteral("OffsetX: %1 OffsetY: %2  Width: %3 Height: %4")
            .arg(s.nRoiOffsetX)
            .arg(s.nRoiOffsetY)
            .arg(s.nRoiWidth)
            .arg(s.nRoiHeight);
    }
}

void QEmbededdedImgInfoWidget::OnEmbeddedImageInfo(_EMBEDDED_IMAGE_INFO_ stInfo, long lMask)
{
    // Rows 0 to 6 must all exist before any text changes; later rows are checked one by one below.
    for (int i = 0; i <= 6; ++i)
        if (!m_pValueItems[i])
            return;
    for (int i = 0; i < kRowCount; ++i)
        if (m_pValueItems[i])
            m_pValueItems[i]->setText(0, ValueText(i, stInfo, lMask));
}

void QEmbededdedImgInfoWidget::ResetEmbeddedImageInfo()
{
    // The same condition as in OnEmbeddedImageInfo, so both either update the panel or leave it
    // alone.
    for (int i = 0; i <= 6; ++i)
        if (!m_pValueItems[i])
            return;
    for (int i = 0; i < kRowCount; ++i)
        if (m_pValueItems[i])
            m_pValueItems[i]->setText(0, EmptyText(i));
}

bool QEmbededdedImgInfoWidget::ReadEmbeddedSlector(int& nValue)
{
    // Set to 0 before anything can fail, so only the return value tells a failed read from a
    // selector that really is 0.
    nValue = 0;
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    int nRead = 0;
    if (!camera->GetEnumerationNodePropertyValue(kSelectorNode, &nRead, nullptr, 0))
        return false;
    nValue = nRead;
    return true;
}

int QEmbededdedImgInfoWidget::GetEmbeddedSlector()
{
    int nValue = 0;
    // The result is dropped, so a returned 0 can also mean that the read failed.
    ReadEmbeddedSlector(nValue);
    return nValue;
}

bool QEmbededdedImgInfoWidget::SetEmbeddedSlector(int nValue)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    // Only a return of exactly 1 counts as success; UpdateAllItemsVisiable hides the row for any
    // other.
    return camera->SetEnumerationNodePropertyValue(kSelectorNode, nValue) == 1;
}

// Finds the supported rows by trial: it writes each row number to the selector and shows the row
// only if the camera accepts it. The selector's earlier value is put back at the end.
void QEmbededdedImgInfoWidget::UpdateAllItemsVisiable()
{
    for (int i = 0; i < kRowCount; ++i)
        if (!m_pCaptionItems[i] || !m_pValueItems[i])
            return;
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    // The trials move the selector that the grab thread's own probe and the
    // settings pages use too: one sequence at a time on this camera.
    std::unique_lock<std::recursive_mutex> lock;
    // Without a camera the lock stays empty and owns nothing. Otherwise it is held until the
    // function returns, so the restore is covered too.
    if (camera)
        lock = std::unique_lock<std::recursive_mutex>(camera->GetTransactionLock());

    // Must be read before the first trial, which overwrites it.
    int nPrevious = 0;
    const bool bRead = ReadEmbeddedSlector(nPrevious);
    for (int i = 0; i < kRowCount; ++i) {
        const bool bShow = SetEmbeddedSlector(i);
        if (m_pCaptionItems[i]->treeWidget() == m_pTree)
            m_pCaptionItems[i]->setHidden(!bShow);
        if (m_pValueItems[i]->treeWidget() == m_pTree)
            m_pValueItems[i]->setHidden(!bShow);
    }
    // A selector that could not be read is not "restored" to a guess.
    if (bRead)
        SetEmbeddedSlector(nPrevious);
}

void QEmbededdedImgInfoWidget::OnStartRefreshTimer()
{
    // Starting an active timer would begin its interval anew, so a running one is left alone.
    if (m_pTimer && !m_pTimer->isActive())
        m_pTimer->start(kRefreshMs);
}

void QEmbededdedImgInfoWidget::OnCloseRefreshTimer()
{
    if (m_pTimer && m_pTimer->isActive())
        m_pTimer->stop();
}

void QEmbededdedImgInfoWidget::OnCameraOpen(long lCameraID)
{
    // The id is stored even when the look-up below fails; the later probes and ticks use it.
    m_lCameraID = lCameraID;
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    if (!camera)
        return;
    // The probe comes before the timer, so the rows are settled when the first values arrive.
    UpdateAllItemsVisiable();
    OnStartRefreshTimer();
}

void QEmbededdedImgInfoWidget::OnCameraClose(long lCameraID)
{
    // Call this while the camera can still be looked up: the reset and the timer stop depend on
    // it.
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    if (!camera)
        return;
    ResetEmbeddedImageInfo();
    OnCloseRefreshTimer();
}

void QEmbededdedImgInfoWidget::OnUpdateAllItems()
{
    UpdateAllItemsVisiable();
}

void QEmbededdedImgInfoWidget::OnEmbeddedTimer()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    // While the camera is missing or disconnected the last values stay on screen; a connected
    // camera without frame data clears them instead.
    if (!camera || !camera->IsConnect())
        return;
    if (!camera->IsHaveFrameData()) {
        ResetEmbeddedImageInfo();
        return;
    }
    long lMask = 0;
    _EMBEDDED_IMAGE_INFO_ stInfo;
    camera->GetEmbeddedImageInfo(lMask, stInfo);
    // Values and mask come from the same call, so each row is judged by the mask that belongs to
    // its data.
    OnEmbeddedImageInfo(stInfo, lMask);
}

void QEmbededdedImgInfoWidget::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QEmbededdedImgInfoWidget::RefreshWidgetInfo()
{
    // Either all captions are retranslated or none. The values need no refresh, as their texts are
    // not translated.
    for (int i = 0; i < kRowCount; ++i)
        if (!m_pCaptionItems[i])
            return;
    for (int i = 0; i < kRowCount; ++i)
        m_pCaptionItems[i]->setText(0, CaptionText(i));
}
