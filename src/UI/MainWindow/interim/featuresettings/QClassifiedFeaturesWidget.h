// Stand-in "Features" dialog: an empty framed dialog bound to a camera id.
#ifndef QCLASSIFIEDFEATURESWIDGET_H
#define QCLASSIFIEDFEATURESWIDGET_H

#include "QDialogEx.h"

class QClassifiedFeaturesWidget : public QDialogEx
{
    Q_OBJECT
public:
    QClassifiedFeaturesWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    bool InitWidget();
    void SetCurCamera(long lCameraID);
    void UpdateCurrentPage() {}

signals:
    void SigClosedWidget();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int nResult) override;
};

#endif
