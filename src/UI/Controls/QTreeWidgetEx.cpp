/*
 * Gives a tree widget its fixed look at construction through one style sheet, a font and a text
 * colour, and offers a ready setup for use as a simple list.
 */
#include "QTreeWidgetEx.h"

#include "QScrollAreaEx.h"

#include <QHeaderView>
#include <QPalette>

QTreeWidgetEx::QTreeWidgetEx(QWidget* parent)
    : QTreeWidget(parent)
{
    QString sheet = QStringLiteral(
        "QTreeWidget::item{height:30px;margin:2px;}"
        "QTreeWidget{selection-background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 rgb(249, 243, 145), stop:1 rgb(249, 216, 123));}"
        "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings"
        "{border-image:none;image:url(:/JAS/Resources/tree/unfold.png);}"
        "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
        "{border-image:none;image:url(:/JAS/Resources/tree/fold.png);}");
    // Joined into one string because setStyleSheet() replaces the previous sheet; a separate call
    // for the scroll bars would drop the item and branch rules.
    sheet += QScrollAreaEx::ScrollBarStyleSheet();
    setStyleSheet(sheet);
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(14);
    setFont(f);
    // Starts from an empty palette, not from the current one, so only the text role is set here
    // and the other roles are still inherited.
    QPalette pal;
    pal.setColor(QPalette::All, QPalette::Text, QColor(51, 51, 51));
    setPalette(pal);
}

QTreeWidgetEx::~QTreeWidgetEx() = default;

void QTreeWidgetEx::SetSingleColumnList()
{
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The column count is set before the header is configured, so the sizing below works on the
    // single column that remains.
    setColumnCount(1);
    resizeColumnToContents(0);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 0 is also the last section, so it takes up the free width of the view.
    header()->setStretchLastSection(true);
}
