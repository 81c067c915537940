// Files named by a path: the regular-file check, the bounded XML reader and
// the settings store when its files are no regular files.
#include "QBoundedXml.h"
#include "QLocalCfg.h"
#include "QRegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs work on its own thread. When it has not returned after a generous
// bound it is taken to be blocked on the FIFO: the FIFO's other end is opened
// to let it go, and the result is false.
bool ReturnsWithoutPeer(const QString& strFifo, const std::function<void()>& work)
{
    // The future has to be taken before the task moves into the thread, because a moved-from
    // packaged_task no longer has a shared state.
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    // The bounded wait keeps a blocked call from hanging the whole test run. Work that ends is
    // noticed at once, so only a blocked call costs the full ten seconds.
    const bool bReturned = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!bReturned) {
        // O_RDWR on a FIFO opens at once and serves either side; closed
        // again, the blocked open() returns and its reads see the end.
        const int fd = ::open(QFile::encodeName(strFifo).constData(), O_RDWR | O_NONBLOCK);
        // The open fails when the path does not exist, as in rows that make no FIFO, and then
        // there is nothing to close.
        if (fd >= 0)
            ::close(fd);
    }
    // The join must come before the return: the callers' lambdas write to local variables by
    // reference, and those may be read or destroyed only once the thread has ended. Destroying a
    // thread that is still joinable would also terminate the program.
    thread.join();
    return bReturned;
}

// mkfifo() fails on an existing path, so a leftover is removed first; when there is none, the
// failed removal does not matter. Mode 0600 gives the owner both directions, which the O_RDWR open
// in ReturnsWithoutPeer needs.
bool MakeFifo(const QString& strPath)
{
    QFile::remove(strPath);
    return ::mkfifo(QFile::encodeName(strPath).constData(), 0600) == 0;
}

