/*
 * Shows the detected cameras in a tree under two fixed roots, GigE and USB. The detection thread
 * reports cameras by id; OnNewCamera looks each id up in the registry and adds an item, and
 * OnDeleteCamera removes it. The end of a scan also sweeps the whole registry, with repeats
 * filtered out by id. Each item stores a QSize that serves as a pair, width for the node type and
 * height for the camera id, and both the lookups and the click signals read that pair.
 */
#include "QDevListWidget.h"

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QDeviceDetectThread.h"
#include "QDeviceText.h"

#include <QSize>
#include <QTreeWidget>
#include <QVBoxLayout>

QDevListWidget::QDevListWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    m_pTree->setObjectName(QStringLiteral("DeviceTree"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pTree);
    m_pGigERoot = new QTreeWidgetItem(m_pTree, QStringList(QStringLiteral("GigE")));
    // The node types are 2 for the GigE root, 4 for the USB root, 5 for a GigE camera and 6 for a
    // USB camera. A root has no camera, so its id is 0.
    m_pGigERoot->setData(0, Qt::UserRole, QSize(2, 0));
    m_pUsbRoot = new QTreeWidgetItem(m_pTree, QStringList(QStringLiteral("USB")));
    m_pUsbRoot->setData(0, Qt::UserRole, QSize(4, 0));
    m_pGigERoot->setExpanded(true);
    m_pUsbRoot->setExpanded(true);

    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* pItem, int) {
        const QSize data = pItem->data(0, Qt::UserRole).toSize();
        // A root carries 2 or 4, so double-clicking it asks for nothing to be opened.
        if (data.width() == 5 || data.width() == 6)
            emit SigOnOpenCamera(data.height());
    });
    connect(m_pTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* pItem, int) {
        const QSize data = pItem->data(0, Qt::UserRole).toSize();
        emit SigClickedTreeItem(data.width(), data.height());
    });

    // The thread gets no parent here, so the destructor deletes it. The slots are connected before
    // the start so that the first scan cannot report to nobody.
    m_pDetectThread = new QDeviceDetectThread();
    connect(m_pDetectThread, &QDeviceDetectThread::SigNewCamera, this, &QDevListWidget::OnNewCamera);
    connect(m_pDetectThread, &QDeviceDetectThread::SigDeleteCamera, this, &QDevListWidget::OnDeleteCamera);
    connect(m_pDetectThread, &QDeviceDetectThread::SigDetectDevFinished, this, &QDevListWidget::OnDetectDevFinished);
    StartDevDetectThread();
}

QDevListWidget::~QDevListWidget()
{
    // The scan uses the registry and the utility singleton: end it first.
    if (m_pDetectThread) {
        // Destroying a QThread that still runs aborts the program, so this blocks until the scan
        // returns.
        m_pDetectThread->wait();
        delete m_pDetectThread;
    }
}

void QDevListWidget::StartDevDetectThread()
{
    // A request made during a scan is dropped, not queued.
    if (m_pDetectThread && !m_pDetectThread->isRunning())
        m_pDetectThread->start();
}

void QDevListWidget::OnBtnRefresh()
{
    StartDevDetectThread();
}

QTreeWidgetItem* QDevListWidget::FindCamera(long lCameraID) const
{
    // The loop tests the children of the roots, not the roots, so the 0 stored in a root never
    // matches a camera id.
    for (QTreeWidgetItem* pRoot : {m_pGigERoot, m_pUsbRoot}) {
        for (int i = 0; i < pRoot->childCount(); ++i) {
            const QSize data = pRoot->child(i)->data(0, Qt::UserRole).toSize();
            if (data.height() == lCameraID)
                return pRoot->child(i);
        }
    }
    return nullptr;
}

void QDevListWidget::OnNewCamera(long lCameraID, bool)
{
    // The same id can come from a scan, from OnAddRemoteCamera and from the registry sweep; this
    // check keeps it to one item.
    if (FindCamera(lCameraID))
        return;
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    // The camera must already be registered under this id, otherwise no item is made.
    QCameraRef camera(pRegistry ? pRegistry->GetCamera(lCameraID) : nullptr);
    if (!camera)
        return;
    JA_CC_DEVICE_INFO stInfo;
    camera->GetJACCDevInfo(stInfo);
    const bool bUsb = stInfo.nTLayerType == JA_USB_DEVICE;
// Passes a char array together with its capacity; sizeof gives that only while the field is still
// an array, not a pointer.
#define JAS_FIELD(f) f, sizeof(f)
    const QString strName =
        bUsb ? QDeviceText::RemoteDisplayName(JAS_FIELD(stInfo.SpecialInfo.stUsb3VInfo.chUserDefinedName),
                                              JAS_FIELD(stInfo.SpecialInfo.stUsb3VInfo.chManufacturerName),
                                              JAS_FIELD(stInfo.SpecialInfo.stUsb3VInfo.chModelName),
                                              JAS_FIELD(stInfo.SpecialInfo.stUsb3VInfo.chSerialNumber))
             : QDeviceText::RemoteDisplayName(JAS_FIELD(stInfo.SpecialInfo.stGigEInfo.chUserDefinedName),
                                              JAS_FIELD(stInfo.SpecialInfo.stGigEInfo.chManufacturerName),
                                              JAS_FIELD(stInfo.SpecialInfo.stGigEInfo.chModelName),
                                              JAS_FIELD(stInfo.SpecialInfo.stGigEInfo.chSerialNumber));
#undef JAS_FIELD
    // The named byte array keeps the UTF-8 buffer alive during the call below.
    QByteArray baName = strName.toUtf8();
    camera->SetCameraName(baName.data());
    // Constructing the item with a root as parent appends it and hands its ownership to the tree.
    auto* pItem = new QTreeWidgetItem(bUsb ? m_pUsbRoot : m_pGigERoot, QStringList(strName));
    pItem->setData(0, Qt::UserRole, QSize(bUsb ? 6 : 5, int(lCameraID)));
}

void QDevListWidget::OnAddRemoteCamera(long lCameraID)
{
    OnNewCamera(lCameraID, true);
}

void QDevListWidget::OnDeleteCamera(long lCameraID)
{
    // Deleting an item also takes it out of the tree. For an unknown id this deletes a null
    // pointer, which does nothing.
    delete FindCamera(lCameraID);
}

void QDevListWidget::OnDetectDevFinished()
{
    // Cameras registered before this list existed get their items too.
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    for (int i = 0; pRegistry && i < pRegistry->GetTotalCameraNum(); ++i) {
        QCameraRef camera(pRegistry->GetCameraByIndex(i));
        if (camera)
            OnNewCamera(camera->GetCameraID(), true);
    }
    emit SigUpdatePreTitle();
}

bool QDevListWidget::OnCheckCameraReachable(long lCameraID)
{
    return FindCamera(lCameraID) != nullptr;
}

void QDevListWidget::SetBold(long lCameraID, bool bBold)
{
    if (QTreeWidgetItem* pItem = FindCamera(lCameraID)) {
        QFont font = pItem->font(0);
        font.setBold(bBold);
        pItem->setFont(0, font);
    }
}

void QDevListWidget::OnCameraOpen(long lCameraID)
{
    SetBold(lCameraID, true);
}

void QDevListWidget::OnCameraClose(long lCameraID)
{
    SetBold(lCameraID, false);
}

bool QDevListWidget::GetCurrentItemData(QVariant& data)
{
    QTreeWidgetItem* pItem = m_pTree->currentItem();
    if (!pItem)
        return false;
    data = pItem->data(0, Qt::UserRole);
    return true;
}
