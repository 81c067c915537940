/*
 * Takes a new IP address, probes it on a worker thread and accepts the dialog when nothing seems
 * to hold it. InitWidget has to succeed before use, and SetCurDeviceIP supplies the address that
 * new input is compared with. OnBtnOK validates the text, freezes the input and starts the probe;
 * OnPingThreadEnd unfreezes it and gives the verdict. The two share m_nCheckedIP and m_bProbing,
 * which done() also clears when the dialog closes.
 */
#include "QForceIPWidget.h"

#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QPingThread.h"
#include "QPushButtonExColor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <new>

QForceIPWidget::QForceIPWidget(QWidget* parent, int nBottomStyle) : QDialogEx(nBottomStyle, parent) {}

QForceIPWidget::~QForceIPWidget()
{
    // A probe still runs after Cancel; it ends within a few seconds and its
    // end signal then finds no dialog.
    if (m_pPingThread) {
        // Qt aborts the program when a running QThread is destroyed, so this blocks until the
        // probe has ended. The thread has no parent, which leaves its deletion to this destructor.
        m_pPingThread->wait();
        delete m_pPingThread;
        m_pPingThread = nullptr;
    }
}

bool QForceIPWidget::InitWidget()
{
    // The order matters: InitSignals needs the thread made by InitCtrls, and InitLayout needs its
    // labels, edit and layout. The first failure skips the rest.
    return InitCtrls() && InitSignals() && InitLayout();
}

bool QForceIPWidget::InitCtrls()
{
    const QString strLabelStyle = QStringLiteral("QLabel{color:#333333;                             font-size:13px;"
                                                 "                             font-family: Segoe UI;}");
    QFont editFont(QStringLiteral("Segoe UI"));
    editFont.setPixelSize(13);

    QString strTitle = tr("Edit IP Address");
    SetTitleText(strTitle);

    m_pExplainLabel = new (std::nothrow) QLabel(tr("Editing IP address to make device reachable."), this);
    m_pIPLabel = new (std::nothrow) QLabel(tr("IP address:"), this);
    m_pIPEdit = new (std::nothrow) QLineEdit(this);
    m_pLayout = new (std::nothrow) QGridLayout();
    if (!m_pExplainLabel || !m_pIPLabel || !m_pIPEdit || !m_pLayout)
        return false;
    m_pExplainLabel->setStyleSheet(strLabelStyle);
    m_pIPLabel->setStyleSheet(strLabelStyle);
    m_pIPLabel->setFixedWidth(80);
    m_pIPEdit->setFixedSize(150, 30);
    m_pIPEdit->setFont(editFont);

    setFixedSize(374, 206);

    m_pPingThread = new (std::nothrow) QPingThread();
    return m_pPingThread != nullptr;
}

bool QForceIPWidget::InitSignals()
{
    if (!GetOKBtn() || !m_pPingThread)
        return false;
    if (!connect(GetOKBtn(), SIGNAL(clicked()), this, SLOT(OnBtnOK())))
        return false;
    // A signal emitted on the worker thread is queued to the dialog's thread, where the slot may
    // touch widgets. String-based connects are checked only at run time, hence the returned
    // result.
    return connect(m_pPingThread, SIGNAL(SigEndThread()), this, SLOT(OnPingThreadEnd()));
}

bool QForceIPWidget::InitLayout()
{
    if (!m_pLayout || !m_pExplainLabel || !m_pIPLabel || !m_pIPEdit)
        return false;
    m_pLayout->addWidget(m_pExplainLabel, 0, 0, 1, 4);
    m_pLayout->addWidget(m_pIPLabel, 1, 0);
    m_pLayout->addWidget(m_pIPEdit, 1, 1);
    m_pLayout->setSpacing(10);
    SetLayoutEx(m_pLayout);
    return true;
}

void QForceIPWidget::Release()
{
    // Nulling each pointer lets a second call pass over it and lets SetCurDeviceIP, GetEditIP and
    // OnBtnOK notice that the edit is gone.
    delete m_pLayout;
    m_pLayout = nullptr;
    delete m_pIPLabel;
    m_pIPLabel = nullptr;
    delete m_pIPEdit;
    m_pIPEdit = nullptr;
    delete m_pExplainLabel;
    m_pExplainLabel = nullptr;
}

