// The Feature dock's tree built from small documents, without a camera:
// which items come where, which are hidden, and that cyclic categories end.
#include "QFeatureNodeReader.h"
#include "QFeatureTreeBuilder.h"
#include "QFeatureXmlModel.h"
#include "QTreeWidgetItemEx.h"

#include <QTreeWidget>
#include <QtTest>

namespace {

const int kMemberKind = 4;

// The item's subtree as text: "name(child,child(...))".
QString Shape(QTreeWidgetItem* pItem)
{
    QStringList children;
    for (int i = 0; i < pItem->childCount(); ++i)
        children.append(Shape(pItem->child(i)));
    const QString strName = pItem->text(0);
    return children.isEmpty() ? strName : QStringLiteral("%1(%2)").arg(strName, children.join(QLatin1Char(',')));
}

} // namespace

class tst_FeatureTreeBuilder : public QObject
{
    Q_OBJECT
private:
    struct Built
    {
        QFeatureXmlModel model;
        // Hiding takes effect only in a tree.
        QTreeWidget tree;
        QTreeWidgetItemEx* pRoot = nullptr;
        QMap<QString, QTreeWidgetItemEx*> items;
        QString strRootName;
        QStringList warnings;
        bool bDone = false;
    };
    // Builds below a bare root item; a node named "Off" reads 0, every
    // other node 1.
    static void Build(const QString& strXml, Built& built)
    {
        QDomDocument doc;
        QVERIFY(doc.setContent(strXml));
        built.model.Bind(doc);
        QFeatureNodeReader nodes(built.model, [](const QString& strNode, qint64& nValue) {
            nValue = strNode == QLatin1String("Off") ? 0 : 1;
            return true;
        });
        QFeatureTreeBuilder builder(built.model, nodes, kMemberKind);
        const QDomElement rootCategory = builder.IndexCategories(
            built.model.Document().documentElement().elementsByTagName(QStringLiteral("Category")));
        built.strRootName = rootCategory.tagName() + QLatin1Char(':') + rootCategory.attribute(QStringLiteral("Name"));
        built.pRoot = new QTreeWidgetItemEx();
        built.pRoot->setText(0, QStringLiteral("Camera"));
        built.tree.addTopLevelItem(built.pRoot);
        built.bDone = builder.InsertMembers(built.pRoot, rootCategory, built.items);
        built.warnings = builder.TakeWarnings();
    }

private slots:
    void membersInDocumentOrder();
    void hiddenMembers();
    void cyclicCategoriesEnd();
    void rootCategoryFallback();
    void deepCategoryChainIsCut_data();
    void deepCategoryChainIsCut();
    void manyItemsAreCut_data();
    void manyItemsAreCut();
};

void tst_FeatureTreeBuilder::membersInDocumentOrder()
{
    // Every Category of a name contributes its members; features outside
    // the Root category's reach stay out.
    Built built;
    Build(QStringLiteral("<RegisterDescription>"
                         "<Category Name='Root'><pFeature>Image</pFeature><pFeature>Gain</pFeature></Category>"
                         "<Category Name='Image'><pFeature>Width</pFeature><Visibility>Beginner</Visibility></Category>"
                         "<Integer Name='Gain'/><Integer Name='Width'/><Integer Name='Height'/><Integer Name='Lost'/>"
                         "<Category Name='Image'><pFeature>Height</pFeature></Category>"
                         "</RegisterDescription>"),
          built);
    QVERIFY(built.bDone);
    QCOMPARE(built.strRootName, QStringLiteral("Category:Root"));
    QCOMPARE(Shape(built.pRoot), QStringLiteral("Camera(Image(Width,Height),Gain)"));
    QCOMPARE(built.items.keys(), QStringList({"Gain", "Height", "Image", "Width"}));
    QTreeWidgetItemEx* pWidth = built.items.value(QStringLiteral("Width"));
    QCOMPARE(pWidth->GetXMLNodeName(), QStringLiteral("Width"));
    QCOMPARE(pWidth->parent(), built.items.value(QStringLiteral("Image")));
    QCOMPARE(pWidth->data(0, Qt::UserRole).toInt(), kMemberKind);
    QCOMPARE(built.items.value(QStringLiteral("Image"))->data(0, Qt::UserRole).toInt(), kMemberKind);
    for (QTreeWidgetItemEx* pItem : qAsConst(built.items))
        QVERIFY(!pItem->isHidden());
}

