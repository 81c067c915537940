/*
 * Fills and switches a row of status labels, one per item id, behind an expand button. The
 * constructor builds the controls, lays them out and connects the button, and throws when a step
 * fails. After that each setter hands its finished text to SetItemText, which finds the label by
 * id, so text and visibility are independent: a hidden item still receives its value. Visibility
 * comes from three sources: the grabbing state, the choices held by the parent QRenderWidget, and
 * the popup's toggles. The line-rate item also depends on m_bLineCamera, which the bulk updates
 * test before showing it.
 */
#include "QPrevStatusBar.h"

#include "QImageButton.h"
#include "QRenderWidget.h"
#include "QStatusLabel.h"

#include <QHBoxLayout>

#include <new>

namespace {

const int kLabelHeight = 20;
// Indexed by StatusItem, so the widths must stay in the enum's order; a new item needs its entry
// at the same position.
const int kMaxWidths[QPrevStatusBar::ItemCount] = {160, 160, 100, 130, 100, 100, 120, 150, 120, 120, 120, 100, 130};

} // namespace

QPrevStatusBar::QPrevStatusBar(QWidget* parent)
    : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(236, 244, 244));
    setPalette(pal);
    setAutoFillBackground(true);
    // InitWidget has already released on failure, so this second Release meets null pointers. The
    // destructor does not run after a throw here, but the QWidget base does, and it deletes the
    // children.
    if (!InitWidget()) {
        Release();
        throw std::bad_alloc();
    }
}

QPrevStatusBar::~QPrevStatusBar() = default;

bool QPrevStatusBar::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    SetAllStatusItemVisible(true);
    return true;
}

bool QPrevStatusBar::InitCtrl()
{
    m_pExpandBtn = new (std::nothrow) QImageButton(false);
    if (!m_pExpandBtn)
        return false;
    // The button is built without a parent, so it is adopted at once; from here Release leaves it
    // to Qt.
    m_pExpandBtn->setParent(this);
    m_pExpandBtn->setFixedSize(16, 16);
    m_pExpandBtn->SetBtnImage(QStringLiteral(":/JAS/Resources/expand.png"), QStringLiteral(":/JAS/Resources/expand_sel.png"),
                              QStringLiteral(":/JAS/Resources/expand_sel.png"), QStringLiteral(":/JAS/Resources/expand.png"));
    for (int i = 0; i < ItemCount; ++i) {
        m_pLabels[i] = new (std::nothrow) QStatusLabel(this);
        if (!m_pLabels[i])
            return false;
        m_pLabels[i]->setFixedHeight(kLabelHeight);
        m_pLabels[i]->setMaximumWidth(kMaxWidths[i]);
        // The disabled look is the status look; these fields never take input.
        m_pLabels[i]->setEnabled(false);
    }
    // Must follow the loop, since SetItemText skips labels that do not exist yet.
    ResetStatusBarInfo();
    return true;
}

bool QPrevStatusBar::InitLayout()
{
    // Created without an owner so that a failed check below leaves it for Release to delete;
    // setLayout hands it to the bar.
    m_pLayout = new (std::nothrow) QHBoxLayout();
    if (!m_pLayout || !m_pExpandBtn || !HasAllLabels())
        return false;
    m_pLayout->addWidget(m_pExpandBtn);
    for (QStatusLabel* pLabel : m_pLabels)
        m_pLayout->addWidget(pLabel);
    // The stretch takes the spare width, which keeps the visible items packed to the left.
    m_pLayout->addStretch();
    m_pLayout->addSpacing(10);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    setLayout(m_pLayout);
    return true;
}

bool QPrevStatusBar::InitSignals()
{
    // Joins signal to signal, so the button's index is passed on unchanged; the result is false
    // when the connection fails.
    return connect(m_pExpandBtn, &QImageButton::SigButtonPressed, this, &QPrevStatusBar::SigItemSelectBtnPressed);
}

void QPrevStatusBar::Release()
{
    // Children go with the bar; only what never got a parent is ours to free.
    if (m_pExpandBtn && !m_pExpandBtn->parent())
        delete m_pExpandBtn;
    m_pExpandBtn = nullptr;
    for (QStatusLabel*& pLabel : m_pLabels) {
        if (pLabel && !pLabel->parent())
            delete pLabel;
        pLabel = nullptr;
    }
    if (m_pLayout && !m_pLayout->parent())
        delete m_pLayout;
    m_pLayout = nullptr;
}

bool QPrevStatusBar::HasAllLabels() const
{
    for (QStatusLabel* pLabel : m_pLabels) {
        if (!pLabel)
            return false;
    }
    return true;
}

// Returns null for an id outside 0 to 12, which includes ItemAll, as 13 names no single label.
QStatusLabel* QPrevStatusBar::ItemLabel(int nIndex) const
{
    return nIndex >= 0 && nIndex < ItemCount ? m_pLabels[nIndex] : nullptr;
}

// Reads the choice from the direct parent each time instead of keeping a copy. With no parent, or
// one that is not a QRenderWidget, the cast gives null and the item counts as not chosen.
bool QPrevStatusBar::IsItemChosen(int nIndex) const
{
    const QRenderWidget* pContainer = qobject_cast<const QRenderWidget*>(parentWidget());
    return pContainer && pContainer->IsStatusItemChecked(nIndex);
}

// Does not check the range: callers must pass a valid StatusItem, as the setters here do with
// their constants.
void QPrevStatusBar::SetItemText(int nIndex, QString const& strText)
{
    if (m_pLabels[nIndex])
        m_pLabels[nIndex]->SetStatusText(strText);
}

