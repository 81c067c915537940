// The reader of the "ROI/Bandwidth" page: one pass reads the region, pixel
// format and binning selectors, the sensor size, the region with its ranges
// and increments, packet size and delay, and the inputs of the frame-size
// and bandwidth estimates, and reports each group by signal. The page also
// calls single reads on the GUI thread.
#ifndef QROISETTINGTHREAD_H
#define QROISETTINGTHREAD_H

#include <QThread>

#include <atomic>

class QROISettingThread : public QThread
{
    Q_OBJECT

public:
    QROISettingThread();
    ~QROISettingThread() override;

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

protected:
    void run() override;

private:
    std::atomic<bool> m_bBusy{false};
};

#endif
