/*
 * Edits the area used by the camera's automatic functions, both as numbers in four slider controls
 * and as a rectangle drawn in an editor. Camera values come in through the Update methods, which
 * load a control muted and pass the value on to the editor and to the limit of its partner
 * control. User changes go out through the Set slots, and a drawn rectangle is first turned into
 * control values that then take the same path. GetAOIMaxWidthHeight must come before the values,
 * because partner limits are derived from the maximum it stores. InitSignals has to be called
 * separately, as the constructor connects nothing.
 */
#include "QImageDisplayAOIPage.h"

#include "FeatureSettingsHelpers.h"
#include "QCheckBoxEx.h"
#include "QClassfiedFeatureManager.h"
#include "QGroupBoxEx.h"
#include "QPropertyComboBox.h"
#include "QSliderSpinCtrl.h"
#include "ZORCustomDrawRect.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

void SetCheckedMuted(QCheckBoxEx* pCheck, bool bChecked)
{
    if (!pCheck)
        return;
    // Showing the camera's state is no click: nothing is written back.
    QSignalBlocker block(pCheck);
    pCheck->setChecked(bChecked);
}

// Takes the state of stateChanged, where a checked box is 2, and writes 1 for any non-zero state.
// Returns false without a manager or when the camera refuses, and the slots then ask for a new
// read.
bool WriteUsage(const char* pNode, int nState)
{
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    return p && p->SetBooleanNodePropertyValue(pNode, nState != 0 ? 1 : 0);
}

} // namespace

QImageDisplayAOIPage::QImageDisplayAOIPage(QWidget* parent) : QWidget(parent)
{
    // The 10000 by 10000 range is only a placeholder until GetAOIMaxWidthHeight sets the real one.
    m_pDrawRect = new ZORCustomDrawRect(10000, 10000, this);
    m_pDrawRect->setFixedSize(400, 280);
    m_pOptionLabel = new QLabel();
    FeatureSettings::SetCaptionStyle(m_pOptionLabel);
    m_pSelector = new QPropertyComboBox();
    m_pSelector->SetNodeName(QStringLiteral("AutoFunctionAOISelector"));
    m_pSelector->setFixedHeight(25);
    m_pUsageIntensity = new QCheckBoxEx();
    m_pUsageWB = new QCheckBoxEx();
    m_pSizeGroup = new QGroupBoxEx();
    m_pWidthLabel = new QLabel();
    m_pHeightLabel = new QLabel();
    m_pOffsetXLabel = new QLabel();
    m_pOffsetYLabel = new QLabel();
    for (QLabel* p : {m_pWidthLabel, m_pHeightLabel, m_pOffsetXLabel, m_pOffsetYLabel})
        FeatureSettings::SetCaptionStyle(p);
    m_pWidth = new QSliderSpinCtrl(this, 0);
    m_pHeight = new QSliderSpinCtrl(this, 0);
    m_pOffsetX = new QSliderSpinCtrl(this, 0);
    m_pOffsetY = new QSliderSpinCtrl(this, 0);
    // The labels and boxes are created without text, so this call must come after all of them
    // exist.
    RefreshTexts();
    InitLayout();
}

