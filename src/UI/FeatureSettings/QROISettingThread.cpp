/*
 * Does the camera work of a settings page on a thread of its own, one job per start, chosen
 * beforehand with SetJob. The read job queries the nodes through the small Read helpers and emits
 * a signal for each group whether or not the read worked, with a flag telling which. The two apply
 * jobs write the values handed to SetJob, limited to those whose read flag is set, and end with
 * SigApplied. The job and its values are shared with the page without a lock, so they may change
 * only between runs.
 */
#include "QROISettingThread.h"

#include "FeatureSettingsHelpers.h"
#include "QClassfiedFeatureManager.h"

#include <cmath>

using FeatureSettings::ClampToInt;

namespace {

QClassfiedFeatureManager* Manager()
{
    return QClassfiedFeatureManager::Instance();
}

// Like the other Read helpers, returns false both without a manager and when the manager reports a
// failure; a caller cannot tell the two apart.
bool ReadEnum(const char* pName, int& n)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetEnumerationNodePropertyValue(pName, &n);
}

bool ReadRange(const char* pName, long long& v, long long& mx, long long& mn)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetIntegerNodePropertyValue(pName, &v, &mx, &mn);
}

bool ReadInt(const char* pName, long long& v)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetIntegerNodePropertyValue(pName, &v);
}

bool ReadInc(const char* pName, int& n)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->GetPincNode(QString::fromLatin1(pName), n);
}

// The packet-size node the page writes: the same one is read.
const char* PacketSizeNode()
{
    QClassfiedFeatureManager* p = Manager();
    // The fallback name only keeps the pointer non-null: without a manager ReadRange and ReadInc
    // give up before they use it.
    return p ? p->PacketSizeNode() : "GevSCPSPacketSize";
}

} // namespace

QROISettingThread::QROISettingThread()
    : QThread(nullptr)
{
}

QROISettingThread::~QROISettingThread()
{
    // run() has no event loop that quit() could end, so it is wait() that holds the destructor
    // until the current job has returned.
    quit();
    wait();
}

void QROISettingThread::SetJob(Job eJob, const Pending& values)
{
    // run() reads both members without a lock, so a call during a run is dropped whole. The caller
    // gets no sign of it and has to make sure that the last run has returned.
    if (isRunning())
        return;
    m_eJob = eJob;
    m_values = values;
}

bool QROISettingThread::WriteInteger(const char* pNode, long long nValue)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->SetIntegerNodePropertyValue(pNode, nValue);
}

bool QROISettingThread::WriteEnumeration(const char* pNode, int nValue)
{
    QClassfiedFeatureManager* p = Manager();
    return p && p->SetEnumerationNodePropertyValue(pNode, nValue);
}

// Exactly 500 away still counts as close enough. With a recommended size of 8000, writing 7500 or
// 8500 leaves the advice at 0, while 7499 sets it to 8000. The advice also stays 0 when the write
// fails or no positive recommendation is available.
bool QROISettingThread::WritePacketSize(long long nValue, int* pAdvice)
{
    if (pAdvice)
        *pAdvice = 0;
    QClassfiedFeatureManager* p = Manager();
    if (!p)
        return false;
    const int nRecommended = p->GetOptimalPacketSize();
    if (!p->SetIntegerNodePropertyValue(p->PacketSizeNode(), nValue))
        return false;
    if (pAdvice && nRecommended > 0 && (nValue < nRecommended - 500 || nValue > nRecommended + 500))
        *pAdvice = nRecommended;
    return true;
}

