// The Feature dock's favourites: feature name -> element tag, read from and
// written to "FavoriteFeatures.xml". An unreadable file is never overwritten:
// it is kept as it is while the favourites stay unchanged, and set aside as
// "<file>.bad" before a changed list is written.
#ifndef QFAVORITESSTORE_H
#define QFAVORITESSTORE_H

#include <QDomElement>
#include <QMap>
#include <QString>

class QFavoritesStore
{
public:
    // Reads the file; a missing file is an empty list. False when the file
    // cannot be read: the list is then empty and the file marked bad.
    bool Load(const QString& strPath);
    // Writes the list, unless the file was bad and nothing changed.
    bool Save(const QString& strPath);
    // Takes one <Feature> element of the file.
    bool ReadOne(const QDomElement& element);

    const QMap<QString, QString>& Map() const { return m_mapFavorites; }
    bool Contains(const QString& strName) const { return m_mapFavorites.contains(strName); }
    void Add(const QString& strName, const QString& strType);
    void Remove(const QString& strName);
    void Clear();
    bool IsFileBad() const { return m_bFileBad; }

private:
    QMap<QString, QString> m_mapFavorites;
    bool m_bFileBad = false;
    bool m_bChanged = false;
};

#endif
