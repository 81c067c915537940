/*
 * Builds two groups of caption and value labels, fills them from camera nodes and copies the shown
 * text to the clipboard. Construction makes, connects and lays out the controls but reads no node,
 * so the values stay blank until UpdateFeatures or a single row update runs. Each row update reads
 * through QClassfiedFeatureManager and hands the result with a success flag to ShowString,
 * directly or by way of ShowAddress or ShowState. The RowId value ties a row's caption, grid
 * position and labels together. A language change renews the translated text and reads the three
 * on/off rows again.
 */
#include "QInfoShowWidget.h"

#include "FeatureSettingsHelpers.h"
#include "QClassfiedFeatureManager.h"
#include "QGroupBoxEx.h"
#include "QPushButtonExColor.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Indexed by RowId, so the order must match that enum. QT_TRANSLATE_NOOP only marks the text for
// extraction; the lookup happens later in tr(), which finds it only while the context given here
// equals the class name.
const char* const kCaptions[QInfoShowWidget::RowCount] = {
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Serial Number"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Model"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Vendor"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Resolution"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Version"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Firmware Version"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Device User ID"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "MAC Address"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "IP Address"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Subnet Mask"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Default Gateway"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "Static IP"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "DHCP"),
    QT_TRANSLATE_NOOP("QInfoShowWidget", "LLA"),
};

// Grid position of each row: group (0 basic, 1 network), row, column.
const int kPlace[QInfoShowWidget::RowCount][3] = {
    {0, 0, 0}, {0, 0, 3}, {0, 1, 0}, {0, 1, 3}, {0, 2, 0}, {0, 2, 3}, {1, 0, 0},
    {1, 0, 3}, {1, 1, 0}, {1, 1, 3}, {1, 2, 0}, {1, 4, 0}, {1, 4, 3}, {1, 5, 0},
};

// Not passed through tr(), so RefreshWidgetInfo need not renew it when the language changes.
const QString kNA = QStringLiteral("N/A");
const char* const kCaptionStyle =
    "QLabel{color:#666666;                             font-size:13px;                             "
    "font-family: FZShuSong-Z01S;}";
const char* const kValueStyle =
    "QLabel{color:#333333;                        font-size:13px;                        "
    "font-family: FZShuSong-Z01S;}";

} // namespace

QInfoShowWidget::QInfoShowWidget(QWidget* parent)
    : QWidget(parent)
{
    FeatureSettings::SetWhiteBackground(this);
    InitWidget();
}

QInfoShowWidget::~QInfoShowWidget() = default;

