#pragma once

#include <QString>
#include <QWidget>

class QCheckBoxEx;
class QGridLayout;
class QGroupBoxEx;
class QIntegerParamSetCtrl;
class QLabel;
class QVBoxLayout;

// "Network" page of the options dialog: automatic network detection and
// automatic drop frame (stored options), and for an open GigE camera a
// bandwidth control that turns a bandwidth into the camera's packet delay
// and writes it at once.
class QNetworkCfg : public QWidget
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when the page cannot be built.
    explicit QNetworkCfg(QWidget* parent = nullptr);
    ~QNetworkCfg() override;

    bool InitWidget();
    bool Initialize();
    void SaveCfgInfo();
    void Release();
    void RefreshWidgetInfo();

    // The open camera's id, or -1; decides whether the bandwidth block shows.
    void SetCurCameraID(long lCameraID);
    void SetVisibleBandwidth(bool bVisible);
    // Reads packet size and delay again and shows them with the bandwidth.
    void UpdateBandwidthCtrls();

    // Reads an integer node of the page's camera; false when it cannot.
    bool ReadIntegerNode(const char* strNode, long long& nValue);
    bool GetPacketSize(long long& nValue);
    bool GetPacketDelay(long long& nValue);
    // Writes the delay clamped into the node's range and snapped onto its
    // increment grid from the minimum; false when nothing was written.
    bool SetPacketDelay(long long nValue);
    bool GetPacketDelayInc(int& nInc);

    // Bandwidth in Mbps of packet size P and delay D, computed in single
    // precision as the camera's tool does.
    static int BandwidthOf(long long nPacketSize, long long nPacketDelay);
    // The delay for a bandwidth; false when there is none (bandwidth 0).
    static bool DelayFor(long long nPacketSize, long long nBandwidth, long long& nDelay);

public slots:
    void OnSetBandWidth(QString strNodeName, qlonglong nValue);

protected:
    void changeEvent(QEvent* e) override;

private:
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();

    QCheckBoxEx* m_pAutoNetworkCheck = nullptr;
    QLabel* m_pAutoNetworkHint = nullptr;
    QCheckBoxEx* m_pDropFrameCheck = nullptr;
    QLabel* m_pDropFrameHint = nullptr;
    QGroupBoxEx* m_pBandwidthGroup = nullptr;
    QGridLayout* m_pBandwidthGrid = nullptr;
    QIntegerParamSetCtrl* m_pBandwidthCtrl = nullptr;
    QLabel* m_pMbpsLabel = nullptr;
    QLabel* m_pPacketSizeLabel = nullptr;
    QLabel* m_pPacketDelayLabel = nullptr;
    QVBoxLayout* m_pPageLayout = nullptr;
    long m_lCameraID = -1;
};
