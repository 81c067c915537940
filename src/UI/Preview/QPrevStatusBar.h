// The strip under the live video: up to thirteen read-only status items and
// the expand button that opens the status-item popup. It computes nothing;
// the live-view container writes every text and switches it between idle
// and grabbing, and the popup's choices arrive through
// OnItemSelectWidgetToggled.
//
// Threads: GUI thread only.
#ifndef QPREVSTATUSBAR_H
#define QPREVSTATUSBAR_H

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QImageButton;
class QStatusLabel;

class QPrevStatusBar : public QWidget
{
    Q_OBJECT
public:
    // Item ids, shared with the popup and the container; 13 stands for "All".
    enum StatusItem {
        ItemLineRate = 0,
        ItemFrameRate,
        ItemImageNumber,
        ItemBandWidth,
        ItemResolution,
        ItemErrors,
        ItemLostPackets,
        ItemDisplayRate,
        ItemLocation,
        ItemRGB,
        ItemYUV,
        ItemZoom,
        ItemTemperature,
        ItemCount,
        ItemAll = ItemCount
    };

    explicit QPrevStatusBar(QWidget* parent);
    ~QPrevStatusBar() override;

    void SetLineRate(QString const& strText);
    void SetFrameRate(QString const& strText);
    void SetRecvFrameNum(long lNum);
    void SetBandWidth(QString const& strText);
    void SetImageSize(QString const& strText);
    void SetLostFrameNum(QString const& strText);
    void SetLostPacketNum(QString const& strText);
    void SetDisplayRate(QString const& strText);
    void SetLocate(QString const& strText);
    void SetRGBInfo(int nRed, int nGreen, int nBlue);
    void SetYUVInfo(int nY, int nU, int nV);
    void SetZoomInfo(QString const& strText);
    void SetTemperatureInfo(QString const& strText);

    void UpdateStatsBar(bool bGrabbing);
    void ResetStatusBarInfo();
    void SetLineCamera(bool bLineCamera);
    void SetAllStatusItemVisible(bool bVisible);

    // For the container and tests: the label of an item, the expand button.
    QStatusLabel* ItemLabel(int nIndex) const;
    QImageButton* ExpandButton() const { return m_pExpandBtn; }

signals:
    void SigItemSelectBtnPressed(int iBtnIndex);

public slots:
    void OnItemSelectWidgetToggled(int nIndex, bool bChecked);

private:
    bool InitWidget();
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    void Release();
    bool HasAllLabels() const;
    // Whether the container's popup has the item chosen.
    bool IsItemChosen(int nIndex) const;
    void SetItemText(int nIndex, QString const& strText);

    QImageButton* m_pExpandBtn = nullptr;
    QStatusLabel* m_pLabels[ItemCount] = {};
    QHBoxLayout* m_pLayout = nullptr;
    bool m_bLineCamera = false;
};

#endif
