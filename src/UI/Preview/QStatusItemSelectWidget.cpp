/*
 * Builds a column of check boxes on a white panel and keeps the ticks, the stored bit mask and the
 * "All" box in step. Construction creates the boxes, restores their ticks from the settings, lays
 * them out and connects the button group last. After that a click runs through OnBtnClicked, which
 * settles the other boxes, saves the mask and then emits the signal. SetLineCamera decides whether
 * item 0 counts, and UpdateCheckState brings the ticks into line without saving or emitting.
 */
#include "QStatusItemSelectWidget.h"

#include "QCheckBoxEx.h"
#include "QLocalCfg.h"

#include <QButtonGroup>
#include <QEvent>
#include <QVBoxLayout>

#include <new>

QStatusItemSelectWidget::QStatusItemSelectWidget(QWidget* parent)
    : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Window, QColor(204, 204, 204));
    setPalette(pal);
    setAutoFillBackground(true);
    if (!InitWidget()) {
        // The destructor does not run for an object whose constructor throws, so the parentless
        // group is released here; child widgets go with the QWidget base.
        Release();
        throw std::bad_alloc();
    }
}

QStatusItemSelectWidget::~QStatusItemSelectWidget()
{
    Release();
}

bool QStatusItemSelectWidget::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    return true;
}

bool QStatusItemSelectWidget::InitCtrl()
{
    m_pPanel = new (std::nothrow) QWidget(this);
    if (!m_pPanel)
        return false;
    m_pPanel->setStyleSheet(QStringLiteral("QWidget{background: white;}"));
    m_pButtonGroup = new (std::nothrow) QButtonGroup();
    if (!m_pButtonGroup)
        return false;
    // Button groups are exclusive by default, which would allow only one tick at a time.
    m_pButtonGroup->setExclusive(false);
    for (int i = 0; i < BoxCount; ++i) {
        m_pBoxes[i] = new (std::nothrow) QCheckBoxEx(this);
        if (!m_pBoxes[i])
            return false;
        m_pBoxes[i]->SetIndex(i);
        m_pButtonGroup->addButton(m_pBoxes[i], i);
    }
    RefreshWidgetInfo();
    LoadFromXmlFile();
    return true;
}

bool QStatusItemSelectWidget::InitLayout()
{
    m_pPanelLayout = new (std::nothrow) QVBoxLayout();
    m_pLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pPanelLayout || !m_pLayout || !m_pPanel || !HasAllBoxes())
        return false;
    for (QCheckBoxEx* pBox : m_pBoxes)
        m_pPanelLayout->addWidget(pBox);
    m_pPanelLayout->setContentsMargins(8, 8, 8, 8);
    m_pPanelLayout->setSpacing(15);
    m_pPanel->setLayout(m_pPanelLayout);
    m_pLayout->addWidget(m_pPanel);
    // The 2-pixel margin lets the grey window colour show around the white panel as a border.
    m_pLayout->setContentsMargins(2, 2, 2, 2);
    m_pLayout->setSpacing(0);
    setLayout(m_pLayout);
    return true;
}

bool QStatusItemSelectWidget::InitSignals()
{
    // buttonClicked reports clicks and not setChecked, so the handler can change ticks without
    // calling itself again.
    return connect(m_pButtonGroup, SIGNAL(buttonClicked(int)), this, SLOT(OnBtnClicked(int)));
}

void QStatusItemSelectWidget::Release()
{
    // Clearing the pointer makes repeated calls harmless: a failed construction gets here from
    // InitWidget and again from the constructor.
    delete m_pButtonGroup;
    m_pButtonGroup = nullptr;
}

bool QStatusItemSelectWidget::HasAllBoxes() const
{
    for (QCheckBoxEx* pBox : m_pBoxes) {
        if (!pBox)
            return false;
    }
    return true;
}

QCheckBoxEx* QStatusItemSelectWidget::Box(int nIndex) const
{
    return nIndex >= 0 && nIndex < BoxCount ? m_pBoxes[nIndex] : nullptr;
}

int QStatusItemSelectWidget::MaskBit(int nIndex)
{
    if (nIndex < 0 || nIndex >= ItemCount)
        return -1;
    // Ticking only "Bandwidth", index 3, therefore stores 1 << 4 = 16.
    if (nIndex == 3)
        return 4;
    if (nIndex == 4)
        return 3;
    return nIndex;
}

