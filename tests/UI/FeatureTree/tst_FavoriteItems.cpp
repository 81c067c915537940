// The Favorites branch alone, on a bare top item and a store: items follow
// the store (made once each, removed with their entry), the context actions
// follow the item's kind, and the remembered context item serves only the
// action of its kind.
#include "QFavoriteItems.h"
#include "QFavoritesStore.h"
#include "QTreeWidgetItemEx.h"

#include <QAction>
#include <QtTest>

namespace {

// These are the kind numbers handed to QFavoriteItems in the order favorite, top, feature,
// category. They start at 1, which leaves 0 free as a kind that matches none of them in
// actionsByKind.
enum
{
    FAVORITE = 1,
    TOP = 2,
    FEATURE = 3,
    CATEGORY = 4
};

// Reads column 0 of the direct children in tree order, so a comparison with its result checks
// order and duplicates as well as presence.
QStringList ChildNames(QTreeWidgetItemEx* pTop)
{
    QStringList list;
    for (int i = 0; i < pTop->childCount(); ++i)
        list << pTop->child(i)->text(0);
    return list;
}

} // namespace

class tst_FavoriteItems : public QObject
{
    Q_OBJECT
private slots:
    void itemsFollowTheStore();
    void addRefusesDuplicatesAndTypeless();
    void actionsByKind_data();
    void actionsByKind();
    void contextServesItsKindOnly();
};

void tst_FavoriteItems::itemsFollowTheStore()
{
    QFavoritesStore store;
    store.Add("Gain", "Float");
    store.Add("Width", "Integer");
    store.Add("NoType", "");
    QMap<QString, QTreeWidgetItemEx*> items;
    // The assertions below look at store and items after calls on favorites, so both must be the
    // very objects it changes and not copies.
    QFavoriteItems favorites(store, items, {FAVORITE, TOP, FEATURE, CATEGORY});
    QTreeWidgetItemEx top;

    // A null top item is refused, and the refusal must not stop the next call from making the
    // items.
    QVERIFY(!favorites.Generate(nullptr));
    QVERIFY(favorites.Generate(&top));
    // A second run makes no second item; an entry without a type gets none.
    QVERIFY(favorites.Generate(&top));
    QCOMPARE(ChildNames(&top), (QStringList{"Gain", "Width"}));
    // QMap sorts its keys, so this list is in name order whatever order the entries were added in.
    QCOMPARE(items.keys(), (QStringList{"Gain", "Width"}));
    QTreeWidgetItemEx* pGain = items.value("Gain");
    QCOMPARE(pGain->parent(), &top);
    QCOMPARE(pGain->GetXMLNodeName(), QString("Gain"));
    // The kind stored under Qt::UserRole in column 0 is the number given as the first of the four,
    // here 1.
    QCOMPARE(pGain->data(0, Qt::UserRole).toInt(), int(FAVORITE));

    // Removing one favourite has to take it out of the tree, the store and the map together, while
    // Width keeps its item.
    favorites.Remove("Gain");
    QCOMPARE(ChildNames(&top), QStringList{"Width"});
    QVERIFY(!store.Contains("Gain"));
    QVERIFY(!items.contains("Gain"));

    favorites.RemoveAll();
    QCOMPARE(top.childCount(), 0);
    QVERIFY(items.isEmpty());
    // The store is checked separately because an entry without a type has no item whose
    // disappearance could show that it went.
    QVERIFY(store.Map().isEmpty());
}

void tst_FavoriteItems::addRefusesDuplicatesAndTypeless()
{
    QFavoritesStore store;
    QMap<QString, QTreeWidgetItemEx*> items;
    QFavoriteItems favorites(store, items, {FAVORITE, TOP, FEATURE, CATEGORY});
    QTreeWidgetItemEx top;

    QVERIFY(favorites.Add(&top, "Gain", "Float"));
    // The three refusals differ in cause: a name already present, an empty type and a null top
    // item.
    QVERIFY(!favorites.Add(&top, "Gain", "Float"));
    QVERIFY(!favorites.Add(&top, "Odd", ""));
    QVERIFY(!favorites.Add(nullptr, "Width", "Integer"));
    QCOMPARE(ChildNames(&top), QStringList{"Gain"});
    // Neither Odd nor Width may appear here: a refused call leaves the store as untouched as the
    // tree.
    QCOMPARE(store.Map(), (QMap<QString, QString>{{"Gain", "Float"}}));
}

