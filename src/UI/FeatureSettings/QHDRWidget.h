// The "High Dynamic Range" page: one switch for the function and four
// blocks, each the gain and shutter of one HDR image, addressed through
// HDRSelector. Reads and writes synchronously through the feature manager.
#ifndef QHDRWIDGET_H
#define QHDRWIDGET_H

#include <QWidget>

class QGroupBoxEx;
class QLabel;
class QSliderSpinCtrl;

class QHDRWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QHDRWidget(QWidget* parent = nullptr);
    ~QHDRWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void UpdateFeatures();
    void RefreshWidgetInfo();

    QGroupBoxEx* EnableGroup() const { return m_pGroup; }
    QSliderSpinCtrl* GainCtrl(int nBlock) const { return m_blocks[nBlock].pGain; }
    QSliderSpinCtrl* ShutterCtrl(int nBlock) const { return m_blocks[nBlock].pShutter; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    bool SetHDREnable(bool bFlage);
    bool SetHDR1Gain(float fValue);
    bool SetHDR1Shuter(float fValue);
    bool SetHDR2Gain(float fValue);
    bool SetHDR2Shuter(float fValue);
    bool SetHDR3Gain(float fValue);
    bool SetHDR3Shuter(float fValue);
    bool SetHDR4Gain(float fValue);
    bool SetHDR4Shuter(float fValue);

private:
    struct Block
    {
        QLabel* pTitle = nullptr;
        QLabel* pGainLabel = nullptr;
        QSliderSpinCtrl* pGain = nullptr;
        QLabel* pShutterLabel = nullptr;
        QSliderSpinCtrl* pShutter = nullptr;
    };

    bool SetGain(int nBlock, float fValue);
    bool SetShutter(int nBlock, float fValue);
    void SetGainRowEnabled(int nBlock, bool bEnable);
    void SetShutterRowEnabled(int nBlock, bool bEnable);
    void UpdateBlock(int nBlock);

    QGroupBoxEx* m_pGroup = nullptr;
    Block m_blocks[4];
};

#endif
