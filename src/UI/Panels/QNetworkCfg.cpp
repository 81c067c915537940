/*
 * Shows and edits two stored network options and, for a camera whose packet size can be read, the
 * bandwidth that follows from its packet size and packet delay. The checkboxes are loaded from
 * QLocalCfg once while the page is built and go back only through SaveCfgInfo. A bandwidth edit
 * takes another path: it is converted to a delay, fitted to the node's range, written to the
 * camera at once and read back for display. Camera access looks m_lCameraID up anew each time, so
 * SetCurCameraID must run before the bandwidth block can work.
 */
#include "QNetworkCfg.h"

#include "QCameraRef.h"
#include "QCheckBoxEx.h"
#include "QGroupBoxEx.h"
#include "QIntegerParamSetCtrl.h"
#include "QLocalCfg.h"
#include "QPanelRelease.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <new>

namespace {

const char* const kHintStyle = "QLabel{color:#666666;                    font-size:13px;                    "
                               "font-family:FZShuSong-Z01S;}";
const char* const kPacketSizeNode = "GevSCPSPacketSize";
const char* const kPacketDelayNode = "GevSCPD";

} // namespace

QNetworkCfg::QNetworkCfg(QWidget* parent)
    : QWidget(parent)
{
    if (!InitWidget())
        throw std::bad_alloc();
}

QNetworkCfg::~QNetworkCfg()
{
    Release();
}

bool QNetworkCfg::InitWidget()
{
    // The order matters: layout and signals use the controls without null checks, so InitCtrl must
    // have succeeded, and the first failure stops the chain. Release is called here because a
    // constructor that throws never reaches its own destructor.
    if (!InitCtrl() || !InitLayout() || !InitSignals() || !Initialize()) {
        Release();
        return false;
    }
    return true;
}

bool QNetworkCfg::InitCtrl()
{
    // The controls get the page or the group as parent, so Qt deletes them with the page, even
    // when construction is abandoned halfway.
    m_pAutoNetworkCheck = new (std::nothrow) QCheckBoxEx(this);
    m_pAutoNetworkHint = new (std::nothrow) QLabel(this);
    m_pDropFrameCheck = new (std::nothrow) QCheckBoxEx(this);
    m_pDropFrameHint = new (std::nothrow) QLabel(this);
    m_pBandwidthGroup = new (std::nothrow) QGroupBoxEx(this);
    if (!m_pAutoNetworkCheck || !m_pAutoNetworkHint || !m_pDropFrameCheck || !m_pDropFrameHint || !m_pBandwidthGroup)
        return false;
    // This control reports a failed build by throwing, unlike the nothrow allocations around it;
    // the catch turns that into the same false return.
    try {
        m_pBandwidthCtrl = new QIntegerParamSetCtrl(m_pBandwidthGroup);
    } catch (const std::bad_alloc&) {
        m_pBandwidthCtrl = nullptr;
        return false;
    }
    m_pMbpsLabel = new (std::nothrow) QLabel(QStringLiteral("Mbps"), m_pBandwidthGroup);
    m_pPacketSizeLabel = new (std::nothrow) QLabel(m_pBandwidthGroup);
    m_pPacketDelayLabel = new (std::nothrow) QLabel(m_pBandwidthGroup);
    if (!m_pMbpsLabel || !m_pPacketSizeLabel || !m_pPacketDelayLabel)
        return false;
    // 1000 is also the scale factor in BandwidthOf and DelayFor, so the control covers shares from
    // 0 to 1.
    m_pBandwidthCtrl->SetRange(0, 1000);
    m_pBandwidthCtrl->SetInc(1);
    // The control reports commits only under a node name.
    m_pBandwidthCtrl->SetNodeName(QStringLiteral("BandWidth"));
    for (QLabel* pLabel : {m_pAutoNetworkHint, m_pDropFrameHint, m_pMbpsLabel, m_pPacketSizeLabel, m_pPacketDelayLabel})
        pLabel->setStyleSheet(QString::fromLatin1(kHintStyle));
    // The fallback font is wider than the one the texts were broken for.
    m_pAutoNetworkHint->setWordWrap(true);
    m_pDropFrameHint->setWordWrap(true);
    m_pAutoNetworkCheck->setText(tr("Automatic Network Detection"));
    m_pAutoNetworkHint->setText(tr("Enable to set the Packet Size value automatically according to the network "
                                   "when\n the camera is connected."));
    m_pDropFrameCheck->setText(tr("Automatic Drop Frame"));
    m_pDropFrameHint->setText(tr("Enable to drop the frame automatically if packet is lost during frame "
                                 "transmission,\nand add one to the Errors in the status toolbar."));
    m_pBandwidthGroup->setTitle(tr("Bandwidth Control"));
    m_pPacketSizeLabel->setText(tr("Packet Size: -- B"));
    m_pPacketDelayLabel->setText(tr("Packet Delay: -- ms"));
    return true;
}

