/*
 * Turns the camera's XML description into lookups that answer which features must be read again
 * after one changes. Bind() indexes the elements by name, finds the element that holds the
 * increment along pValue chains, and collects the nodes that value features depend on. The maps
 * for tree features are built separately: SetTreeNames() and Bind() must both have run before
 * their Generate methods, which look the listed names up in the index. GetFeatureInvalidatorList()
 * then searches the dependency map backwards and adds related features from the tree maps.
 * Reference chains are walked without recursion and bounded by kMaxValueChain, with one warning
 * per bound document.
 */
#include "QFeatureXmlModel.h"

#include <QCoreApplication>

#include <vector>

namespace {

// References whose target is expanded without being listed itself.
bool IsConditionTag(const QString& strTag)
{
    return strTag == QLatin1String("pMin") || strTag == QLatin1String("pMax") || strTag == QLatin1String("pInc") ||
           strTag == QLatin1String("pIsLocked") || strTag == QLatin1String("pIsImplemented") ||
           strTag == QLatin1String("pIsAvailable");
}

// Keeps the first of each name, in order.
void RemoveRepeats(QList<QString>& list)
{
    QSet<QString> seen;
    QList<QString> unique;
    unique.reserve(list.size());
    for (const QString& s : qAsConst(list))
        if (!seen.contains(s)) {
            seen.insert(s);
            unique.append(s);
        }
    list = unique;
}

// Only elements with these tags get entries in the invalidator and variable maps; other nodes
// count merely as links on the way.
bool IsValueTag(const QString& strTag)
{
    return strTag == QLatin1String("Enumeration") || strTag == QLatin1String("Integer") ||
           strTag == QLatin1String("Boolean") || strTag == QLatin1String("Float") ||
           strTag == QLatin1String("Command") || strTag == QLatin1String("StringReg");
}

// The text of the first child with this tag; false when there is none.
bool FirstChildText(const QDomElement& element, const QString& strTag, QString& strText)
{
    const QDomElement child = element.firstChildElement(strTag);
    if (child.isNull())
        return false;
    strText = child.text();
    return true;
}

} // namespace

void QFeatureXmlModel::Bind(const QDomDocument& doc)
{
    // The order matters: the element index must be complete before BuildIncElements() and the
    // invalidator pass, as both resolve names through it. The chain flag is cleared first so that
    // either of them can warn again for the new document.
    m_domDocument = doc;
    m_mapElements.clear();
    m_listWarnings.clear();
    m_bChainCut = false;
    m_nExpandedNodes = 0;
    QDomElement root = m_domDocument.documentElement();
    GenerateDomElementMap(root);
    BuildIncElements();
    ResetFeaturesInvalidatorMap();
}

QStringList QFeatureXmlModel::TakeWarnings()
{
    // The swap hands the warnings over and leaves the member empty, so each warning is taken once.
    QStringList list;
    list.swap(m_listWarnings);
    return list;
}

void QFeatureXmlModel::NoteChainCut()
{
    // One long chain would otherwise add a warning for every place that reaches it. The flag
    // outlives TakeWarnings() and is cleared only by Bind().
    if (m_bChainCut)
        return;
    m_bChainCut = true;
    m_listWarnings.append(QCoreApplication::translate("QWidget",
                                                      "The camera's description holds a chain of value references "
                                                      "longer than %1 links; it is followed only that far.")
                              .arg(kMaxValueChain));
}

void QFeatureXmlModel::SetTreeNames(const QStringList& listNames)
{
    // The list keeps the tree's order for the Generate methods; the set serves the membership test
    // when pairs are built.
    m_listTreeNames = listNames;
    m_setTreeNames = QSet<QString>(listNames.cbegin(), listNames.cend());
}