void QImageDisplayAOIPage::InitLayout()
{
    auto* pColumn = new QVBoxLayout();
    pColumn->setSpacing(20);
    pColumn->addStretch(1);
    auto* pEditorRow = new QHBoxLayout();
    pEditorRow->addStretch(1);
    pEditorRow->addWidget(m_pDrawRect);
    pEditorRow->addStretch(1);
    pColumn->addLayout(pEditorRow);
    auto* pOptionRow = new QHBoxLayout();
    pOptionRow->addWidget(m_pOptionLabel);
    pOptionRow->addWidget(m_pSelector);
    pOptionRow->addStretch();
    pColumn->addLayout(pOptionRow);
    auto* pUsageRow = new QHBoxLayout();
    pUsageRow->addWidget(m_pUsageIntensity);
    pUsageRow->addWidget(m_pUsageWB);
    pUsageRow->addStretch();
    pColumn->addLayout(pUsageRow);
    auto* pSizeGrid = new QGridLayout();
    // The columns alternate between label and control, and the controls get twice the share of the
    // width.
    const int sizeStretches[4] = {1, 2, 1, 2};
    for (int c = 0; c < 4; ++c)
        pSizeGrid->setColumnStretch(c, sizeStretches[c]);
    pSizeGrid->addWidget(m_pWidthLabel, 0, 0);
    pSizeGrid->addWidget(m_pWidth, 0, 1);
    pSizeGrid->addWidget(m_pHeightLabel, 0, 2);
    pSizeGrid->addWidget(m_pHeight, 0, 3);
    pSizeGrid->addWidget(m_pOffsetXLabel, 1, 0);
    pSizeGrid->addWidget(m_pOffsetX, 1, 1);
    pSizeGrid->addWidget(m_pOffsetYLabel, 1, 2);
    pSizeGrid->addWidget(m_pOffsetY, 1, 3);
    m_pSizeGroup->setLayout(pSizeGrid);
    pColumn->addWidget(m_pSizeGroup);
    // Together with the stretch of 1 at the top this splits spare height 1 to 20, which keeps the
    // contents near the top.
    pColumn->addStretch(20);
    setLayout(pColumn);
}

// Connects the controls to the slots that write to the camera. The chain stops at the first
// failure and returns false, leaving the later controls unconnected.
bool QImageDisplayAOIPage::InitSignals()
{
    using P = QImageDisplayAOIPage;
    bool b = true;
    b = b && connect(m_pSelector, &QPropertyComboBox::SigPropertyChanged, this, &P::SetAOISelector);
    b = b && connect(m_pUsageIntensity, &QCheckBox::stateChanged, this, &P::SetAOIUsageIntensity);
    b = b && connect(m_pUsageWB, &QCheckBox::stateChanged, this, &P::SetAOIUsageWB);
    b = b && connect(m_pWidth, &QSliderSpinCtrl::SigChanged, this, &P::SetAOIWitdh);
    b = b && connect(m_pHeight, &QSliderSpinCtrl::SigChanged, this, &P::SetAOIHeight);
    b = b && connect(m_pOffsetX, &QSliderSpinCtrl::SigChanged, this, &P::SetAOIOffsetX);
    b = b && connect(m_pOffsetY, &QSliderSpinCtrl::SigChanged, this, &P::SetAOIOffsetY);
    b = b && connect(m_pDrawRect, &ZORCustomDrawRect::SigCurrentRectChange, this, &P::OnSigDirectDiff);
    return b;
}

// Shows or hides everything except the drawing editor, which stays as it is. The casts give the
// differing pointer types the one common type that the list needs.
void QImageDisplayAOIPage::SetControlsVisible(bool bVisible)
{
    for (QWidget* p : {static_cast<QWidget*>(m_pSizeGroup), static_cast<QWidget*>(m_pOptionLabel),
                       static_cast<QWidget*>(m_pSelector), static_cast<QWidget*>(m_pUsageIntensity),
                       static_cast<QWidget*>(m_pUsageWB), static_cast<QWidget*>(m_pWidthLabel),
                       static_cast<QWidget*>(m_pHeightLabel), static_cast<QWidget*>(m_pOffsetXLabel),
                       static_cast<QWidget*>(m_pOffsetYLabel), static_cast<QWidget*>(m_pWidth),
                       static_cast<QWidget*>(m_pHeight), static_cast<QWidget*>(m_pOffsetX),
                       static_cast<QWidget*>(m_pOffsetY)})
        p->setVisible(bVisible);
}

// Only offset Y depends on the scan type: 0 enables it and 1 disables it. Any other value leaves
// it unchanged.
void QImageDisplayAOIPage::FollowScanType(int nScan)
{
    if (nScan == 0)
        m_pOffsetY->setEnabled(true);
    else if (nScan == 1)
        m_pOffsetY->setEnabled(false);
}

void QImageDisplayAOIPage::ClearEditor()
{
    m_pDrawRect->setCurrentRect(0, 0, 0, 0);
}

