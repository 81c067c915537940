/*
 * Keeps a map of named tree items in step with a store of name and type pairs. Generate builds
 * items from what the store holds, while Add, Remove and RemoveAll change item, map and store
 * together. SetContext remembers a name and its kind, ContextName hands it back for the matching
 * kind, and removing the remembered favourite clears it.
 */
#include "QFavoriteItems.h"

#include "QFavoritesStore.h"
#include "QTreeWidgetItemEx.h"

#include <QAction>

#include <new>

// The store and the map are held by reference, so both must outlive this object.
QFavoriteItems::QFavoriteItems(QFavoritesStore& store, QMap<QString, QTreeWidgetItemEx*>& mapItems,
                               const Kinds& kinds)
    : m_store(store)
    , m_mapItems(mapItems)
    , m_kinds(kinds)
{
}

QTreeWidgetItemEx* QFavoriteItems::NewItem(QTreeWidgetItemEx* pTop, const QString& strName)
{
    if (!pTop)
        return nullptr;
    QTreeWidgetItemEx* pItem = new (std::nothrow) QTreeWidgetItemEx(pTop, 0);
    if (!pItem)
        return nullptr;
    pItem->setText(0, strName);
    pItem->SetXMLNodeName(strName);
    pItem->SetFavoriteItem(true);
    pItem->setData(0, Qt::UserRole, m_kinds.nFavorite);
    return pItem;
}

bool QFavoriteItems::Generate(QTreeWidgetItemEx* pTop)
{
    if (!pTop)
        return false;
    const QMap<QString, QString>& favorites = m_store.Map();
    for (auto it = favorites.constBegin(); it != favorites.constEnd(); ++it) {
        // Names already in the map are skipped, so a second call adds no duplicates, and a call
        // after a failure goes on with the items still missing.
        if (it.key().isEmpty() || it.value().isEmpty() || m_mapItems.contains(it.key()))
            continue;
        QTreeWidgetItemEx* pItem = NewItem(pTop, it.key());
        if (!pItem)
            return false;
        m_mapItems.insert(it.key(), pItem);
    }
    return true;
}

bool QFavoriteItems::Add(QTreeWidgetItemEx* pTop, const QString& strName, const QString& strType)
{
    if (strType.isEmpty() || m_mapItems.contains(strName))
        return false;
    QTreeWidgetItemEx* pItem = NewItem(pTop, strName);
    if (!pItem)
        return false;
    // The item is made first: if that fails, neither map nor store has changed.
    m_mapItems.insert(strName, pItem);
    m_store.Add(strName, strType);
    return true;
}

void QFavoriteItems::Remove(const QString& strName)
{
    m_store.Remove(strName);
    // take() gives null for an unknown name, which delete accepts.
    delete m_mapItems.take(strName);
    if (m_bContextFavorite && m_strContextName == strName)
        ForgetContext();
}

void QFavoriteItems::RemoveAll()
{
    qDeleteAll(m_mapItems);
    m_mapItems.clear();
    m_store.Clear();
    // A remembered feature is kept, since only favourites are deleted here.
    if (m_bContextFavorite)
        ForgetContext();
}

void QFavoriteItems::ShowActions(int nKind, bool bIsFavorite, QAction* pAdd, QAction* pRemove,
                                 QAction* pRemoveAll) const
{
    // Hiding all three first means a kind that matches no branch offers nothing.
    pAdd->setVisible(false);
    pRemove->setVisible(false);
    pRemoveAll->setVisible(false);
    if (nKind == m_kinds.nFavorite) {
        pRemove->setVisible(true);
        pRemove->setEnabled(true);
    } else if (nKind == m_kinds.nTop) {
        pRemoveAll->setVisible(true);
        pRemoveAll->setEnabled(true);
    } else if (nKind == m_kinds.nFeature) {
        pAdd->setVisible(true);
        pAdd->setEnabled(!bIsFavorite);
    } else if (nKind == m_kinds.nCategory) {
        pAdd->setVisible(true);
        pAdd->setEnabled(false);
    }
}

void QFavoriteItems::SetContext(const QString& strName, bool bFavorite)
{
    m_strContextName = strName;
    m_bContextFavorite = bFavorite;
}

bool QFavoriteItems::ContextName(bool bFavorite, QString& strName) const
{
    // After SetContext("Gain", false), asking with true fails and leaves strName untouched.
    if (m_strContextName.isEmpty() || m_bContextFavorite != bFavorite)
        return false;
    strName = m_strContextName;
    return true;
}

void QFavoriteItems::ForgetContext()
{
    m_strContextName.clear();
    m_bContextFavorite = false;
}
