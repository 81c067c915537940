// The Feature dock's writer alone, against a simulated camera: each kind's
// value reaches the camera (booleans inverted), a written value asks for one
// re-read after its timer, a refused write shows the camera's remark and
// asks for the feature to be read again, and the mode signals follow the
// features that drive them.
#include "QFeatureWriter.h"
#include "QPropertyPushButton.h"
#include "SimulatedCameras.h"
#include "ZiDovuzoRidavazTest.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives QFeatureWriter against one simulated camera that stays open for the whole run. The
// helpers Write and Read turn a row's kind into the matching writer call or camera getter, so one
// test body serves several kinds of feature. Results are seen in three places: the camera's own
// value or write log, signal spies on the writer, and the message boxes collected in g_messages. A
// test has to set the camera ID on its writer before a write can reach the camera.
const char* const kColorSerial = "SIM10000002";

// Writes one value of the row's kind.
void Write(QFeatureWriter& writer, const QString& strKind, const QString& strNode, const QString& strValue)
{
    // An unknown kind ends in the last branch and is executed as a command, so a misspelt kind in
    // a row is not reported here.
    if (strKind == QLatin1String("boolean"))
        writer.WriteBoolean(strNode, strValue.toInt());
    else if (strKind == QLatin1String("integer"))
        writer.WriteInteger(strNode, strValue.toLongLong());
    else if (strKind == QLatin1String("float"))
        writer.WriteFloat(strNode, strValue.toFloat());
    else if (strKind == QLatin1String("enumeration"))
        writer.WriteEnumeration(strNode, strValue.toInt(), nullptr);
    else if (strKind == QLatin1String("string"))
        writer.WriteStringReg(strNode, strValue);
    else
        writer.WriteCommand(strNode, nullptr);
}

// The camera's value of the feature, as text.
QString Read(QCamera* pCamera, const QString& strKind, const QString& strNode)
{
    const QByteArray name = strNode.toUtf8();
    if (strKind == QLatin1String("boolean")) {
        int nValue = -1;
        // A failed read returns a text that no row expects, so it fails the comparison instead of
        // passing as a value.
        return pCamera->GetBooleanNodePropertyValue(name.constData(), &nValue) ? QString::number(nValue) : "<error>";
    }
    if (strKind == QLatin1String("integer")) {
        long long nValue = -1;
        return pCamera->GetIntegerNodePropertyValue(name.constData(), &nValue) ? QString::number(nValue) : "<error>";
    }
    if (strKind == QLatin1String("float")) {
        float fValue = -1;
        return pCamera->GetFloatNodePropertyValue(name.constData(), &fValue) ? QString::number(fValue) : "<error>";
    }
    if (strKind == QLatin1String("enumeration")) {
        int nValue = -1;
        char szSymbol[64] = {};
        return pCamera->GetEnumerationNodePropertyValue(name.constData(), &nValue, szSymbol, sizeof(szSymbol))
                   ? QString::number(nValue)
                   : "<error>";
    }
    // One byte more than the size handed to the camera, and zeroed, so the text stays terminated
    // even if all 256 bytes are filled.
    char szValue[257] = {};
    return pCamera->GetStringRegNodePropertyValue(name.constData(), szValue, 256) ? QString::fromUtf8(szValue)
                                                                                   : "<error>";
}

} // namespace

// The slots without a _data partner run once, the others once per row, with init and cleanup
// around every run. The writer is made anew in each test, while the camera and its values carry
// over from one test to the next.
class TestFeatureWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void valueReachesCameraAndReReads_data();
    void valueReachesCameraAndReReads();
    void refusedWriteIsShownAndReadAgain_data();
    void refusedWriteIsShownAndReadAgain();
    void modeSignals_data();
    void modeSignals();
    void nothingWithoutCameraOrName();
    void acquisitionStartAfterStopOnlyReArms();

private:
    QWidget* m_pParent = nullptr;
    QWidget m_owner;
    QTemporaryDir m_dir;
    SimulatedCameraSession m_session;
    long m_lColor = -1;
};

void TestFeatureWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Start returns the ID under which the tests later find the camera in QCameraContainer. If the
    // check below fails, Qt Test skips the test functions.
    m_lColor = m_session.Start(m_dir.path(), kColorSerial, "Colour Cam");
    QVERIFY(m_lColor > 0);
}

void TestFeatureWriter::init()
{
    // The message list is global, so without this the box counts would include those of earlier
    // rows.
    g_messages.clear();
}

void TestFeatureWriter::cleanup()
{
    // Done here and not at the end of a test, because a failed check leaves the test function at
    // once while cleanup still runs.
    jasdk_test_reset();
}

void TestFeatureWriter::cleanupTestCase()
{
    m_session.Stop();
}

