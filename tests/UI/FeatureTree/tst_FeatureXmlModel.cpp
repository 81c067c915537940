// The Feature dock's XML model on small documents, without a camera: the
// element map, the single-element queries and the invalidator graph.
#include "QFeatureXmlModel.h"

#include <QtTest>

class tst_FeatureXmlModel : public QObject
{
    Q_OBJECT
private:
    static QDomDocument Parse(const QString& strXml)
    {
        QDomDocument doc;
        doc.setContent(strXml);
        return doc;
    }

private slots:
    void elementMapSkipsEnumEntries();
    void invalidatorGraph();
    void cyclicReferencesEnd();
    void treeNamePairs();
};

void tst_FeatureXmlModel::elementMapSkipsEnumEntries()
{
    QFeatureXmlModel model;
    model.Bind(Parse(QStringLiteral(
        "<RegisterDescription>"
        "<Enumeration Name='Mode'><DisplayName>Mode X</DisplayName><EnumEntry Name='Off'/></Enumeration>"
        "<Enumeration Name='Other'><EnumEntry Name='Off'/><Visibility>Invisible</Visibility></Enumeration>"
        "</RegisterDescription>")));
    QVERIFY(model.Contains(QStringLiteral("Mode")));
    QVERIFY(!model.Contains(QStringLiteral("Off")));
    QDomElement element;
    QVERIFY(model.GetDomElementNode(QStringLiteral("Mode"), element));
    QCOMPARE(model.GetFeatureDisplayName(&element), QStringLiteral("Mode X"));
    QCOMPARE(model.GetFeatureVisibility(&element), QStringLiteral("Beginner"));
    QCOMPARE(model.GetFeatureNameSpace(&element), QStringLiteral("Standard"));
    QVERIFY(model.IsFeatureVisibility(QStringLiteral("Mode")));
    QVERIFY(!model.IsFeatureVisibility(QStringLiteral("Other")));
    QCOMPARE(QFeatureXmlModel::QString2Int(QStringLiteral("0x10")), 16);
    QCOMPARE(QFeatureXmlModel::QString2Int(QStringLiteral("x")), 0);
}

void tst_FeatureXmlModel::invalidatorGraph()
{
    // Width's maximum hangs on OffsetX through a converter: writing OffsetX
    // must re-read Width.
    QFeatureXmlModel model;
    model.Bind(Parse(QStringLiteral(
        "<RegisterDescription>"
        "<Integer Name='Width'><pValue>WidthReg</pValue><pMax>WidthMax</pMax></Integer>"
        "<IntSwissKnife Name='WidthMax'><pVariable>OffsetX</pVariable></IntSwissKnife>"
        "<Integer Name='OffsetX'><Value>0</Value></Integer>"
        "<IntReg Name='WidthReg'><pInvalidator>Binning</pInvalidator></IntReg>"
        "<Integer Name='Binning'><Value>1</Value></Integer>"
        "</RegisterDescription>")));
    model.SetTreeNames({QStringLiteral("Binning"), QStringLiteral("OffsetX"), QStringLiteral("Width")});
    model.GenerateFeaturePValueList();
    model.GenerateFeaturePairList();
    model.GeneratePSelectedList();
    QVERIFY(model.GetFeatureInvalidatorList(QStringLiteral("OffsetX")).contains(QStringLiteral("Width")));
    QVERIFY(model.GetFeatureInvalidatorList(QStringLiteral("Binning")).contains(QStringLiteral("Width")));
    QVERIFY(!model.GetFeatureInvalidatorList(QStringLiteral("Binning")).contains(QStringLiteral("OffsetX")));
    QCOMPARE(model.GetFeaturePVariableList(QStringLiteral("Width")), QList<QString>{QStringLiteral("OffsetX")});
    QCOMPARE(model.GetFeaturesNameByPValue(QStringLiteral("WidthReg")), QList<QString>{QStringLiteral("Width")});
}

void tst_FeatureXmlModel::cyclicReferencesEnd()
{
    QFeatureXmlModel model;
    model.Bind(Parse(QStringLiteral(
        "<RegisterDescription>"
        "<Integer Name='A'><pValue>B</pValue></Integer>"
        "<Integer Name='B'><pValue>A</pValue></Integer>"
        "</RegisterDescription>")));
    QList<QString> listInvalidators, listVariables;
    model.GenerateInvalidatorListByProperty(QStringLiteral("A"), listInvalidators, listVariables);
    QCOMPARE(listInvalidators, (QList<QString>{QStringLiteral("B"), QStringLiteral("A")}));
    QDomElement element;
    QVERIFY(model.GetDomElementNode(QStringLiteral("A"), element));
    QVERIFY(model.NodesReadWith(element).isEmpty());
}

void tst_FeatureXmlModel::treeNamePairs()
{
    // Two shown features whose pValue chains point at each other are
    // re-read together; a partner the tree does not show is no pair.
    QFeatureXmlModel model;
    model.Bind(Parse(QStringLiteral(
        "<RegisterDescription>"
        "<Float Name='Rate'><pValue>RateConv</pValue></Float>"
        "<Converter Name='RateConv'><pValue>Time</pValue></Converter>"
        "<Float Name='Time'><pValue>TimeConv</pValue></Float>"
        "<Converter Name='TimeConv'><pValue>Rate</pValue></Converter>"
        "</RegisterDescription>")));
    model.SetTreeNames({QStringLiteral("Rate"), QStringLiteral("Time")});
    model.GenerateFeaturePairList();
    QString strPartner;
    QVERIFY(model.GetFeatureInPair(QStringLiteral("Rate"), strPartner));
    QCOMPARE(strPartner, QStringLiteral("Time"));
    model.SetTreeNames({QStringLiteral("Rate")});
    model.GenerateFeaturePairList();
    QVERIFY(!model.GetFeatureInPair(QStringLiteral("Rate"), strPartner));
}

QTEST_GUILESS_MAIN(tst_FeatureXmlModel)
#include "tst_FeatureXmlModel.moc"