bool QStatusItemSelectWidget::IsItemChecked(int nIndex) const
{
    if (nIndex < 0 || nIndex > ItemAll || !m_pBoxes[nIndex])
        return false;
    // The line-rate box may still hold a tick from the mask, but it reads as off while the camera
    // is not a line camera.
    if (nIndex == 0 && !m_bLineCamera)
        return false;
    return m_pBoxes[nIndex]->isChecked();
}

void QStatusItemSelectWidget::SetLineCamera(bool bLineCamera)
{
    if (m_pBoxes[0])
        m_pBoxes[0]->setVisible(bLineCamera);
    m_bLineCamera = bLineCamera;
}

void QStatusItemSelectWidget::UpdateCheckState()
{
    if (!HasAllBoxes())
        return;
    bool bAllChosen = true;
    for (int i = 0; i < ItemCount; ++i) {
        if (i == 0 && !m_bLineCamera)
            continue;
        if (!m_pBoxes[i]->isChecked()) {
            bAllChosen = false;
            break;
        }
    }
    // Once "All" is on it stays on: an item that has just started to count, such as the line rate,
    // is ticked too instead of switching "All" off.
    if (m_bAll) {
        for (QCheckBoxEx* pBox : m_pBoxes)
            pBox->setChecked(true);
        return;
    }
    m_pBoxes[ItemAll]->setChecked(bAllChosen);
    m_bAll = bAllChosen;
}

void QStatusItemSelectWidget::LoadFromXmlFile()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !HasAllBoxes())
        return;
    m_nMask = pCfg->GetStatusShowFlage();
    bool bAllSet = true;
    for (int i = 0; i < ItemCount; ++i) {
        if (m_nMask & (1 << MaskBit(i)))
            m_pBoxes[i]->setChecked(true);
        else
            bAllSet = false;
    }
    // "All" has no bit of its own and is derived: it needs all thirteen bits, a mask of 8191, line
    // rate included.
    m_pBoxes[ItemAll]->setChecked(bAllSet);
    m_bAll = bAllSet;
}

void QStatusItemSelectWidget::SaveToXmlFile()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !HasAllBoxes())
        return;
    // Ticks on items 1 and 4 give 2 + 8 = 10.
    int nMask = 0;
    for (int i = 0; i < ItemCount; ++i) {
        if (m_pBoxes[i]->isChecked())
            nMask |= 1 << MaskBit(i);
    }
    m_nMask = nMask;
    pCfg->SetStatusShowFlage(nMask);
}

void QStatusItemSelectWidget::OnBtnClicked(int nBtnIndex)
{
    if (!HasAllBoxes() || nBtnIndex < 0 || nBtnIndex >= BoxCount)
        return;
    if (nBtnIndex == ItemAll) {
        const bool bAll = m_pBoxes[ItemAll]->isChecked();
        for (int i = 0; i < ItemCount; ++i)
            m_pBoxes[i]->setChecked(bAll);
        m_bAll = bAll;
    } else {
        // Starts from "All" ticked and takes it back at the first visible box without a tick.
        m_pBoxes[ItemAll]->setChecked(true);
        m_bAll = true;
        for (int i = 0; i < ItemCount; ++i) {
            // A hidden box (line rate of an area camera) does not count.
            if (!m_pBoxes[i]->isVisibleTo(this))
                continue;
            if (!m_pBoxes[i]->isChecked()) {
                m_pBoxes[ItemAll]->setChecked(false);
                m_bAll = false;
                break;
            }
        }
    }
    // Saved before the signal, so a receiver that reads the settings finds the new mask. A click
    // on "All" emits one signal, with index 13.
    SaveToXmlFile();
    emit SigItemToggled(nBtnIndex, m_pBoxes[nBtnIndex]->isChecked());
}

void QStatusItemSelectWidget::RefreshWidgetInfo()
{
    // The order must match the box indices, because these also select the mask bits.
    const QString texts[BoxCount] = {
        tr("Line Rate"),  tr("Acquisition Rate"), tr("Image Number"), tr("Bandwidth"), tr("Resolution"),
        tr("Errors"),     tr("Packets Lost"),     tr("Display Rate"), tr("Location"),  tr("RGB"),
        tr("YUV"),        tr("Zoom"),             tr("Temperature"),  tr("All")};
    for (int i = 0; i < BoxCount; ++i) {
        if (m_pBoxes[i])
            m_pBoxes[i]->setText(texts[i]);
    }
}

void QStatusItemSelectWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}
