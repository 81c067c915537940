/*
 * Shows a camera's video in a native child window and turns mouse, wheel and zoom commands into
 * the part of the frame to display. m_zoom holds the view size, frame size and source rectangle;
 * handlers first sync the view size, then change m_zoom, and OnSetDisplayRect sends the result to
 * the camera. OnStartRender binds the camera to the window and to a size callback, and
 * OnStopRender undoes the callback and resets the zoom. The camera is looked up by m_lCameraID on
 * each use rather than kept, with -1 meaning none. Without a camera, paintEvent draws a background
 * picture instead.
 */
#include "QPreviewWidget.h"

#include "QCamera.h"
#include "QCameraRef.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <new>

namespace {

const int kPixelInfoPeriodMs = 200;

} // namespace

// pUser is the preview that OnStartRender registered. SetRawVideoSize is found by its name at run
// time, so renaming it or changing its parameters must be matched here; the compiler will not
// notice.
void FrameSizeChanged(int nWidth, int nHeight, void* pUser)
{
    if (!pUser)
        return;
    // Called on the camera's display thread under its callback lock: only
    // post. The preview clears the callback (under the same lock) before it
    // goes away, so the pointer is alive here.
    QMetaObject::invokeMethod(static_cast<QPreviewWidget*>(pUser), "SetRawVideoSize", Qt::QueuedConnection,
                              Q_ARG(int, nWidth), Q_ARG(int, nHeight));
}

QPreviewWidget::QPreviewWidget(QWidget* parent)
    : QWidget(parent)
{
    // The zoom object reports back through these three hooks, which capture this widget. They are
    // set before InitWidget so that no later zoom call finds them missing.
    m_zoom.m_fnZoomState = [this](bool bIn, bool bOut) { emit SigZoomState(bIn, bOut); };
    m_zoom.m_fnZoomInfo = [this]() { GenerateZoomInfo(); };
    m_zoom.m_fnSetDisplayRect = [this]() { emit SigSetDisplayRect(); };
    // The destructor does not run when the constructor throws, and these objects may have no
    // parent yet, so they are deleted by hand first.
    if (!InitWidget()) {
        delete m_pPixelInfoTimer;
        m_pPixelInfoTimer = nullptr;
        delete m_pDisplayWnd;
        m_pDisplayWnd = nullptr;
        delete m_pLayout;
        m_pLayout = nullptr;
        throw std::bad_alloc();
    }
    setAttribute(Qt::WA_MouseTracking);
    m_backgroundImage.load(QStringLiteral(":/JAS/Resources/backgroundImage.png"));
}

QPreviewWidget::~QPreviewWidget()
{
    // The timer was created without a parent, so Qt would not delete it.
    if (m_pPixelInfoTimer) {
        m_pPixelInfoTimer->stop();
        delete m_pPixelInfoTimer;
        m_pPixelInfoTimer = nullptr;
    }
    // A camera still bound must not call into a preview that is gone.
    if (m_bRendering) {
        QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
        if (camera) {
            camera->SetFrameSizeChangedCallBack(nullptr, nullptr);
            camera->SetPlayWnd(nullptr);
        }
    }
}

bool QPreviewWidget::InitWidget()
{
    if (!InitCtrls() || !InitSignals() || !InitLayout())
        return false;
    // Started last, once its timeout is connected and the remaining set-up has succeeded.
    m_pPixelInfoTimer->start(kPixelInfoPeriodMs);
    return true;
}

