/*
 * Builds a dialog with a category list on the left and a stack of seven pages on the right, and
 * keeps the two in step by row number. InitWidget creates the controls, connects the signals and
 * then lays them out; the other methods tolerate a dialog that has not been built yet.
 * SetCurCamera binds the shared feature manager to a camera but refreshes nothing, so
 * UpdateCurrentPage has to follow it to fill the visible page. After that, a change of row makes
 * ListRowChanged refresh the chosen page and bring it to the front. The image display page gets an
 * extra PageOut call when it is left or the dialog closes.
 */
#include "QClassifiedFeaturesWidget.h"

#include "QClassfiedFeatureManager.h"
#include "QEmbeddedWidget.h"
#include "QHDRWidget.h"
#include "QImageDisplayWidget.h"
#include "QInfoShowWidget.h"
#include "QLUTWidget.h"
#include "QROISettingWidget.h"
#include "QTriggerWidget.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The order is shared with the pages array in InitLayout and the switch in ListRowChanged, so a
// new row must be added at the same position in all three. The macro only marks the texts for
// translation; tr() looks them up when they are shown.
const char* const kRowNames[QClassifiedFeaturesWidget::RowCount] = {
    QT_TRANSLATE_NOOP("QClassifiedFeaturesWidget", "Image Display"),
    QT_TRANSLATE_NOOP("QClassifiedFeaturesWidget", "ROI/Bandwidth"),
    QT_TRANSLATE_NOOP("QClassifiedFeaturesWidget", "Triggering"),
    QT_TRANSLATE_NOOP("QClassifiedFeaturesWidget", "High Dynamic Range"),
    QT_TRANSLATE_NOOP("QClassifiedFeaturesWidget", "Lookup Table"),
    QT_TRANSLATE_NOOP("QClassifiedFeaturesWidget", "Embedded Information"),
    QT_TRANSLATE_NOOP("QClassifiedFeaturesWidget", "Camera Information"),
};

} // namespace

QClassifiedFeaturesWidget::QClassifiedFeaturesWidget(QWidget* parent, Qt::WindowFlags f)
    : QDialogEx(static_cast<int>(f), parent)
{
}

QClassifiedFeaturesWidget::~QClassifiedFeaturesWidget()
{
    // The pages' workers report into the pages; end them (each page's
    // destructor joins its worker) before the rest of the dialog goes.
    delete m_pImageDisplay;
    // Deleting a child widget also detaches it from its parent, so Qt's own cleanup will not
    // delete it a second time. The other four pages are left to that cleanup.
    m_pImageDisplay = nullptr;
    delete m_pROI;
    m_pROI = nullptr;
    delete m_pLUT;
    m_pLUT = nullptr;
}

bool QClassifiedFeaturesWidget::InitWidget()
{
    setFixedSize(920, 700);
    QString strTitle = tr("Features");
    SetTitleText(strTitle);
    if (!CreatCtrls() || !InitSlots())
        return false;
    // Enter in a value box commits the value; it must not also press a
    // page's button (a dialog's Enter goes to its first push button, which
    // would centre the region or fire a software trigger).
    for (QPushButton* pButton : findChildren<QPushButton*>()) {
        // findChildren searches recursively and the pages already have this dialog as parent, so
        // buttons nested inside them are reached too. A button created after this loop would keep
        // its auto-default behaviour.
        pButton->setAutoDefault(false);
        pButton->setDefault(false);
    }
    return InitLayout();
}

bool QClassifiedFeaturesWidget::CreatCtrls()
{
    try {
        m_pLayout = new QHBoxLayout();
        m_pList = new QListWidget();
        // Runs before the pages exist, so nothing in InitListWidget may rely on them.
        if (!InitListWidget())
            return false;
        m_pStack = new QStackedWidget(this);
        m_pImageDisplay = new QImageDisplayWidget(this);
        m_pROI = new QROISettingWidget(this);
        m_pTrigger = new QTriggerWidget(this);
        m_pHDR = new QHDRWidget(this);
        m_pLUT = new QLUTWidget(this);
        m_pEmbedded = new QEmbeddedWidget(this);
        m_pInfo = new QInfoShowWidget(this);
    } catch (...) {
        return false;
    }
    return true;
}

bool QClassifiedFeaturesWidget::InitListWidget()
{
    if (!m_pList)
        return false;
    m_pList->setStyleSheet(QStringLiteral(
        "QListWidget{color:#666666;font-size:14px;font-family: FZShuSong-Z01S;background:#f4f4f4;outline:0px;}"
        "                           QListWidget::item:selected {color:#666666;background: rgb(255, 255, 255);}"));
    m_pList->setFrameShape(QFrame::NoFrame);
    m_pList->setGridSize(QSize(0, 45));
    for (int i = 0; i < RowCount; ++i) {
        m_pItems[i] = new QListWidgetItem(QStringLiteral("   ") + tr(kRowNames[i]));
        m_pItems[i]->setSizeHint(QSize(80, 45));
        // The list takes ownership of the item; m_pItems only keeps the pointer so that the text
        // can be replaced later.
        m_pList->addItem(m_pItems[i]);
    }
    // currentRowChanged is not connected until InitSlots, so selecting the first row here does not
    // refresh a page.
    m_pList->setCurrentRow(0);
    m_pList->setFrameStyle(0);
    return true;
}

