/*
 * Turns the category elements of the description into tree items. IndexCategories has to run
 * first, since InsertMembers looks up each member's name in that index to decide whether it is a
 * category with members of its own. The walk keeps its own stack instead of recursing, and a set
 * of the names open on that stack stops cycles. Cuts made on the way are collected as warnings
 * until TakeWarnings hands them over.
 */
#include "QFeatureTreeBuilder.h"

#include "QFeatureNodeReader.h"
#include "QFeatureXmlModel.h"
#include "QTreeWidgetItemEx.h"

#include <QCoreApplication>

#include <new>
#include <vector>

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
        // Each list in the index is created by this append, so it holds at least one element;
        // InsertMembers relies on that when it calls first().
        m_mapCategories[strName].append(category);
    }
    return rootCategory.isNull() ? m_model.Document().documentElement() : rootCategory;
}

QStringList QFeatureTreeBuilder::TakeWarnings()
{
    QStringList list;
    list.swap(m_listWarnings);
    return list;
}

bool QFeatureTreeBuilder::InsertMembers(QTreeWidgetItemEx* pParent, const QDomElement& category,
                                        QMap<QString, QTreeWidgetItemEx*>& items)
{
    if (!pParent)
        return false;
    // Depth first without recursion: one frame per category being filled,
    // holding the Category elements of its name and the pFeature reached.
    struct Frame
    {
        QTreeWidgetItemEx* pItem;
        QString strName;
        QList<QDomElement> categories;
        int nCategory;
        QDomElement member;
    };
    std::vector<Frame> stack;
    QSet<QString> path;
    const QString strTop = category.attribute(QStringLiteral("Name"));
    stack.push_back(Frame{pParent, strTop, {category}, 0, category.firstChildElement(QStringLiteral("pFeature"))});
    path.insert(strTop);
    bool bCut = false;
    int nItems = 0;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.member.isNull()) {
            // Elements of the same name are worked through in turn: with two of them nCategory
            // goes from 0 to 1, and at 2 the frame is finished. An element without a pFeature
            // leaves member null and is passed over on the next round.
            if (++top.nCategory < top.categories.size()) {
                top.member = top.categories.at(top.nCategory).firstChildElement(QStringLiteral("pFeature"));
            } else {
                // Only names still open count as a cycle, so a category listed under two different
                // parents is filled under both.
                path.remove(top.strName);
                stack.pop_back();
            }
            continue;
        }
        // Tested before an item is made: exactly 10000 members give no warning, the next one does.
        // The count starts at 0 on each call, and a cut still returns true.
        if (nItems == kMaxTreeItems) {
            // Beyond any real camera: the rest of the description stays out
            // of the tree rather than the window building items and editors
            // for minutes.
            m_listWarnings.append(QCoreApplication::translate("QWidget",
                                                              "The camera's description has more than %1 features "
                                                              "in its categories; the feature tree shows only the "
                                                              "first %1.")
                                      .arg(kMaxTreeItems));
            break;
        }
        ++nItems;
        const QString strName = top.member.text();
        // Moved on before anything is pushed: push_back may reallocate the stack and leave top
        // dangling, and the frame must resume at the next member.
        top.member = top.member.nextSiblingElement(QStringLiteral("pFeature"));
        // When this fails, the items made so far stay in the tree and in the map.
        QTreeWidgetItemEx* pItem = new (std::nothrow) QTreeWidgetItemEx(top.pItem);
        if (!pItem)
            return false;
        pItem->setText(0, strName);
        pItem->SetXMLNodeName(strName);
        items.insert(strName, pItem);
        pItem->SetParentItem(top.pItem);
        pItem->setData(0, Qt::UserRole, m_nMemberKind);

        QString strImplemented;
        // Hiding does not end the work on this item: a hidden category still gets its members
        // below it.
        if ((m_model.GetCategoryImplementedText(strName, strImplemented) && !m_nodes.IsImplemented(strImplemented)) ||
            !m_model.IsFeatureVisibility(strName)) {
            pItem->SetVisibility(QStringLiteral("Invisible"));
            pItem->setHidden(true);
        }

        // A category inside itself ends here.
        if (path.contains(strName))
            continue;
        const auto itCategories = m_mapCategories.constFind(strName);
        if (itCategories == m_mapCategories.constEnd())
            continue;
        // The members of this item would stand stack.size() + 1 levels
        // below the top.
        if (static_cast<int>(stack.size()) >= kMaxCategoryDepth) {
            // With 256 frames on the stack the item just made stands at level 256, so it stays but
            // gets no members. The walk goes on with its siblings, and bCut keeps the warning to
            // one per call.
            if (!bCut)
                m_listWarnings.append(QCoreApplication::translate("QWidget",
                                                                  "The camera's description nests categories deeper "
                                                                  "than %1 levels; the feature tree shows only "
                                                                  "that many.")
                                          .arg(kMaxCategoryDepth));
            bCut = true;
            continue;
        }
        path.insert(strName);
        stack.push_back(Frame{pItem, strName, itCategories.value(), 0,
                              itCategories.value().first().firstChildElement(QStringLiteral("pFeature"))});
    }
    return true;
}
