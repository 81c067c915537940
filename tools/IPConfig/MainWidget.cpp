/*
 * Drives a window that scans for cameras, lists them in a table and edits the IP settings and user
 * ID of the selected one. A refresh worker scans in the background; its end signal brings the
 * result back to the GUI thread, where the table is rebuilt and one row is selected again.
 * Selecting a row copies that camera out of the device manager, fills the edit and details panels,
 * and sets which controls its state allows. Saving, from the panel or from the modify dialog,
 * hands the worker a current and a modified copy of the camera. Scan and save share the manager,
 * so the buttons and slots test m_bSaveFinished and IsScanRunning() before new work starts.
 */
#include "MainWidget.h"

#include "QAddressCheck.h"
#include "QDeviceManager.h"
#include "QLineEditEx.h"
#include "QMessageBoxDlg.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QRadioButtonEx.h"
#include "QRefreshThread.h"
#include "QSaveThread.h"
#include "QSetIpAddrDlg.h"
#include "QStaticLabel.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An address field switches between kTextStyle and kInvalidStyle. setStyleSheet replaces the whole
// sheet, so the field carries one of the two at a time, not a mix.
const char* const kTextStyle = "color:#666666; font-size:13px; font-family:\"FZShuSong-Z01S\";";
const char* const kValueStyle = "color:#333333; font-size:13px; font-family:\"FZShuSong-Z01S\";";
const char* const kInvalidStyle = "color:red";

// strIcon is the base name of four images, one for each button state. "refresh" gives refresh.png,
// refresh_hov.png, refresh_sel.png and refresh_dis.png under the btn folder; the single arg() call
// fills every %1.
QString ToolButtonStyle(const QString& strIcon)
{
    const QString r = QStringLiteral(":/JAS/Resources/btn/") + strIcon;
    return QStringLiteral(
               "QPushButton{border:none; background:white; color:#666666; font-size:13px;"
               " font-family:\"FZShuSong-Z01S\"; text-align:left; padding-left:24px;"
               " background-image:url(%1.png); background-repeat:no-repeat; background-position:left center;}"
               "QPushButton:hover{color:#2C88E5; background-image:url(%1_hov.png);}"
               "QPushButton:pressed{background-image:url(%1_sel.png);}"
               "QPushButton:disabled{color:#EDEDED; background-image:url(%1_dis.png);}")
        .arg(r);
}

const char* const kTableStyle =
    "QTableWidget{color:#666666; font-size:13px; font-family:\"FZShuSong-Z01S\"; background:white;"
    " alternate-background-color:#f7f7f7; border:none;}"
    "QTableWidget::item:selected{color:#2C88E5; background:#d0e0f9;}"
    "QHeaderView::section{background:#879aad; color:white; font-size:13px;"
    " font-family:\"FZShuSong-Z01S\"; border:none; border-right:1px solid white; padding-left:4px;}"
    "QScrollBar:vertical{width:10px; background:transparent;}"
    "QScrollBar::handle:vertical{border-image:url(:/JAS/Resources/scrollbar/scrollbar.png);}"
    "QScrollBar::handle:vertical:hover{border-image:url(:/JAS/Resources/scrollbar/scrollbar_hov.png);}"
    "QScrollBar::handle:vertical:pressed{border-image:url(:/JAS/Resources/scrollbar/scrollbar_sel.png);}"
    "QScrollBar:horizontal{height:10px; background:transparent;}"
    "QScrollBar::handle:horizontal{border-image:url(:/JAS/Resources/scrollbar/scrollbar2.png);}"
    "QScrollBar::handle:horizontal:hover{border-image:url(:/JAS/Resources/scrollbar/scrollbar2_hov.png);}"
    "QScrollBar::handle:horizontal:pressed{border-image:url(:/JAS/Resources/scrollbar/scrollbar2_sel.png);}"
    "QScrollBar::add-line, QScrollBar::sub-line{width:0px; height:0px;}";

// The first 15 bytes of the UTF-8 form, never half a character: the
// camera's 16-byte name keeps its terminating zero.
QString CutUserId(const QString& strUserId)
{
    QByteArray bytes = strUserId.toUtf8();
    // The limit counts bytes, not characters: five 3-byte characters fit exactly, while a sixth
    // makes 18 bytes and goes on to the cut.
    if (bytes.size() <= 15)
        return strUserId;
    // bytes.at(nCut) is the first byte to be dropped. If it is a UTF-8 continuation byte
    // (10xxxxxx), the cut would split a character, so it moves back to that character's lead byte.
    // With 14 ASCII letters and one 2-byte character, byte 15 is a continuation, byte 14 is the
    // lead, and 14 bytes remain.
    int nCut = 15;
    while (nCut > 0 && (static_cast<unsigned char>(bytes.at(nCut)) & 0xC0) == 0x80)
        --nCut;
    bytes.truncate(nCut);
    return QString::fromUtf8(bytes);
}

// Uses the widget's size at the time of the call, so size it first. On a 1920x1080 desktop a
// 400x200 widget goes to (760, 440).
void CentreOnDesktop(QWidget* pWidget)
{
    const QRect desk = QApplication::desktop()->geometry();
    pWidget->move((desk.width() - pWidget->width()) / 2, (desk.height() - pWidget->height()) / 2);
}

} // namespace

MainWidget::MainWidget(QWidget* /*parent*/)
    : QMainWindowEx(nullptr, true)
{
    // Must exist before InitWidget(), which reads the list from it and hands it to the first scan.
    m_pDeviceManager = new QDeviceManager();
    if (InitWidget())
        setWindowFlags(Qt::FramelessWindowHint);
}

