#pragma once

#include "QDevice.h"
#include "QMainWindowEx.h"

#include <Qt>

class QBoxLayout;
class QDeviceManager;
class QGroupBox;
class QLabel;
class QLineEditEx;
class QPushButtonEx;
class QPushButtonExColor;
class QRadioButtonEx;
class QRefreshThread;
class QSaveThread;
class QSetIpAddrDlg;
class QStaticLabel;
class QTableWidget;
class QTableWidgetItem;

// The IP configurator's window: the GigE cameras of the last scan, an edit
// panel for the selected camera's IP configuration, address and user ID, and
// a details panel. Refresh scans again, Modify IP opens the modify dialog,
// Save hands the edit panel to the save worker.
class MainWidget : public QMainWindowEx
{
    Q_OBJECT
public:
    explicit MainWidget(QWidget* parent = nullptr);
    ~MainWidget() override;

protected:
    void changeEvent(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

public slots:
    void OnSelectStaticIp();
    void OnSelectDHCP();
    void OnSelectLLA();
    void OnBtnRefresh();
    void OnBtnSave();
    void OnSelectItemChanged();
    void OnItemClicked(QTableWidgetItem* pitem);
    void OnIpAddrChanged(QString text);
    void OnSubnetMaskChanged(QString text);
    void OnGatewayChanged(QString text);
    void OnSetIpDlgBtnOk();
    void OnEndSaveThread();
    void OnEndRefreshThread();
    void OnForceIpBtn();
    void OnShowMsg(QString strTitle, QString strContent);

private:
    bool InitWidget();
    bool CreatCtrls();
    bool InitTableWidget();
    bool InitSlots();
    bool InitLayout();
    QBoxLayout* createLayout(Qt::Orientation orientation);
    void RefreshWidgetInfo();

    void EnabledIPAddr(bool bEnable);
    void EnabledSubMask(bool bEnable);
    void EnabledGateway(bool bEnable);
    void EnabledStaticIPCtrls(bool bEnable);
    void EnabledRadio(bool bEnable);
    void EnabledUserIDEdit(bool bEnable);
    void EnabledSaveBtn(bool bEnable);
    void EnabledRefreshBtn(bool bEnable);
    void EnabledEditIPBtn(bool bEnable);
    // Save and Modify IP as the camera's status allows, off while a scan or
    // a save runs; Save also off while a static address entry is invalid.
    void UpdateActionBtns();
    bool IsScanRunning() const;

    void SetEnableCtrls(QDevice* pDevice);
    void ShowDeviceInfo(QDevice* pDevice);
    void SelectRadioCtrl(QDevice* pDevice);
    void ShowDeviceUserId(QDevice* pDevice);
    void ShowDetailedInfo(QDevice* pDevice);
    void ShowHostIp(const QDevice& device);
    void UpdateListShow();
    void ShowNoDevices();
    void AddListRow(QDevice* pDevice);
    void FetchCurrentDevice(QDevice& device);
    void SetDetailCaptions();
    void SetAddressValid(QLineEditEx* pEdit, bool& bFlag, bool bValid);
    void StartSave(const QDevice& current, const QDevice& modified);

    QDeviceManager* m_pDeviceManager = nullptr;
    QRefreshThread* m_pRefreshThread = nullptr;
    QSaveThread* m_pSaveThread = nullptr;
    QSetIpAddrDlg* m_pSetIpDlg = nullptr;
    bool m_bIpValid = false;
    bool m_bMaskValid = true;
    bool m_bGatewayValid = true;
    bool m_bSaveFinished = true;
    // What the selected camera's status allows (the enable rules).
    bool m_bSaveAllowed = false;
    bool m_bModifyAllowed = false;

    QPushButtonEx* m_pRefreshBtn = nullptr;
    QPushButtonEx* m_pModifyBtn = nullptr;
    QTableWidget* m_pTable = nullptr;
    QLabel* m_pSeparator = nullptr;
    QGroupBox* m_pEditGroup = nullptr;
    QRadioButtonEx* m_pStaticRadio = nullptr;
    QRadioButtonEx* m_pDHCPRadio = nullptr;
    QRadioButtonEx* m_pLLARadio = nullptr;
    QStaticLabel* m_pIpLabel = nullptr;
    QStaticLabel* m_pMaskLabel = nullptr;
    QStaticLabel* m_pGatewayLabel = nullptr;
    QLineEditEx* m_pIpEdit = nullptr;
    QLineEditEx* m_pMaskEdit = nullptr;
    QLineEditEx* m_pGatewayEdit = nullptr;
    QStaticLabel* m_pUserIdLabel = nullptr;
    QLineEditEx* m_pUserIdEdit = nullptr;
    QPushButtonExColor* m_pSaveBtn = nullptr;
    QGroupBox* m_pDetailsGroup = nullptr;
    QStaticLabel* m_pCaptions[8] = {};
    QStaticLabel* m_pValues[8] = {};
};
