/*
 * Turns the camera's picture features into signals, one feature group after another, without
 * keeping the values it reads. The small helpers at the top wrap the shared feature manager and
 * answer false when there is none; the accessors bind them to node names, and the Update routines
 * chain the accessors. A group first reports whether its controls are shown, then its values and
 * enable state. A value read that fails normally ends the group, so whatever was not reported
 * stays on show as it was. run() strings the groups together on the worker thread, and the atomic
 * mode decides which of them take part.
 */
#include "QImageDisplayThread.h"

#include "FeatureSettingsHelpers.h"
#include "QClassfiedFeatureManager.h"

using FeatureSettings::ClampToInt;

namespace {

// The instance may be null, which is why the helpers below test it before they use it: with no
// manager a read fails and a support question is answered no.
QClassfiedFeatureManager* Manager()
{
    return QClassfiedFeatureManager::Instance();
}

// False stands for a camera without the feature as well as for no manager at all; in either case
// the group's controls get hidden.
bool Supported(const char* pName)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->IsFeatureSupport(QString::fromLatin1(pName));
}

bool Locked(const char* pName)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->IsFeatureLocked(QString::fromLatin1(pName));
}

// Folds three outcomes into one answer: no manager, a failed read and a value other than 1 all
// count as off. A row whose switch cannot be read is therefore shown as off.
bool BoolIsOne(const char* pName)
{
    QClassfiedFeatureManager* p = Manager();
    int nValue = 0;
    return p && p->GetBooleanNodePropertyValue(pName, &nValue) && nValue == 1;
}

// Keeps a failed read apart from a switch that is off, which BoolIsOne does not. UpdateAOI needs
// the difference to grey a box it could not read.
bool ReadBool(const char* pName, int& nValue)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetBooleanNodePropertyValue(pName, &nValue);
}

bool ReadEnum(const char* pName, int& nValue)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetEnumerationNodePropertyValue(pName, &nValue);
}

// The outputs are in the order value, maximum, minimum, here and in the signals that carry them
// on. They count only after a true result.
bool ReadFloatRange(const char* pName, float& fValue, float& fMax, float& fMin)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetFloatNodePropertyValue(pName, &fValue, &fMax, &fMin);
}

bool ReadIntRange(const char* pName, long long& nValue, long long& nMax, long long& nMin)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetIntegerNodePropertyValue(pName, &nValue, &nMax, &nMin);
}

// For nodes where the value alone matters, such as the sensor's WidthMax and HeightMax.
bool ReadInt(const char* pName, long long& nValue)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetIntegerNodePropertyValue(pName, &nValue);
}

// Reads the increment of an integer node, which the AOI controls need besides the range.
bool ReadInc(const char* pName, int& nInc)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetPincNode(QString::fromLatin1(pName), nInc);
}

} // namespace

// Without a parent, the page that creates the reader has to delete it, and can do so before the
// widgets it reports to.
QImageDisplayThread::QImageDisplayThread()
    : QThread(nullptr)
{
}

QImageDisplayThread::~QImageDisplayThread()
{
    // run() has no event loop for quit() to end, so it is wait() that holds the destructor until
    // the pass is through. A QThread destroyed while it still runs brings the program down.
    quit();
    wait();
}

// run() reads the mode once, at its start: a mode stored during a pass takes effect with the next
// start().
void QImageDisplayThread::SetThreadInfo(int nMode)
{
    m_nMode.store(nMode);
}

void QImageDisplayThread::run()
{
    // Tests and sets the running mark in one atomic step. A second entry would leave here without
    // sending SigFinishedThread; ExitThread gives the mark back at the end of the pass.
    if (m_bRunning.exchange(true))
        return;
    // Mode 0 is the full pass, nine groups and then the AOI. With any other value, such as the 1
    // the page sends for its AOI and Bayer tabs, the AOI alone is read.
    if (m_nMode.load() == 0) {
        UpdateFrameRate();
        UpdateExposure();
        UpdateGain();
        UpdateGamma();
        UpdateBrightness();
        UpdateSharpness();
        UpdateHue();
        UpdateSaturation();
        UpdateWb();
    }
    // Stands outside the condition because the AOI support answer also decides whether the page
    // has an AOI tab at all, whichever tab is in front.
    UpdateAOI();
    ExitThread();
}

