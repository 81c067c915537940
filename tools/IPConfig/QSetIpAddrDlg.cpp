/*
 * Drives a dialog that edits one camera's address, mask and gateway. SetCurDevice() fills the
 * edits and keeps the loaded strings as the baseline; a text change updates the validity flag of
 * its edit, and the three flags together with the ping state decide whether OK is enabled. OK
 * accepts a mask or gateway change at once, while a changed address first goes to the ping thread,
 * whose queued end signal brings control back to OnPingThreadEnd(). A serial number ties that
 * answer to its request, so hiding the dialog cancels it. GetModifiedDevice() hands out the
 * entries in canonical form.
 */
#include "QSetIpAddrDlg.h"

#include "QAddressCheck.h"
#include "QLineEditEx.h"
#include "QMessageBoxDlg.h"
#include "QPingThread.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const kLabelStyle = "color:#666666; font-size:14px; font-family:\"Segoe UI\";";
const char* const kInfoStyle = "color:#333333; font-size:14px; font-family:\"Segoe UI\";";
}

// The parent is ignored: the window is created without one, so no parent deletes it and its
// creator has to.
QSetIpAddrDlg::QSetIpAddrDlg(QWidget* /*parent*/)
    : QMainWindowEx(nullptr, false)
{
    // Must exist before InitWidget(), because InitSlots() connects to its end signal.
    m_pPingThread = new QPingThread();
    if (InitWidget())
        setWindowFlags(Qt::FramelessWindowHint);
}

QSetIpAddrDlg::~QSetIpAddrDlg()
{
    // The ping thread reports to this dialog: it ends first.
    if (m_pPingThread) {
        // Disconnecting comes before the wait, so an end signal sent during it no longer reaches
        // this half-destroyed dialog. The wait then blocks until run() has returned, since a
        // QThread must not be deleted while it runs; for a thread that was never started it
        // returns at once.
        disconnect(m_pPingThread, nullptr, this, nullptr);
        m_pPingThread->wait();
        delete m_pPingThread;
        m_pPingThread = nullptr;
    }
}

