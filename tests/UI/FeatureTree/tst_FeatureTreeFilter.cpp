// The Feature dock's user-level and search filters on a small tree, without
// a camera: a node named "Off" reads 0, every other node 1.
#include "QFeatureNodeReader.h"
#include "QFeatureTreeFilter.h"
#include "QFeatureXmlModel.h"
#include "QTreeWidgetItemEx.h"

#include <QTreeWidget>
#include <QtTest>

// Tests QFeatureTreeFilter in two ways. The static ApplyUserLevel and Matches run against tables,
// where each _data method supplies the rows that the test of the same name fetches by column name.
// The search test builds a document, a model, a node reader and a matching tree by hand, then
// checks which items Search shows, hides or leaves alone. The reader gets its values from a
// lambda, so a condition's result depends only on the name of the node it refers to.
class tst_FeatureTreeFilter : public QObject
{
    Q_OBJECT
private slots:
    void userLevel_data();
    void userLevel();
    void matches_data();
    void matches();
    void search();
};

void tst_FeatureTreeFilter::userLevel_data()
{
    QTest::addColumn<QString>("visibility");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("hidden");
    // A lower level shows more: level 2 hides Expert, level 1 shows Expert but hides Guru, and
    // level 0 shows Guru. Invisible stays hidden even at 0.
    QTest::newRow("Beginner at Beginner") << "Beginner" << 2 << false;
    QTest::newRow("Expert at Beginner") << "Expert" << 2 << true;
    QTest::newRow("Expert at Expert") << "Expert" << 1 << false;
    QTest::newRow("Guru at Expert") << "Guru" << 1 << true;
    QTest::newRow("Guru at Guru") << "Guru" << 0 << false;
    QTest::newRow("Invisible at Guru") << "Invisible" << 0 << true;
    // An item without a visibility counts as one for beginners, so it shows at the most
    // restrictive level.
    QTest::newRow("none at Beginner") << "" << 2 << false;
}

void tst_FeatureTreeFilter::userLevel()
{
    QFETCH(QString, visibility);
    QFETCH(int, level);
    QFETCH(bool, hidden);
    QTreeWidget tree;
    QTreeWidgetItemEx* pItem = new QTreeWidgetItemEx();
    // The item must be in a tree before setHidden, which has no effect on an item without a view.
    // The tree then owns it.
    tree.addTopLevelItem(pItem);
    pItem->SetVisibility(visibility);
    // Starts from the opposite of the expected state, so the check passes only if ApplyUserLevel
    // really changes the item.
    pItem->setHidden(!hidden);
    QFeatureTreeFilter::ApplyUserLevel(level, {{QStringLiteral("A"), pItem}});
    QCOMPARE(pItem->isHidden(), hidden);
}

void tst_FeatureTreeFilter::matches_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("match");
    QTest::newRow("empty text") << "" << true;
    QTest::newRow("node name") << "gainraw" << true;
    QTest::newRow("display name") << "ANALOG GAIN" << true;
    // The text is found as plain characters across the space and the bracket of "Gain (raw)". As a
    // regular expression the open bracket would be invalid.
    QTest::newRow("part of a word") << "in (r" << true;
    QTest::newRow("neither") << "width" << false;
}

void tst_FeatureTreeFilter::matches()
{
    QFETCH(QString, search);
    QFETCH(bool, match);
    QCOMPARE(QFeatureTreeFilter::Matches(search, QStringLiteral("Analog Gain (raw)"), QStringLiteral("GainRaw")), match);
}

