/*
 * Shows and edits the gain and shutter of four HDR images, which share one pair of camera nodes
 * that HDRSelector points at one image. UpdateFeatures is the reading path: it enables or greys
 * the rows and then lets UpdateBlock select each image and load its two controls. User changes
 * arrive through one slot per control, which passes its block number to SetGain or SetShutter.
 * Both paths move the same selector, so each access sets it first and holds the manager's
 * transaction lock. Controls are muted while camera values are loaded, so that loading does not
 * write.
 */
#include "QHDRWidget.h"

#include "FeatureSettingsHelpers.h"
#include "QClassfiedFeatureManager.h"
#include "QGroupBoxEx.h"
#include "QSliderSpinCtrl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The macro only marks the texts for translation; tr() looks them up when a label is set. The
// context named here must stay the class name, because that is the context tr() searches.
const char* const kTitles[4] = {QT_TRANSLATE_NOOP("QHDRWidget", "HDR Image 1"),
                                QT_TRANSLATE_NOOP("QHDRWidget", "HDR Image 2"),
                                QT_TRANSLATE_NOOP("QHDRWidget", "HDR Image 3"),
                                QT_TRANSLATE_NOOP("QHDRWidget", "HDR Image 4")};

// Some firmware spells the shutter node "HDRShuter"; every access falls back
// to that name.
const char* const kShutter = "HDRShutter";
const char* const kShuter = "HDRShuter";

} // namespace

QHDRWidget::QHDRWidget(QWidget* parent)
    : QWidget(parent)
{
    FeatureSettings::SetWhiteBackground(this);
    InitWidget();
}

QHDRWidget::~QHDRWidget() = default;

