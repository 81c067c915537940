#include "QROISettingThread.h"

#include "FeatureSettingsHelpers.h"
#include "QClassfiedFeatureManager.h"

using FeatureSettings::ClampToInt;

namespace {

QClassfiedFeatureManager* Manager()
{
    return QClassfiedFeatureManager::Instance();
}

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
    return p ? p->PacketSizeNode() : "GevSCPSPacketSize";
}

} // namespace

QROISettingThread::QROISettingThread()
    : QThread(nullptr)
{
}

QROISettingThread::~QROISettingThread()
{
    quit();
    wait();
}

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
bool QROISettingThread::GetPixelSize(int& n) { return ReadEnum("PixelSize", n); }
bool QROISettingThread::GetROIWidthStep(long long& v) { return ReadInt("Width_Reg", v); }

long long QROISettingThread::FrameSizeKB(long long nWidth, long long nHeight, long long nPixelBits)
{
    return ((nWidth * nHeight) / 1024) * nPixelBits / 8;
}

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
    if (!p || !p->GetFloatNodePropertyValue("ResultingFrameRate", &fRate) || !ReadInt("Width", w) ||
        !ReadInt("Height", h) || !GetPixelSize(nBits))
        return false;
    fValue = BandWidth(w, h, fRate, nBits);
    return true;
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

void QROISettingThread::run()
{
    if (m_bBusy.exchange(true))
        return;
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
    emit SigFinshed();
    m_bBusy.store(false);
}