// The order matters: InitSlots and InitLayout dereference the controls that CreatCtrls makes, and
// && stops the chain as soon as one step fails.
bool QInfoShowWidget::InitWidget()
{
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QInfoShowWidget::CreatCtrls()
{
    // If an allocation throws, the members not reached yet keep the null they start with in the
    // class. The later guards in ShowString, UpdateFeatures and RefreshWidgetInfo rely on that.
    try {
        m_pLayout = new QVBoxLayout();
        m_pBasicGroup = new QGroupBoxEx(tr("Basic Information"), this);
        m_pBasicGrid = new QGridLayout();
        m_pBasicInner = new QVBoxLayout();
        m_pNetworkGroup = new QGroupBoxEx(tr("Network Information"), this);
        m_pNetworkGrid = new QGridLayout();
        for (int i = 0; i < RowCount; ++i) {
            // Labels start without a parent; they get one when InitLayout installs the grids on
            // the group boxes, and are then deleted with them.
            m_pCaptions[i] = new QLabel(tr(kCaptions[i]));
            m_pCaptions[i]->setStyleSheet(QString::fromLatin1(kCaptionStyle));
            m_pValues[i] = new QLabel();
            m_pValues[i]->setStyleSheet(QString::fromLatin1(kValueStyle));
            // Camera-supplied text is shown as it is, never as markup.
            m_pValues[i]->setTextFormat(Qt::PlainText);
        }
        m_pAssignment = new QLabel(tr("IP Assigment"));
        m_pAssignment->setStyleSheet(QString::fromLatin1(kValueStyle));
        m_pCopyBtn = new QPushButtonExColor(tr("Copy to Clipboard"));
        m_pCopyBtn->setFixedSize(154, 30);
        m_pBtnRow = new QHBoxLayout();
    } catch (...) {
        return false;
    }
    return true;
}

bool QInfoShowWidget::InitSlots()
{
    return connect(m_pCopyBtn, &QPushButton::clicked, this, &QInfoShowWidget::OnCopyClipBtn);
}

bool QInfoShowWidget::InitLayout()
{
    for (QGridLayout* g : {m_pBasicGrid, m_pNetworkGrid}) {
        g->setSpacing(10);
        // Five equal columns: caption and value in 0 and 1, an empty spacer in 2, caption and
        // value in 3 and 4.
        for (int c = 0; c < 5; ++c)
            g->setColumnStretch(c, 1);
    }
    // Example: RowMAC is 7 and kPlace[7] is {1, 0, 3}, so its caption goes to row 0, column 3 of
    // the network grid and its value to column 4.
    for (int i = 0; i < RowCount; ++i) {
        QGridLayout* g = kPlace[i][0] == 0 ? m_pBasicGrid : m_pNetworkGrid;
        g->addWidget(m_pCaptions[i], kPlace[i][1], kPlace[i][2]);
        g->addWidget(m_pValues[i], kPlace[i][1], kPlace[i][2] + 1);
    }
    // A heading without a value. It takes row 3, which kPlace leaves free between the address rows
    // and the on/off rows.
    m_pNetworkGrid->addWidget(m_pAssignment, 3, 0);
    m_pBasicInner->setSpacing(20);
    m_pBasicInner->addLayout(m_pBasicGrid);
    m_pBasicGroup->setLayout(m_pBasicInner);
    m_pNetworkGroup->setLayout(m_pNetworkGrid);
    m_pBtnRow->addStretch(1);
    m_pBtnRow->addWidget(m_pCopyBtn);
    m_pBtnRow->addStretch(1);
    m_pLayout->setSpacing(20);
    m_pLayout->addWidget(m_pBasicGroup);
    m_pLayout->addWidget(m_pNetworkGroup);
    m_pLayout->addLayout(m_pBtnRow);
    m_pLayout->addStretch(0);
    // Installing the layout also makes this widget the parent of what the nested layouts hold, the
    // copy button included.
    setLayout(m_pLayout);
    return true;
}

// ---- reads ----

bool QInfoShowWidget::ReadString(const char* pNode, QString& str)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    char szBuf[513];
    memset(szBuf, 0, sizeof(szBuf));
    if (!p || !p->GetStringRegNodePropertyValue(pNode, szBuf, 512))
        return false;
    // The buffer has one byte more than the size passed to the manager, so this terminator fits
    // even after a value that fills all 512 bytes.
    szBuf[512] = '\0';
    str = QString::fromUtf8(szBuf, int(strnlen(szBuf, 512)));
    return true;
}

bool QInfoShowWidget::ReadInt(const char* pNode, long long& n)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->GetIntegerNodePropertyValue(pNode, &n);
}

// Three results: -1 when the read fails, 1 when the node holds exactly 1, and 0 for any other
// value. ShowState depends on the -1 to tell "unknown" from "disabled".
int QInfoShowWidget::ReadBool(const char* pNode)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    int nValue = 0;
    if (!p || !p->GetBooleanNodePropertyValue(pNode, &nValue))
        return -1;
    return nValue == 1 ? 1 : 0;
}

