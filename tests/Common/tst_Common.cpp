// Utility singleton and settings store.
#include "QFunction.h"
#include "QLocalCfg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>

#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

// Checks the QFunction helpers and the QLocalCfg settings store through Qt Test, which runs the
// private slots in the order they are declared. The tables filled by the _data slots reach the
// slot of the same name row by row through QFETCH. QFunction is one object for the whole process,
// so it is released after each test and the next caller makes a new one. The settings tests stay
// apart by giving each store its own temporary directory, where loading, saving and the store's
// destructor do their file work. The thread tests collect results in atomics or in slots of their
// own and compare them only after joining.
class TestCommon : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // Qt Test ties a table to its test by name alone: the _data slot runs once, before the first
    // row of the slot without the suffix. Renaming one of the pair without the other leaves the
    // test without its rows.
    void errorCodeMapping_data();
    void errorCodeMapping();
    void errorTexts_data();
    void errorTexts();
    void errorTextTranslated();

    void cameraIdsAreUniqueAcrossThreads();
    void logEntryFromWorkerArrivesQueued();
    void releaseThenInstanceGivesWorkingObject();
    void messageGoesThroughInstalledDialog();

    void ipAddressCheck_data();
    void ipAddressCheck();
    void subnetMaskCheck_data();
    void subnetMaskCheck();
    void ipConversions();
    void macAndHexFormatting_data();
    void macAndHexFormatting();
    void digitCheck();
    void textToBytesIsBounded();
    void bytesToTextIsBounded_data();
    void bytesToTextIsBounded();
    void bytesToTextFromManyThreads();

    void settingsDefaultsWithoutFile();
    void settingsRoundTrip();
    void settingsMissingKeysUseReadDefaults();
    void settingsSavesFirstStartAsFalse();
    void settingsSaveReportsFailure();
    void settingsLanguageWrittenAtOnce();
    void settingsNonNumberReadsZero();
    void settingsCountsHeldToTheirRange_data();
    void settingsCountsHeldToTheirRange();
    void settingsReadWhileWritingFromAnotherThread();
    void settingsFirstCallersShareOneStore();
};

// Runs after every test and also after every row of a table, so even two rows of one table do not
// share a QFunction object. Tests that never asked for an instance come through here as well, so
// Release has to accept that there is none.
void TestCommon::cleanup()
{
    QFunction::Release();
}

// ---- error codes -----------------------------------------------------------

void TestCommon::errorCodeMapping_data()
{
    // The column is unsigned because the SDK codes have the top bit set and lie above the range of
    // int. The type of each value streamed into a row must match its column, hence the u suffix on
    // the literals.
    QTest::addColumn<unsigned int>("sdk");
    QTest::addColumn<int>("code");
    QTest::newRow("unknown error listed") << 0x800000FFu << -105;
    QTest::newRow("network error") << 0x80000204u << -104;
    QTest::newRow("device in use") << 0x80000203u << -103;
    QTest::newRow("not implemented") << 0x80000200u << -100;
    QTest::newRow("GenICam dynamic cast") << 0x80000108u << -78;
    QTest::newRow("GenICam generic") << 0x80000100u << -70;
    QTest::newRow("IP conflict") << 0x80000221u << -61;
    QTest::newRow("version") << 0x80000009u << -60;
    QTest::newRow("unreachable") << 0x80000206u << -56;
    QTest::newRow("buffer full") << 0x80000002u << -52;
    QTest::newRow("invalid handle") << 0x80000000u << -50;
    // A code without a row gets -105, the same result as the listed 0x800000FF. That holds for 0
    // too, so a caller has to test for success before it maps a code: the mapping turns success
    // into an error.
    QTest::newRow("gap 0x80000005 has no row") << 0x80000005u << -105;
    QTest::newRow("success is no SDK error") << 0u << -105;
    QTest::newRow("unlisted upgrade code") << 0x80000400u << -105;
}

void TestCommon::errorCodeMapping()
{
    QFETCH(unsigned int, sdk);
    QFETCH(int, code);
    // The function takes the code as int, so the cast keeps the bits and changes the sign:
    // 0x80000203 arrives as -2147483133 and must still be found as "device in use", giving -103.
    QCOMPARE(QFunction::GenerateJASErrCode(static_cast<int>(sdk)), code);
}