MainWidget::~MainWidget()
{
    // The workers report to this window: cut them off, let a running job
    // end, then release them before the manager they use.
    if (m_pRefreshThread) {
        // Disconnecting first keeps an end signal from calling a slot of a window that is being
        // torn down.
        disconnect(m_pRefreshThread, nullptr, this, nullptr);
        m_pRefreshThread->wait();
    }
    if (m_pSaveThread) {
        // SigShowMsg is a blocking connection: a worker that emits it waits for this thread, which
        // is about to sit in wait(). The disconnect therefore has to come before the wait.
        disconnect(m_pSaveThread, nullptr, this, nullptr);
        m_pSaveThread->wait();
    }
    // The dialog and both threads are created without a parent, so Qt does not delete them with
    // the window. Controls created as children of the window or of its groups need no delete here.
    delete m_pSetIpDlg;
    delete m_pSaveThread;
    delete m_pRefreshThread;
    delete m_pDeviceManager;
}

bool MainWidget::InitWidget()
{
    QString strTitle = tr("IP Configurator");
    SetTitleText(strTitle);
    resize(890, 650);
    // The order matters: InitSlots() connects objects that CreatCtrls() makes, and InitLayout()
    // arranges them. The first failure stops the chain, and no scan is started.
    if (!CreatCtrls() || !InitSlots() || !InitLayout())
        return false;
    // Draws the list the manager holds now, so the panels are in a defined state while the first
    // scan, started on the next line, is still running.
    UpdateListShow();
    OnBtnRefresh();
    return true;
}

bool MainWidget::CreatCtrls()
{
    m_pRefreshBtn = new QPushButtonEx(this);
    m_pRefreshBtn->setFixedSize(90, 26);
    m_pRefreshBtn->setShortcut(QKeySequence(Qt::Key_F5));
    m_pRefreshBtn->setStyleSheet(ToolButtonStyle(QStringLiteral("refresh")));
    m_pModifyBtn = new QPushButtonEx(this);
    m_pModifyBtn->setFixedSize(120, 26);
    m_pModifyBtn->setStyleSheet(ToolButtonStyle(QStringLiteral("forceip")));

    if (!InitTableWidget())
        return false;

    m_pSeparator = new QLabel(this);
    m_pSeparator->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    m_pEditGroup = new QGroupBox(this);
    // The three radios share one parent, which makes them mutually exclusive without a
    // QButtonGroup. Moving one to another parent would allow two to be checked at once.
    m_pStaticRadio = new QRadioButtonEx(m_pEditGroup);
    m_pDHCPRadio = new QRadioButtonEx(m_pEditGroup);
    m_pLLARadio = new QRadioButtonEx(m_pEditGroup);
    for (QRadioButtonEx* p : {m_pStaticRadio, m_pDHCPRadio, m_pLLARadio}) {
        // Appends to the sheet the control already carries instead of replacing it. The # selector
        // matches by object name, so the rule applies only to a widget named QRadioButtonEx.
        p->setStyleSheet(p->styleSheet() + QStringLiteral("#QRadioButtonEx{") + QString::fromLatin1(kTextStyle) + QStringLiteral("}"));
        p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    m_pIpLabel = new QStaticLabel(m_pEditGroup);
    m_pMaskLabel = new QStaticLabel(m_pEditGroup);
    m_pGatewayLabel = new QStaticLabel(m_pEditGroup);
    m_pUserIdLabel = new QStaticLabel(m_pEditGroup);
    for (QStaticLabel* p : {m_pIpLabel, m_pMaskLabel, m_pGatewayLabel, m_pUserIdLabel})
        p->setStyleSheet(QString::fromLatin1(kTextStyle));
    m_pIpEdit = new QLineEditEx(m_pEditGroup);
    m_pMaskEdit = new QLineEditEx(m_pEditGroup);
    m_pGatewayEdit = new QLineEditEx(m_pEditGroup);
    m_pUserIdEdit = new QLineEditEx(m_pEditGroup);
    for (QLineEditEx* p : {m_pIpEdit, m_pMaskEdit, m_pGatewayEdit, m_pUserIdEdit})
        p->setFixedHeight(20);
    // The user ID field is left out: its text is not validated, so its style is not switched
    // later.
    for (QLineEditEx* p : {m_pIpEdit, m_pMaskEdit, m_pGatewayEdit})
        p->setStyleSheet(QString::fromLatin1(kTextStyle));
    m_pSaveBtn = new QPushButtonExColor(m_pEditGroup);
    m_pSaveBtn->setFixedSize(90, 30);

    m_pDetailsGroup = new QGroupBox(this);
    m_pDetailsGroup->setStyleSheet(QStringLiteral("QGroupBox{") + QString::fromLatin1(kValueStyle) +
                                   QStringLiteral("}"));
    // Caption i and value i form row i of the details grid. SetDetailCaptions() and
    // ShowDetailedInfo() fill them by the same index, so a change of order has to be made in both.
    for (int i = 0; i < 8; ++i) {
        m_pCaptions[i] = new QStaticLabel(m_pDetailsGroup);
        m_pCaptions[i]->setStyleSheet(QString::fromLatin1(kTextStyle));
        m_pValues[i] = new QStaticLabel(m_pDetailsGroup);
        m_pValues[i]->setStyleSheet(QString::fromLatin1(kValueStyle));
        // Camera-supplied text: shown as it is, never as markup.
        m_pValues[i]->setTextFormat(Qt::PlainText);
    }

    // Only created here, so that InitSlots() can connect them. OnBtnRefresh() and StartSave()
    // start them after handing over their data.
    m_pRefreshThread = new QRefreshThread();
    m_pSaveThread = new QSaveThread();
    m_pSetIpDlg = new QSetIpAddrDlg(nullptr);
    // Sets the texts of the controls made above. It uses several of them without a null check, so
    // it has to come after all of them exist.
    RefreshWidgetInfo();
    return true;
}

bool MainWidget::InitTableWidget()
{
    m_pTable = new QTableWidget(this);
    // The column order is shared by the header labels in RefreshWidgetInfo() and the cells in
    // AddListRow(); change all three together.
    m_pTable->setColumnCount(8);
    const int widths[8] = {110, 100, 100, 120, 120, 120, 100, 80};
    for (int i = 0; i < 8; ++i)
        m_pTable->setColumnWidth(i, widths[i]);
    // The fixed widths add up to 850; the last column also takes whatever room is left beyond
    // that.
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setFixedHeight(34);
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTable->horizontalHeader()->setHighlightSections(false);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole-row, single selection lets currentRow() stand for the one camera that the panels and
    // the save work on.
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setShowGrid(false);
    m_pTable->setFrameShape(QFrame::NoFrame);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTable->setStyleSheet(QString::fromLatin1(kTableStyle));
    return true;
}

bool MainWidget::InitSlots()
{
    // Each connect() converts to false on failure, which ends the chain and makes InitWidget()
    // fail. The workers' signals are queued so that their slots run on the GUI thread, where
    // widgets may be touched. SigShowMsg blocks the worker until OnShowMsg() returns, so it must
    // not be emitted from the GUI thread: that would deadlock.
    return connect(m_pStaticRadio, &QRadioButton::clicked, this, &MainWidget::OnSelectStaticIp) &&
           connect(m_pDHCPRadio, &QRadioButton::clicked, this, &MainWidget::OnSelectDHCP) &&
           connect(m_pLLARadio, &QRadioButton::clicked, this, &MainWidget::OnSelectLLA) &&
           connect(m_pRefreshBtn, &QPushButton::clicked, this, &MainWidget::OnBtnRefresh) &&
           connect(m_pSaveBtn, &QPushButton::clicked, this, &MainWidget::OnBtnSave) &&
           connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &MainWidget::OnSelectItemChanged) &&
           connect(m_pTable, &QTableWidget::itemClicked, this, &MainWidget::OnItemClicked) &&
           connect(m_pIpEdit, &QLineEdit::textChanged, this, &MainWidget::OnIpAddrChanged) &&
           connect(m_pMaskEdit, &QLineEdit::textChanged, this, &MainWidget::OnSubnetMaskChanged) &&
           connect(m_pGatewayEdit, &QLineEdit::textChanged, this, &MainWidget::OnGatewayChanged) &&
           connect(m_pSetIpDlg, &QSetIpAddrDlg::SigSetIpDlgOk, this, &MainWidget::OnSetIpDlgBtnOk) &&
           connect(m_pSaveThread, &QSaveThread::SigEndThread, this, &MainWidget::OnEndSaveThread,
                   Qt::QueuedConnection) &&
           connect(m_pSaveThread, &QSaveThread::SigRefresh, this, &MainWidget::OnBtnRefresh,
                   Qt::QueuedConnection) &&
           connect(m_pRefreshThread, &QRefreshThread::SigEndThread, this, &MainWidget::OnEndRefreshThread,
                   Qt::QueuedConnection) &&
           connect(m_pModifyBtn, &QPushButton::clicked, this, &MainWidget::OnForceIpBtn) &&
           connect(m_pSaveThread, &QSaveThread::SigShowMsg, this, &MainWidget::OnShowMsg,
                   Qt::BlockingQueuedConnection);
}

