/*
 * Shows one check box per kind of information a camera can embed in a frame, plus an "All" box,
 * and maps them to the bits of one integer register. UpdateFeatures finds out which items the
 * camera accepts, hides the others and loads the register into m_nMask and the boxes. OnBtnClicked
 * changes the cached mask and writes it back whole, so UpdateFeatures should have run for the
 * bound camera first. An item's index serves as its text position, button id, selector value and
 * bit number alike.
 */
#include "QEmbeddedWidget.h"

#include "FeatureSettingsHelpers.h"
#include "QCheckBoxEx.h"
#include "QClassfiedFeatureManager.h"
#include "QGroupBoxEx.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Reordering these texts would attach them to the wrong bits, since entry i labels bit i. "All"
// must stay last because it has no bit of its own.
const char* const kTexts[QEmbeddedWidget::kItemCount + 1] = {
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "Timestamp"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "Gain"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "Exposure Time"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "Brightness"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "White Balance"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "Frame Number"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "Triggering Number"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "Alarm Input/Output"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "ROI"),
    QT_TRANSLATE_NOOP("QEmbeddedWidget", "All"),
};

const int kAll = QEmbeddedWidget::kItemCount;

} // namespace

QEmbeddedWidget::QEmbeddedWidget(QWidget* parent)
    : QWidget(parent)
{
    FeatureSettings::SetWhiteBackground(this);
    InitWidget();
}

QEmbeddedWidget::~QEmbeddedWidget()
{
    // The group was created without a parent, so it is deleted by hand; it does not own the boxes,
    // which belong to the widget tree.
    delete m_pButtonGroup;
}

bool QEmbeddedWidget::InitWidget()
{
    return CreatCtrls() && InitSlots() && InitLayout();
}

bool QEmbeddedWidget::CreatCtrls()
{
    try {
        m_pGroup = new QGroupBoxEx(tr("Embedded Information"), this);
        m_pGrid = new QGridLayout();
        m_pButtonGroup = new QButtonGroup();
        // A button group is exclusive by default, which would allow only one item to be checked at
        // a time.
        m_pButtonGroup->setExclusive(false);
        for (int i = 0; i <= kItemCount; ++i) {
            m_pBoxes[i] = new QCheckBoxEx(tr(kTexts[i]));
            m_pBoxes[i]->SetIndex(i);
            // The id given here is what idClicked passes to OnBtnClicked.
            m_pButtonGroup->addButton(m_pBoxes[i], i);
        }
    } catch (...) {
        return false;
    }
    return true;
}

bool QEmbeddedWidget::InitSlots()
{
    return connect(m_pButtonGroup, &QButtonGroup::idClicked, this,
                   &QEmbeddedWidget::OnBtnClicked);
}

bool QEmbeddedWidget::InitLayout()
{
    m_pGrid->setSpacing(10);
    for (int i = 0; i <= kItemCount; ++i)
        m_pGrid->addWidget(m_pBoxes[i], i, 0);
    m_pGroup->setLayout(m_pGrid);
    auto* pPage = new QVBoxLayout();
    pPage->addWidget(m_pGroup);
    pPage->addStretch();
    setLayout(pPage);
    return true;
}

// Tells whether each item on offer has its bit set. Hidden items are skipped: with item 4 hidden,
// a mask of 0x1EF still counts as all.
bool QEmbeddedWidget::AllCheckedByMask() const
{
    for (int i = 0; i < kItemCount; ++i) {
        // isHidden reports only an explicit hide. isVisible would also be false while the whole
        // page is behind another one, and the items would then be skipped.
        if (!m_pBoxes[i]->isHidden() && !(m_nMask & (1LL << i)))
            return false;
    }
    return true;
}

