/*
 * Shows cameras as a tree, GigE cameras under the host's networks and USB cameras under their own
 * root, and keeps it in step with a discovery thread. A refresh updates the networks, then starts
 * a scan whose signals add, update, rename and remove items; OnDetectDevFinished settles the names
 * and adds items for registered cameras without one. An item carries its type and id in one QSize,
 * which links the tree to the camera container. Cameras are held through short-lived QCameraRef
 * objects. m_lCurCameraID marks the open camera, which the list does not delete.
 */
#include "QDevListWidget.h"

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraItemText.h"
#include "QCameraRef.h"
#include "QCameraSdkHandle.h"
#include "QCheckBoxEx.h"
#include "QDeviceDetectThread.h"
#include "QForceIPWidget.h"
#include "QFunction.h"
#include "QHostInterfaces.h"
#include "QImageButton.h"
#include "QLocalCfg.h"
#include "QTreeWidgetEx.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QMenu>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <cstring>
#include <new>

namespace {

const QString kBtnFolder = QStringLiteral(":/JAS/Resources/function btn/");
const int kAutoRefreshMs = 30000;

// Type and id share the item's user data as a QSize: the width is the type, the height the id. A
// null item gives 0 for both.
int ItemType(const QTreeWidgetItem* pItem)
{
    return pItem ? pItem->data(0, Qt::UserRole).toSize().width() : 0;
}

int ItemID(const QTreeWidgetItem* pItem)
{
    return pItem ? pItem->data(0, Qt::UserRole).toSize().height() : 0;
}

bool IsCameraType(int nType)
{
    return nType == TREE_ITEM_GIGE_CAMERA || nType == TREE_ITEM_USB_CAMERA;
}

// The camera object takes a writable, NUL-padded buffer.
void StoreCameraName(QCamera* pCamera, const QString& strName)
{
    const QByteArray bytes = QCameraItemText::StoredName(strName);
    // Room for the 127 bytes StoredName allows plus two NULs. The copy below has no check of its
    // own and relies on that limit.
    char szName[QCameraItemText::StoredNameBytes + 2];
    memset(szName, 0, sizeof(szName));
    memcpy(szName, bytes.constData(), static_cast<size_t>(bytes.size()));
    pCamera->SetCameraName(szName);
}

} // namespace

