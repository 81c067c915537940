// The Feature dock's reader thread on a GigE camera whose description gives
// bounds that do not order (reversed, NaN) or span all 64 bits: Aravis's
// fake GigE camera (aravis-tools) serves such a description on loopback,
// the camera is opened over the real GigE road, and each record the reader
// hands the tree must carry the value the camera holds with its bounds as
// they are.
#include "QGetFeaturesThread.h"
#include "SimulatedCameras.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

const char* const kSerial = "BOUNDS01";

const char* const kDescription =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<RegisterDescription ModelName=\"Bounds\" VendorName=\"Test\" StandardNameSpace=\"None\" SchemaMajorVersion=\"1\""
    " SchemaMinorVersion=\"1\" SchemaSubMinorVersion=\"0\" MajorVersion=\"1\" MinorVersion=\"0\" SubMinorVersion=\"0\""
    " ProductGuid=\"0\" VersionGuid=\"0\" xmlns=\"http://www.genicam.org/GenApi/Version_1_1\">\n"
    "<Category Name=\"Root\"><pFeature>Backwards</pFeature><pFeature>NaNBounds</pFeature>"
    "<pFeature>InfBounds</pFeature><pFeature>Wide64</pFeature><pFeature>Ordered</pFeature></Category>\n"
    "<Integer Name=\"Backwards\"><Value>50</Value><Min>100</Min><Max>10</Max></Integer>\n"
    "<Float Name=\"NaNBounds\"><Value>1.0</Value><Min>NaN</Min><Max>NaN</Max></Float>\n"
    "<Float Name=\"InfBounds\"><Value>1.0</Value><Min>-INF</Min><Max>INF</Max></Float>\n"
    "<Integer Name=\"Wide64\"><Value>7</Value><Min>-9223372036854775808</Min><Max>9223372036854775807</Max>"
    "</Integer>\n"
    "<Integer Name=\"Ordered\"><Value>5</Value><Min>1</Min><Max>9</Max></Integer>\n"
    "<Port Name=\"Device\"/>\n"
    "</RegisterDescription>\n";

// Equal, NaN included.
bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

class TestFeatureReaderBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void valueAndBoundsAsTheCameraHasThem_data();
    void valueAndBoundsAsTheCameraHasThem();

private:
    QTemporaryDir m_dir;
    QProcess m_fake;
    SimulatedCameraSession m_session;
    long m_lCamera = -1;
};

void TestFeatureReaderBounds::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile ini(m_dir.filePath("ZiDovuzoRidavaz.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nSimulatedCameras=false\nGigEInterfaces=lo\n");
    ini.close();
    QCOMPARE(jasdk_test_set_settings_file(ini.fileName().toUtf8().constData()), 0);

    QFile xml(m_dir.filePath("bounds.xml"));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write(kDescription);
    xml.close();

    m_fake.setProgram("arv-fake-gv-camera-0.8");
    m_fake.setArguments({"-i", "127.0.0.1", "-s", kSerial, "-g", xml.fileName()});
    m_fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_fake.start();
    QVERIFY2(m_fake.waitForStarted(5000), "arv-fake-gv-camera-0.8 (aravis-tools) did not start");

    JA_CC_DEVICE_INFO stInfo;
    QTRY_VERIFY_WITH_TIMEOUT(FindDevice(kSerial, stInfo), 20000);
    m_lCamera = m_session.Start(m_dir.path(), kSerial, "Bounds");
    QVERIFY(m_lCamera > 0);
}

void TestFeatureReaderBounds::cleanupTestCase()
{
    m_session.Stop();
    if (m_fake.state() != QProcess::NotRunning) {
        m_fake.kill();
        m_fake.waitForFinished(5000);
    }
    jasdk_test_set_settings_file(nullptr);
}

void TestFeatureReaderBounds::valueAndBoundsAsTheCameraHasThem_data()
{
    // Integers' value and bounds as qlonglong, floats' as double.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("min");
    QTest::addColumn<QVariant>("max");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("reversed integer") << "Backwards" << "Integer" << QVariant(50LL) << QVariant(100LL)
                                      << QVariant(10LL);
    QTest::newRow("ordered integer") << "Ordered" << "Integer" << QVariant(5LL) << QVariant(1LL) << QVariant(9LL);
    QTest::newRow("64-bit integer") << "Wide64" << "Integer" << QVariant(7LL)
                                    << QVariant(std::numeric_limits<qlonglong>::min())
                                    << QVariant(std::numeric_limits<qlonglong>::max());
    QTest::newRow("NaN float bounds") << "NaNBounds" << "Float" << QVariant(1.0) << QVariant(nan) << QVariant(nan);
    QTest::newRow("infinite float bounds") << "InfBounds" << "Float" << QVariant(1.0) << QVariant(-inf)
                                           << QVariant(inf);
}

void TestFeatureReaderBounds::valueAndBoundsAsTheCameraHasThem()
{
    QFETCH(QString, name);
    QFETCH(QString, tag);
    QFETCH(QVariant, value);
    QFETCH(QVariant, min);
    QFETCH(QVariant, max);

    QGetFeaturesThread reader;
    QSignalSpy records(&reader, &QGetFeaturesThread::SigUpdataFeature);
    reader.SetThreadInfo(m_lCamera, {{name, tag}}, FEATURES_UPDATE_ALL, {name}, {}, {}, {});
    reader.start();
    QVERIFY(reader.wait(20000));
    QCOMPARE(records.count(), 1);
    QCOMPARE(records.at(0).at(0).toString(), name);
    const _FEATURE_VALUE_ record = records.at(0).at(1).value<_FEATURE_VALUE_>();
    QVERIFY2(record.bRangeRead, qPrintable(name + " was not read"));
    if (tag == QLatin1String("Integer")) {
        QCOMPARE(qlonglong(record.nIntValue), value.toLongLong());
        QCOMPARE(qlonglong(record.nIntMin), min.toLongLong());
        QCOMPARE(qlonglong(record.nIntMax), max.toLongLong());
    } else {
        QCOMPARE(double(record.fFloatValue), value.toDouble());
        QVERIFY2(Same(record.fFloatMin, min.toDouble()), qPrintable(QString::number(double(record.fFloatMin))));
        QVERIFY2(Same(record.fFloatMax, max.toDouble()), qPrintable(QString::number(double(record.fFloatMax))));
    }
}

QTEST_MAIN(TestFeatureReaderBounds)
#include "tst_FeatureReaderBounds.moc"