QStringList QFeatureXmlModel::NodesReadWith(const QDomElement& element)
{
    // What refreshing the feature's editor asks besides its value: the
    // conditions of the feature and of its entries, and its increment
    // (through a pValue chain when the feature has none of its own).
    QStringList nodes;
    // Drops empty texts and names already present, so a condition shared by many entries is asked
    // once.
    auto add = [&nodes](const QString& strNode) {
        if (!strNode.isEmpty() && !nodes.contains(strNode))
            nodes.append(strNode);
    };
    auto addConditions = [&add](const QDomElement& owner) {
        for (QDomElement child = owner.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString strTag = child.tagName();
            if (strTag == QLatin1String("pIsImplemented") || strTag == QLatin1String("pIsAvailable") ||
                strTag == QLatin1String("pIsLocked"))
                add(child.text());
        }
    };
    addConditions(element);
    QString strPValue;
    bool bHasInc = false;
    // The increment and the pValue of one element (and, for the feature
    // itself, the conditions of its entries).
    auto scan = [&](const QDomElement& owner, bool bEntries) {
        for (QDomElement child = owner.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString strTag = child.tagName();
            if (strTag == QLatin1String("pInc")) {
                add(child.text());
                bHasInc = true;
            } else if (strTag == QLatin1String("Inc")) {
                // A literal increment adds no node to read, but it still stops the search along
                // the pValue chain.
                bHasInc = true;
            } else if (strTag == QLatin1String("pValue")) {
                strPValue = child.text();
            } else if (bEntries && strTag == QLatin1String("EnumEntry")) {
                addConditions(child);
            }
        }
    };
    scan(element, true);
    // The end of the pValue chain, followed as IncByPValue follows it.
    if (!bHasInc && !strPValue.isEmpty()) {
        // If the feature has no increment and its pValue leads over A to B, and B has a pInc
        // naming C, then C is added. The owner's entry conditions are left out, as they are not
        // the feature's own.
        const QDomElement owner = IncElementAlongPValue(strPValue);
        if (!owner.isNull())
            scan(owner, false);
    }
    return nodes;
}

QDomElement QFeatureXmlModel::IncElementAlongPValue(const QString& strName) const
{
    // A name without an entry yields a null element: it is unknown, its chain ends without an
    // increment, or the increment lies beyond the link bound.
    return m_mapIncElements.value(strName);
}

void QFeatureXmlModel::BuildIncElements()
{
    // Each chain is followed once: a node's answer is its successor's, one
    // link further. Unanswered nodes met on the way wait in path until the
    // chain ends.
    struct Answer
    {
        // The element with the increment; null when the chain leads to none.
        QDomElement owner;
        // pValue links between the node and the owner; 0 for the owner itself.
        int nLinks = 0;
    };
    QHash<QString, Answer> answers;
    answers.reserve(m_mapElements.size());
    for (auto it = m_mapElements.constBegin(); it != m_mapElements.constEnd(); ++it) {
        if (answers.contains(it.key()))
            continue;
        QStringList path;
        QSet<QString> onPath;
        Answer answer;
        QString strCurrent = it.key();
        for (;;) {
            const auto known = answers.constFind(strCurrent);
            if (known != answers.constEnd()) {
                // The rest of the chain was already followed from another start, so its answer,
                // null or not, is carried back to the nodes in path.
                answer = known.value();
                break;
            }
            QDomElement element;
            if (onPath.contains(strCurrent) || !GetDomElementNode(strCurrent, element))
                break; // back on itself, or a name the description lacks: none
            QString strPValue;
            bool bInc = false;
            for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                const QString strTag = child.tagName();
                if (strTag == QLatin1String("Inc") || strTag == QLatin1String("pInc"))
                    bInc = true;
                else if (strTag == QLatin1String("pValue"))
                    strPValue = child.text();
            }
            // A node's own increment wins over whatever its pValue leads to, as the chain is not
            // followed further.
            if (bInc) {
                answer.owner = element;
                answers.insert(strCurrent, answer);
                break;
            }
            path.append(strCurrent);
            onPath.insert(strCurrent);
            if (strPValue.isEmpty())
                break;
            strCurrent = strPValue;
        }
        // Goes from the chain's end back to its start, one link more at each node. For A to B to C
        // with the increment in C, path holds A and B, so B gets 1 link and A gets 2. Once the
        // count passes the bound the answer becomes empty, and the nodes further out inherit the
        // empty one.
        for (int i = path.size() - 1; i >= 0; --i) {
            if (!answer.owner.isNull() && ++answer.nLinks > kMaxValueChain) {
                NoteChainCut();
                answer = Answer();
            }
            answers.insert(path.at(i), answer);
        }
    }
    // Only names with an owner are kept, so a lookup that misses and a chain without an increment
    // give the same null element.
    m_mapIncElements.clear();
    for (auto it = answers.constBegin(); it != answers.constEnd(); ++it)
        if (!it.value().owner.isNull())
            m_mapIncElements.insert(it.key(), it.value().owner);
}

