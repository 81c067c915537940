/*
 * Shows and hides tree items, by user level or by search text. ApplyUserLevel sets the state of
 * each item in a tree afresh, while Search changes only items the level admits and does nothing
 * for an empty text. Items hidden by an earlier search therefore come back through ApplyUserLevel.
 */
#include "QFeatureTreeFilter.h"

#include "QFeatureNodeReader.h"
#include "QFeatureXmlModel.h"
#include "QTreeWidgetItemEx.h"

#include <QList>

namespace {

// Text of the last child element with this tag.
QString LastChildText(const QDomElement& element, const QString& strTag)
{
    // Looks at direct children only and stays empty when none has the tag, which the node reader
    // takes as a condition that holds.
    QString strText;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.tagName() == strTag)
            strText = child.text();
    return strText;
}

} // namespace

QFeatureTreeFilter::QFeatureTreeFilter(QFeatureXmlModel& model, const QFeatureNodeReader& nodes)
    : m_model(model)
    , m_nodes(nodes)
{
}

void QFeatureTreeFilter::ApplyUserLevel(int nLevel, const QMap<QString, QTreeWidgetItemEx*>& items)
{
    for (QTreeWidgetItemEx* pItem : items)
        if (pItem && pItem->treeWidget())
            pItem->setHidden(!pItem->IsItemVisible(nLevel));
}

bool QFeatureTreeFilter::Matches(const QString& strSearch, const QString& strDisplayName, const QString& strNodeName)
{
    if (strSearch.isEmpty())
        return true;
    return strDisplayName.contains(strSearch, Qt::CaseInsensitive) ||
           strNodeName.contains(strSearch, Qt::CaseInsensitive);
}

void QFeatureTreeFilter::Search(const QString& strSearch, int nLevel,
                                const QMap<QString, QTreeWidgetItemEx*>& items) const
{
    if (strSearch.isEmpty())
        return;
    QList<QTreeWidgetItemEx*> matches;
    for (QTreeWidgetItemEx* pItem : items) {
        if (!pItem)
            continue;
        const QString strNodeName = pItem->GetXMLNodeName();
        QDomElement element;
        // Skipped before the text is compared, so an item's own match cannot show it against the
        // level.
        if (!m_model.GetDomElementNode(strNodeName, element) || !pItem->IsItemVisible(nLevel))
            continue;
        if (!Matches(strSearch, pItem->GetDisplayName(), strNodeName)) {
            pItem->setHidden(true);
            continue;
        }
        // A match that fails this test keeps the state it had and does not open its parent.
        if (m_nodes.IsImplemented(LastChildText(element, QStringLiteral("pIsImplemented"))) &&
            m_nodes.IsAvailable(LastChildText(element, QStringLiteral("pIsAvailable")))) {
            pItem->setHidden(false);
            matches.append(pItem);
        }
    }
    // Parents last: a parent category is an item as well and may have been
    // hidden above for not matching itself.
    for (QTreeWidgetItemEx* pItem : qAsConst(matches)) {
        // Top-level items have no parent item, so there is nothing to open for them.
        if (QTreeWidgetItem* pParent = pItem->parent()) {
            pParent->setHidden(false);
            pParent->setExpanded(true);
        }
    }
}
