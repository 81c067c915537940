// The client-side Bayer processing panel of the bound camera: interpolation
// and a software white balance (mode and gains) kept in the camera object.
// No settings page offers it; it stands on its own.
#ifndef QSOFTWAREWBWIDGET_H
#define QSOFTWAREWBWIDGET_H

#include "JasDefine.h"

#include <QWidget>

class QComboBoxEx;
class QLabel;
class QRealPlayWidget;
class QSliderSpinCtrl;

class QSoftWareWBWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QSoftWareWBWidget(QWidget* parent = nullptr);
    ~QSoftWareWBWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void Release() {}
    void UpdateFeatures();
    bool IsBayerFrame();
    void EnabledAllCtrls(bool bEnable);
    void EnabledWbCtrls(bool bEnable);
    void UpdateWbCtrl();
    void RefreshWidgetInfo();

    QComboBoxEx* ModeBox() const { return m_pMode; }
    QSliderSpinCtrl* GainCtrl(int nChannel) const { return m_pGains[nChannel]; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnInterpolationChanged(int nIndex);
    void OnWbCommChanged(int nIndex);
    void OnWbRedChanged(float nRed);
    void OnWbGreenChanged(float nGreen);
    void OnWbBlueChanged(float nBlue);

private:
    void SendGains();

    QRealPlayWidget* m_pDrawArea = nullptr;
    QLabel* m_pInterpolationLabel = nullptr;
    QComboBoxEx* m_pInterpolation = nullptr;
    QComboBoxEx* m_pMode = nullptr;
    QLabel* m_pGainLabels[3] = {};
    QSliderSpinCtrl* m_pGains[3] = {};
    _JA_WHITE_BALANCE_PARAM_ m_stShown;
    int m_nMode = 2;
};

#endif
