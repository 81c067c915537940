/*
 * Makes the feature panel's controls, styles them, stacks them into the panel and takes them down
 * again. BuildControls() runs its steps in a fixed order: MakeControls() creates the widgets
 * before a layout owns them, StyleControls() needs them to exist, LayOut() gives them their
 * parents, and MakeMenu() adds the context menu last. A step that fails returns false at once and
 * leaves what it made in the members. ReleaseControls() builds on that: it copes with null
 * pointers and tells from a widget's parent whether something else will delete it.
 */
#include "QFeaturesPanelControls.h"

#include "QFeatureTreeFit.h"
#include "QImageButton.h"
#include "QLineEditEx.h"
#include "QLocalCfg.h"
#include "QPropertyComboBox.h"
#include "QScrollAreaEx.h"
#include "QSearchWidget.h"
#include "QTreeWidgetEx.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <initializer_list>
#include <new>

namespace {

const QString kLabelStyle = QStringLiteral("QLabel{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}");

// The 10 px left border has the background's colour, so it reads as an indent of the caption,
// while the white right border shows as the line between the columns.
const QString kHeaderStyle = QStringLiteral(
    "QHeaderView{background:#f2f2f2;}"
    "QHeaderView::section{background:#f2f2f2;font-size:13px;color:#666666;font-family:FZShuSong-Z01S;"
    "border-top:1px solid #f2f2f2;border-left:10px solid #f2f2f2;border-right:1px solid white;"
    "border-bottom:1px solid #f2f2f2;height:24px;}");

// A child widget does not paint its palette's Window colour unless autoFillBackground is on, so
// setting the colour alone would change nothing on screen.
void FillBackground(QWidget* pWidget, const QColor& color)
{
    QPalette pal = pWidget->palette();
    pal.setColor(QPalette::Window, color);
    pWidget->setPalette(pal);
    pWidget->setAutoFillBackground(true);
}

// The row layout of a strip of fixed height; its content starts 10 px in
// from the left edge.
QHBoxLayout* StripLayout(QWidget* pStrip, int nHeight)
{
    pStrip->setFixedHeight(nHeight);
    // Built with the strip as its parent, the layout installs itself there and is deleted with the
    // strip. A null result makes LayOut() fail.
    QHBoxLayout* pLayout = new (std::nothrow) QHBoxLayout(pStrip);
    if (!pLayout)
        return nullptr;
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addSpacing(10);
    return pLayout;
}

// Stacks the widgets top to bottom in the pane, edge to edge, after a gap
// of nTopSpacing pixels.
bool StackInPane(QWidget* pPane, int nTopSpacing, std::initializer_list<QWidget*> widgets)
{
    QVBoxLayout* pLayout = new (std::nothrow) QVBoxLayout(pPane);
    if (!pLayout)
        return false;
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    // LayOut() asks for 3 px above the search strip and for 0 in the lower pane, where no spacer
    // is added.
    if (nTopSpacing > 0)
        pLayout->addSpacing(nTopSpacing);
    // addWidget() also makes the pane the parent of the widget, so from here on deleting the pane
    // deletes the stacked widgets.
    for (QWidget* pWidget : widgets)
        pLayout->addWidget(pWidget);
    return true;
}

// Takes the pointer by reference so that the member itself becomes null. Since delete accepts
// null, a second call does nothing.
template <class T>
void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

} // namespace

bool QFeaturesPanelControls::BuildControls(QWidget* pPanel)
{
    if (!pPanel || !MakeControls())
        return false;
    // The user level the settings hold is shown from the start.
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return false;
    // Has to follow MakeControls(), which puts the three levels into the combo box; before that
    // there is nothing to select.
    m_pUserLevel->SetCurrentSel(pCfg->GetUserLevel());
    StyleControls(pPanel);
    return LayOut(pPanel) && MakeMenu(pPanel);
}

