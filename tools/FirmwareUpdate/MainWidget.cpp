/*
 * Runs the updater window and leaves the slow work to two worker threads that report back through
 * signals. A refresh starts the scan thread, whose signals clear and fill the table; the
 * end-of-scan slot then selects the first row and decides whether the upgrade controls are usable.
 * An upgrade copies the selected device into a member and hands its address and the file path to
 * the upgrade thread, whose signals drive the progress bar, the messages and the final unlocking.
 * Flags for scanning, upgrading and quitting gate the slots, and table rows double as indexes into
 * the device manager's list, so both must stay in step.
 */
#include "MainWidget.h"

#include "QDeviceManager.h"
#include "QLineEditEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QRefreshThread.h"
#include "QSplitPacketDialog.h"
#include "QStaticLabel.h"
#include "QUpgradeThread.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <new>

namespace {

const char kTableStyle[] =
    "QTableWidget{background:#ffffff;alternate-background-color:#f7f7f7;color:#666666;"
    "font-size:14px;font-family:'Segoe UI';selection-color:#2C88E5;selection-background-color:#d0e0f9;}"
    "QHeaderView::section{background:#879aad;color:#ffffff;font-size:14px;font-family:'Segoe UI';"
    "border:none;padding-left:6px;}";
const char kLabelStyle[] = "QLabel{color:#666666;font-size:14px;font-family:'Segoe UI';}";
const char kRefreshStyle[] =
    "QPushButton{border:none;background:#ffffff;color:#666666;font-size:14px;font-family:'Segoe UI';"
    "image:url(:/JAS/Resources/btn/refresh.png);image-position:left center;text-align:right;padding-right:8px;}"
    "QPushButton:hover{color:#2C88E5;image:url(:/JAS/Resources/btn/refresh_hov.png);}"
    "QPushButton:pressed{image:url(:/JAS/Resources/btn/refresh_sel.png);}"
    "QPushButton:disabled{color:#EDEDED;image:url(:/JAS/Resources/btn/refresh_dis.png);}";
const char kProgressStyle[] =
    "QProgressBar{border:2px solid grey;border-radius:5px;text-align:center;}"
    "QProgressBar::chunk{background-color:#2C88E5;width:10px;}";

} // namespace

MainWidget::MainWidget(QWidget* parent)
    : QMainWindowEx(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // The manager has to exist before InitWidget, which ends by calling OnBtnRefresh; without a
    // manager that slot returns at once and no first scan would start.
    m_pDeviceManager = new (std::nothrow) QDeviceManager;
    // The frameless flag is set only after a complete setup. After a failed one the object still
    // exists, with some members possibly null, which is why many methods test their pointers.
    if (InitWidget())
        setWindowFlags(Qt::FramelessWindowHint);
}

MainWidget::~MainWidget()
{
    Release();
}

bool MainWidget::InitWidget()
{
    // The order matters: CreatCtrls makes the objects that InitSlots connects and InitLayout
    // places. The first failure stops the chain.
    if (!CreatCtrls() || !InitSlots() || !InitLayout())
        return false;
    // The first scan starts only now, when the signals are connected; an earlier start could
    // report rows that no slot receives.
    OnBtnRefresh();
    return true;
}

