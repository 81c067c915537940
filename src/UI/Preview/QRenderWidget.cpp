/*
 * Joins title bar, video preview, status bar and item popup in one widget and connects them to a
 * camera known by its id. The camera is looked up through QCameraRef at each use, and the work is
 * skipped when none is found. OnStartRender stores the id and starts the timers; one of them polls
 * the camera for the status bar, while signals of the preview drive the pointer readout and the
 * display rectangle. OnStopRender sets the id back to -1. Full screen changes the flags of this
 * same widget, with the camera detached from the display window meanwhile.
 */
#include "QRenderWidget.h"

#include "QCamera.h"
#include "QCameraRef.h"
#include "QPrevStatusBar.h"
#include "QPrevTitleBar.h"
#include "QPreviewWidget.h"
#include "QPreviewZoom.h"
#include "QStatusItemSelectWidget.h"
#include "QUbuntuCheck.h"
#include "ZiDovuzoRidavaz.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <limits>
#include <new>

namespace {

const int kFrameInfoPeriodMs = 250;
const int kVisionPeriodMs = 1000;
const int kLeaveFullScreenDelayMs = 200;
const int kStillTicks = 4;
const int kCameraNameSize = 129;

// Saturates instead of wrapping, so a 64-bit counter that outgrows int32_t stays at the limit.
int32_t ClampToInt32(int64_t nValue)
{
    if (nValue > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (nValue < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(nValue);
}

// Turns a failed allocation into a null pointer, so that InitCtrl can check its controls in one
// place. A nothrow new would not be enough, since the widget's constructor may itself throw
// std::bad_alloc. Other exceptions pass through.
template <class T>
T* NewWidget(QWidget* parent)
{
    try {
        return new T(parent);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// An object whose constructor throws gets no destructor call, so what was created has to be
// released here. InitWidget has already done so on failure; Release leaves its pointers null,
// which makes the second call do nothing.
QRenderWidget::QRenderWidget(QWidget* parent)
    : QWidget(parent)
    , m_bUbuntu(QUbuntuCheck::IsUbuntu())
{
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QRenderWidget::~QRenderWidget()
{
    Release();
}

bool QRenderWidget::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    UpdateStatusBar(false);
    return true;
}

bool QRenderWidget::InitCtrl()
{
    m_pFrameInfoTimer = new (std::nothrow) QTimer(this);
    m_pVisionTimer = new (std::nothrow) QTimer(this);
    m_pPreview = NewWidget<QPreviewWidget>(this);
    m_pStatusBar = NewWidget<QPrevStatusBar>(this);
    m_pTitleBar = NewWidget<QPrevTitleBar>(this);
    m_pItemPopup = NewWidget<QStatusItemSelectWidget>(nullptr);
    if (!m_pFrameInfoTimer || !m_pVisionTimer || !m_pPreview || !m_pStatusBar || !m_pTitleBar || !m_pItemPopup)
        return false;
    m_pItemPopup->setFixedSize(172, 500);
    // The popup lies over the video, which the render library draws into a
    // window of its own; only a window of its own keeps the popup above it.
    m_pItemPopup->setAttribute(Qt::WA_DontCreateNativeAncestors);
    // A native window would make its ancestors native too; the attribute set just before prevents
    // that.
    m_pItemPopup->setAttribute(Qt::WA_NativeWindow);
    m_pStatusBar->setFixedHeight(25);
    m_pTitleBar->setFixedHeight(30);
    return true;
}

bool QRenderWidget::InitLayout()
{
    m_pGridLayout = new (std::nothrow) QGridLayout();
    m_pLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pGridLayout || !m_pLayout)
        return false;
    m_pGridLayout->addWidget(m_pPreview, 0, 0);
    // Preview and popup share one grid cell, so the popup lies over the lower left corner of the
    // video instead of taking space from it.
    m_pGridLayout->addWidget(m_pItemPopup, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    // Hidden explicitly, since Qt would otherwise show it together with this widget.
    m_pItemPopup->hide();
    m_pLayout->addWidget(m_pTitleBar);
    m_pLayout->addLayout(m_pGridLayout);
    m_pLayout->addWidget(m_pStatusBar);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_pLayout);
    return true;
}

// After the first failed connect the && skips the rest, so a false result leaves the object partly
// connected; InitWidget then releases it.
bool QRenderWidget::InitSignals()
{
    bool bOk = true;
    bOk = bOk && connect(m_pPreview, &QPreviewWidget::SigMousePos, this, &QRenderWidget::OnPreviewWidgetMouseMove);
    bOk = bOk && connect(m_pPreview, &QPreviewWidget::SigRenderFullScreen, this, &QRenderWidget::OnPreviewWidgetFullScreen);
    bOk = bOk && connect(m_pPreview, &QPreviewWidget::SigZoomInfo, this, &QRenderWidget::OnPreviewWidgetZoomInfo);
    bOk = bOk && connect(m_pPreview, &QPreviewWidget::SigFrameSizeChanged, this, &QRenderWidget::OnFrameSizeChanged);
    bOk = bOk && connect(m_pPreview, &QPreviewWidget::SigUpdateVideoDisplay, this, &QRenderWidget::OnUpdateDisplayRect);
    bOk = bOk && connect(m_pFrameInfoTimer, &QTimer::timeout, this, &QRenderWidget::OnTimerUpdateFrameInfo);
    bOk = bOk && connect(m_pStatusBar, &QPrevStatusBar::SigItemSelectBtnPressed, this, &QRenderWidget::OnItemSelectBtnPressed);
    bOk = bOk && connect(m_pItemPopup, &QStatusItemSelectWidget::SigItemToggled, m_pStatusBar, &QPrevStatusBar::OnItemSelectWidgetToggled);
    bOk = bOk && connect(m_pPreview, &QPreviewWidget::SigZoomState, this, &QRenderWidget::OnZoomStateChanged);
    bOk = bOk && connect(m_pVisionTimer, &QTimer::timeout, this, &QRenderWidget::OnTimerVision);
    return bOk;
}

void QRenderWidget::Release()
{
    if (m_pVisionTimer)
        m_pVisionTimer->stop();
    if (m_pFrameInfoTimer)
        m_pFrameInfoTimer->stop();
    // Children go with the container; the popup has no parent until the
    // layout takes it.
    if (m_pItemPopup && !m_pItemPopup->parent())
        delete m_pItemPopup;
    m_pItemPopup = nullptr;
    if (m_pGridLayout && !m_pGridLayout->parent())
        delete m_pGridLayout;
    m_pGridLayout = nullptr;
    if (m_pLayout && !m_pLayout->parent())
        delete m_pLayout;
    m_pLayout = nullptr;
    // The preview unbinds itself from the camera when it goes with us.
    m_pPreview = nullptr;
    m_pFrameInfoTimer = nullptr;
    m_pVisionTimer = nullptr;
    m_pStatusBar = nullptr;
    m_pTitleBar = nullptr;
}

// ---- operations of the central window ------------------------------------------------

void QRenderWidget::OnCameraOpen(long lCameraID)
{
    if (m_pPreview)
        m_pPreview->OnCameraOpen(lCameraID);
}

// The id is stored even when it is negative or finds no camera. With bBindPreview false the
// preview is not started and the frame-info timer is left alone; title, packet size, display mode
// and vision timer are still set.
void QRenderWidget::OnStartRender(bool bBindPreview, long lCameraID)
{
    if (!m_pVisionTimer)
        return;
    m_lCameraID = lCameraID;
    if (lCameraID < 0)
        return;
    ShowWidgetTitle();
    {
        QCameraRef camera = QCameraRef::LookUp(lCameraID);
        if (!camera)
            return;
        m_nPacketSize = camera->GetCameraPacketSize();
    }
    if (bBindPreview) {
        if (!m_pPreview)
            return;
        m_pPreview->OnStartRender(lCameraID);
        // The loss check compares with the previous tick, so totals left from another run would
        // give a false ratio. They have to be cleared before UpdateStatusBar, which runs the first
        // check at once.
        m_nLastLostPackets = 0;
        m_nLastPacketTotal = 0;
        m_bLossPending = false;
        m_pFrameInfoTimer->start(kFrameInfoPeriodMs);
        UpdateStatusBar(true);
    }
    // A display mode chosen before the start takes effect now: with the
    // display off, Qt paints the display window itself.
    if (m_pPreview)
        m_pPreview->SetDisplayUpdatesEnabled(m_nDisplayMode == DisplayModeOff);
    m_pVisionTimer->start(kVisionPeriodMs);
}

// The id is cleared first, so slots that run during the rest of the stop no longer look up the old
// camera. Updates are switched on again and a repaint requested, because Qt has to paint the
// preview once the camera stops drawing.
void QRenderWidget::OnStopRender()
{
    m_lCameraID = -1;
    if (m_pPreview) {
        m_pPreview->OnStopRender();
        m_pPreview->SetDisplayUpdatesEnabled(true);
        m_pPreview->update();
    }
    if (m_pFrameInfoTimer)
        m_pFrameInfoTimer->stop();
    UpdateStatusBar(false);
    if (m_pTitleBar)
        m_pTitleBar->SetPrevTitle(QString());
    if (m_bPopupShown && m_pItemPopup) {
        m_pItemPopup->hide();
        m_bPopupShown = false;
    }
}

void QRenderWidget::OnSetRecord(bool bRecord, bool bOn)
{
    if (m_pTitleBar)
        m_pTitleBar->SetRecordState(bRecord, bOn);
}

void QRenderWidget::DisplayZoomIn()
{
    if (m_pPreview)
        m_pPreview->OnDisplayZoomIn();
}

void QRenderWidget::DisplayZoomOut()
{
    if (m_pPreview)
        m_pPreview->OnDisplayZoomOut();
}

void QRenderWidget::DisplayZoomToFit()
{
    if (m_pPreview)
        m_pPreview->OnDisplayZoomToFit(true);
}

void QRenderWidget::DisplayResume()
{
    if (m_pPreview)
        m_pPreview->OnDisplayResume();
}

// Fits first, so that the turn starts from the whole frame and not from a zoomed part. After the
// camera has turned, the preview adapts to the new orientation, and the second fit applies the
// rectangles for it. RotateRight keeps the same order.
void QRenderWidget::RotateLeft()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera || !m_pPreview)
        return;
    DisplayZoomToFit();
    camera->RotateLeft();
    m_pPreview->OnDisplayZoomToFitByRotate();
    DisplayZoomToFit();
}

void QRenderWidget::RotateRight()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera || !m_pPreview)
        return;
    DisplayZoomToFit();
    camera->RotateRight();
    m_pPreview->OnDisplayZoomToFitByRotate();
    DisplayZoomToFit();
}