void TestFeatureWriter::valueReachesCameraAndReReads_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("value");
    // What the camera must hold afterwards, as the text that Read returns.
    QTest::addColumn<QString>("camera");
    // The boolean editor lists the two states the other way round.
    QTest::newRow("boolean 0 writes true") << "boolean" << "GammaEnable" << "0" << "1";
    QTest::newRow("boolean 1 writes false") << "boolean" << "GammaEnable" << "1" << "0";
    QTest::newRow("integer") << "integer" << "Brightness" << "37" << "37";
    // 3.5 has an exact float form, so it comes back as the same text. A value such as 0.1 is
    // stored only approximately.
    QTest::newRow("float") << "float" << "Gain" << "3.5" << "3.5";
    QTest::newRow("enumeration") << "enumeration" << "AcquisitionMode" << "1" << "1";
    QTest::newRow("string") << "string" << "DeviceUserID" << "Line 7" << "Line 7";
}

void TestFeatureWriter::valueReachesCameraAndReReads()
{
    QFETCH(QString, kind);
    QFETCH(QString, node);
    QFETCH(QString, value);
    QFETCH(QString, camera);
    QFeatureWriter writer(&m_owner, [this]() { return m_pParent; });
    writer.SetCameraID(m_lColor);
    // The spies must exist before the write, as they record only what is emitted after they are
    // attached.
    QSignalSpy due(&writer, &QFeatureWriter::SigReReadDue);
    QSignalSpy failed(&writer, &QFeatureWriter::SigWriteFailed);

    Write(writer, kind, node, value);
    QCameraRef cam(QCameraContainer::Instance()->GetCamera(m_lColor));
    // Asks the camera itself, not the writer, so the value is proven to have arrived.
    QCOMPARE(Read(cam.Get(), kind, node), camera);
    QCOMPARE(writer.LastWritten(), node);
    // No event loop has run since the write, so the timer cannot have fired yet and the request
    // must still be pending.
    QVERIFY(writer.IsReReadPending());
    // Runs the event loop until the signal comes, for at most five seconds.
    QVERIFY(due.wait(5000));
    QCOMPARE(due.count(), 1);
    QVERIFY(!writer.IsReReadPending());
    QCOMPARE(failed.count(), 0);
    QCOMPARE(g_messages.size(), 0);
}

void TestFeatureWriter::refusedWriteIsShownAndReadAgain_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("details");
    // The details quote the value sent to the camera, not the editor's: editor state 0 is inverted
    // and appears as '1'.
    QTest::newRow("boolean") << "boolean" << "GammaEnable" << "0" << "Node 'GammaEnable':failed to save value '1'. ";
    QTest::newRow("integer") << "integer" << "Brightness" << "12" << "Node 'Brightness':failed to save value '12'. ";
    QTest::newRow("float") << "float" << "Gain" << "7.5" << "Node 'Gain':failed to save value '7.5'. ";
    QTest::newRow("enumeration") << "enumeration" << "AcquisitionMode" << "2"
                                 << "Node 'AcquisitionMode':failed to save value '2'. ";
    QTest::newRow("string") << "string" << "DeviceUserID" << "Dock" << "Node 'DeviceUserID':failed to save value 'Dock'. ";
    // A command carries no value, so its text has a different form and the value column stays
    // empty.
    QTest::newRow("command") << "command" << "TriggerSoftware" << "" << "Node 'TriggerSoftware': Execution failed. ";
}

void TestFeatureWriter::refusedWriteIsShownAndReadAgain()
{
    QFETCH(QString, kind);
    QFETCH(QString, node);
    QFETCH(QString, value);
    QFETCH(QString, details);
    QFeatureWriter writer(&m_owner, [this]() { return m_pParent; });
    writer.SetCameraID(m_lColor);
    QSignalSpy failed(&writer, &QFeatureWriter::SigWriteFailed);
    // The feature is read again only after its box was shown.
    int nBoxesAtFailure = -1;
    connect(&writer, &QFeatureWriter::SigWriteFailed, this, [&]() { nBoxesAtFailure = g_messages.size(); });
    // The refusal must be in place before the write. It applies to this row's node.
    QCOMPARE(jasdk_test_refuse_write(kColorSerial, node.toUtf8().constData(), JA_E_ACCESS_DENIED), JA_OK);

    Write(writer, kind, node, value);
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages[0].strText, QString("Failed to set the attribute value."));
    // Only the beginning is compared, since the camera's remark follows it. The next check makes
    // sure that something does follow.
    QVERIFY2(g_messages[0].strDetails.startsWith(details), qPrintable(g_messages[0].strDetails));
    QVERIFY2(g_messages[0].strDetails.size() > details.size(), "the camera's remark follows");
    QCOMPARE(g_messages[0].nType, 1);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), node);
    QCOMPARE(nBoxesAtFailure, 1);
    // A refused write reports through SigWriteFailed alone and leaves no timed re-read waiting.
    QVERIFY(!writer.IsReReadPending());
}

