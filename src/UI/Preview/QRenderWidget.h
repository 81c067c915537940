// The live-view area of the central window: the preview title bar, the video
// surface and the status bar stacked, with the status-item popup over the
// bottom-left corner of the video. It starts and stops rendering of the
// current camera, forwards zoom and rotation, refreshes the status bar every
// 250 ms from the camera's rates and network statistics (raising
// SigLostPacketSerious when packet loss becomes serious), shows the frame
// pixel under the pointer and the screen colour there, and switches itself
// into and out of full screen.
//
// Threads: GUI thread only.
#ifndef QRENDERWIDGET_H
#define QRENDERWIDGET_H

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>

class QEvent;
class QGridLayout;
class QKeyEvent;
class QPrevStatusBar;
class QPrevTitleBar;
class QPreviewWidget;
class QStatusItemSelectWidget;
class QTimer;
class QVBoxLayout;

class QRenderWidget : public QWidget
{
    Q_OBJECT
public:
    // The central window's display-mode action ids.
    enum { DisplayMode30Fps = 8, DisplayMode60Fps = 9, DisplayModeOff = 10 };

    explicit QRenderWidget(QWidget* parent);
    ~QRenderWidget() override;

    void OnCameraOpen(long lCameraID);
    void OnStartRender(bool bBindPreview, long lCameraID);
    void OnStopRender();
    void OnSetRecord(bool bRecord, bool bOn);
    void DisplayZoomIn();
    void DisplayZoomOut();
    void DisplayZoomToFit();
    void DisplayResume();
    void RotateLeft();
    void RotateRight();
    void OnCloseSubView();
    bool IsStatusItemChecked(int nIndex) const;

    // Y, U and V of a screen colour, each limited to [0, 255].
    static void ScreenColourToYUV(int nRed, int nGreen, int nBlue, int& nY, int& nU, int& nV);
    static int CheckYUVValue(double dValue);

    // For the central window's tests and this module's.
    QPreviewWidget* Preview() const { return m_pPreview; }
    QPrevStatusBar* StatusBar() const { return m_pStatusBar; }
    QPrevTitleBar* TitleBar() const { return m_pTitleBar; }
    QStatusItemSelectWidget* ItemPopup() const { return m_pItemPopup; }
    bool IsPopupShown() const { return m_bPopupShown; }
    long GetCameraID() const { return m_lCameraID; }
    int GetDisplayMode() const { return m_nDisplayMode; }

signals:
    void SigZoomState(bool bZoomIn, bool bZoomOut);
    void SigLostPacketSerious();

public slots:
    void OnUpdatePreTitle();
    void OnDispalyModeChanged(int nMode);

private slots:
    void OnPreviewWidgetMouseMove(QPoint qPoint);
    void OnPreviewWidgetFullScreen(bool bFullScreen);
    void OnPreviewWidgetZoomInfo(QString strZoomInfo);
    void OnTimerUpdateFrameInfo();
    void OnFrameSizeChanged(int nWidth, int nHeight);
    void OnUpdateDisplayRect();
    void OnItemSelectBtnPressed(int iBtnIndex);
    void OnZoomStateChanged(bool bZoomIn, bool bZoomOut);
    void OnTimerVision();
    void RefreshWidgetInfo();
    void LeaveFullScreen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void Release();
    void UpdateStatusBar(bool bGrabbing);
    void UpdateLineOrFrameRateShow();
    void ShowWidgetTitle();
    void SetPlayHwnd();
    int GetScreenPixel(int* pRed, int* pGreen, int* pBlue, QPoint qPoint);

    long m_lCameraID = -1;
    QTimer* m_pFrameInfoTimer = nullptr;
    bool m_bPopupShown = false;
    int m_nDisplayMode = DisplayMode30Fps;
    int m_nPacketSize = 0;
    int32_t m_nLastLostPackets = 0;
    int64_t m_nLastPacketTotal = 0;
    // A serious loss waits for the next tick that brings packets: a camera
    // that goes offline loses its last packets and then sends nothing, and
    // gets no bandwidth hint.
    bool m_bLossPending = false;
    QPreviewWidget* m_pPreview = nullptr;
    QPrevStatusBar* m_pStatusBar = nullptr;
    QPrevTitleBar* m_pTitleBar = nullptr;
    QStatusItemSelectWidget* m_pItemPopup = nullptr;
    QGridLayout* m_pGridLayout = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    QPoint m_lastLocatePoint;
    QPoint m_curLocatePoint;
    QPixmap m_screenPixel;
    QTimer* m_pVisionTimer = nullptr;
    int m_nStillTicks = 0;
    bool m_bStill = false;
    bool m_bUbuntu = false;
    bool m_bLeavingFullScreen = false;
};

#endif
