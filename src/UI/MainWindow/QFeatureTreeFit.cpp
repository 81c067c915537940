#include "QFeatureTreeFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>

bool QFeatureTreeDelegate::IsElided(const QStyleOptionViewItem& option, const QModelIndex& index,
                                    const QWidget* pView) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return false;
    const QStyle* pStyle = pView ? pView->style() : QApplication::style();
    const QRect textRect = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &opt, pView);
    // The item view keeps this margin on both sides of the text.
    const int nMargin = pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pView) + 1;
    return opt.fontMetrics.horizontalAdvance(opt.text) > textRect.width() - 2 * nMargin;
}

bool QFeatureTreeDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* pView, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event && pView && index.isValid() && event->type() == QEvent::ToolTip &&
        index.data(Qt::ToolTipRole).toString().isEmpty() && IsElided(option, index, pView)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), pView->viewport(),
                           pView->visualRect(index));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, pView, option, index);
}

QFeatureTreeColumns::QFeatureTreeColumns(QTreeWidget* pTree)
    : QObject(pTree)
    , m_pTree(pTree)
    , m_pViewport(pTree->viewport())
{
    QHeaderView* pHeader = pTree->header();
    pHeader->setStretchLastSection(true);
    pHeader->setMinimumSectionSize(kNameMinWidth);
    pTree->setItemDelegate(new QFeatureTreeDelegate(pTree));
    // Names of one family share their start ("AcquisitionFrameRate",
    // "AcquisitionFrameRateEnable"): cut in the middle, their ends still
    // tell them apart.
    pTree->setTextElideMode(Qt::ElideMiddle);
    m_pViewport->installEventFilter(this);
    connect(pHeader, &QHeaderView::sectionResized, this, &QFeatureTreeColumns::OnSectionResized);
    Fit();
}

void QFeatureTreeColumns::Fit()
{
    const int nRoom = m_pTree->viewport()->width() - kValueMinWidth;
    const int nWidth = qMax(kNameMinWidth, qMin(m_nNameWidth, nRoom));
    if (m_pTree->columnWidth(0) == nWidth)
        return;
    m_bFitting = true;
    m_pTree->setColumnWidth(0, nWidth);
    m_bFitting = false;
}

bool QFeatureTreeColumns::eventFilter(QObject* pWatched, QEvent* event)
{
    // Compared with the viewport kept at start: while the tree is being
    // destroyed it is no longer a scroll area to ask.
    if (event->type() == QEvent::Resize && pWatched == m_pViewport)
        Fit();
    return QObject::eventFilter(pWatched, event);
}

void QFeatureTreeColumns::OnSectionResized(int nIndex, int nOld, int nNew)
{
    Q_UNUSED(nOld);
    if (nIndex != 0 || m_bFitting)
        return;
    // A width set from outside (the user dragging the column) is the one
    // kept from now on, as far as the value column keeps its room.
    m_nNameWidth = qMax(kNameMinWidth, nNew);
    Fit();
}