void tst_FavoriteItems::actionsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("isFavorite");
    QTest::addColumn<QString>("shown"); // visible actions, "+" when enabled
    QTest::newRow("favourite") << int(FAVORITE) << true << "remove+";
    QTest::newRow("favourites top") << int(TOP) << false << "all+";
    QTest::newRow("feature") << int(FEATURE) << false << "add+";
    // A feature that is already a favourite keeps its add action visible but greyed out, hence no
    // plus sign.
    QTest::newRow("feature already a favourite") << int(FEATURE) << true << "add";
    QTest::newRow("category") << int(CATEGORY) << false << "add";
    // Kind 0 is none of the four, so all three actions must be hidden and the text stays empty.
    QTest::newRow("unknown kind") << 0 << false << "";
}

void tst_FavoriteItems::actionsByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, isFavorite);
    QFETCH(QString, shown);
    QFavoritesStore store;
    QMap<QString, QTreeWidgetItemEx*> items;
    QFavoriteItems favorites(store, items, {FAVORITE, TOP, FEATURE, CATEGORY});
    QAction add("add"), remove("remove"), all("all");
    // Left over from an earlier right click.
    for (QAction* pAction : {&add, &remove, &all}) {
        pAction->setVisible(true);
        // Visible and disabled is the state that needs work both ways: an unwanted action must be
        // hidden and a usable one enabled. An action that ShowActions left alone would turn up in
        // the result as its bare name.
        pAction->setEnabled(false);
    }
    favorites.ShowActions(kind, isFavorite, &add, &remove, &all);
    // Builds the text in the order add, remove, all. For a plain feature add alone is visible and
    // enabled, which gives "add+".
    QString result;
    for (QAction* pAction : {&add, &remove, &all})
        if (pAction->isVisible())
            result += pAction->text() + (pAction->isEnabled() ? "+" : "");
    QCOMPARE(result, shown);
}

void tst_FavoriteItems::contextServesItsKindOnly()
{
    QFavoritesStore store;
    QMap<QString, QTreeWidgetItemEx*> items;
    QFavoriteItems favorites(store, items, {FAVORITE, TOP, FEATURE, CATEGORY});
    QTreeWidgetItemEx top;
    QString strName;
    // Before a context is set there is no name to give for either kind.
    QVERIFY(!favorites.ContextName(false, strName));

    favorites.SetContext("Gain", false);
    // Gain was remembered as a feature, so asking for a favourite fails although a name is stored.
    QVERIFY(!favorites.ContextName(true, strName));
    QVERIFY(favorites.ContextName(false, strName));
    QCOMPARE(strName, QString("Gain"));

    // Removing the favourite the menu was opened on forgets it; removing
    // all forgets a favourite context but keeps a feature's.
    QVERIFY(favorites.Add(&top, "Gain", "Float"));
    favorites.SetContext("Gain", true);
    favorites.Remove("Gain");
    QVERIFY(!favorites.ContextName(true, strName));
    // Width was not added as a favourite here. Its flag alone decides whether the context outlives
    // RemoveAll, as the repeat with true shows.
    favorites.SetContext("Width", false);
    favorites.RemoveAll();
    QVERIFY(favorites.ContextName(false, strName));
    QCOMPARE(strName, QString("Width"));
    favorites.SetContext("Width", true);
    favorites.RemoveAll();
    QVERIFY(!favorites.ContextName(true, strName));
}

// QTEST_MAIN is used because tree items and actions belong to the GUI side of Qt and need the
// application object it creates.
QTEST_MAIN(tst_FavoriteItems)
#include "tst_FavoriteItems.moc"