// lstat() does not follow links, so the path itself must be the FIFO; a link to one gives false,
// and so does a missing path.
bool IsFifo(const QString& strPath)
{
    struct stat st;
    return ::lstat(QFile::encodeName(strPath).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

QByteArray Nested(int nDepth)
{
    QByteArray text("<?xml version=\"1.0\"?>");
    // Each level takes seven bytes, three to open and four to close, and the declaration takes 21,
    // so the reserve holds the whole text. Nested(200000) is 1400021 bytes long.
    text.reserve(nDepth * 7 + 32);
    for (int i = 0; i < nDepth; ++i)
        text += "<a>";
    for (int i = 0; i < nDepth; ++i)
        text += "</a>";
    return text;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, after initTestCase(). A slot
// whose name ends in _data fills the table for the slot without that ending, which then runs once
// for each row.
class TestCommonFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void openChecksTheKindFirst_data();
    void openChecksTheKindFirst();
    void openTruncatesOnlyRegularFiles();

    void boundedXml_data();
    void boundedXml();
    void boundedXmlFromFile_data();
    void boundedXmlFromFile();

    void settingsFilesThatAreFifos();

private:
    // Shared by the slots, so a file left by one row is still there for the next; hence the
    // removals before and after use.
    QTemporaryDir m_dir;
};

void TestCommonFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A writer let go from a FIFO without a reader gets EPIPE, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
}

// ---- regular-file check -----------------------------------------------------

void TestCommonFiles::openChecksTheKindFirst_data()
{
    // The mode and the expected result are stored as int, a type QVariant holds without any
    // metatype declaration; the test casts them back.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    const int nRead = int(QIODevice::ReadOnly);
    const int nWrite = int(QIODevice::WriteOnly | QIODevice::Truncate);
    QTest::newRow("regular file, read") << "file" << nRead << int(QRegularFile::Opened);
    QTest::newRow("regular file, write") << "file" << nWrite << int(QRegularFile::Opened);
    QTest::newRow("missing, read") << "missing" << nRead << int(QRegularFile::OpenFailed);
    QTest::newRow("missing, write creates") << "missing" << nWrite << int(QRegularFile::Opened);
    QTest::newRow("FIFO, read") << "fifo" << nRead << int(QRegularFile::NotRegular);
    QTest::newRow("FIFO, write") << "fifo" << nWrite << int(QRegularFile::NotRegular);
    QTest::newRow("directory, read") << "dir" << nRead << int(QRegularFile::NotRegular);
    QTest::newRow("character device, read") << "/dev/zero" << nRead << int(QRegularFile::NotRegular);
    QTest::newRow("link to a FIFO, read") << "link" << nRead << int(QRegularFile::NotRegular);
}

void TestCommonFiles::openChecksTheKindFirst()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(int, result);
    // Only paths inside the test's own folder are ever created or removed.
    const bool bOwn = !kind.startsWith('/');
    const QString strPath = bOwn ? m_dir.filePath(kind) : kind;
    // Clears what an earlier row may have left under this name. For a link this removes the link
    // itself, not its target.
    if (bOwn)
        QFile::remove(strPath);
    if (kind == "file") {
        QFile f(strPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    } else if (kind == "fifo" || kind == "link") {
        // The FIFO has the same name in both cases, since that is the path ReturnsWithoutPeer
        // opens to release a blocked call, also one that came through the link.
        QVERIFY(MakeFifo(m_dir.filePath("fifo")));
        if (kind == "link")
            QVERIFY(QFile::link(m_dir.filePath("fifo"), strPath));
    } else if (kind == "dir") {
        QVERIFY(QDir(m_dir.path()).mkpath(kind));
    }
    const bool bRegular = kind == "file";
    // The second argument decides how a missing path counts: for "missing" the first call must
    // give true and the second false. A regular file gives true twice, the other kinds false
    // twice.
    QCOMPARE(QRegularFile::IsRegularOrMissing(strPath), bRegular || kind == "missing");
    QCOMPARE(QRegularFile::IsRegularOrMissing(strPath, false), bRegular);

    QFile file(strPath);
    QRegularFile::OpenResult eResult = QRegularFile::OpenFailed;
    // The call runs on another thread, but the join inside ReturnsWithoutPeer makes eResult and
    // file usable here afterwards.
    QVERIFY2(ReturnsWithoutPeer(m_dir.filePath("fifo"),
                                [&]() { eResult = QRegularFile::Open(file, QIODevice::OpenMode(mode)); }),
             "blocked on the FIFO");
    QCOMPARE(int(eResult), result);
    QCOMPARE(file.isOpen(), result == int(QRegularFile::Opened));
    if (file.isOpen()) {
        QCOMPARE(file.fileName(), strPath);
        // The mask leaves just the read and write bits. For the write rows the mode is WriteOnly
        // with Truncate, 2 + 8 = 10, and 10 & 3 = 2, so the comparison does not depend on whether
        // Truncate is reported back.
        QCOMPARE(int(file.openMode() & QIODevice::ReadWrite), mode & int(QIODevice::ReadWrite));
    }
    if (bOwn)
        QFile::remove(strPath);
}

// Follows one file through three opens: reading keeps its ten bytes, appending makes them twelve,
// and plain writing starts from nothing. Each block's QFile closes at the end of its scope, so
// buffered bytes are on disk before the next open.
void TestCommonFiles::openTruncatesOnlyRegularFiles()
{
    const QString strPath = m_dir.filePath("truncate.txt");
    {
        QFile f(strPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    {
        QFile file(strPath);
        QCOMPARE(QRegularFile::Open(file, QIODevice::ReadOnly), QRegularFile::Opened);
        QCOMPARE(file.readAll(), QByteArray("0123456789"));
    }
    {
        QFile file(strPath);
        QCOMPARE(QRegularFile::Open(file, QIODevice::WriteOnly | QIODevice::Append), QRegularFile::Opened);
        QCOMPARE(file.write("ab"), 2LL);
    }
    QCOMPARE(QFileInfo(strPath).size(), 12LL);
    {
        QFile file(strPath);
        // WriteOnly without Append must empty the file even though Truncate is not passed. If the
        // old content stayed, the final read would give "cd23456789ab" instead of "cd".
        QCOMPARE(QRegularFile::Open(file, QIODevice::WriteOnly | QIODevice::Unbuffered), QRegularFile::Opened);
        QCOMPARE(file.write("cd"), 2LL);
    }
    QFile check(strPath);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("cd"));
}

// ---- bounded XML ---------------------------------------------------------------

void TestCommonFiles::boundedXml_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("rootText");
    QTest::newRow("plain") << QByteArray("<R><Name>Gain</Name></R>") << int(QBoundedXml::Ok) << "Gain";
    QTest::newRow("declared GB2312") << QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<R>a&amp;b</R>")
                                     << int(QBoundedXml::Ok) << "a&b";
    // This row and the next sit on both sides of the limit, so a check that is off by one level
    // fails one of them.
    QTest::newRow("at the depth limit") << Nested(QBoundedXml::kMaxDepth) << int(QBoundedXml::Ok) << "";
    QTest::newRow("one level deeper") << Nested(QBoundedXml::kMaxDepth + 1) << int(QBoundedXml::TooDeep) << "";
    QTest::newRow("200000 levels") << Nested(200000) << int(QBoundedXml::TooDeep) << "";
    // The first 300000 bytes hold the declaration and 99993 opening tags, with no closing tag. The
    // text is also malformed, but the depth has to be reported, so the limit must act before the
    // end is reached.
    QTest::newRow("deep but cut off") << Nested(200000).left(300000) << int(QBoundedXml::TooDeep) << "";
    QTest::newRow("not closed") << QByteArray("<R><Name>Gain</Name>") << int(QBoundedXml::Malformed) << "";
    QTest::newRow("empty") << QByteArray() << int(QBoundedXml::Malformed) << "";
}

void TestCommonFiles::boundedXml()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QString, rootText);
    QDomDocument doc;
    const QBoundedXml::Outcome outcome = QBoundedXml::Parse(text, doc);
    QCOMPARE(int(outcome.eResult), result);
    // A refused text must leave no partial tree behind in the document.
    if (result == int(QBoundedXml::Ok))
        QCOMPARE(doc.documentElement().text(), rootText);
    else
        QVERIFY(doc.documentElement().isNull());
    if (result == int(QBoundedXml::Malformed))
        QVERIFY(!outcome.strMessage.isEmpty());

    // The same text already decoded, as a camera's description arrives.
    QDomDocument docFromText;
    // The samples are plain ASCII, so fromLatin1() keeps every character. The GB2312 declaration
    // stays in the string although the text is already decoded, and the result must still be the
    // same.
    QCOMPARE(int(QBoundedXml::Parse(QString::fromLatin1(text), docFromText, true).eResult), result);
}