void QImageDisplayAOIPage::RefreshTexts()
{
    // The tab is part of the "Image Display" page: its texts are translated
    // in the page's context.
    m_pOptionLabel->setText(QCoreApplication::translate("QImageDisplayWidget", "AOI Option"));
    m_pUsageIntensity->setText(QCoreApplication::translate("QImageDisplayWidget", "AOI Usage Intensity"));
    m_pUsageWB->setText(QCoreApplication::translate("QImageDisplayWidget", "AOI Usage White Balance"));
    m_pWidthLabel->setText(QCoreApplication::translate("QImageDisplayWidget", "AOI Width"));
    m_pHeightLabel->setText(QCoreApplication::translate("QImageDisplayWidget", "AOI Height"));
    m_pOffsetXLabel->setText(QCoreApplication::translate("QImageDisplayWidget", "AOI Offset X"));
    m_pOffsetYLabel->setText(QCoreApplication::translate("QImageDisplayWidget", "AOI Offset Y"));
}

// ---- what the reader reports ----

void QImageDisplayAOIPage::UpdateAOIUsageIntensity(int n) { SetCheckedMuted(m_pUsageIntensity, n != 0); }
void QImageDisplayAOIPage::UpdateAOIUsageWB(int n) { SetCheckedMuted(m_pUsageWB, n != 0); }
void QImageDisplayAOIPage::SetAOIUsageIntensityVisiable(bool b) { m_pUsageIntensity->setVisible(b); }
void QImageDisplayAOIPage::SetAOIUsageWBVisiable(bool b) { m_pUsageWB->setVisible(b); }
void QImageDisplayAOIPage::EnabledAOIUsageIntensity(bool b) { m_pUsageIntensity->setEnabled(b); }
void QImageDisplayAOIPage::EnabledAOIUsageWB(bool b) { m_pUsageWB->setEnabled(b); }

// Stores the limits that FollowValue and OnSigDirectDiff calculate with and gives the editor the
// same scale. Despite its name it returns nothing.
void QImageDisplayAOIPage::GetAOIMaxWidthHeight(int nMaxWidth, int nMaxHeight)
{
    m_nMaxWidth = nMaxWidth;
    m_nMaxHeight = nMaxHeight;
    m_pDrawRect->setMaxValue(nMaxWidth, nMaxHeight);
}

// Loads one control with a value read from the camera and keeps a copy in nKeep. The control is
// muted meanwhile, so the value is not written back.
void QImageDisplayAOIPage::ShowValue(QSliderSpinCtrl* pCtrl, int& nKeep, int nValue, int nMax, int nMin, int nInc)
{
    nKeep = nValue;
    pCtrl->SetUpdateFlage(true);
    pCtrl->SetRange(float(nMin), float(nMax));
    pCtrl->SetInc(nInc);
    pCtrl->SetValue(float(nValue));
    pCtrl->SetUpdateFlage(false);
    // The camera's own maximum was set above, but when the partner's value is shown its
    // FollowValue call replaces that maximum. The limit set last therefore counts.
    FollowValue(pCtrl, nValue);
}

// Keeps offset plus size within the maximum on one axis. With a maximum width of 1920 and a width
// of 640, offset X may go up to 1280; an offset X of 300 in turn limits the width to 1620.
void QImageDisplayAOIPage::FollowValue(QSliderSpinCtrl* pCtrl, int nValue)
{
    // The partner control's maximum and the editor follow the value.
    const bool bHorizontal = pCtrl == m_pWidth || pCtrl == m_pOffsetX;
    const int nAxisMax = bHorizontal ? m_nMaxWidth : m_nMaxHeight;
    // A maximum of 0 means that none has been stored yet. Going on would give the partner a
    // negative limit, so neither the partner nor the editor is touched.
    if (nAxisMax == 0)
        return;
    QSliderSpinCtrl* pPartner = pCtrl == m_pWidth     ? m_pOffsetX
                                : pCtrl == m_pOffsetX ? m_pWidth
                                : pCtrl == m_pHeight  ? m_pOffsetY
                                                      : m_pHeight;
    // The partner is muted because a lower limit may force its value down, and that should not
    // count as a user change.
    pPartner->SetUpdateFlage(true);
    pPartner->SetMaxValue(nAxisMax - nValue);
    pPartner->SetUpdateFlage(false);
    if (pCtrl == m_pWidth)
        m_pDrawRect->setCurrentWidth(nValue);
    else if (pCtrl == m_pHeight)
        m_pDrawRect->setCurrentHeight(nValue);
    else if (pCtrl == m_pOffsetX)
        m_pDrawRect->setCurrentXOffset(nValue);
    else
        m_pDrawRect->setCurrentYOffset(nValue);
}