QDevListWidget::QDevListWidget(QWidget* parent) : QWidget(parent)
{
    // A constructor that throws gets no destructor call, so the menu and the thread, which have no
    // parent, must be freed here. InitWidget may have released them already; Release bears being
    // called twice.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QDevListWidget::~QDevListWidget()
{
    Release();
}

// ---- construction -------------------------------------------------------

bool QDevListWidget::InitWidget()
{
    // The order matters: the layout places the controls, the signals need them to exist, and the
    // scan starts only once its signals are connected, so no result is lost.
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    StartDevDetectThread();
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return false;
    // Ticking the box emits stateChanged, and OnCheckAutoScan then starts the timer. If the stored
    // setting is off, the box does not change, no signal comes and the timer stays idle.
    m_pAutoRefresh->setChecked(pCfg->GetAutoScanNewDev());
    return true;
}

bool QDevListWidget::InitCtrl()
{
    m_pTree = new (std::nothrow) QTreeWidgetEx(this);
    if (!m_pTree)
        return false;
    m_pAutoRefresh = new (std::nothrow) QCheckBoxEx(this);
    if (!m_pAutoRefresh)
        return false;
    m_pRefreshBtn = new (std::nothrow) QImageButton(false);
    if (!m_pRefreshBtn)
        return false;
    m_pRefreshBtn->setParent(this);
    m_pDetectThread = new (std::nothrow) QDeviceDetectThread();
    if (!m_pDetectThread)
        return false;
    m_pTimer = new (std::nothrow) QTimer(this);
    if (!m_pTimer)
        return false;
    m_pMenu = new (std::nothrow) QMenu();
    if (!m_pMenu)
        return false;
    // Each allocation runs only if the one before it worked, so testing the last pointer covers
    // all three.
    m_pCopyAction = new (std::nothrow) QAction(this);
    m_pDeleteAction = m_pCopyAction ? new (std::nothrow) QAction(this) : nullptr;
    m_pAddRemoteAction = m_pDeleteAction ? new (std::nothrow) QAction(this) : nullptr;
    if (!m_pAddRemoteAction)
        return false;
    m_pBottomBar = new (std::nothrow) QWidget(this);
    if (!m_pBottomBar)
        return false;
    m_pCopyBtn = new (std::nothrow) QImageButton(false);
    m_pDeleteBtn = m_pCopyBtn ? new (std::nothrow) QImageButton(false) : nullptr;
    m_pAddRemoteBtn = m_pDeleteBtn ? new (std::nothrow) QImageButton(false) : nullptr;
    if (!m_pAddRemoteBtn)
        return false;
    m_pCopyBtn->setParent(m_pBottomBar);
    m_pDeleteBtn->setParent(m_pBottomBar);
    m_pAddRemoteBtn->setParent(m_pBottomBar);

    // Needs the bar buttons, because selecting the GigE root at its end sets which of them are
    // enabled.
    if (!InitDeviceTree())
        return false;

    m_pAutoRefresh->setText(tr("Auto-Refresh"));
    m_pAutoRefresh->setFixedHeight(27);
    QPalette boxPalette = m_pAutoRefresh->palette();
    boxPalette.setColor(QPalette::ButtonText, QColor(102, 102, 102));
    m_pAutoRefresh->setPalette(boxPalette);

    m_pRefreshBtn->setToolTip(tr("Refresh"));
    m_pRefreshBtn->SetBtnImage(kBtnFolder + "refresh.png", kBtnFolder + "refresh_hov.png",
                               kBtnFolder + "refresh_sel.png", kBtnFolder + "refresh_dis.png");
    m_pRefreshBtn->setFixedSize(20, 20);
    m_pRefreshBtn->setShortcut(QKeySequence(Qt::Key_F5));

    m_pDeleteAction->setText(tr("Delete"));
    m_pAddRemoteAction->setText(tr("Add Remote Camera"));
    m_pCopyAction->setText(tr("Copy Information"));
    m_pMenu->addAction(m_pDeleteAction);
    m_pMenu->addAction(m_pAddRemoteAction);
    m_pMenu->addSeparator();
    m_pMenu->addAction(m_pCopyAction);

    QPalette barPalette = m_pBottomBar->palette();
    barPalette.setColor(m_pBottomBar->backgroundRole(), QColor(236, 244, 244));
    m_pBottomBar->setPalette(barPalette);
    m_pBottomBar->setAutoFillBackground(true);

    m_pCopyBtn->SetBtnImage(kBtnFolder + "copy.png", kBtnFolder + "copy_hov.png", kBtnFolder + "copy_sel.png",
                            kBtnFolder + "copy_dis.png");
    m_pCopyBtn->setToolTip(tr("Copy Information"));
    m_pCopyBtn->setFixedSize(20, 20);
    m_pDeleteBtn->SetBtnImage(kBtnFolder + "del2.png", kBtnFolder + "del2_hov.png", kBtnFolder + "del2_sel.png",
                              kBtnFolder + "del2_dis.png");
    m_pDeleteBtn->setToolTip(tr("Delete"));
    m_pDeleteBtn->setFixedSize(20, 20);
    m_pAddRemoteBtn->SetBtnImage(kBtnFolder + "add.png", kBtnFolder + "add_hov.png", kBtnFolder + "add_sel.png",
                                 kBtnFolder + "add_dis.png");
    m_pAddRemoteBtn->setToolTip(tr("Add Remote Camera"));
    m_pAddRemoteBtn->setFixedSize(20, 20);

    QFont listFont = m_pAutoRefresh->font();
    listFont.setFamily(QStringLiteral("FZShuSong-Z01S"));
    listFont.setPixelSize(13);
    setFont(listFont);
    QPalette listPalette = palette();
    listPalette.setColor(backgroundRole(), QColor(218, 226, 230));
    setPalette(listPalette);
    setAutoFillBackground(true);
    return true;
}

bool QDevListWidget::InitLayout()
{
    if (!m_pTree || !m_pBottomBar)
        return false;
    m_pBarLayout = new (std::nothrow) QHBoxLayout(m_pBottomBar);
    if (!m_pBarLayout)
        return false;
    m_pBarLayout->addSpacing(6);
    m_pBarLayout->addWidget(m_pCopyBtn);
    m_pBarLayout->addSpacing(12);
    m_pBarLayout->addWidget(m_pAddRemoteBtn);
    m_pBarLayout->addSpacing(12);
    m_pBarLayout->addWidget(m_pDeleteBtn);
    m_pBarLayout->addSpacing(12);
    m_pBarLayout->addStretch();
    m_pBarLayout->addWidget(m_pAutoRefresh);
    m_pBarLayout->addSpacing(18);
    m_pBarLayout->addWidget(m_pRefreshBtn);
    m_pBarLayout->addSpacing(6);
    m_pBarLayout->setContentsMargins(0, 0, 0, 0);
    m_pBottomBar->setFixedHeight(24);

    m_pTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pTree->setFrameShape(QFrame::NoFrame);

    // Passing this list as parent installs the layout on it, so no setLayout call is needed.
    m_pMainLayout = new (std::nothrow) QVBoxLayout(this);
    if (!m_pMainLayout)
        return false;
    m_pMainLayout->addSpacing(13);
    m_pMainLayout->addWidget(m_pTree);
    m_pMainLayout->addWidget(m_pBottomBar);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    return true;
}

bool QDevListWidget::InitSignals()
{
    if (!m_pTree || !m_pAutoRefresh || !m_pRefreshBtn || !m_pDetectThread || !m_pTimer || !m_pCopyAction ||
        !m_pDeleteAction || !m_pAddRemoteAction || !m_pCopyBtn || !m_pDeleteBtn || !m_pAddRemoteBtn)
        return false;
    // Once a connection fails, the remaining ones are skipped and InitWidget gives up. Signals
    // emitted from the discovery thread's own run are queued and arrive in this widget's thread,
    // so the slots may touch the tree.
    bool bOk = true;
    bOk = bOk && connect(m_pTree, &QTreeWidget::itemDoubleClicked, this, &QDevListWidget::OnTreeItemDoubleClicked);
    bOk = bOk && connect(m_pTree, &QTreeWidget::itemClicked, this, &QDevListWidget::OnTreeItemClicked);
    bOk = bOk && connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, &QDevListWidget::OnTreeSelectesChanged);
    bOk = bOk && connect(m_pAutoRefresh, &QCheckBox::stateChanged, this, &QDevListWidget::OnCheckAutoScan);
    bOk = bOk && connect(m_pRefreshBtn, &QPushButton::clicked, this, &QDevListWidget::OnBtnRefresh);
    bOk = bOk && connect(m_pDetectThread, &QDeviceDetectThread::SigDeleteCamera, this, &QDevListWidget::OnDeleteCamera);
    // A camera found by a scan is not one added by hand, hence the fixed false: its reachability
    // is judged by the subnet alone.
    bOk = bOk && connect(m_pDetectThread, &QDeviceDetectThread::SigNewCamera, this,
                         [this](long lCameraID, bool bCanOpen) { OnNewCamera(lCameraID, bCanOpen, false); });
    bOk = bOk &&
          connect(m_pDetectThread, &QDeviceDetectThread::SigUpdateCameraInfo, this, &QDevListWidget::OnUpdaterCamera);
    bOk = bOk &&
          connect(m_pDetectThread, &QDeviceDetectThread::SigUpdateCamName, this, &QDevListWidget::OnUpdaterCameraName);
    bOk = bOk && connect(m_pDetectThread, &QDeviceDetectThread::SigDetectDevFinished, this,
                         &QDevListWidget::OnDetectDevFinished);
    bOk = bOk && connect(m_pTimer, &QTimer::timeout, this, &QDevListWidget::UpdateDevices);
    bOk = bOk && connect(m_pCopyAction, &QAction::triggered, this, &QDevListWidget::OnActionCopy);
    bOk = bOk && connect(m_pDeleteAction, &QAction::triggered, this, &QDevListWidget::OnActionDeleteCam);
    bOk = bOk && connect(m_pAddRemoteAction, &QAction::triggered, this, &QDevListWidget::SigAddRemoteCamera);
    bOk = bOk && connect(m_pTree, &QWidget::customContextMenuRequested, this,
                         &QDevListWidget::OnDevListCunstomContextMenuRequested);
    bOk = bOk && connect(m_pCopyBtn, &QPushButton::clicked, this, &QDevListWidget::OnActionCopy);
    bOk = bOk && connect(m_pDeleteBtn, &QPushButton::clicked, this, &QDevListWidget::OnActionDeleteCam);
    bOk = bOk && connect(m_pAddRemoteBtn, &QPushButton::clicked, this, &QDevListWidget::SigAddRemoteCamera);
    return bOk;
}

