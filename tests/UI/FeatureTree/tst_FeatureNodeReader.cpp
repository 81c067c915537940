// The conditions, enumeration entries and increments of the Feature dock,
// read from a table of node values instead of a camera.
#include "QFeatureNodeReader.h"
#include "QFeatureXmlModel.h"

#include <QHash>
#include <QtTest>

class tst_FeatureNodeReader : public QObject
{
    Q_OBJECT
private:
    // Node values the fake camera answers with; a node not listed cannot be
    // read. Every read is counted.
    QHash<QString, qint64> m_values;
    // Names are kept in order and with repeats, so a node that is read twice counts twice.
    QStringList m_reads;
    QFeatureXmlModel m_model;

    // The function given to the reader captures this and looks into m_values at the time of the
    // call, so the reader must not outlive the test object.
    QFeatureNodeReader NewReader()
    {
        return QFeatureNodeReader(m_model, [this](const QString& strNode, qint64& nValue) {
            m_reads.append(strNode);
            const auto it = m_values.constFind(strNode);
            // A node missing from the table is still recorded as read, but the call returns false
            // and leaves nValue as it was.
            if (it == m_values.constEnd())
                return false;
            nValue = it.value();
            return true;
        });
    }

private slots:
    // QtTest calls init before each test function and, for tests with data, before each row, so
    // the read count starts at zero every time.
    void init();
    void conditions_data();
    void conditions();
    void offeredEntry_data();
    void offeredEntry();
    void increments_data();
    void increments();
};

void tst_FeatureNodeReader::init()
{
    m_values = {{QStringLiteral("One"), 1}, {QStringLiteral("Zero"), 0}, {QStringLiteral("Minus"), -1},
                {QStringLiteral("StepNode"), 8}};
    m_reads.clear();
    QDomDocument doc;
    // Each feature stands for one way to an increment: its own number, a node to read, a pValue to
    // follow, or none. LoopA and LoopB point at each other, and Nowhere has no element.
    doc.setContent(QStringLiteral("<RegisterDescription>"
                                  "<Integer Name='Width'><Inc>4</Inc></Integer>"
                                  "<Integer Name='Height'><pInc>StepNode</pInc></Integer>"
                                  "<Integer Name='OffsetX'><pInc>Unreadable</pInc></Integer>"
                                  "<Integer Name='OffsetY'><Inc>four</Inc></Integer>"
                                  "<Integer Name='WidthAlias'><pValue>Width</pValue></Integer>"
                                  "<Integer Name='AliasOfAlias'><pValue>WidthAlias</pValue></Integer>"
                                  "<Integer Name='IncWins'><pValue>Width</pValue><Inc>2</Inc></Integer>"
                                  "<Integer Name='LoopA'><pValue>LoopB</pValue></Integer>"
                                  "<Integer Name='LoopB'><pValue>LoopA</pValue></Integer>"
                                  "<Integer Name='Plain'><Value>3</Value></Integer>"
                                  "<Integer Name='Dangling'><pValue>Nowhere</pValue></Integer>"
                                  "</RegisterDescription>"));
    m_model.Bind(doc);
}

void tst_FeatureNodeReader::conditions_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<int>("reads");
    // An absent reference asks nothing: implemented, available, not locked.
    QTest::newRow("no reference") << QString() << false << 0;
    QTest::newRow("reads 1") << "One" << true << 1;
    // Any value other than zero is meant to hold, so -1 is tested beside 1.
    QTest::newRow("reads -1") << "Minus" << true << 1;
    QTest::newRow("reads 0") << "Zero" << false << 1;
    // A failed read counts as not holding. For this node the feature is thus not implemented, not
    // available and not locked.
    QTest::newRow("cannot be read") << "Unreadable" << false << 1;
}

void tst_FeatureNodeReader::conditions()
{
    QFETCH(QString, node);
    QFETCH(bool, holds);
    QFETCH(int, reads);
    const QFeatureNodeReader reader = NewReader();
    const bool bEmpty = node.isEmpty();
    // With an empty name both of these are true and IsLocked is false, so a feature that names no
    // conditions stays usable.
    QCOMPARE(reader.IsImplemented(node), bEmpty || holds);
    QCOMPARE(reader.IsAvailable(node), bEmpty || holds);
    QCOMPARE(reader.IsLocked(node), !bEmpty && holds);
    // Each of the three queries reads its node once, so a named node gives 3 reads and an empty
    // name gives 0.
    QCOMPARE(m_reads.size(), 3 * reads);
}

