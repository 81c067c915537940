// The "ROI/Bandwidth" page: the region of interest (spin boxes and a
// rectangle over the sensor), region selector, pixel format, binning, packet
// size and delay, with the sensor size, increments and the estimated frame
// size and bandwidth. Edits are pending until "Apply", which writes them
// with grabbing stopped and reads the page again.
#ifndef QROISETTINGWIDGET_H
#define QROISETTINGWIDGET_H

#include "QROISettingThread.h"

#include <QWidget>

class QGroupBoxEx;
class QLabel;
class QPropertyComboBox;
class QPushButtonEx;
class QPushButtonExColor;
class QSliderSpinCtrl;
class QSpinBoxEx;
class ZORCustomDrawRect;

class QROISettingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QROISettingWidget(QWidget* parent = nullptr);
    ~QROISettingWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    // Reads the page again on its worker; asked while the worker runs, the
    // read follows the run and what the run still reports is dropped.
    void UpdateFeatures();
    void RefreshWidgetInfo();

    void SetROILeft(int nValue);
    void SetROITop(int nValue);
    void SetROIWidth(int nValue);
    void SetROIHeight(int nValue);
    // Writes the packet size; *pAdvice becomes the recommended size when the
    // value lies more than 500 from it (the caller warns), else 0.
    bool SetPacketSize(float fValue, int* pAdvice = nullptr);
    void SetPacketDelay(float fValue);
    void SetBiningChanged(int nValue);
    void SetROISelectorChanged(int nValue);
    void SetPixelForMatChanged(int nValue);
    static int adaptiveValueByInc(int nValue, int nInc, int nMin = 0);

    // For tests and screenshots.
    QROISettingThread* Reader() const { return m_pThread; }
    ZORCustomDrawRect* Editor() const { return m_pDrawRect; }
    QSpinBoxEx* LeftBox() const { return m_pLeft; }
    QSpinBoxEx* TopBox() const { return m_pTop; }
    QSpinBoxEx* WidthBox() const { return m_pWidth; }
    QSpinBoxEx* HeightBox() const { return m_pHeight; }
    QPushButtonExColor* ApplyButton() const { return m_pApply; }
    QPropertyComboBox* RegionBox() const { return m_pRegion; }
    QPropertyComboBox* FormatBox() const { return m_pFormat; }
    QPropertyComboBox* BinningBox() const { return m_pBinning; }
    QSliderSpinCtrl* PacketSizeCtrl() const { return m_pPacketSize; }
    QSliderSpinCtrl* PacketDelayCtrl() const { return m_pPacketDelay; }
    QLabel* MaxSizeValue() const { return m_pValues[0]; }
    QLabel* FrameSizeValue() const { return m_pFrameSizeValue; }
    QLabel* BandWidthValue() const { return m_pBandWidthValue; }
    QRect PendingRect() const { return QRect(m_nLeft, m_nTop, m_nWidth, m_nHeight); }

signals:
    void SigEnableList(bool bEnable);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void UpdateSelectorEntries(QString strNode, QStringList texts, QVariantList values);
    void UpdateRegionSelector(int nSelect, bool bEnabled);
    void UpdateFormatSelector(int nSelect, bool bEnabled);
    void UpdateBinningSelector(int nSelect, bool bEnabled);
    void UpdateImageSize(int nMaxWidth, int nMaxHeight, bool bFailure);
    void UpdateROILeft(int nValue, int nMax, int nMin, int nInc, bool bEnable);
    void UpdateROITop(int nValue, int nMax, int nMin, int nInc, bool bEnable);
    void UpdateROIWidth(int nValue, int nMax, int nMin, int nInc, bool bEnable);
    void UpdateROIHeight(int nValue, int nMax, int nMin, int nInc, bool bEnable);
    void UpdatePacketSize(int nValue, int nMax, int nMin, int nInc, bool bEnable);
    void UpdatePacketDelay(int nValue, int nMax, int nMin, int nInc, bool bEnable);
    void UpdateImageSizeUnits(int nWidth, int nHeight, bool bFailure);
    void UpdateImageOffsetUnits(int nOffsetX, int nOffsetY, bool bFailure);
    void UpdatePixelSize(int nPixelSize, bool bFailure);
    void UpdateEmBandWidth(float fBandWidth, bool bFailure);
    void LeftChanged(int nLeft);
    void TopChanged(int nTop);
    void WidthChanged(int nWidth);
    void HeightChanged(int nHeight);
    void ROISelectorChanged(QString strNodeName, int nSelect, QPropertyComboBox* pCommbox);
    void PixelFormatChanged(QString strNodeName, int nSelect, QPropertyComboBox* pCommbox);
    void BiningChanged(QString strNodeName, int nSelect, QPropertyComboBox* pCommbox);
    void PacketSizeChanged(float fValue);
    void PacketDelayChanged(float fValue);
    void OnCenterROI();
    void OnMaxImageSize();
    void OnApply();
    void OnSigDirectDiff();
    void OnThreadFinshed();
    void OnSigUpdateParam(int nX, int nY, int nWidth, int nHeight);
    void OnApplied(int nJob, int nAdvice);