bool QDevListWidget::InitDeviceTree()
{
    if (!m_pTree)
        return false;
    // Clearing deletes the items, so the root pointers are reset before anything can follow them.
    m_pTree->clear();
    m_pGigeRoot = nullptr;
    m_pUSBRoot = nullptr;
    m_pTree->SetSingleColumnList();

    m_normalFont = m_pTree->font();
    m_boldFont = m_normalFont;
    m_boldFont.setWeight(75);

    m_pGigeRoot = new QTreeWidgetItem(m_pTree);
    m_pGigeRoot->setText(0, QStringLiteral("GigE"));
    // A root has no camera id, so the height is 0; lookups have to test the type as well as the
    // id.
    m_pGigeRoot->setData(0, Qt::UserRole, QSize(TREE_ITEM_GIGE_ROOT, 0));
    m_pGigeRoot->setExpanded(true);

    // Set before the networks are built, so the hook is in place from the first network item on.
    // It reads the item's children and therefore needs the item to be still alive.
    m_networks.SetRemoveHook([this](QTreeWidgetItem* pItem) { ForgetNetworkCameras(pItem); });
    m_networks.Build(m_pGigeRoot, QHostInterfaces::All());

    m_pUSBRoot = new QTreeWidgetItem(m_pTree);
    m_pUSBRoot->setText(0, QStringLiteral("USB"));
    m_pUSBRoot->setData(0, Qt::UserRole, QSize(TREE_ITEM_USB_ROOT, 0));
    m_pUSBRoot->setExpanded(true);

    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->setCurrentItem(m_pGigeRoot);
    // The tree's signals are not connected yet, so selecting the root does not reach the handler;
    // the direct call sets the buttons to match.
    OnTreeItemClicked(m_pGigeRoot, 0);
    return true;
}

void QDevListWidget::Release()
{
    // The widgets belong to this list and go with it; the menu and the
    // discovery thread have no parent. A running scan ends first.
    delete m_pMenu;
    m_pMenu = nullptr;
    if (m_pDetectThread) {
        // Blocks the calling thread until the scan has ended, since a QThread must not be
        // destroyed while it runs.
        m_pDetectThread->wait();
        delete m_pDetectThread;
        m_pDetectThread = nullptr;
    }
    if (m_pTimer)
        m_pTimer->stop();
}

// ---- scans and networks -------------------------------------------------

void QDevListWidget::StartDevDetectThread()
{
    // A request that comes during a scan is dropped, not queued; the running scan is left to
    // finish.
    if (m_pDetectThread && !m_pDetectThread->isRunning())
        m_pDetectThread->start(QThread::InheritPriority);
}