void tst_FeatureTreeBuilder::hiddenMembers()
{
    Built built;
    Build(QStringLiteral("<RegisterDescription>"
                         "<Category Name='Root'><pFeature>Shown</pFeature><pFeature>Invisible</pFeature>"
                         "<pFeature>NotImplemented</pFeature><pFeature>Implemented</pFeature>"
                         "<pFeature>Unknown</pFeature></Category>"
                         "<Integer Name='Shown'><Visibility>Guru</Visibility></Integer>"
                         "<Integer Name='Invisible'><Visibility>Invisible</Visibility></Integer>"
                         "<Category Name='NotImplemented'><pIsImplemented>Off</pIsImplemented>"
                         "<pFeature>Shown</pFeature></Category>"
                         "<Category Name='Implemented'><pIsImplemented>On</pIsImplemented></Category>"
                         "</RegisterDescription>"),
          built);
    QVERIFY(built.bDone);
    QCOMPARE(Shape(built.pRoot), QStringLiteral("Camera(Shown,Invisible,NotImplemented(Shown),Implemented,Unknown)"));
    // A name the document does not hold is no visible feature either.
    for (const char* pName : {"Invisible", "NotImplemented", "Unknown"}) {
        QTreeWidgetItemEx* pItem = built.items.value(QString::fromLatin1(pName));
        QVERIFY2(pItem->isHidden(), pName);
        QVERIFY2(!pItem->IsItemVisible(0), pName);
    }
    QVERIFY(!built.items.value(QStringLiteral("Implemented"))->isHidden());
    // The hidden category's own member is made all the same; the last item
    // of a name is the one recorded.
    QTreeWidgetItemEx* pShown = built.items.value(QStringLiteral("Shown"));
    QCOMPARE(pShown->parent(), built.items.value(QStringLiteral("NotImplemented")));
    QVERIFY(!pShown->isHidden());
}

void tst_FeatureTreeBuilder::cyclicCategoriesEnd()
{
    // A category that contains itself, directly or through another, is not
    // expanded again below itself; a sibling of the same name still is.
    Built built;
    Build(QStringLiteral("<RegisterDescription>"
                         "<Category Name='Root'><pFeature>A</pFeature><pFeature>Self</pFeature></Category>"
                         "<Category Name='A'><pFeature>B</pFeature><pFeature>X</pFeature></Category>"
                         "<Category Name='B'><pFeature>A</pFeature><pFeature>Root</pFeature></Category>"
                         "<Category Name='Self'><pFeature>Self</pFeature><pFeature>B</pFeature></Category>"
                         "<Integer Name='X'/>"
                         "</RegisterDescription>"),
          built);
    QVERIFY(built.bDone);
    QCOMPARE(Shape(built.pRoot), QStringLiteral("Camera(A(B(A,Root),X),Self(Self,B(A(B,X),Root)))"));
}

void tst_FeatureTreeBuilder::rootCategoryFallback()
{
    // Without a Root category the document element stands in: its direct
    // pFeature children, if any, are the members.
    Built built;
    Build(QStringLiteral("<RegisterDescription><pFeature>Gain</pFeature>"
                         "<Category Name='Other'><pFeature>Width</pFeature></Category>"
                         "<Integer Name='Gain'/><Integer Name='Width'/></RegisterDescription>"),
          built);
    QVERIFY(built.bDone);
    QCOMPARE(built.strRootName, QStringLiteral("RegisterDescription:"));
    QCOMPARE(Shape(built.pRoot), QStringLiteral("Camera(Gain)"));
}

void tst_FeatureTreeBuilder::deepCategoryChainIsCut_data()
{
    // Root holds C1, each Ci holds C(i+1), the last holds the feature Leaf:
    // a flat file, however deep the categories chain.
    QTest::addColumn<int>("nCategories");
    QTest::addColumn<int>("nDepth"); // levels of items below the camera item
    QTest::addColumn<int>("nWarnings");
    const int nMax = QFeatureTreeBuilder::kMaxCategoryDepth;
    QTest::newRow("just within the bound") << nMax - 1 << nMax << 0;
    QTest::newRow("one level too deep") << nMax << nMax << 1;
    QTest::newRow("50000 deep") << 50000 << nMax << 1;
}