void QRenderWidget::OnCloseSubView()
{
}

bool QRenderWidget::IsStatusItemChecked(int nIndex) const
{
    return m_pItemPopup && m_pItemPopup->IsItemChecked(nIndex);
}

// ---- status bar -----------------------------------------------------------------------

void QRenderWidget::UpdateStatusBar(bool bGrabbing)
{
    if (!m_pStatusBar)
        return;
    m_pStatusBar->UpdateStatsBar(bGrabbing);
    UpdateLineOrFrameRateShow();
    if (!bGrabbing) {
        m_pStatusBar->ResetStatusBarInfo();
        return;
    }
    bool bCamera = false;
    {
        QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
        bCamera = bool(camera);
    }
    if (bCamera) {
        // Fills the fields at once instead of waiting 250 ms for the first tick. The zoom
        // placeholder is set afterwards, so it replaces the zoom text of this first pass until the
        // preview reports again.
        OnTimerUpdateFrameInfo();
        m_pStatusBar->SetZoomInfo(tr("Zoom: --%"));
    }
}

void QRenderWidget::UpdateLineOrFrameRateShow()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return;
    const bool bLine = camera->GetCamScanType() == 1;
    if (m_pItemPopup)
        m_pItemPopup->SetLineCamera(bLine);
    if (m_pStatusBar)
        m_pStatusBar->SetLineCamera(bLine);
}

