// The Feature dock's two filters over its tree items. The user level shows
// an item when its visibility admits the level (0 Guru, 1 Expert,
// 2 Beginner). The search text matches the display name or the node name,
// case-insensitively; a search hides the items of the level that do not
// match, shows those that match and are implemented and available, and
// shows and expands their parents.
#ifndef QFEATURETREEFILTER_H
#define QFEATURETREEFILTER_H

#include <QMap>
#include <QString>

class QFeatureNodeReader;
class QFeatureXmlModel;
class QTreeWidgetItemEx;

class QFeatureTreeFilter
{
public:
    QFeatureTreeFilter(QFeatureXmlModel& model, const QFeatureNodeReader& nodes);

    // Items no longer in a tree are left alone.
    static void ApplyUserLevel(int nLevel, const QMap<QString, QTreeWidgetItemEx*>& items);
    // True for an empty search text.
    static bool Matches(const QString& strSearch, const QString& strDisplayName, const QString& strNodeName);
    // Items whose feature the document does not hold, or that the level
    // hides, are left as they are; an empty text changes nothing.
    void Search(const QString& strSearch, int nLevel, const QMap<QString, QTreeWidgetItemEx*>& items) const;

private:
    QFeatureXmlModel& m_model;
    const QFeatureNodeReader& m_nodes;
};

#endif