bool QNetworkCfg::InitLayout()
{
    // Neither layout has an owner until setLayout passes it to the group or to the page.
    m_pBandwidthGrid = new (std::nothrow) QGridLayout();
    m_pPageLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pBandwidthGrid || !m_pPageLayout)
        return false;
    m_pBandwidthGrid->addWidget(m_pBandwidthCtrl, 0, 0, 1, 5);
    m_pBandwidthGrid->addWidget(m_pMbpsLabel, 0, 6, 1, 1);
    m_pBandwidthGrid->addWidget(m_pPacketSizeLabel, 1, 0, 1, 2);
    m_pBandwidthGrid->addWidget(m_pPacketDelayLabel, 1, 3, 1, 5);
    m_pBandwidthGroup->setLayout(m_pBandwidthGrid);

    m_pPageLayout->setSpacing(10);
    m_pPageLayout->addWidget(m_pAutoNetworkCheck);
    m_pPageLayout->addWidget(m_pAutoNetworkHint);
    m_pPageLayout->addWidget(m_pDropFrameCheck);
    m_pPageLayout->addWidget(m_pDropFrameHint);
    m_pPageLayout->addSpacing(10);
    m_pPageLayout->addWidget(m_pBandwidthGroup);
    m_pPageLayout->addStretch();
    setLayout(m_pPageLayout);
    return true;
}

bool QNetworkCfg::InitSignals()
{
    return static_cast<bool>(
        connect(m_pBandwidthCtrl, &QIntegerParamSetCtrl::SigValueChanged, this, &QNetworkCfg::OnSetBandWidth));
}

bool QNetworkCfg::Initialize()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // A missing store is not a build failure: the page still opens, with both boxes in their
    // default state.
    if (!pCfg || !m_pAutoNetworkCheck || !m_pDropFrameCheck)
        return true;
    m_pAutoNetworkCheck->setChecked(pCfg->GetAutoCheckNetwork());
    m_pDropFrameCheck->setChecked(pCfg->GetAutoCheckThrowFrame());
    return true;
}

void QNetworkCfg::SaveCfgInfo()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pAutoNetworkCheck || !m_pDropFrameCheck)
        return;
    // This changes only the values held by the store; the options dialog writes the files after
    // all its pages have saved.
    pCfg->SetAutoCheckNetwork(m_pAutoNetworkCheck->isChecked());
    pCfg->SetAutoCheckThrowFrame(m_pDropFrameCheck->isChecked());
}

void QNetworkCfg::Release()
{
    ReleaseOrphans(m_pAutoNetworkCheck, m_pDropFrameCheck, m_pPageLayout);
}

void QNetworkCfg::SetCurCameraID(long lCameraID)
{
    // The id must be stored before GetPacketSize runs, because the node reads look the camera up
    // through m_lCameraID and would otherwise ask the previous camera.
    m_lCameraID = lCameraID;
    QCameraRef camera = QCameraRef::LookUp(lCameraID);
    long long nPacketSize = 0;
    // A camera without a GigE stream channel (USB3) has no packet size and
    // no bandwidth to control.
    if (camera && GetPacketSize(nPacketSize)) {
        SetVisibleBandwidth(true);
        UpdateBandwidthCtrls();
    } else {
        SetVisibleBandwidth(false);
    }
}

