// Stand-in "Add Remote Camera" dialog: one address edit; OK registers the
// camera through the central window.
#ifndef QADDCAMERAWIDGET_H
#define QADDCAMERAWIDGET_H

#include "QDialogEx.h"

class QLineEdit;

class QAddCameraWidget : public QDialogEx
{
    Q_OBJECT
public:
    QAddCameraWidget(QWidget* parent, int nStyle);
    bool InitWidget();
    void Release();
    QString GetCameraIP() const;
    long GetCameraID() const { return m_lCameraID; }

private slots:
    void OnBtnOK();

private:
    QWidget* m_pCentralWnd = nullptr;
    QLineEdit* m_pEdit = nullptr;
    long m_lCameraID = -1;
};

#endif