void TestCommon::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Texts are compared character for character, spacing and stops included. Qt finds a
    // translation by its source text, so changing a text here and in QFunction also needs the
    // matching entry in the translation file.
    QTest::newRow("-105") << -105 << "Unknown error. Failed to connect the camera.";
    QTest::newRow("-100 shares its text") << -100 << "Not supported.";
    QTest::newRow("-51 shares its text") << -51 << "Not supported.";
    QTest::newRow("-52 without blank") << -52 << "Buffer is full.The resolution is not supported.";
    QTest::newRow("-55 two stops") << -55 << "Failed to get the resource..";
    QTest::newRow("-28") << -28 << "No support image format.";
    QTest::newRow("-20") << -20 << "Pixel format is not supported.";
    QTest::newRow("-18") << -18 << "Pixel format is not supported.";
    QTest::newRow("-1") << -1 << "Operation failed.";
    // "Operation failed." is both the text of -1 and the fallback for codes without a text: zero,
    // positive numbers, the gaps inside the table and anything below -105. The fallback of the SDK
    // mapping is a different one, -105 with its "Unknown error" text.
    QTest::newRow("zero") << 0 << "Operation failed.";
    QTest::newRow("positive") << 7 << "Operation failed.";
    QTest::newRow("gap -99") << -99 << "Operation failed.";
    QTest::newRow("gap -62") << -62 << "Operation failed.";
    QTest::newRow("gap -29") << -29 << "Operation failed.";
    QTest::newRow("below the table") << -106 << "Operation failed.";
}

void TestCommon::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(QFunction::GenerateCameraOperateError(code), text);
}

// Shows that the text is translated at each call and not kept from an earlier one: the same code
// gives Chinese while the translator is installed and English again after it is removed.
void TestCommon::errorTextTranslated()
{
    QTranslator translator;
    // The translation file is looked for beside the test program. If the build has not put it
    // there, the test stops here and not with a puzzling text mismatch further down.
    QVERIFY(translator.load(QStringLiteral("VOVI_zu.qm"), QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&translator);
    const QString strText = QFunction::GenerateCameraOperateError(-105);
    // The translator is removed before anything is compared, because a failing QCOMPARE returns
    // from the function at once and would skip the removal.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(strText, QString::fromUtf8("未知错误。连接相机失败。"));
    QCOMPARE(QFunction::GenerateCameraOperateError(-105), QStringLiteral("Unknown error. Failed to connect the camera."));
}

// ---- singleton ---------------------------------------------------------------

void TestCommon::cameraIdsAreUniqueAcrossThreads()
{
    // The starting number is not assumed, since other code in the process may have drawn ids
    // before. Everything below is relative to it: with first = 5 the next call gives 6, and the
    // two threads then share out the ids from 7 on.
    const long first = QFunction::GetCameraIDIndex();
    QCOMPARE(QFunction::GetCameraIDIndex(), first + 1);

    const int kPerThread = 2000;
    // Each thread fills a vector of its own that already has its full size, so only the id counter
    // itself is contended and the test needs no lock.
    std::vector<long> a(kPerThread), b(kPerThread);
    std::thread t1([&] { for (int i = 0; i < kPerThread; ++i) a[i] = QFunction::GetCameraIDIndex(); });
    std::thread t2([&] { for (int i = 0; i < kPerThread; ++i) b[i] = QFunction::GetCameraIDIndex(); });
    t1.join();
    t2.join();
    std::set<long> ids(a.begin(), a.end());
    ids.insert(b.begin(), b.end());
    // A set drops duplicates, so two threads that drew the same id even once would leave fewer
    // than 4000 entries.
    QCOMPARE(static_cast<int>(ids.size()), 2 * kPerThread);
    // Two ids were drawn before the threads started, first and first + 1, so the smallest one they
    // can get is first + 2. This holds only while nothing else in the process draws ids during the
    // test.
    QCOMPARE(*ids.begin(), first + 2);
}

void TestCommon::logEntryFromWorkerArrivesQueued()
{
    QFunction* pFunc = QFunction::Instance();
    QVERIFY(pFunc);
    QList<int> levels;
    // Declared after the list on purpose: locals are destroyed in reverse order, so the receiver
    // goes first and takes its connection and pending events with it before the list the lambda
    // writes to disappears.
    QObject receiver;
    // The receiver as context object decides where the lambda runs. Emitted from another thread,
    // the signal becomes an event for the receiver's thread. A QCOMPARE failing inside the lambda
    // leaves only the lambda, so the level is not added and the wait at the end fails too.
    connect(pFunc, &QFunction::SigShowMessage, &receiver,
            [&](int nLevel, QString strSource, QString strMsg) {
                QCOMPARE(QThread::currentThread(), receiver.thread());
                QCOMPARE(strSource, QStringLiteral("DRUX CAPTURE"));
                QCOMPARE(strMsg, QStringLiteral("saved"));
                levels << nLevel;
            });
    std::thread worker([pFunc] { pFunc->InsertMessageLog(MESSAGE_LOG_LEVEL_CRITICAL, "DRUX CAPTURE", "saved"); });
    // After the join the signal has certainly been emitted, so an empty list on the next line
    // means that the entry is waiting in the event queue and not that the worker was slow.
    worker.join();
    QVERIFY(levels.isEmpty()); // not before the GUI thread's loop runs
    // QTRY_COMPARE runs the event loop until the values match or its time is up. The queued entry
    // is delivered here.
    QTRY_COMPARE(levels, QList<int>{1});
}

void TestCommon::releaseThenInstanceGivesWorkingObject()
{
    QFunction* pFirst = QFunction::Instance();
    QVERIFY(pFirst);
    QCOMPARE(QFunction::Instance(), pFirst);
    // The first call drops the object and the second finds none, which must do no harm. pFirst is
    // not used after this, and its address is not compared with the new one, because a new object
    // may be placed at the same address.
    QFunction::Release();
    QFunction::Release();
    QFunction* pSecond = QFunction::Instance();
    QVERIFY(pSecond);
    QSignalSpy spy(pSecond, &QFunction::SigShowMessage);
    pSecond->InsertMessageLog(MESSAGE_LOG_LEVEL_WARNING, "a", "b");
    // The entry is logged from the thread the spy lives in, so the count is right at once and no
    // event loop has to run.
    QCOMPARE(spy.count(), 1);
}

namespace {
// What the installed dialog was last called with. It is never reset, so the call count of 1
// expected below holds because a single test shows a single message.
struct ShownMessage
{
    int nCalls = 0;
    // Starts as a non-null value that is never dereferenced, so finding null afterwards proves
    // that the hook received a null parent. The -1 in nType serves the same purpose.
    QWidget* pParent = reinterpret_cast<QWidget*>(1);
    QString strText, strDetails, strTitle;
    int nType = -1;
} s_shown;

// Has the signature the dialog hook needs. The texts arrive as references, possibly to temporaries
// of the caller, so they are copied for checking after the call has returned.
bool RecordMessage(QWidget* pParent, const QString& strText, const QString& strDetails, const QString& strTitle,
                   int nType)
{
    ++s_shown.nCalls;
    s_shown.pParent = pParent;
    s_shown.strText = strText;
    s_shown.strDetails = strDetails;
    s_shown.strTitle = strTitle;
    s_shown.nType = nType;
    return true;
}
} // namespace

void TestCommon::messageGoesThroughInstalledDialog()
{
    QFunction::SetMessageDialogHook(RecordMessage);
    QFunction::ShowMessage(nullptr, QFunction::GenerateCameraOperateError(-103), QString(), QString(), 1);
    // The hook is taken out before the comparisons: it outlasts this test, and a failed comparison
    // would return with it still installed.
    QFunction::SetMessageDialogHook(nullptr);
    QCOMPARE(s_shown.nCalls, 1);
    QVERIFY(!s_shown.pParent);
    QCOMPARE(s_shown.strText, QStringLiteral("Failed to get the permission. The device is in use."));
    QVERIFY(s_shown.strDetails.isEmpty());
    QCOMPARE(s_shown.nType, 1);
}

// ---- addresses and texts -------------------------------------------------------

void TestCommon::ipAddressCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The first part decides most of the refusals: 0, 127 and 224 are rejected, while 1 and 223
    // pass. The other parts may be anything from 0 to 255.
    QTest::newRow("loopback") << "127.0.0.1" << false;
    QTest::newRow("zero network") << "0.1.2.3" << false;
    QTest::newRow("multicast") << "224.0.0.1" << false;
    QTest::newRow("three parts") << "1.2.3" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    QTest::newRow("empty part") << "1..3.4" << false;
    QTest::newRow("part above 255") << "1.2.3.256" << false;
    // Digit strings too long for an int, and below for 64 bits, must be refused and not wrap round
    // or overflow into a number that looks valid. The leading zeros of the next row make sure that
    // length does not hide the value.
    QTest::newRow("long digit string") << "1.2.3.99999999999" << false;
    QTest::newRow("digit string beyond 64 bits") << "1.2.3.000000000000000000000000000000000000009999999999999999999999" << false;
    QTest::newRow("leading blank") << " 1.2.3.4" << false;
    QTest::newRow("negative part") << "1.2.3.-4" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("leading zeros") << "001.002.003.004" << true;
    QTest::newRow("lowest") << "1.0.0.0" << true;
    // No part but the first has reserved values: a last part of 0 or 255 is accepted, since
    // without the mask it cannot be told whether it is a network or broadcast address.
    QTest::newRow("broadcast last part") << "10.0.0.255" << true;
    QTest::newRow("highest") << "223.255.255.255" << true;
}

