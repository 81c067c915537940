#pragma once

#include "QDevice.h"
#include "QMainWindowEx.h"

class QCloseEvent;
class QDeviceManager;
class QHBoxLayout;
class QLabel;
class QLineEditEx;
class QProgressBar;
class QPushButtonEx;
class QRefreshThread;
class QStaticLabel;
class QTableWidget;
class QTableWidgetItem;
class QUpgradeThread;
class QVBoxLayout;

// The firmware updater's window: the cameras of the latest scan, a package
// file, and the upgrade of the selected free camera with its progress.
class MainWidget : public QMainWindowEx
{
    Q_OBJECT
public:
    explicit MainWidget(QWidget* parent = nullptr);
    ~MainWidget() override;

    // A request to end the program (SIGTERM): at once when idle; during an
    // upgrade only once it has ended, since a cut firmware write can leave
    // the camera unusable.
    void OnTerminateRequest();

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private slots:
    void OnBtnRefresh();
    void OnBtnOpen();
    void OnBtnUpgrade();
    void OnBtnSplit();
    void OnAddOneDeviceRow(QDevice* qDevice);
    void OnClearListWidget();
    void OnEndRefreshThread();
    void OnItemClicked(QTableWidgetItem* pItem);
    void OnSelectItemChanged();
    void OnUpdateProgress(int nValue);
    void OnShowMsg(QString strTitle, QString strContent, QString strDetail);
    void OnEndUpgradeRhread();

private:
    bool InitWidget();
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void InitTableWidget();
    void Release();
    void AddListRow(const QDevice* pDevice);
    void UpdateListShow();
    void EnabledUpgradeCtrls(bool bEnable);
    void EnabledRefreshBtn(bool bEnable);
    void UpdateCtrlsForRow(int nRow);
    bool IsUpgrading() const;
    int SelectedRow() const;
    void ShowOneMsg(const QString& strTitle, const QString& strContent, const QString& strDetail);
    void EndProgram();

    QTableWidget* m_pDeviceTable = nullptr;
    QLabel* m_pSeparator = nullptr;
    QPushButtonEx* m_pRefreshBtn = nullptr;
    QHBoxLayout* m_pTopRow = nullptr;
    QStaticLabel* m_pSpareLabel = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QStaticLabel* m_pOperationLabel = nullptr;
    QStaticLabel* m_pFileLabel = nullptr;
    QLineEditEx* m_pPathEdit = nullptr;
    QPushButtonEx* m_pOpenBtn = nullptr;
    QPushButtonEx* m_pUpgradeBtn = nullptr;
    QHBoxLayout* m_pFileRow = nullptr;
    QPushButtonEx* m_pSplitBtn = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QDeviceManager* m_pDeviceManager = nullptr;
    QUpgradeThread* m_pUpgradeThread = nullptr;
    QRefreshThread* m_pRefreshThread = nullptr;
    QDevice m_selectedDevice;
    bool m_bNewScan = true;
    // Set from the Refresh request until the scan's end arrives: the table
    // and the manager's list may then name different devices by one row.
    bool m_bScanning = false;
    // Set from the Upgrade request until the worker's end arrives.
    bool m_bUpgrading = false;
    bool m_bQuitAfterUpgrade = false;
    // Messages waiting while a box is open: title, content, detail.
    QList<QStringList> m_pendingMsgs;
    bool m_bShowingMsg = false;
};