// The getters tie a node name to a helper. They keep nothing between calls and run on whichever
// thread calls them.
bool QROISettingThread::GetRegionSelector(int& n) { return ReadEnum("RegionSelector", n); }
bool QROISettingThread::GetFormatSelector(int& n) { return ReadEnum("PixelFormat", n); }
bool QROISettingThread::GetBinningSelector(int& n) { return ReadEnum("BinningSelector", n); }
bool QROISettingThread::GetROILeft(long long& v, long long& mx, long long& mn) { return ReadRange("OffsetX", v, mx, mn); }
bool QROISettingThread::GetROITop(long long& v, long long& mx, long long& mn) { return ReadRange("OffsetY", v, mx, mn); }
bool QROISettingThread::GetROIWidth(long long& v, long long& mx, long long& mn) { return ReadRange("Width", v, mx, mn); }
bool QROISettingThread::GetROIHeight(long long& v, long long& mx, long long& mn) { return ReadRange("Height", v, mx, mn); }
bool QROISettingThread::GetPacketSize(long long& v, long long& mx, long long& mn) { return ReadRange(PacketSizeNode(), v, mx, mn); }
bool QROISettingThread::GetPacketDelay(long long& v, long long& mx, long long& mn) { return ReadRange("GevSCPD", v, mx, mn); }
bool QROISettingThread::GetImageMaxWidth(long long& v) { return ReadInt("WidthMax", v); }
bool QROISettingThread::GetImageMaxHeight(long long& v) { return ReadInt("HeightMax", v); }
bool QROISettingThread::GetImageOffsetXUnits(int& n) { return ReadInc("OffsetX", n); }
bool QROISettingThread::GetImageOffsetYUnits(int& n) { return ReadInc("OffsetY", n); }
bool QROISettingThread::GetImageWithUnits(int& n) { return ReadInc("Width", n); }
bool QROISettingThread::GetImageHeightUnits(int& n) { return ReadInc("Height", n); }
bool QROISettingThread::GetPacketSizeInc(int& n) { return ReadInc(PacketSizeNode(), n); }
bool QROISettingThread::GetPacketDelayInc(int& n) { return ReadInc("GevSCPD", n); }
// The integer value of this enumeration is used directly as bits per pixel by the two estimates
// below.
bool QROISettingThread::GetPixelSize(int& n) { return ReadEnum("PixelSize", n); }
bool QROISettingThread::GetROIWidthStep(long long& v) { return ReadInt("Width_Reg", v); }

// Each division drops its remainder, and the one by 1024 comes first. 1920 x 1080 gives 2073600 /
// 1024 = 2025, and at 12 bits 2025 x 12 / 8 = 3037. A region of fewer than 1024 pixels gives 0.
long long QROISettingThread::FrameSizeKB(long long nWidth, long long nHeight, long long nPixelBits)
{
    return ((nWidth * nHeight) / 1024) * nPixelBits / 8;
}

// The pixel product is formed in 64 bits and only then turned into float. 1920 x 1080 at 30 frames
// per second and 8 bits gives about 59.33.
float QROISettingThread::BandWidth(long long nWidth, long long nHeight, float fRate, long long nPixelBits)
{
    return float(nWidth * nHeight) * fRate * (1.0f / 1024.0f) * (1.0f / 1024.0f) * float(nPixelBits) * 0.125f;
}

bool QROISettingThread::GetEmBandWidth(float& fValue)
{
    QClassfiedFeatureManager* p = Manager();
    float fRate = 0;
    long long w = 0, h = 0;
    int nBits = 0;
    // The reads stop at the first failure, and fValue is left untouched unless all of them worked.
    if (!p || !p->GetFloatNodePropertyValue("ResultingFrameRate", &fRate) || !ReadInt("Width", w) ||
        !ReadInt("Height", h) || !GetPixelSize(nBits))
        return false;
    fValue = BandWidth(w, h, fRate, nBits);
    return true;
}

// A signal goes out for each node even without a manager; its lists are then empty and the page
// empties the combo. The current value read here is not passed on, since the selector updates
// report it separately.
void QROISettingThread::UpdateSelectorEntries()
{
    QClassfiedFeatureManager* p = Manager();
    for (const char* pNode : {"RegionSelector", "PixelFormat", "BinningSelector"}) {
        const QString strNode = QString::fromLatin1(pNode);
        QList<QPair<QString, int>> entries;
        int nCurrent = 0;
        if (p)
            p->ReadEnumerationEntries(strNode, entries, nCurrent);
        QStringList texts;
        QVariantList values;
        for (const auto& entry : qAsConst(entries)) {
            texts.append(entry.first);
            values.append(entry.second);
        }
        emit SigSelectorEntries(strNode, texts, values);
    }
}