void TestCommon::ipAddressCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The two address checks are called on the object, unlike the static conversions. As cleanup
    // runs after each row, every row gets a newly made one.
    QFunction* pFunc = QFunction::Instance();
    QVERIFY(pFunc);
    QCOMPARE(pFunc->CheckIPAddress(text), valid);
}

void TestCommon::subnetMaskCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("class C") << "255.255.255.0" << true;
    QTest::newRow("all zero") << "0.0.0.0" << true;
    // The mask check looks at the form only, four parts within 0 to 255. It does not ask for
    // contiguous bits, so passing it does not mean that the mask is usable for a subnet.
    QTest::newRow("not contiguous") << "255.0.255.0" << true;
    QTest::newRow("part above 255") << "255.255.255.256" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCommon::subnetMaskCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFunction* pFunc = QFunction::Instance();
    QVERIFY(pFunc);
    QCOMPARE(pFunc->CheckSubNetMask(text), valid);
}

void TestCommon::ipConversions()
{
    // The first part lands in the highest byte: 192, 168, 1 and 10 are C0, A8, 01 and 0A, giving
    // 0xC0A8010A. The overload taking a number reverses this.
    QCOMPARE(QFunction::GetIP(QStringLiteral("192.168.1.10")), 0xC0A8010Au);
    QCOMPARE(QFunction::GetIP(0xC0A8010Au), QStringLiteral("192.168.1.10"));
    QCOMPARE(QFunction::GetIP(QFunction::GetIP(0xFF000001u)), 0xFF000001u);
    // Text that is no address gives 0, which is also the value of 0.0.0.0. A caller who must tell
    // the two apart has to check the text first.
    QCOMPARE(QFunction::GetIP(QString()), 0u);
    QCOMPARE(QFunction::GetIP(QStringLiteral("1.2.3")), 0u);
    QCOMPARE(QFunction::GetIP(QStringLiteral("1.2.3.99999999999")), 0u);
    QCOMPARE(QFunction::GetIP(QStringLiteral("a.b.c.d")), 0u);
}

