// How the Feature dock's tree fits a narrow dock: the name column gives way
// so that the value editors lie whole beside it, with nothing to scroll
// sideways, and a name or value the column cuts short ("…") shows its
// whole text as a tooltip where the feature brings no tooltip of its own.
#ifndef QFEATURETREEFIT_H
#define QFEATURETREEFIT_H

#include <QObject>
#include <QStyledItemDelegate>

class QTreeWidget;

class QFeatureTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QFeatureTreeDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // Whether the item's text needs more room than its cell gives it.
    bool IsElided(const QStyleOptionViewItem& option, const QModelIndex& index, const QWidget* pView) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* pView, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// Keeps the name column at the width it was built with (or the user
// dragged it to) while that leaves the value column its least width, and
// narrower where it does not; the value column takes the rest of the view.
class QFeatureTreeColumns : public QObject
{
    Q_OBJECT

public:
    static constexpr int kNameWidth = 180;
    // The room the widest editor (slider with its number box, a combo box
    // with its arrow) needs.
    static constexpr int kValueMinWidth = 120;
    static constexpr int kNameMinWidth = 60;

    // Installs itself on the tree (its parent) and the tree's item look.
    explicit QFeatureTreeColumns(QTreeWidget* pTree);

    void Fit();

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override;

private:
    void OnSectionResized(int nIndex, int nOld, int nNew);

    QTreeWidget* m_pTree;
    QWidget* m_pViewport;
    int m_nNameWidth = kNameWidth;
    bool m_bFitting = false;
};

#endif