void tst_FeatureTreeBuilder::deepCategoryChainIsCut()
{
    QFETCH(int, nCategories);
    QFETCH(int, nDepth);
    QFETCH(int, nWarnings);
    QString strXml = QStringLiteral("<RegisterDescription><Category Name='Root'><pFeature>C1</pFeature></Category>");
    for (int i = 1; i <= nCategories; ++i)
        strXml += QStringLiteral("<Category Name='C%1'><pFeature>%2</pFeature></Category>")
                      .arg(i)
                      .arg(i == nCategories ? QStringLiteral("Leaf") : QStringLiteral("C%1").arg(i + 1));
    strXml += QStringLiteral("<Integer Name='Leaf'/></RegisterDescription>");
    Built built;
    Build(strXml, built);
    QVERIFY(built.bDone);
    // Follow the only branch down.
    int nLevels = 0;
    QTreeWidgetItem* pItem = built.pRoot;
    while (pItem->childCount() == 1) {
        pItem = pItem->child(0);
        ++nLevels;
    }
    QCOMPARE(pItem->childCount(), 0);
    QCOMPARE(nLevels, nDepth);
    QCOMPARE(pItem->text(0), nWarnings ? QStringLiteral("C%1").arg(nDepth) : QStringLiteral("Leaf"));
    QCOMPARE(built.warnings.size(), nWarnings);
    if (nWarnings)
        QVERIFY2(built.warnings.first().contains(QString::number(nDepth)), qPrintable(built.warnings.first()));
}

void tst_FeatureTreeBuilder::manyItemsAreCut_data()
{
    // "flat": Root holds nFeatures features. "doubling": Root holds D1
    // twice, each Di holds D(i+1) twice, the last holds the feature Leaf, so
    // a small file asks for 2^(n+2) - 2 items.
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("nItems");
    QTest::addColumn<int>("nWarnings");
    const int nMax = QFeatureTreeBuilder::kMaxTreeItems;
    QTest::newRow("just within the bound") << "flat" << nMax << nMax << 0;
    QTest::newRow("one feature too many") << "flat" << nMax + 1 << nMax << 1;
    QTest::newRow("a category of 100000 features") << "flat" << 100000 << nMax << 1;
    QTest::newRow("doubling within the bound") << "doubling" << 10 << 4094 << 0;
    QTest::newRow("doubling 24 levels") << "doubling" << 24 << nMax << 1;
}

void tst_FeatureTreeBuilder::manyItemsAreCut()
{
    QFETCH(QString, shape);
    QFETCH(int, n);
    QFETCH(int, nItems);
    QFETCH(int, nWarnings);
    QString strXml = QStringLiteral("<RegisterDescription><Category Name='Root'>");
    if (shape == QLatin1String("flat")) {
        for (int i = 0; i < n; ++i)
            strXml += QStringLiteral("<pFeature>F%1</pFeature>").arg(i);
        strXml += QStringLiteral("</Category>");
    } else {
        strXml += QStringLiteral("<pFeature>D1</pFeature><pFeature>D1</pFeature></Category>");
        for (int i = 1; i <= n; ++i) {
            const QString strNext = i == n ? QStringLiteral("Leaf") : QStringLiteral("D%1").arg(i + 1);
            strXml += QStringLiteral("<Category Name='D%1'><pFeature>%2</pFeature><pFeature>%2</pFeature></Category>")
                          .arg(i)
                          .arg(strNext);
        }
    }
    strXml += QStringLiteral("</RegisterDescription>");
    Built built;
    Build(strXml, built);
    QVERIFY(built.bDone);
    int nCount = 0;
    for (QTreeWidgetItemIterator it(built.pRoot); *it; ++it)
        ++nCount;
    QCOMPARE(nCount - 1, nItems); // the camera item is not the builder's
    QCOMPARE(built.warnings.size(), nWarnings);
    if (nWarnings)
        QVERIFY2(built.warnings.first().contains(QString::number(QFeatureTreeBuilder::kMaxTreeItems)),
                 qPrintable(built.warnings.first()));
}

QTEST_MAIN(tst_FeatureTreeBuilder)
#include "tst_FeatureTreeBuilder.moc"
