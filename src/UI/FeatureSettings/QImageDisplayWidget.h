// The "Image Display" page of the Features dialog: the Basic tab (frame
// rate, exposure, gain, gamma, brightness, sharpness, hue, saturation and the
// white-balance ratios), the AOI tab (the auto-function area) and the Bayer
// tab (the client's interpolation). Reads through its reader thread, writes
// each user change at once through the feature manager.
#ifndef QIMAGEDISPLAYWIDGET_H
#define QIMAGEDISPLAYWIDGET_H

#include <QWidget>

// Declares a settings page that keeps camera state and on-screen controls in step in both
// directions. Values read from the camera come in through slots that carry a value with its range,
// an enabled state or a visibility. User edits go out through the Set slots that take a node name,
// a number or a check state. Both directions meet in one table of rows indexed by RowId, so shared
// helpers can serve every feature on the Basic tab. The reader, the refresh timer and the dirty
// flag are shared by all the tabs.
class QCheckBoxEx;
class QComboBoxEx;
class QGridLayout;
class QGroupBoxEx;
class QImageDisplayAOIPage;
class QImageDisplayThread;
class QLabel;
class QPropertyComboBox;
class QSliderSpinCtrl;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class ZORCustomDrawRect;

class QImageDisplayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QImageDisplayWidget(QWidget* parent = nullptr);
    ~QImageDisplayWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void Release();
    void UpdateFeatures();
    void PageOut();
    bool UpdateCommboxInfo();
    void UpdateBayerTab();
    bool IsBayerFrame();
    void UpdateInterpolationCombBox();
    void RefreshWidgetInfo();
    static int adaptiveValueByInc(int nValue, int nInc, int nMin = 0);

    // For tests and screenshots.
    QTabWidget* TabWidget() const { return m_pTabWidget; }
    QWidget* BasicPage() const { return m_pBasicPage; }
    // Defined out of line because QImageDisplayAOIPage is only forward-declared here, and the
    // compiler can't convert its pointer to QWidget* without seeing the base class.
    QWidget* AOIPage() const;
    QWidget* BayerPage() const { return m_pBayerPage; }
    QImageDisplayThread* Reader() const { return m_pThread; }
    QTimer* RefreshTimer() const { return m_pTimer; }
    bool IsDirty() const { return m_bDirty; }
    ZORCustomDrawRect* AOIEditor() const;
    // The white-balance ratio control of channel 0 (red), 1 or 2.
    QSliderSpinCtrl* WbRatioCtrl(int nChannel) const
    {
        // Relies on the three white-balance rows being consecutive in RowId. Channel 2 gives 8 + 2
        // = 10, which is RowWbBlue, the last row; channel 3 would give 11, one past the end, so it
        // yields null. A valid channel also yields null while its control has not been created.
        return nChannel >= 0 && nChannel < 3 ? m_rows[RowWbRed + nChannel].pCtrl : nullptr;
    }

signals:
    void SigEnableList(bool bEnable);

protected:
    // Qt delivers many kinds of change here, such as language, style, font and enabled state, so a
    // handler has to tell them apart by event type.
    void changeEvent(QEvent* event) override;