bool QClassifiedFeaturesWidget::InitSlots()
{
    // These three pages can lock and unlock the category list through EnableList, which keeps the
    // user on the page while it is locked.
    if (!connect(m_pImageDisplay, &QImageDisplayWidget::SigEnableList, this, &QClassifiedFeaturesWidget::EnableList))
        return false;
    if (!connect(m_pROI, &QROISettingWidget::SigEnableList, this, &QClassifiedFeaturesWidget::EnableList))
        return false;
    if (!connect(m_pLUT, &QLUTWidget::SigEnableList, this, &QClassifiedFeaturesWidget::EnableList))
        return false;
    return bool(connect(m_pList, &QListWidget::currentRowChanged, this, &QClassifiedFeaturesWidget::ListRowChanged));
}

bool QClassifiedFeaturesWidget::InitLayout()
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pList);
    // Insertion order fixes the stack index: row 4, "Lookup Table", must find m_pLUT at index 4.
    QWidget* pages[RowCount] = {m_pImageDisplay, m_pROI, m_pTrigger, m_pHDR, m_pLUT, m_pEmbedded, m_pInfo};
    for (QWidget* p : pages)
        m_pStack->addWidget(p);
    m_pLayout->addWidget(m_pStack);
    SetLayoutEx(m_pLayout);
    return true;
}

void QClassifiedFeaturesWidget::SetCurCamera(long lCameraID)
{
    // The page pointer stands for "controls were created"; before that the call leaves the
    // manager's binding as it is.
    if (!m_pImageDisplay)
        return;
    if (QClassfiedFeatureManager* p = QClassfiedFeatureManager::Instance())
        p->OnSetCameraID(lCameraID);
}

void QClassifiedFeaturesWidget::UpdateCurrentPage()
{
    if (m_pList)
        ListRowChanged(m_pList->currentRow());
}

// Also called directly by UpdateCurrentPage, with the row unchanged. With no current row nIndex is
// -1: no page is refreshed and m_nLastRow stays as it was.
void QClassifiedFeaturesWidget::ListRowChanged(int nIndex)
{
    if (nIndex == 0) {
        m_nLastRow = 0;
        if (m_pImageDisplay)
            m_pImageDisplay->UpdateFeatures();
    } else if (nIndex >= 1 && nIndex < RowCount) {
        // PageOut runs only on the step away from row 0. Going 0, 3, 5 calls it once, at 3,
        // because m_nLastRow is already 3 when row 5 arrives.
        if (m_nLastRow == 0 && m_pImageDisplay)
            m_pImageDisplay->PageOut();
        m_nLastRow = nIndex;
        switch (nIndex) {
        case 1:
            if (m_pROI)
                m_pROI->UpdateFeatures();
            break;
        case 2:
            if (m_pTrigger)
                m_pTrigger->UpdateFeatures();
            break;
        case 3:
            if (m_pHDR)
                m_pHDR->UpdateFeatures();
            break;
        case 4:
            if (m_pLUT)
                m_pLUT->UpdateFeatures();
            break;
        case 5:
            if (m_pEmbedded)
                m_pEmbedded->UpdateFeatures();
            break;
        case 6:
            if (m_pInfo)
                m_pInfo->UpdateFeatures();
            break;
        default:
            break;
        }
    }
    // The switch comes last, so the page's UpdateFeatures has returned before the page is brought
    // to the front.
    if (m_pStack)
        m_pStack->setCurrentIndex(nIndex);
}

void QClassifiedFeaturesWidget::EnableList(bool bEnable)
{
    if (m_pList)
        m_pList->setEnabled(bEnable);
}

void QClassifiedFeaturesWidget::closeEvent(QCloseEvent* event)
{
    // PageOut is called here whichever row is showing, and SigClosedWidget goes out before the
    // base class handles the event.
    if (m_pImageDisplay) {
        m_pImageDisplay->PageOut();
        emit SigClosedWidget();
    }
    QDialogEx::closeEvent(event);
}

void QClassifiedFeaturesWidget::changeEvent(QEvent* event)
{
    QDialogEx::changeEvent(event);
    // Qt sends LanguageChange when a translator is installed or removed, so the texts follow
    // without rebuilding the dialog.
    if (event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QClassifiedFeaturesWidget::RefreshWidgetInfo()
{
    // The event can arrive before InitListWidget has filled the array; one missing item leaves the
    // title and all rows untouched.
    for (QListWidgetItem* p : m_pItems)
        if (!p)
            return;
    QString strTitle = tr("Features");
    SetTitleText(strTitle);
    // The leading spaces repeat those in InitListWidget; change both together or the rows shift
    // after a language switch.
    for (int i = 0; i < RowCount; ++i)
        m_pItems[i]->setText(QStringLiteral("   ") + tr(kRowNames[i]));
}