void QNetworkCfg::SetVisibleBandwidth(bool bVisible)
{
    if (!m_pBandwidthGroup || !m_pBandwidthCtrl || !m_pPacketSizeLabel || !m_pPacketDelayLabel)
        return;
    m_pBandwidthGroup->setVisible(bVisible);
    m_pBandwidthCtrl->setVisible(bVisible);
    m_pPacketSizeLabel->setVisible(bVisible);
    m_pPacketDelayLabel->setVisible(bVisible);
    if (m_pMbpsLabel)
        m_pMbpsLabel->setVisible(bVisible);
}

int QNetworkCfg::BandwidthOf(long long nPacketSize, long long nPacketDelay)
{
    // The result is the payload's share of packet, overhead and delay, scaled to 1000 and cut to a
    // whole number. Size 1500 with delay 0 gives 1464 / 1518 * 1000, shown as 964; with delay 1410
    // it gives 1464 / 2928 * 1000 = 500. The finite check catches a zero divisor before the cast
    // to int, which is undefined for infinity or NaN.
    const float fPayload = static_cast<float>(nPacketSize - 36);
    const float fSpan = static_cast<float>(nPacketSize + nPacketDelay + 18);
    const float fBandwidth = fPayload / fSpan * 1000.0f;
    if (!std::isfinite(fBandwidth))
        return 0;
    return static_cast<int>(fBandwidth);
}

bool QNetworkCfg::DelayFor(long long nPacketSize, long long nBandwidth, long long& nDelay)
{
    // This is BandwidthOf solved for the delay. Size 1500 and bandwidth 500 give 1464 / 0.5 - 1500
    // - 18 = 1410. Bandwidth 1000 gives 1464 - 1518 = -54, so the result can be negative and
    // SetPacketDelay has to clamp it. nDelay is left untouched on failure.
    const float fShare = static_cast<float>(nBandwidth) / 1000.0f;
    const float fDelay = static_cast<float>(nPacketSize - 36) / fShare - static_cast<float>(nPacketSize) - 18.0f;
    // Bandwidth 0 has no finite delay.
    if (!std::isfinite(fDelay))
        return false;
    nDelay = static_cast<long long>(fDelay);
    return true;
}

void QNetworkCfg::UpdateBandwidthCtrls()
{
    if (!m_pBandwidthCtrl || !m_pPacketSizeLabel || !m_pPacketDelayLabel)
        return;
    // The two reads are independent, so one label can be refreshed while the other keeps its old
    // text.
    long long nPacketSize = 0;
    long long nPacketDelay = 0;
    const bool bSize = GetPacketSize(nPacketSize);
    const bool bDelay = GetPacketDelay(nPacketDelay);
    if (bSize)
        m_pPacketSizeLabel->setText(tr("Packet Size: %1 B").arg(nPacketSize));
    if (bDelay)
        m_pPacketDelayLabel->setText(tr("Packet Delay: %1 ms").arg(nPacketDelay));
    // Without both values there is nothing to compute: the control keeps
    // what it showed.
    if (bSize && bDelay)
        m_pBandwidthCtrl->SetValue(BandwidthOf(nPacketSize, nPacketDelay));

    // The bandwidth cannot be edited while the camera reports IsShotting. Without a camera the
    // control counts as enabled, but SetCurCameraID hides the whole block in that case.
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    m_pBandwidthCtrl->setEnabled(!(camera && camera->IsShotting()));
}

void QNetworkCfg::OnSetBandWidth(QString strNodeName, qlonglong nValue)
{
    Q_UNUSED(strNodeName);
    long long nPacketSize = 0;
    if (!GetPacketSize(nPacketSize))
        return;
    long long nDelay = 0;
    // For bandwidth 0 nothing is written, and the update below puts the control back to the value
    // the camera's current delay gives.
    if (DelayFor(nPacketSize, nValue, nDelay))
        SetPacketDelay(nDelay);
    // Reading back is needed because the written delay may differ from the computed one after
    // clamping and snapping. Asking for 1000 at size 1500 with a minimum delay of 0 writes 0, and
    // the control then shows 964.
    UpdateBandwidthCtrls();
}