private:
    enum Axis { AxisLeft = 0, AxisTop = 1, AxisWidth = 2, AxisHeight = 3 };

    bool connectOrDisSignal(bool bConnect);
    void ShowROI(QSpinBoxEx* pBox, QLabel* pCaption, int nValue, int nMax, int nMin, int nInc, bool bEnable);
    void AxisChanged(int nValue, int& nPending, QSpinBoxEx* pBox, QSpinBoxEx* pPartner, int nAxisMax, Axis eAxis);
    void SelectMuted(QPropertyComboBox* pBox, int nSelect, bool bEnabled);
    void NoteRead(int nFlag, bool bRead);
    void StartRun(QROISettingThread::Job eJob);
    // A run's end was reported: the worker is free again.
    void RunEnded();
    // Starts what was asked while the worker ran; false when nothing was.
    bool StartQueued();
    // A refresh waits for the running job: what that job still reports
    // about the page's values is stale.
    bool Stale() const { return m_bRefreshQueued; }

    ZORCustomDrawRect* m_pDrawRect = nullptr;
    QGroupBoxEx* m_pOptionGroup = nullptr;
    QLabel* m_pRegionCaption = nullptr;
    QPropertyComboBox* m_pRegion = nullptr;
    QLabel* m_pFormatCaption = nullptr;
    QPropertyComboBox* m_pFormat = nullptr;
    QGroupBoxEx* m_pRangeGroup = nullptr;
    QLabel* m_pLeftCaption = nullptr;
    QSpinBoxEx* m_pLeft = nullptr;
    QLabel* m_pWidthCaption = nullptr;
    QSpinBoxEx* m_pWidth = nullptr;
    QLabel* m_pTopCaption = nullptr;
    QSpinBoxEx* m_pTop = nullptr;
    QLabel* m_pHeightCaption = nullptr;
    QSpinBoxEx* m_pHeight = nullptr;
    QPushButtonEx* m_pCenter = nullptr;
    QPushButtonEx* m_pMaximize = nullptr;
    QGroupBoxEx* m_pBinningGroup = nullptr;
    QPropertyComboBox* m_pBinning = nullptr;
    QGroupBoxEx* m_pPacketSizeGroup = nullptr;
    QSliderSpinCtrl* m_pPacketSize = nullptr;
    QGroupBoxEx* m_pPacketDelayGroup = nullptr;
    QSliderSpinCtrl* m_pPacketDelay = nullptr;
    QGroupBoxEx* m_pInfoGroup = nullptr;
    QLabel* m_pCaptions[9] = {};
    QLabel* m_pValues[9] = {};
    QGroupBoxEx* m_pBandGroup = nullptr;
    QLabel* m_pFrameSizeCaption = nullptr;
    QLabel* m_pFrameSizeValue = nullptr;
    QLabel* m_pBandWidthCaption = nullptr;
    QLabel* m_pBandWidthValue = nullptr;
    QPushButtonExColor* m_pApply = nullptr;
    QROISettingThread* m_pThread = nullptr;

    int m_nRegion = 0;
    int m_nFormat = 0;
    int m_nBinning = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPacketSize = 0;
    int m_nPacketDelay = 0;
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
    // Which pending values the last read filled (QROISettingThread::ReadFlag):
    // only those are written.
    int m_nReadFlags = 0;
    // The increment each region value came with in the last read; 0 when
    // it could not be read (the value is then not snapped).
    int m_nAxisInc[4] = {};
    bool m_bWorkerBusy = false;
    bool m_bRefreshQueued = false;
    bool m_bApplyRestQueued = false;
    QROISettingThread::Pending m_applying;
};

#endif