bool MainWidget::CreatCtrls()
{
    QString strTitle = tr("Firmware Updater");
    SetTitleText(strTitle);
    resize(800, 600);

    m_pDeviceTable = new (std::nothrow) QTableWidget(this);
    m_pSeparator = new (std::nothrow) QLabel(this);
    m_pRefreshBtn = new (std::nothrow) QPushButtonEx(tr("Refresh"), this);
    m_pTopRow = new (std::nothrow) QHBoxLayout;
    m_pSpareLabel = new (std::nothrow) QStaticLabel(this);
    m_pProgressBar = new (std::nothrow) QProgressBar(this);
    m_pOperationLabel = new (std::nothrow) QStaticLabel(tr("Operation"), this);
    m_pFileLabel = new (std::nothrow) QStaticLabel(tr("Upgrade File:"), this);
    m_pPathEdit = new (std::nothrow) QLineEditEx(this);
    m_pOpenBtn = new (std::nothrow) QPushButtonEx(tr("Open"), this);
    m_pUpgradeBtn = new (std::nothrow) QPushButtonEx(tr("Upgrade"), this);
    m_pFileRow = new (std::nothrow) QHBoxLayout;
    m_pSplitBtn = new (std::nothrow) QPushButtonEx(tr("Split Packet"), this);
    m_pMainLayout = new (std::nothrow) QVBoxLayout;
    // Neither thread gets a parent, so Qt will not delete them with the window; Release does.
    m_pUpgradeThread = new (std::nothrow) QUpgradeThread;
    m_pRefreshThread = new (std::nothrow) QRefreshThread;
    // The nothrow allocations give null on failure, so one test here covers them all before the
    // first pointer is used.
    if (!m_pDeviceTable || !m_pSeparator || !m_pRefreshBtn || !m_pTopRow || !m_pSpareLabel ||
        !m_pProgressBar || !m_pOperationLabel || !m_pFileLabel || !m_pPathEdit || !m_pOpenBtn ||
        !m_pUpgradeBtn || !m_pFileRow || !m_pSplitBtn || !m_pMainLayout || !m_pUpgradeThread ||
        !m_pRefreshThread)
        return false;

    m_pSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // F5 acts through the button, so it takes the same path as a click and is blocked while the
    // button is disabled.
    m_pRefreshBtn->setShortcut(QKeySequence(Qt::Key_F5));
    m_pRefreshBtn->setFixedSize(90, 26);
    m_pRefreshBtn->setStyleSheet(QString::fromLatin1(kRefreshStyle));
    // The range matches the values OnUpdateProgress lets through.
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setAlignment(Qt::AlignCenter);
    // The text stays hidden while idle: OnBtnUpgrade shows it and OnEndUpgradeRhread hides it
    // again.
    m_pProgressBar->setTextVisible(false);
    m_pProgressBar->setStyleSheet(QString::fromLatin1(kProgressStyle));
    m_pOperationLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    m_pFileLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    m_pPathEdit->setFixedHeight(25);
    m_pOpenBtn->setFixedSize(90, 30);
    m_pUpgradeBtn->setFixedSize(90, 30);
    m_pSplitBtn->setFixedSize(90, 30);
    InitTableWidget();
    return true;
}

void MainWidget::InitTableWidget()
{
    if (!m_pDeviceTable)
        return;
    m_pDeviceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // SelectedRow relies on these two settings: with whole rows and single selection, the first
    // selected range is the one selected row.
    m_pDeviceTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pDeviceTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pDeviceTable->horizontalHeader()->setHighlightSections(false);
    m_pDeviceTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The column order is shared by the widths, the header labels and the texts in AddListRow,
    // which also gives index 4, the status, an icon. Move a column in all of these places
    // together.
    m_pDeviceTable->setColumnCount(7);
    const int widths[7] = {110, 100, 100, 120, 120, 100, 110};
    for (int i = 0; i < 7; ++i)
        m_pDeviceTable->setColumnWidth(i, widths[i]);
    // The last column takes whatever room is left, so its width of 110 above gives way to the
    // stretching.
    m_pDeviceTable->horizontalHeader()->setStretchLastSection(true);
    m_pDeviceTable->setShowGrid(false);
    m_pDeviceTable->setAlternatingRowColors(true);
    m_pDeviceTable->horizontalHeader()->setFixedHeight(34);
    m_pDeviceTable->setFrameShape(QFrame::NoFrame);
    m_pDeviceTable->verticalHeader()->setVisible(false);
    m_pDeviceTable->setStyleSheet(QString::fromLatin1(kTableStyle));
    m_pDeviceTable->setHorizontalHeaderLabels({tr("Model Name"), tr("Device User ID"), tr("Serial Number"),
                                               tr("MAC Address"), tr("Status"), tr("IP Address"),
                                               tr("Firmware Version")});
}

bool MainWidget::InitLayout()
{
    if (!m_pMainLayout || !m_pTopRow || !m_pFileRow || !m_pDeviceTable || !m_pSeparator ||
        !m_pOperationLabel || !m_pSpareLabel || !m_pProgressBar)
        return false;
    m_pTopRow->addWidget(m_pRefreshBtn);
    m_pTopRow->addStretch();
    m_pFileRow->addWidget(m_pFileLabel);
    m_pFileRow->addWidget(m_pPathEdit);
    m_pFileRow->addWidget(m_pOpenBtn);
    m_pFileRow->addWidget(m_pUpgradeBtn);
    m_pFileRow->addWidget(m_pSplitBtn);
    m_pMainLayout->setContentsMargins(10, 10, 10, 10);
    m_pMainLayout->setSpacing(0);
    // addLayout makes each row layout a child of the main layout, which owns it from then on.
    m_pMainLayout->addLayout(m_pTopRow);
    m_pMainLayout->addWidget(m_pDeviceTable);
    m_pMainLayout->addWidget(m_pSeparator);
    m_pMainLayout->addWidget(m_pOperationLabel);
    m_pMainLayout->addLayout(m_pFileRow);
    m_pMainLayout->addWidget(m_pSpareLabel);
    m_pMainLayout->addWidget(m_pProgressBar);
    SetLayoutEx(m_pMainLayout);
    return true;
}