void QFeatureXmlModel::GenerateDomElementMap(QDomElement& element)
{
    if (element.isNull())
        return;
    // Iterative pre-order walk: a deep document cannot exhaust the stack.
    QList<QDomElement> stack;
    // Children are pushed last to first because takeLast() takes from the end; the walk then meets
    // them in document order. The root itself is not indexed.
    for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
        stack.append(child);
    while (!stack.isEmpty()) {
        const QDomElement current = stack.takeLast();
        // Entry names such as "Off" repeat across enumerations.
        if (current.tagName() == QLatin1String("EnumEntry"))
            continue;
        const QString strName = current.attribute(QStringLiteral("Name"));
        // With a repeated name the element later in the document replaces the earlier one, since
        // insert() overwrites.
        if (!strName.isEmpty())
            m_mapElements.insert(strName, current);
        for (QDomElement child = current.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            stack.append(child);
    }
}

// The element is written only on success, so a caller must test the result before using it.
bool QFeatureXmlModel::GetDomElementNode(QString strName, QDomElement& element)
{
    auto it = m_mapElements.constFind(strName);
    if (it == m_mapElements.constEnd() || it.value().isNull())
        return false;
    element = it.value();
    return true;
}

QString QFeatureXmlModel::GetFeatureName(QDomElement* pElement)
{
    return pElement ? pElement->attribute(QStringLiteral("Name")) : QString();
}

QString QFeatureXmlModel::GetFeatureType(QDomElement* pElement)
{
    return pElement ? pElement->tagName() : QString();
}

// A null element and a missing or empty attribute all give "Standard".
QString QFeatureXmlModel::GetFeatureNameSpace(QDomElement* pElement)
{
    const QString strNameSpace = pElement ? pElement->attribute(QStringLiteral("NameSpace")) : QString();
    return strNameSpace.isEmpty() ? QStringLiteral("Standard") : strNameSpace;
}

QString QFeatureXmlModel::GetFeatureVisibility(QDomElement* pElement)
{
    if (!pElement)
        return QString();
    // A missing child means "Beginner", while a child that is present but empty returns its empty
    // text. Only a null element gives an empty result otherwise.
    const QDomElement child = pElement->firstChildElement(QStringLiteral("Visibility"));
    return child.isNull() ? QStringLiteral("Beginner") : child.text();
}

QString QFeatureXmlModel::GetFeatureStreamable(QDomElement* pElement)
{
    if (!pElement)
        return QString();
    const QDomElement child = pElement->firstChildElement(QStringLiteral("Streamable"));
    return child.isNull() ? QStringLiteral("Yes") : child.text();
}

QString QFeatureXmlModel::GetFeatureDisplayName(QDomElement* pElement)
{
    if (!pElement)
        return QString();
    return pElement->firstChildElement(QStringLiteral("DisplayName")).text();
}

QString QFeatureXmlModel::GetFeatureDescription(QDomElement* pElement)
{
    if (!pElement)
        return QString();
    QString strText = pElement->firstChildElement(QStringLiteral("Description")).text();
    // The returned text holds no double quotes; they become single ones.
    strText.replace(QLatin1Char('"'), QLatin1Char('\''));
    return strText;
}

bool QFeatureXmlModel::GetPValueText(QDomElement* pElement, QString& strText)
{
    return pElement && FirstChildText(*pElement, QStringLiteral("pValue"), strText);
}

bool QFeatureXmlModel::GetPIsLockedText(QDomElement* pElement, QString& strText)
{
    return pElement && FirstChildText(*pElement, QStringLiteral("pIsLocked"), strText);
}

bool QFeatureXmlModel::GetCategoryImplementedText(QString strName, QString& strText)
{
    // False covers an empty name, an unknown one and an element without the condition; the caller
    // cannot tell them apart by the result.
    QDomElement element;
    if (strName.isEmpty() || !GetDomElementNode(strName, element))
        return false;
    return FirstChildText(element, QStringLiteral("pIsImplemented"), strText);
}

bool QFeatureXmlModel::IsFeatureVisibility(QString strName)
{
    QDomElement element;
    if (strName.isEmpty() || !GetDomElementNode(strName, element))
        return false;
    // An element without the child counts as visible, and only the exact text "Invisible" hides
    // it. An unknown name was already answered with false above.
    const QDomElement child = element.firstChildElement(QStringLiteral("Visibility"));
    return child.isNull() || child.text() != QLatin1String("Invisible");
}

// The prefix chooses the base: "0x1F" gives 31 and "31" gives 31 as well. Text that does not parse
// or does not fit an int gives 0, which cannot be told from a real zero.
int QFeatureXmlModel::QString2Int(QString strText)
{
    bool bOk = false;
    int nValue = 0;
    if (strText.contains(QLatin1String("0x")))
        nValue = strText.toInt(&bOk, 16);
    else
        nValue = strText.toInt(&bOk, 10);
    return bOk ? nValue : 0;
}

void QFeatureXmlModel::ResetFeaturesInvalidatorMap()
{
    m_mapInvalidator.clear();
    m_mapPVariable.clear();
    QDomElement root = m_domDocument.documentElement();
    GenerateFeaturesInvalidatorMap(root);
    // The memo is shared by the features of one pass, so nodes they have in common are expanded
    // once. It is emptied here because its contents hold only for the current document.
    m_memoExpansion.clear();
}

void QFeatureXmlModel::GenerateFeaturesInvalidatorMap(QDomElement& element)
{
    if (element.isNull())
        return;
    // Unlike the index walk, this one starts with the element itself and also enters EnumEntry
    // elements.
    QList<QDomElement> stack{element};
    while (!stack.isEmpty()) {
        QDomElement current = stack.takeLast();
        if (IsValueTag(current.tagName()))
            InsertFeatureInvalidator(current);
        for (QDomElement child = current.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            stack.append(child);
    }
}

void QFeatureXmlModel::InsertFeatureInvalidator(QDomElement& element)
{
    const QString strName = element.attribute(QStringLiteral("Name"));
    Expansion feature;
    // Counts the expansions merged in; the lists are searched for repeats only after two or more,
    // which spares the work in the plain case.
    int nMerged = 0;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString strTag = child.tagName();
        if (strTag == QLatin1String("pValue") || IsConditionTag(strTag)) {
            // What lies behind the referenced node is taken over, but the node's own name is not
            // added at this first level.
            if (AppendExpansion(Expand(child.text(), m_memoExpansion), feature))
                ++nMerged;
        } else if (strTag == QLatin1String("pVariable")) {
            feature.listInvalidators.append(child.text());
            feature.listVariables.append(child.text());
        }
    }
    if (nMerged > 1) {
        RemoveRepeats(feature.listInvalidators);
        RemoveRepeats(feature.listVariables);
    }
    // A name in the variable list was also added to the invalidators, so this test covers both
    // maps. A feature may have an entry with an empty variable list.
    if (!feature.listInvalidators.isEmpty()) {
        m_mapInvalidator.insert(strName, feature.listInvalidators);
        m_mapPVariable.insert(strName, feature.listVariables);
    }
}

void QFeatureXmlModel::GenerateInvalidatorListByProperty(QString strNode, QList<QString>& listInvalidators,
                                                        QList<QString>& listVariables)
{
    // Uses a memo of its own, so the call neither reads nor changes the shared one. Results are
    // appended to the caller's lists without clearing them, and an unknown node appends nothing.
    ExpansionMemo memo;
    if (const Expansion* pExpansion = Expand(strNode, memo)) {
        listInvalidators.append(pExpansion->listInvalidators);
        listVariables.append(pExpansion->listVariables);
    }
}

bool QFeatureXmlModel::AppendExpansion(const Expansion* pExpansion, Expansion& target)
{
    if (!pExpansion)
        return false;
    // The reference to the expansion is itself a link. An expansion already kMaxValueChain links
    // long is therefore dropped whole, and the caller does not count it as merged.
    if (pExpansion->nLinks + 1 > kMaxValueChain) {
        NoteChainCut();
        return false;
    }
    target.listInvalidators.append(pExpansion->listInvalidators);
    target.listVariables.append(pExpansion->listVariables);
    // Keeps the longest chain below the target, not the sum over its references.
    target.nLinks = qMax(target.nLinks, pExpansion->nLinks + 1);
    return true;
}

// Returns a pointer into memo, or null for an unknown name. Use it before memo is changed or
// destroyed; the callers here copy its lists at once.
const QFeatureXmlModel::Expansion* QFeatureXmlModel::Expand(const QString& strNode, ExpansionMemo& memo)
{
    const auto known = memo.constFind(strNode);
    if (known != memo.constEnd())
        return &known.value();
    QDomElement element;
    if (!GetDomElementNode(strNode, element))
        return nullptr;
    // Depth first without recursion: a node is finished (and kept) once all
    // its children are; a reference back to a node on the path is a cycle
    // and ends there.
    struct Frame
    {
        QString strName;
        // The next child to look at; null once the node is finished.
        QDomElement child;
        Expansion expansion;
        int nMerged = 0;
    };
    std::vector<Frame> stack;
    QSet<QString> onPath;
    auto open = [&](const QString& strName, const QDomElement& node) {
        Frame frame;
        frame.strName = strName;
        frame.child = node.firstChildElement();
        // A StructEntry also takes the pInvalidator elements that stand before it under the same
        // parent, nearest first; those after it are not looked at.
        if (node.tagName() == QLatin1String("StructEntry")) {
            for (QDomElement sibling = node.previousSiblingElement(); !sibling.isNull();
                 sibling = sibling.previousSiblingElement())
                if (sibling.tagName() == QLatin1String("pInvalidator"))
                    frame.expansion.listInvalidators.append(sibling.text());
        }
        // Pushing may move the frames in memory, so a reference to a frame taken before this call
        // must not be used after it.
        stack.push_back(std::move(frame));
        onPath.insert(strName);
        ++m_nExpandedNodes;
    };
    open(strNode, element);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.child.isNull()) {
            // The frame is moved out before the pop, so that stack.back() below is the parent that
            // asked for this node.
            Frame frame = std::move(stack.back());
            stack.pop_back();
            onPath.remove(frame.strName);
            if (frame.nMerged > 1) {
                RemoveRepeats(frame.expansion.listInvalidators);
                RemoveRepeats(frame.expansion.listVariables);
            }
            // Stored first and then merged into the parent from the stored copy; later references
            // to the same node find it in memo.
            const auto stored = memo.insert(frame.strName, frame.expansion);
            if (!stack.empty() && AppendExpansion(&stored.value(), stack.back().expansion))
                ++stack.back().nMerged;
            continue;
        }
        const QDomElement child = top.child;
        // Advanced before the reference is followed, so the node resumes with the next child when
        // the target is finished.
        top.child = child.nextSiblingElement();
        const QString strTag = child.tagName();
        const QString strText = child.text();
        bool bFollow = false;
        // A pInvalidator is listed but not followed. A pVariable and a pValue are both, and the
        // pVariable also enters the variable list.
        if (strTag == QLatin1String("pInvalidator")) {
            top.expansion.listInvalidators.append(strText);
        } else if (strTag == QLatin1String("pVariable")) {
            top.expansion.listInvalidators.append(strText);
            top.expansion.listVariables.append(strText);
            bFollow = true;
        } else if (strTag == QLatin1String("pValue")) {
            top.expansion.listInvalidators.append(strText);
            bFollow = true;
        } else {
            bFollow = IsConditionTag(strTag);
        }
        if (!bFollow)
            continue;
        const auto done = memo.constFind(strText);
        if (done != memo.constEnd()) {
            if (AppendExpansion(&done.value(), top.expansion))
                ++top.nMerged;
            continue;
        }
        QDomElement target;
        // For A to B to A, B meets A while A is still open and skips it. When the link is a
        // pValue, A's name is nevertheless in B's list, as it was appended above.
        if (onPath.contains(strText) || !GetDomElementNode(strText, target))
            continue;
        // The stack size is the number of nodes now open, so at most kMaxValueChain of them are
        // nested.
        if (static_cast<int>(stack.size()) >= kMaxValueChain) {
            NoteChainCut(); // never deeper than the bound
            continue;
        }
        open(strText, target);
    }
    // The start node is the last frame to be finished and is stored then, so this lookup finds it.
    return &memo.constFind(strNode).value();
}