void TestCommonFiles::boundedXmlFromFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("regular") << "file" << int(QBoundedXml::Ok);
    QTest::newRow("missing") << "missing" << int(QBoundedXml::NotOpened);
    QTest::newRow("FIFO") << "fifo" << int(QBoundedXml::NotRegular);
    QTest::newRow("deep") << "deep" << int(QBoundedXml::TooDeep);
    QTest::newRow("larger than the limit") << "large" << int(QBoundedXml::TooLarge);
}

void TestCommonFiles::boundedXmlFromFile()
{
    QFETCH(QString, kind);
    QFETCH(int, result);
    const QString strPath = m_dir.filePath(kind + ".xml");
    QFile::remove(strPath);
    if (kind == "fifo") {
        QVERIFY(MakeFifo(strPath));
    } else if (kind != "missing") {
        QFile f(strPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kind == "deep" ? Nested(200000) : QByteArray("<R>x</R>"));
        // The file starts with a well-formed document and goes on with zero bytes to one byte past
        // the limit, so TooLarge can come only from the size and not from a parse error.
        if (kind == "large") // sparse: no 16 MiB written
            QVERIFY(f.resize(QBoundedXml::kMaxFileSize + 1));
    }
    QDomDocument doc;
    QBoundedXml::Outcome outcome;
    QVERIFY2(ReturnsWithoutPeer(strPath, [&]() { outcome = QBoundedXml::ParseFile(strPath, doc); }),
             "blocked on the FIFO");
    QCOMPARE(int(outcome.eResult), result);
    QCOMPARE(doc.documentElement().text(), result == int(QBoundedXml::Ok) ? QString("x") : QString());
    QFile::remove(strPath);
}

// ---- settings files ------------------------------------------------------------

void TestCommonFiles::settingsFilesThatAreFifos()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strLocal = dir.filePath("LocalConfig.ini");
    const QString strLang = dir.filePath("LangConfig.ini");
    QVERIFY(MakeFifo(strLocal));
    QVERIFY(MakeFifo(strLang));
    QLocalCfg cfg(dir.path());
    // The flags start as true, so a false afterwards proves that the call returned it.
    bool bLoaded = true, bLangLoaded = true, bSaved = true, bLangSaved = true;
    QVERIFY2(ReturnsWithoutPeer(strLocal, [&]() { bLoaded = cfg.LoadDataFromIniFile(); }), "blocked reading");
    QVERIFY2(ReturnsWithoutPeer(strLang, [&]() { bLangLoaded = cfg.LoadLangDataFromInitFile(); }), "blocked reading");
    // Opening a FIFO for writing blocks without a reader just as reading does without a writer, so
    // saving needs the same guard.
    QVERIFY2(ReturnsWithoutPeer(strLocal, [&]() { bSaved = cfg.SaveDataToIniFile(); }), "blocked writing");
    QVERIFY2(ReturnsWithoutPeer(strLang, [&]() { bLangSaved = cfg.SaveLangDataToIniFile(); }), "blocked writing");
    // Read as no file: the defaults, nothing stored, the FIFOs left alone.
    QVERIFY(!bLoaded);
    QVERIFY(!bLangLoaded);
    QVERIFY(!bSaved);
    QVERIFY(!bLangSaved);
    QCOMPARE(cfg.GetDataOutputFolder(), dir.path() + "/Data");
    QCOMPARE(cfg.GetRemoteCamIP(), QStringLiteral("0.0.0.0"));
    QCOMPARE(cfg.GetLanguageVersion(), 0);
    // A save that replaced the path with a new regular file would show up here, even if it had
    // returned false.
    QVERIFY(IsFifo(strLocal));
    QVERIFY(IsFifo(strLang));
}

QTEST_GUILESS_MAIN(TestCommonFiles)
#include "tst_CommonFiles.moc"