void QROISettingThread::UpdateRegionSelector()
{
    int n = 0;
    const bool b = GetRegionSelector(n);
    emit SigRegionSelector(n, b);
}

void QROISettingThread::UpdateFormatSelector()
{
    int n = 0;
    const bool b = GetFormatSelector(n);
    emit SigFormatSelector(n, b);
}

void QROISettingThread::UpdateBinningSelector()
{
    int n = 0;
    const bool b = GetBinningSelector(n);
    emit SigBinningSelector(n, b);
}

// Here the flag means failure, as in the other signals that only feed a label. The signals for
// editable controls carry the opposite, true when the value was read.
void QROISettingThread::UpdateImageMax()
{
    long long w = 0, h = 0;
    const bool b = GetImageMaxWidth(w) && GetImageMaxHeight(h);
    emit SigImageSize(ClampToInt(w), ClampToInt(h), !b);
}

void QROISettingThread::UpdateROI()
{
    using Range = bool (QROISettingThread::*)(long long&, long long&, long long&);
    using Inc = bool (QROISettingThread::*)(int&);
    using Sig = void (QROISettingThread::*)(int, int, int, int, bool);
    // Pairs each axis's range reader with its increment reader and its signal, so that one loop
    // serves all four. An axis counts as read only if both readers succeed; if the range read
    // fails, the increment is not asked for and goes out as 1.
    const struct { Range r; Inc i; Sig s; } steps[4] = {
        {&QROISettingThread::GetROILeft, &QROISettingThread::GetImageOffsetXUnits, &QROISettingThread::SigROILeft},
        {&QROISettingThread::GetROITop, &QROISettingThread::GetImageOffsetYUnits, &QROISettingThread::SigROITop},
        {&QROISettingThread::GetROIWidth, &QROISettingThread::GetImageWithUnits, &QROISettingThread::SigROIWidth},
        {&QROISettingThread::GetROIHeight, &QROISettingThread::GetImageHeightUnits, &QROISettingThread::SigROIHeight},
    };
    for (const auto& step : steps) {
        long long v = 0, mx = 0, mn = 0;
        int nInc = 1;
        const bool b = (this->*step.r)(v, mx, mn) && (this->*step.i)(nInc);
        emit(this->*step.s)(ClampToInt(v), ClampToInt(mx), ClampToInt(mn), nInc, b);
    }
}

void QROISettingThread::UpdatePacketSize()
{
    long long v = 0, mx = 0, mn = 0;
    int nInc = 1;
    const bool b = GetPacketSize(v, mx, mn) && GetPacketSizeInc(nInc);
    emit SigPacketSize(ClampToInt(v), ClampToInt(mx), ClampToInt(mn), nInc, b);
}

void QROISettingThread::UpdatePacketDelay()
{
    long long v = 0, mx = 0, mn = 0;
    int nInc = 1;
    const bool b = GetPacketDelay(v, mx, mn) && GetPacketDelayInc(nInc);
    emit SigPacketDelay(ClampToInt(v), ClampToInt(mx), ClampToInt(mn), nInc, b);
}

void QROISettingThread::UpdateImageUnits()
{
    int w = 0, h = 0;
    const bool b = GetImageWithUnits(w) && GetImageHeightUnits(h);
    emit SigImageSizeUnits(w, h, !b);
}

void QROISettingThread::UpdateImageOffsetUnits()
{
    int x = 0, y = 0;
    const bool b = GetImageOffsetXUnits(x) && GetImageOffsetYUnits(y);
    emit SigImageOffsetUnits(x, y, !b);
}

// Despite its name the signal carries the frame size in KB, and 0 together with the failure flag
// when an input is missing.
void QROISettingThread::UpdatePiexl()
{
    long long w = 0, h = 0;
    int nBits = 0;
    const bool b = ReadInt("Width", w) && ReadInt("Height", h) && GetPixelSize(nBits);
    emit SigPixelSize(b ? ClampToInt(FrameSizeKB(w, h, nBits)) : 0, !b);
}

