// The "Camera Information" page: the bound camera's identity and network
// settings as read-only text, and a button that copies what it shows.
#ifndef QINFOSHOWWIDGET_H
#define QINFOSHOWWIDGET_H

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QGroupBoxEx;
class QLabel;
class QPushButtonExColor;
class QVBoxLayout;

// The controls belong to Qt's parent tree, so the raw pointers here are never deleted by hand.
// They start as null and stay so if creation fails partway.
class QInfoShowWidget : public QWidget
{
    Q_OBJECT

public:
    // Index into the caption texts, the grid positions and both label arrays, and also the order
    // of the copied text. A new row needs an entry in each table at the same place, and RowCount
    // must stay last because it sizes the arrays.
    enum RowId { RowSerial, RowModel, RowVendor, RowResolution, RowVersion, RowFirmware, RowUserID, RowMAC,
                 RowIP, RowMask, RowGateway, RowStaticIP, RowDHCP, RowLLA, RowCount };

    explicit QInfoShowWidget(QWidget* parent = nullptr);
    ~QInfoShowWidget() override;

    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    // Reads every row again. Nothing here calls it on its own, so the owner must do so whenever
    // the camera's values should appear.
    void UpdateFeatures();
    void ComBineAllInfo(QString& strInfo);
    void RefreshWidgetInfo();

    void UpdateDeviceSerialNumber();
    void UpdateDeviceModelName();
    void UpdateDeviceVendorName();
    void UpdateResolution();
    void UpdateDeviceVersion();
    void UpdateDeviceFirmwareVersion();
    void UpdateDeviceUserID();
    void UpdateMACAddress();
    void UpdateIpAddress();
    void UpdateSubnetMask();
    void UpdateGateWay();
    void UpdateStaticIp();
    void UpdateIDHCP();
    void UpdateLLA();

    // The bool getters report whether the read worked; use the output only when they return true.
    bool GetDeviceSerialNumber(QString& str);
    bool GetDeviceModelName(QString& str);
    bool GetDeviceVendorName(QString& str);
    bool GetImageWidth(long long& n);
    bool GetImageHeight(long long& n);
    bool GetDeviceVersion(QString& str);
    bool GetDeviceFirmwareVersion(QString& str);
    bool GetDeviceUserID(QString& str);
    bool GetMACAddressHigh(long long& n);
    bool GetMACAddressLow(long long& n);
    bool GetIpAddress(long long& n);
    bool GetSubnetMask(long long& n);
    bool GetGateWay(long long& n);
    // These return 1 for enabled, 0 for disabled and -1 for a failed read, so the result must not
    // be tested as a plain bool.
    int IsStaticIpEnabled();
    int IsDHCPEnabled();
    int IsLLAEnabled();

    // eRow must be below RowCount, as the index is not checked. The result is null if the label
    // was not created.
    QLabel* ValueLabel(RowId eRow) const { return m_pValues[eRow]; }
    QPushButtonExColor* CopyButton() const { return m_pCopyBtn; }

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnCopyClipBtn();

private:
    bool ReadString(const char* pNode, QString& str);
    bool ReadInt(const char* pNode, long long& n);
    int ReadBool(const char* pNode);
    void ShowString(RowId eRow, bool bOk, const QString& str);
    void ShowAddress(RowId eRow, bool bOk, long long n);
    void ShowState(RowId eRow, int nState);

    QVBoxLayout* m_pLayout = nullptr;
    QGroupBoxEx* m_pBasicGroup = nullptr;
    QGridLayout* m_pBasicGrid = nullptr;
    QVBoxLayout* m_pBasicInner = nullptr;
    QGroupBoxEx* m_pNetworkGroup = nullptr;
    QGridLayout* m_pNetworkGrid = nullptr;
    // Zeroed so that a null entry reliably marks a label that was not made.
    QLabel* m_pCaptions[RowCount] = {};
    QLabel* m_pValues[RowCount] = {};
    QLabel* m_pAssignment = nullptr;
    QPushButtonExColor* m_pCopyBtn = nullptr;
    QHBoxLayout* m_pBtnRow = nullptr;
};

#endif
