// Fills the Feature dock's main tree from the camera's GenICam XML. Below a
// parent item comes one item per pFeature of a category, in document order;
// a member that is itself a category gets below it the members of every
// Category element of that name, except where it contains itself (directly
// or further down), so a cyclic description ends. Categories nest at most
// kMaxCategoryDepth levels below the top; deeper ones are cut, and the cut is
// reported once among the warnings. The tree holds at most kMaxTreeItems
// items below the top; the rest is cut, reported the same way. A member the
// XML marks Invisible, or a category whose pIsImplemented does not hold, is
// hidden.
#ifndef QFEATURETREEBUILDER_H
#define QFEATURETREEBUILDER_H

#include <QDomElement>
#include <QDomNodeList>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QFeatureNodeReader;
class QFeatureXmlModel;
class QTreeWidgetItemEx;

class QFeatureTreeBuilder
{
public:
    // Levels of items below the top category.
    static const int kMaxCategoryDepth = 256;
    // Items the tree holds at most below the top.
    static const int kMaxTreeItems = 10000;

    // nMemberKind: the item kind each member gets (column 0, Qt::UserRole).
    QFeatureTreeBuilder(QFeatureXmlModel& model, const QFeatureNodeReader& nodes, int nMemberKind);

    // Indexes the bound document's Category elements by name and returns
    // the first one named "Root", else the document element.
    QDomElement IndexCategories(const QDomNodeList& categories);
    // Adds the members of the category below pParent and records each item
    // made by its name (a repeated name keeps the last). False when an item
    // cannot be made.
    bool InsertMembers(QTreeWidgetItemEx* pParent, const QDomElement& category,
                       QMap<QString, QTreeWidgetItemEx*>& items);
    // What the last builds had to cut, as texts for the message log; emptied
    // by the call.
    QStringList TakeWarnings();

private:

    QFeatureXmlModel& m_model;
    const QFeatureNodeReader& m_nodes;
    const int m_nMemberKind;
    // Category elements by name, in document order (a name may repeat).
    QHash<QString, QList<QDomElement>> m_mapCategories;
    QStringList m_listWarnings;
};

#endif