void TestFeatureWriter::modeSignals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("signal");
    // Both trigger rows expect the signal, so it follows a write of either value and not just
    // switching the trigger on.
    QTest::newRow("trigger mode off") << "enumeration" << "TriggerMode" << "0" << "trigger";
    QTest::newRow("trigger mode on") << "enumeration" << "TriggerMode" << "1" << "trigger";
    QTest::newRow("acquisition mode") << "enumeration" << "AcquisitionMode" << "0" << "acquisition";
    QTest::newRow("compression") << "enumeration" << "ImageCompressionMode" << "0" << "compression";
    QTest::newRow("frame rate") << "float" << "AcquisitionFrameRate" << "10" << "framerate";
    // An empty signal name matches none of the four comparisons, so all four counts must be zero.
    QTest::newRow("other enumeration") << "enumeration" << "TriggerSource" << "7" << "";
}

void TestFeatureWriter::modeSignals()
{
    QFETCH(QString, kind);
    QFETCH(QString, node);
    QFETCH(QString, value);
    QFETCH(QString, signal);
    QFeatureWriter writer(&m_owner, [this]() { return m_pParent; });
    writer.SetCameraID(m_lColor);
    QSignalSpy trigger(&writer, &QFeatureWriter::SigTriggerModeChanged);
    QSignalSpy acquisition(&writer, &QFeatureWriter::SigAcquisitionModeChanged);
    QSignalSpy compression(&writer, &QFeatureWriter::SigCompressionModeChanged);
    QSignalSpy framerate(&writer, &QFeatureWriter::SigUpdateTargetFrameRate);
    Write(writer, kind, node, value);
    // No box means the write was accepted, so a missing signal below cannot be blamed on a
    // refusal.
    QCOMPARE(g_messages.size(), 0);
    // Every row checks all four signals, so a write that also sets off a wrong one fails.
    QCOMPARE(trigger.count(), signal == "trigger" ? 1 : 0);
    QCOMPARE(acquisition.count(), signal == "acquisition" ? 1 : 0);
    QCOMPARE(compression.count(), signal == "compression" ? 1 : 0);
    QCOMPARE(framerate.count(), signal == "framerate" ? 1 : 0);
    // Puts the mode back to 0 for the tests that follow on the same camera. The counts are already
    // checked, so a signal from this write does no harm.
    if (node == QLatin1String("TriggerMode"))
        writer.WriteEnumeration(node, 0, nullptr);
}

void TestFeatureWriter::nothingWithoutCameraOrName()
{
    QFeatureWriter writer(&m_owner, [this]() { return m_pParent; });
    QSignalSpy failed(&writer, &QFeatureWriter::SigWriteFailed);
    // Empties the log, so that the check further down sees only writes made from here on.
    jasdk_test_clear_write_log(kColorSerial);
    // No camera: the name is still remembered for the re-read.
    writer.WriteInteger("Brightness", 5);
    QCOMPARE(writer.LastWritten(), QString("Brightness"));
    writer.SetCameraID(m_lColor);
    // Now the camera is set but the name is empty. The empty name still replaces "Brightness" as
    // the last one written, though nothing is sent.
    writer.WriteFloat(QString(), 1.0f);
    QCOMPARE(writer.LastWritten(), QString());
    // Covers both calls: neither the one without a camera nor the one without a name reached the
    // camera.
    QVERIFY(WrittenNodes(kColorSerial).isEmpty());
    QVERIFY(!writer.IsReReadPending());
    QCOMPARE(failed.count(), 0);
    QCOMPARE(g_messages.size(), 0);
}

void TestFeatureWriter::acquisitionStartAfterStopOnlyReArms()
{
    QFeatureWriter writer(&m_owner, [this]() { return m_pParent; });
    writer.SetCameraID(m_lColor);
    QPropertyPushButton button;
    button.setEnabled(true);
    // With this set, the next AcquisitionStart is swallowed: it sends nothing, leaves the button
    // enabled and plans no re-read. That one call uses up the state, so the second start goes
    // through.
    writer.SetStreamStopped(true);
    jasdk_test_clear_write_log(kColorSerial);
    writer.WriteCommand("AcquisitionStart", &button);
    QVERIFY(!WrittenNodes(kColorSerial).contains("AcquisitionStart"));
    QVERIFY(button.isEnabled());
    QVERIFY(!writer.IsReReadPending());
    writer.WriteCommand("AcquisitionStart", &button);
    QVERIFY(WrittenNodes(kColorSerial).contains("AcquisitionStart"));
    // A start that is really sent disables its button, unlike the swallowed one before.
    QVERIFY(!button.isEnabled());
    QVERIFY(writer.IsReReadPending());
    // Ends the acquisition that the second start began, as the session's camera outlives this
    // test.
    writer.WriteCommand("AcquisitionStop", nullptr);
}

// The test object has a QWidget member, which needs a QApplication before it is constructed. This
// macro creates the application first, then the object.
QTEST_MAIN(TestFeatureWriter)
#include "tst_FeatureWriter.moc"