void QDevListWidget::StopDevDetectThread()
{
    // The timer stops first, so no new automatic scan can follow the one waited for. It stays
    // stopped until OnCheckAutoScan starts it again.
    if (m_pTimer)
        m_pTimer->stop();
    if (m_pDetectThread)
        m_pDetectThread->wait();
}

void QDevListWidget::OnBtnRefresh()
{
    if (!m_pTree || !m_pGigeRoot || !m_pUSBRoot)
        return;
    // Networks come before the scan, so that cameras it reports can be placed under the host's
    // present networks.
    RefreshNetWorks();
    StartDevDetectThread();
}

void QDevListWidget::UpdateDevices()
{
    RefreshNetWorks();
    StartDevDetectThread();
}

bool QDevListWidget::IsNetWorkExited(QString strMac, QNetworkAddressEntry entry)
{
    return m_networks.AddToExisting(strMac, entry);
}

bool QDevListWidget::IsIPReachable(_Struct_Net_WORK& net, unsigned int nIP)
{
    return QHostNetworks::IsReachable(net, nIP);
}

void QDevListWidget::ForgetNetworkCameras(const QTreeWidgetItem* pNetworkItem)
{
    // The open camera (and one being opened) stays registered and gets an
    // item again at the next scan.
    QCameraContainer* pContainer = QCameraContainer::Instance();
    // Works on the cameras below one network item and leaves the items themselves alone. Children
    // of another type are skipped, as their height is not a camera id.
    if (!pContainer)
        return;
    for (int i = 0; i < pNetworkItem->childCount(); ++i) {
        const QTreeWidgetItem* pChild = pNetworkItem->child(i);
        if (!IsCameraType(ItemType(pChild)))
            continue;
        const long lId = ItemID(pChild);
        // Two ids are spared: the one marked open here and the container's current one, which can
        // differ while a camera is being opened.
        if (lId != m_lCurCameraID && lId != pContainer->GetCurrentCameraID())
            pContainer->DelCameraByID(lId);
        m_remoteNames.remove(lId);
    }
}

void QDevListWidget::RefreshNetWorks()
{
    if (!m_pGigeRoot)
        return;
    m_networks.Refresh(QHostInterfaces::All());
}

void QDevListWidget::OnCheckAutoScan(int nState)
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!m_pTimer || !pCfg)
        return;
    // Just a full check turns the timer on, with a scan every 30000 ms, that is 30 seconds. The
    // choice is stored right away, also when the change came from OnOptionsChanged or the
    // start-up.
    if (nState == Qt::Checked)
        m_pTimer->start(kAutoRefreshMs);
    else
        m_pTimer->stop();
    pCfg->SetAutoScanNewDev(nState == Qt::Checked);
}

void QDevListWidget::OnOptionsChanged()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pAutoRefresh)
        return;
    // setChecked emits only on a real change, so OnCheckAutoScan writes back the value just read
    // and no loop arises.
    m_pAutoRefresh->setChecked(pCfg->GetAutoScanNewDev());
}

void QDevListWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event && event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QDevListWidget::RefreshWidgetInfo()
{
    if (!m_pAutoRefresh || !m_pRefreshBtn || !m_pCopyAction || !m_pDeleteAction || !m_pAddRemoteAction ||
        !m_pCopyBtn || !m_pDeleteBtn || !m_pAddRemoteBtn)
        return;
    m_pAutoRefresh->setText(tr("Auto-Refresh"));
    m_pRefreshBtn->setToolTip(tr("Refresh"));
    m_pDeleteAction->setText(tr("Delete"));
    m_pAddRemoteAction->setText(tr("Add Remote Camera"));
    m_pCopyAction->setText(tr("Copy Information"));
    m_pCopyBtn->setToolTip(tr("Copy Information"));
    m_pDeleteBtn->setToolTip(tr("Delete"));
    m_pAddRemoteBtn->setToolTip(tr("Add Remote Camera"));
    // Camera texts are not set here; the scan started by this call rebuilds names, unreachable
    // marks and tooltips in the new language.
    OnBtnRefresh();
}

// ---- camera items -------------------------------------------------------

void QDevListWidget::SetItemToolTip(QTreeWidgetItem* pItem, const QString& strPlain)
{
    // Device and interface texts are shown as they are, never as markup.
    QString strMarkup = strPlain.toHtmlEscaped();
    // Escaping has to come before this, or the inserted break tags would be escaped too. The
    // two-character line end is replaced first; otherwise the rule for a lone newline would leave
    // a stray carriage return in the text.
    strMarkup.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    strMarkup.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The pre setting keeps the runs of spaces that line up the labels.
    pItem->setData(0, Qt::ToolTipRole, QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(strMarkup));
    // The unescaped text is kept beside the markup because OnActionCopy puts it on the clipboard.
    pItem->setData(0, PlainToolTipRole, strPlain);
}

QTreeWidgetItem* QDevListWidget::GetCameraItem(long lCameraID)
{
    if (!m_pTree)
        return nullptr;
    // Walks the whole tree, so it also finds cameras directly under the GigE root. The type test
    // comes first because a network or root item can hold the same number as a camera id.
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        if (IsCameraType(ItemType(*it)) && ItemID(*it) == lCameraID)
            return *it;
    }
    return nullptr;
}