bool QPreviewWidget::InitCtrls()
{
    m_pPixelInfoTimer = new (std::nothrow) QTimer();
    // Has no parent until InitLayout: setLayout then makes it a child of the preview.
    m_pDisplayWnd = new (std::nothrow) QWidget(nullptr);
    if (m_pDisplayWnd) {
        m_pDisplayWnd->setWindowFlags(Qt::FramelessWindowHint);
        // Only the display window needs an X window of its own; the render
        // library draws into it, and Qt must not paint a background over it.
        m_pDisplayWnd->setAttribute(Qt::WA_DontCreateNativeAncestors);
        m_pDisplayWnd->setAttribute(Qt::WA_NativeWindow);
        m_pDisplayWnd->setAttribute(Qt::WA_NoSystemBackground);
        m_pDisplayWnd->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    m_pLayout = new (std::nothrow) QHBoxLayout();
    return m_pPixelInfoTimer && m_pDisplayWnd && m_pLayout;
}

bool QPreviewWidget::InitSignals()
{
    bool bOk = true;
    // Sender and receiver are the same object, so this runs directly: OnTimerUpdateShowVideo
    // finishes inside the emit in resizeEvent, not on a timer.
    bOk = bOk && connect(this, &QPreviewWidget::SigResizeEvent, this, &QPreviewWidget::OnTimerUpdateShowVideo);
    bOk = bOk && connect(m_pPixelInfoTimer, &QTimer::timeout, this, &QPreviewWidget::OnTimerUpdatePixelInfo);
    bOk = bOk && connect(this, &QPreviewWidget::SigSetDisplayRect, this, &QPreviewWidget::OnSetDisplayRect);
    return bOk;
}

bool QPreviewWidget::InitLayout()
{
    if (!m_pDisplayWnd || !m_pLayout)
        return false;
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addStretch();
    m_pLayout->addWidget(m_pDisplayWnd);
    m_pLayout->addStretch();
    setLayout(m_pLayout);
    return true;
}

// Asks in a fixed order, and a camera that matches none of the three questions counts as
// QuarterLeft. NoCamera makes the wheel and drag handlers give up.
QPreviewZoom::Rotation QPreviewWidget::CameraRotation() const
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return QPreviewZoom::NoCamera;
    if (camera->IsMeetZoomCondition())
        return QPreviewZoom::Upright;
    if (camera->IsRotateRight90Degree())
        return QPreviewZoom::QuarterRight;
    if (camera->IsRotate180Degree())
        return QPreviewZoom::HalfTurn;
    return QPreviewZoom::QuarterLeft;
}

// m_zoom keeps its own copy of the size, so this must come before any calculation that depends on
// the current view.
void QPreviewWidget::SyncViewSize()
{
    m_zoom.SetViewSize(width(), height());
}

// Notes the camera and sets the starting zoom step; nothing is bound to the window until
// OnStartRender.
void QPreviewWidget::OnCameraOpen(long lCameraID)
{
    m_lCameraID = lCameraID;
    m_zoom.SetZoomIndex(QPreviewZoom::ActualSizeIndex);
}

void QPreviewWidget::OnStartRender(long lCameraID)
{
    m_lCameraID = lCameraID;
    m_bRendering = true;
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    if (!camera)
        return;
    if (m_pDisplayWnd)
        m_pDisplayWnd->show();
    camera->SetFrameSizeChangedCallBack(FrameSizeChanged, this);
    // GetDisplayWnd creates the native window if needed, so the camera receives an id that exists.
    camera->SetPlayWnd(reinterpret_cast<void*>(GetDisplayWnd()));
    update();
}

void QPreviewWidget::OnStopRender()
{
    // The display window is an X window of its own that Qt never paints:
    // left mapped, it would cover the background picture with whatever it
    // last held. It stays hidden until the next start.
    if (m_pDisplayWnd)
        m_pDisplayWnd->hide();
    // The callback is removed while the id is still known; clearing m_lCameraID first would leave
    // nothing to look the camera up by.
    if (m_lCameraID != -1) {
        QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
        if (!camera)
            return;
        camera->SetFrameSizeChangedCallBack(nullptr, nullptr);
    }
    m_zoom.Reset();
    m_lCameraID = -1;
    m_bRendering = false;
}

