// Stand-in embedded-information panel: empty; follows the camera hooks.
#ifndef QEMBEDEDDEDIMGINFOWIDGET_H
#define QEMBEDEDDEDIMGINFOWIDGET_H

#include <QWidget>

class QEmbededdedImgInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QEmbededdedImgInfoWidget(QWidget* parent) : QWidget(parent) {}
    void OnCameraOpen(long lCameraID) { m_lCameraID = lCameraID; }
    // The argument is ignored: closing resets the id whichever camera is named.
    void OnCameraClose(long) { m_lCameraID = -1; }

public slots:
    void OnUpdateAllItems() {}

private:
    // Holds -1 while no camera is open.
    long m_lCameraID = -1;
};

#endif