// Margins and spacing are zero, so each gap in the window comes from an explicit addSpacing(). The
// layout has no parent yet; the caller must add it to another layout or set it on a widget, which
// then owns it.
QBoxLayout* MainWidget::createLayout(Qt::Orientation orientation)
{
    QBoxLayout* pLayout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout())
                                                        : static_cast<QBoxLayout*>(new QVBoxLayout());
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    return pLayout;
}

bool MainWidget::InitLayout()
{
    if (!m_pRefreshBtn || !m_pModifyBtn || !m_pTable || !m_pSeparator || !m_pEditGroup || !m_pSaveBtn ||
        !m_pDetailsGroup || !m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit || !m_pUserIdEdit)
        return false;

    QBoxLayout* pButtons = createLayout(Qt::Horizontal);
    pButtons->addWidget(m_pRefreshBtn);
    pButtons->addWidget(m_pModifyBtn);
    pButtons->addStretch();

    // Edit panel.
    QBoxLayout* pRow1 = createLayout(Qt::Horizontal);
    pRow1->addSpacing(10);
    pRow1->addWidget(m_pStaticRadio);
    pRow1->addStretch();
    // Captions and edits are two parallel columns, so the three edits share one left edge. Both
    // must list address, mask and gateway in the same order.
    QBoxLayout* pCaptions = createLayout(Qt::Vertical);
    pCaptions->addWidget(m_pIpLabel);
    pCaptions->addWidget(m_pMaskLabel);
    pCaptions->addWidget(m_pGatewayLabel);
    QBoxLayout* pEdits = createLayout(Qt::Vertical);
    pEdits->addWidget(m_pIpEdit);
    pEdits->addWidget(m_pMaskEdit);
    pEdits->addWidget(m_pGatewayEdit);
    QBoxLayout* pRow2 = createLayout(Qt::Horizontal);
    pRow2->addSpacing(20);
    pRow2->addLayout(pCaptions);
    pRow2->addSpacing(5);
    pRow2->addLayout(pEdits);
    pRow2->addSpacing(5);
    QBoxLayout* pRow3 = createLayout(Qt::Horizontal);
    pRow3->addSpacing(10);
    pRow3->addWidget(m_pDHCPRadio);
    pRow3->addStretch();
    QBoxLayout* pRow4 = createLayout(Qt::Horizontal);
    pRow4->addSpacing(10);
    pRow4->addWidget(m_pLLARadio);
    pRow4->addStretch();
    QBoxLayout* pRow5 = createLayout(Qt::Horizontal);
    pRow5->addSpacing(20);
    pRow5->addWidget(m_pUserIdLabel);
    pRow5->addWidget(m_pUserIdEdit);
    pRow5->addStretch();
    QBoxLayout* pRow6 = createLayout(Qt::Horizontal);
    pRow6->addSpacing(20);
    pRow6->addWidget(m_pSaveBtn);
    pRow6->addStretch();
    QBoxLayout* pEditColumn = createLayout(Qt::Vertical);
    for (QBoxLayout* p : {pRow1, pRow2, pRow3, pRow4, pRow5, pRow6})
        pEditColumn->addLayout(p);
    m_pEditGroup->setLayout(pEditColumn);

    // Details panel.
    auto* pGrid = new QGridLayout();
    pGrid->setContentsMargins(10, 5, 0, 5);
    pGrid->setSpacing(0);
    for (int i = 0; i < 8; ++i) {
        pGrid->addWidget(m_pCaptions[i], i, 0);
        pGrid->addWidget(m_pValues[i], i, 1);
    }
    pGrid->setColumnStretch(0, 1);
    pGrid->setColumnStretch(1, 4);
    m_pDetailsGroup->setLayout(pGrid);

    QBoxLayout* pBottomRow = createLayout(Qt::Horizontal);
    pBottomRow->addSpacing(10);
    pBottomRow->addWidget(m_pEditGroup, 1);
    pBottomRow->addSpacing(10);
    pBottomRow->addWidget(m_pDetailsGroup, 2);
    pBottomRow->addSpacing(10);
    auto* pBottom = new QWidget(this);
    // The bottom panels have a fixed height, so extra window height goes to the table.
    pBottom->setFixedHeight(300);
    pBottom->setLayout(pBottomRow);

    auto* pMain = new QVBoxLayout();
    pMain->setContentsMargins(10, 10, 10, 10);
    pMain->addLayout(pButtons);
    pMain->addWidget(m_pTable);
    pMain->addWidget(m_pSeparator);
    pMain->addSpacing(10);
    pMain->addWidget(pBottom);
    pMain->addSpacing(10);
    SetLayoutEx(pMain);
    return true;
}

