// Re-read requests merged while a reader pass runs.
#include "QFeatureReadRequests.h"

#include <QtTest>

class tst_FeatureReadRequests : public QObject
{
    Q_OBJECT
private slots:
    void merge();
};

void tst_FeatureReadRequests::merge()
{
    QFeatureReadRequests requests;
    bool bAll = true;
    QList<QString> listNames;
    QVERIFY(!requests.Take(bAll, listNames));

    requests.AddNames({QStringLiteral("Width"), QStringLiteral("Height")});
    requests.AddNames({QStringLiteral("Height"), QStringLiteral("Gain")});
    QVERIFY(requests.Take(bAll, listNames));
    QVERIFY(!bAll);
    QCOMPARE(listNames, (QList<QString>{QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Gain")}));
    QVERIFY(!requests.IsPending());

    // A full read absorbs names asked before and after it.
    requests.AddNames({QStringLiteral("Width")});
    requests.AddAll();
    requests.AddNames({QStringLiteral("Gain")});
    QVERIFY(requests.Take(bAll, listNames));
    QVERIFY(bAll);
    QVERIFY(listNames.isEmpty());

    requests.AddAll();
    requests.Clear();
    QVERIFY(!requests.Take(bAll, listNames));
}

QTEST_GUILESS_MAIN(tst_FeatureReadRequests)
#include "tst_FeatureReadRequests.moc"