void QRenderWidget::OnTimerUpdateFrameInfo()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera || !m_pStatusBar)
        return;

    JA_MATCH_INFO_NET_DETECT stNet;
    memset(&stNet, 0, sizeof(stNet));
    QString strError;
    QString strLost;
    if (camera->GetMatchInfoNetDetect(stNet) != 0) {
        strError = tr("Error: --");
        strLost = tr("LostPacket: --");
    } else {
        // Counts up to 99 are shown as 0, here and for the lost packets below.
        strError = tr("Error: %1").arg(stNet.nLostFrameCount > 99 ? stNet.nLostFrameCount : 0u);
        // A camera without a packet size (USB) reads -1: the count then runs
        // backwards and never raises the alarm.
        const int32_t nPackets = m_nPacketSize == 0 ? 0 : ClampToInt32(stNet.nReviceDataSize / m_nPacketSize);
        if (nPackets != m_nLastPacketTotal) {
            // Packets came after a serious loss: the camera is there and
            // the network is what loses them.
            if (m_bLossPending)
                emit SigLostPacketSerious();
            // Relates the losses since the last tick to the packets since then. From 10000 to
            // 10800 packets and from 50 to 150 lost, the ratio is 100 / 800 = 0.125 and 150 is
            // above 100, so the alarm is armed; the next tick that sees a new packet count emits
            // it. The comparison above keeps the divisor from being 0, and int64_t keeps the
            // subtraction from overflowing.
            const float fRatio = float(stNet.nLostPacketCount - m_nLastLostPackets)
                / float(int64_t(nPackets) - m_nLastPacketTotal);
            m_bLossPending = fRatio > 0.1f && stNet.nLostPacketCount > 100;
        }
        m_nLastLostPackets = ClampToInt32(stNet.nLostPacketCount);
        m_nLastPacketTotal = nPackets;
        strLost = tr("LostPacket: %1").arg(stNet.nLostPacketCount > 99 ? stNet.nLostPacketCount : qint64(0));
    }
    m_pStatusBar->SetLostFrameNum(strError);
    m_pStatusBar->SetLostPacketNum(strLost);
    m_pStatusBar->SetRecvFrameNum(static_cast<long>(camera->GetRecvFrameNum()));

    // Qt must not paint over the rendered window once frames arrive.
    if (m_pPreview)
        m_pPreview->SetDisplayUpdatesEnabled(m_nDisplayMode == DisplayModeOff || !camera->IsHaveFrameData());

    int nLineRate = 0;
    if (IsStatusItemChecked(QPrevStatusBar::ItemLineRate) && camera->GetActualLineRate(nLineRate))
        m_pStatusBar->SetLineRate(tr("LineRate: ") + QString::number(nLineRate) + QStringLiteral("Hz"));

    const float fAcquisition = camera->GetActualFrameRate();
    if (fAcquisition < 0.0f)
        m_pStatusBar->SetFrameRate(tr("AcquisitionRate: --fps"));
    else
        m_pStatusBar->SetFrameRate(tr("AcquisitionRate:") + QString::number(fAcquisition, 'f', 2) + tr("fps"));

    const float fBandWidth = camera->GetActualBandWidth();
    if (fBandWidth < 0.0f)
        m_pStatusBar->SetBandWidth(tr("BW: --Mbps"));
    else
        m_pStatusBar->SetBandWidth(tr("BW:") + QString::number(fBandWidth, 'f', 1) + tr("Mbps"));

    // The smallest of display, acquisition and configured rate.
    const float fDisplay = camera->GetActualDisplayRate();
    const float fConfig = float(camera->GetConfigRate());
    // Display 30, acquisition 25 and configured 20 give 25 here and 20 on the next line. An
    // unknown acquisition rate is negative and therefore wins, so the field shows dashes.
    // Differences up to 1e-7 count as equal.
    const float fValue = fDisplay - fAcquisition > 1e-7f ? fAcquisition : fDisplay;
    const float fShown = fValue - fConfig > 1e-7f ? fConfig : fValue;
    if (fShown < 0.0f || !camera->IsDisplay())
        m_pStatusBar->SetDisplayRate(tr("DisplayRate: --fps"));
    else
        m_pStatusBar->SetDisplayRate(tr("DisplayRate:") + QString::number(fShown, 'f', 2) + tr("fps"));

    float fTemperature = 0.0f;
    if (camera->GetDeviceTemperature(fTemperature))
        m_pStatusBar->SetTemperatureInfo(tr("Temperature: ") + QString::number(fTemperature, 'f', 1));
    else
        m_pStatusBar->SetTemperatureInfo(tr("Temperature: ") + QStringLiteral("--"));

    if (m_pPreview)
        m_pPreview->GenerateZoomInfo();
}