void MainWidget::SetDetailCaptions()
{
    // Same order as the values in ShowDetailedInfo(). It runs again for each device shown because
    // ShowNoDevices() clears the captions.
    const QString captions[8] = {tr("Model Name:"),      tr("Device User ID:"), tr("Serial Number:"),
                                 tr("MAC Address:"),     tr("IP Configurator:"), tr("IP Address:"),
                                 tr("Subnet Mask:"),     tr("Default Gateway:")};
    for (int i = 0; i < 8; ++i) {
        if (m_pCaptions[i])
            m_pCaptions[i]->setText(captions[i]);
    }
}

// tr() looks the text up at the time of the call, so running this again after a language change is
// enough to retranslate the fixed texts. Text that comes from the devices is not touched here.
void MainWidget::RefreshWidgetInfo()
{
    QString strTitle = tr("IP Configurator");
    SetTitleText(strTitle);
    if (!m_pRefreshBtn || !m_pTable || !m_pSaveBtn)
        return;
    m_pRefreshBtn->setText(tr("Refresh"));
    m_pModifyBtn->setText(tr("Modify IP"));
    m_pSaveBtn->setText(tr("Save"));
    m_pStaticRadio->setText(tr("Static IP"));
    m_pDHCPRadio->setText(tr("DHCP"));
    m_pLLARadio->setText(tr("LLA"));
    m_pIpLabel->setText(tr("IP Address:"));
    m_pMaskLabel->setText(tr("Subnet Mask:"));
    m_pGatewayLabel->setText(tr("Default Gateway:"));
    m_pUserIdLabel->setText(tr("Device User ID:"));
    m_pTable->setHorizontalHeaderLabels({tr("Model Name"), tr("Device User ID"), tr("Serial Number"),
                                         tr("MAC Address"), tr("Status"), tr("IP Configuration"),
                                         tr("IP Address"), tr("Subnet Mask")});
    SetDetailCaptions();
}

// ---- switches --------------------------------------------------------------

void MainWidget::EnabledIPAddr(bool bEnable)
{
    if (m_pIpLabel && m_pIpEdit) {
        m_pIpLabel->setEnabled(bEnable);
        m_pIpEdit->setEnabled(bEnable);
    }
}

void MainWidget::EnabledSubMask(bool bEnable)
{
    if (m_pMaskLabel && m_pMaskEdit) {
        m_pMaskLabel->setEnabled(bEnable);
        m_pMaskEdit->setEnabled(bEnable);
    }
}