bool QInfoShowWidget::GetDeviceSerialNumber(QString& s) { return ReadString("DeviceSerialNumber", s); }
bool QInfoShowWidget::GetDeviceModelName(QString& s) { return ReadString("DeviceModelName", s); }
bool QInfoShowWidget::GetDeviceVendorName(QString& s) { return ReadString("DeviceVendorName", s); }
// The resolution row uses WidthMax and HeightMax, the largest image size, not the size currently
// set for acquisition.
bool QInfoShowWidget::GetImageWidth(long long& n) { return ReadInt("WidthMax", n); }
bool QInfoShowWidget::GetImageHeight(long long& n) { return ReadInt("HeightMax", n); }
bool QInfoShowWidget::GetDeviceVersion(QString& s) { return ReadString("DeviceVersion", s); }
bool QInfoShowWidget::GetDeviceFirmwareVersion(QString& s) { return ReadString("DeviceFirmwareVersion", s); }
bool QInfoShowWidget::GetDeviceUserID(QString& s) { return ReadString("DeviceUserID", s); }
// The address comes in two registers: the low 16 bits of this one hold its first two bytes, and
// GevMACAddrLow_Reg holds the other four.
bool QInfoShowWidget::GetMACAddressHigh(long long& n) { return ReadInt("GevMACAddrHigh_Reg", n); }
bool QInfoShowWidget::GetMACAddressLow(long long& n) { return ReadInt("GevMACAddrLow_Reg", n); }
bool QInfoShowWidget::GetIpAddress(long long& n) { return ReadInt("GevCurrentIPAddress", n); }
bool QInfoShowWidget::GetSubnetMask(long long& n) { return ReadInt("GevCurrentSubnetMask", n); }
bool QInfoShowWidget::GetGateWay(long long& n) { return ReadInt("GevCurrentDefaultGateway", n); }
int QInfoShowWidget::IsStaticIpEnabled() { return ReadBool("GevCurrentIPConfigurationPersistentIP"); }
int QInfoShowWidget::IsDHCPEnabled() { return ReadBool("GevCurrentIPConfigurationDHCP"); }
int QInfoShowWidget::IsLLAEnabled() { return ReadBool("GevCurrentIPConfigurationLLA"); }

// ---- rows ----

void QInfoShowWidget::ShowString(RowId eRow, bool bOk, const QString& str)
{
    if (m_pValues[eRow])
        m_pValues[eRow]->setText(bOk ? str : kNA);
}

// Writes the low 32 bits as dotted decimal, highest byte first: 0xFFFFFF00 becomes 255.255.255.0.
// The text is formed even when bOk is false, and ShowString then drops it.
void QInfoShowWidget::ShowAddress(RowId eRow, bool bOk, long long n)
{
    const unsigned int v = static_cast<unsigned int>(n & 0xFFFFFFFFLL);
    ShowString(eRow, bOk,
               QString::asprintf("%d.%d.%d.%d", int((v >> 24) & 0xFF), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF),
                                 int(v & 0xFF)));
}

// A negative state counts as a failed read and shows "N/A"; the word chosen for it here is not
// used.
void QInfoShowWidget::ShowState(RowId eRow, int nState)
{
    ShowString(eRow, nState >= 0, nState == 1 ? tr("Enabled") : tr("Disabled"));
}

void QInfoShowWidget::UpdateDeviceSerialNumber()
{
    QString s;
    const bool b = GetDeviceSerialNumber(s);
    ShowString(RowSerial, b, s);
}
void QInfoShowWidget::UpdateDeviceModelName()
{
    QString s;
    const bool b = GetDeviceModelName(s);
    ShowString(RowModel, b, s);
}
void QInfoShowWidget::UpdateDeviceVendorName()
{
    QString s;
    const bool b = GetDeviceVendorName(s);
    ShowString(RowVendor, b, s);
}
void QInfoShowWidget::UpdateResolution()
{
    long long w = 0, h = 0;
    // Both reads must succeed. If the width fails, the height is not read and the row shows "N/A"
    // rather than half a size.
    const bool b = GetImageWidth(w) && GetImageHeight(h);
    ShowString(RowResolution, b, QString::asprintf("%d*%d", int(w), int(h)));
}
void QInfoShowWidget::UpdateDeviceVersion()
{
    QString s;
    const bool b = GetDeviceVersion(s);
    ShowString(RowVersion, b, s);
}
void QInfoShowWidget::UpdateDeviceFirmwareVersion()
{
    QString s;
    const bool b = GetDeviceFirmwareVersion(s);
    ShowString(RowFirmware, b, s);
}
void QInfoShowWidget::UpdateDeviceUserID()
{
    QString s;
    const bool b = GetDeviceUserID(s);
    ShowString(RowUserID, b, s);
}
void QInfoShowWidget::UpdateMACAddress()
{
    long long h = 0, l = 0;
    const bool b = GetMACAddressHigh(h) && GetMACAddressLow(l);
    // Each byte is printed as two digits, so leading zeros survive: a high register of 0x0A1B
    // gives the first two pairs 0A:1B.
    const QString s = QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", int((h >> 8) & 0xFF), int(h & 0xFF),
                                        int((l >> 24) & 0xFF), int((l >> 16) & 0xFF), int((l >> 8) & 0xFF),
                                        int(l & 0xFF))
                          .toUpper();
    ShowString(RowMAC, b, s);
}
void QInfoShowWidget::UpdateIpAddress()
{
    long long n = 0;
    const bool b = GetIpAddress(n);
    ShowAddress(RowIP, b, n);
}
void QInfoShowWidget::UpdateSubnetMask()
{
    long long n = 0;
    const bool b = GetSubnetMask(n);
    ShowAddress(RowMask, b, n);
}
void QInfoShowWidget::UpdateGateWay()
{
    long long n = 0;
    const bool b = GetGateWay(n);
    ShowAddress(RowGateway, b, n);
}
void QInfoShowWidget::UpdateStaticIp() { ShowState(RowStaticIP, IsStaticIpEnabled()); }
void QInfoShowWidget::UpdateIDHCP() { ShowState(RowDHCP, IsDHCPEnabled()); }
void QInfoShowWidget::UpdateLLA() { ShowState(RowLLA, IsLLAEnabled()); }