void QImageDisplayAOIPage::UpdateAOIWidth(int v, int mx, int mn, int inc) { ShowValue(m_pWidth, m_nWidth, v, mx, mn, inc); }
void QImageDisplayAOIPage::UpdateAOIHeight(int v, int mx, int mn, int inc) { ShowValue(m_pHeight, m_nHeight, v, mx, mn, inc); }
void QImageDisplayAOIPage::UpdateAOIOffsetX(int v, int mx, int mn, int inc) { ShowValue(m_pOffsetX, m_nOffsetX, v, mx, mn, inc); }
void QImageDisplayAOIPage::UpdateAOIOffsetY(int v, int mx, int mn, int inc) { ShowValue(m_pOffsetY, m_nOffsetY, v, mx, mn, inc); }

// ---- user changes ----

void QImageDisplayAOIPage::WriteValue(QSliderSpinCtrl* pCtrl, int& nKeep, const char* pNode, float fValue)
{
    nKeep = int(fValue);
    // The partner limit and the editor follow before the camera is written, so the page also
    // reacts when there is no manager.
    FollowValue(pCtrl, nKeep);
    if (QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance())
        p->SetIntegerNodePropertyValue(pNode, static_cast<long long>(std::trunc(double(fValue))));
}

void QImageDisplayAOIPage::SetAOIWitdh(float f) { WriteValue(m_pWidth, m_nWidth, "AutoFunctionAOIWidth", f); }
void QImageDisplayAOIPage::SetAOIHeight(float f) { WriteValue(m_pHeight, m_nHeight, "AutoFunctionAOIHeight", f); }
void QImageDisplayAOIPage::SetAOIOffsetX(float f) { WriteValue(m_pOffsetX, m_nOffsetX, "AutoFunctionAOIOffsetX", f); }
void QImageDisplayAOIPage::SetAOIOffsetY(float f) { WriteValue(m_pOffsetY, m_nOffsetY, "AutoFunctionAOIOffsetY", f); }

