// The favourites file on its own: what is written is read back, and an
// unreadable file is never overwritten.
#include "QFavoritesStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test works in its own QTemporaryDir, which deletes its folder when it goes out of scope, so
// the tests share no file and can run in any order.
class tst_FavoritesStore : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void badFileKeptUntilChanged();
    void editorSavedFile_data();
    void editorSavedFile();
};

void tst_FavoritesStore::roundTrip()
{
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("FavoriteFeatures.xml"));
    QFavoritesStore store;
    QVERIFY(store.Load(strPath)); // missing: empty
    QVERIFY(store.Map().isEmpty());
    // The characters <, & and > have a meaning in XML, so this name survives only if it is escaped
    // on writing and restored on reading.
    store.Add(QStringLiteral("Gain<&>"), QStringLiteral("Float"));
    store.Add(QStringLiteral("Width"), QStringLiteral("Integer"));
    // Width is taken out before saving, so it must be missing from the file too.
    store.Remove(QStringLiteral("Width"));
    QVERIFY(store.Save(strPath));

    // A second store is loaded so that the result can come only from the file and not from the
    // first store's memory.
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
    // Two elements are opened and not closed. That is not well-formed XML, so Load fails and marks
    // the file as bad.
    file.write("<Favorites><Feature>");
    file.close();

    QFavoritesStore store;
    QVERIFY(!store.Load(strPath));
    QVERIFY(store.IsFileBad());
    // Nothing has changed since the failed load, so Save reports success while leaving the file as
    // it is and making no .bad file.
    QVERIFY(store.Save(strPath));
    QVERIFY(!QFile::exists(strPath + QStringLiteral(".bad")));
    {
        // The inner block closes this handle before the next Save has to put a new file in the
        // same place.
        QFile kept(strPath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("<Favorites><Feature>"));
    }

    // A change makes saving necessary. The unreadable file must then still be around under the
    // .bad name, and the normal path must hold a file that loads.
    store.Add(QStringLiteral("Gain"), QStringLiteral("Float"));
    QVERIFY(store.Save(strPath));
    QVERIFY(QFile::exists(strPath + QStringLiteral(".bad")));
    QFavoritesStore again;
    QVERIFY(again.Load(strPath));
    QVERIFY(again.Contains(QStringLiteral("Gain")));
}

void tst_FavoritesStore::editorSavedFile_data()
{
    // The file as an editor may save it again: with a UTF-8 byte-order
    // mark before whatever declaration it carries.
    QTest::addColumn<QByteArray>("declaration");
    // This declaration contradicts the byte-order mark in front of it, and the file must load
    // nevertheless.
    QTest::newRow("as written, GB2312") << QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n");
    QTest::newRow("UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    // With an empty array the root element follows directly after the mark.
    QTest::newRow("no declaration") << QByteArray();
}

void tst_FavoritesStore::editorSavedFile()
{
    QFETCH(QByteArray, declaration);
    QTemporaryDir dir;
    const QString strPath = dir.filePath(QStringLiteral("FavoriteFeatures.xml"));
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are written by hand rather than by Save, so the test does not depend on what the
    // store itself would write.
    file.write("\xEF\xBB\xBF" + declaration +
               "<Favorites><Feature><Name>ExposureTime</Name><Type>Float</Type></Feature></Favorites>");
    file.close();

    QFavoritesStore store;
    QVERIFY(store.Load(strPath));
    QVERIFY(!store.IsFileBad());
    QCOMPARE(store.Map(), (QMap<QString, QString>{{QStringLiteral("ExposureTime"), QStringLiteral("Float")}}));
}

QTEST_GUILESS_MAIN(tst_FavoritesStore)
#include "tst_FavoritesStore.moc"