bool MainWidget::InitSlots()
{
    // The && chain stops at the first connection that fails, and InitWidget then neither lays out
    // the window nor scans. These text-based connections are checked at run time only: renaming a
    // slot without changing its string here still compiles, but makes this return false. The
    // upgrade thread's refresh signal shares the button's slot, so it passes the same guards.
    return connect(m_pRefreshBtn, SIGNAL(clicked()), this, SLOT(OnBtnRefresh())) &&
           connect(m_pOpenBtn, SIGNAL(clicked()), this, SLOT(OnBtnOpen())) &&
           connect(m_pUpgradeBtn, SIGNAL(clicked()), this, SLOT(OnBtnUpgrade())) &&
           connect(m_pSplitBtn, SIGNAL(clicked()), this, SLOT(OnBtnSplit())) &&
           connect(m_pUpgradeThread, SIGNAL(SigUpdateProgress(int)), this, SLOT(OnUpdateProgress(int))) &&
           connect(m_pUpgradeThread, SIGNAL(SigRefresh()), this, SLOT(OnBtnRefresh())) &&
           connect(m_pUpgradeThread, SIGNAL(SigShowMsg(QString, QString, QString)), this,
                   SLOT(OnShowMsg(QString, QString, QString))) &&
           connect(m_pUpgradeThread, SIGNAL(SigEndUpgrade()), this, SLOT(OnEndUpgradeRhread())) &&
           connect(m_pRefreshThread, SIGNAL(SigEndThread()), this, SLOT(OnEndRefreshThread())) &&
           connect(m_pDeviceTable, SIGNAL(itemSelectionChanged()), this, SLOT(OnSelectItemChanged())) &&
           connect(m_pDeviceTable, SIGNAL(itemClicked(QTableWidgetItem*)), this,
                   SLOT(OnItemClicked(QTableWidgetItem*))) &&
           connect(m_pRefreshThread, SIGNAL(SigAddOneRow(QDevice*)), this, SLOT(OnAddOneDeviceRow(QDevice*))) &&
           connect(m_pRefreshThread, SIGNAL(SigClearList()), this, SLOT(OnClearListWidget()));
}

void MainWidget::Release()
{
    // The workers end before what they use goes.
    if (m_pRefreshThread)
        m_pRefreshThread->wait();
    // Without a time limit, wait() blocks until the thread has ended, so an upgrade still in
    // progress is not cut off here. It returns at once for a thread that was never started.
    if (m_pUpgradeThread)
        m_pUpgradeThread->wait();
    // The threads go before the manager because the scan thread was given a pointer to it. Setting
    // the pointers to null makes a second call do nothing.
    delete m_pRefreshThread;
    m_pRefreshThread = nullptr;
    delete m_pUpgradeThread;
    m_pUpgradeThread = nullptr;
    delete m_pDeviceManager;
    m_pDeviceManager = nullptr;
}

void MainWidget::OnBtnRefresh()
{
    // After a quit request no new scan may start, since EndProgram would have to wait for it.
    if (!m_pDeviceManager || !m_pRefreshThread || m_bQuitAfterUpgrade)
        return;
    // A request during a running scan is dropped, not queued.
    if (m_pRefreshThread->isRunning())
        return;
    EnabledRefreshBtn(false);
    // The rows on show and the manager's list part ways until the scan ends.
    m_bScanning = true;
    EnabledUpgradeCtrls(false);
    // The thread gets its manager before start(), so that run() finds it in place.
    m_pRefreshThread->SetThreadInfo(m_pDeviceManager);
    m_pRefreshThread->start(QThread::InheritPriority);
}