void QImageDisplayThread::ExitThread()
{
    // The mark is cleared before the signal, so that it is free by the time the page reacts. The
    // thread itself is still running for a moment when the signal goes out.
    m_bRunning.store(false);
    emit SigFinishedThread();
}

// ---- accessors ----

bool QImageDisplayThread::IsFrameRateSupport() { return Supported("AcquisitionFrameRate"); }
bool QImageDisplayThread::IsFrameRateEnable() { return BoolIsOne("AcquisitionFrameRateEnable"); }
bool QImageDisplayThread::GetFrameRate(float& v, float& mx, float& mn) { return ReadFloatRange("AcquisitionFrameRate", v, mx, mn); }
// The rate the camera reports as resulting, which may differ from the one that was set. It is only
// displayed, so no range is read.
bool QImageDisplayThread::GetResoultFrameRate(float& v)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetFloatNodePropertyValue("ResultingFrameRate", &v);
}
bool QImageDisplayThread::IsExposureSupport() { return Supported("ExposureTime"); }
bool QImageDisplayThread::GetExposure(float& v, float& mx, float& mn) { return ReadFloatRange("ExposureTime", v, mx, mn); }
// Asks for the automatic mode node, ExposureAuto; GetExposureMode reads ExposureMode, which is a
// separate node.
bool QImageDisplayThread::IsExposureSelectSupport() { return Supported("ExposureAuto"); }
bool QImageDisplayThread::GetExposureMode(int& n) { return ReadEnum("ExposureMode", n); }
bool QImageDisplayThread::GetExposureSelector(int& n) { return ReadEnum("ExposureAuto", n); }
bool QImageDisplayThread::IsGainSupport() { return Supported("Gain"); }
bool QImageDisplayThread::GetGain(float& v, float& mx, float& mn) { return ReadFloatRange("Gain", v, mx, mn); }
bool QImageDisplayThread::IsGainSelectSupport() { return Supported("GainAuto"); }
bool QImageDisplayThread::GetGainSelector(int& n) { return ReadEnum("GainAuto", n); }
bool QImageDisplayThread::IsGammaSupport() { return Supported("Gamma"); }
bool QImageDisplayThread::IsGammaEnable() { return BoolIsOne("GammaEnable"); }
bool QImageDisplayThread::GetGamma(float& v, float& mx, float& mn) { return ReadFloatRange("Gamma", v, mx, mn); }
bool QImageDisplayThread::IsGammaSelectSupport() { return Supported("GammaSelector"); }
bool QImageDisplayThread::GetGammaSelector(int& n) { return ReadEnum("GammaSelector", n); }
bool QImageDisplayThread::IsBrightnessSupport() { return Supported("Brightness"); }
bool QImageDisplayThread::GetBrightness(long long& v, long long& mx, long long& mn) { return ReadIntRange("Brightness", v, mx, mn); }
bool QImageDisplayThread::IsSharpnessSupport() { return Supported("Sharpness"); }
bool QImageDisplayThread::IsSharpnessEnable() { return BoolIsOne("SharpnessEnable"); }
bool QImageDisplayThread::GetSharpness(long long& v, long long& mx, long long& mn) { return ReadIntRange("Sharpness", v, mx, mn); }
bool QImageDisplayThread::IsHueSupport() { return Supported("Hue"); }
bool QImageDisplayThread::IsHueEnable() { return BoolIsOne("HueEnable"); }
bool QImageDisplayThread::GetHue(long long& v, long long& mx, long long& mn) { return ReadIntRange("Hue", v, mx, mn); }
bool QImageDisplayThread::IsSaturationSupport() { return Supported("Saturation"); }
bool QImageDisplayThread::IsSaturationEnable() { return BoolIsOne("SaturationEnable"); }
bool QImageDisplayThread::GetSaturation(long long& v, long long& mx, long long& mn) { return ReadIntRange("Saturation", v, mx, mn); }
bool QImageDisplayThread::IsWbSupport() { return Supported("BalanceRatioSelector"); }
bool QImageDisplayThread::GetWBAutoSelector(int& n) { return ReadEnum("BalanceWhiteAuto", n); }
// A refused write is not reported; a caller that needs to know has to read the mode back.
void QImageDisplayThread::SetWBAutoSelector(int n)
{
    QClassfiedFeatureManager* p = Manager();
    if (p)
        p->SetEnumerationNodePropertyValue("BalanceWhiteAuto", n);
}