void QRenderWidget::OnFrameSizeChanged(int nWidth, int nHeight)
{
    if (m_pStatusBar)
        m_pStatusBar->SetImageSize(QStringLiteral("%1 * %2").arg(nWidth).arg(nHeight));
}

void QRenderWidget::OnPreviewWidgetZoomInfo(QString strZoomInfo)
{
    if (m_pStatusBar)
        m_pStatusBar->SetZoomInfo(strZoomInfo);
}

void QRenderWidget::OnZoomStateChanged(bool bZoomIn, bool bZoomOut)
{
    emit SigZoomState(bZoomIn, bZoomOut);
}

void QRenderWidget::OnItemSelectBtnPressed(int iBtnIndex)
{
    Q_UNUSED(iBtnIndex);
    if (!m_pItemPopup)
        return;
    m_bPopupShown = !m_bPopupShown;
    if (m_bPopupShown) {
        m_pItemPopup->UpdateCheckState();
        m_pItemPopup->show();
        m_pItemPopup->raise();
    } else {
        m_pItemPopup->hide();
    }
}

// ---- title and display ----------------------------------------------------------------

void QRenderWidget::ShowWidgetTitle()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera || !m_pTitleBar)
        return;
    char szName[kCameraNameSize];
    // If the camera writes nothing, the zeroed buffer gives an empty title. The last byte is set
    // to zero again after the call, so fromUtf8 finds an end even when the buffer was filled
    // completely.
    memset(szName, 0, sizeof(szName));
    camera->GetCameraName(szName, kCameraNameSize);
    szName[kCameraNameSize - 1] = '\0';
    // Names are stored as UTF-8, cut at a character boundary.
    m_pTitleBar->SetPrevTitle(QString::fromUtf8(szName));
}

