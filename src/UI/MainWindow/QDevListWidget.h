// The device list: one tree with the fixed roots "GigE" and "USB"; under
// "GigE" one item per host network and under it the GigE cameras found
// through that network, under "USB" the USB3 cameras. The list owns the
// discovery thread, turns its reports into items, marks cameras that their
// host network cannot reach, and offers copy, delete, add-remote and the
// forced IP change that makes an unreachable camera usable.
//
// Every item carries QSize(type, id) in column 0, Qt::UserRole: 2 GigE root,
// 3 host network (id = its IPv4 address), 4 USB root, 5 GigE camera,
// 6 USB camera (id = camera id).
//
// Threads: GUI thread only. The discovery thread's reports arrive queued;
// cameras are looked up in the registry and held by QCameraRef while used.
#ifndef QDEVLISTWIDGET_H
#define QDEVLISTWIDGET_H

#include "QHostNetworks.h"
#include "ZiDovuzoRidavaz.h"

#include <QFont>
#include <QMap>
#include <QNetworkAddressEntry>
#include <QString>
#include <QVariant>
#include <QWidget>

class QAction;
class QCamera;
class QCameraRef;
class QCheckBoxEx;
class QDeviceDetectThread;
class QHBoxLayout;
class QImageButton;
class QMenu;
class QTimer;
class QTreeWidgetEx;
class QTreeWidgetItem;
class QVBoxLayout;

enum TREE_ITEM_TYPE_ENUM {
    TREE_ITEM_GIGE_ROOT = 2,
    TREE_ITEM_NETWORK = 3,
    TREE_ITEM_USB_ROOT = 4,
    TREE_ITEM_GIGE_CAMERA = 5,
    TREE_ITEM_USB_CAMERA = 6,
};

class QDevListWidget : public QWidget
{
    Q_OBJECT

public:
    // Column 0 role holding an item's tooltip as plain text (what Copy
    // copies); the tooltip role itself holds it escaped.
    static constexpr int PlainToolTipRole = Qt::UserRole + 1;

    explicit QDevListWidget(QWidget* parent = nullptr);
    ~QDevListWidget() override;

    bool InitWidget();
    void Release();

    // Scans and networks.
    void StartDevDetectThread();
    // Shutdown: stops the auto-refresh timer and waits for a running scan,
    // so that no scan outlives the registry and the settings store.
    void StopDevDetectThread();
    void RefreshNetWorks();
    bool IsNetWorkExited(QString strMac, QNetworkAddressEntry entry);
    void OnOptionsChanged();

    // The open-camera road.
    bool OnCheckCameraReachable(long lCameraID);
    void OnCameraOpen(long lCameraID);
    void OnCameraClose(long lCameraID);
    bool GetCurrentItemData(QVariant& data);
    QTreeWidgetItem* GetCameraItem(long lCameraID);
    void OnAddRemoteCamera(long lCameraID);
    // Registers a GigE camera reached by address (a dotted quad) and
    // returns its id; -1 when the device cannot be read there, 0 when the
    // utility singleton, the registry or a camera object is missing. With a
    // host network as current item the camera is taken as found through it.
    long AddCamera(QString strIP);

    // For tests and the central window.
    QTreeWidgetEx* Tree() const { return m_pTree; }
    QTreeWidgetItem* GigERoot() const { return m_pGigeRoot; }
    QTreeWidgetItem* USBRoot() const { return m_pUSBRoot; }
    QDeviceDetectThread* DetectThread() const { return m_pDetectThread; }
    QTimer* AutoRefreshTimer() const { return m_pTimer; }
    QCheckBoxEx* AutoRefreshBox() const { return m_pAutoRefresh; }
    QImageButton* RefreshButton() const { return m_pRefreshBtn; }
    QImageButton* CopyButton() const { return m_pCopyBtn; }
    QImageButton* DeleteButton() const { return m_pDeleteBtn; }
    QImageButton* AddRemoteButton() const { return m_pAddRemoteBtn; }
    QMenu* ContextMenu() const { return m_pMenu; }
    QAction* CopyAction() const { return m_pCopyAction; }
    QAction* DeleteAction() const { return m_pDeleteAction; }
    QAction* AddRemoteAction() const { return m_pAddRemoteAction; }
    long CurrentCameraID() const { return m_lCurCameraID; }