void QPrevStatusBar::SetLineRate(QString const& strText)
{
    SetItemText(ItemLineRate, strText);
}

void QPrevStatusBar::SetFrameRate(QString const& strText)
{
    SetItemText(ItemFrameRate, strText);
}

void QPrevStatusBar::SetRecvFrameNum(long lNum)
{
    SetItemText(ItemImageNumber, tr("Image:%1").arg(lNum));
}

void QPrevStatusBar::SetBandWidth(QString const& strText)
{
    SetItemText(ItemBandWidth, strText);
}

void QPrevStatusBar::SetImageSize(QString const& strText)
{
    SetItemText(ItemResolution, strText);
}

void QPrevStatusBar::SetLostFrameNum(QString const& strText)
{
    SetItemText(ItemErrors, strText);
}

void QPrevStatusBar::SetLostPacketNum(QString const& strText)
{
    SetItemText(ItemLostPackets, strText);
}

void QPrevStatusBar::SetDisplayRate(QString const& strText)
{
    SetItemText(ItemDisplayRate, strText);
}

void QPrevStatusBar::SetLocate(QString const& strText)
{
    SetItemText(ItemLocation, strText);
}

void QPrevStatusBar::SetRGBInfo(int nRed, int nGreen, int nBlue)
{
    // Each arg call fills the lowest remaining marker, so 12, 0, 255 reads "RGB: 12 0 255".
    SetItemText(ItemRGB, QStringLiteral("RGB: %1 %2 %3").arg(nRed).arg(nGreen).arg(nBlue));
}

void QPrevStatusBar::SetYUVInfo(int nY, int nU, int nV)
{
    SetItemText(ItemYUV, QStringLiteral("YUV: %1 %2 %3").arg(nY).arg(nU).arg(nV));
}

void QPrevStatusBar::SetZoomInfo(QString const& strText)
{
    SetItemText(ItemZoom, strText);
}

void QPrevStatusBar::SetTemperatureInfo(QString const& strText)
{
    SetItemText(ItemTemperature, strText);
}

// Idle hides all labels and the button whatever the popup says; grabbing restores just the chosen
// items. The line-rate label is left alone unless a line camera is set, so after an idle call it
// stays hidden for other cameras.
void QPrevStatusBar::UpdateStatsBar(bool bGrabbing)
{
    if (!HasAllLabels() || !m_pExpandBtn || !parentWidget())
        return;
    if (!bGrabbing) {
        for (QStatusLabel* pLabel : m_pLabels)
            pLabel->setVisible(false);
        m_pExpandBtn->setVisible(false);
        return;
    }
    if (m_bLineCamera)
        m_pLabels[ItemLineRate]->setVisible(IsItemChosen(ItemLineRate));
    for (int i = ItemLineRate + 1; i < ItemCount; ++i)
        m_pLabels[i]->setVisible(IsItemChosen(i));
    m_pExpandBtn->setVisible(true);
}

// Puts placeholders in every item without touching visibility, so stale figures do not remain in
// labels that are shown again later.
void QPrevStatusBar::ResetStatusBarInfo()
{
    SetItemText(ItemLineRate, tr("LineRate: --Hz"));
    SetItemText(ItemFrameRate, tr("AcquisitionRate: --fps"));
    SetItemText(ItemImageNumber, tr("Image: --"));
    SetItemText(ItemBandWidth, tr("BW: --"));
    SetItemText(ItemResolution, tr("Resolution: --x--"));
    SetItemText(ItemErrors, tr("Error: --"));
    SetItemText(ItemLostPackets, tr("LostPacket: --"));
    SetItemText(ItemDisplayRate, tr("DisplayRate: --"));
    SetItemText(ItemLocation, tr("Location: --,--"));
    SetItemText(ItemRGB, QStringLiteral("RGB: --"));
    SetItemText(ItemYUV, QStringLiteral("YUV: --"));
    SetItemText(ItemZoom, tr("Zoom: --%"));
    SetItemText(ItemTemperature, tr("Temperature: --"));
}

// The flag is stored before the early return, so the later bulk updates respect it even when the
// label cannot be switched now.
void QPrevStatusBar::SetLineCamera(bool bLineCamera)
{
    m_bLineCamera = bLineCamera;
    if (!parentWidget() || !m_pLabels[ItemLineRate])
        return;
    m_pLabels[ItemLineRate]->setVisible(bLineCamera && IsItemChosen(ItemLineRate));
}

// Applies one state to the items without asking the popup's choices, unlike UpdateStatsBar.
void QPrevStatusBar::SetAllStatusItemVisible(bool bVisible)
{
    if (!HasAllLabels())
        return;
    if (m_bLineCamera)
        m_pLabels[ItemLineRate]->setVisible(bVisible);
    for (int i = ItemLineRate + 1; i < ItemCount; ++i)
        m_pLabels[i]->setVisible(bVisible);
}

// Ids 0 to 12 switch one label, 13 switches them together, and other values are ignored.
void QPrevStatusBar::OnItemSelectWidgetToggled(int nIndex, bool bChecked)
{
    if (!HasAllLabels() || !m_pExpandBtn)
        return;
    if (nIndex >= 0 && nIndex < ItemCount)
        m_pLabels[nIndex]->setVisible(bChecked);
    else if (nIndex == ItemAll)
        SetAllStatusItemVisible(bChecked);
}