void tst_FeatureTreeFilter::search()
{
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<RegisterDescription>"
                                          "<Category Name='Analog'/><Category Name='Image'/>"
                                          "<Integer Name='Gain'/><Integer Name='GainAuto'/>"
                                          "<Integer Name='Width'/><Integer Name='Level'/>"
                                          "<Integer Name='GainOff'><pIsImplemented>Off</pIsImplemented></Integer>"
                                          "<Integer Name='GainAway'><pIsAvailable>On</pIsAvailable>"
                                          "<pIsAvailable>Off</pIsAvailable></Integer>"
                                          "<Integer Name='GainExpert'/>"
                                          "</RegisterDescription>")));
    QFeatureXmlModel model;
    model.Bind(doc);
    QFeatureNodeReader nodes(model, [](const QString& strNode, qint64& nValue) {
        nValue = strNode == QLatin1String("Off") ? 0 : 1;
        return true;
    });
    QFeatureTreeFilter filter(model, nodes);

    QTreeWidget tree;
    QMap<QString, QTreeWidgetItemEx*> items;
    auto add = [&](QTreeWidgetItem* pParent, const QString& strName, const QString& strDisplayName) {
        QTreeWidgetItemEx* pItem = new QTreeWidgetItemEx(pParent);
        pItem->SetXMLNodeName(strName);
        pItem->SetDisplayName(strDisplayName);
        items.insert(strName, pItem);
        return pItem;
    };
    // The root is not put into the map, so Search is never handed it as an item.
    QTreeWidgetItemEx* pRoot = new QTreeWidgetItemEx();
    tree.addTopLevelItem(pRoot);
    QTreeWidgetItemEx* pAnalog = add(pRoot, QStringLiteral("Analog"), QString());
    QTreeWidgetItemEx* pImage = add(pRoot, QStringLiteral("Image"), QString());
    add(pAnalog, QStringLiteral("Gain"), QStringLiteral("Gain"));
    add(pAnalog, QStringLiteral("GainAuto"), QString());
    add(pImage, QStringLiteral("Level"), QStringLiteral("Black gain level"));
    add(pImage, QStringLiteral("Width"), QStringLiteral("Width"));
    add(pImage, QStringLiteral("GainOff"), QString());
    add(pImage, QStringLiteral("GainAway"), QString());
    add(pImage, QStringLiteral("GainExpert"), QString())->SetVisibility(QStringLiteral("Expert"));
    // This name is in the tree but has no element in the document above.
    add(pImage, QStringLiteral("GainUnknown"), QString());
    for (QTreeWidgetItemEx* pItem : qAsConst(items))
        pItem->setHidden(true);
    // Two items start visible: Width, to prove that a non-match gets hidden, and GainOff, to prove
    // that an unimplemented match is left as it was.
    items.value(QStringLiteral("Width"))->setHidden(false);
    items.value(QStringLiteral("GainOff"))->setHidden(false);

    // An empty text changes nothing.
    filter.Search(QString(), 2, items);
    QVERIFY(items.value(QStringLiteral("Gain"))->isHidden());
    QVERIFY(!items.value(QStringLiteral("Width"))->isHidden());

    filter.Search(QStringLiteral("GAIN"), 2, items);
    // Level matches only through its display name "Black gain level", GainAuto through its node
    // name. Analog and Image do not match themselves and are shown because they hold matches.
    const QStringList shown = {"Gain", "GainAuto", "Level", "Analog", "Image"};
    for (const QString& strName : shown)
        QVERIFY2(!items.value(strName)->isHidden(), qPrintable(strName));
    QVERIFY(pAnalog->isExpanded());
    QVERIFY(pImage->isExpanded());
    QVERIFY(items.value(QStringLiteral("Width"))->isHidden());
    // A match that is not implemented or not available (the last condition
    // counts), one the level hides and one the document does not hold keep
    // the state they had.
    QVERIFY(!items.value(QStringLiteral("GainOff"))->isHidden());
    // Its first condition reads 1 and its second 0, so taking the first would have shown it.
    QVERIFY(items.value(QStringLiteral("GainAway"))->isHidden());
    QVERIFY(items.value(QStringLiteral("GainExpert"))->isHidden());
    QVERIFY(items.value(QStringLiteral("GainUnknown"))->isHidden());
}

QTEST_MAIN(tst_FeatureTreeFilter)
#include "tst_FeatureTreeFilter.moc"