// p is a position in the view as a fraction of its width and height, from 0 to 1, not in pixels.
void QPreviewWidget::ZoomIn(QPointF p)
{
    m_zoom.ZoomIn(p, CameraRotation());
}

void QPreviewWidget::ZoomOut(QPointF p)
{
    m_zoom.ZoomOut(p, CameraRotation());
}

void QPreviewWidget::GenerateDisplayRect(QPointF p)
{
    m_zoom.GenerateDisplayRect(p, CameraRotation());
}

void QPreviewWidget::OnDisplayZoomIn()
{
    SyncViewSize();
    if (!m_zoom.HasArea())
        return;
    // The anchor is in pixels and the zoom point in fractions, both for the middle: an 800 by 600
    // view gives (400, 300) and (0.5, 0.5). The middle needs no adjustment for rotation, as 1 -
    // 0.5 is still 0.5.
    m_zoom.SetZoomAnchor(QPoint(width() / 2, height() / 2));
    ZoomIn(QPointF(0.5, 0.5));
    OnSetDisplayRect();
    GenerateZoomInfo();
}

void QPreviewWidget::OnDisplayZoomOut()
{
    SyncViewSize();
    if (!m_zoom.HasArea())
        return;
    m_zoom.SetZoomAnchor(QPoint(width() / 2, height() / 2));
    ZoomOut(QPointF(0.5, 0.5));
    OnSetDisplayRect();
    GenerateZoomInfo();
}

void QPreviewWidget::OnDisplayZoomToFit(bool bEmit)
{
    SyncViewSize();
    m_zoom.ZoomToFit(bEmit);
}

void QPreviewWidget::OnDisplayResume()
{
    SyncViewSize();
    if (!m_zoom.Resume())
        return;
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return;
    // Must precede OnSetDisplayRect, which reads the source rectangle and sends it to the camera.
    m_zoom.SwapSourceForRotation(CameraRotation());
    OnSetDisplayRect();
    GenerateZoomInfo();
    emit SigZoomState(true, true);
}

void QPreviewWidget::OnDisplayZoomToFitByRotate()
{
    m_zoom.ExchangeFrameSize();
}

void QPreviewWidget::SetDisplayUpdatesEnabled(bool bEnable)
{
    if (m_pDisplayWnd)
        m_pDisplayWnd->setUpdatesEnabled(bEnable);
}

WId QPreviewWidget::GetDisplayWnd()
{
    if (!m_pDisplayWnd)
        return 0;
    // winId forces the native window into being; before that windowHandle could be null and the
    // expose filter would not be installed.
    const WId wnd = m_pDisplayWnd->winId();
    // The native window exists now; installing again keeps one filter.
    if (QWindow* pWindow = m_pDisplayWnd->windowHandle())
        pWindow->installEventFilter(this);
    return wnd;
}