// Returns false as soon as a group of controls is incomplete. Members not reached yet keep the
// null from their declaration, which ReleaseControls() skips.
bool QFeaturesPanelControls::MakeControls()
{
    m_pTree = new (std::nothrow) QTreeWidgetEx();
    m_pUserLevelLabel = new (std::nothrow) QLabel();
    // A nothrow new covers just the memory of the object itself. A bad_alloc thrown inside the
    // constructor would still get out, so here it is caught and turned into the null that the
    // check below looks for.
    try {
        m_pUserLevel = new QPropertyComboBox();
    } catch (const std::bad_alloc&) {
        m_pUserLevel = nullptr;
    }
    m_pRefreshBtn = new (std::nothrow) QImageButton(false);
    m_pSearchEdit = new (std::nothrow) QLineEditEx();
    // Checked before the rest is made, because the column helper is handed the tree and the search
    // button the edit.
    if (!m_pTree || !m_pUserLevelLabel || !m_pUserLevel || !m_pRefreshBtn || !m_pSearchEdit)
        return false;
    // Owned by the tree.
    if (!new (std::nothrow) QFeatureTreeColumns(m_pTree))
        return false;
    m_pSearchBtn = new (std::nothrow) QSearchWidget(m_pSearchEdit, m_pSearchEdit);
    m_pDescriptionTitle = new (std::nothrow) QLabel();
    m_pDescription = new (std::nothrow) QTextEdit();
    m_pUpperPane = new (std::nothrow) QWidget();
    m_pLowerPane = new (std::nothrow) QWidget();
    m_pSplitter = new (std::nothrow) QSplitter(Qt::Vertical);
    m_pUserLevelStrip = new (std::nothrow) QWidget();
    m_pSearchStrip = new (std::nothrow) QWidget();
    m_pDescriptionStrip = new (std::nothrow) QWidget();
    if (!m_pSearchBtn || !m_pDescriptionTitle || !m_pDescription || !m_pUpperPane || !m_pLowerPane ||
        !m_pSplitter || !m_pUserLevelStrip || !m_pSearchStrip || !m_pDescriptionStrip)
        return false;
    // Item index and item data are the same number, 0 to 2. RefreshWidgetInfo() addresses the
    // items by index and CurrentUserLevel() reads the data, so a new level or another order must
    // keep both in step.
    m_pUserLevel->AddItem(QWidget::tr("Guru"), 0);
    m_pUserLevel->AddItem(QWidget::tr("Expert"), 1);
    m_pUserLevel->AddItem(QWidget::tr("Beginner"), 2);
    return true;
}

void QFeaturesPanelControls::StyleControls(QWidget* pPanel)
{
    m_pSearchEdit->setFixedHeight(26);
    m_pSearchBtn->setToolTip(QWidget::tr("Search"));
    m_pSearchBtn->setFixedSize(24, 24);
    // Searching needs an open camera.
    m_pSearchBtn->setEnabled(false);

    m_pUserLevelLabel->setText(QWidget::tr("User Level:"));
    m_pUserLevelLabel->setStyleSheet(kLabelStyle);
    m_pDescriptionTitle->setText(QWidget::tr("Feature Description"));
    m_pDescriptionTitle->setStyleSheet(kLabelStyle);
    FillBackground(m_pDescriptionTitle, QColor(242, 242, 242));
    m_pUserLevel->setFixedWidth(80);

    m_pRefreshBtn->setToolTip(QWidget::tr("Refresh"));
    m_pRefreshBtn->SetBtnImage(QStringLiteral(":/JAS/Resources/function btn/refresh.png"),
                               QStringLiteral(":/JAS/Resources/function btn/refresh_hov.png"),
                               QStringLiteral(":/JAS/Resources/function btn/refresh_sel.png"),
                               QStringLiteral(":/JAS/Resources/function btn/refresh_dis.png"));
    m_pRefreshBtn->setFixedSize(20, 20);

    InitFeaturesTree();

    for (QWidget* pWidget : {static_cast<QWidget*>(m_pUserLevelLabel), static_cast<QWidget*>(m_pUserLevel),
                             static_cast<QWidget*>(m_pDescriptionTitle)}) {
        QPalette pal = pWidget->palette();
        pal.setColor(QPalette::ButtonText, QColor(102, 102, 102));
        pWidget->setPalette(pal);
        // The base font comes from the label for all three widgets, so they end up with the same
        // font whatever the combo box had before.
        QFont font = m_pUserLevelLabel->font();
        font.setFamily(QStringLiteral("FZShuSong-Z01S"));
        font.setPixelSize(13);
        pWidget->setFont(font);
    }
    FillBackground(pPanel, QColor(218, 226, 230));

    m_pDescription->setReadOnly(true);
    m_pDescription->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The library's image scroll bars, as on every other scroll area.
    m_pDescription->setStyleSheet(QScrollAreaEx::ScrollBarStyleSheet());
}

void QFeaturesPanelControls::InitFeaturesTree()
{
    m_pTree->setColumnCount(2);
    m_pTree->setHeaderLabels({QWidget::tr("Feature"), QWidget::tr("Value")});
    m_pTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pTree->setColumnWidth(0, QFeatureTreeColumns::kNameWidth);
    m_pTree->setFrameStyle(0);
    // With this policy the tree emits customContextMenuRequested and opens no menu itself; the
    // panel answers the signal with m_pMenu.
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->header()->setStyleSheet(kHeaderStyle);
}