void MainWidget::OnAddOneDeviceRow(QDevice* qDevice)
{
    if (!m_pDeviceTable)
        return;
    // The old rows stay visible until the first device of a new scan arrives; later rows of that
    // scan are simply appended. OnEndRefreshThread sets the flag again for the next scan. A scan
    // that finds nothing does not come through here, so emptying the table is then up to
    // OnClearListWidget.
    if (m_bNewScan) {
        // clearContents only empties the cells; the rows themselves go with setRowCount(0).
        m_pDeviceTable->clearContents();
        m_pDeviceTable->setRowCount(0);
        m_bNewScan = false;
    }
    AddListRow(qDevice);
}

void MainWidget::OnClearListWidget()
{
    if (!m_pDeviceTable)
        return;
    m_pDeviceTable->clearContents();
    m_pDeviceTable->setRowCount(0);
}

void MainWidget::OnEndRefreshThread()
{
    // This must be cleared before selectRow below: the selection change calls UpdateCtrlsForRow,
    // which switches the controls off as long as a scan is marked as running.
    m_bScanning = false;
    m_bNewScan = true;
    if (m_pDeviceTable) {
        m_pDeviceTable->selectRow(0);
        m_pDeviceTable->setFocus();
        // Called directly as well, because selectRow signals nothing when the selection does not
        // change, for example in an empty table, where SelectedRow gives -1.
        UpdateCtrlsForRow(SelectedRow());
    }
    EnabledRefreshBtn(true);
}

void MainWidget::OnItemClicked(QTableWidgetItem* pItem)
{
    // A Ctrl+click that clears the selection clicks an item too.
    const int nRow = (pItem && pItem->tableWidget() && pItem->isSelected()) ? pItem->row() : -1;
    // A click on the row that is already selected changes no selection, so this slot is what
    // evaluates the controls again in that case.
    UpdateCtrlsForRow(nRow);
}

void MainWidget::OnSelectItemChanged()
{
    // Covers keyboard moves and selectRow, which click no item.
    UpdateCtrlsForRow(SelectedRow());
}

