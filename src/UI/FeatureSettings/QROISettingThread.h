// The worker of the "ROI/Bandwidth" page, the only thread of the page that
// waits on the camera. A read pass reads the entries and values of the
// region, pixel format and binning selectors, the sensor size, the region
// with its ranges and increments, packet size and delay, and the inputs of
// the frame-size and bandwidth estimates, reports each group by signal and
// resumes grabbing that Apply stopped. Apply runs in two jobs around the
// packet-size warning, which the page shows with no camera call pending:
// the region and packet size first (grabbing stopped), then the rest.
#ifndef QROISETTINGTHREAD_H
#define QROISETTINGTHREAD_H

#include <QStringList>
#include <QThread>
#include <QVariantList>

#include <atomic>

class QROISettingThread : public QThread
{
    Q_OBJECT

public:
    enum Job { JobRead = 0, JobApplyRegion = 1, JobApplyRest = 2 };
    // Which pending values a read filled: only those are written.
    enum ReadFlag { ReadRegion = 0x1, ReadFormat = 0x2, ReadBinning = 0x4, ReadLeft = 0x8, ReadTop = 0x10,
                    ReadWidth = 0x20, ReadHeight = 0x40, ReadPacketSize = 0x80, ReadPacketDelay = 0x100 };
    // The values an Apply writes, copied from the page when it starts.
    struct Pending
    {
        int nFlags = 0;
        int nRegion = 0;
        int nFormat = 0;
        int nLeft = 0;
        int nTop = 0;
        int nWidth = 0;
        int nHeight = 0;
        int nBinning = 0;
        int nPacketSize = 0;
        int nPacketDelay = 0;
    };

    QROISettingThread();
    ~QROISettingThread() override;

    // The next run's job (GUI thread, only while no run is going on).
    void SetJob(Job eJob, const Pending& values);

    // The page's writes, through the manager; false without one or when
    // the camera refused.
    static bool WriteInteger(const char* pNode, long long nValue);
    static bool WriteEnumeration(const char* pNode, int nValue);
    // Writes the packet size; *pAdvice becomes the recommended size when the
    // value lies more than 500 from it (the page warns), else 0.
    static bool WritePacketSize(long long nValue, int* pAdvice);

    bool GetRegionSelector(int& nValue);
    bool GetFormatSelector(int& nValue);
    bool GetBinningSelector(int& nValue);
    bool GetROILeft(long long& nValue, long long& nMax, long long& nMin);
    bool GetROITop(long long& nValue, long long& nMax, long long& nMin);
    bool GetROIWidth(long long& nValue, long long& nMax, long long& nMin);
    bool GetROIHeight(long long& nValue, long long& nMax, long long& nMin);
    bool GetPacketSize(long long& nValue, long long& nMax, long long& nMin);
    bool GetPacketDelay(long long& nValue, long long& nMax, long long& nMin);
    bool GetImageMaxWidth(long long& nValue);
    bool GetImageMaxHeight(long long& nValue);
    bool GetImageOffsetXUnits(int& nInc);
    bool GetImageOffsetYUnits(int& nInc);
    bool GetImageWithUnits(int& nInc);
    bool GetImageHeightUnits(int& nInc);
    bool GetPacketSizeInc(int& nInc);
    bool GetPacketDelayInc(int& nInc);
    bool GetPixelSize(int& nValue);
    bool GetEmBandWidth(float& fValue);
    bool GetROIWidthStep(long long& nValue);

    void UpdateSelectorEntries();
    void UpdateRegionSelector();
    void UpdateFormatSelector();
    void UpdateBinningSelector();
    void UpdateImageMax();
    void UpdateROI();
    void UpdatePacketSize();
    void UpdatePacketDelay();
    void UpdateImageUnits();
    void UpdateImageOffsetUnits();
    void UpdatePiexl();
    void UpdateEmBandWidth();

    // Frame size in KB: ((W x H) / 1024) x P / 8, in 64-bit arithmetic.
    static long long FrameSizeKB(long long nWidth, long long nHeight, long long nPixelBits);
    // MB/s for a frame rate: W x H x rate / 2^20 x P / 8.
    static float BandWidth(long long nWidth, long long nHeight, float fRate, long long nPixelBits);

signals:
    // The entries a selector's combo offers (texts and values), read first.
    void SigSelectorEntries(QString strNode, QStringList texts, QVariantList values);
    void SigRegionSelector(int nSelect, bool bEnabled);
    void SigFormatSelector(int nSelect, bool bEnabled);
    void SigBinningSelector(int nSelect, bool bEnabled);
    void SigImageSize(int nMaxWidth, int nMaxHeight, bool bFailure);
    void SigROILeft(int nLeftValue, int nLeftValueMax, int nLeftValueMin, int nLeftInc, bool bLeftEnable);
    void SigROITop(int nTopValue, int nTopValueMax, int nTopValueMin, int nTopInc, bool bTopEnable);
    void SigROIWidth(int nWidthValue, int nWidthValueMax, int nWidthValueMin, int nWidthInc, bool bWidthEnable);
    void SigROIHeight(int nHeightValue, int nHeightValueMax, int nHeightValueMin, int nHeightInc, bool bHeightEnable);
    void SigPacketSize(int nValue, int nMaxValue, int nMinValue, int nInc, bool bEnable);
    void SigPacketDelay(int nValue, int nMaxValue, int nMinValue, int nInc, bool bEnable);
    void SigImageSizeUnits(int nWidthUnit, int nHeightUnit, bool bFailure);
    void SigImageOffsetUnits(int nOffsetXUnit, int nOffsetYUnit, bool bFailure);
    void SigPixelSize(int nPixelSize, bool bFailure);
    void SigEstimatedBandWidth(float fValue, bool bFailure);
    void SigFinshed();
    // An Apply job has ended; after JobApplyRegion nAdvice is the
    // recommended packet size to warn about, else 0.
    void SigApplied(int nJob, int nAdvice);

protected:
    void run() override;

private:
    void ReadPass();
    int ApplyRegion(const Pending& values);
    void ApplyRest(const Pending& values);

    std::atomic<bool> m_bBusy{false};
    Job m_eJob = JobRead;
    Pending m_values;
};

#endif