void QRenderWidget::OnUpdatePreTitle()
{
    ShowWidgetTitle();
}

void QRenderWidget::OnDispalyModeChanged(int nMode)
{
    // Kept also while not grabbing, so that the next start applies it.
    m_nDisplayMode = nMode;
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera || !camera->IsShotting() || !m_pPreview)
        return;
    // Off takes effect at once. In the other modes Qt keeps painting until frame data has arrived;
    // OnTimerUpdateFrameInfo applies the same rule on its ticks and switches the painting off
    // then.
    if (nMode == DisplayModeOff)
        m_pPreview->SetDisplayUpdatesEnabled(true);
    else if (camera->IsHaveFrameData())
        m_pPreview->SetDisplayUpdatesEnabled(false);
}

void QRenderWidget::OnUpdateDisplayRect()
{
    if (!m_pPreview)
        return;
    tagSRRectF stSource;
    tagSRRectF stDestination;
    m_pPreview->GetDisplayRect(stSource, stDestination);
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return;
    QPreviewZoom::CheckDisplayRect(stSource);
    // The camera gets the full rectangle as destination, because the display window itself takes
    // the size and place of the shown area (QPreviewZoom::DisplayWindowGeometry). Applying
    // stDestination as well would shrink the picture twice.
    tagSRRectF stFull = QPreviewZoom::FullRect();
    camera->SetDisplayRect(&stSource, &stFull);
}

// ---- pointer readout -------------------------------------------------------------------

int QRenderWidget::CheckYUVValue(double dValue)
{
    if (!(dValue > 0.0))
        return 0;
    if (dValue > 255.0)
        return 255;
    return static_cast<int>(dValue);
}

// The sums are cut to whole numbers before the limits apply. Pure red (255, 0, 0) gives Y = 76.2,
// cut to 76, U = 90.5, cut to 90, and V = 284.8, cut to 284 and limited to 255.
void QRenderWidget::ScreenColourToYUV(int nRed, int nGreen, int nBlue, int& nY, int& nU, int& nV)
{
    nY = CheckYUVValue(double(int(0.299 * nRed + 0.587 * nGreen + 0.114 * nBlue)));
    nU = CheckYUVValue(double(int(-0.147 * nRed - 0.289 * nGreen + 0.436 * nBlue + 128)));
    nV = CheckYUVValue(double(int(0.615 * nRed - 0.515 * nGreen - 0.1 * nBlue + 128)));
}

// Reads the colour at the cursor's position on the screen, so qPoint has no effect. The result is
// the displayed pixel, after scaling and with whatever lies over the video, not the camera's raw
// value. Returns -1 for a null output pointer and otherwise 1, with 0, 0, 0 when nothing could be
// grabbed.
int QRenderWidget::GetScreenPixel(int* pRed, int* pGreen, int* pBlue, QPoint qPoint)
{
    Q_UNUSED(qPoint);
    if (!pRed || !pGreen || !pBlue)
        return -1;
    *pRed = *pGreen = *pBlue = 0;
    const QPoint pos = QCursor::pos();
    if (!m_bStill) {
        QScreen* pScreen = QGuiApplication::primaryScreen();
        m_screenPixel = pScreen ? pScreen->grabWindow(QApplication::desktop()->winId(), pos.x(), pos.y(), 1, 1)
                                : QPixmap();
    }
    if (m_screenPixel.isNull())
        return 1;
    const QColor colour = m_screenPixel.toImage().pixelColor(0, 0);
    *pRed = colour.red();
    *pGreen = colour.green();
    *pBlue = colour.blue();
    return 1;
}