bool QNetworkCfg::ReadIntegerNode(const char* strNode, long long& nValue)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    // Reading into a local first means that a failed read leaves the caller's value as it was.
    long long nRead = 0;
    if (!camera->GetIntegerNodePropertyValue(strNode, &nRead))
        return false;
    nValue = nRead;
    return true;
}

bool QNetworkCfg::GetPacketSize(long long& nValue)
{
    return ReadIntegerNode(kPacketSizeNode, nValue);
}

bool QNetworkCfg::GetPacketDelay(long long& nValue)
{
    return ReadIntegerNode(kPacketDelayNode, nValue);
}

bool QNetworkCfg::GetPacketDelayInc(int& nInc)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    return camera->GetPincNode(QString::fromLatin1(kPacketDelayNode), nInc) == 1;
}

bool QNetworkCfg::SetPacketDelay(long long nValue)
{
    QCameraRef camera = QCameraRef::LookUp(m_lCameraID);
    if (!camera)
        return false;
    // The formula may give a negative delay or one off the camera's grid,
    // which a verified write refuses: clamp and snap, so that the nearest
    // delay the camera takes is written.
    long long nCurrent = 0, nMax = 0, nMin = 0;
    // The current value is read only because the call delivers it along with the limits. If the
    // limits cannot be read, the delay is written exactly as computed.
    if (camera->GetIntegerNodePropertyValue(kPacketDelayNode, &nCurrent, &nMax, &nMin)) {
        int nInc = 1;
        // An increment that is unreadable or below 1 becomes 1, which keeps the division below
        // from dividing by zero and makes the snap a no-op.
        if (!GetPacketDelayInc(nInc) || nInc < 1)
            nInc = 1;
        if (nValue < nMin)
            nValue = nMin;
        if (nValue > nMax)
            nValue = nMax;
        // Clamping comes first so that the offset from the minimum is not negative and the integer
        // division rounds down, never below the minimum. With minimum 0 and increment 8, a delay
        // of 1003 becomes 125 * 8 = 1000.
        nValue = nMin + (nValue - nMin) / nInc * nInc;
    }
    return camera->SetIntegerNodePropertyValue(kPacketDelayNode, nValue) == 1;
}

void QNetworkCfg::RefreshWidgetInfo()
{
    if (!m_pAutoNetworkCheck || !m_pAutoNetworkHint || !m_pDropFrameCheck || !m_pDropFrameHint || !m_pBandwidthGroup)
        return;
    m_pAutoNetworkCheck->setText(tr("Automatic Network Detection"));
    m_pAutoNetworkHint->setText(tr("Enable to set the Packet Size value automatically according to the network "
                                   "when\n the camera is connected."));
    m_pDropFrameCheck->setText(tr("Automatic Drop Frame"));
    m_pDropFrameHint->setText(tr("Enable to drop the frame automatically if packet is lost during frame "
                                 "transmission,\nand add one to the Errors in the status toolbar."));
    m_pBandwidthGroup->setTitle(tr("Bandwidth Control"));
    if (m_pPacketSizeLabel && m_pPacketDelayLabel) {
        // Labels that never got a camera value show their placeholders in
        // the new language.
        m_pPacketSizeLabel->setText(tr("Packet Size: -- B"));
        m_pPacketDelayLabel->setText(tr("Packet Delay: -- ms"));
    }
    // This must follow the placeholders: values that can be read from the camera replace them, in
    // the new language, and the rest keep the dashes.
    UpdateBandwidthCtrls();
}

void QNetworkCfg::changeEvent(QEvent* e)
{
    // The base class handles the event first; a language change then renews the texts, which were
    // translated when they were set and do not follow the language themselves.
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
