/*
 * Holds name and type pairs in memory and moves them between a map and an XML file. Load fills the
 * map through ReadOne and notes whether parsing failed; Add, Remove and Clear note that the list
 * changed. Save combines both notes to decide whether to write at all and whether the old file
 * must first be moved away.
 */
#include "QFavoritesStore.h"

#include "QBoundedXml.h"
#include "QFeaturesLoadSaveThread.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

bool QFavoritesStore::Load(const QString& strPath)
{
    // Cleared before anything can fail, so a failed load keeps no entries from an earlier file.
    m_mapFavorites.clear();
    m_bFileBad = false;
    if (!QFile::exists(strPath))
        return true;
    // Bounded: a FIFO, a huge or a deeply nested file is refused like a
    // malformed one instead of hanging or overflowing the stack.
    QDomDocument doc;
    if (QBoundedXml::ParseFile(strPath, doc).eResult != QBoundedXml::Ok) {
        m_bFileBad = true;
        return false;
    }
    const QDomElement root = doc.documentElement();
    if (!root.isNull()) {
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            ReadOne(child);
    }
    return true;
}

bool QFavoritesStore::ReadOne(const QDomElement& element)
{
    if (element.isNull())
        return false;
    QString strName, strType;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("Name"))
            strName = child.text();
        else if (child.tagName() == QLatin1String("Type"))
            strType = child.text();
    }
    // An entry lacking either part is skipped, though the result is still true; a repeated name
    // keeps the type read last.
    if (!strName.isEmpty() && !strType.isEmpty())
        m_mapFavorites.insert(strName, strType);
    return true;
}

void QFavoritesStore::Add(const QString& strName, const QString& strType)
{
    m_mapFavorites.insert(strName, strType);
    m_bChanged = true;
}

void QFavoritesStore::Remove(const QString& strName)
{
    m_mapFavorites.remove(strName);
    m_bChanged = true;
}

void QFavoritesStore::Clear()
{
    m_mapFavorites.clear();
    m_bChanged = true;
}

bool QFavoritesStore::Save(const QString& strPath)
{
    if (m_bFileBad) {
        // The unreadable file is never overwritten: unchanged favourites
        // leave it alone, changed ones set it aside first.
        if (!m_bChanged)
            return true;
        const QString strBad = strPath + QStringLiteral(".bad");
        // QFile::rename does not overwrite, so an earlier .bad file has to go first.
        QFile::remove(strBad);
        if (!QFile::rename(strPath, strBad))
            return false;
        // Cleared so that the next Save does not set the newly written file aside.
        m_bFileBad = false;
    }
    QString strText = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Favorites>");
    // Both texts go into one arg() call, so a "%2" inside a name is not taken for a placeholder.
    for (auto it = m_mapFavorites.constBegin(); it != m_mapFavorites.constEnd(); ++it)
        strText += QStringLiteral("<Feature><Name>%1</Name><Type>%2</Type></Feature>")
                       .arg(QFeaturesLoadSaveThread::EscapeText(it.key()),
                            QFeaturesLoadSaveThread::EscapeText(it.value()));
    strText += QStringLiteral("</Favorites>");

    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = strText.toLatin1();
    // QSaveFile writes to a temporary file, so a short write leaves whatever stands at strPath
    // untouched; only commit() replaces it.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