// Works from the inside out: strips first, then the two panes, the splitter and at last the panel.
// Each addWidget() passes ownership one level up, so after a failure part way some widgets have a
// parent and others do not.
bool QFeaturesPanelControls::LayOut(QWidget* pPanel)
{
    // Search strip: white, 30 px, the edit 10 px in from both edges.
    FillBackground(m_pSearchStrip, Qt::white);
    // The edit is 26 px high, so the layout centres it with 2 px above and below in the 30 px
    // strip.
    QHBoxLayout* pSearchLayout = StripLayout(m_pSearchStrip, 30);
    if (!pSearchLayout)
        return false;
    pSearchLayout->addWidget(m_pSearchEdit);
    pSearchLayout->addSpacing(10);
    if (!StackInPane(m_pUpperPane, 3, {m_pSearchStrip, m_pTree}))
        return false;

    m_pDescriptionStrip->setStyleSheet(QStringLiteral("QWidget{background-color:#f2f2f2}"));
    QHBoxLayout* pDescriptionLayout = StripLayout(m_pDescriptionStrip, 24);
    if (!pDescriptionLayout)
        return false;
    pDescriptionLayout->addWidget(m_pDescriptionTitle);

    // User-level strip: the level on the left, the refresh button right.
    FillBackground(m_pUserLevelStrip, QColor(236, 244, 244));
    // Held in a member because ReleaseControls() deletes this layout on its own, ahead of its
    // strip.
    m_pUserLevelLayout = StripLayout(m_pUserLevelStrip, 24);
    if (!m_pUserLevelLayout)
        return false;
    m_pUserLevelLayout->addWidget(m_pUserLevelLabel);
    m_pUserLevelLayout->addWidget(m_pUserLevel);
    // The stretch takes up the free width between the combo box and the button, which keeps the
    // button at the right edge when the dock is resized.
    m_pUserLevelLayout->addStretch();
    m_pUserLevelLayout->addWidget(m_pRefreshBtn);
    m_pUserLevelLayout->addSpacing(10);
    if (!StackInPane(m_pLowerPane, 0, {m_pDescriptionStrip, m_pDescription, m_pUserLevelStrip}))
        return false;

    m_pSplitter->addWidget(m_pUpperPane);
    m_pSplitter->addWidget(m_pLowerPane);
    // The larger factor gives the upper pane with the tree the greater part of the height gained
    // on a resize.
    m_pSplitter->setStretchFactor(0, 70);
    m_pSplitter->setStretchFactor(1, 30);

    // Qt accepts one layout per widget, so the panel must not have one yet when this runs.
    m_pMainLayout = new (std::nothrow) QVBoxLayout(pPanel);
    if (!m_pMainLayout)
        return false;
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->addSpacing(8);
    m_pMainLayout->addWidget(m_pSplitter);
    return true;
}

bool QFeaturesPanelControls::MakeMenu(QWidget* pPanel)
{
    // The menu has no parent and is deleted by ReleaseControls(). Adding an action to a menu does
    // not transfer it, so the actions get the panel as their owner.
    m_pMenu = new (std::nothrow) QMenu();
    if (!m_pMenu)
        return false;
    m_pActionAdd = new (std::nothrow) QAction(QWidget::tr("Add to Favorites"), pPanel);
    m_pActionRemove = new (std::nothrow) QAction(QWidget::tr("Remove"), pPanel);
    m_pActionRemoveAll = new (std::nothrow) QAction(QWidget::tr("Remove All"), pPanel);
    if (!m_pActionAdd || !m_pActionRemove || !m_pActionRemoveAll)
        return false;
    m_pMenu->addAction(m_pActionAdd);
    m_pMenu->addAction(m_pActionRemove);
    m_pMenu->addAction(m_pActionRemoveAll);
    return true;
}

// The tree and the other controls named first are deleted whether they have a parent or not; a
// child widget takes itself out of its parent when it dies.
void QFeaturesPanelControls::ReleaseControls()
{
    DeleteAndClear(m_pTree);
    DeleteAndClear(m_pUserLevel);
    DeleteAndClear(m_pRefreshBtn);
    // Deleting a layout leaves the widgets it arranged alive, as they belong to the parent widget
    // and not to the layout.
    DeleteAndClear(m_pUserLevelLayout);
    DeleteAndClear(m_pMainLayout);
    DeleteAndClear(m_pMenu);
    // The actions belong to the panel and go with it.
    m_pActionAdd = m_pActionRemove = m_pActionRemoveAll = nullptr;
    // Widgets that no layout took over yet (a failed build), inner ones
    // first; a parented one goes with its parent.
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pSearchEdit), static_cast<QWidget*>(m_pUserLevelLabel),
                             static_cast<QWidget*>(m_pDescriptionTitle), static_cast<QWidget*>(m_pDescription),
                             m_pUserLevelStrip, m_pSearchStrip, m_pDescriptionStrip, m_pUpperPane, m_pLowerPane,
                             static_cast<QWidget*>(m_pSplitter)}) {
        // The test reads the widget, so a child has to be visited before the parent that would
        // delete it. If the build stopped after the search strip was laid out, the edit is skipped
        // as the strip's child and then goes with the strip.
        if (pWidget && !pWidget->parent())
            delete pWidget;
    }
    m_pSplitter = nullptr;
    m_pUpperPane = m_pLowerPane = m_pUserLevelStrip = m_pSearchStrip = m_pDescriptionStrip = nullptr;
    m_pSearchEdit = nullptr;
    // Just forgotten here: the button was created on the search edit, not as a loose widget like
    // those in the loop.
    m_pSearchBtn = nullptr;
    m_pUserLevelLabel = m_pDescriptionTitle = nullptr;
    m_pDescription = nullptr;
}
