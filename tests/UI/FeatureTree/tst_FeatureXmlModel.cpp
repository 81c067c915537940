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
    void longValueChainIsCut_data();
    void longValueChainIsCut();
    void sharedReferencesExpandOnce();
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

void tst_FeatureXmlModel::longValueChainIsCut_data()
{
    // N0 -> N1 -> ... -> Nn by pValue: n links; the last node has the
    // increment and an invalidator.
    QTest::addColumn<int>("nLinks");
    QTest::addColumn<bool>("bWithinBound");
    const int nMax = QFeatureXmlModel::kMaxValueChain;
    QTest::newRow("at the bound") << nMax << true;
    QTest::newRow("one link past it") << nMax + 1 << false;
    QTest::newRow("10000 links") << 10000 << false;
}

void tst_FeatureXmlModel::longValueChainIsCut()
{
    QFETCH(int, nLinks);
    QFETCH(bool, bWithinBound);
    QString strXml = QStringLiteral("<RegisterDescription>");
    for (int i = 0; i < nLinks; ++i)
        strXml += QStringLiteral("<Integer Name='N%1'><pValue>N%2</pValue></Integer>").arg(i).arg(i + 1);
    strXml += QStringLiteral("<Integer Name='N%1'><pInvalidator>Trigger</pInvalidator><Inc>4</Inc>"
                             "</Integer><Integer Name='Trigger'/></RegisterDescription>")
                  .arg(nLinks);
    QFeatureXmlModel model;
    model.Bind(Parse(strXml));
    // Each node's references are expanded once, whichever feature reaches it.
    QVERIFY2(model.ExpandedNodeCount() <= nLinks + 2, qPrintable(QString::number(model.ExpandedNodeCount())));
    QCOMPARE(model.TakeWarnings().size(), bWithinBound ? 0 : 1);
    QVERIFY(model.TakeWarnings().isEmpty());
    // Writing the invalidator at the chain's end re-reads its head only
    // when the chain is within the bound.
    model.SetTreeNames({QStringLiteral("N0"), QStringLiteral("Trigger")});
    model.GenerateFeaturePValueList();
    QCOMPARE(model.GetFeatureInvalidatorList(QStringLiteral("Trigger")).contains(QStringLiteral("N0")), bWithinBound);
    // The head's increment comes from the chain's end, as far as it is
    // followed.
    QCOMPARE(model.IncElementAlongPValue(QStringLiteral("N0")).isNull(), !bWithinBound);
    // No list holds more than the bound's worth of names.
    QList<QString> listInvalidators, listVariables;
    model.GenerateInvalidatorListByProperty(QStringLiteral("N0"), listInvalidators, listVariables);
    QVERIFY(listInvalidators.size() <= QFeatureXmlModel::kMaxValueChain + 1);
}

void tst_FeatureXmlModel::sharedReferencesExpandOnce()
{
    // Each node refers twice to the next (value and maximum): followed per
    // path, the walk would double at every step. Each name is listed once.
    const int nNodes = 200;
    QString strXml = QStringLiteral("<RegisterDescription>");
    for (int i = 0; i < nNodes; ++i)
        strXml += QStringLiteral("<Integer Name='D%1'><pValue>D%2</pValue><pMax>D%2</pMax>"
                                 "<pInvalidator>V%1</pInvalidator></Integer>")
                      .arg(i)
                      .arg(i + 1);
    strXml += QStringLiteral("<Integer Name='D%1'/></RegisterDescription>").arg(nNodes);
    QFeatureXmlModel model;
    model.Bind(Parse(strXml));
    QVERIFY(model.ExpandedNodeCount() <= nNodes + 1);
    QList<QString> listInvalidators, listVariables;
    model.GenerateInvalidatorListByProperty(QStringLiteral("D0"), listInvalidators, listVariables);
    const QSet<QString> unique(listInvalidators.cbegin(), listInvalidators.cend());
    QCOMPARE(unique.size(), listInvalidators.size());
    QVERIFY(listInvalidators.contains(QStringLiteral("V0")));
    QVERIFY(listInvalidators.contains(QStringLiteral("V%1").arg(nNodes - 1)));
    QVERIFY(listInvalidators.contains(QStringLiteral("D%1").arg(nNodes)));
}

QTEST_GUILESS_MAIN(tst_FeatureXmlModel)
#include "tst_FeatureXmlModel.moc"