// BalanceRatio answers for whichever channel BalanceRatioSelector names, so a read has to move the
// selector first, and leaves it on nSelector. UpdateWb saves and restores it around the three
// reads. It already holds the lock when it calls here, so the lock has to be one the same thread
// can take again.
bool QImageDisplayThread::GetWbRatio(int nSelector, long long& v, long long& mx, long long& mn)
{
    QClassfiedFeatureManager* p = Manager();
    if (!p)
        return false;
    // Select and read as one step: another thread must not move the
    // selector between the two.
    QClassfiedFeatureManager::TransactionLock lock(p);
    // Without this return the ratio of the previously selected channel would be reported as the
    // one asked for.
    if (!p->SetEnumerationNodePropertyValue("BalanceRatioSelector", nSelector))
        return false;
    return p->GetIntegerNodePropertyValue("BalanceRatio", &v, &mx, &mn);
}

// Channels 0, 1 and 2 are red, green and blue here and in the page's SetWbRed, SetWbGreen and
// SetWbBlue; the two sets have to agree.
bool QImageDisplayThread::GetWbRed(long long& v, long long& mx, long long& mn) { return GetWbRatio(0, v, mx, mn); }
bool QImageDisplayThread::GetWbGreen(long long& v, long long& mx, long long& mn) { return GetWbRatio(1, v, mx, mn); }
bool QImageDisplayThread::GetWbBlue(long long& v, long long& mx, long long& mn) { return GetWbRatio(2, v, mx, mn); }
// The selector node answers for the whole AOI group: without it UpdateAOI asks for none of the
// group's other nodes.
bool QImageDisplayThread::IsAOISupport() { return Supported("AutoFunctionAOISelector"); }
bool QImageDisplayThread::GetAOISelector(int& n) { return ReadEnum("AutoFunctionAOISelector", n); }
bool QImageDisplayThread::IsAOIUsageIntensitySupport() { return Supported("AutoFunctionAOIUsageIntensity"); }
bool QImageDisplayThread::IsAOIUsageIntensityLocked() { return Locked("AutoFunctionAOIUsageIntensity"); }
bool QImageDisplayThread::GetAOIUsageIntensity(int& n) { return ReadBool("AutoFunctionAOIUsageIntensity", n); }
bool QImageDisplayThread::IsAOIUsageWBSupport() { return Supported("AutoFunctionAOIUsageWhiteBalance"); }
bool QImageDisplayThread::IsAOIUsageWBLocked() { return Locked("AutoFunctionAOIUsageWhiteBalance"); }
bool QImageDisplayThread::GetAOIUsageWB(int& n) { return ReadBool("AutoFunctionAOIUsageWhiteBalance", n); }
bool QImageDisplayThread::GetAOIMaxWith(long long& v) { return ReadInt("WidthMax", v); }
bool QImageDisplayThread::GetAOIMaxHeight(long long& v) { return ReadInt("HeightMax", v); }
bool QImageDisplayThread::GetAOIWidth(long long& v, long long& mx, long long& mn) { return ReadIntRange("AutoFunctionAOIWidth", v, mx, mn); }
bool QImageDisplayThread::GetAOIWidthInc(int& n) { return ReadInc("AutoFunctionAOIWidth", n); }
bool QImageDisplayThread::GetAOIHeight(long long& v, long long& mx, long long& mn) { return ReadIntRange("AutoFunctionAOIHeight", v, mx, mn); }
bool QImageDisplayThread::GetAOIHeightInc(int& n) { return ReadInc("AutoFunctionAOIHeight", n); }
bool QImageDisplayThread::GetAOIOffsetX(long long& v, long long& mx, long long& mn) { return ReadIntRange("AutoFunctionAOIOffsetX", v, mx, mn); }
bool QImageDisplayThread::GetAOIOffsetXInc(int& n) { return ReadInc("AutoFunctionAOIOffsetX", n); }
bool QImageDisplayThread::GetAOIOffsetY(long long& v, long long& mx, long long& mn) { return ReadIntRange("AutoFunctionAOIOffsetY", v, mx, mn); }
bool QImageDisplayThread::GetAOIOffsetYInc(int& n) { return ReadInc("AutoFunctionAOIOffsetY", n); }