void QDevListWidget::OnNewCamera(long lCameraID, bool bIsReachable, bool bAdd)
{
    // A camera that already has an item is left alone, so a repeated report makes no duplicate.
    if (!m_pGigeRoot || !m_pUSBRoot || GetCameraItem(lCameraID))
        return;
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    if (!camera)
        return;
    JA_CC_DEVICE_INFO stInfo;
    camera->GetJACCDevInfo(stInfo);
    if (stInfo.nTLayerType == JA_USB_DEVICE) {
        OnNewU3VCamera(lCameraID, m_pUSBRoot);
        return;
    }
    if (stInfo.nTLayerType != JA_GIGE_DEVICE)
        return;
    const JA_GIGE_DEVICE_INFO& g = stInfo.SpecialInfo.stGigEInfo;
    // The camera goes under the network whose host address it was found through. There it counts
    // as reachable if its own address lies in that network's subnet, or if the user added it by
    // hand.
    if (QHostNetworks::Entry* pNet = m_networks.FindByAddress(g.nNetExport)) {
        const bool bReachable = QHostNetworks::IsReachable(*pNet->first, g.nCurrentIp) || bAdd;
        OnNewGigeCamera(lCameraID, pNet->second, bReachable, bIsReachable);
        return;
    }
    // No present network matches, so the camera hangs directly under the GigE root and is shown
    // without the unreachable mark.
    OnNewGigeCamera(lCameraID, m_pGigeRoot, true, bIsReachable);
}

QCameraRef QDevListWidget::ReadCamera(long lCameraID, JA_CC_DEVICE_INFO& stInfo)
{
    // If the id is unknown, stInfo is not filled in; callers must test the returned reference
    // before they use the record.
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    if (camera)
        camera->GetJACCDevInfo(stInfo);
    return camera;
}

void QDevListWidget::FillCameraItem(QTreeWidgetItem* pItem, QCamera* pCamera, const JA_CC_DEVICE_INFO& stInfo,
                                    bool bUnreachableMark, bool bUpdated)
{
    const bool bUSB = stInfo.nTLayerType == JA_USB_DEVICE;
    const long lCameraID = pCamera->GetCameraID();
    // The name without the unreachable mark is what the camera object gets further down; the mark
    // belongs to the item text alone.
    const QString strBase = QCameraItemText::Name(stInfo);
    pItem->setText(0, bUnreachableMark ? strBase + tr("(Unreachable)") : strBase);
    pItem->setData(0, Qt::UserRole,
                   QSize(bUSB ? TREE_ITEM_USB_CAMERA : TREE_ITEM_GIGE_CAMERA, static_cast<int>(lCameraID)));
    // An item made again for the open camera (its network went and came
    // back) carries the open mark as the first one did.
    pItem->setData(0, Qt::FontRole, lCameraID == m_lCurCameraID ? m_boldFont : m_normalFont);
    StoreCameraName(pCamera, strBase);
    SetItemToolTip(pItem, QCameraItemText::ToolTip(stInfo, bUpdated));
}

void QDevListWidget::OnNewGigeCamera(long lCameraID, QTreeWidgetItem* pParentItem, bool bReachable, bool bCanOpen)
{
    Q_UNUSED(bCanOpen);
    JA_CC_DEVICE_INFO stInfo;
    QCameraRef camera = ReadCamera(lCameraID, stInfo);
    if (!camera || !pParentItem)
        return;
    // Made only after the checks above, so a camera that has vanished leaves no empty item behind.
    // The constructor puts the item into the tree.
    QTreeWidgetItem* pItem = new QTreeWidgetItem(pParentItem);
    if (!bReachable) {
        pItem->setForeground(0, QColor(169, 169, 169));
        camera->SetCameraReachable(false);
    }
    FillCameraItem(pItem, camera.Get(), stInfo, !bReachable, false);
}

void QDevListWidget::OnNewU3VCamera(long lCameraID, QTreeWidgetItem* pParentItem)
{
    JA_CC_DEVICE_INFO stInfo;
    QCameraRef camera = ReadCamera(lCameraID, stInfo);
    if (!camera || !pParentItem)
        return;
    FillCameraItem(new QTreeWidgetItem(pParentItem), camera.Get(), stInfo, false, false);
}

void QDevListWidget::OnUpdaterCamera(long lCameraID, bool bCanOpen)
{
    if (!m_pGigeRoot || !m_pUSBRoot)
        return;
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    if (!camera)
        return;
    // A registered camera whose item went with its network gets one again.
    if (!GetCameraItem(lCameraID))
        OnNewCamera(lCameraID, bCanOpen, camera->GetRemoteCamera());
    // OnNewCamera makes no item for some cameras, such as one whose layer type is neither GigE nor
    // USB, so the lookup is repeated before going on.
    if (!GetCameraItem(lCameraID))
        return;
    const unsigned int nType = camera->GetTLayerType();
    if (nType == JA_GIGE_DEVICE)
        OnUpdaterGigeCamera(lCameraID, bCanOpen);
    else if (nType == JA_USB_DEVICE)
        OnUpdaterUSBCamera(lCameraID);
}