    // Gives an item its tooltip: shown as plain text (escaped), and kept
    // plain in PlainToolTipRole.
    static void SetItemToolTip(QTreeWidgetItem* pItem, const QString& strPlain);

signals:
    void SigOnOpenCamera(long lCamID);
    void SigClickedTreeItem(int nType, int nID);
    void SigAddRemoteCamera();
    void SigUpdatePreTitle();

public slots:
    void OnBtnRefresh();
    void UpdateDevices();
    bool IsIPReachable(_Struct_Net_WORK& net, unsigned int nIP);
    void OnCheckAutoScan(int nState);
    void OnDeleteCamera(long lCameraID);

    // Camera items.
    void OnNewCamera(long lCameraID, bool bIsReachable, bool bAdd = false);
    void OnUpdaterCamera(long lCameraID, bool bCanOpen);
    void OnUpdaterCameraName(QString strName, long lCamId);
    void OnDetectDevFinished();
    void OnNewGigeCamera(long lCameraID, QTreeWidgetItem* pParentItem, bool bReachable, bool bCanOpen);
    void OnNewU3VCamera(long lCameraID, QTreeWidgetItem* pParentItem);
    void OnUpdaterGigeCamera(long lCameraID, bool bReachable);
    void OnUpdaterUSBCamera(long lCameraID);
    void OnUpDateGigeItem(QTreeWidgetItem* pItem);
    void OnUpDateUSBItem(QTreeWidgetItem* pItem);

    // User actions.
    void OnTreeItemClicked(QTreeWidgetItem* pItem, int nColumn);
    void OnTreeSelectesChanged();
    void OnTreeItemDoubleClicked(QTreeWidgetItem* pItem, int nColumn);
    void OnDevListCunstomContextMenuRequested(const QPoint& pos);
    void OnActionCopy();
    void OnActionDeleteCam();

protected:
    void changeEvent(QEvent* event) override;
    void RefreshWidgetInfo();

private:
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();
    bool InitDeviceTree();
    void ForceDeviceIP(long lCameraID);

    // Cameras seen only through a network that goes leave the registry
    // with its item.
    void ForgetNetworkCameras(const QTreeWidgetItem* pNetworkItem);

    // Camera items: the registered camera and its device record (a null
    // reference when the id is not registered), and the one place an item
    // gets its text, id, open mark and tooltip and the camera its stored
    // name. bUpdated picks the tooltip of an item the enumeration refreshed.
    static QCameraRef ReadCamera(long lCameraID, JA_CC_DEVICE_INFO& stInfo);
    void FillCameraItem(QTreeWidgetItem* pItem, QCamera* pCamera, const JA_CC_DEVICE_INFO& stInfo,
                        bool bUnreachableMark, bool bUpdated);

    void SetBarButtons(int nType);
    // Gives every registered camera that has no item one.
    void AddItemlessCameras();

    long m_lCurCameraID = -1;
    QDeviceDetectThread* m_pDetectThread = nullptr;
    QTimer* m_pTimer = nullptr;
    QFont m_normalFont;
    QFont m_boldFont;
    QTreeWidgetEx* m_pTree = nullptr;
    QCheckBoxEx* m_pAutoRefresh = nullptr;
    QImageButton* m_pRefreshBtn = nullptr;
    QHBoxLayout* m_pBarLayout = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QWidget* m_pBottomBar = nullptr;
    QTreeWidgetItem* m_pGigeRoot = nullptr;
    QTreeWidgetItem* m_pUSBRoot = nullptr;
    // Host networks in the order first seen, each with its item.
    QHostNetworks m_networks;
    QMenu* m_pMenu = nullptr;
    QAction* m_pCopyAction = nullptr;
    QAction* m_pDeleteAction = nullptr;
    QAction* m_pAddRemoteAction = nullptr;
    QImageButton* m_pCopyBtn = nullptr;
    QImageButton* m_pDeleteBtn = nullptr;
    QImageButton* m_pAddRemoteBtn = nullptr;
    // Names of remote cameras that the last scan found by enumeration, for
    // the end-of-scan texts.
    QMap<long, QString> m_remoteNames;
};

#endif