// ---- groups ----

void QImageDisplayThread::UpdateFrameRate()
{
    // Reports the hiding and skips the rest, so the values of an unsupported feature are never
    // asked for. The groups below begin in the same way.
    if (!IsFrameRateSupport()) {
        emit SigVisbledFrameRateCtrls(false);
        return;
    }
    emit SigVisbledFrameRateCtrls(true);
    float v = 0, mx = 0, mn = 0;
    if (!GetFrameRate(v, mx, mn))
        return;
    // Value and range of the rate to set; the label beside the control gets the resulting rate
    // from the next signal.
    emit SigUpdateFrameRate(v, mx, mn);
    float r = 0;
    if (!GetResoultFrameRate(r))
        return;
    emit SigUpdateResultFrameRate(r);
    // Comes last, so a pass that cannot read the resulting rate leaves the check box and the
    // greying as they were.
    emit SigEnabledFrameRateCtrls(IsFrameRateEnable());
}

void QImageDisplayThread::UpdateExposure()
{
    if (!IsExposureSupport()) {
        emit SigVisbledExposureCtrls(false);
        return;
    }
    // Showing the row also shows its enumeration box, so the signal that may hide the box has to
    // follow this one.
    emit SigVisbledExposureCtrls(true);
    float v = 0, mx = 0, mn = 0;
    if (!GetExposure(v, mx, mn))
        return;
    emit SigUpdateExposure(v, mx, mn);
    // A camera without the automatic mode keeps its slider row and loses just the box; no enable
    // state is sent for it.
    if (!IsExposureSelectSupport()) {
        emit SigVisbledExposureCommbox(false);
        return;
    }
    emit SigVisbledExposureCommbox(true);
    int nMode = 0;
    if (!GetExposureMode(nMode))
        return;
    emit SigUpdateExposureMode(nMode);
    int nAuto = 0;
    if (!GetExposureSelector(nAuto))
        return;
    emit SigUpdateExposureSelector(nAuto);
    // The row is left to the user only while the automatic mode is 0. With nAuto 1 the row is
    // greyed, but the box stays usable, so the user can switch back.
    emit SigEnabledExposureCtrls(nAuto == 0);
}

void QImageDisplayThread::UpdateGain()
{
    if (!IsGainSupport()) {
        emit SigVisbledGainCtrls(false);
        return;
    }
    // As with exposure, this shows the enumeration box too, and SigVisbledGainCommbox has to come
    // after it.
    emit SigVisbledGainCtrls(true);
    float v = 0, mx = 0, mn = 0;
    if (!GetGain(v, mx, mn))
        return;
    emit SigUpdateGain(v, mx, mn);
    if (!IsGainSelectSupport()) {
        emit SigVisbledGainCommbox(false);
        return;
    }
    emit SigVisbledGainCommbox(true);
    int nAuto = 0;
    if (!GetGainSelector(nAuto))
        return;
    emit SigUpdateGainSelector(nAuto);
    emit SigEnabledGainCtrls(nAuto == 0);
}