void QDevListWidget::OnUpdaterGigeCamera(long lCameraID, bool bReachable)
{
    Q_UNUSED(bReachable);
    QTreeWidgetItem* pItem = GetCameraItem(lCameraID);
    JA_CC_DEVICE_INFO stInfo;
    QCameraRef camera = ReadCamera(lCameraID, stInfo);
    if (!m_pGigeRoot || !m_pUSBRoot || !pItem || !camera)
        return;
    const JA_GIGE_DEVICE_INFO& g = stInfo.SpecialInfo.stGigEInfo;
    // With a matching network the subnet test decides colour and reachability again at each scan.
    // Without one, both stay as they were, and the mark below follows the camera's earlier state.
    if (QHostNetworks::Entry* pNet = m_networks.FindByAddress(g.nNetExport)) {
        const bool bInSubnet = QHostNetworks::IsReachable(*pNet->first, g.nCurrentIp);
        pItem->setForeground(0, bInSubnet ? QColor(0, 0, 102) : QColor(196, 196, 196));
        camera->SetCameraReachable(bInSubnet);
    }
    FillCameraItem(pItem, camera.Get(), stInfo, !camera->IsGigECameraReachable(), true);
    // The enumeration has just read this record: the end of the scan names
    // a remote camera from it.
    if (camera->GetRemoteCamera())
        m_remoteNames.insert(lCameraID, QDeviceDetectThread::RemoteCameraName(stInfo));
}

void QDevListWidget::OnUpdaterUSBCamera(long lCameraID)
{
    QTreeWidgetItem* pItem = GetCameraItem(lCameraID);
    JA_CC_DEVICE_INFO stInfo;
    QCameraRef camera = ReadCamera(lCameraID, stInfo);
    if (!m_pGigeRoot || !m_pUSBRoot || !pItem || !camera)
        return;
    // The field is the USB release in binary-coded decimal: 0x0300 is 3.00 and passes, 0x0210 is
    // 2.10 and does not. Below 3.00 the colour and the reachable state stay unchanged.
    if (stInfo.SpecialInfo.stUsb3VInfo.nbcdUSB > 0x2FF) {
        pItem->setForeground(0, QColor(102, 102, 102));
        camera->SetCameraReachable(true);
    }
    FillCameraItem(pItem, camera.Get(), stInfo, false, true);
}

void QDevListWidget::OnUpdaterCameraName(QString strName, long lCamId)
{
    // Changes the text only; the camera's stored name is set later by OnUpDateGigeItem. A name for
    // a camera without an item is dropped.
    if (QTreeWidgetItem* pItem = GetCameraItem(lCamId))
        pItem->setText(0, strName);
}

void QDevListWidget::OnUpDateGigeItem(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    const long lId = ItemID(pItem);
    JA_CC_DEVICE_INFO stInfo;
    QCameraRef camera = ReadCamera(lId, stInfo);
    if (!camera)
        return;
    const QString strBase = QCameraItemText::Name(stInfo);
    // A camera that is not remote is named from its record, so the mark follows the reachability
    // the scan has just set. The stored name again leaves the mark out.
    if (!camera->GetRemoteCamera()) {
        pItem->setText(0, camera->IsGigECameraReachable() ? strBase : strBase + tr("(Unreachable)"));
        StoreCameraName(camera.Get(), strBase);
        return;
    }
    // A remote camera is named by the discovery thread: from the record the
    // enumeration just read, or from its own query of the device (already
    // applied by OnUpdaterCameraName). Without either the text stays.
    if (m_remoteNames.contains(lId))
        pItem->setText(0, m_remoteNames.take(lId));
    StoreCameraName(camera.Get(), strBase);
}

void QDevListWidget::OnUpDateUSBItem(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    JA_CC_DEVICE_INFO stInfo;
    QCameraRef camera = ReadCamera(ItemID(pItem), stInfo);
    if (!camera)
        return;
    const QString strBase = QCameraItemText::Name(stInfo);
    pItem->setText(0, strBase);
    StoreCameraName(camera.Get(), strBase);
}

void QDevListWidget::AddItemlessCameras()
{
    QCameraContainer* pContainer = QCameraContainer::Instance();
    if (!pContainer || !m_pGigeRoot || !m_pUSBRoot)
        return;
    // Ids and remote flags are gathered first and the items made afterwards, so no container index
    // or camera reference is held while OnNewCamera does its own lookups.
    QVector<QPair<long, bool>> itemless;
    const int nCount = pContainer->GetTotalCameraNum();
    for (int i = 0; i < nCount; ++i) {
        QCameraRef camera(pContainer->GetCameraByIndex(i));
        if (camera && !GetCameraItem(camera->GetCameraID()))
            itemless.append(qMakePair(camera->GetCameraID(), camera->GetRemoteCamera()));
    }
    for (const auto& camera : itemless)
        OnNewCamera(camera.first, true, camera.second);
}