void QFeatureXmlModel::GenerateFeaturePValueList()
{
    // Rebuilt whole from the current tree names. Names the description lacks or that have no
    // pValue get no entry.
    m_mapPValue.clear();
    for (const QString& strTreeName : qAsConst(m_listTreeNames)) {
        QDomElement element;
        QString strPValue;
        if (GetDomElementNode(strTreeName, element) && GetPValueText(&element, strPValue))
            m_mapPValue.insert(strTreeName, strPValue);
    }
}

void QFeatureXmlModel::GenerateFeaturePairList()
{
    m_mapPair.clear();
    for (const QString& strTreeName : qAsConst(m_listTreeNames)) {
        const QString& strA = strTreeName;
        QDomElement elementA, elementP;
        QString strP, strQ;
        if (!GetDomElementNode(strA, elementA) || !GetPValueText(&elementA, strP))
            continue;
        if (!GetDomElementNode(strP, elementP) || !GetPValueText(&elementP, strQ))
            continue;
        // A and Q are partners when A's pValue is P and P's pValue is Q, and Q is a different
        // feature listed in the tree. Both directions are stored, so either name finds the other;
        // a name keeps one partner, the one inserted last.
        if (!m_setTreeNames.contains(strQ) || strQ == strA)
            continue;
        m_mapPair.insert(strA, strQ);
        m_mapPair.insert(strQ, strA);
    }
}