void TestCommon::macAndHexFormatting_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The helpers are called while the table is being built, so the test itself only compares
    // finished texts. MAC digits are upper case, the hex numbers lower case.
    QTest::newRow("MAC") << QFunction::GetMacAddr(0x0011223344AAull) << "00:11:22:33:44:AA";
    // Only the low 48 bits belong to the address; the FFFF in the top 16 bits must not show up in
    // the text or shift its parts.
    QTest::newRow("MAC high bits ignored") << QFunction::GetMacAddr(0xFFFF0011223344AAull) << "00:11:22:33:44:AA";
    QTest::newRow("hex 255") << QFunction::Int2HexNumberQString(255) << "0xff";
    QTest::newRow("hex 0") << QFunction::Int2HexNumberQString(0) << "0x0";
    // Negative numbers are written as their 32-bit pattern, without a minus sign.
    QTest::newRow("hex -1") << QFunction::Int2HexNumberQString(-1) << "0xffffffff";
}

void TestCommon::macAndHexFormatting()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestCommon::digitCheck()
{
    QFunction* pFunc = QFunction::Instance();
    QVERIFY(pFunc);
    // Empty text passes because it holds no character that is not a digit. Callers that need a
    // value have to test for emptiness themselves; a sign is refused like a letter.
    QVERIFY(pFunc->CheckIsNumber(QString()));
    QVERIFY(pFunc->CheckIsNumber(QStringLiteral("0123")));
    QVERIFY(!pFunc->CheckIsNumber(QStringLiteral("12a")));
    QVERIFY(!pFunc->CheckIsNumber(QStringLiteral("-1")));
}

void TestCommon::textToBytesIsBounded()
{
    // The buffer is longer than the size handed over and filled with a marker, so a write past the
    // limit hits a marker byte and is noticed instead of damaging the stack.
    char buf[140];
    memset(buf, 'x', sizeof(buf));
    QString strLong(200, QLatin1Char('a'));
    QFunction::QStringToChars(strLong, buf, 129);
    // The size includes the terminator: of 200 characters 128 are kept, the NUL goes to index 128,
    // and index 129 is the first byte that must stay untouched.
    QCOMPARE(strlen(buf), size_t(128));
    QCOMPARE(buf[129], 'x');

    memset(buf, 'x', sizeof(buf));
    QString strShort = QStringLiteral("abcde");
    QFunction::QStringToChars(strShort, buf, 129);
    QCOMPARE(QByteArray(buf), QByteArray("abcde"));
    // Five characters and their NUL use the indexes 0 to 5. The marker at 6 shows that the rest of
    // the buffer is not filled with zeros.
    QCOMPARE(buf[6], 'x');

    memset(buf, 'x', sizeof(buf));
    QFunction::QStringToChars(strShort, buf, 0);
    // With size 0 there is no room even for the terminator, so nothing is written and the caller
    // must not read the buffer as text.
    QCOMPARE(buf[0], 'x');
}

void TestCommon::bytesToTextIsBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::newRow("limit 0") << QByteArray("abc") << 0 << "";
    // The limit is refused before the source is read: these three bytes have no NUL, so a read
    // trusting the limit would run far past them.
    QTest::newRow("limit above 0x800000") << QByteArray("abc") << 0x800001 << "";
    // The length is given because a QByteArray made from a bare literal would end at the first NUL
    // and lose the "cd" that must not appear in the result.
    QTest::newRow("stops at NUL") << QByteArray("ab\0cd", 5) << 5 << "ab";
    QTest::newRow("no NUL within limit") << QByteArray("abcdef") << 4 << "abcd";
    // Here the limit is far larger than the source, and the NUL is what ends the reading.
    QTest::newRow("whole text") << QByteArray("abc\0", 4) << 512 << "abc";
}