void tst_FeatureNodeReader::offeredEntry_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // The 0x prefix is understood, so 0x10 gives 16.
    QTest::newRow("display name, hex value") << "<DisplayName>Turned On</DisplayName><Value>0x10</Value>" << true
                                             << "Turned On" << 16;
    // Without a DisplayName the text falls back to the Name attribute, which is On in all rows.
    QTest::newRow("no display name") << "<Value>3</Value>" << true << "On" << 3;
    QTest::newRow("no value") << "" << true << "On" << 0;
    QTest::newRow("all conditions hold")
        << "<pIsImplemented>One</pIsImplemented><pIsAvailable>One</pIsAvailable><pIsLocked>Zero</pIsLocked>"
           "<Value>1</Value>"
        << true << "On" << 1;
    QTest::newRow("not implemented") << "<pIsImplemented>Zero</pIsImplemented>" << false << "" << 0;
    // An unreadable condition withdraws the entry just as a zero does.
    QTest::newRow("implemented unreadable") << "<pIsImplemented>Unreadable</pIsImplemented>" << false << "" << 0;
    QTest::newRow("not available") << "<pIsAvailable>Zero</pIsAvailable>" << false << "" << 0;
    QTest::newRow("locked") << "<pIsLocked>One</pIsLocked>" << false << "" << 0;
    // An unreadable lock works the other way round: it counts as not locked, so the entry is still
    // offered.
    QTest::newRow("lock unreadable") << "<pIsLocked>Unreadable</pIsLocked>" << true << "On" << 0;
}

void tst_FeatureNodeReader::offeredEntry()
{
    QFETCH(QString, children);
    QFETCH(bool, offered);
    QFETCH(QString, text);
    QFETCH(int, value);
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<EnumEntry Name='On'>%1</EnumEntry>").arg(children)));
    const QFeatureNodeReader reader = NewReader();
    QString strText;
    // No row expects -7, so an offered entry whose value was not set fails the comparison. The "no
    // value" row thus shows that 0 is really written.
    int nValue = -7;
    QCOMPARE(reader.OfferedEntry(doc.documentElement(), strText, nValue), offered);
    // For an entry that is not offered, the text and value columns are fillers and are not
    // compared.
    if (offered) {
        QCOMPARE(strText, text);
        QCOMPARE(nValue, value);
    }
}

void tst_FeatureNodeReader::increments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qlonglong>("inc");
    QTest::newRow("own Inc") << "Width" << true << 4LL;
    QTest::newRow("pInc read") << "Height" << true << 8LL;
    // The pInc node cannot be read, yet the search counts as successful and gives 1.
    QTest::newRow("pInc unreadable gives 1") << "OffsetX" << true << 1LL;
    // The word "four" does not convert to a number, which gives 0 and still counts as found. Code
    // that uses the increment therefore has to cope with 0.
    QTest::newRow("Inc not a number gives 0") << "OffsetY" << true << 0LL;
    QTest::newRow("through pValue") << "WidthAlias" << true << 4LL;
    // The search goes from AliasOfAlias to WidthAlias to Width and takes the 4 there.
    QTest::newRow("through two pValues") << "AliasOfAlias" << true << 4LL;
    QTest::newRow("own Inc before pValue") << "IncWins" << true << 2LL;
    // LoopA leads to LoopB and back, so the search must notice or limit the repetition, or this
    // row would not finish.
    QTest::newRow("pValue loop ends") << "LoopA" << false << -5LL;
    QTest::newRow("no increment") << "Plain" << false << -5LL;
    QTest::newRow("pValue to unknown node") << "Dangling" << false << -5LL;
    QTest::newRow("unknown feature") << "Nothing" << false << -5LL;
}

void tst_FeatureNodeReader::increments()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(qlonglong, inc);
    const QFeatureNodeReader reader = NewReader();
    // The rows without an increment expect -5 back, which shows that a failed search leaves the
    // caller's value alone.
    qint64 nInc = -5;
    QCOMPARE(reader.IncByPValue(name, nInc), found);
    QCOMPARE(qlonglong(nInc), inc);
}

// The reader needs no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_FeatureNodeReader)
#include "tst_FeatureNodeReader.moc"