void QFeatureXmlModel::GenerateFeaturesTLParamsLocked()
{
    m_listTLParamsLocked.clear();
    for (const QString& strTreeName : qAsConst(m_listTreeNames)) {
        QDomElement element;
        QString strLocked;
        if (!GetDomElementNode(strTreeName, element) || !GetPIsLockedText(&element, strLocked))
            continue;
        // Only a direct reference to one of these two names counts; a lock reached through further
        // nodes is not followed.
        if (strLocked == QLatin1String("TLParamsLocked") || strLocked == QLatin1String("NOT_TLParamsLocked"))
            m_listTLParamsLocked.append(strTreeName);
    }
}

void QFeatureXmlModel::GeneratePSelectedList()
{
    m_mapPSelected.clear();
    for (const QString& strTreeName : qAsConst(m_listTreeNames)) {
        QList<QString> list;
        GenerateFeaturePSelectedList(strTreeName, list);
        if (!list.isEmpty())
            m_mapPSelected.insert(strTreeName, list);
    }
}

void QFeatureXmlModel::GenerateFeaturePSelectedList(QString strName, QList<QString>& list)
{
    // Cleared before the lookup, so an unknown name leaves an empty list rather than the caller's
    // old one.
    list.clear();
    QDomElement element;
    if (!GetDomElementNode(strName, element))
        return;
    for (QDomElement child = element.firstChildElement(QStringLiteral("pSelected")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("pSelected")))
        list.append(child.text());
}