bool QHDRWidget::InitWidget()
{
    // The order matters: InitSlots and InitLayout use the controls without null checks, so they
    // run only after CreatCtrls has succeeded.
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QHDRWidget::CreatCtrls()
{
    try {
        m_pGroup = new QGroupBoxEx(tr("Enable"), this);
        m_pGroup->setCheckable(true);
        // A group box becomes checked when it is made checkable, so it is cleared here. InitSlots
        // has not connected toggled yet, so this does not write HDREnable.
        m_pGroup->setChecked(false);
        for (int i = 0; i < 4; ++i) {
            Block& b = m_blocks[i];
            b.pTitle = new QLabel(tr(kTitles[i]));
            b.pTitle->setStyleSheet(QStringLiteral("color:#666666;font-size:13px;font-family:FZShuSong-Z01S;"));
            b.pGainLabel = new QLabel(tr("Gain"));
            b.pShutterLabel = new QLabel(tr("Shutter"));
            for (QLabel* p : {b.pGainLabel, b.pShutterLabel})
                p->setStyleSheet(QStringLiteral("color:#333333;font-size:13px;font-family:FZShuSong-Z01S;"));
            b.pGain = new QSliderSpinCtrl(this, 1);
            b.pShutter = new QSliderSpinCtrl(this, 0);
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool QHDRWidget::InitSlots()
{
    // The chain stops at the first connection that fails. Slot names count images from 1 while
    // blocks and HDRSelector count from 0, so m_blocks[2] belongs to SetHDR3Gain and
    // SetHDR3Shuter.
    bool b = connect(m_pGroup, &QGroupBox::toggled, this, &QHDRWidget::SetHDREnable);
    b = b && connect(m_blocks[0].pGain, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR1Gain);
    b = b && connect(m_blocks[0].pShutter, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR1Shuter);
    b = b && connect(m_blocks[1].pGain, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR2Gain);
    b = b && connect(m_blocks[1].pShutter, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR2Shuter);
    b = b && connect(m_blocks[2].pGain, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR3Gain);
    b = b && connect(m_blocks[2].pShutter, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR3Shuter);
    b = b && connect(m_blocks[3].pGain, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR4Gain);
    b = b && connect(m_blocks[3].pShutter, &QSliderSpinCtrl::SigChanged, this, &QHDRWidget::SetHDR4Shuter);
    return b;
}

bool QHDRWidget::InitLayout()
{
    auto* pGroupLayout = new QVBoxLayout();
    pGroupLayout->setSpacing(10);
    for (Block& b : m_blocks) {
        pGroupLayout->addWidget(b.pTitle);
        auto* pRow = new QHBoxLayout();
        auto* pLabels = new QVBoxLayout();
        pLabels->setSpacing(0);
        pLabels->addWidget(b.pGainLabel);
        pLabels->addWidget(b.pShutterLabel);
        auto* pCtrls = new QVBoxLayout();
        pCtrls->setSpacing(0);
        pCtrls->addWidget(b.pGain);
        pCtrls->addWidget(b.pShutter);
        pRow->addLayout(pLabels, 1);
        pRow->addLayout(pCtrls, 4);
        pGroupLayout->addLayout(pRow);
    }
    pGroupLayout->addStretch();
    // Installing the layout makes the group box the parent of all labels and controls in it. They
    // are freed with the group, and disabling or unchecking the group greys them as well.
    m_pGroup->setLayout(pGroupLayout);
    auto* pPage = new QHBoxLayout();
    pPage->addWidget(m_pGroup);
    setLayout(pPage);
    return true;
}

void QHDRWidget::SetGainRowEnabled(int nBlock, bool bEnable)
{
    m_blocks[nBlock].pGainLabel->setEnabled(bEnable);
    m_blocks[nBlock].pGain->setEnabled(bEnable);
}

void QHDRWidget::SetShutterRowEnabled(int nBlock, bool bEnable)
{
    m_blocks[nBlock].pShutterLabel->setEnabled(bEnable);
    m_blocks[nBlock].pShutter->setEnabled(bEnable);
}

// Loads the whole page from the camera. The enabling steps run from general to specific: first the
// switch, then the support for gain and shutter, and last UpdateBlock, which greys a row whose
// read failed. A later step may only narrow what the switch allowed, so moving the switch loop
// down would enable unsupported rows again.
void QHDRWidget::UpdateFeatures()
{
    if (!m_pGroup)
        return;
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    const bool bUsable = p && p->IsFeatureSupport(QStringLiteral("HDREnable")) &&
                         !p->IsFeatureLocked(QStringLiteral("HDREnable"));
    m_pGroup->setEnabled(bUsable);
    for (int i = 0; i < 4; ++i) {
        SetGainRowEnabled(i, bUsable);
        SetShutterRowEnabled(i, bUsable);
    }
    int nOn = 0;
    // A failed read counts as switched off, so the rows stay grey unless the camera clearly
    // reports 1.
    const bool bOn = p && p->GetBooleanNodePropertyValue("HDREnable", &nOn) && nOn == 1;
    {
        // Showing the camera's switch is no click: nothing is written back.
        QSignalBlocker block(m_pGroup);
        m_pGroup->setChecked(bOn);
    }
    for (int i = 0; i < 4; ++i) {
        SetGainRowEnabled(i, bOn);
        SetShutterRowEnabled(i, bOn);
    }
    // Support is asked once for the page, not per image: a missing HDRGain greys the gain rows of
    // all four blocks. The shutter counts as supported under either spelling.
    const bool bGain = p && p->IsFeatureSupport(QStringLiteral("HDRGain"));
    const bool bShutter =
        p && (p->IsFeatureSupport(QString::fromLatin1(kShutter)) || p->IsFeatureSupport(QString::fromLatin1(kShuter)));
    for (int i = 0; i < 4; ++i) {
        if (!bGain)
            SetGainRowEnabled(i, false);
        if (!bShutter)
            SetShutterRowEnabled(i, false);
    }
    if (!bGain && !bShutter) {
        m_pGroup->setEnabled(false);
        for (Block& b : m_blocks)
            b.pTitle->setEnabled(false);
    }
    // The blocks move HDRSelector; it is put back where it was.
    QClassfiedFeatureManager::TransactionLock lock(p);
    // The lock above spans saving, moving and restoring the selector, so other holders of the lock
    // never meet a half-finished round. UpdateBlock takes it again inside, so it has to remain
    // nestable. If the selector cannot be read, nothing is restored and it stays where the last
    // block left it.
    long long nSelector = 0;
    const bool bSelector = p && p->GetIntegerNodePropertyValue("HDRSelector", &nSelector);
    for (int i = 0; i < 4; ++i)
        UpdateBlock(i);
    if (bSelector)
        p->SetIntegerNodePropertyValue("HDRSelector", nSelector);
}

// Loads one image, with nBlock from 0 to 3 used both as array index and as HDRSelector value. It
// leaves the selector on that image, and the caller puts it back.
void QHDRWidget::UpdateBlock(int nBlock)
{
    Block& b = m_blocks[nBlock];
    if (!b.pGain || !b.pShutter)
        return;
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    float fValue = 0, fMax = 0, fMin = 0;
    long long nValue = 0, nMax = 0, nMin = 0;
    bool bGainRead = false;
    bool bShutterRead = false;
    if (p) {
        // The selector and the reads behind it form one step.
        QClassfiedFeatureManager::TransactionLock lock(p);
        bGainRead = p->SetIntegerNodePropertyValue("HDRSelector", nBlock) &&
                    p->GetFloatNodePropertyValue("HDRGain", &fValue, &fMax, &fMin);
        // The selector is set again so that the shutter read does not depend on the gain step
        // having succeeded. The second spelling is tried only when the first read fails.
        bShutterRead = p->SetIntegerNodePropertyValue("HDRSelector", nBlock) &&
                       (p->GetIntegerNodePropertyValue(kShutter, &nValue, &nMax, &nMin) ||
                        p->GetIntegerNodePropertyValue(kShuter, &nValue, &nMax, &nMin));
    }
    // Without the flag the loaded gain could be reported like a user change, and SetGain would
    // write it and call UpdateFeatures, which leads back here.
    b.pGain->SetUpdateFlage(true);
    if (bGainRead) {
        b.pGain->SetRange(fMin, fMax);
        b.pGain->SetValue(fValue);
    } else {
        // A failed read shows 0 on a grey row, so an old value is not mistaken for the camera's.
        b.pGain->SetValue(0);
        SetGainRowEnabled(nBlock, false);
    }
    b.pGain->SetUpdateFlage(false);
    b.pShutter->SetUpdateFlage(true);
    if (bShutterRead) {
        b.pShutter->SetRange(float(nMin), float(nMax));
        b.pShutter->SetValue(float(nValue));
    } else {
        b.pShutter->SetValue(0);
        SetShutterRowEnabled(nBlock, false);
    }
    b.pShutter->SetUpdateFlage(false);
}

bool QHDRWidget::SetHDREnable(bool bFlage)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    if (!p || !p->SetBooleanNodePropertyValue("HDREnable", bFlage ? 1 : 0))
        return false;
    // Switching on reloads the page, because the rows were grey and their values may be out of
    // date. Switching off needs no reload, since an unchecked group box disables its children.
    if (bFlage)
        UpdateFeatures();
    return true;
}

// Writes the gain of one image: SetHDR3Gain(2.5) sets HDRSelector to 2 and then HDRGain to 2.5.
// After a successful write all four blocks are read again, so the page shows what the camera
// holds.
bool QHDRWidget::SetGain(int nBlock, float fValue)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    if (!p)
        return false;
    bool bOk = false;
    {
        // This scope releases the lock before UpdateFeatures takes it for its own longer round.
        QClassfiedFeatureManager::TransactionLock lock(p);
        bOk = p->SetIntegerNodePropertyValue("HDRSelector", nBlock) && p->SetFloatNodePropertyValue("HDRGain", fValue);
    }
    if (bOk)
        UpdateFeatures();
    return bOk;
}

bool QHDRWidget::SetShutter(int nBlock, float fValue)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    if (!p)
        return false;
    QClassfiedFeatureManager::TransactionLock lock(p);
    if (!p->SetIntegerNodePropertyValue("HDRSelector", nBlock))
        return false;
    // The control reports a float but the node is an integer, so the fraction is dropped: 1200.9
    // is written as 1200.
    const long long n = static_cast<long long>(std::trunc(double(fValue)));
    // The selector stays valid for both attempts, since the lock is held until the method returns.
    if (p->SetIntegerNodePropertyValue(kShutter, n))
        return true;
    return p->SetIntegerNodePropertyValue(kShuter, n) != 0;
}

bool QHDRWidget::SetHDR1Gain(float f) { return SetGain(0, f); }
bool QHDRWidget::SetHDR1Shuter(float f) { return SetShutter(0, f); }
bool QHDRWidget::SetHDR2Gain(float f) { return SetGain(1, f); }
bool QHDRWidget::SetHDR2Shuter(float f) { return SetShutter(1, f); }
bool QHDRWidget::SetHDR3Gain(float f) { return SetGain(2, f); }
bool QHDRWidget::SetHDR3Shuter(float f) { return SetShutter(2, f); }
bool QHDRWidget::SetHDR4Gain(float f) { return SetGain(3, f); }
bool QHDRWidget::SetHDR4Shuter(float f) { return SetShutter(3, f); }

void QHDRWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QHDRWidget::RefreshWidgetInfo()
{
    if (!m_pGroup)
        return;
    // A language change may arrive when CreatCtrls has built only part of the controls, so the
    // texts are set only if every label exists.
    for (const Block& b : m_blocks)
        if (!b.pTitle || !b.pGainLabel || !b.pShutterLabel)
            return;
    m_pGroup->setTitle(tr("Enable"));
    for (int i = 0; i < 4; ++i) {
        m_blocks[i].pTitle->setText(tr(kTitles[i]));
        m_blocks[i].pGainLabel->setText(tr("Gain"));
        m_blocks[i].pShutterLabel->setText(tr("Shutter"));
    }
}
