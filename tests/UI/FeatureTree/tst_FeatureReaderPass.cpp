// The Feature dock's reader passes alone, against a simulated camera: a
// request made while a pass runs is merged into one pass right after it
// (names add up in the order asked, a full read absorbs the rest), a
// dropped or cameraless request starts nothing, and each pass reads what
// the scope says at its start. A pass's records are shown a slice at a
// time, with the event loop running in between.
#include "QFeatureReaderPass.h"
#include "SimulatedCameras.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kColorSerial = "SIM10000002";

// The names each pass read, pass by pass.
class PassLog : public QObject
{
public:
    explicit PassLog(QGetFeaturesThread* pReader)
    {
        // Queued, as the panel receives them: in order with the pass's end.
        connect(pReader, &QGetFeaturesThread::SigThreadStart, this, [this]() { passes.append(QStringList()); },
                Qt::QueuedConnection);
        connect(pReader, &QGetFeaturesThread::SigUpdataFeature, this,
                [this](QString strName, QVariant, bool) {
                    if (!passes.isEmpty())
                        passes.last().append(strName);
                },
                Qt::QueuedConnection);
    }
    QList<QStringList> passes;
};

} // namespace

class TestFeatureReaderPass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void requestsDuringPassMerge_data();
    void requestsDuringPassMerge();
    void clearedOrCameralessRequestStartsNothing_data();
    void clearedOrCameralessRequestStartsNothing();
    void recordsShownInSlices();

private:
    QFeatureReaderPass::Scope Scope() const;

    QTemporaryDir m_dir;
    SimulatedCameraSession m_session;
    long m_lColor = -1;
};

void TestFeatureReaderPass::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_lColor = m_session.Start(m_dir.path(), kColorSerial, "Colour Cam");
    QVERIFY(m_lColor > 0);
}

void TestFeatureReaderPass::cleanupTestCase()
{
    m_session.Stop();
}

QFeatureReaderPass::Scope TestFeatureReaderPass::Scope() const
{
    QFeatureReaderPass::Scope scope;
    scope.lCameraID = m_lColor;
    scope.mapTags = {{"Gain", "Float"}, {"Brightness", "Integer"}, {"Width", "Integer"}};
    scope.listTree = QStringList{"Width", "Gain"};
    return scope;
}

void TestFeatureReaderPass::requestsDuringPassMerge_data()
{
    QTest::addColumn<QStringList>("requests"); // "*" a full read, otherwise names
    QTest::addColumn<QList<QStringList>>("passes");
    QTest::newRow("one request, one pass") << QStringList{"*"} << QList<QStringList>{{"Width", "Gain"}};
    QTest::newRow("names add up, each once")
        << QStringList{"*", "Gain", "Brightness,Gain"} << QList<QStringList>{{"Width", "Gain"}, {"Gain", "Brightness"}};
    QTest::newRow("a full read absorbs the names")
        << QStringList{"Brightness", "Gain", "*", "Brightness"}
        << QList<QStringList>{{"Brightness"}, {"Width", "Gain"}};
}

void TestFeatureReaderPass::requestsDuringPassMerge()
{
    QFETCH(QStringList, requests);
    QFETCH(QList<QStringList>, passes);
    QWidget owner;
    int nScopes = 0;
    QFeatureReaderPass reader(&owner, [&]() {
        ++nScopes;
        return Scope();
    });
    PassLog log(reader.Reader());
    for (const QString& strRequest : requests) {
        if (strRequest == QLatin1String("*"))
            reader.Request(FEATURES_UPDATE_ALL, {});
        else
            reader.Request(FEATURES_UPDATE_INVALIDATED, strRequest.split(','));
        QVERIFY(reader.IsBusy());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!reader.IsBusy(), 20000);
    QCOMPARE(log.passes, passes);
    // The scope is taken afresh for every pass.
    QCOMPARE(nScopes, passes.size());
}

void TestFeatureReaderPass::clearedOrCameralessRequestStartsNothing_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("cameraGone");
    QTest::newRow("request cleared") << true << false;
    QTest::newRow("camera gone during the pass") << false << true;
}

void TestFeatureReaderPass::clearedOrCameralessRequestStartsNothing()
{
    QFETCH(bool, clear);
    QFETCH(bool, cameraGone);
    QWidget owner;
    int nScopes = 0;
    QFeatureReaderPass reader(&owner, [&]() {
        QFeatureReaderPass::Scope scope = Scope();
        if (cameraGone && nScopes > 0)
            scope.lCameraID = -1;
        ++nScopes;
        return scope;
    });
    PassLog log(reader.Reader());
    QSignalSpy ends(reader.Reader(), &QGetFeaturesThread::SigThreadEnd);
    reader.Request(FEATURES_UPDATE_ALL, {});
    reader.Request(FEATURES_UPDATE_INVALIDATED, {"Gain"});
    if (clear)
        reader.ClearPending();
    QTRY_VERIFY_WITH_TIMEOUT(!reader.IsBusy(), 20000);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(log.passes, (QList<QStringList>{{"Width", "Gain"}}));
    // A pass that ran and was waited for still has its end to handle.
    reader.Request(FEATURES_UPDATE_INVALIDATED, {"Brightness"});
    QVERIFY(reader.WaitForPass());
    QVERIFY(reader.IsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!reader.IsBusy(), 20000);
    QVERIFY(!reader.WaitForPass());
}

void TestFeatureReaderPass::recordsShownInSlices()
{
    // A long pass whose every record takes long to show (as a big camera
    // description's editors do): the event loop gets its turn between the
    // records instead of once the whole pass was shown, every record is
    // shown in the order read, and the pass counts as running until its last
    // record was shown.
    const int nRecords = 40;
    const int nCostMs = 2 * QFeatureReaderPass::kSliceMs + 5;
    QWidget owner;
    QStringList listNames;
    for (int i = 0; i < nRecords; ++i)
        listNames << (i % 2 ? QStringLiteral("Gain") : QStringLiteral("Width"));
    QFeatureReaderPass reader(&owner, [&]() {
        QFeatureReaderPass::Scope scope = Scope();
        scope.listTree = listNames;
        return scope;
    });
    QStringList shown;
    int nRun = 0, nLongestRun = 0;
    bool bBusyWhileShown = true;
    reader.SetRecordSinks(nullptr, [&](const QString& strName, const QVariant&, bool) {
        shown << strName;
        nLongestRun = std::max(nLongestRun, ++nRun);
        bBusyWhileShown = bBusyWhileShown && reader.IsBusy();
        QThread::msleep(nCostMs);
    });
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, [&]() { nRun = 0; });
    probe.start();
    // Every record is read before the first one is shown.
    QSignalSpy ends(reader.Reader(), &QGetFeaturesThread::SigThreadEnd);
    reader.Request(FEATURES_UPDATE_ALL, {});
    QVERIFY(reader.Reader()->wait(20000));
    QTRY_VERIFY_WITH_TIMEOUT(!reader.IsBusy(), 30000);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(shown, listNames);
    QVERIFY(bBusyWhileShown);
    QVERIFY2(nLongestRun <= 2, qPrintable(QStringLiteral("%1 records shown without the event loop running")
                                              .arg(nLongestRun)));
}

QTEST_MAIN(TestFeatureReaderPass)
#include "tst_FeatureReaderPass.moc"
