// The "Triggering" page: the trigger and I/O-line enumerations, the trigger
// delay, one software trigger per press, and an automatic software trigger
// at a fixed interval from the page's own timer.
#ifndef QTRIGGERWIDGET_H
#define QTRIGGERWIDGET_H

#include <QWidget>

class QCheckBoxEx;
class QGroupBoxEx;
class QLabel;
class QPropertyComboBox;
class QPushButtonExColor;
class QSliderSpinCtrl;
class QSpinBoxEx;
class QTimer;

// The constructor builds the controls, and their pointers stay null if that fails. The Get methods
// read from the camera, the Update methods show what was read, and the slots write.
class QTriggerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QTriggerWidget(QWidget* parent = nullptr);
    ~QTriggerWidget() override;

    // Runs CreatCtrls, InitSlots and InitLayout in that order. The constructor already calls it;
    // another call would create a second set of controls.
    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    // Stops and deletes the timer; UpdateFeatures does nothing from then on.
    void Release();
    void UpdateFeatures();
    void RefreshWidgetInfo();

    // The readers return false if there is no manager or the read fails, and the argument must not
    // be used then.
    bool GetTriggerSelector(int& nValue);
    bool GetTriggerMode(int& nValue);
    bool GetTriggerSource(int& nValue);
    bool GetTriggerActivation(int& nValue);
    bool GetLineSelector(int& nValue);
    bool GetLineMode(int& nValue);
    bool IsLineModeLocked();
    // Note the order: the maximum comes before the minimum.
    bool GetTriggerDelay(float& fValue, float& fMax, float& fMin);
    bool IsSoftWareBtnEnabled();

    // Empties and refills the lists, so the selecting methods below have to run after it.
    void UpdateCommboxInfo();
    void UpdateTriggerSelector();
    void UpdateTriggerModeSelector();
    void UpdateTriggerSourceSelector();
    void UpdateTriggerActSelector();
    void UpdateLineSelector();
    void UpdateLineMode();
    void UpdateTriggerDelay();
    // Does more than enable: it also reloads the automatic trigger state, which can start or stop
    // the timer.
    void EnableSoftWareBtn(bool bEnable);

    // For tests and screenshots.
    QPropertyComboBox* ModeBox() const { return m_pMode; }
    QPropertyComboBox* SourceBox() const { return m_pSource; }
    QPropertyComboBox* SelectorBox() const { return m_pSelector; }
    QPropertyComboBox* LineModeBox() const { return m_pLineMode; }
    QSliderSpinCtrl* DelayCtrl() const { return m_pDelay; }
    QLabel* MinDelayValue() const { return m_pMinValue; }
    QLabel* MaxDelayValue() const { return m_pMaxValue; }
    QPushButtonExColor* TriggerButton() const { return m_pTriggerBtn; }
    QCheckBoxEx* IntervalCheck() const { return m_pIntervalCheck; }
    QSpinBoxEx* IntervalBox() const { return m_pIntervalBox; }
    QTimer* TriggerTimer() const { return m_pTimer; }

public slots:
    // The list slots write to the node named by strNodeName and do not use pCommbox. False means
    // the write failed.
    bool SetSelectorChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbox);
    bool SetModeChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbox);
    bool SetSourceChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbox);
    bool SetTriggerActiveChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbox);
    bool SetLineSelectorChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbox);
    bool SetLineModeChanged(QString strNodeName, int nValue, QPropertyComboBox* pCommbox);
    // Falls back to a whole number if the float write fails.
    bool SetTrigDelay(float fValue);
    void OnSoftWareBtn();
    void OnCheckAutoTimer(int nState);
    // Takes effect at the next start of the timer.
    void OnTimerSpinChanged(int nValue);
    void OnTimerSoftwareTrigger();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool WriteEnum(const QString& strNodeName, int nValue);
    // Selects a value without reporting it as a user change.
    void SelectMuted(QPropertyComboBox* pBox, int nValue);

    QGroupBoxEx* m_pSelectorGroup = nullptr;
    QPropertyComboBox* m_pSelector = nullptr;
    QGroupBoxEx* m_pModeGroup = nullptr;
    QPropertyComboBox* m_pMode = nullptr;
    QGroupBoxEx* m_pSourceGroup = nullptr;
    QPropertyComboBox* m_pSource = nullptr;
    QGroupBoxEx* m_pActivationGroup = nullptr;
    QPropertyComboBox* m_pActivation = nullptr;
    QGroupBoxEx* m_pLineSelectorGroup = nullptr;
    QPropertyComboBox* m_pLineSelector = nullptr;
    QGroupBoxEx* m_pLineModeGroup = nullptr;
    QPropertyComboBox* m_pLineMode = nullptr;
    QGroupBoxEx* m_pDelayGroup = nullptr;
    QSliderSpinCtrl* m_pDelay = nullptr;
    QLabel* m_pDelayUnit = nullptr;
    QLabel* m_pMinCaption = nullptr;
    // Both limits show N/A when the delay cannot be read.
    QLabel* m_pMinValue = nullptr;
    QLabel* m_pMaxCaption = nullptr;
    QLabel* m_pMaxValue = nullptr;
    QPushButtonExColor* m_pTriggerBtn = nullptr;
    QCheckBoxEx* m_pIntervalCheck = nullptr;
    QSpinBoxEx* m_pIntervalBox = nullptr;
    QLabel* m_pIntervalUnit = nullptr;
    // In milliseconds, from 1 to 1000000000.
    int m_nInterval = 1000;
    // Has no parent, so Release has to delete it.
    QTimer* m_pTimer = nullptr;
};

#endif
