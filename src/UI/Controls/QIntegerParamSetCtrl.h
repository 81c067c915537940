#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPropertyLineEdit;
class QSliderEx;

// Slider with a node-bound integer box beside it for one integer value with
// minimum, maximum and increment. Releasing the slider or committing the box
// snaps the value down onto the increment grid that starts at the minimum
// and reports it with the node name.
class QIntegerParamSetCtrl : public QWidget
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when its parts cannot be built or connected.
    explicit QIntegerParamSetCtrl(QWidget* parent = nullptr);
    ~QIntegerParamSetCtrl() override;

    bool InitWidget();
    void Release();

    void SetNodeName(QString strNodeName);
    void SetRange(int nMin, int nMax);
    void SetInc(int nInc);
    // Shows a value without reporting it; it counts as committed.
    void SetValue(int nValue);
    int GetValue();

signals:
    void SigValueChanged(QString strNodeName, qlonglong nValue);

public slots:
    void OnValueChanged(int nValue);
    void OnSliderReleased();
    void OnIntegerPropertyChanged(QString strNodeName, qlonglong nValue);

private:
    QString m_strNodeName;
    int m_nValue = -1;
    int m_nInc = 1;
    int m_nMin = 0;
    int m_nMax = 0;
    QSliderEx* m_pSlider = nullptr;
    QPropertyLineEdit* m_pLineEdit = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};