void TestCommon::bytesToTextIsBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, limit);
    QFETCH(QString, text);
    // The source is exactly as long as given: reading past it would be a
    // fault under the address sanitiser.
    std::vector<char> src(bytes.begin(), bytes.end());
    // A QByteArray keeps a hidden NUL behind its data. The copy in the vector leaves it out, so
    // rows without a NUL of their own really have none.
    QCOMPARE(QFunction::CharsToQString(src.data(), limit), text);
}

// Each thread converts runs of its own letter. A work buffer shared between calls would show up as
// a foreign letter or a wrong length.
void TestCommon::bytesToTextFromManyThreads()
{
    std::atomic<int> nWrong{0};
    auto work = [&nWrong](char c) {
        std::vector<char> src(300, c);
        for (int i = 0; i < 500; ++i) {
            // The lengths go from 100 to 299 and so stay inside the 300 bytes. The source has no
            // NUL, so the limit alone sets the length of the text.
            const QString str = QFunction::CharsToQString(src.data(), 100 + (i % 200));
            if (str.size() != 100 + (i % 200) || str.count(QLatin1Char(c)) != str.size())
                ++nWrong;
        }
    };
    std::thread t1(work, 'a'), t2(work, 'b'), t3(work, 'c');
    t1.join();
    t2.join();
    t3.join();
    QCOMPARE(nWrong.load(), 0);
}

// ---- settings store ------------------------------------------------------------------

void TestCommon::settingsDefaultsWithoutFile()
{
    // Declared before the store so that it is destroyed after it: the store's destructor still
    // writes into this directory. The other settings tests keep the same order.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QLocalCfg cfg(dir.path());
        QVERIFY(cfg.LoadDataFromIniFile());
        QVERIFY(cfg.LoadLangDataFromInitFile());
        QCOMPARE(cfg.GetDataOutputFolder(), dir.path() + "/Data");
        // Loading without a file succeeds and also creates the default output folder on disk, so a
        // load is not free of side effects.
        QVERIFY(QDir(dir.path() + "/Data").exists());
        QCOMPARE(cfg.GetImgSavePreFileName(), QStringLiteral("Image_"));
        QCOMPARE(cfg.GetRemoteCamIP(), QStringLiteral("0.0.0.0"));
        QCOMPARE(cfg.GetFixedPlaybackSpeed(), 25);
        QCOMPARE(cfg.GetStatusShowFlage(), 79);
        QCOMPARE(cfg.GetSDKBufferSize(), 6);
        QCOMPARE(cfg.GetImgSaveBufferSize(), 3);
        QVERIFY(cfg.GetAutoCheckNetwork());
        QVERIFY(cfg.IsFirstStartClient());
        cfg.SetUserLevel(2);
        // Neither loading nor changing a value has written a file so far; the changed level exists
        // in memory only until a save or the destructor.
        QVERIFY(!QFile::exists(dir.path() + "/LocalConfig.ini"));
        QVERIFY(!QFile::exists(dir.path() + "/LangConfig.ini"));
    }
    // The destructor writes both files.
    QVERIFY(QFile::exists(dir.path() + "/LocalConfig.ini"));
    QVERIFY(QFile::exists(dir.path() + "/LangConfig.ini"));
    QLocalCfg again(dir.path());
    again.LoadDataFromIniFile();
    QCOMPARE(again.GetUserLevel(), 2);
}

