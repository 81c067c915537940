// The video surface of the live view. An inner child widget (the display
// window) gets its native X window handed to the camera, whose display thread
// draws every frame into it through the render library; this widget never
// touches the frame's pixels. It decides which part of the frame is shown
// and where (QPreviewZoom), zooms by wheel and command, pans by drag,
// reports the pointer, asks for full screen on double-click and paints a
// background picture while no camera is shown. Nothing but the render
// library draws into the display window: whenever the X server exposes it
// (a window over it closed), the camera's last frame is drawn again, also
// while no frames arrive.
//
// Threads: GUI thread only. The camera's frame-size notification
// (FrameSizeChanged) arrives on the camera's display thread under its
// callback lock and is only posted on to the GUI thread.
#ifndef QPREVIEWWIDGET_H
#define QPREVIEWWIDGET_H

#include "JARenderTypes.h"
#include "QPreviewZoom.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QTimer;

// Given to QCamera::SetFrameSizeChangedCallBack with the preview as user;
// may run on any thread.
void FrameSizeChanged(int nWidth, int nHeight, void* pUser);

class QPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QPreviewWidget(QWidget* parent);
    ~QPreviewWidget() override;

    void OnCameraOpen(long lCameraID);
    void OnStartRender(long lCameraID);
    void OnStopRender();
    void OnDisplayZoomIn();
    void OnDisplayZoomOut();
    void OnDisplayZoomToFit(bool bEmit);
    void OnDisplayResume();
    void OnDisplayZoomToFitByRotate();
    void SetDisplayUpdatesEnabled(bool bEnable);
    WId GetDisplayWnd();
    void GetDisplayRect(tagSRRectF& stSource, tagSRRectF& stDestination) const;
    void GenerateZoomInfo();
    bool GetPtLocateInRawVideo(QPoint qPoint, int& nX, int& nY) const;
    // Runs on the GUI thread (FrameSizeChanged posts it there).
    Q_INVOKABLE void SetRawVideoSize(int nWidth, int nHeight);

    long GetCameraID() const { return m_lCameraID; }
    bool IsRendering() const { return m_bRendering; }
    int GetZoomIndex() const { return m_zoom.ZoomIndex(); }
    bool IsFitMode() const { return m_zoom.IsFitMode(); }
    QWidget* DisplayWindow() const { return m_pDisplayWnd; }

signals:
    void SigMousePos(QPoint qPoint);
    void SigRenderFullScreen(bool bFullScreen);
    void SigUpdateVideoDisplay();
    void SigZoomInfo(QString strInfo);
    void SigFrameSizeChanged(int nWidth, int nHeight);
    void SigResizeEvent();
    void SigZoomState(bool bZoomIn, bool bZoomOut);
    void SigSetDisplayRect();

private slots:
    void OnTimerUpdateShowVideo();
    // Draws the camera's last frame into the display window again.
    void RedrawLastFrame();
    void OnTimerUpdatePixelInfo();
    void OnSetDisplayRect();

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrls();
    bool InitSignals();
    bool InitLayout();
    void ZoomIn(QPointF p);
    void ZoomOut(QPointF p);
    void GenerateDisplayRect(QPointF p);
    void ChangeDisplayRect();
    void OnMouseMoveDragVideo(QMouseEvent* event);
    // The camera's rotation, or NoCamera when the id finds none.
    QPreviewZoom::Rotation CameraRotation() const;
    void SyncViewSize();

    long m_lCameraID = -1;
    bool m_bRendering = false;
    QPreviewZoom m_zoom;
    bool m_bButtonHeld = false;
    bool m_bCtrlHeld = false;
    bool m_bResized = false;
    bool m_bMouseInside = false;
    QTimer* m_pPixelInfoTimer = nullptr;
    QWidget* m_pDisplayWnd = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    QSize m_resizeSize{-1, -1};
    QImage m_backgroundImage;
    bool m_bRedrawPending = false;
};

#endif
