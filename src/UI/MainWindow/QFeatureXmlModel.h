// The camera's GenICam XML as the Feature dock reads it: the document, a
// name -> element map, the queries on single elements, and the invalidator
// graph that tells which features to read again after one was written.
//
// Everything here comes from the document alone (plus the names of the
// features the tree shows); nothing asks the camera, so the class can be
// tested on a bare document. Every walk over references keeps a visited
// set, so a cyclic description ends, and none recurses: a reference chain is
// followed for at most kMaxValueChain links, each node's references are
// expanded once per binding, and a chain cut at the bound is reported once
// among the binding's warnings.
#ifndef QFEATUREXMLMODEL_H
#define QFEATUREXMLMODEL_H

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QFeatureXmlModel
{
public:
    // Links of a value-reference chain (pValue and the other references)
    // followed from one feature; a longer chain is cut there.
    static const int kMaxValueChain = 1024;

    // Replaces the document and rebuilds the element map and the invalidator
    // tables that need no tree.
    void Bind(const QDomDocument& doc);
    const QDomDocument& Document() const { return m_domDocument; }
    const QMap<QString, QDomElement>& Elements() const { return m_mapElements; }
    bool Contains(const QString& strName) const { return m_mapElements.contains(strName); }
    // What the last binding had to cut, as texts for the message log;
    // emptied by the call.
    QStringList TakeWarnings();

    // ---- element queries ----
    void GenerateDomElementMap(QDomElement& element);
    bool GetDomElementNode(QString strName, QDomElement& element);
    QString GetFeatureName(QDomElement* pElement);
    QString GetFeatureType(QDomElement* pElement);
    QString GetFeatureNameSpace(QDomElement* pElement);
    QString GetFeatureVisibility(QDomElement* pElement);
    QString GetFeatureStreamable(QDomElement* pElement);
    QString GetFeatureDisplayName(QDomElement* pElement);
    QString GetFeatureDescription(QDomElement* pElement);
    bool GetPValueText(QDomElement* pElement, QString& strText);
    bool GetPIsLockedText(QDomElement* pElement, QString& strText);
    bool GetCategoryImplementedText(QString strName, QString& strText);
    bool IsFeatureVisibility(QString strName);
    static int QString2Int(QString strText);
    // The integer nodes the reader thread reads along with a feature for its
    // editor (conditions, increment).
    QStringList NodesReadWith(const QDomElement& element);
    // The first element along the pValue chain that starts at the named
    // node (the node itself included) that has an Inc or a pInc child; a
    // null element when the chain has none, comes back on itself or is
    // longer than kMaxValueChain links.
    QDomElement IncElementAlongPValue(const QString& strName) const;

    // ---- invalidators ----
    void ResetFeaturesInvalidatorMap();
    void GenerateFeaturesInvalidatorMap(QDomElement& element);
    void InsertFeatureInvalidator(QDomElement& element);
    void GenerateInvalidatorListByProperty(QString strNode, QList<QString>& listInvalidators,
                                           QList<QString>& listVariables);
    // The features the tree shows, in name order; the lists below are built
    // over them.
    void SetTreeNames(const QStringList& listNames);
    void GenerateFeaturePValueList();
    void GenerateFeaturePairList();
    void GenerateFeaturesTLParamsLocked();
    void GeneratePSelectedList();
    void GenerateFeaturePSelectedList(QString strName, QList<QString>& list);
    QList<QString> GetFeaturePVariableList(QString strName);
    bool GetFeatureInPair(QString strName, QString& strPartner);
    bool GetFeaturePSelectedList(QString strName, QList<QString>& list);
    QList<QString> GetFeaturesNameByPValue(QString strNode);
    bool IsFeatureInQList(QString strName, QList<QString> list);
    QList<QString> GetFeaturesHaveSamePVariable(QString strName);
    QList<QString> GetFeatureInvalidatorList(QString strName);
    QList<QString> GetTLParamsLockedList() const { return m_listTLParamsLocked; }

    // Nodes whose references were expanded since the last binding (each
    // once, however many features reach it).
    int ExpandedNodeCount() const { return m_nExpandedNodes; }

private:
    // The references of one node as GenerateInvalidatorListByProperty gives
    // them, and the longest chain of links followed below the node.
    struct Expansion
    {
        QList<QString> listInvalidators;
        QList<QString> listVariables;
        int nLinks = 0;
    };
    using ExpansionMemo = QHash<QString, Expansion>;
    // The expansion of strNode, made once and kept in memo; null when the
    // description has no such node. Walks without recursion.
    const Expansion* Expand(const QString& strNode, ExpansionMemo& memo);
    // Appends a referenced node's expansion one link further down; false
    // (nothing appended) when that would pass kMaxValueChain links.
    bool AppendExpansion(const Expansion* pExpansion, Expansion& target);
    void BuildIncElements();
    void NoteChainCut();


    QDomDocument m_domDocument;
    QMap<QString, QDomElement> m_mapElements;
    QStringList m_listTreeNames;
    QSet<QString> m_setTreeNames;
    QMap<QString, QList<QString>> m_mapInvalidator;
    QMap<QString, QList<QString>> m_mapPVariable;
    QMap<QString, QString> m_mapPValue;
    QMap<QString, QString> m_mapPair;
    QMap<QString, QList<QString>> m_mapPSelected;
    QList<QString> m_listTLParamsLocked;
    // Node name -> the element IncElementAlongPValue answers, for the nodes
    // whose chain reaches one.
    QHash<QString, QDomElement> m_mapIncElements;
    // The expansions made while the invalidator map is built.
    ExpansionMemo m_memoExpansion;
    QStringList m_listWarnings;
    bool m_bChainCut = false;
    int m_nExpandedNodes = 0;
};

#endif