void QRenderWidget::OnPreviewWidgetMouseMove(QPoint qPoint)
{
    {
        QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
        if (!camera || !m_pStatusBar || !m_pPreview)
            return;
    }
    int nX = 0;
    int nY = 0;
    if (m_pPreview->GetPtLocateInRawVideo(qPoint, nX, nY))
        m_pStatusBar->SetLocate(tr("Locate: %1, %2").arg(nX).arg(nY));
    else
        m_pStatusBar->SetLocate(tr("Locate: --, --"));
    m_curLocatePoint = QPoint(nX, nY);
    // Has to run before GetScreenPixel: a new frame position clears m_bStill, which makes that
    // call grab the screen again instead of using the cached pixel.
    if (m_curLocatePoint != m_lastLocatePoint) {
        m_lastLocatePoint = m_curLocatePoint;
        m_bStill = false;
    }
    int nRed = 0;
    int nGreen = 0;
    int nBlue = 0;
    GetScreenPixel(&nRed, &nGreen, &nBlue, qPoint);
    m_pStatusBar->SetRGBInfo(nRed, nGreen, nBlue);
    int nYValue = 0;
    int nU = 0;
    int nV = 0;
    ScreenColourToYUV(nRed, nGreen, nBlue, nYValue, nU, nV);
    m_pStatusBar->SetYUVInfo(nYValue, nU, nV);
}

void QRenderWidget::OnTimerVision()
{
    // While the pointer rests on one frame pixel the cached screen pixel is
    // reused instead of grabbing the screen every 200 ms.
    if (m_lastLocatePoint == m_curLocatePoint && ++m_nStillTicks > kStillTicks)
        m_bStill = true;
}

// ---- full screen -----------------------------------------------------------------------

void QRenderWidget::SetPlayHwnd()
{
    if (m_lCameraID == -1 || !m_pPreview)
        return;
    // The window handle is asked for anew at each call, as it does not survive a change of the
    // window flags.
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (camera)
        camera->SetPlayWnd(reinterpret_cast<void*>(m_pPreview->GetDisplayWnd()));
}

// Enters at once but leaves after a delay. Entering keeps a fixed order: detach the camera, change
// geometry and flags, hand over the new display window, show. setWindowFlags hides the widget, so
// without the show call it would stay invisible.
void QRenderWidget::OnPreviewWidgetFullScreen(bool bFullScreen)
{
    if (!m_pPreview || !m_pTitleBar || !m_pStatusBar)
        return;
    if (!bFullScreen) {
        // The window changes after the wait; repeated requests meanwhile
        // join the one already pending.
        if (!m_bLeavingFullScreen) {
            m_bLeavingFullScreen = true;
            QTimer::singleShot(kLeaveFullScreenDelayMs, this, &QRenderWidget::LeaveFullScreen);
        }
        return;
    }
    {
        // Changing the window flags destroys the display window; the camera
        // must not draw into it meanwhile.
        QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
        if (camera)
            camera->SetPlayWnd(nullptr);
    }
    setGeometry(QApplication::desktop()->frameGeometry());
    const Qt::WindowFlags full = Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint;
    // On Ubuntu the present flags are kept and extended, elsewhere they are replaced. Clearing the
    // button hints below matters for the first case, since full contains none of them.
    Qt::WindowFlags flags = m_bUbuntu ? (windowFlags() | full) : full;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowFlags(flags);
    SetPlayHwnd();
    showMaximized();
    // Escape leaves full screen: the keys must come here.
    activateWindow();
    setFocus();
}

void QRenderWidget::LeaveFullScreen()
{
    // Cleared before the early return, so that a later request can start a new wait even if this
    // one finds nothing to leave.
    m_bLeavingFullScreen = false;
    if (!isWindow())
        return;
    {
        QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
        if (camera)
            camera->SetPlayWnd(nullptr);
    }
    // Qt::SubWindow lacks the window bit, so isWindow turns false and the widget sits inside its
    // parent again. Escape and a repeated LeaveFullScreen then have no further effect here.
    setWindowFlags(Qt::SubWindow);
    SetPlayHwnd();
    showNormal();
    setFocus();
}

void QRenderWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled here only in full screen; when embedded it goes to the base class like
    // other keys, so the parent can still get it.
    if (event->key() == Qt::Key_Escape && isWindow()) {
        OnPreviewWidgetFullScreen(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void QRenderWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QRenderWidget::RefreshWidgetInfo()
{
    // Sends a made-up pointer position through the normal path, which rewrites the position, RGB
    // and YUV fields with the new translations. Texts set by the frame-info timer follow on its
    // next tick.
    OnPreviewWidgetMouseMove(QPoint(0, 0));
}
