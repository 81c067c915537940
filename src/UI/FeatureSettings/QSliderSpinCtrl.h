// A horizontal slider and a small line edit kept in step, editing one
// numeric camera setting. Integer mode snaps every value onto
// minimum + k x increment; float mode works in hundredths of the value (the
// slider's units). The control never touches the camera: its owner sets the
// range and value and writes what SigChanged reports.
#ifndef QSLIDERSPINCTRL_H
#define QSLIDERSPINCTRL_H

#include <QWidget>

class QHBoxLayout;
class QLineEditEx;
class QSliderEx;

class QSliderSpinCtrl : public QWidget
{
    Q_OBJECT

public:
    // The parent is not used: the control gets one when its owner lays it
    // out. nMode 1 is the float mode, any other value the integer mode.
    QSliderSpinCtrl(QWidget* parent, int nMode);
    ~QSliderSpinCtrl() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void Release();

    void SetRange(float fMin, float fMax);
    void SetMaxValue(int nMax);
    void SetInc(int nInc);
    void SetValue(float fValue);
    // While set, SigChanged is not emitted; text and slider still follow.
    void SetUpdateFlage(bool bMute);
    int inc() const { return m_nInc; }
    int minValue() const { return m_nMin; }
    int maxValue() const { return m_nMax; }
    void OnIncCtrol(int& nValue);

    QSliderEx* Slider() const { return m_pSlider; }
    QLineEditEx* LineEdit() const { return m_pLineEdit; }

signals:
    void SigChanged(float nValue);

public slots:
    void OnEditValueChanged();

private slots:
    void OnSliderValueChanged(int nValue);

private:
    bool IsFloat() const { return m_nMode == 1; }
    // Value units to slider units: hundredths rounded to the nearest.
    static int ToSlider(float fValue);

    int m_nMode = 0;
    QSliderEx* m_pSlider = nullptr;
    QLineEditEx* m_pLineEdit = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nInc = 1;
    bool m_bMute = false;
};

#endif
