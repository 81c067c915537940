// The favourites file on its own: what is written is read back, and an
// unreadable file is never overwritten.
#include "QFavoritesStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_FavoritesStore : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void badFileKeptUntilChanged();
};

void tst_FavoritesStore::roundTrip()
{
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("FavoriteFeatures.xml"));
    QFavoritesStore store;
    QVERIFY(store.Load(strPath)); // missing: empty
    QVERIFY(store.Map().isEmpty());
    store.Add(QStringLiteral("Gain<&>"), QStringLiteral("Float"));
    store.Add(QStringLiteral("Width"), QStringLiteral("Integer"));
    store.Remove(QStringLiteral("Width"));
    QVERIFY(store.Save(strPath));

    QFavoritesStore again;
    QVERIFY(again.Load(strPath));
    QCOMPARE(again.Map(), (QMap<QString, QString>{{QStringLiteral("Gain<&>"), QStringLiteral("Float")}}));
}

void tst_FavoritesStore::badFileKeptUntilChanged()
{
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("FavoriteFeatures.xml"));
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Favorites><Feature>");
    file.close();

    QFavoritesStore store;
    QVERIFY(!store.Load(strPath));
    QVERIFY(store.IsFileBad());
    QVERIFY(store.Save(strPath));
    QVERIFY(!QFile::exists(strPath + QStringLiteral(".bad")));
    {
        QFile kept(strPath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("<Favorites><Feature>"));
    }

    store.Add(QStringLiteral("Gain"), QStringLiteral("Float"));
    QVERIFY(store.Save(strPath));
    QVERIFY(QFile::exists(strPath + QStringLiteral(".bad")));
    QFavoritesStore again;
    QVERIFY(again.Load(strPath));
    QVERIFY(again.Contains(QStringLiteral("Gain")));
}

QTEST_GUILESS_MAIN(tst_FavoritesStore)
#include "tst_FavoritesStore.moc"