void QInfoShowWidget::UpdateFeatures()
{
    // RowLLA is the last label the creation loop makes, so if it exists all the others do too.
    // Without a manager the page keeps its old text instead of turning to "N/A".
    if (!QClassfiedFeatureManager::Instance() || !m_pValues[RowLLA])
        return;
    // The rows are read independently, so one failing node affects only its own row.
    UpdateDeviceSerialNumber();
    UpdateDeviceModelName();
    UpdateDeviceVendorName();
    UpdateResolution();
    UpdateDeviceVersion();
    UpdateDeviceFirmwareVersion();
    UpdateDeviceUserID();
    UpdateMACAddress();
    UpdateIpAddress();
    UpdateSubnetMask();
    UpdateGateWay();
    UpdateStaticIp();
    UpdateIDHCP();
    UpdateLLA();
}

// Writes one line per row in RowId order, replacing what strInfo held. The text comes from the
// labels, so the copy matches the screen, "N/A" included, and no camera read takes place.
void QInfoShowWidget::ComBineAllInfo(QString& strInfo)
{
    QString strText;
    for (int i = 0; i < RowCount; ++i) {
        if (!m_pCaptions[i] || !m_pValues[i])
            continue;
        // The two-argument arg() fills both places in one pass. Chained arg() calls would also
        // replace a "%2" that happened to stand in the first text.
        strText += QStringLiteral("%1  %2\n").arg(m_pCaptions[i]->text(), m_pValues[i]->text());
    }
    strInfo = strText;
}

void QInfoShowWidget::OnCopyClipBtn()
{
    QString strInfo;
    ComBineAllInfo(strInfo);
    if (QClipboard* pClipboard = QGuiApplication::clipboard())
        pClipboard->setText(strInfo, QClipboard::Clipboard);
}

void QInfoShowWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QInfoShowWidget::RefreshWidgetInfo()
{
    // The copy button is created after the label loop, so once it exists the captions below can be
    // used without a check.
    if (!m_pBasicGroup || !m_pNetworkGroup || !m_pAssignment || !m_pCopyBtn)
        return;
    m_pBasicGroup->setTitle(tr("Basic Information"));
    m_pNetworkGroup->setTitle(tr("Network Information"));
    for (int i = 0; i < RowCount; ++i)
        m_pCaptions[i]->setText(tr(kCaptions[i]));
    m_pAssignment->setText(tr("IP Assigment"));
    m_pCopyBtn->setText(tr("Copy to Clipboard"));
    // These three values are translated words, so they must be set again in the new language,
    // which means a fresh read. The other values are camera data or "N/A" and need no renewal.
    UpdateStaticIp();
    UpdateIDHCP();
    UpdateLLA();
}