private slots:
    // The maximum comes before the minimum, here and in the other range-carrying slots and Show
    // helpers. Both have the same type, so swapped arguments compile without a warning. The
    // arguments are built-in types, which Qt can queue between threads without registration.
    void UpdateFrameRate(float fValue, float fValueMax, float fValueMin);
    void UpdateResultFrameRate(float fValue);
    void EnabledFrameRateCtrls(bool bFlage);
    void SetVisableFrameRateCtrls(bool bFlage);
    void UpdateExposureMode(int nSelect);
    void UpdateExposureSelector(int nSelect);
    void UpdateExposure(float fValue, float fValueMax, float fValueMin);
    void EnabledExposureCtrls(bool bFlage);
    void SetVisableExposureCtrls(bool bFlage);
    // The selector box is shown or hidden separately from the value controls, as it is for gain
    // and gamma.
    void SetVisableExposureCommbox(bool bFlage);
    void UpdateGainSelector(int nSelect);
    void UpdateGain(float fValue, float fValueMax, float fValueMin);
    void EnabledGainCtrls(bool bFlage);
    void SetVisableGainCtrls(bool bFlage);
    void SetVisableGainCommbox(bool bFlage);
    void UpdateGammaSelector(int nSelect);
    void UpdateGamma(float fValue, float fValueMax, float fValueMin);
    void EnabledGammaCtrls(bool bFlage);
    void SetVisableGamma(bool bFlage);
    void SetVisableGammaCommbox(bool bFlage);
    void UpdateBrightness(int nValue, int nValueMax, int nValueMin);
    // Brightness has a visibility slot but no enabling slot, unlike the other adjustable features.
    void SetVisableBrightnessCtrls(bool bFlage);
    void UpdateSharpness(int nValue, int nValueMax, int nValueMin);
    void EnabledSharpnessCtrls(bool bFlage);
    void SetVisableSharpnessCtrls(bool bFlage);
    void UpdateHue(int nValue, int nValueMax, int nValueMin);
    void EnabledHueCtrls(bool bFlage);
    void SetVisableHueCtrls(bool bFlage);
    void UpdateSaturation(int nValue, int nValueMax, int nValueMin);
    void EnabledSaturationCtrls(bool bFlage);
    void SetVisableSaturationCtrls(bool bFlage);
    // Visibility covers the white-balance controls together, while enabling is done channel by
    // channel.
    void SetVisbleWbCtrls(bool bFlage);
    void UpdateWbSelector(int nSelect);
    void UpdateWbRed(int nValue, int nValueMax, int nValueMin);
    void EnabledWbRedCtrls(bool bFlage);
    void UpdateWbGreen(int nValue, int nValueMax, int nValueMin);
    void EnabledWbGreenCtrls(bool bFlage);
    void UpdateWbBlue(int nValue, int nValueMax, int nValueMin);
    void EnabledWbBlueCtrls(bool bFlage);

    void SetVisbledAOICtrls(bool bFlage);
    void UpdateAOISelector(int nSelect);
    // The AOI tab wrote something the reader has to read again.
    void OnAOIReadAgain(bool bDirty);

    void SetFrameRate(float fValue);
    // The state is an int, not a bool. In Qt's numbering a ticked box is 2 and a partially ticked
    // one is 1, so comparing with 1 would miss a ticked box.
    void SetFrameRateControlEnable(int nState);
    void SetExposureSelector(QString strNode, int nSelect, QPropertyComboBox* pCommbox);
    void SetExposure(float fValue);
    void SetGainSelector(QString strNode, int nSelect, QPropertyComboBox* pCommbox);
    void SetGain(float fValue);
    void SetGammaSelector(QString strNode, int nSelect, QPropertyComboBox* pCommbox);
    void SetGamma(float fValue);
    // Takes a float although brightness is read back as an int. A float holds whole numbers
    // exactly only up to 16777216.
    void SetBrightness(float fValue);
    void SetSharpnessEnable(int nState);
    void SetSharpness(float fValue);
    void SetHueEnable(int nState);
    void SetHue(float fValue);
    void SetSaturationEnable(int nState);
    void SetSaturation(float fValue);
    void SetWBAutoSelector(QString strNode, int nSelect, QPropertyComboBox* pCommbox);
    void SetWbRed(float fValue);
    void SetWbGreen(float fValue);
    void SetWbBlue(float fValue);
    void OnInterpolationChanged(int nIndex);

    void OnRefreshStatus();
    void OnTabChanged(int nIndex);
    void OnFinishThread();

private:
    // One row of the Basic tab.
    struct Row
    {
        // Pointers start null, and a row need not fill all of them, so check one before using it.
        QLabel* pName = nullptr;
        QSliderSpinCtrl* pCtrl = nullptr;
        QLabel* pValue = nullptr;
        QCheckBoxEx* pCheck = nullptr;
        QPropertyComboBox* pBox = nullptr;
    };
    // The values index m_rows, starting at 0. A new row must go before RowCount, which sizes the
    // array, and must not split the three white-balance rows.
    enum RowId { RowFrameRate, RowExposure, RowGain, RowGamma, RowBrightness, RowSharpness, RowHue,
                 RowSaturation, RowWbRed, RowWbGreen, RowWbBlue, RowCount };

    void ShowFloat(RowId eRow, float fValue, float fMax, float fMin, bool bLabel);
    void ShowInt(RowId eRow, int nValue, int nMax, int nMin);
    void ShowSelector(QPropertyComboBox* pBox, int nSelect);
    void SetRowVisible(RowId eRow, bool bVisible, bool bWithExtra);
    void SetRowEnabled(RowId eRow, bool bEnable);
    // In Qt, setChecked emits a signal when the state changes, even when called from code. Without
    // muting, displaying a value just read could be taken for a user's click and written back.
    void SetCheckedMuted(QCheckBoxEx* pCheck, bool bChecked);
    void EnableWithCheck(RowId eRow, bool bFlage);
    bool WriteBool(const char* pNode, int nState);
    // A row's enable box: the row follows when the camera takes it.
    void WriteRowEnable(RowId eRow, const char* pNode, int nState);
    // A row's mode box, then a new read of the row.
    void WriteSelector(const char* pNode, int nSelect, void (QImageDisplayThread::*pReread)());
    void SetWbRatio(int nSelector, float fValue);
    // The mode is a plain int, so a RowId would also compile here by mistake.
    void StartReader(int nMode);
    int ModeForCurrentTab() const;
    void WaitForReader();
    void SetValueText(QLabel* pLabel, const QString& strText);

    QVBoxLayout* m_pTopLayout = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QWidget* m_pBasicPage = nullptr;
    QImageDisplayAOIPage* m_pAOIPage = nullptr;
    QWidget* m_pBayerPage = nullptr;
    QGridLayout* m_pBasicGrid = nullptr;
    QVBoxLayout* m_pBasicColumn = nullptr;
    Row m_rows[RowCount];
    QGroupBoxEx* m_pWbGroup = nullptr;
    QGridLayout* m_pWbGrid = nullptr;

    QLabel* m_pInterpolationLabel = nullptr;
    QComboBoxEx* m_pInterpolation = nullptr;

    QImageDisplayThread* m_pThread = nullptr;
    QTimer* m_pTimer = nullptr;
    // A plain bool with no lock or atomic access, so it must not be shared with the reader thread
    // unguarded.
    bool m_bDirty = false;
};

#endif
