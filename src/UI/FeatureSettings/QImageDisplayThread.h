// Reads the features of the "Image Display" page in one pass and reports
// every value, range, visibility and enable state by signal; never touches a
// widget. The page also calls single group routines on the GUI thread right
// after a selector change, and their signals then arrive directly.
#ifndef QIMAGEDISPLAYTHREAD_H
#define QIMAGEDISPLAYTHREAD_H

#include <QThread>

#include <atomic>

// One object serves all passes of a page: set the mode, call start(), wait for SigFinishedThread,
// and it can be started again. Readings are passed on and not stored; the only state is a running
// mark and the mode, both atomic because the GUI thread and the worker share them. When an
// accessor returns false, its outputs must not be used.
class QImageDisplayThread : public QThread
{
    Q_OBJECT

public:
    QImageDisplayThread();
    // Blocks the caller until a pass under way has ended.
    ~QImageDisplayThread() override;

    // Call it between two passes, before start().
    void SetThreadInfo(int nMode);
    // Lets the page repeat the last kind of pass without working out which tab asked for it.
    int ThreadInfo() const { return m_nMode.load(); }

    // The group routines may run on either thread. They emit on the calling thread, so after a
    // call from the GUI thread the page has already been updated when the routine returns.
    void UpdateFrameRate();
    void UpdateExposure();
    void UpdateGain();
    void UpdateGamma();
    void UpdateBrightness();
    void UpdateSharpness();
    void UpdateHue();
    void UpdateSaturation();
    // Moves the camera's channel selector while it reads and sets it back before it returns.
    void UpdateWb();
    void UpdateAOI();
    // Marks the pass as ended and announces it; it does not stop a running thread. run() calls it
    // as its last step.
    void ExitThread();