void QDevListWidget::OnDetectDevFinished()
{
    if (!m_pTree)
        return;
    // Changes texts but adds and removes no items, which keeps the iterator valid.
    // AddItemlessCameras changes the tree and so has to wait until the loop is over.
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it) {
        const int nType = ItemType(*it);
        if (nType == TREE_ITEM_GIGE_CAMERA)
            OnUpDateGigeItem(*it);
        else if (nType == TREE_ITEM_USB_CAMERA)
            OnUpDateUSBItem(*it);
    }
    // Names not taken by an item are dropped, so an old one cannot turn up at the end of a later
    // scan.
    m_remoteNames.clear();
    AddItemlessCameras();
    emit SigUpdatePreTitle();
}

void QDevListWidget::OnDeleteCamera(long lCameraID)
{
    // Comes before the item check, so the pending name goes even if the camera has no item.
    m_remoteNames.remove(lCameraID);
    QTreeWidgetItem* pItem = GetCameraItem(lCameraID);
    if (!m_pTree || !pItem)
        return;
    m_pTree->removeItemWidget(pItem, 0);
    // Deleting an item also takes it out of the tree.
    delete pItem;
}

void QDevListWidget::OnAddRemoteCamera(long lCameraID)
{
    // The last flag marks the camera as added by hand, which makes it count as reachable outside
    // the subnet. If it already has an item, the call does nothing and that item is selected
    // below.
    OnNewCamera(lCameraID, true, true);
    if (QTreeWidgetItem* pItem = GetCameraItem(lCameraID))
        m_pTree->setCurrentItem(pItem);
}

long QDevListWidget::AddCamera(QString strIP)
{
    JA_CC_DEVICE_INFO stInfo;
    // Only the layer type, the address and perhaps the export address are filled in, so the rest
    // of the record must start as zero.
    memset(&stInfo, 0, sizeof(stInfo));
    stInfo.nTLayerType = JA_GIGE_DEVICE;
    stInfo.SpecialInfo.stGigEInfo.nCurrentIp = QFunction::GetIP(strIP);
    QVariant data;
    // A selected network supplies the host address to go out through; otherwise the field stays 0.
    // The height is a signed int, so 0xC0A8010A is held as -1062731510 and the cast restores the
    // same bits.
    if (GetCurrentItemData(data) && data.toSize().width() == TREE_ITEM_NETWORK)
        stInfo.SpecialInfo.stGigEInfo.nNetExport = static_cast<unsigned int>(data.toSize().height());
    return QDeviceDetectThread::AddCamera(stInfo, true);
}

// ---- user actions -------------------------------------------------------

void QDevListWidget::SetBarButtons(int nType)
{
    if (!m_pCopyBtn || !m_pDeleteBtn || !m_pAddRemoteBtn)
        return;
    // Copy and delete work on a camera, adding on anything else, so the add button is always the
    // opposite of the other two.
    const bool bCamera = IsCameraType(nType);
    m_pCopyBtn->setEnabled(bCamera);
    m_pDeleteBtn->setEnabled(bCamera);
    m_pAddRemoteBtn->setEnabled(!bCamera);
}

void QDevListWidget::OnTreeItemClicked(QTreeWidgetItem* pItem, int nColumn)
{
    Q_UNUSED(nColumn);
    if (!pItem)
        return;
    const int nType = ItemType(pItem);
    // A click that also moves the selection gets here twice, through itemClicked and
    // itemSelectionChanged, so receivers must bear a repeated signal.
    emit SigClickedTreeItem(nType, ItemID(pItem));
    SetBarButtons(nType);
}

void QDevListWidget::OnTreeSelectesChanged()
{
    if (!m_pTree || !m_pTree->currentItem())
        return;
    // Covers selection changes without a click, such as by keyboard or by setCurrentItem in
    // OnAddRemoteCamera.
    OnTreeItemClicked(m_pTree->currentItem(), 0);
}

void QDevListWidget::OnTreeItemDoubleClicked(QTreeWidgetItem* pItem, int nColumn)
{
    Q_UNUSED(nColumn);
    if (!pItem || !IsCameraType(ItemType(pItem)))
        return;
    const long lId = ItemID(pItem);
    if (lId < 0)
        return;
    bool bReachable = false;
    {
        // The reference is confined to this block: what follows can open the camera or run a
        // dialog, and neither should happen while it is held.
        QCameraRef camera = QCameraRef::LookUp(lId);
        if (!camera)
            return;
        bReachable = camera->IsGigECameraReachable();
    }
    if (bReachable)
        emit SigOnOpenCamera(lId);
    else
        ForceDeviceIP(lId);
}

bool QDevListWidget::OnCheckCameraReachable(long lCameraID)
{
    if (!GetCameraItem(lCameraID))
        return false;
    bool bReachable = false;
    {
        QCameraRef camera = QCameraRef::LookUp(lCameraID);
        if (!camera)
            return false;
        bReachable = camera->IsGigECameraReachable();
    }
    // The result stays false even if the address is changed here. The caller must ask again later,
    // once the new scan has updated the camera.
    if (!bReachable)
        ForceDeviceIP(lCameraID);
    return bReachable;
}