QList<QString> QFeatureXmlModel::GetFeaturePVariableList(QString strName)
{
    return m_mapPVariable.value(strName);
}

bool QFeatureXmlModel::GetFeatureInPair(QString strName, QString& strPartner)
{
    // strPartner keeps its former content when there is no pair, so it is meaningful only after
    // true.
    auto it = m_mapPair.constFind(strName);
    if (it == m_mapPair.constEnd())
        return false;
    strPartner = it.value();
    return true;
}

bool QFeatureXmlModel::GetFeaturePSelectedList(QString strName, QList<QString>& list)
{
    list.clear();
    list = m_mapPSelected.value(strName);
    return !list.isEmpty();
}

QList<QString> QFeatureXmlModel::GetFeaturesNameByPValue(QString strNode)
{
    QList<QString> list;
    for (auto it = m_mapPValue.constBegin(); it != m_mapPValue.constEnd(); ++it)
        if (it.value() == strNode)
            list.append(it.key());
    return list;
}

bool QFeatureXmlModel::IsFeatureInQList(QString strName, QList<QString> list)
{
    if (list.contains(strName))
        return true;
    // X also counts when its own pValue node is named in the list.
    auto it = m_mapPValue.constFind(strName);
    // If the pValue of X is XReg, a list naming XReg counts X in even though X itself is not
    // there.
    return it != m_mapPValue.constEnd() && list.contains(it.value());
}

