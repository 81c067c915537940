// "Add Remote Camera": takes one IPv4 address, reuses the registered camera
// that has it, or has the central window register a new remote camera for
// it (through QRemoteCameraRegistrar), and closes with that camera's id.
// The last address typed is kept in the settings store and offered the next
// time.
#ifndef QADDCAMERAWIDGET_H
#define QADDCAMERAWIDGET_H

#include "QDialogEx.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRemoteCameraRegistrar;

class QAddCameraWidget : public QDialogEx
{
    Q_OBJECT

public:
    // parent: the central window, which registers new remote cameras (a
    // QRemoteCameraRegistrar). Over any other parent OK only reuses a
    // registered camera; an address no camera has does nothing.
    QAddCameraWidget(QWidget* parent, int nBottomStyle);
    ~QAddCameraWidget() override;

    bool InitWidget();
    QString GetCameraIP();
    long long GetCameraID() const { return m_llCameraID; }
    void Release();
    void RefreshWidgetInfo();

    QLineEdit* AddressEdit() const { return m_pIPEdit; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnBtnOK();

private:
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pIPEdit = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    long long m_llCameraID = 0;
    QRemoteCameraRegistrar* m_pCentralWnd = nullptr;
};

#endif