// Splits the address from the top byte down: 0xC0A8010A is shown as 192.168.1.10. The number is
// kept even without an edit, since IsIPAddrChanged compares with it.
void QForceIPWidget::SetCurDeviceIP(unsigned int nIP)
{
    m_nCurDeviceIP = nIP;
    if (m_pIPEdit)
        m_pIPEdit->setText(QStringLiteral("%1.%2.%3.%4")
                               .arg((nIP >> 24) & 0xFF)
                               .arg((nIP >> 16) & 0xFF)
                               .arg((nIP >> 8) & 0xFF)
                               .arg(nIP & 0xFF));
}

unsigned int QForceIPWidget::GetEditIP()
{
    if (!m_pIPEdit)
        return 0;
    const QStringList parts = m_pIPEdit->text().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    return (static_cast<unsigned int>(parts.at(0).toInt()) << 24) +
           (static_cast<unsigned int>(parts.at(1).toInt()) << 16) +
           (static_cast<unsigned int>(parts.at(2).toInt()) << 8) + static_cast<unsigned int>(parts.at(3).toInt());
}

bool QForceIPWidget::IsIPAddrChanged(unsigned int nIP)
{
    return nIP != m_nCurDeviceIP;
}

bool QForceIPWidget::IsOtherDeviceUsed(unsigned int nIP)
{
    QCameraContainer* pContainer = QCameraContainer::Instance();
    if (!pContainer)
        return false;
    QCameraRef camera(pContainer->GetCameraByIP(nIP));
    return static_cast<bool>(camera);
}

void QForceIPWidget::SetProbing(bool bProbing)
{
    m_bProbing = bProbing;
    // The address being probed is the one that will be forced: nobody may
    // change it in between.
    if (m_pIPEdit)
        m_pIPEdit->setReadOnly(bProbing);
    if (GetOKBtn())
        GetOKBtn()->setEnabled(!bProbing);
}

void QForceIPWidget::done(int nResult)
{
    if (m_bProbing)
        SetProbing(false);
    QDialogEx::done(nResult);
}

void QForceIPWidget::OnBtnOK()
{
    if (!m_pIPEdit || m_bProbing)
        return;
    const QString strText = m_pIPEdit->text();
    QFunction* pFunction = QFunction::Instance();
    if (!pFunction)
        return;
    const unsigned int nIP = QFunction::GetIP(strText);
    if (!pFunction->CheckIPAddress(strText)) {
        QFunction::ShowMessage(this, tr("Please make sure the IP address is valid."), QString(), QString(), 1);
        return;
    }
    if (!IsIPAddrChanged(nIP) || !m_pPingThread)
        return;
    // Probe and force one and the same address: the edit shows it as the
    // plain dotted quad that GetEditIP reads back, and stays frozen.
    const QString strQuad = QFunction::GetIP(nIP);
    m_pIPEdit->setText(strQuad);
    m_nCheckedIP = nIP;
    m_pPingThread->SetIPAddress(strQuad);
    // The flag goes up before the thread starts, because OnPingThreadEnd ignores an end signal
    // that finds it down.
    SetProbing(true);
    m_pPingThread->start(QThread::InheritPriority);
}

void QForceIPWidget::OnPingThreadEnd()
{
    if (!m_bProbing || !m_pPingThread)
        return;
    const unsigned int nIP = m_nCheckedIP;
    SetProbing(false);
    // A ping that could not run says nothing about the address, so this is tested before the ping
    // result and leaves the dialog open.
    if (m_pPingThread->GetPingStatus() == QPingThread::PING_FAILED) {
        QFunction::ShowMessage(this, tr("The IP address could not be checked: the ping program failed."),
                               QString(), QString(), 1);
        return;
    }
    // Both tests are needed: a registered camera may hold the address without answering a ping,
    // and a host that answers need not be a registered camera.
    if (!m_pPingThread->GetPingResult() && !IsOtherDeviceUsed(nIP)) {
        accept();
        return;
    }
    QFunction::ShowMessage(this, tr("The IP address is used by other device."), QString(), QString(), 1);
}