void MainWidget::EnabledGateway(bool bEnable)
{
    if (m_pGatewayLabel && m_pGatewayEdit) {
        m_pGatewayLabel->setEnabled(bEnable);
        m_pGatewayEdit->setEnabled(bEnable);
    }
}

// Switches the three address rows together. SetEnableCtrls() uses the single switches when only
// the address may be edited.
void MainWidget::EnabledStaticIPCtrls(bool bEnable)
{
    EnabledIPAddr(bEnable);
    EnabledSubMask(bEnable);
    EnabledGateway(bEnable);
}

void MainWidget::EnabledRadio(bool bEnable)
{
    if (m_pStaticRadio && m_pDHCPRadio && m_pLLARadio) {
        m_pStaticRadio->setEnabled(bEnable);
        m_pDHCPRadio->setEnabled(bEnable);
        m_pLLARadio->setEnabled(bEnable);
    }
}

void MainWidget::EnabledUserIDEdit(bool bEnable)
{
    if (m_pUserIdLabel && m_pUserIdEdit) {
        m_pUserIdLabel->setEnabled(bEnable);
        m_pUserIdEdit->setEnabled(bEnable);
    }
}

// A plain switch that decides nothing. The next UpdateActionBtns() overrides what is set here, so
// a lasting change has to go through the flags which that method reads.
void MainWidget::EnabledSaveBtn(bool bEnable)
{
    if (m_pSaveBtn)
        m_pSaveBtn->setEnabled(bEnable);
}

// UpdateActionBtns() does not cover this button. The slots that start or end a scan or a save set
// it themselves.
void MainWidget::EnabledRefreshBtn(bool bEnable)
{
    if (m_pRefreshBtn)
        m_pRefreshBtn->setEnabled(bEnable);
}

void MainWidget::EnabledEditIPBtn(bool bEnable)
{
    if (m_pModifyBtn)
        m_pModifyBtn->setEnabled(bEnable);
}

bool MainWidget::IsScanRunning() const
{
    return m_pRefreshThread && m_pRefreshThread->IsBusy();
}

void MainWidget::UpdateActionBtns()
{
    // While a scan runs the table still shows the previous list, and while a
    // save runs the worker must not be handed new data.
    const bool bIdle = m_bSaveFinished && !IsScanRunning();
    // The three entry flags count only while Static IP is checked. With DHCP checked, a false
    // m_bIpValid left over from the address field does not hold Save back.
    const bool bStatic = m_pStaticRadio && m_pStaticRadio->isChecked();
    const bool bEntriesOk = !bStatic || (m_bIpValid && m_bMaskValid && m_bGatewayValid);
    EnabledSaveBtn(bIdle && m_bSaveAllowed && bEntriesOk);
    EnabledEditIPBtn(bIdle && m_bModifyAllowed);
}

// ---- validation ------------------------------------------------------------

void MainWidget::SetAddressValid(QLineEditEx* pEdit, bool& bFlag, bool bValid)
{
    if (!pEdit)
        return;
    // Replaces the whole sheet, so going back to valid restores colour, size and font in one step.
    pEdit->setStyleSheet(QString::fromLatin1(bValid ? kTextStyle : kInvalidStyle));
    // The flag has to be stored before UpdateActionBtns() runs, since that method reads it to
    // decide about Save.
    bFlag = bValid;
    UpdateActionBtns();
}

// textChanged fires for setText() as well as for typing, so the flag also follows the addresses
// filled in when a device is shown.
void MainWidget::OnIpAddrChanged(QString text)
{
    SetAddressValid(m_pIpEdit, m_bIpValid, QAddressCheck::CheckIpAble(text));
}

void MainWidget::OnSubnetMaskChanged(QString text)
{
    SetAddressValid(m_pMaskEdit, m_bMaskValid, QAddressCheck::CheckSubnetMask(text));
}

void MainWidget::OnGatewayChanged(QString text)
{
    SetAddressValid(m_pGatewayEdit, m_bGatewayValid, QAddressCheck::CheckGatewayAble(text));
}

// ---- showing a device ------------------------------------------------------

void MainWidget::SetEnableCtrls(QDevice* pDevice)
{
    if (!pDevice || !m_pStaticRadio)
        return;
    // Reads the radio as it stands, so the device has to be shown first; otherwise the rules would
    // be worked out for the previous camera's radio.
    const bool bStatic = m_pStaticRadio->isChecked();
    // The state is compared with translated text, so it matches only if the device's string was
    // made in the language now in use.
    if (pDevice->m_strState == tr("Free")) {
        EnabledRadio(true);
        EnabledUserIDEdit(true);
        EnabledStaticIPCtrls(bStatic);
        m_bSaveAllowed = true;
        m_bModifyAllowed = true;
    } else if (pDevice->m_strState == tr("Unreachable")) {
        // An unreachable camera can only be given a new address: mask, gateway, mode and user ID
        // are locked. If its radio is not on Static IP there is nothing to edit, and Save stays
        // off while Modify IP remains on.
        EnabledRadio(false);
        EnabledUserIDEdit(false);
        EnabledIPAddr(bStatic);
        EnabledSubMask(false);
        EnabledGateway(false);
        m_bSaveAllowed = bStatic;
        m_bModifyAllowed = true;
    } else if (pDevice->m_strState == tr("In Use")) {
        // Nothing can be edited and both actions are off while the camera is in use.
        EnabledRadio(false);
        EnabledUserIDEdit(false);
        EnabledStaticIPCtrls(false);
        m_bSaveAllowed = false;
        m_bModifyAllowed = false;
    } else {
        // Any other state, such as an empty one, leaves controls and flags as they were for the
        // previous device.
        return;
    }
    UpdateActionBtns();
}

