// The Favorites branch of the Feature dock's tree: one item per stored
// favourite below the branch's top item, added and removed together with
// the store's entry; which context actions a right click offers; and the
// item those actions work on, remembered by name and kind, because the
// menu's own event loop may rebuild the tree before an action runs.
//
// The panel keeps the name -> item map (its lookups, filters and reader
// passes walk it) and the top item (the tree building makes it); this class
// keeps the map in step with the store.
//
// Threads: the GUI thread only.
#ifndef QFAVORITEITEMS_H
#define QFAVORITEITEMS_H

#include <QMap>
#include <QString>

class QAction;
class QFavoritesStore;
class QTreeWidgetItemEx;

class QFavoriteItems
{
public:
    // The item kinds (column 0, Qt::UserRole) of a favourite, the top item,
    // a feature and a category.
    struct Kinds
    {
        int nFavorite;
        int nTop;
        int nFeature;
        int nCategory;
    };

    QFavoriteItems(QFavoritesStore& store, QMap<QString, QTreeWidgetItemEx*>& mapItems, const Kinds& kinds);

    // A favourite's item below the top item, not yet in the map; null
    // without a top item.
    QTreeWidgetItemEx* NewItem(QTreeWidgetItemEx* pTop, const QString& strName);
    // Items for the stored favourites that have none yet; false when one
    // cannot be made.
    bool Generate(QTreeWidgetItemEx* pTop);
    // Adds the feature (element tag strType) to the store and the branch;
    // false when it is there already or no item can be made.
    bool Add(QTreeWidgetItemEx* pTop, const QString& strName, const QString& strType);
    void Remove(const QString& strName);
    void RemoveAll();

    // Shows the actions a right click on an item of that kind offers; a
    // feature that is a favourite already cannot be added again.
    void ShowActions(int nKind, bool bIsFavorite, QAction* pAdd, QAction* pRemove, QAction* pRemoveAll) const;

    // The item the actions work on: a favourite or a feature.
    void SetContext(const QString& strName, bool bFavorite);
    // The remembered name when the item was of that kind.
    bool ContextName(bool bFavorite, QString& strName) const;
    void ForgetContext();

private:
    QFavoritesStore& m_store;
    QMap<QString, QTreeWidgetItemEx*>& m_mapItems;
    const Kinds m_kinds;
    QString m_strContextName;
    bool m_bContextFavorite = false;
};

#endif