// Watches the display window for exposures and lets the events continue. Three exposures in a row
// set the flag once and queue one redraw.
bool QPreviewWidget::eventFilter(QObject* pWatched, QEvent* event)
{
    if (event->type() == QEvent::Expose && m_pDisplayWnd && pWatched == m_pDisplayWnd->windowHandle() &&
        !m_bRedrawPending) {
        // Several exposures in a row (one per uncovered rectangle) draw once,
        // after Qt has handled them.
        m_bRedrawPending = true;
        QMetaObject::invokeMethod(this, &QPreviewWidget::RedrawLastFrame, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(pWatched, event);
}

void QPreviewWidget::RedrawLastFrame()
{
    // Cleared before the checks, so an exposure after a skipped redraw can still queue a new one.
    m_bRedrawPending = false;
    if (!m_bRendering || !m_pDisplayWnd || !m_pDisplayWnd->isVisible())
        return;
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (camera)
        camera->SetDisplayFrame();
}

void QPreviewWidget::GetDisplayRect(tagSRRectF& stSource, tagSRRectF& stDestination) const
{
    stSource = m_zoom.Source();
    stDestination = m_zoom.Destination();
}

// Stays silent when the zoom object has no percentage to give, so listeners keep their last text.
void QPreviewWidget::GenerateZoomInfo()
{
    int nPercent = 0;
    if (m_zoom.ZoomPercent(nPercent))
        emit SigZoomInfo(tr("Zoom: %1%").arg(nPercent));
}

bool QPreviewWidget::GetPtLocateInRawVideo(QPoint qPoint, int& nX, int& nY) const
{
    // Works on a copy, so the current view size can be applied in a const method without altering
    // the live zoom state.
    QPreviewZoom zoom = m_zoom;
    zoom.SetViewSize(width(), height());
    return zoom.LocateInFrame(qPoint, nX, nY);
}

void QPreviewWidget::SetRawVideoSize(int nWidth, int nHeight)
{
    emit SigFrameSizeChanged(nWidth, nHeight);
    // The same size again keeps the zoom instead of fitting. The index goes back one step, for
    // example from 5 to 4, so that the zoom-in that follows does not start from the present step;
    // at 0 there is no lower step. A new size is stored and fitted to the view.
    if (nWidth == m_zoom.FrameWidth() && nHeight == m_zoom.FrameHeight()) {
        if (m_zoom.ZoomIndex() > 0)
            m_zoom.SetZoomIndex(m_zoom.ZoomIndex() - 1);
        OnDisplayZoomIn();
        return;
    }
    m_zoom.SetFrameSize(nWidth, nHeight);
    OnDisplayZoomToFit(true);
}

void QPreviewWidget::OnSetDisplayRect()
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return;
    // The window is placed first, then the source is checked on a local copy, so any correction by
    // CheckDisplayRect affects what the camera gets and not the stored zoom.
    ChangeDisplayRect();
    tagSRRectF stSource = m_zoom.Source();
    QPreviewZoom::CheckDisplayRect(stSource);
    tagSRRectF stFull = QPreviewZoom::FullRect();
    camera->SetDisplayRect(&stSource, &stFull);
    camera->SetDisplayFrame();
    camera->SetDisplayRect(&stSource, &stFull);
}

void QPreviewWidget::ChangeDisplayRect()
{
    if (!m_pDisplayWnd)
        return;
    // Prefers the size recorded by resizeEvent; until one has arrived the widget's own size
    // serves.
    const QSize size = m_resizeSize.isValid() ? m_resizeSize : this->size();
    m_pDisplayWnd->setGeometry(m_zoom.DisplayWindowGeometry(size));
}

// Refits after a resize. m_bResized is cleared only once the new size has been applied, so a
// resize that arrives with no camera, or that FitShownPart declines, stays pending for the next
// call.
void QPreviewWidget::OnTimerUpdateShowVideo()
{
    if (m_lCameraID == -1 || !m_bResized)
        return;
    SyncViewSize();
    if (m_zoom.IsFitMode()) {
        OnDisplayZoomToFit(true);
    } else {
        if (!m_zoom.FitShownPart())
            return;
        OnSetDisplayRect();
    }
    m_bResized = false;
}

// Polls the cursor instead of relying on move events, so listeners get a position every 200 ms
// even when the mouse rests while the picture under it changes.
void QPreviewWidget::OnTimerUpdatePixelInfo()
{
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (m_bMouseInside)
        emit SigMousePos(pos);
}

void QPreviewWidget::OnMouseMoveDragVideo(QMouseEvent* event)
{
    const QPreviewZoom::Rotation eRotation = CameraRotation();
    if (eRotation == QPreviewZoom::NoCamera)
        return;
    SyncViewSize();
    // Drag works from the reference point set in mousePressEvent; listeners are told only when it
    // reports true.
    if (m_zoom.Drag(event->localPos().toPoint(), eRotation))
        emit SigUpdateVideoDisplay();
}

void QPreviewWidget::mousePressEvent(QMouseEvent* event)
{
    m_bButtonHeld = true;
    m_zoom.SetDragReference(event->localPos().toPoint());
    QWidget::mousePressEvent(event);
}

void QPreviewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_bButtonHeld = false;
    QWidget::mouseReleaseEvent(event);
}

void QPreviewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    if (m_bRendering) {
        // While rendering, a parent that is a top-level window is taken as full screen already, so
        // the signal carries false to leave it; otherwise it carries true. When not rendering,
        // only leaving is offered.
        const QWidget* pParent = parentWidget();
        emit SigRenderFullScreen(!(pParent && pParent->isWindow()));
    } else if (isWindow()) {
        emit SigRenderFullScreen(false);
    }
}

void QPreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A drag needs a held button, and holding Ctrl suspends it.
    if (!m_bButtonHeld || m_bCtrlHeld)
        return;
    OnMouseMoveDragVideo(event);
}

void QPreviewWidget::wheelEvent(QWheelEvent* event)
{
    const QPreviewZoom::Rotation eRotation = CameraRotation();
    if (eRotation == QPreviewZoom::NoCamera)
        return;
    SyncViewSize();
    // Also keeps the divisions below away from a view without area.
    if (!m_zoom.HasArea())
        return;
    const QPoint anchor = event->position().toPoint();
    m_zoom.SetZoomAnchor(anchor);
    // Turns the cursor position into fractions, then mirrors them to suit the camera's rotation.
    // At (200, 150) in an 800 by 600 view p is (0.25, 0.25); QuarterRight makes it (0.75, 0.25),
    // HalfTurn (0.75, 0.75) and QuarterLeft (0.25, 0.75). The anchor stays in unmirrored pixels.
    QPointF p(double(anchor.x()) / width(), double(anchor.y()) / height());
    if (eRotation == QPreviewZoom::QuarterRight) {
        p.setX(1.0 - p.x());
    } else if (eRotation == QPreviewZoom::HalfTurn) {
        p.setX(1.0 - p.x());
        p.setY(1.0 - p.y());
    } else if (eRotation == QPreviewZoom::QuarterLeft) {
        p.setY(1.0 - p.y());
    }
    if (event->angleDelta().y() > 0)
        m_zoom.ZoomIn(p, eRotation);
    else
        m_zoom.ZoomOut(p, eRotation);
    OnSetDisplayRect();
    GenerateZoomInfo();
}

void QPreviewWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_bCtrlHeld = true;
    // Escape counts only while the preview is itself a window, and is then not passed on; in other
    // cases the base class handles it.
    if (event->key() == Qt::Key_Escape && isWindow()) {
        emit SigRenderFullScreen(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void QPreviewWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_bCtrlHeld = false;
    QWidget::keyReleaseEvent(event);
}

void QPreviewWidget::enterEvent(QEvent* event)
{
    // The open hand hints at dragging, so it appears only while rendering; leaveEvent restores the
    // arrow in either case.
    if (m_bRendering)
        setCursor(Qt::OpenHandCursor);
    m_bMouseInside = true;
    QWidget::enterEvent(event);
}

void QPreviewWidget::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    m_bMouseInside = false;
    QWidget::leaveEvent(event);
}

void QPreviewWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // With a camera present the picture comes from the display window, so the background is left
    // out.
    if (QCameraRef::LookUp(m_lCameraID))
        return;
    if (m_backgroundImage.isNull())
        return;
    QPainter painter(this);
    const QRect target = QPreviewZoom::BackgroundRect(width(), height());
    painter.drawImage(target, m_backgroundImage.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

void QPreviewWidget::resizeEvent(QResizeEvent* event)
{
    // Size and flag are set before the signal, because its slot runs within the emit and returns
    // at once when m_bResized is false.
    m_resizeSize = event->size();
    m_bResized = true;
    QWidget::resizeEvent(event);
    emit SigResizeEvent();
}