int MainWidget::SelectedRow() const
{
    // The current row outlives its selection (Ctrl+click clears the one
    // and keeps the other): only a selected row is one to upgrade.
    if (!m_pDeviceTable)
        return -1;
    const QList<QTableWidgetSelectionRange> ranges = m_pDeviceTable->selectedRanges();
    // With the third row selected the range starts at 2 and 2 is returned; with no selection the
    // result is -1.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// Decides from one row whether an upgrade may be started: the manager must deliver a device for
// that index and its state must be free. The row number is used directly as the manager's index,
// so the table has to list the devices in the manager's order.
void MainWidget::UpdateCtrlsForRow(int nRow)
{
    // During an upgrade the controls stay as OnBtnUpgrade left them, whatever is selected.
    if (m_bUpgrading)
        return;
    if (m_bScanning || !m_pDeviceManager) {
        EnabledUpgradeCtrls(false);
        return;
    }
    QDevice device;
    const bool bFetched = m_pDeviceManager->GetOneDevice(nRow, device);
    // The test compares the displayed status text, not a state code, so the text here must equal
    // the one QDevice produces for a free camera.
    EnabledUpgradeCtrls(bFetched && device.m_strState == tr("Free"));
}

void MainWidget::EnabledUpgradeCtrls(bool bEnable)
{
    if (m_pPathEdit)
        m_pPathEdit->setEnabled(bEnable);
    if (m_pOpenBtn)
        m_pOpenBtn->setEnabled(bEnable);
    if (m_pUpgradeBtn)
        m_pUpgradeBtn->setEnabled(bEnable);
    if (m_pSplitBtn)
        m_pSplitBtn->setEnabled(bEnable);
}

void MainWidget::EnabledRefreshBtn(bool bEnable)
{
    if (m_pRefreshBtn)
        m_pRefreshBtn->setEnabled(bEnable);
}

void MainWidget::OnBtnOpen()
{
    if (!m_pPathEdit)
        return;
    // The window gives up its topmost place so that it cannot cover the file dialog. Changing
    // window flags hides a widget, hence the showNormal() after each change.
    setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    showNormal();
    const QString strPath = QFileDialog::getOpenFileName(this, tr("Select Upgrade File"), QString(),
                                                         tr("Upgrade File(*.dav *.bin)"));
    // A cancelled dialog returns an empty string, and the path entered before is kept.
    if (!strPath.isEmpty())
        m_pPathEdit->setText(strPath);
    // This sets the hint whether or not it was set before, so from the first use of Open the
    // window stays on top.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    showNormal();
}

void MainWidget::OnBtnUpgrade()
{
    if (!m_pProgressBar)
        return;
    // The flags are tested again although the button is normally off in both cases:
    // OnEndUpgradeRhread enables it without looking at m_bScanning, and a refresh requested by the
    // upgrade thread may still be running then.
    if (m_bScanning || m_bUpgrading)
        return;
    const QString strPath = m_pPathEdit ? m_pPathEdit->text() : QString();
    const QFileInfo info(strPath);
    // isFile() turns away a directory, which would pass exists(). The file's content is not
    // examined here.
    if (strPath.isEmpty() || !info.exists() || !info.isFile()) {
        OnShowMsg(tr("Warning"), tr("Invalid Path."), QString());
        return;
    }
    if (!m_pUpgradeThread || !m_pDeviceTable || !m_pDeviceManager || !m_pPathEdit)
        return;
    // Without a camera there is nothing to upgrade: the button is off then,
    // and a stray request leaves the progress bar as it is.
    const int nRow = SelectedRow();
    if (nRow < 0) {
        EnabledUpgradeCtrls(false);
        return;
    }
    // The device goes into a member, not a local, because the thread is given its address and uses
    // it after this slot has returned. The m_bUpgrading test above keeps a second request from
    // overwriting it meanwhile.
    if (!m_pDeviceManager->GetOneDevice(nRow, m_selectedDevice))
        return;
    m_pProgressBar->setTextVisible(true);

    // Set before the controls are touched, so that a selection change from here on cannot enable
    // them again through UpdateCtrlsForRow.
    m_bUpgrading = true;
    m_pDeviceTable->setEnabled(false);
    EnabledUpgradeCtrls(false);
    EnabledRefreshBtn(false);
    m_pUpgradeThread->SetThreadInfo(&m_selectedDevice, strPath);
    m_pUpgradeThread->start(QThread::InheritPriority);
}

void MainWidget::OnBtnSplit()
{
    QSplitPacketDialog* pDlg = new (std::nothrow) QSplitPacketDialog(nullptr);
    if (!pDlg)
        return;
    // exec() returns only when the dialog is closed, so it can be deleted right after.
    pDlg->exec();
    delete pDlg;
}

void MainWidget::OnUpdateProgress(int nValue)
{
    // Values outside the range are dropped, not clamped: after 40, a value of 101 or -1 leaves the
    // bar at 40.
    if (m_pProgressBar && nValue >= 0 && nValue <= 100)
        m_pProgressBar->setValue(nValue);
}

void MainWidget::OnShowMsg(QString strTitle, QString strContent, QString strDetail)
{
    // On the way out no box waits for a user.
    if (m_bQuitAfterUpgrade)
        return;
    // One box at a time: a message that arrives while another box is open
    // (the upgrade's end after a refused close) waits for it to close
    // instead of opening on the same spot above it.
    m_pendingMsgs.append({strTitle, strContent, strDetail});
    // exec() of a box runs its own event loop, so this slot can be entered again before the first
    // call returns. The inner call only adds its message; the loop of the outer call shows it
    // after the current box closes.
    if (m_bShowingMsg)
        return;
    m_bShowingMsg = true;
    // The quit flag is read again on each round because OnTerminateRequest can set it while a box
    // is open; the messages still waiting are then discarded below.
    while (!m_pendingMsgs.isEmpty() && !m_bQuitAfterUpgrade) {
        const QStringList msg = m_pendingMsgs.takeFirst();
        ShowOneMsg(msg.at(0), msg.at(1), msg.at(2));
    }
    m_pendingMsgs.clear();
    m_bShowingMsg = false;
}

void MainWidget::ShowOneMsg(const QString& strTitle, const QString& strContent, const QString& strDetail)
{
    // The box belongs to this window: its transient, modal to it, so the
    // window (on top since Open) neither comes in front of the box nor
    // takes a click while the box waits for its answer.
    QMessageBoxDlg* pBox = nullptr;
    // Catching the exception, where nothrow would cover only the box's own memory, also handles an
    // allocation that fails inside its constructor. That message is lost, and the loop in
    // OnShowMsg goes on with the next.
    try {
        pBox = new QMessageBoxDlg(this, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    pBox->setWindowFlags(pBox->windowFlags() | Qt::WindowStaysOnTopHint);
    pBox->SetInfo(strContent, strDetail, strTitle);
    pBox->exec(false);
    // As a child the box would otherwise live until the window goes, one more for each message.
    delete pBox;
}

void MainWidget::OnEndUpgradeRhread()
{
    // Cleared first, because IsUpgrading and UpdateCtrlsForRow read it.
    m_bUpgrading = false;
    if (m_pDeviceTable)
        m_pDeviceTable->setEnabled(true);
    EnabledUpgradeCtrls(true);
    EnabledRefreshBtn(true);
    if (m_pProgressBar)
        m_pProgressBar->setTextVisible(false);
    // A quit that OnTerminateRequest put off during the upgrade is carried out here.
    if (m_bQuitAfterUpgrade)
        EndProgram();
}

void MainWidget::AddListRow(const QDevice* pDevice)
{
    if (!m_pDeviceTable || !pDevice)
        return;
    const int nRow = m_pDeviceTable->rowCount();
    m_pDeviceTable->insertRow(nRow);
    m_pDeviceTable->setRowHeight(nRow, 34);
    // Same order as the header labels in InitTableWidget.
    const QString texts[7] = {pDevice->m_strModelName, pDevice->m_strUserID, pDevice->m_strSerialNumber,
                              pDevice->m_strMacAddr, pDevice->m_strState, pDevice->m_strIPAddr,
                              pDevice->m_strFirmwareVersion};
    for (int i = 0; i < 7; ++i) {
        QTableWidgetItem* pItem = new (std::nothrow) QTableWidgetItem(texts[i]);
        // A failed allocation leaves this one cell empty and the rest of the row is still filled.
        if (!pItem)
            continue;
        if (i == 4) {
            // The default icon serves "In Use" and also an empty status text, which a device of
            // another transport has.
            QString strIcon = QStringLiteral(":/JAS_Firmware_Updator/Resources/notuse.png");
            if (texts[i] == tr("Free"))
                strIcon = QStringLiteral(":/JAS_Firmware_Updator/Resources/use.png");
            else if (texts[i] == tr("Unreachable"))
                strIcon = QStringLiteral(":/JAS_Firmware_Updator/Resources/notreach.png");
            pItem->setIcon(QIcon(strIcon));
        }
        // The table takes ownership of the item and deletes it when the row is removed.
        m_pDeviceTable->setItem(nRow, i, pItem);
    }
}

void MainWidget::UpdateListShow()
{
    if (!m_pDeviceTable || !m_pDeviceManager)
        return;
    m_pDeviceTable->clearContents();
    m_pDeviceTable->setRowCount(0);
    QVector<QDevice> devices;
    m_pDeviceManager->GetAllDevices(devices);
    for (const QDevice& device : devices)
        AddListRow(&device);
    m_pDeviceTable->selectRow(m_pDeviceManager->GetTheUpgradeDeviceNum());
}

bool MainWidget::IsUpgrading() const
{
    // The flag covers the time from the request until the end signal has been handled; the
    // thread's own answer also counts if it is still running outside that span.
    return m_bUpgrading || (m_pUpgradeThread && m_pUpgradeThread->IsRunning());
}

void MainWidget::EndProgram()
{
    // The scan ends before the program does; nothing else is pending.
    if (m_pRefreshThread)
        m_pRefreshThread->wait();
    // The end signal can be handled while the thread is still returning from run(), so even after
    // an upgrade this wait is needed.
    if (m_pUpgradeThread)
        m_pUpgradeThread->wait();
    // exit() only tells the event loop to stop; the code after this call still runs until control
    // returns to the loop.
    QCoreApplication::exit(0);
}

void MainWidget::OnTerminateRequest()
{
    if (IsUpgrading()) {
        // Besides putting off the exit, the flag blocks new scans and further message boxes;
        // OnEndUpgradeRhread then ends the program.
        m_bQuitAfterUpgrade = true;
        return;
    }
    EndProgram();
}

void MainWidget::closeEvent(QCloseEvent* pEvent)
{
    if (!m_pUpgradeThread || !pEvent)
        return;
    if (IsUpgrading()) {
        // Unlike OnTerminateRequest, a refused close is not remembered: the user has to close the
        // window again after the upgrade.
        pEvent->ignore();
        OnShowMsg(tr("Warning"), tr("Failed to close the window."), tr("The camera is upgrading."));
        return;
    }
    pEvent->accept();
    // If a scan is running, this blocks until it has ended.
    EndProgram();
}