void TestCommon::settingsRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QLocalCfg cfg(dir.path());
        cfg.LoadDataFromIniFile();
        cfg.SetRemoteCamIP("10.1.2.3");
        cfg.SetUserLevel(1);
        cfg.SetAutoScanNewDev(true);
        cfg.SetSaveMode(1);
        // The blank in the path checks that such a value comes back whole from the ini file.
        cfg.SetDataOutputFolder("/tmp/out folder");
        cfg.SetRecdingVideoFormat(2);
        cfg.SetVideoQualityType(2);
        cfg.SetVideoQuality(77);
        cfg.SetEnableFixedPlaybackSpeeed(true);
        cfg.SetFixedPlaybackSpeed(30);
        cfg.SetImgSaveFormat(0);
        cfg.SetImgQualityType(1);
        cfg.SetImgQuality(90);
        cfg.SetImgSaveMode(1);
        cfg.SetImgSaveSpanFrames(10000);
        cfg.SetCheckImgSaveFixedFrames(true);
        cfg.SetImgSaveFixedFramesNum(100000);
        cfg.SetImgSaveSpanTime(60);
        cfg.SetImgSaveSpanTimeUnit(3);
        cfg.SetCheckImgSaveFixedTimes(true);
        cfg.SetImgSaveFixedTimeNum(7);
        cfg.SetImgSaveFixedTimeUnit(1);
        cfg.SetImgSavePreFileName("Shot-");
        cfg.SetImgSaveFileNameIndexType(1);
        cfg.SetAutoCheckNetwork(false);
        cfg.SetAutoCheckThrowFrame(false);
        // This and several other counts here sit at the upper end of their range, which must be
        // stored unchanged: 30 and 200 buffers, 10000 and 100000 frames, 60 time units.
        cfg.SetSDKBufferSize(30);
        cfg.SetImgSaveBufferSize(200);
        cfg.SetViewShowFlage(5);
        cfg.SetStatusShowFlage(3);
        cfg.SetRenderEngine(1);
        cfg.SaveDataToIniFile();
    }
    // A second store, made after the first has been destroyed, so the values can only have come
    // from the file.
    QLocalCfg cfg(dir.path());
    QVERIFY(cfg.LoadDataFromIniFile());
    QCOMPARE(cfg.GetRemoteCamIP(), QStringLiteral("10.1.2.3"));
    QCOMPARE(cfg.GetUserLevel(), 1);
    QVERIFY(cfg.GetAutoScanNewDev());
    QCOMPARE(cfg.GetSaveMode(), 1);
    QCOMPARE(cfg.GetDataOutputFolder(), QStringLiteral("/tmp/out folder"));
    QCOMPARE(cfg.GetRecdingVideoFormat(), 2);
    QCOMPARE(cfg.GetVideoQualityType(), 2);
    QCOMPARE(cfg.GetVideoQuality(), 77);
    QVERIFY(cfg.GetIsEnableFixedPlaybackSpeed());
    QCOMPARE(cfg.GetFixedPlaybackSpeed(), 30);
    QCOMPARE(cfg.GetImgSaveFormat(), 0);
    QCOMPARE(cfg.GetImgQualityType(), 1);
    QCOMPARE(cfg.GetImgQuality(), 90);
    QCOMPARE(cfg.GetImgSaveMode(), 1);
    QCOMPARE(cfg.GetImgSaveSpanFrames(), 10000);
    QVERIFY(cfg.GetCheckImgSaveFixedFrames());
    QCOMPARE(cfg.GetImgSaveFixedFramesNum(), 100000);
    QCOMPARE(cfg.GetImgSaveSpanTime(), 60);
    QCOMPARE(cfg.GetImgSaveSpanTimeUnit(), 3);
    QVERIFY(cfg.GetCheckImgSaveFixedTimes());
    QCOMPARE(cfg.GetImgSaveFixedTimeNum(), 7);
    QCOMPARE(cfg.GetImgSaveFixedTimeUnit(), 1);
    QCOMPARE(cfg.GetImgSavePreFileName(), QStringLiteral("Shot-"));
    QCOMPARE(cfg.GetImgSaveFileNameIndexType(), 1);
    QVERIFY(!cfg.GetAutoCheckNetwork());
    QVERIFY(!cfg.GetAutoCheckThrowFrame());
    QCOMPARE(cfg.GetSDKBufferSize(), 30);
    QCOMPARE(cfg.GetImgSaveBufferSize(), 200);
    QCOMPARE(cfg.GetViewShowFlage(), 5);
    QCOMPARE(cfg.GetStatusShowFlage(), 3);
    QCOMPARE(cfg.GetRenderEngine(), 1);
    // No setter was called for this flag: saving is what turns it to false.
    QVERIFY(!cfg.IsFirstStartClient());
    // The side programs read the same file with plain Qt settings: the
    // [General] group must come back under its own name.
    QSettings plain(dir.path() + "/LocalConfig.ini", QSettings::IniFormat);
    QCOMPARE(plain.value("General/UserLevel").toInt(), 1);
}

// A file that lacks a key gives other values than having no file at all: the name prefix and the
// output folder are then empty, not "Image_" and the Data folder, and no folder is created.
void TestCommon::settingsMissingKeysUseReadDefaults()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        // The block matters: the QSettings destructor writes its values to disk, which has to
        // happen before the store reads the file.
        QSettings plain(dir.path() + "/LocalConfig.ini", QSettings::IniFormat);
        plain.setValue("Recording/ImgQuality", 55);
        plain.setValue("Recording/FixedPlaybackSpeed", 29.9);
    }
    QLocalCfg cfg(dir.path());
    QVERIFY(cfg.LoadDataFromIniFile());
    QCOMPARE(cfg.GetImgSavePreFileName(), QString());
    QCOMPARE(cfg.GetDataOutputFolder(), QString());
    QVERIFY(!QDir(dir.path() + "/Data").exists());
    QCOMPARE(cfg.GetImgQuality(), 55);
    // The file holds 29.9. The fraction is cut off, not rounded to 30.
    QCOMPARE(cfg.GetFixedPlaybackSpeed(), 29);
    QCOMPARE(cfg.GetVideoQuality(), 40);
    QCOMPARE(cfg.GetImgSaveFixedTimeUnit(), 2);
}

void TestCommon::settingsSavesFirstStartAsFalse()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QSettings plain(dir.path() + "/LocalConfig.ini", QSettings::IniFormat);
        plain.setValue("Common/FirstStartClient", true);
    }
    QLocalCfg cfg(dir.path());
    cfg.LoadDataFromIniFile();
    // A stored true is reported as it is for this run. Only the save below changes what the next
    // start will read.
    QVERIFY(cfg.IsFirstStartClient());
    cfg.SaveDataToIniFile();
    QSettings plain(dir.path() + "/LocalConfig.ini", QSettings::IniFormat);
    QCOMPARE(plain.value("Common/FirstStartClient").toBool(), false);
}

