#include "QFeatureTreeBuilder.h"

#include "QFeatureNodeReader.h"
#include "QFeatureXmlModel.h"
#include "QTreeWidgetItemEx.h"

#include <new>

QFeatureTreeBuilder::QFeatureTreeBuilder(QFeatureXmlModel& model, const QFeatureNodeReader& nodes, int nMemberKind)
    : m_model(model)
    , m_nodes(nodes)
    , m_nMemberKind(nMemberKind)
{
}

QDomElement QFeatureTreeBuilder::IndexCategories(const QDomNodeList& categories)
{
    QDomElement rootCategory;
    m_mapCategories.clear();
    for (int i = 0; i < categories.size(); ++i) {
        const QDomElement category = categories.at(i).toElement();
        const QString strName = category.attribute(QStringLiteral("Name"));
        if (rootCategory.isNull() && strName == QLatin1String("Root"))
            rootCategory = category;
        m_mapCategories[strName].append(category);
    }
    return rootCategory.isNull() ? m_model.Document().documentElement() : rootCategory;
}

bool QFeatureTreeBuilder::InsertMembers(QTreeWidgetItemEx* pParent, const QDomElement& category,
                                        QMap<QString, QTreeWidgetItemEx*>& items)
{
    if (!pParent)
        return false;
    QSet<QString> path;
    path.insert(category.attribute(QStringLiteral("Name")));
    return InsertMembers(pParent, category, items, path);
}

bool QFeatureTreeBuilder::InsertMembers(QTreeWidgetItemEx* pParent, const QDomElement& category,
                                        QMap<QString, QTreeWidgetItemEx*>& items, QSet<QString>& path)
{
    for (QDomElement child = category.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() != QLatin1String("pFeature"))
            continue;
        const QString strName = child.text();
        QTreeWidgetItemEx* pItem = new (std::nothrow) QTreeWidgetItemEx(pParent);
        if (!pItem)
            return false;
        pItem->setText(0, strName);
        pItem->SetXMLNodeName(strName);
        items.insert(strName, pItem);
        pItem->SetParentItem(pParent);
        pItem->setData(0, Qt::UserRole, m_nMemberKind);

        QString strImplemented;
        if ((m_model.GetCategoryImplementedText(strName, strImplemented) && !m_nodes.IsImplemented(strImplemented)) ||
            !m_model.IsFeatureVisibility(strName)) {
            pItem->SetVisibility(QStringLiteral("Invisible"));
            pItem->setHidden(true);
        }

        if (path.contains(strName))
            continue;
        const auto itCategories = m_mapCategories.constFind(strName);
        if (itCategories == m_mapCategories.constEnd())
            continue;
        path.insert(strName);
        for (const QDomElement& member : itCategories.value()) {
            if (!InsertMembers(pItem, member, items, path)) {
                path.remove(strName);
                return false;
            }
        }
        path.remove(strName);
    }
    return true;
}