void QDevListWidget::ForceDeviceIP(long lCameraID)
{
    JA_CC_DEVICE_INFO stInfo;
    {
        QCameraRef camera = QCameraRef::LookUp(lCameraID);
        if (!camera)
            return;
        camera->GetJACCDevInfo(stInfo);
    }
    // The record is a copy: the dialog's event loop may run scans that
    // replace or remove the camera meanwhile.
    QForceIPWidget dialog(this, 2);
    // Nothing has been sent to the device yet, so leaving here needs no refresh.
    if (!dialog.InitWidget()) {
        dialog.Release();
        return;
    }
    dialog.SetCurDeviceIP(stInfo.SpecialInfo.stGigEInfo.nCurrentIp);
    if (dialog.exec(false) != QDialog::Accepted)
        return;
    // A scan during the dialog may have found the device gone.
    if (!QCameraRef::LookUp(lCameraID))
        return;
    // Read only after the dialog was accepted and the camera found to be still registered.
    const unsigned int nNewIP = dialog.GetEditIP();
    QCameraSdkHandle handle;
    // Built from the copied record, so no camera reference is held during the call to the device.
    if (!handle.Create(stInfo))
        return;
    const int nResult = JA_GIGE_ForceIp(handle.Get(), nNewIP);
    if (nResult != JA_OK) {
        QFunction::ShowMessage(this, tr("Editing IP address failed. The device may be\nin use by others."),
                               QFunction::GenerateCameraOperateError(QFunction::GenerateJASErrCode(nResult)),
                               QString(), 1);
    }
    // Closed before the refresh, so this handle is gone when the new scan starts. The refresh
    // follows a failed change too, which brings the list back in line with the device.
    handle.Destroy();
    OnBtnRefresh();
}

void QDevListWidget::OnDevListCunstomContextMenuRequested(const QPoint& pos)
{
    if (!m_pTree || !m_pMenu || !m_pCopyAction || !m_pDeleteAction || !m_pAddRemoteAction)
        return;
    // The signal's position and itemAt both use the tree's viewport coordinates, so no mapping is
    // needed; the menu itself opens at the global cursor position.
    QTreeWidgetItem* pItem = m_pTree->itemAt(pos);
    if (!pItem)
        return;
    const int nType = ItemType(pItem);
    if (nType == TREE_ITEM_NETWORK) {
        m_pCopyAction->setEnabled(true);
        m_pDeleteAction->setEnabled(false);
        m_pAddRemoteAction->setEnabled(true);
    } else if (IsCameraType(nType)) {
        m_pCopyAction->setEnabled(true);
        m_pDeleteAction->setEnabled(true);
        m_pAddRemoteAction->setEnabled(false);
    } else {
        // The GigE and USB roots get no menu.
        return;
    }
    // Runs its own event loop, in which a scan may delete items; the clicked item is therefore not
    // used after this call.
    m_pMenu->exec(QCursor::pos());
}

void QDevListWidget::OnActionCopy()
{
    QClipboard* pClipboard = QApplication::clipboard();
    if (!m_pTree || !pClipboard || !m_pTree->currentItem())
        return;
    // Copies the text kept by SetItemToolTip, with its line breaks and without markup.
    pClipboard->setText(m_pTree->currentItem()->data(0, PlainToolTipRole).toString(), QClipboard::Clipboard);
}

void QDevListWidget::OnActionDeleteCam()
{
    if (!m_pTree || !m_pTree->currentItem())
        return;
    QTreeWidgetItem* pItem = m_pTree->currentItem();
    // The action and the bar button both end here, so the type is tested again instead of relying
    // on which of them was enabled.
    if (!IsCameraType(ItemType(pItem)))
        return;
    const long lId = ItemID(pItem);
    // The open camera has to be closed first; until OnCameraClose resets the id, the request ends
    // with this message.
    if (lId == m_lCurCameraID) {
        QFunction::ShowMessage(this, tr("Please disconnect the camera before deleting it."), QString(), QString(), 1);
        return;
    }
    QCameraContainer* pContainer = QCameraContainer::Instance();
    if (!pContainer)
        return;
    // The id was read before, since the item is deleted last. Deleting it can move the selection
    // and so call OnTreeSelectesChanged.
    pContainer->DelCameraByID(lId);
    m_remoteNames.remove(lId);
    delete pItem;
}

void QDevListWidget::OnCameraOpen(long lCameraID)
{
    if (QTreeWidgetItem* pItem = GetCameraItem(lCameraID))
        pItem->setData(0, Qt::FontRole, m_boldFont);
    // Recorded even if the camera has no item at the moment; FillCameraItem compares against it
    // and sets the bold font when the item is made.
    m_lCurCameraID = lCameraID;
}

void QDevListWidget::OnCameraClose(long lCameraID)
{
    if (QTreeWidgetItem* pItem = GetCameraItem(lCameraID))
        pItem->setData(0, Qt::FontRole, m_normalFont);
    // Reset whichever id was passed, so this must be called for the open camera only. With -1 in
    // place, deleting and forgetting no longer spare it on account of this field.
    m_lCurCameraID = -1;
}

bool QDevListWidget::GetCurrentItemData(QVariant& data)
{
    if (!m_pTree || !m_pTree->currentItem())
        return false;
    // Hands out the raw QSize of type and id, which the caller has to take apart itself. With
    // nothing selected, data is left unchanged and the result is false.
    data = m_pTree->currentItem()->data(0, Qt::UserRole);
    return true;
}