void TestCommon::settingsSaveReportsFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QLocalCfg good(dir.path());
    QVERIFY(good.SaveDataToIniFile());
    QVERIFY(good.SaveLangDataToIniFile());

    // The program directory is a file: neither settings file can be written
    // (whoever runs the test, root included).
    const QString strFile = dir.path() + "/plain";
    QFile file(strFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // This store's destructor tries to write the same two files again when the test ends, so it
    // too has to put up with the failure.
    QLocalCfg bad(strFile);
    QVERIFY(!bad.SaveDataToIniFile());
    QVERIFY(!bad.SaveLangDataToIniFile());
}

void TestCommon::settingsLanguageWrittenAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QLocalCfg cfg(dir.path());
    cfg.LoadDataFromIniFile();
    cfg.LoadLangDataFromInitFile();
    QCOMPARE(cfg.GetLanguageVersion(), 0);
    cfg.SetLanguageVersion(1);
    // Read while the store is still alive, so the value was written by the setter and not by the
    // destructor. Other settings wait for a save, which is why LocalConfig.ini does not exist yet.
    QSettings plain(dir.path() + "/LangConfig.ini", QSettings::IniFormat);
    QCOMPARE(plain.value("Common/Language").toInt(), 1);
    QVERIFY(!QFile::exists(dir.path() + "/LocalConfig.ini"));

    QLocalCfg other(dir.path());
    other.LoadLangDataFromInitFile();
    QCOMPARE(other.GetLanguageVersion(), 1);
}

void TestCommon::settingsNonNumberReadsZero()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QSettings plain(dir.path() + "/LocalConfig.ini", QSettings::IniFormat);
        plain.setValue("General/UserLevel", "many");
    }
    QLocalCfg cfg(dir.path());
    cfg.LoadDataFromIniFile();
    // The user level has no lower limit of 1 like the counts in the next table, so text that is no
    // number stays at the 0 it converts to.
    QCOMPARE(cfg.GetUserLevel(), 0);
}

// Every count and quality of the file against the range of its Options
// control: the cameras use these values as they are (a save queue of 2^31
// frames was allocated as such).
void TestCommon::settingsCountsHeldToTheirRange_data()
{
    QTest::addColumn<QString>("key");
    // Kept as text so that rows can hold what no int can: numbers past 64 bits, words, nan and
    // inf.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");

    struct Count {
        const char* pKey;
        int nMin;
        int nMax;
    };
    const Count counts[] = {
        {"Recording/VideoQuality", 1, 100},        {"Recording/FixedPlaybackSpeed", 1, 99},
        {"Recording/ImgQuality", 1, 100},          {"Recording/ImgSaveSpanFrames", 1, 10000},
        {"Recording/ImgSaveFixedFramesNum", 1, 100000}, {"Recording/ImgSaveSpanTime", 1, 60},
        {"Recording/ImgSaveFixedTimeNum", 1, 60},  {"Buffers/SDKBufferSize", 1, 30},
        {"Buffers/ImgSaveBufferSize", 1, 200},
    };
    // Eight rows for each of the nine keys. For SDKBufferSize, with its range of 1 to 30, a stored
    // 31 gives 30 and a stored 0 gives 1.
    for (const Count& c : counts) {
        const QByteArray key(c.pKey);
        QTest::newRow(key + " int max") << c.pKey << "2147483647" << c.nMax;
        QTest::newRow(key + " past int") << c.pKey << "99999999999" << c.nMax;
        // An integer conversion that fails on overflow yields 0, which would end up at the
        // minimum. The expected maximum means that too large a number has to be told apart from
        // text that is no number, which does go to the minimum.
        QTest::newRow(key + " past 64 bits") << c.pKey << "999999999999999999999999" << c.nMax;
        QTest::newRow(key + " one past max") << c.pKey << QString::number(c.nMax + 1) << c.nMax;
        QTest::newRow(key + " max") << c.pKey << QString::number(c.nMax) << c.nMax;
        QTest::newRow(key + " zero") << c.pKey << "0" << c.nMin;
        QTest::newRow(key + " negative") << c.pKey << "-2147483648" << c.nMin;
        QTest::newRow(key + " no number") << c.pKey << "many" << c.nMin;
    }
    // nan compares false with both limits, so plain range comparisons would let it through. inf
    // and 1e30 have to be limited before the conversion to int, which is undefined for values that
    // do not fit.
    QTest::newRow("playback speed nan") << "Recording/FixedPlaybackSpeed" << "nan" << 1;
    QTest::newRow("playback speed inf") << "Recording/FixedPlaybackSpeed" << "inf" << 99;
    QTest::newRow("playback speed 1e30") << "Recording/FixedPlaybackSpeed" << "1e30" << 99;
    QTest::newRow("playback speed 29.9") << "Recording/FixedPlaybackSpeed" << "29.9" << 29;
    QTest::newRow("image quality in range") << "Recording/ImgQuality" << "55" << 55;
}

