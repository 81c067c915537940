// The camera's GenICam XML as the Feature dock reads it: the document, a
// name -> element map, the queries on single elements, and the invalidator
// graph that tells which features to read again after one was written.
//
// Everything here comes from the document alone (plus the names of the
// features the tree shows); nothing asks the camera, so the class can be
// tested on a bare document. Every walk over references keeps a visited
// set, so a cyclic description ends.
#ifndef QFEATUREXMLMODEL_H
#define QFEATUREXMLMODEL_H

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QFeatureXmlModel
{
public:
    // Replaces the document and rebuilds the element map and the invalidator
    // tables that need no tree.
    void Bind(const QDomDocument& doc);
    const QDomDocument& Document() const { return m_domDocument; }
    const QMap<QString, QDomElement>& Elements() const { return m_mapElements; }
    bool Contains(const QString& strName) const { return m_mapElements.contains(strName); }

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

private:
    void ExpandReference(const QString& strNode, QList<QString>& listInvalidators, QList<QString>& listVariables,
                         QSet<QString>& visited);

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
};

#endif