void QEmbeddedWidget::UpdateFeatures()
{
    if (!m_pGroup)
        return;
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    {
        // The probe moves the selector; it runs as one step and puts the
        // selector back only when its value was read.
        QClassfiedFeatureManager::TransactionLock lock(p);
        int nSelector = 0;
        const bool bRead = p && p->GetEnumerationNodePropertyValue("FrameSpecInfoSelector", &nSelector);
        // An item is offered exactly when the camera accepts its index as selector value, so the
        // loop leaves the selector on another entry than before.
        for (int i = 0; i < kItemCount; ++i)
            m_pBoxes[i]->setVisible(p && p->SetEnumerationNodePropertyValue("FrameSpecInfoSelector", i));
        m_pBoxes[kAll]->setVisible(true);
        m_pGrid->update();
        if (bRead)
            p->SetEnumerationNodePropertyValue("FrameSpecInfoSelector", nSelector);
    }
    if (p) {
        // The boxes can be changed only while the camera is not grabbing.
        const bool bEnable = !p->IsShotting();
        for (QCheckBoxEx* b : m_pBoxes)
            b->setEnabled(bEnable);
    }
    long long nMask = 0;
    // If the read fails, the mask and the check marks keep their previous state. A value of 0x021
    // checks items 0 and 5, "Timestamp" and "Frame Number".
    if (p && p->GetIntegerNodePropertyValue("FrameSpecInfo_Reg", &nMask)) {
        m_nMask = nMask;
        for (int i = 0; i < kItemCount; ++i)
            m_pBoxes[i]->setChecked((m_nMask >> i) & 1);
        m_pBoxes[kAll]->setChecked(AllCheckedByMask());
    }
}

bool QEmbeddedWidget::OnBtnClicked(int nBtnIndex)
{
    if (nBtnIndex < 0 || nBtnIndex > kItemCount)
        return false;
    if (nBtnIndex < kItemCount) {
        bool bAll = true;
        for (int i = 0; i < kItemCount; ++i)
            bAll = bAll && m_pBoxes[i]->isChecked();
        m_pBoxes[kAll]->setChecked(bAll);
    } else {
        // setChecked does not emit idClicked, which follows user clicks only, so these calls do
        // not re-enter this slot.
        for (int i = 0; i < kItemCount; ++i)
            m_pBoxes[i]->setChecked(m_pBoxes[kAll]->isChecked());
    }
    QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance();
    if (!p)
        return false;
    if (nBtnIndex < kItemCount) {
        // Only the clicked bit changes: with 0x003 cached, checking item 2 writes 0x007. Bits
        // above the listed items are written back as they were read.
        if (m_pBoxes[nBtnIndex]->isChecked())
            m_nMask |= (1LL << nBtnIndex);
        else
            m_nMask &= ~(1LL << nBtnIndex);
        if (!p->SetIntegerNodePropertyValue("FrameSpecInfo_Reg", m_nMask))
            return false;
        // Recomputed from the mask because the earlier pass over the boxes also counts hidden
        // ones.
        m_pBoxes[kAll]->setChecked(AllCheckedByMask());
        return true;
    }
    if (m_pBoxes[kAll]->isChecked()) {
        // Items 0 to 3 are set without asking the camera, as are items 5 to 8 further down
        // (0x1E0).
        m_nMask |= 0x00F;
        {
            QClassfiedFeatureManager::TransactionLock lock(p);
            int nSelector = 0;
            const bool bRead = p->GetEnumerationNodePropertyValue("FrameSpecInfoSelector", &nSelector);
            // Item 4, "White Balance", is included only if the camera accepts it as selector
            // value. The low nine bits therefore become 0x1FF when it does and 0x1EF when it does
            // not.
            if (p->SetEnumerationNodePropertyValue("FrameSpecInfoSelector", 4)) {
                m_nMask |= 0x010;
                if (bRead)
                    p->SetEnumerationNodePropertyValue("FrameSpecInfoSelector", nSelector);
            } else {
                m_nMask &= ~0x010LL;
            }
        }
        m_nMask |= 0x1E0;
    } else {
        // Clears the nine item bits and leaves higher bits of the register alone.
        m_nMask &= ~0x1FFLL;
    }
    return p->SetIntegerNodePropertyValue("FrameSpecInfo_Reg", m_nMask) != 0;
}

void QEmbeddedWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QEmbeddedWidget::RefreshWidgetInfo()
{
    // A language change can arrive before the controls exist.
    if (!m_pGroup)
        return;
    m_pGroup->setTitle(tr("Embedded Information"));
    for (int i = 0; i <= kItemCount; ++i)
        m_pBoxes[i]->setText(tr(kTexts[i]));
}