void TestCommon::settingsCountsHeldToTheirRange()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile file(dir.path() + "/LocalConfig.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        const int nSlash = key.indexOf('/');
        // Written by hand so that the stored text stands in the file exactly as the row gives it.
        // "Recording/ImgQuality" with 55 becomes the section [Recording] with the line
        // ImgQuality=55.
        file.write(QStringLiteral("[%1]\n%2=%3\n").arg(key.left(nSlash), key.mid(nSlash + 1), stored).toUtf8());
    }
    const QMap<QString, std::function<int(const QLocalCfg&)>> getters = {
        {"Recording/VideoQuality", &QLocalCfg::GetVideoQuality},
        {"Recording/FixedPlaybackSpeed", &QLocalCfg::GetFixedPlaybackSpeed},
        {"Recording/ImgQuality", &QLocalCfg::GetImgQuality},
        {"Recording/ImgSaveSpanFrames", &QLocalCfg::GetImgSaveSpanFrames},
        {"Recording/ImgSaveFixedFramesNum", &QLocalCfg::GetImgSaveFixedFramesNum},
        {"Recording/ImgSaveSpanTime", &QLocalCfg::GetImgSaveSpanTime},
        {"Recording/ImgSaveFixedTimeNum", &QLocalCfg::GetImgSaveFixedTimeNum},
        {"Buffers/SDKBufferSize", &QLocalCfg::GetSDKBufferSize},
        {"Buffers/ImgSaveBufferSize", &QLocalCfg::GetImgSaveBufferSize},
    };
    // A key added to the table without a getter here stops at this line. Without it, value() would
    // return an empty function, and calling that throws.
    QVERIFY(getters.contains(key));
    {
        QLocalCfg cfg(dir.path());
        QVERIFY(cfg.LoadDataFromIniFile());
        QCOMPARE(getters.value(key)(cfg), expected);
        // What the store holds is what the next save writes.
        QVERIFY(cfg.SaveDataToIniFile());
    }
    QLocalCfg again(dir.path());
    QVERIFY(again.LoadDataFromIniFile());
    QCOMPARE(getters.value(key)(again), expected);
}

// One thread reads texts while the other replaces them. The reader must get a whole text each
// time, either the default "Image_" or one of the new names.
void TestCommon::settingsReadWhileWritingFromAnotherThread()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QLocalCfg cfg(dir.path());
    cfg.LoadDataFromIniFile();
    std::atomic<bool> bStop{false};
    std::atomic<int> nBad{0};
    std::thread reader([&] {
        while (!bStop) {
            const QString str = cfg.GetImgSavePreFileName();
            if (str != QLatin1String("Image_") && !str.startsWith(QLatin1String("Prefix_")))
                ++nBad;
            (void)cfg.GetDataOutputFolder();
        }
    });
    // Nothing from the start of the reader to its join may return early, so there is no QVERIFY or
    // QCOMPARE in between: destroying a thread that is still joinable ends the program.
    for (int i = 0; i < 2000; ++i) {
        cfg.SetImgSavePreFileName(QStringLiteral("Prefix_%1").arg(i));
        cfg.SetDataOutputFolder(QStringLiteral("/tmp/%1").arg(i));
    }
    bStop = true;
    reader.join();
    QCOMPARE(nBad.load(), 0);
}

void TestCommon::settingsFirstCallersShareOneStore()
{
    // Threads that ask for the store at the same moment get one store: a
    // second one would load and later write the same files beside it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Has to come before the first Instance call of a round, so that the shared store works in the
    // temporary directory.
    QLocalCfg::SetProgramDir(dir.path());
    // Whether two callers really meet inside the creation is a matter of timing, so the race is
    // run 20 times, each time starting without a store.
    for (int round = 0; round < 20; ++round) {
        QLocalCfg::ReleaseInstance();
        std::atomic<bool> go{false};
        // Sized before the threads start and never resized, so each thread can write its own
        // element without a lock.
        std::vector<QLocalCfg*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] {
                // The threads wait here until all eight exist. Without the gate the first would
                // often be done before the last one had started, and nothing would collide.
                while (!go.load())
                    std::this_thread::yield();
                seen[i] = QLocalCfg::Instance();
            });
        go.store(true);
        for (std::thread& t : threads)
            t.join();
        QVERIFY(seen[0] != nullptr);
        for (QLocalCfg* p : seen)
            QCOMPARE(p, seen[0]);
        // A later call from the main thread must find the same store as well, not make a further
        // one.
        QCOMPARE(QLocalCfg::Instance(), seen[0]);
    }
    // Releasing comes first, while the directory still exists and is still the program directory.
    // After that the process-wide setting is put back to empty for whoever uses the store next.
    QLocalCfg::ReleaseInstance();
    QLocalCfg::SetProgramDir(QString());
}

// Creates a QCoreApplication only, so the tests run without a display; the event loop and the
// translator need that object. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCommon)
#include "tst_Common.moc"