// Two sources decide the enable state: GammaEnable first, then the selector, which can only take
// the permission away. With GammaEnable 1 and selector 2 the page gets true, then false, and the
// row ends greyed. With GammaEnable 0 the row is greyed by the first signal whatever the selector
// says.
void QImageDisplayThread::UpdateGamma()
{
    if (!IsGammaSupport()) {
        emit SigVisbledGammaCtrls(false);
        return;
    }
    emit SigVisbledGammaCtrls(true);
    float v = 0, mx = 0, mn = 0;
    if (!GetGamma(v, mx, mn))
        return;
    emit SigUpdateGamma(v, mx, mn);
    emit SigEnabledGammaCtrls(IsGammaEnable());
    if (!IsGammaSelectSupport()) {
        emit SigVisbledGammaCommbox(false);
        return;
    }
    emit SigVisbledGammaCommbox(true);
    int nSel = 0;
    if (!GetGammaSelector(nSel))
        return;
    emit SigUpdateGammaSelector(nSel);
    if (nSel == 2)
        emit SigEnabledGammaCtrls(false);
}

void QImageDisplayThread::UpdateBrightness()
{
    // This group sends no enable signal, as its row has neither a check box nor an automatic mode.
    if (!IsBrightnessSupport()) {
        emit SigVisbledBrightnessCtrls(false);
        return;
    }
    emit SigVisbledBrightnessCtrls(true);
    long long v = 0, mx = 0, mn = 0;
    // The camera's integers are 64 bits wide while the signals carry int, so the value and both
    // limits go through ClampToInt.
    if (GetBrightness(v, mx, mn))
        emit SigUpdateBrightness(ClampToInt(v), ClampToInt(mx), ClampToInt(mn));
}

void QImageDisplayThread::UpdateSharpness()
{
    if (!IsSharpnessSupport()) {
        emit SigVisbledSharpnessCtrls(false);
        return;
    }
    emit SigVisbledSharpnessCtrls(true);
    long long v = 0, mx = 0, mn = 0;
    if (!GetSharpness(v, mx, mn))
        return;
    emit SigUpdateSharpness(ClampToInt(v), ClampToInt(mx), ClampToInt(mn));
    // On the page this one flag sets both the tick in the row's box and the greying of the row;
    // hue and saturation work the same way.
    emit SigEnabledSharpnessCtrls(IsSharpnessEnable());
}

void QImageDisplayThread::UpdateHue()
{
    if (!IsHueSupport()) {
        emit SigVisbledHueCtrls(false);
        return;
    }
    emit SigVisbledHueCtrls(true);
    long long v = 0, mx = 0, mn = 0;
    if (!GetHue(v, mx, mn))
        return;
    emit SigUpdateHue(ClampToInt(v), ClampToInt(mx), ClampToInt(mn));
    emit SigEnabledHueCtrls(IsHueEnable());
}

void QImageDisplayThread::UpdateSaturation()
{
    if (!IsSaturationSupport()) {
        emit SigVisbledSaturationCtrls(false);
        return;
    }
    emit SigVisbledSaturationCtrls(true);
    long long v = 0, mx = 0, mn = 0;
    if (!GetSaturation(v, mx, mn))
        return;
    emit SigUpdateSaturation(ClampToInt(v), ClampToInt(mx), ClampToInt(mn));
    emit SigEnabledSaturationCtrls(IsSaturationEnable());
}