QList<QString> QFeatureXmlModel::GetFeaturesHaveSamePVariable(QString strName)
{
    QSet<QString> result;
    const QList<QString> variables = m_mapPVariable.value(strName);
    for (const QString& strVariable : variables) {
        for (auto it = m_mapPVariable.constBegin(); it != m_mapPVariable.constEnd(); ++it) {
            // The variable's own entry is passed over. The feature asked about is not, so it can
            // appear in its own result.
            if (it.key() == strVariable)
                continue;
            if (it.value().contains(strVariable))
                result.insert(it.key());
        }
    }
    return result.values();
}

QList<QString> QFeatureXmlModel::GetFeatureInvalidatorList(QString strName)
{
    QList<QString> listResult;
    QList<QString> owners;
    // The map leads from a feature to the nodes it depends on; scanning it for strName gives the
    // features that depend on strName.
    for (auto it = m_mapInvalidator.constBegin(); it != m_mapInvalidator.constEnd(); ++it)
        if (IsFeatureInQList(strName, it.value()))
            owners.append(it.key());
    listResult = owners;
    QString strPartner;
    // Walks owners while appending to listResult, so partners added here are not searched for
    // partners in turn.
    for (const QString& strOwner : qAsConst(owners))
        if (GetFeatureInPair(strOwner, strPartner))
            listResult.append(strPartner);
    if (GetFeatureInPair(strName, strPartner))
        listResult.append(strPartner);
    listResult.append(GetFeaturesHaveSamePVariable(strName));
    QList<QString> listSelected;
    if (GetFeaturePSelectedList(strName, listSelected))
        listResult.append(listSelected);
    // Either command brings both into the list, whatever the description says; the packet-size
    // pair below is handled the same way.
    if (strName == QLatin1String("AcquisitionStart") || strName == QLatin1String("AcquisitionStop")) {
        listResult.append(QStringLiteral("AcquisitionStop"));
        listResult.append(QStringLiteral("AcquisitionStart"));
    }
    if (strName == QLatin1String("DeviceStreamChannelPacketSize") || strName == QLatin1String("GevSCPSPacketSize")) {
        listResult.append(QStringLiteral("GevSCPSPacketSize"));
        listResult.append(QStringLiteral("DeviceStreamChannelPacketSize"));
    }
    // The changed feature is part of its own list, so the result is never empty.
    if (!listResult.contains(strName))
        listResult.append(strName);
    // Each name once; kept in the order first met, which the set of the
    // description does not fix.
    QList<QString> listUnique;
    QSet<QString> seen;
    for (const QString& s : qAsConst(listResult))
        if (!seen.contains(s)) {
            seen.insert(s);
            listUnique.append(s);
        }
    return listUnique;
}
