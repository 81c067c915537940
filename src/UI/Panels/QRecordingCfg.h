#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBoxEx;
class QComboBoxEx;
class QFolderSelectWidget;
class QFrame;
class QGridLayout;
class QIntegerParamSetCtrl;
class QLabel;
class QLineEdit;
class QRadioButtonEx;
class QSpinBoxEx;
class QVBoxLayout;

// "Recording" page of the options dialog: the saving folder, raw recording
// or picture capture, formats and qualities, the capture rule and its
// limits, and how picture files are named. Shows only the controls of the
// chosen mode. Loads from the settings store when built; writes back only
// through SaveCfgInfo; CheckPath refuses a folder that does not exist.
class QRecordingCfg : public QWidget
{
    Q_OBJECT
public:
    // nLanguage 0 (English) gives the wide column spans of the capture rows.
    // Throws std::bad_alloc when the page cannot be built.
    QRecordingCfg(QWidget* parent, int nLanguage);
    ~QRecordingCfg() override;

    bool InitWidget();
    bool Initialize();
    void SaveCfgInfo();
    // True when the saving folder names an existing directory (an empty
    // text passes); otherwise tells the user and returns false.
    bool CheckPath();
    void Release();
    void RefreshWidgetInfo();

    void SetVisibleRecordSaveCtrls(bool bVisible);
    void SetVisibleVideoFormatCtrls(bool bVisible);
    void EnabledSetFPSCtrls(bool bEnable);
    void SetVisibleImgSaveCtrls(bool bVisible);
    void SetVisiableImgSaveQuality(bool bVisible);
    void SetVisibleImgSaveNumCtrls(bool bVisible);
    void SetVisibleImgSaveFixedFramesCtrls(bool bVisible);
    void EnabledImgSaveFixedFramesCtrls(bool bEnable);
    void SetVisibleImgSaveByTimeCtrls(bool bVisible);
    void SetVisibleImgSaveFixedTimeCtrls(bool bVisible);
    void EnabledImgSaveFixedTimeCtrls(bool bEnable);
    void SetVisibleImgSaveFileRules(bool bVisible);

public slots:
    void OnRadioSaveMode(int nSaveMode);
    void OnVideoFormatChanged(int nFormat);
    void OnRadioRecordMode(int nPlayMode);
    void OnVideoQualityChanged(int nQuality);
    void OnVideoQualityCtrlChanged(QString str, qlonglong nValue);
    void OnImgFormatChanged(int nFormat);
    void OnImgQualityChanged(int nQuality);
    void OnImgQualityCtrlChanged(QString str, qlonglong nValue);
    void OnRadioSavePicMode(int nSavePicMode);
    void OnCheckFixedFrames(int nState);
    void OnCheckFixedTime(int nState);

protected:
    void changeEvent(QEvent* e) override;

private:
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    QLabel* NewLabel(const QString& strText, const char* pStyle);
    QComboBoxEx* NewCombo();
    QSpinBoxEx* NewSpin(int nMin, int nMax);
    QIntegerParamSetCtrl* NewQualityCtrl();
    QFrame* NewSeparator();
    // Picks the preset whose band holds nValue, then shows nValue.
    static void QualityCommitted(QComboBoxEx* pPreset, QIntegerParamSetCtrl* pCtrl, qlonglong nValue);
    static void PresetChosen(QComboBoxEx* pPreset, QIntegerParamSetCtrl* pCtrl, int nIndex);

    // Each control carries an object name (tests and style sheets find it).
    // saving folder
    QLabel* m_pSavePathLabel = nullptr;
    QFolderSelectWidget* m_pSaveFolder = nullptr;
    QFrame* m_pSeparator = nullptr;
    // save mode
    QButtonGroup* m_pSaveModeGroup = nullptr;
    QRadioButtonEx* m_pRecordingRadio = nullptr;
    QRadioButtonEx* m_pCapturingRadio = nullptr;
    // video
    QLabel* m_pVideoFormatLabel = nullptr;
    QComboBoxEx* m_pVideoFormatCombo = nullptr;
    QIntegerParamSetCtrl* m_pVideoQualityCtrl = nullptr;
    QLabel* m_pVideoQualityLabel = nullptr;
    QComboBoxEx* m_pVideoPresetCombo = nullptr;
    // playback
    QButtonGroup* m_pPlaybackGroup = nullptr;
    QLabel* m_pPlaybackLabel = nullptr;
    QRadioButtonEx* m_pOriginalRateRadio = nullptr;
    QRadioButtonEx* m_pCustomRateRadio = nullptr;
    QSpinBoxEx* m_pFrameRateSpin = nullptr;
    QLabel* m_pFpsLabel = nullptr;
    // pictures
    QLabel* m_pImgFormatLabel = nullptr;
    QComboBoxEx* m_pImgFormatCombo = nullptr;
    QLabel* m_pImgQualityLabel = nullptr;
    QComboBoxEx* m_pImgPresetCombo = nullptr;
    QIntegerParamSetCtrl* m_pImgQualityCtrl = nullptr;
    // capture rule
    QButtonGroup* m_pCaptureModeGroup = nullptr;
    QRadioButtonEx* m_pByFrameRadio = nullptr;
    QLabel* m_pFrameEveryLabel = nullptr;
    QSpinBoxEx* m_pFrameIntervalSpin = nullptr;
    QLabel* m_pFramesLabel = nullptr;
    QCheckBoxEx* m_pFrameLimitCheck = nullptr;
    QSpinBoxEx* m_pFrameLimitSpin = nullptr;
    QLabel* m_pFrameLimitLabel = nullptr;
    QRadioButtonEx* m_pByTimeRadio = nullptr;
    QLabel* m_pTimeEveryLabel = nullptr;
    QSpinBoxEx* m_pTimeIntervalSpin = nullptr;
    QComboBoxEx* m_pTimeIntervalUnit = nullptr;
    QLabel* m_pTimeIntervalTail = nullptr;
    QCheckBoxEx* m_pTimeLimitCheck = nullptr;
    QSpinBoxEx* m_pTimeLimitSpin = nullptr;
    QComboBoxEx* m_pTimeLimitUnit = nullptr;
    QLabel* m_pTimeLimitTail = nullptr;
    QLabel* m_pCapturingModeLabel = nullptr;
    QFrame* m_pSeparator2 = nullptr;
    // file naming
    QLabel* m_pNamingLabel = nullptr;
    QLabel* m_pPrefixLabel = nullptr;
    QLineEdit* m_pPrefixEdit = nullptr;
    QLabel* m_pNamingFormatLabel = nullptr;
    QComboBoxEx* m_pNamingCombo = nullptr;
    QGridLayout* m_pGrid = nullptr;
    QVBoxLayout* m_pPageLayout = nullptr;
    int m_nLanguage = 0;
};
