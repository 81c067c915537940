// Stand-in live view: a native child window that the open camera draws
// into while live view runs (on an X11 display only).
#ifndef QRENDERWIDGET_H
#define QRENDERWIDGET_H

#include <QWidget>

class QRenderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QRenderWidget(QWidget* parent);
    ~QRenderWidget() override;

    void OnCameraOpen(long lCameraID);
    void OnStartRender(bool bBindPreview, long lCameraID);
    void OnStopRender();
    void OnSetRecord(bool, bool) {}
    void OnCloseSubView() {}
    void DisplayZoomIn() {}
    void DisplayZoomOut() {}
    void DisplayZoomToFit() {}
    void DisplayResume() {}
    void RotateLeft() {}
    void RotateRight() {}

public slots:
    void OnUpdatePreTitle() {}
    void OnDispalyModeChanged(int) {}

signals:
    void SigZoomState(bool bZoomIn, bool bZoomOut);
    void SigLostPacketSerious();

private:
    void Unbind();

    QWidget* m_pSurface = nullptr;
    long m_lCameraID = -1;
    bool m_bBound = false;
};

#endif