// Turns a rectangle drawn in the editor into valid control values and writes them to the camera.
// All four controls are muted while they are adjusted, because each limit depends on another value
// and a half-adjusted set must not be sent. Every way out has to clear the flag again.
void QImageDisplayAOIPage::OnSigDirectDiff()
{
    QSliderSpinCtrl* ctrls[4] = {m_pOffsetX, m_pOffsetY, m_pWidth, m_pHeight};
    for (QSliderSpinCtrl* p : ctrls)
        p->SetUpdateFlage(true);
    const QRect r = m_pDrawRect->getCurrentRect();
    // Snapped onto each control's grid, counted from its minimum.
    const auto snap = [](int nValue, const QSliderSpinCtrl* pCtrl) {
        // With a minimum of 64 and an increment of 8 the grid is 64, 72, 80 and so on, not the
        // multiples of the increment counted from 0.
        return int(FeatureSettings::SnapDown(nValue, pCtrl->minValue(), pCtrl->inc()));
    };
    int nX = snap(r.left(), m_pOffsetX);
    int nY = snap(r.top(), m_pOffsetY);
    int nW = snap(r.width(), m_pWidth);
    int nH = snap(r.height(), m_pHeight);
    // A rectangle drawn smaller than the minimum is enlarged to it. The camera's current minimum
    // is applied again below, as it may differ from the control's.
    nW = qMax(nW, m_pWidth->minValue());
    nH = qMax(nH, m_pHeight->minValue());
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    long long wv = 0, wmax = 0, wmin = 0, hv = 0, hmax = 0, hmin = 0;
    // Only the minimums of these reads are used. If either read fails, the controls are released
    // and keep their old values, and nothing is written.
    if (!p || !p->GetIntegerNodePropertyValue("AutoFunctionAOIWidth", &wv, &wmax, &wmin) ||
        !p->GetIntegerNodePropertyValue("AutoFunctionAOIHeight", &hv, &hmax, &hmin)) {
        for (QSliderSpinCtrl* c : ctrls)
            c->SetUpdateFlage(false);
        return;
    }
    const int nWMin = FeatureSettings::ClampToInt(wmin);
    const int nHMin = FeatureSettings::ClampToInt(hmin);
    nW = qMax(nW, nWMin);
    nH = qMax(nH, nHMin);
    m_pDrawRect->setCurrentRect(nX, nY, nW, nH);
    // The offset takes precedence until too little room is left for the smallest size. With a
    // maximum of 1920, a minimum of 64 and an offset of 1900 only 20 would remain, so the limit
    // becomes 64 and the offset moves back to 1856.
    int nWLimit = m_nMaxWidth - nX;
    if (nWLimit < nWMin) {
        nWLimit = nWMin;
        nX = m_nMaxWidth - nWMin;
    }
    int nHLimit = m_nMaxHeight - nY;
    if (nHLimit < nHMin) {
        nHLimit = nHMin;
        nY = m_nMaxHeight - nHMin;
    }
    m_pWidth->SetMaxValue(nWLimit);
    m_pHeight->SetMaxValue(nHLimit);
    // This limit is temporary. When the width reports below, FollowValue replaces it with the
    // maximum minus the width, so an offset of 100 beside a width of 640 can again be raised to
    // 1280 of 1920.
    m_pOffsetX->SetMaxValue(nX);
    m_pOffsetY->SetMaxValue(nY);
    m_pWidth->SetValue(float(nW));
    m_pHeight->SetValue(float(nH));
    m_pOffsetX->SetValue(float(nX));
    m_pOffsetY->SetValue(float(nY));
    for (QSliderSpinCtrl* c : ctrls)
        c->SetUpdateFlage(false);
    // Each control reports once: the camera receives offset X, offset Y,
    // width and height in this order.
    m_pOffsetX->SetValue(float(nX));
    // The values were already set while muted so that all four fit together; setting them again
    // unmuted is what triggers the writes. Each report also passes through FollowValue, which
    // brings a shifted offset back into the editor.
    m_pOffsetY->SetValue(float(nY));
    m_pWidth->SetValue(float(nW));
    m_pHeight->SetValue(float(nH));
}

void QImageDisplayAOIPage::SetAOISelector(QString, int nSelect, QPropertyComboBox*)
{
    // Another area: the editor shows nothing until its values are read.
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    // The old area's rectangle and scale are dropped only if the camera accepts the new selection;
    // otherwise the editor still matches the area that stays selected.
    if (p && p->SetEnumerationNodePropertyValue("AutoFunctionAOISelector", nSelect)) {
        m_pDrawRect->setMaxValue(10000, 10000);
        m_pDrawRect->setCurrentRect(0, 0, 0, 0);
    }
    // This is sent after a refused selection too, so the page is read again in either case.
    emit SigReadAgain(false);
}

void QImageDisplayAOIPage::SetAOIUsageIntensity(int nState)
{
    // A refused change: the box shows the camera's state again.
    if (!WriteUsage("AutoFunctionAOIUsageIntensity", nState))
        emit SigReadAgain(true);
}

void QImageDisplayAOIPage::SetAOIUsageWB(int nState)
{
    // The box changes before this slot runs, so a refusal leaves it ahead of the camera until the
    // new read. That read sets the box through SetCheckedMuted and does not come back here.
    if (!WriteUsage("AutoFunctionAOIUsageWhiteBalance", nState))
        emit SigReadAgain(true);
}
