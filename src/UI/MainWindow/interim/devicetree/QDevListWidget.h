// Stand-in device list: one scan at start and on Refresh, cameras under a
// GigE and a USB root, double-click asks to open.
#ifndef QDEVLISTWIDGET_H
#define QDEVLISTWIDGET_H

#include <QVariant>
#include <QWidget>

class QDeviceDetectThread;
class QTreeWidget;
class QTreeWidgetItem;

class QDevListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QDevListWidget(QWidget* parent);
    ~QDevListWidget() override;

    void StartDevDetectThread();
    bool OnCheckCameraReachable(long lCameraID);
    void OnCameraOpen(long lCameraID);
    void OnCameraClose(long lCameraID);
    // On success data holds the QSize pair of the current item, width for the node type and height
    // for the id; with no current item it returns false and leaves data alone.
    bool GetCurrentItemData(QVariant& data);
    void OnOptionsChanged() {}

public slots:
    void OnBtnRefresh();
    void OnDeleteCamera(long lCameraID);
    // The implementation ignores bCanOpen, and an id that is already listed changes nothing.
    void OnNewCamera(long lCameraID, bool bCanOpen);
    void OnAddRemoteCamera(long lCameraID);
    void OnDetectDevFinished();

signals:
    void SigOnOpenCamera(long lCamID);
    void SigClickedTreeItem(int nType, int nID);
    void SigAddRemoteCamera();
    void SigUpdatePreTitle();

private:
    QTreeWidgetItem* FindCamera(long lCameraID) const;
    void SetBold(long lCameraID, bool bBold);

    QTreeWidget* m_pTree = nullptr;
    // Both roots belong to the tree, which deletes them.
    QTreeWidgetItem* m_pGigERoot = nullptr;
    QTreeWidgetItem* m_pUsbRoot = nullptr;
    // Owned by this widget, which waits for the scan to end before deleting it.
    QDeviceDetectThread* m_pDetectThread = nullptr;
};

#endif