bool QSetIpAddrDlg::InitWidget()
{
    QString strTitle = tr("Modify IP Address");
    SetTitleText(strTitle);
    resize(320, 370);
    setFixedWidth(300);
    // The order matters: the slots and the layout both use the widgets CreatCtrls() makes. The
    // chain stops at the first step that returns false, and the constructor then leaves the window
    // flags alone.
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QSetIpAddrDlg::CreatCtrls()
{
    m_pInfoLabel = new QLabel(this);
    m_pInfoLabel->setTextFormat(Qt::RichText);
    m_pInfoLabel->setStyleSheet(QString::fromLatin1(kInfoStyle));
    // The fallback font is wider than the one the text was laid out for.
    m_pInfoLabel->setWordWrap(true);
    m_pRangeLabel = new QLabel(this);
    m_pRangeLabel->setTextFormat(Qt::RichText);
    m_pRangeLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    m_pIpLabel = new QLabel(this);
    m_pMaskLabel = new QLabel(this);
    m_pGatewayLabel = new QLabel(this);
    for (QLabel* p : {m_pIpLabel, m_pMaskLabel, m_pGatewayLabel})
        p->setStyleSheet(QString::fromLatin1(kLabelStyle));
    m_pIpEdit = new QLineEditEx(this);
    m_pMaskEdit = new QLineEditEx(this);
    m_pGatewayEdit = new QLineEditEx(this);
    m_pOkBtn = new QPushButtonExColor(this);
    m_pOkBtn->setFixedSize(90, 30);
    m_pCancelBtn = new QPushButtonEx(this);
    m_pCancelBtn->setFixedSize(90, 30);
    // Sets the captions only now, because RefreshWidgetInfo() returns early while the widgets it
    // tests are still null.
    RefreshWidgetInfo();
    return true;
}

bool QSetIpAddrDlg::InitSlots()
{
    // A failed connect() converts to false and ends the chain. textChanged also fires for
    // setText(), so entries loaded by code pass the same checks as typed ones. The ping signal is
    // queued so that its slot runs in the dialog's thread, where widgets may be touched.
    return connect(m_pIpEdit, &QLineEdit::textChanged, this, &QSetIpAddrDlg::OnIpAddrChanged) &&
           connect(m_pMaskEdit, &QLineEdit::textChanged, this, &QSetIpAddrDlg::OnSubnetMaskChanged) &&
           connect(m_pGatewayEdit, &QLineEdit::textChanged, this, &QSetIpAddrDlg::OnGatewayChanged) &&
           connect(m_pOkBtn, &QPushButton::clicked, this, &QSetIpAddrDlg::OnOkBtn) &&
           connect(m_pCancelBtn, &QPushButton::clicked, this, &QSetIpAddrDlg::OnCancelBtn) &&
           connect(m_pPingThread, &QPingThread::SigEndThread, this, &QSetIpAddrDlg::OnPingThreadEnd,
                   Qt::QueuedConnection);
}

bool QSetIpAddrDlg::InitLayout()
{
    // Captions and edits are separate columns, so a caption stands beside its edit only because
    // both columns are filled in the same order. A new row has to be added to both.
    auto* pCaptions = new QVBoxLayout();
    pCaptions->addWidget(m_pIpLabel);
    pCaptions->addWidget(m_pMaskLabel);
    pCaptions->addWidget(m_pGatewayLabel);
    auto* pEdits = new QVBoxLayout();
    pEdits->addWidget(m_pIpEdit);
    pEdits->addWidget(m_pMaskEdit);
    pEdits->addWidget(m_pGatewayEdit);
    auto* pEntries = new QHBoxLayout();
    pEntries->addStretch(1);
    pEntries->addLayout(pCaptions);
    pEntries->addLayout(pEdits);
    pEntries->addStretch(2);

    auto* pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    pButtons->addWidget(m_pOkBtn);
    pButtons->addStretch(2);
    pButtons->addWidget(m_pCancelBtn);
    pButtons->addStretch(1);

    auto* pMain = new QVBoxLayout();
    pMain->addStretch(1);
    pMain->addWidget(m_pInfoLabel);
    pMain->addWidget(m_pRangeLabel);
    pMain->addStretch(3);
    pMain->addLayout(pEntries);
    pMain->addStretch(1);
    pMain->addLayout(pButtons);
    SetLayoutEx(pMain);
    return true;
}

// Runs once while the widgets are created and again on each language change, so it sets captions
// only and leaves the entries as they are.
void QSetIpAddrDlg::RefreshWidgetInfo()
{
    QString strTitle = tr("Modify IP Address");
    SetTitleText(strTitle);
    if (!m_pInfoLabel || !m_pIpLabel || !m_pOkBtn || !m_pCancelBtn)
        return;
    m_pInfoLabel->setText(
        tr("<p style='margin:10px; margin-left: 35px'>If the camera IP is not static IP address,</p>"
           "<p style='margin:10px'> the subnet mask and default gateway cannot</p>"
           "<p style='margin:10px'>be modified.</p>"));
    m_pIpLabel->setText(tr("IP Address:"));
    m_pMaskLabel->setText(tr("Subnet Mask:"));
    m_pGatewayLabel->setText(tr("Default Gateway:"));
    m_pOkBtn->setText(tr("OK"));
    m_pCancelBtn->setText(tr("Cancel"));
}

void QSetIpAddrDlg::SetCurDevice(QDevice& device)
{
    if (!m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit)
        return;
    // The copy is what GetCurDevice() returns later; the three strings below are the baseline
    // IsChanged() compares the edits with. Neither follows the user's typing.
    m_CurDevice = device;
    m_strCurIp = device.m_strIPAddr;
    m_strCurMask = device.m_strSubnetMask;
    m_strCurGateway = device.m_strGateway;
    m_pIpEdit->setText(m_strCurIp);
    m_pMaskEdit->setText(m_strCurMask);
    m_pGatewayEdit->setText(m_strCurGateway);
    // Re-check all three: an edit set to the text it held sends no change,
    // and the flags must describe what the edits show now.
    OnIpAddrChanged(m_pIpEdit->text());
    OnSubnetMaskChanged(m_pMaskEdit->text());
    OnGatewayChanged(m_pGatewayEdit->text());
    QVector<_NETWORK_INFO> vecNetwork;
    device.GetNetWorkVector(vecNetwork);
    ShowValidArea(vecNetwork, device);
    SetEnabledCtrls(device);
}

void QSetIpAddrDlg::GetCurDevice(QDevice& device) const
{
    device = m_CurDevice;
}

// Overwrites only the three address fields; the rest of the record stays as the caller passed it.
void QSetIpAddrDlg::GetModifiedDevice(QDevice& device)
{
    if (!m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit)
        return;
    // One canonical form for what was checked, compared, pinged and forced.
    device.m_strIPAddr = QAddressCheck::Canonical(m_pIpEdit->text());
    device.m_strSubnetMask = QAddressCheck::Canonical(m_pMaskEdit->text());
    device.m_strGateway = QAddressCheck::Canonical(m_pGatewayEdit->text());
}

QString QSetIpAddrDlg::ValidRangeText(unsigned int nAddr, unsigned int nMask)
{
    const unsigned int nNet = nAddr & nMask;
    const unsigned int nBroadcast = ~nMask | nNet;
    // Up to two below the broadcast address; a 31- or 32-bit mask has no
    // room for that and shows the network up to its broadcast address.
    const unsigned int nLast = (nBroadcast - nNet >= 2) ? nBroadcast - 2 : nBroadcast;
    return QAddressCheck::DwordToQString(nNet) + QLatin1Char('~') + QAddressCheck::DwordToQString(nLast);
}

// Lists the range of the adapter whose address equals the record's GetNetExport() value. Without a
// match only the heading is shown; an address listed twice gives two lines.
void QSetIpAddrDlg::ShowValidArea(const QVector<_NETWORK_INFO>& vecNetwork, const QDevice& device)
{
    if (!m_pRangeLabel)
        return;
    QString strText = QStringLiteral("<p style='margin:10px'>") + tr("Valid Range:") + QStringLiteral("</p>");
    const unsigned int nHost = static_cast<unsigned int>(device.GetNetExport());
    for (const _NETWORK_INFO& net : vecNetwork) {
        if (net.nIPAddr != nHost)
            continue;
        strText += QStringLiteral("<p style='margin:10px'>") + ValidRangeText(net.nIPAddr, net.nNetmask) +
                   QStringLiteral("</p>");
    }
    m_pRangeLabel->setText(strText);
}

void QSetIpAddrDlg::SetEnabledCtrls(const QDevice& device)
{
    // Compares with the translated text, so the record's type must be worded in the language that
    // is active now. A disabled mask or gateway edit still counts in UpdateOkBtn(): its text has
    // to be valid too.
    const bool bStatic = device.m_strIPConfig == QObject::tr("Static IP");
    EnabledIpAddrCtrl(true);
    EnabledSubnetMaskCtrl(bStatic);
    EnabledGatewayCtrl(bStatic);
}

void QSetIpAddrDlg::EnabledIpAddrCtrl(bool bEnable)
{
    if (m_pIpLabel && m_pIpEdit) {
        m_pIpLabel->setEnabled(bEnable);
        m_pIpEdit->setEnabled(bEnable);
    }
}

void QSetIpAddrDlg::EnabledSubnetMaskCtrl(bool bEnable)
{
    if (m_pMaskLabel && m_pMaskEdit) {
        m_pMaskLabel->setEnabled(bEnable);
        m_pMaskEdit->setEnabled(bEnable);
    }
}

void QSetIpAddrDlg::EnabledGatewayCtrl(bool bEnable)
{
    if (m_pGatewayLabel && m_pGatewayEdit) {
        m_pGatewayLabel->setEnabled(bEnable);
        m_pGatewayEdit->setEnabled(bEnable);
    }
}

// The one place that combines the flags with the ping state. Call it after changing a flag or
// after a ping has ended, or the button keeps its old state.
void QSetIpAddrDlg::UpdateOkBtn()
{
    if (!m_pOkBtn)
        return;
    const bool bPinging = m_pPingThread && m_pPingThread->isRunning();
    m_pOkBtn->setEnabled(m_bIpValid && m_bMaskValid && m_bGatewayValid && !bPinging);
}

void QSetIpAddrDlg::OnIpAddrChanged(QString strIp)
{
    m_bIpValid = QAddressCheck::CheckDlgIpAble(strIp);
    UpdateOkBtn();
}

void QSetIpAddrDlg::OnSubnetMaskChanged(QString strSubnetMask)
{
    m_bMaskValid = QAddressCheck::CheckDlgSubnetMask(strSubnetMask);
    UpdateOkBtn();
}

void QSetIpAddrDlg::OnGatewayChanged(QString strGateway)
{
    m_bGatewayValid = QAddressCheck::CheckDlgGateway(strGateway);
    UpdateOkBtn();
}

// Both sides go through Canonical(), so a different spelling of the same address is no change. The
// edits are not tested for null here; OnOkBtn() does that before it calls.
bool QSetIpAddrDlg::IsChanged() const
{
    return IsIPChanged() ||
           QAddressCheck::Canonical(m_pMaskEdit->text()) != QAddressCheck::Canonical(m_strCurMask) ||
           QAddressCheck::Canonical(m_pGatewayEdit->text()) != QAddressCheck::Canonical(m_strCurGateway);
}

bool QSetIpAddrDlg::IsIPChanged() const
{
    return QAddressCheck::Canonical(m_pIpEdit->text()) != QAddressCheck::Canonical(m_strCurIp);
}

// Has three outcomes for valid entries: unchanged ones leave the dialog open, a new mask or
// gateway alone is accepted at once, and a new address is accepted or refused later in
// OnPingThreadEnd().
void QSetIpAddrDlg::OnOkBtn()
{
    if (!m_pIpEdit || !m_pMaskEdit || !m_pGatewayEdit || !m_pOkBtn || !m_pPingThread)
        return;
    // Only valid entries leave the dialog, whichever way OK was reached.
    if (!(m_bIpValid && m_bMaskValid && m_bGatewayValid) || m_pPingThread->isRunning())
        return;
    if (!IsChanged())
        return;
    // The camera itself may answer at its present address, so pinging an unchanged one would say
    // nothing about other devices.
    if (!IsIPChanged()) {
        emit SigSetIpDlgOk();
        close();
        return;
    }
    // The address is handed over before start(), while no run can be reading it.
    m_pPingThread->SetIPAddress(QAddressCheck::Canonical(m_pIpEdit->text()));
    // Both numbers become equal here, for example 1 and 1. Hiding the dialog raises m_nPingSerial
    // to 2, and the answer to ping 1 no longer matches.
    m_nPendingPing = ++m_nPingSerial;
    // Set directly, because UpdateOkBtn() would still see a thread that is not running and leave
    // OK enabled.
    m_pOkBtn->setEnabled(false);
    m_pPingThread->start();
}

void QSetIpAddrDlg::OnCancelBtn()
{
    close();
}

void QSetIpAddrDlg::hideEvent(QHideEvent* pEvent)
{
    // Cancelled or closed: a ping still running no longer decides anything.
    ++m_nPingSerial;
    QMainWindowEx::hideEvent(pEvent);
}

void QSetIpAddrDlg::OnPingThreadEnd()
{
    if (!m_pPingThread || !m_pOkBtn)
        return;
    // Once this returns, isRunning() is false. Without it UpdateOkBtn() could still see the thread
    // running and leave OK disabled with no later signal to enable it.
    m_pPingThread->wait();
    const bool bCurrent = m_nPendingPing == m_nPingSerial;
    // Zero marks that no ping is pending; the serial is at least 1 after the first ping.
    m_nPendingPing = 0;
    // Comes before the return for a cancelled ping, so that OK is usable again if the dialog has
    // been reopened meanwhile.
    UpdateOkBtn();
    if (!bCurrent)
        return;
    // Only ping's "no answer" frees the address; a ping that could not tell
    // refuses it like an answer, with its own reason.
    if (m_pPingThread->GetPingStatus() == QPingProbe::Failed) {
        ShowMsg(tr("Error"), tr("The IP address could not be checked: the ping program failed."));
        UpdateOkBtn();
        return;
    }
    // The failed status was handled above, so a false result here means that nothing answered.
    if (!m_pPingThread->GetPingResult()) {
        emit SigSetIpDlgOk();
        close();
        return;
    }
    ShowMsg(tr("Message"), tr("The IP address has been used by other devices."));
    UpdateOkBtn();
}

void QSetIpAddrDlg::ShowMsg(const QString& strTitle, const QString& strText)
{
    QMessageBoxDlg box(this, strTitle, strText, false);
    box.exec(false);
}

// Other keys end here, as the base class handler is not called.
void QSetIpAddrDlg::keyPressEvent(QKeyEvent* pEvent)
{
    if (!pEvent)
        return;
    // Return and Enter act as OK, but only when OK is available: an entry
    // that is being checked or is invalid is never accepted by a key.
    if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) && m_pOkBtn &&
        m_pOkBtn->isEnabled())
        OnOkBtn();
}

void QSetIpAddrDlg::changeEvent(QEvent* pEvent)
{
    // The base class sees every change first; Qt sends LanguageChange when a translator is
    // installed or removed.
    QMainWindowEx::changeEvent(pEvent);
    if (pEvent && pEvent->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