void MainWidget::ShowDeviceInfo(QDevice* pDevice)
{
    if (!pDevice)
        return;
    // Fills the panels only. The caller runs SetEnableCtrls() afterwards, because the radio chosen
    // here decides which fields are enabled.
    SelectRadioCtrl(pDevice);
    ShowDeviceUserId(pDevice);
    ShowDetailedInfo(pDevice);
}

void MainWidget::SelectRadioCtrl(QDevice* pDevice)
{
    if (!pDevice || !m_pStaticRadio || !m_pIpEdit)
        return;
    if (pDevice->m_strIPConfig == tr("Static IP")) {
        // setChecked() does not emit clicked(), so the OnSelect slots do not run and the address
        // fields are filled directly here.
        m_pStaticRadio->setChecked(true);
        m_pIpEdit->setText(pDevice->m_strIPAddr);
        m_pMaskEdit->setText(pDevice->m_strSubnetMask);
        m_pGatewayEdit->setText(pDevice->m_strGateway);
    } else {
        // Whatever is neither Static IP nor DHCP is shown as LLA, an empty text included.
        if (pDevice->m_strIPConfig == tr("DHCP"))
            m_pDHCPRadio->setChecked(true);
        else
            m_pLLARadio->setChecked(true);
        // The camera has no static address to show, so the fields get a proposal for the case that
        // the user switches to Static IP.
        ShowHostIp(*pDevice);
    }
}

void MainWidget::ShowHostIp(const QDevice& device)
{
    if (!m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit)
        return;
    // Takes the first three octets from the top bytes and drops the lowest one. 0xC0A80114 gives
    // 192, 168 and 1: the address field becomes "192.168.1." for the user to complete, and the
    // gateway 192.168.1.254.
    const unsigned int h = static_cast<unsigned int>(device.GetNetExport());
    const unsigned int a = h >> 24, b = (h >> 16) & 255, c = (h >> 8) & 255;
    m_pIpEdit->setText(QString::asprintf("%u.%u.%u.", a, b, c));
    m_pMaskEdit->setText(QStringLiteral("255.255.255.0"));
    m_pGatewayEdit->setText(QString::asprintf("%u.%u.%u.254", a, b, c));
}

void MainWidget::ShowDeviceUserId(QDevice* pDevice)
{
    if (pDevice && m_pUserIdEdit)
        m_pUserIdEdit->setText(pDevice->m_strUserID);
}

void MainWidget::ShowDetailedInfo(QDevice* pDevice)
{
    if (!pDevice || !m_pDetailsGroup)
        return;
    // The two-argument arg() replaces both markers in one pass, so a user ID that itself contains
    // "%2" is shown unchanged. Chained calls would insert the serial number into it.
    m_pDetailsGroup->setTitle(QStringLiteral("%1(%2)").arg(pDevice->m_strUserID, pDevice->m_strSerialNumber));
    SetDetailCaptions();
    // Same order as the captions. Unlike the table, this list has the gateway and leaves out the
    // state.
    const QString values[8] = {pDevice->m_strModelName, pDevice->m_strUserID,   pDevice->m_strSerialNumber,
                               pDevice->m_strMacAddr,   pDevice->m_strIPConfig, pDevice->m_strIPAddr,
                               pDevice->m_strSubnetMask, pDevice->m_strGateway};
    for (int i = 0; i < 8; ++i) {
        if (m_pValues[i])
            m_pValues[i]->setText(values[i]);
    }
}

// Does not report whether a device was found; without a current row, the index passed on is -1.
// This suits the display slots, while OnBtnSave() and OnForceIpBtn() call GetOneDevice()
// themselves and stop when it returns false.
void MainWidget::FetchCurrentDevice(QDevice& device)
{
    if (m_pTable && m_pDeviceManager)
        m_pDeviceManager->GetOneDevice(m_pTable->currentRow(), device);
}

// ---- row and radio slots ---------------------------------------------------

void MainWidget::OnSelectItemChanged()
{
    // Works on a local copy, so nothing shown or typed changes the manager's list.
    QDevice device;
    FetchCurrentDevice(device);
    ShowDeviceInfo(&device);
    SetEnableCtrls(&device);
}

void MainWidget::OnItemClicked(QTableWidgetItem* pitem)
{
    if (!m_pDeviceManager)
        return;
    QDevice device;
    // Clicking the row that is already selected emits no selection change. This slot still fills
    // the panels again, which replaces unsaved typing with the camera's own values.
    const int nRow = (pitem && pitem->tableWidget()) ? pitem->row() : -1;
    m_pDeviceManager->GetOneDevice(nRow, device);
    SetEnableCtrls(&device);
    ShowDeviceInfo(&device);
    // Showing the device may have changed the radio: the rules follow it.
    SetEnableCtrls(&device);
}

void MainWidget::OnSelectStaticIp()
{
    QDevice device;
    FetchCurrentDevice(device);
    // A camera that is already static gets its own address back; any other gets a proposal from
    // ShowHostIp().
    if (device.m_strIPConfig == tr("Static IP")) {
        if (m_pIpEdit) {
            m_pIpEdit->setText(device.m_strIPAddr);
            m_pMaskEdit->setText(device.m_strSubnetMask);
            m_pGatewayEdit->setText(device.m_strGateway);
        }
    } else {
        ShowHostIp(device);
    }
    SetEnableCtrls(&device);
    // setText() with an unchanged text emits no textChanged, so the address is checked explicitly
    // to bring its flag and colour up to date.
    if (m_pIpEdit)
        OnIpAddrChanged(m_pIpEdit->text());
}