void QImageDisplayThread::UpdateWb()
{
    if (!IsWbSupport()) {
        emit SigVisbledWbCtrls(false);
        return;
    }
    emit SigVisbledWbCtrls(true);
    int nMode = 0;
    if (!GetWBAutoSelector(nMode))
        return;
    emit SigUpdateWbSelector(nMode);
    // One mode covers the three channels: 0 leaves all of them to the user, any other value greys
    // all of them.
    emit SigEnabledWbRedCtrls(nMode == 0);
    emit SigEnabledWbGreenCtrls(nMode == 0);
    emit SigEnabledWbBlueCtrls(nMode == 0);
    // The ratios are read as the camera holds them; the automatic white
    // balance is never switched off and on just to show them. The channel
    // selector is put back where it was, so showing leaves no trace.
    QClassfiedFeatureManager* p = Manager();
    // Held to the end of the function, across saving the selector, the three reads and putting it
    // back, so that no other user of the lock finds the selector moved. When the routine is called
    // on the GUI thread, the page's slots run inside it as well.
    QClassfiedFeatureManager::TransactionLock lock(p);
    int nSelector = 0;
    // Success is kept apart from the value because 0 is itself a channel: without bSelector a
    // failed read would be restored as channel 0.
    const bool bSelector = p && p->GetEnumerationNodePropertyValue("BalanceRatioSelector", &nSelector);
    long long v = 0, mx = 0, mn = 0;
    // Nested, so the first channel that fails also ends the reads after it: if green fails, red
    // has been shown and blue keeps its old display.
    if (GetWbRed(v, mx, mn)) {
        emit SigUpdateWbRed(ClampToInt(v), ClampToInt(mx), ClampToInt(mn));
        if (GetWbGreen(v, mx, mn)) {
            emit SigUpdateWbGreen(ClampToInt(v), ClampToInt(mx), ClampToInt(mn));
            if (GetWbBlue(v, mx, mn))
                emit SigUpdateWbBlue(ClampToInt(v), ClampToInt(mx), ClampToInt(mn));
        }
    }
    // Reached however far the reads got, since a failed one falls through to here and does not
    // return.
    if (bSelector)
        p->SetEnumerationNodePropertyValue("BalanceRatioSelector", nSelector);
}

void QImageDisplayThread::UpdateAOI()
{
    if (!IsAOISupport()) {
        emit SigVisbledAOICtrls(false);
        return;
    }
    emit SigVisbledAOICtrls(true);

    // The two usage switches do not hold up the area below: if one cannot be read, its box is
    // greyed and shown clear, and the routine goes on.
    emit SigAOIUsageIntensityVisible(IsAOIUsageIntensitySupport());
    int nIntensity = 0;
    // A locked switch still shows what the camera holds; it only greys.
    const bool bIntensity = GetAOIUsageIntensity(nIntensity);
    emit SigAOIUsageIntensityEnable(bIntensity && !IsAOIUsageIntensityLocked());
    emit SigUpdateAOIUsageIntensity(bIntensity ? nIntensity : 0);

    emit SigAOIUsageWBVisible(IsAOIUsageWBSupport());
    int nWb = 0;
    const bool bWb = GetAOIUsageWB(nWb);
    emit SigAOIUsageWBEnable(bWb && !IsAOIUsageWBLocked());
    emit SigUpdateAOIUsageWB(bWb ? nWb : 0);

    // The sensor's size goes out before the area, since the page uses it as the largest area its
    // editor offers. If it cannot be read, no area is reported.
    long long nMaxW = 0, nMaxH = 0;
    if (!GetAOIMaxWith(nMaxW) || !GetAOIMaxHeight(nMaxH))
        return;
    emit SigAOIMaxWidthHeight(ClampToInt(nMaxW), ClampToInt(nMaxH));
    int nSel = 0;
    if (!GetAOISelector(nSel))
        return;
    emit SigUpdateAOISelector(nSel);

    long long v = 0, mx = 0, mn = 0;
    // Overwritten by each increment read in turn. The initial 1 is never sent, because a failed
    // increment read returns before the emit.
    int nInc = 1;
    // Value, range and increment are sent together or not at all. After the first failure the
    // parts already sent stay on show and the remaining ones keep their last state.
    if (!GetAOIWidth(v, mx, mn) || !GetAOIWidthInc(nInc))
        return;
    emit SigUpdateAOIWidth(ClampToInt(v), ClampToInt(mx), ClampToInt(mn), nInc);
    if (!GetAOIOffsetX(v, mx, mn) || !GetAOIOffsetXInc(nInc))
        return;
    emit SigUpdateAOIOffsetX(ClampToInt(v), ClampToInt(mx), ClampToInt(mn), nInc);
    if (!GetAOIHeight(v, mx, mn) || !GetAOIHeightInc(nInc))
        return;
    emit SigUpdateAOIHeight(ClampToInt(v), ClampToInt(mx), ClampToInt(mn), nInc);
    if (!GetAOIOffsetY(v, mx, mn) || !GetAOIOffsetYInc(nInc))
        return;
    emit SigUpdateAOIOffsetY(ClampToInt(v), ClampToInt(mx), ClampToInt(mn), nInc);
}