    bool IsFrameRateSupport();
    bool IsFrameRateEnable();
    bool GetFrameRate(float& fValue, float& fMax, float& fMin);
    bool GetResoultFrameRate(float& fValue);
    bool IsExposureSupport();
    bool GetExposure(float& fValue, float& fMax, float& fMin);
    bool IsExposureSelectSupport();
    bool GetExposureMode(int& nValue);
    bool GetExposureSelector(int& nValue);
    bool IsGainSupport();
    bool GetGain(float& fValue, float& fMax, float& fMin);
    bool IsGainSelectSupport();
    bool GetGainSelector(int& nValue);
    bool IsGammaSupport();
    bool IsGammaEnable();
    bool GetGamma(float& fValue, float& fMax, float& fMin);
    bool IsGammaSelectSupport();
    bool GetGammaSelector(int& nValue);
    bool IsBrightnessSupport();
    bool GetBrightness(long long& nValue, long long& nMax, long long& nMin);
    bool IsSharpnessSupport();
    bool IsSharpnessEnable();
    bool GetSharpness(long long& nValue, long long& nMax, long long& nMin);
    bool IsHueSupport();
    bool IsHueEnable();
    bool GetHue(long long& nValue, long long& nMax, long long& nMin);
    bool IsSaturationSupport();
    bool IsSaturationEnable();
    bool GetSaturation(long long& nValue, long long& nMax, long long& nMin);
    bool IsWbSupport();
    bool GetWBAutoSelector(int& nValue);
    void SetWBAutoSelector(int nValue);
    // The three ratio reads leave the channel selector on the channel they read; a caller that
    // must leave no trace has to save and restore it, as UpdateWb does.
    bool GetWbRed(long long& nValue, long long& nMax, long long& nMin);
    bool GetWbGreen(long long& nValue, long long& nMax, long long& nMin);
    bool GetWbBlue(long long& nValue, long long& nMax, long long& nMin);
    bool IsAOISupport();
    bool GetAOISelector(int& nValue);
    bool IsAOIUsageIntensitySupport();
    bool IsAOIUsageIntensityLocked();
    bool GetAOIUsageIntensity(int& nValue);
    bool IsAOIUsageWBSupport();
    bool IsAOIUsageWBLocked();
    bool GetAOIUsageWB(int& nValue);
    bool GetAOIMaxWith(long long& nValue);
    bool GetAOIMaxHeight(long long& nValue);
    bool GetAOIWidth(long long& nValue, long long& nMax, long long& nMin);
    // The increment is read apart from the range, so a caller has to check both results before it
    // shows the control.
    bool GetAOIWidthInc(int& nInc);
    bool GetAOIHeight(long long& nValue, long long& nMax, long long& nMin);
    bool GetAOIHeightInc(int& nInc);
    bool GetAOIOffsetX(long long& nValue, long long& nMax, long long& nMin);
    bool GetAOIOffsetXInc(int& nInc);
    bool GetAOIOffsetY(long long& nValue, long long& nMax, long long& nMin);
    bool GetAOIOffsetYInc(int& nInc);

signals:
    // The maximum comes before the minimum in all the range signals here. Both have the same type,
    // so a swapped pair compiles without complaint.
    void SigUpdateFrameRate(float fValue, float fValueMax, float fValueMin);
    void SigUpdateResultFrameRate(float fValue);
    void SigEnabledFrameRateCtrls(bool bFlage);
    void SigVisbledFrameRateCtrls(bool bFlage);
    void SigUpdateExposureMode(int nSelect);
    void SigUpdateExposureSelector(int nSelect);
    void SigUpdateExposure(float fValue, float fValueMax, float fValueMin);
    void SigEnabledExposureCtrls(bool bFlage);
    // Has to reach the page before SigVisbledExposureCommbox, since showing the row shows its box
    // too.
    void SigVisbledExposureCtrls(bool bFlage);
    void SigVisbledExposureCommbox(bool bFlage);
    void SigUpdateGainSelector(int nSelect);
    void SigUpdateGain(float fValue, float fValueMax, float fValueMin);
    void SigEnabledGainCtrls(bool bFlage);
    void SigVisbledGainCtrls(bool bFlage);
    void SigVisbledGainCommbox(bool bFlage);
    void SigUpdateGammaSelector(int nSelect);
    void SigUpdateGamma(float fValue, float fValueMax, float fValueMin);
    // Can be sent twice in one pass, first from the enable switch and then from the selector; the
    // last one counts.
    void SigEnabledGammaCtrls(bool bFlage);
    void SigVisbledGammaCtrls(bool bFlage);
    void SigVisbledGammaCommbox(bool bFlage);
    void SigUpdateBrightness(int nValue, int nValueMax, int nValueMin);
    void SigVisbledBrightnessCtrls(bool bFlage);
    void SigUpdateSharpness(int nValue, int nValueMax, int nValueMin);
    void SigEnabledSharpnessCtrls(bool bFlage);
    void SigVisbledSharpnessCtrls(bool bFlage);
    void SigUpdateHue(int nValue, int nValueMax, int nValueMin);
    void SigEnabledHueCtrls(bool bFlage);
    void SigVisbledHueCtrls(bool bFlage);
    void SigUpdateSaturation(int nValue, int nValueMax, int nValueMin);
    void SigEnabledSaturationCtrls(bool bFlage);
    void SigVisbledSaturationCtrls(bool bFlage);
    void SigUpdateWbSelector(int nSelect);
    void SigVisbledWbCtrls(bool bFlage);
    // A channel whose ratio cannot be read sends no value signal.
    void SigUpdateWbRed(int nValue, int nValueMax, int nValueMin);
    void SigEnabledWbRedCtrls(bool bFlage);
    void SigUpdateWbGreen(int nValue, int nValueMax, int nValueMin);
    void SigEnabledWbGreenCtrls(bool bFlage);
    void SigUpdateWbBlue(int nValue, int nValueMax, int nValueMin);
    void SigEnabledWbBlueCtrls(bool bFlage);
    void SigUpdateAOISelector(int nSelect);
    void SigUpdateAOIUsageIntensity(int nValue);
    void SigUpdateAOIUsageWB(int nValue);
    void SigAOIUsageIntensityVisible(bool bVisible);
    void SigAOIUsageWBVisible(bool bVisible);
    void SigAOIUsageIntensityEnable(bool bEnable);
    void SigAOIUsageWBEnable(bool bEnable);
    // Sent only when value, range and increment have all been read.
    void SigUpdateAOIWidth(int nValue, int nValueMax, int nValueMin, int nInc);
    void SigUpdateAOIHeight(int nValue, int nValueMax, int nValueMin, int nInc);
    void SigUpdateAOIOffsetX(int nValue, int nValueMax, int nValueMin, int nInc);
    void SigUpdateAOIOffsetY(int nValue, int nValueMax, int nValueMin, int nInc);
    void SigAOIMaxWidthHeight(int nMaxWidth, int nMaxHeight);
    // Sent in both modes. False also takes the AOI tab off the page.
    void SigVisbledAOICtrls(bool bFlage);
    // The last signal of a pass. From the worker it is queued behind the values, so the page
    // handles it after them. A group routine called directly does not send it.
    void SigFinishedThread();

protected:
    void run() override;

private:
    // The three colour reads end here with selector 0, 1 or 2; true means that both the selection
    // and the read succeeded.
    bool GetWbRatio(int nSelector, long long& nValue, long long& nMax, long long& nMin);

    // Set by run() and cleared by ExitThread; keeps a second run() out of a pass under way.
    std::atomic<bool> m_bRunning{false};
    // Starts at 0, so a start() without SetThreadInfo reads the whole page.
    std::atomic<int> m_nMode{0};
};

#endif