void QROISettingThread::UpdateEmBandWidth()
{
    float f = 0;
    const bool b = GetEmBandWidth(f);
    emit SigEstimatedBandWidth(b ? f : 0.0f, !b);
}

int QROISettingThread::ApplyRegion(const Pending& v)
{
    QClassfiedFeatureManager* p = Manager();
    // Grabbing stays stopped through both apply jobs. RecoverPlay is called only at the end of a
    // read job, so an Apply has to be followed by one.
    if (p)
        p->StopPlay();
    int nAdvice = 0;
    // The region values go to the region read with them, before a newly
    // chosen region selector takes effect.
    QClassfiedFeatureManager::TransactionLock lock(p);
    // The offset is written on both sides of the size because a camera may limit each by the
    // other. Take a sensor 1000 wide: going from offset 0, width 1000 to offset 200, width 400,
    // the first offset can be refused and the second one fits. Going from offset 600, width 400 to
    // offset 0, width 1000, the first write makes the room the width needs.
    if (v.nFlags & ReadLeft)
        WriteInteger("OffsetX", v.nLeft);
    if (v.nFlags & ReadWidth)
        WriteInteger("Width", v.nWidth);
    if (v.nFlags & ReadLeft)
        WriteInteger("OffsetX", v.nLeft);
    if (v.nFlags & ReadTop)
        WriteInteger("OffsetY", v.nTop);
    if (v.nFlags & ReadHeight)
        WriteInteger("Height", v.nHeight);
    if (v.nFlags & ReadTop)
        WriteInteger("OffsetY", v.nTop);
    if (v.nFlags & ReadPacketSize)
        WritePacketSize(v.nPacketSize, &nAdvice);
    return nAdvice;
}

// The new region is selected only here, after ApplyRegion has written the old region's values.
// UpdateROI runs under the same lock as the selection, and the pixel format is written after it.
void QROISettingThread::ApplyRest(const Pending& v)
{
    QClassfiedFeatureManager::TransactionLock lock(Manager());
    if (v.nFlags & ReadPacketDelay)
        WriteInteger("GevSCPD", v.nPacketDelay);
    if (v.nFlags & ReadBinning)
        WriteEnumeration("BinningSelector", v.nBinning);
    // The selected region's own values, read at once.
    if ((v.nFlags & ReadRegion) && WriteEnumeration("RegionSelector", v.nRegion))
        UpdateROI();
    if (v.nFlags & ReadFormat)
        WriteEnumeration("PixelFormat", v.nFormat);
}

void QROISettingThread::run()
{
    if (m_bBusy.exchange(true))
        return;
    switch (m_eJob) {
    case JobApplyRegion: {
        const int nAdvice = ApplyRegion(m_values);
        // The mark is cleared before the signal, so nothing but the return is left to do once the
        // page hears of the end.
        m_bBusy.store(false);
        emit SigApplied(JobApplyRegion, nAdvice);
        return;
    }
    case JobApplyRest:
        ApplyRest(m_values);
        m_bBusy.store(false);
        emit SigApplied(JobApplyRest, 0);
        return;
    case JobRead:
        break;
    }
    ReadPass();
    // Grabbing that Apply stopped resumes once the page has read the camera.
    if (QClassfiedFeatureManager* p = Manager())
        p->RecoverPlay();
    m_bBusy.store(false);
    emit SigFinshed();
}

// The order matters to the page. Entries come before selections, because filling a combo clears it
// first. The sensor size comes before the region, because the page uses it to limit each offset by
// the size and each size by the offset.
void QROISettingThread::ReadPass()
{
    UpdateSelectorEntries();
    UpdateRegionSelector();
    UpdateFormatSelector();
    UpdateBinningSelector();
    UpdateImageMax();
    UpdateROI();
    UpdatePacketSize();
    UpdatePacketDelay();
    UpdateImageUnits();
    UpdateImageOffsetUnits();
    UpdatePiexl();
    UpdateEmBandWidth();
}