void MainWidget::OnSelectDHCP()
{
    QDevice device;
    FetchCurrentDevice(device);
    SetEnableCtrls(&device);
    // SetEnableCtrls() returns early for a state it does not know; the address rows are switched
    // off here in that case too.
    EnabledStaticIPCtrls(false);
    UpdateActionBtns();
}

void MainWidget::OnSelectLLA()
{
    // Neither mode needs address entries, so the rules are the same. OnBtnSave() tells the two
    // apart by the radio.
    OnSelectDHCP();
}

// ---- refresh ---------------------------------------------------------------

void MainWidget::OnBtnRefresh()
{
    if (!m_pTable || !m_pRefreshThread)
        return;
    EnabledRefreshBtn(false);
    // Also called at start-up, after a language change and by the save worker's SigRefresh, so a
    // scan may already be running. It is then left to finish, and its end signal turns the button
    // on again.
    if (!m_pRefreshThread->IsBusy()) {
        m_pRefreshThread->SetThreadInfo(m_pDeviceManager);
        m_pRefreshThread->start();
    }
    UpdateActionBtns();
    m_pTable->setFocus();
}

void MainWidget::OnEndRefreshThread()
{
    // The end signal comes just before the thread returns.
    if (m_pRefreshThread)
        m_pRefreshThread->wait();
    UpdateListShow();
    // If a save is still running, Refresh stays off and OnEndSaveThread() turns it on. Whichever
    // of the two ends last enables the button.
    EnabledRefreshBtn(m_bSaveFinished);
    UpdateActionBtns();
}

void MainWidget::UpdateListShow()
{
    if (!m_pDeviceManager || !m_pTable)
        return;
    // The scan's result becomes the list here, on this thread, together with
    // the table: a row always names the camera it shows.
    m_pDeviceManager->ApplyScanResult();
    QVector<QDevice> devices;
    m_pDeviceManager->GetAllDevices(devices);
    // Read after the new list has been applied, because it is used as a row of that list.
    const int nSelect = m_pDeviceManager->GetTheOperaDevice();

    // Without this, clearing and refilling the table could call OnSelectItemChanged() while the
    // rows do not yet match the manager's list.
    m_pTable->blockSignals(true);
    m_pTable->clearSelection();
    m_pTable->setRowCount(0);
    // Rows are added in list order, and the row number is later passed to GetOneDevice() as the
    // index. Sorting the table on its own would make a row name the wrong camera.
    for (QDevice& device : devices)
        AddListRow(&device);
    m_pTable->blockSignals(false);

    if (devices.isEmpty()) {
        ShowNoDevices();
        return;
    }
    // The selection was cleared: selecting the row shows its camera
    // (OnSelectItemChanged).
    m_pTable->selectRow(nSelect);
}

void MainWidget::ShowNoDevices()
{
    if (m_pStaticRadio)
        m_pStaticRadio->setChecked(true);
    if (m_pDetailsGroup)
        m_pDetailsGroup->setTitle(QString());
    for (int i = 0; i < 8; ++i) {
        if (m_pCaptions[i])
            m_pCaptions[i]->clear();
        if (m_pValues[i])
            m_pValues[i]->clear();
    }
    EnabledRadio(false);
    EnabledUserIDEdit(false);
    EnabledStaticIPCtrls(false);
    // Clearing the flags, not just the buttons, keeps Save and Modify IP off when a later
    // UpdateActionBtns() works them out again.
    m_bSaveAllowed = false;
    m_bModifyAllowed = false;
    UpdateActionBtns();
}

void MainWidget::AddListRow(QDevice* pDevice)
{
    if (!pDevice || !m_pTable)
        return;
    const int nRow = m_pTable->rowCount();
    m_pTable->insertRow(nRow);
    m_pTable->setRowHeight(nRow, 37);
    // Same order as the header labels. Index 4 is the state, which gets the icon below.
    const QString cells[8] = {pDevice->m_strModelName, pDevice->m_strUserID,   pDevice->m_strSerialNumber,
                              pDevice->m_strMacAddr,   pDevice->m_strState,    pDevice->m_strIPConfig,
                              pDevice->m_strIPAddr,    pDevice->m_strSubnetMask};
    for (int i = 0; i < 8; ++i) {
        auto* pItem = new QTableWidgetItem(cells[i]);
        pItem->setFlags(pItem->flags() & ~Qt::ItemIsEditable);
        if (i == 4) {
            // The default icon stands for every state other than Free and Unreachable.
            QString strIcon = QStringLiteral(":/JAS/Resources/notuse.png");
            if (pDevice->m_strState == tr("Free"))
                strIcon = QStringLiteral(":/JAS/Resources/use.png");
            else if (pDevice->m_strState == tr("Unreachable"))
                strIcon = QStringLiteral(":/JAS/Resources/notreach.png");
            pItem->setIcon(QIcon(strIcon));
        }
        // The table takes ownership of the item; setRowCount(0) in the next rebuild deletes it.
        m_pTable->setItem(nRow, i, pItem);
    }
}

// ---- save and modify -------------------------------------------------------

