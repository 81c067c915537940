// The Feature dock's parameter-file outcomes alone: a finished load is told
// in a box, a failed one with the worker's reasons, a failed save in a box,
// a saved file quietly; after any load the panel is asked to read again.
#include "QFeatureParameterFiles.h"
#include "QFeaturesLoadSaveThread.h"
#include "QFunction.h"
#include "QLocalCfg.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

struct ShownBox
{
    QWidget* pParent;
    QString strText;
    QString strDetails;
    int nType;
};
QList<ShownBox> g_boxes;

bool RecordBox(QWidget* pParent, const QString& strText, const QString& strDetails, const QString&, int nType)
{
    g_boxes.append({pParent, strText, strDetails, nType});
    return true;
}

} // namespace

class TestFeatureParameterFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void outcomes_data();
    void outcomes();

private:
    QTemporaryDir m_dir;
};

void TestFeatureParameterFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    QFunction::SetMessageDialogHook(&RecordBox);
}

void TestFeatureParameterFiles::init()
{
    g_boxes.clear();
}

void TestFeatureParameterFiles::cleanupTestCase()
{
    QFunction::SetMessageDialogHook(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

void TestFeatureParameterFiles::outcomes_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text"); // empty: no box
    QTest::addColumn<int>("type");
    QTest::newRow("load completed") << true << true << "Loading attributes completed." << 0;
    QTest::newRow("load failed") << true << false << "Loading attributes failed." << 1;
    QTest::newRow("save failed") << false << false << "Saving attributes failed." << 1;
    QTest::newRow("saved") << false << true << "" << -1;
}

void TestFeatureParameterFiles::outcomes()
{
    QFETCH(bool, load);
    QFETCH(bool, result);
    QFETCH(QString, text);
    QFETCH(int, type);
    QWidget boxParent;
    QWidget owner;
    QFeatureParameterFiles files(&owner, [&]() { return &boxParent; });
    QSignalSpy ended(&files, &QFeatureParameterFiles::SigLoadEnded);
    if (load)
        emit files.Worker()->SigFeaturesLoadRst(result);
    else
        emit files.Worker()->SigFeaturesSaveRst(result, m_dir.filePath("p.xml"));
    QCOMPARE(ended.count(), load ? 1 : 0);
    if (text.isEmpty()) {
        QCOMPARE(g_boxes.size(), 0);
        return;
    }
    QCOMPARE(g_boxes.size(), 1);
    QCOMPARE(g_boxes[0].strText, text);
    QCOMPARE(g_boxes[0].nType, type);
    QCOMPARE(g_boxes[0].pParent, &boxParent);
    // A worker that loaded nothing knows no reason.
    QCOMPARE(g_boxes[0].strDetails, QString());
}

QTEST_MAIN(TestFeatureParameterFiles)
#include "tst_FeatureParameterFiles.moc"