void MainWidget::StartSave(const QDevice& current, const QDevice& modified)
{
    // Turned off directly, as m_bSaveFinished still reads true at this point. Once it is false,
    // UpdateActionBtns() keeps Save and Modify IP off even if an address field changes during the
    // save.
    EnabledSaveBtn(false);
    EnabledRefreshBtn(false);
    EnabledEditIPBtn(false);
    // A worker that has reported its end may not have returned yet.
    m_pSaveThread->wait();
    // Must follow the wait: a worker that is still returning could otherwise see its data
    // replaced. On a thread that was never started, wait() returns at once.
    m_pSaveThread->SetThreadInfo(m_pDeviceManager, current, modified);
    m_bSaveFinished = false;
    m_pSaveThread->start();
}

void MainWidget::OnBtnSave()
{
    if (!m_pTable || !m_pDeviceManager || !m_pUserIdEdit || !m_pSaveThread || !m_pStaticRadio ||
        !m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit)
        return;
    // One save at a time, never while the list is being rebuilt.
    if (!m_bSaveFinished || IsScanRunning())
        return;
    QDevice current;
    if (!m_pDeviceManager->GetOneDevice(m_pTable->currentRow(), current))
        return;
    // Starting from a copy keeps the fields that the panel does not edit. For DHCP and LLA the
    // camera's present address, mask and gateway also stay in the modified copy.
    QDevice modified = current;
    if (m_pStaticRadio->isChecked()) {
        // What is forced is what was checked, in one canonical form.
        if (!QAddressCheck::CheckIpAble(m_pIpEdit->text()) ||
            !QAddressCheck::CheckSubnetMask(m_pMaskEdit->text()) ||
            !QAddressCheck::CheckGatewayAble(m_pGatewayEdit->text()))
            return;
        modified.m_strIPConfig = tr("Static IP");
        modified.m_strIPAddr = QAddressCheck::Canonical(m_pIpEdit->text());
        modified.m_strSubnetMask = QAddressCheck::Canonical(m_pMaskEdit->text());
        modified.m_strGateway = QAddressCheck::Canonical(m_pGatewayEdit->text());
    } else {
        modified.m_strIPConfig = m_pDHCPRadio->isChecked() ? tr("DHCP") : tr("LLA");
    }
    // Applies in all three modes, so a save can change the user ID alone.
    modified.m_strUserID = CutUserId(m_pUserIdEdit->text());
    StartSave(current, modified);
}

void MainWidget::OnForceIpBtn()
{
    if (!m_pTable || !m_pDeviceManager || !m_pSetIpDlg)
        return;
    if (!m_bSaveFinished || IsScanRunning())
        return;
    QDevice device;
    if (!m_pDeviceManager->GetOneDevice(m_pTable->currentRow(), device))
        return;
    // The dialog keeps this device, and OnSetIpDlgBtnOk() asks for it again. It has to be set
    // before exec(), which returns only after the dialog closes.
    m_pSetIpDlg->SetCurDevice(device);
    CentreOnDesktop(m_pSetIpDlg);
    m_pSetIpDlg->exec();
}

void MainWidget::OnSetIpDlgBtnOk()
{
    if (!m_pTable || !m_pDeviceManager || !m_pSetIpDlg || !m_pSaveThread)
        return;
    // A late answer while a save runs is dropped: the worker is busy.
    if (!m_bSaveFinished)
        return;
    // The camera the dialog was opened for, whatever row is current now.
    QDevice current;
    m_pSetIpDlg->GetCurDevice(current);
    // Without device information there is no camera to write to, so the answer is dropped.
    if (!current.GetDeviceInfo())
        return;
    // Filled from the current device first, so whatever the dialog leaves alone keeps its present
    // value.
    QDevice modified = current;
    m_pSetIpDlg->GetModifiedDevice(modified);
    StartSave(current, modified);
}

void MainWidget::OnEndSaveThread()
{
    // Set first, because UpdateActionBtns() reads it to decide whether the window is idle.
    m_bSaveFinished = true;
    // The worker asked for a scan just before: its end applies the rules to
    // the re-selected camera. Without one, the current camera's rules hold.
    EnabledRefreshBtn(!IsScanRunning());
    UpdateActionBtns();
}

void MainWidget::OnShowMsg(QString strTitle, QString strContent)
{
    // The worker that emitted the message is blocked until this slot returns, so the save goes on
    // only after the box is closed.
    QMessageBoxDlg box(this, strTitle, strContent, false);
    CentreOnDesktop(&box);
    box.exec(false);
}

// ---- events ----------------------------------------------------------------

void MainWidget::changeEvent(QEvent* pEvent)
{
    QMainWindowEx::changeEvent(pEvent);
    // The table pointer serves as the sign that the controls exist; change events can arrive while
    // the base class is still being set up.
    if (pEvent && pEvent->type() == QEvent::LanguageChange && m_pTable) {
        RefreshWidgetInfo();
        // States and IP modes are compared with tr() texts. Strings stored under the former
        // language may match none of them, so the list is read again.
        OnBtnRefresh();
    }
}

void MainWidget::keyPressEvent(QKeyEvent* pEvent)
{
    if (!pEvent)
        return;
    if (pEvent->key() != Qt::Key_Return && pEvent->key() != Qt::Key_Enter)
        return;
    QWidget* pFocus = QApplication::focusWidget();
    // Enter saves only from the three address fields. The user ID field is not among them, so
    // Enter there does nothing.
    const bool bAddressEdit = pFocus && (pFocus == m_pIpEdit || pFocus == m_pMaskEdit || pFocus == m_pGatewayEdit);
    // Only what Save itself would accept: never an invalid address.
    if (bAddressEdit && m_bSaveFinished && m_pSaveBtn && m_pSaveBtn->isEnabled())
        OnBtnSave();
}
