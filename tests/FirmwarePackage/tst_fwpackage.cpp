// Firmware package library: cipher, checksum, description reader, listing
// and repacking of combined packages. Packages are built and read back by
// the fixture (OpenSSL, bitwise CRC), never by the code under test.
#include "aes.h"
#include "analyse.h"
#include "mtd_crc32.h"
#include "package_check.h"
#include "package_key.h"
#include "repack.h"
#include "wrap_lib.h"

#include "fwpackage_fixture.h"

#include "../FifoWatchdog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <sys/stat.h>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using fwfixture::Bytes;

// Lets Bytes be a column type of the data tables. It has to stand at global scope, before the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Bytes)

namespace {

// fromHex skips characters that are not hex digits, so a typing error in a constant shows up as a
// shorter vector and not as an error.
Bytes FromHex(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return Bytes(b.begin(), b.end());
}

// The digits come out in lower case, so expected values compared with this result must be written
// in lower case too.
QByteArray Hex(const unsigned char *p, size_t n)
{
    return QByteArray(reinterpret_cast<const char *>(p), static_cast<int>(n)).toHex();
}

// The key expected when the settings give none, in the lower-case form that Hex() produces.
const char kDefaultKeyHex[] = "3c71a0d85be4f29c06a8d317e5b04f6a92c8e13d7b5f0a64c29e8d17b3a5f0c8";

// Completes a section of a description: the caller puts the tag and the dev_type line in front and
// passes the package lines. An empty argument gives a section without a package line, which one of
// the refusal rows uses.
std::string Keys(const std::string &pkgLines)
{
    return pkgLines +
           "PLAT_FORM=P3A1;\nFLASHSIZE=F016;\nMEMSIZE=M512;\nMAJOR_TYPE=A001;\n"
           "MINOR_TYPE=B002;\nLANG_CLASS=L0EN;\nCOMPILE_DATE=0x20261217;\nVERSION=0x01020003;\n";
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the table for the slot of the same name, which then runs once per row. The file tests
// build a package with the fixture, write it to m_dir, call the library by path and judge the
// outcome by return value, parsed output and directory listing. They rely on cleanup() having
// emptied m_dir, since several compare the complete listing.
class TestFirmwarePackage : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run and is removed with the test object.
    QTemporaryDir m_dir;
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    std::string PathStd(const QString &name) const { return Path(name).toStdString(); }
    // The System filter also lists named pipes and dangling links, so cleanup() finds them.
    // Directories are left out. The result is sorted by name, which allows a direct comparison
    // with a list.
    QStringList DirEntries() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::System);
    }

private slots:
    void initTestCase();
    void cleanup();

    void aesKnownAnswer_data();
    void aesKnownAnswer();
    void aesRejectsKeySize_data();
    void aesRejectsKeySize();
    void ecbMatchesReference();
    void ecbRejectsBadArguments();

    void crc_data();
    void crc();
    void checksumFunctions();

    void hexNumber_data();
    void hexNumber();
    void nthOccurrence();
    void keyValues_data();
    void keyValues();
    void keyValuesNullArguments();

    void packageKeySetting_data();
    void packageKeySetting();

    void listsThreeModelExample();
    void listManyTagsOfOneLine();
    void listRefusals_data();
    void listRefusals();

    void repackGroup_data();
    void repackGroup();
    void repackLayoutOfTwoPackages();
    void repackKeyFromLaterSection();
    void repackTypeZeroSelectsNonHexValue();
    void repackRefusals_data();
    void repackRefusals();
    void blockSizeLimit_data();
    void blockSizeLimit();
    void repackRefusesOutputOverInput();
    void repackKeepsExistingOutputOnFailure();
    void repackFailedWriteLeavesNothing();

    void checkPackage();
    void specialFilesRefusedWithoutBlocking_data();
    void specialFilesRefusedWithoutBlocking();
    void repackGroupOfEmptyPackages();
    void smallFunctions();
};

// Qt Test calls this before the first test, when no earlier test can have used the cipher. Moved
// into an ordinary later test, the threads would find the tables already built. A failure here
// keeps the tests from running.
void TestFirmwarePackage::initTestCase()
{
    QVERIFY(m_dir.isValid());

    // First use of the cipher from several threads at once: the shared tables
    // must be built exactly once and be complete for every caller.
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    const Bytes expected = FromHex("8ea2b7ca516745bfeafc49904b496089");
    // The threads only count successes and the check waits until they are joined, because QCOMPARE
    // returns from the function it stands in and would merely leave the lambda.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // Context and output belong to one thread; key, plain and expected are shared but only
            // read. What remains to collide is the state inside the cipher.
            zor_aes_context ctx;
            unsigned char out[16];
            if (zor_aes_set_key(&ctx, key.data(), 256) == 0) {
                zor_aes_encrypt(&ctx, plain.data(), out);
                if (std::memcmp(out, expected.data(), 16) == 0)
                    ++good;
            }
        });
    for (auto &t : threads)
        t.join();
    QCOMPARE(good.load(), 8);
}

// Runs after each test function and after each row of a table, so a row starts without the files
// of the one before. Removing a link removes the link itself, not its target.
void TestFirmwarePackage::cleanup()
{
    for (const QString &f : DirEntries())
        QFile::remove(Path(f));
}

// ---- Cipher ----

void TestFirmwarePackage::aesKnownAnswer_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    // Published vectors for the three key sizes. The length of the key text selects the size: 32,
    // 48 or 64 digits for 128, 192 or 256 bits.
    QTest::newRow("AES-128, FIPS-197 appendix B")
        << QByteArray("2b7e151628aed2a6abf7158809cf4f3c") << QByteArray("3243f6a8885a308d313198a2e0370734")
        << QByteArray("3925841d02dc09fbdc118597196a0b32");
    QTest::newRow("AES-128, FIPS-197 C.1")
        << QByteArray("000102030405060708090a0b0c0d0e0f") << QByteArray("00112233445566778899aabbccddeeff")
        << QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-192, FIPS-197 C.2")
        << QByteArray("000102030405060708090a0b0c0d0e0f1011121314151617")
        << QByteArray("00112233445566778899aabbccddeeff") << QByteArray("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("AES-256, FIPS-197 C.3")
        << QByteArray("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
        << QByteArray("00112233445566778899aabbccddeeff") << QByteArray("8ea2b7ca516745bfeafc49904b496089");
}

// Encrypts into a separate buffer, decrypts that buffer in place, then encrypts in place. A cipher
// that stored output before it had read its whole input block would fail the last two steps.
void TestFirmwarePackage::aesKnownAnswer()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    const Bytes k = FromHex(key.constData());
    const Bytes p = FromHex(plain.constData());
    zor_aes_context ctx;
    QCOMPARE(zor_aes_set_key(&ctx, k.data(), int(k.size() * 8)), 0);
    // The number of rounds follows from the key length in bytes: 16 / 4 + 6 = 10, 24 gives 12 and
    // 32 gives 14.
    QCOMPARE(ctx.nr, int(k.size() / 4 + 6));

    unsigned char out[16];
    zor_aes_encrypt(&ctx, p.data(), out);
    QCOMPARE(Hex(out, 16), cipher);
    // The context from the single zor_aes_set_key call serves decryption as well as encryption.
    zor_aes_decrypt(&ctx, out, out); // in place
    QCOMPARE(Hex(out, 16), plain);

    unsigned char block[16];
    std::memcpy(block, p.data(), 16);
    zor_aes_encrypt(&ctx, block, block);
    QCOMPARE(Hex(block, 16), cipher);
}

void TestFirmwarePackage::aesRejectsKeySize_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("0") << 0;
    QTest::newRow("64") << 64;
    QTest::newRow("127") << 127;
    QTest::newRow("512") << 512;
    QTest::newRow("negative") << -128;
}

void TestFirmwarePackage::aesRejectsKeySize()
{
    QFETCH(int, bits);
    // The buffer has 64 bytes so that even the 512-bit row would not read past its end if the size
    // were accepted.
    unsigned char key[64] = {1, 2, 3};
    zor_aes_context ctx;
    // A pattern instead of zeros makes a partial write to the context visible. Refusal is reported
    // as 1 here, while the ECB functions return -1.
    std::memset(&ctx, 0xAB, sizeof(ctx));
    QCOMPARE(zor_aes_set_key(&ctx, key, bits), 1);
    zor_aes_context untouched;
    std::memset(&untouched, 0xAB, sizeof(untouched));
    // Comparing raw memory is valid because both structures were filled by memset, padding bytes
    // included.
    QVERIFY(std::memcmp(&ctx, &untouched, sizeof(ctx)) == 0);
}

// The library's ECB functions are compared with OpenSSL over 256 blocks. The fixture obtains its
// key through the library's accessor, so a mismatch points to the cipher and not to a different
// key.
void TestFirmwarePackage::ecbMatchesReference()
{
    const Bytes plain = fwfixture::Payload(4096, 7);
    Bytes out(plain.size());
    // Starts at a value that is no valid length, so a call that forgot to store the length would
    // be noticed.
    int outLen = -1;
    QCOMPARE(firm_aes_encode(plain.data(), out.data(), int(plain.size()), &outLen), 0);
    QCOMPARE(outLen, int(plain.size()));
    QVERIFY(out == fwfixture::EcbEncrypt(plain));

    Bytes back(out.size());
    QCOMPARE(aes_decode(out.data(), back.data(), int(out.size())), 0);
    QVERIFY(back == plain);

    // Input and output may be the same buffer; the result must equal the one from separate
    // buffers.
    Bytes inPlace = plain;
    QCOMPARE(firm_aes_encode(inPlace.data(), inPlace.data(), int(inPlace.size()), &outLen), 0);
    QVERIFY(inPlace == out);
}

void TestFirmwarePackage::ecbRejectsBadArguments()
{
    unsigned char in[32] = {};
    unsigned char out[32];
    std::memset(out, 0x5A, sizeof(out));
    int outLen = 77;

    // Zero length is valid and not an error: the call succeeds and stores 0 as the output length.
    QCOMPARE(firm_aes_encode(in, out, 0, &outLen), 0);
    QCOMPARE(outLen, 0);

    // Set again because the call before stored 0. A refused call must leave the length as well as
    // the output alone.
    outLen = 77;
    QCOMPARE(firm_aes_encode(in, out, 20, &outLen), -1);
    QCOMPARE(outLen, 77);
    for (unsigned char c : out)
        QCOMPARE(int(c), 0x5A);
    QCOMPARE(firm_aes_encode(nullptr, out, 16, &outLen), -1);
    QCOMPARE(firm_aes_encode(in, nullptr, 16, &outLen), -1);
    QCOMPARE(firm_aes_encode(in, out, 16, nullptr), -1);
    QCOMPARE(firm_aes_encode(in, out, -16, &outLen), -1);

    QCOMPARE(aes_decode(in, out, 24), -1);
    QCOMPARE(aes_decode(nullptr, out, 16), -1);
    QCOMPARE(aes_decode(in, out, -16), -1);
    // The buffer was filled once at the top, so this loop covers the refused encode calls after
    // the first loop and the refused decode calls together.
    for (unsigned char c : out)
        QCOMPARE(int(c), 0x5A);
}

// ---- Checksums ----

void TestFirmwarePackage::crc_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("expected");
    // This is the complement of the usual CRC-32 check value 0xCBF43926, since no final XOR is
    // applied.
    QTest::newRow("check value 123456789") << QByteArray("123456789") << 9 << 0xFFFFFFFFu << 0x340BC6D9u;
    QTest::newRow("abc") << QByteArray("abc") << 3 << 0xFFFFFFFFu << 0xCADBBE3Du;
    // Without a byte to process the start value comes back unchanged; a negative length counts as
    // nothing to process and not as an error.
    QTest::newRow("length 0 keeps the start") << QByteArray("abc") << 0 << 0x12345678u << 0x12345678u;
    QTest::newRow("negative length keeps the start") << QByteArray("abc") << -5 << 0xFFFFFFFFu << 0xFFFFFFFFu;
    // Index 0 of the table holds 0, so a zero byte leaves a start value of 0 as it is. This shows
    // that the function does not supply 0xFFFFFFFF by itself.
    QTest::newRow("start 0, one zero byte") << QByteArray(1, '\0') << 1 << 0u << 0u;
}

void TestFirmwarePackage::crc()
{
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    QFETCH(uint, start);
    QFETCH(uint, expected);
    QCOMPARE(mtd_crc32(start, data.constData(), length), expected);
}

// firm_chksum_ex must treat its two pieces as one stream: 300 and 77 bytes give the same checksum
// as the 377 bytes joined.
void TestFirmwarePackage::checksumFunctions()
{
    const Bytes a = fwfixture::Payload(300, 1), b = fwfixture::Payload(77, 2);
    Bytes ab = a;
    ab.insert(ab.end(), b.begin(), b.end());

    unsigned int result = 0;
    QCOMPARE(firm_chksum(ab.data(), int(ab.size()), &result), 0);
    QCOMPARE(result, fwfixture::Jamcrc(ab));
    QCOMPARE(firm_chksum(ab.data(), int(ab.size()), nullptr), -1);

    QCOMPARE(firm_chksum_ex(a.data(), int(a.size()), b.data(), int(b.size()), &result), 0);
    QCOMPARE(result, fwfixture::Jamcrc(ab));
    // A null second piece means there is none, and its length of 99 is ignored. A null first piece
    // is an error, as the next call shows.
    QCOMPARE(firm_chksum_ex(a.data(), int(a.size()), nullptr, 99, &result), 0);
    QCOMPARE(result, fwfixture::Jamcrc(a));
    QCOMPARE(firm_chksum_ex(nullptr, 3, b.data(), int(b.size()), &result), -1);
    QCOMPARE(firm_chksum_ex(a.data(), 3, b.data(), int(b.size()), nullptr), -1);
}

// ---- Description reader ----

void TestFirmwarePackage::hexNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    // Zero is both a value and the answer to malformed text, so a caller cannot tell "0x0" from
    // "zero". repackTypeZeroSelectsNonHexValue shows where this becomes visible.
    QTest::newRow("mixed case digits") << QByteArray("0x1A2b") << 0x1A2B;
    QTest::newRow("upper-case prefix") << QByteArray("0X10") << 16;
    QTest::newRow("prefix only") << QByteArray("0x") << 0;
    QTest::newRow("non-hex digit") << QByteArray("0x1G") << 0;
    QTest::newRow("no prefix") << QByteArray("123") << 0;
    // The value is 2^32 + 1, of which the low 32 bits are kept.
    QTest::newRow("wraps modulo 2^32") << QByteArray("0x100000001") << 1;
    QTest::newRow("top bit set reads negative") << QByteArray("0xFFFFFFFF") << -1;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("trailing space") << QByteArray("0x10 ") << 0;
}

void TestFirmwarePackage::hexNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(strHex2dec(text.constData()), expected);
}

void TestFirmwarePackage::nthOccurrence()
{
    const char text[] = "aaaa";
    // The index starts at 0 and matches do not overlap: the search goes on behind the previous
    // match, so "aaaa" holds "aa" at offsets 0 and 2 and has no third match. An overlapping search
    // would return offset 1 for the second.
    QCOMPARE(strstrEx(text, "aa", 0), text);
    QCOMPARE(strstrEx(text, "aa", 1), text + 2);
    QVERIFY(strstrEx(text, "aa", 2) == nullptr);
    QVERIFY(strstrEx(text, "aa", 0xFFFFFFFFu) == nullptr);
    QVERIFY(strstrEx(nullptr, "aa", 0) == nullptr);
    QVERIFY(strstrEx(text, nullptr, 0) == nullptr);
}

// count is what find_key_value_num must return, n the number of values requested from
// find_key_value, and result its answer. The values column is compared only for rows whose result
// is 1.
void TestFirmwarePackage::keyValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("values");

    const QByteArray two("dev_type=0x1;0x2;\nVERSION=0x5;\n");
    QTest::newRow("two values") << two << QByteArray("dev_type") << 2 << 2 << 1
                                << QStringList{"0x1", "0x2"};
    // All or nothing: with two values present, a request for three fails instead of delivering
    // two.
    QTest::newRow("fewer values than asked") << two << QByteArray("dev_type") << 2 << 3 << 0 << QStringList();
    QTest::newRow("second line") << two << QByteArray("VERSION") << 1 << 1 << 1 << QStringList{"0x5"};
    // A list needs a newline to end it. Without one it counts as empty, even though the text has a
    // semicolon.
    QTest::newRow("no newline at all") << QByteArray("key=a;b") << QByteArray("key") << 0 << 1 << 0
                                       << QStringList();
    // A semicolon closes a value, so "b" is not counted. Two semicolons in a row close an empty
    // value, which does count, as the next row shows.
    QTest::newRow("text after the last semicolon") << QByteArray("key=a;b\n") << QByteArray("key") << 1
                                                   << 1 << 1 << QStringList{"a"};
    QTest::newRow("empty values") << QByteArray("a=;;\n") << QByteArray("a") << 2 << 2 << 1
                                  << QStringList{"", ""};
    QTest::newRow("empty list") << QByteArray("key=\n") << QByteArray("key") << 0 << 1 << 0 << QStringList();
    QTest::newRow("missing key") << two << QByteArray("package") << 0 << 1 << 0 << QStringList();
    QTest::newRow("list ends at the newline") << QByteArray("key=a;\nb;\n") << QByteArray("key") << 1 << 2
                                              << 0 << QStringList();
    // The key is found as plain text and need not start a line, so "key" matches inside "xkey" and
    // the earlier line wins. A key that ends another key is therefore affected by the order of the
    // lines.
    QTest::newRow("matches inside a longer key") << QByteArray("xkey=1;\nkey=2;\n") << QByteArray("key") << 1
                                                 << 1 << 1 << QStringList{"1"};
    // 30 characters is the longest key accepted. With 31 both functions answer 0, as if the key
    // were missing.
    const QByteArray key30(30, 'k'), key31(31, 'k');
    QTest::newRow("key of 30 characters") << QByteArray(key30 + "=v;\n") << key30 << 1 << 1 << 1
                                          << QStringList{"v"};
    QTest::newRow("key of 31 characters refused") << QByteArray(key31 + "=v;\n") << key31 << 0 << 1 << 0
                                                  << QStringList();
    // 31 characters is the longest value that can be fetched. One of 32 is still counted, so the
    // two functions disagree here: the count is 1, but fetching it fails.
    const QByteArray value31(31, 'v'), value32(32, 'v');
    QTest::newRow("value of 31 characters") << QByteArray("k=" + value31 + ";\n") << QByteArray("k") << 1
                                            << 1 << 1 << QStringList{QString(value31)};
    QTest::newRow("value of 32 characters refused") << QByteArray("k=" + value32 + ";\n") << QByteArray("k")
                                                    << 1 << 1 << 0 << QStringList();
}

void TestFirmwarePackage::keyValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(int, count);
    QFETCH(int, n);
    QFETCH(int, result);
    QFETCH(QStringList, values);

    QCOMPARE(find_key_value_num(text.constData(), key.constData()), count);

    // One slot more than asked, to see that nothing is written past n.
    std::vector<char> slotBuf(size_t(n + 1) * ANALYSE_SLOT_SIZE, '#');
    // The function takes an array of fixed-size slots; the cast gives the flat buffer that shape,
    // with typed[n] as the guard slot.
    auto *typed = reinterpret_cast<char(*)[ANALYSE_SLOT_SIZE]>(slotBuf.data());
    QCOMPARE(find_key_value(text.constData(), key.constData(), typed, unsigned(n)), result);
    if (result == 1) {
        for (int i = 0; i < n; ++i)
            QCOMPARE(QString(typed[i]), values.at(i));
    }
    // The guard is checked for failed requests too, so a refusal may not have written past the
    // slots it was given either.
    for (int i = 0; i < ANALYSE_SLOT_SIZE; ++i)
        QCOMPARE(typed[n][i], '#');
}

void TestFirmwarePackage::keyValuesNullArguments()
{
    char slot[1][ANALYSE_SLOT_SIZE];
    QCOMPARE(find_key_value_num(nullptr, "k"), 0);
    QCOMPARE(find_key_value_num("k=1;\n", nullptr), 0);
    QCOMPARE(find_key_value(nullptr, "k", slot, 1), 0);
    QCOMPARE(find_key_value("k=1;\n", nullptr, slot, 1), 0);
    QCOMPARE(find_key_value("k=1;\n", "k", nullptr, 1), 0);
    // Asking for no values is a failure, not a trivial success.
    QCOMPARE(find_key_value("k=1;\n", "k", slot, 0), 0);
}

// ---- Package key setting ----

void TestFirmwarePackage::packageKeySetting_data()
{
    // The settings file is created by kind: "none" leaves the path missing, "regular" writes the
    // ini text and "fifo" makes a named pipe.
    QTest::addColumn<QString>("file"); // none, regular or fifo
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("keyHex");

    const QByteArray other("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    const QByteArray zero(64, '0');
    // A missing file or entry is normal and selects the default key with result 0. Only an entry
    // that is present but malformed, or a path that is no regular file, gives -1.
    QTest::newRow("no settings file") << "none" << QByteArray() << 0 << QByteArray(kDefaultKeyHex);
    QTest::newRow("no entry") << "regular" << QByteArray("[General]\nLanguage=1\n") << 0
                              << QByteArray(kDefaultKeyHex);
    QTest::newRow("entry in another group") << "regular" << QByteArray("[Other]\nKey=" + other + "\n") << 0
                                            << QByteArray(kDefaultKeyHex);
    QTest::newRow("entry set") << "regular" << QByteArray("[Package]\nKey=" + other + "\n") << 0 << other;
    // Blanks around the equals sign, quotes around the value and a carriage return at the line's
    // end must not become part of the key.
    QTest::newRow("entry quoted, CRLF") << "regular" << QByteArray("[Package]\r\nKey = \"" + other + "\"\r\n") << 0
                                        << other;
    QTest::newRow("too short") << "regular" << QByteArray("[Package]\nKey=abcd\n") << -1 << zero;
    QTest::newRow("not hex") << "regular" << QByteArray("[Package]\nKey=" + QByteArray(64, 'g') + "\n") << -1
                             << zero;
    // A settings file that is no file: refused at once, never waited on.
    QTest::newRow("named pipe without writer") << "fifo" << QByteArray() << -1 << zero;
}

void TestFirmwarePackage::packageKeySetting()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, ini);
    QFETCH(int, result);
    QFETCH(QByteArray, keyHex);

    const QString path = Path(FIRM_SETTINGS_FILE);
    if (file == "regular") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    } else if (file == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    unsigned char key[FIRM_PACKAGE_KEY_SIZE];
    // The fill equals none of the expected keys, so a call that left the buffer unwritten would
    // fail the comparison, on the refusal rows as well.
    std::memset(key, 0x77, sizeof(key));
    int nRead = 1;
    {
        // The watchdog's scope encloses just the call under test. Stop() is evaluated before the
        // results are compared, so a blocked call is reported as such and not as a wrong key.
        FifoWatchdog watchdog(path);
        nRead = firm_package_key_from_file(QFile::encodeName(path).constData(), key);
        QVERIFY2(watchdog.Stop(), "blocked on the settings file");
    }
    QCOMPARE(nRead, result);
    QCOMPARE(Hex(key, sizeof(key)), keyHex);
}

// ---- Listing ----

void TestFirmwarePackage::listsThreeModelExample()
{
    // The groups have two models and one, which gives three records. Types and names are paired by
    // position: the second tag of the first group goes with the second value of its dev_type line.
    const std::string path = PathStd("combined.dav");
    QVERIFY(fwfixture::WriteFile(path, fwfixture::BuildCombined(fwfixture::ThreeModelExample())));

    _DEV_TYPE_ records[4];
    // The fill shows which records were written: the fourth must keep 0x55555555 because there are
    // only three models.
    std::memset(records, 0x55, sizeof(records));
    QCOMPARE(extract_dev_type(path.c_str(), records, 4), 3u);
    QCOMPARE(records[0].dev_type, 0x10u);
    QCOMPARE(QByteArray(records[0].model), QByteArray("JA-A"));
    QCOMPARE(records[1].dev_type, 0x11u);
    QCOMPARE(QByteArray(records[1].model), QByteArray("JA-B"));
    QCOMPARE(records[2].dev_type, 0x20u);
    QCOMPARE(QByteArray(records[2].model), QByteArray("JA-C"));
    QCOMPARE(int(records[0].model[31]), 0); // field cleared behind the name
    QCOMPARE(records[3].dev_type, 0x55555555u);

    // With no array and a capacity of 0 the call just counts, which allows a caller to size its
    // array first.
    QCOMPARE(extract_dev_type(path.c_str(), nullptr, 0), 3u);

    std::memset(records, 0x55, sizeof(records));
    // The return value is the number of models found and not the number stored: with room for one
    // record it is still 3, and the second record stays untouched.
    QCOMPARE(extract_dev_type(path.c_str(), records, 1), 3u);
    QCOMPARE(records[0].dev_type, 0x10u);
    QCOMPARE(records[1].dev_type, 0x55555555u);

    // A missing path or file yields 0, the same answer as for a package that lists nothing.
    QCOMPARE(extract_dev_type(nullptr, records, 4), 0u);
    QCOMPARE(extract_dev_type(PathStd("missing.dav").c_str(), records, 4), 0u);
}

void TestFirmwarePackage::listManyTagsOfOneLine()
{
    // Every tag is served by the first dev_type line after it, so a long run
    // of tags before one line lists one record per tag, all of that line.
    const int tags = 20000;
    // Each tag takes 6 bytes, so the last line lies about 120 KB behind the first tag. A reader
    // that rescanned from every tag would walk some 1.2 GB (20000 times 60 KB on average). No time
    // is asserted; such a reader would show as a slow test.
    std::string text;
    text.reserve(size_t(tags) * 6 + 400);
    for (int i = 0; i < tags; ++i)
        text += "[JA-x]";
    text += "\ndev_type=0x7;\n" + Keys("package=p;\np=fw.bin;\n");
    const std::string path = PathStd("combined.dav");
    QVERIFY(fwfixture::WriteFile(path, fwfixture::BuildCombinedFromText(text, {{"fw.bin", fwfixture::Payload(16, 1)}})));

    // The one extra record stays zero and shows that nothing is stored behind the last tag.
    std::vector<_DEV_TYPE_> records(size_t(tags) + 1);
    std::memset(records.data(), 0, records.size() * sizeof(_DEV_TYPE_));
    QCOMPARE(extract_dev_type(path.c_str(), records.data(), unsigned(records.size())), unsigned(tags));
    QCOMPARE(records[size_t(tags) - 1].dev_type, 0x7u);
    QCOMPARE(QByteArray(records[size_t(tags) - 1].model), QByteArray("JA-x"));
    QCOMPARE(records[size_t(tags)].dev_type, 0u);

    // The same for the section search of repack over many "dev_type" words.
    std::string words = "[JA-A]\n";
    // These words lack the equals sign, so they are no key lines and the search must pass over
    // 20000 of them to reach the real one.
    for (int i = 0; i < tags; ++i)
        words += "dev_type ";
    words += "\ndev_type=0x10;\n" + Keys("package=p;\np=fw.bin;\n");
    QVERIFY(fwfixture::WriteFile(path, fwfixture::BuildCombinedFromText(words, {{"fw.bin", fwfixture::Payload(16, 1)}})));
    QCOMPARE(repack(path.c_str(), 0x10, PathStd("single.dav").c_str()), 1);
}

void TestFirmwarePackage::listRefusals_data()
{
    QTest::addColumn<Bytes>("file");

    // Packages differ from a valid one in a single respect per row, so that a refusal can be
    // traced to that respect.
    const std::vector<fwfixture::Entry> blob = {{"fw.bin", fwfixture::Payload(32, 9)}};
    const std::string ab = "[JA-A][JA-B]\ndev_type=0x10;0x11;\n" + Keys("package=p;\np=fw.bin;\n");

    // The container is well formed but has no "model.bin" entry, hence no description to list
    // from.
    QTest::newRow("single-device package")
        << fwfixture::BuildContainer(blob, fwfixture::Header());
    // One unusable tag at the end voids the whole listing; the two good models before it are not
    // returned.
    QTest::newRow("last tag without a dev_type line")
        << fwfixture::BuildCombinedFromText(ab + "[JA-D]\n", blob);
    QTest::newRow("tag without a closing bracket")
        << fwfixture::BuildCombinedFromText("[JA-A\ndev_type=0x10;\n" + Keys("package=p;\np=fw.bin;\n"), blob);
    // "JA-" and 29 more characters make 32, one more than the model field can hold together with
    // its terminating NUL.
    QTest::newRow("model name of 32 characters")
        << fwfixture::BuildCombinedFromText("[JA-" + std::string(29, 'X') + "]\ndev_type=0x10;\n" +
                                                Keys("package=p;\np=fw.bin;\n"),
                                            blob);
    // The eleven types run from 0x10 to 0x19 and then 0x20. They are valid numbers, so what is
    // refused is their count: a header has room for ten.
    std::string tags, types;
    for (int i = 0; i < 11; ++i) {
        tags += "[JA-" + std::to_string(i) + "]";
        types += "0x" + std::to_string(10 + i) + ";";
    }
    QTest::newRow("eleven device types in one section")
        << fwfixture::BuildCombinedFromText(tags + "\ndev_type=" + types + "\n" + Keys("package=p;\np=fw.bin;\n"),
                                            blob);
}

void TestFirmwarePackage::listRefusals()
{
    QFETCH(Bytes, file);
    const std::string path = PathStd("combined.dav");
    QVERIFY(fwfixture::WriteFile(path, file));
    _DEV_TYPE_ records[16];
    QCOMPARE(extract_dev_type(path.c_str(), records, 16), 0u);
    // The counting call must refuse the same files, or a caller would size an array for a listing
    // that then fails.
    QCOMPARE(extract_dev_type(path.c_str(), nullptr, 0), 0u);
}

// ---- Repacking ----

void TestFirmwarePackage::repackGroup_data()
{
    // The group column is an index into ThreeModelExample(). Asking for either type of the first
    // group must produce the same complete group, with both types in the header.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("group");
    QTest::newRow("first type of the first group") << 0x10 << 0;
    QTest::newRow("second type of the first group") << 0x11 << 0;
    QTest::newRow("second group") << 0x20 << 1;
}

// Repacks one group and checks the result field by field against the group it came from. Parsing
// is done by the fixture, and the library's own checker is asked only at the end, so it cannot
// vouch for its own mistakes.
void TestFirmwarePackage::repackGroup()
{
    QFETCH(int, type);
    QFETCH(int, group);
    const auto groups = fwfixture::ThreeModelExample();
    const fwfixture::Group &g = groups[size_t(group)];
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildCombined(groups)));

    QCOMPARE(repack(in.c_str(), type, out.c_str()), 1);
    bool ok = false;
    const Bytes file = fwfixture::ReadFile(out, &ok);
    QVERIFY(ok);
    const fwfixture::ParsedPackage p = fwfixture::ParsePackage(file);
    QVERIFY2(p.valid, p.error.c_str());

    // The header counts as three entries of 128 bytes: two packages give (2 + 3) * 128 = 640.
    const uint32_t hlen = uint32_t(g.packages.size() + 3) * 128;
    QCOMPARE(p.magic, std::string("QTRW"));
    QCOMPARE(p.count, uint32_t(g.packages.size()));
    QCOMPARE(p.headerLength, hlen);
    QCOMPARE(p.totalLength, uint32_t(file.size()));
    // The checksum starts at byte 8, behind the magic and the checksum field itself, and is taken
    // over the decrypted region.
    QCOMPARE(p.headerCrc, fwfixture::Jamcrc(p.plainHeaderRegion.data() + 8, hlen - 8));
    QCOMPARE(p.fixedText, std::string("quorvantel"));
    QCOMPARE(p.compileDate, uint32_t(std::stoul(g.compileDate, nullptr, 16)));
    QCOMPARE(p.version, uint32_t(std::stoul(g.version, nullptr, 16)));
    // Slots behind the group's last model must be zero.
    for (size_t i = 0; i < 10; ++i)
        QCOMPARE(p.devTypes[i], i < g.models.size() ? g.models[i].type : 0u);
    // The first letter of a description value is dropped: "P3A1" is stored as the three bytes
    // "3A1".
    const std::string values[6] = {g.platForm, g.flashSize, g.memSize, g.majorType, g.minorType, g.langClass};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(p.codes[i], values[i].substr(1, 3));
    // Nothing but the header fields may be set in the header region.
    for (size_t i = 74; i < 128; ++i)
        QCOMPARE(int(p.plainHeaderRegion[i]), 0);
    for (size_t i = 274; i < 384; ++i)
        QCOMPARE(int(p.plainHeaderRegion[i]), 0);

    // Exactly the group's packages, in the order of its package line, back to
    // back behind the header region.
    QCOMPARE(p.entries.size(), g.packages.size());
    // BuildCombined stores the entries in reverse order of use, so copying them in table order
    // would fail here.
    uint32_t offset = hlen;
    for (size_t i = 0; i < g.packages.size(); ++i) {
        const fwfixture::ParsedEntry &e = p.entries[i];
        QCOMPARE(e.name, g.packages[i].entry);
        QCOMPARE(e.offset, offset);
        QCOMPARE(e.length, uint32_t(g.packages[i].data.size()));
        const Bytes data = fwfixture::EntryData(file, e);
        QVERIFY(data == g.packages[i].data);
        QCOMPARE(e.crc, fwfixture::Jamcrc(data));
        offset += e.length;
    }
    // The running offset must end exactly at the file's end, which rules out trailing bytes.
    QCOMPARE(size_t(offset), file.size());

    // Only the newly written file is left beside the input.
    QCOMPARE(DirEntries(), (QStringList{"combined.dav", "single.dav"}));
    QCOMPARE(firm_check_package(out.c_str(), type), 1);
}

// Checks the layout with literal numbers, so an error shared by the formulas of repackGroup and
// the library would still show. The second offset, 640 + 1000 = 1640, is no multiple of 16:
// entries are not aligned.
void TestFirmwarePackage::repackLayoutOfTwoPackages()
{
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildCombined(fwfixture::ThreeModelExample())));
    QCOMPARE(repack(in.c_str(), 0x11, out.c_str()), 1);
    const Bytes file = fwfixture::ReadFile(out);
    const fwfixture::ParsedPackage p = fwfixture::ParsePackage(file);
    QVERIFY(p.valid);
    QCOMPARE(p.headerLength, 640u);
    QCOMPARE(p.entries.size(), size_t(2));
    QCOMPARE(p.entries[0].offset, 640u);
    QCOMPARE(p.entries[0].length, 1000u);
    QCOMPARE(p.entries[1].offset, 1640u);
    QCOMPARE(p.entries[1].length, 24u);
    QCOMPARE(p.totalLength, 1664u);
    QCOMPARE(file.size(), size_t(1664));
    QCOMPARE(p.devTypes[0], 0x10u);
    QCOMPARE(p.devTypes[1], 0x11u);
    QCOMPARE(p.devTypes[2], 0u);
}

void TestFirmwarePackage::repackKeyFromLaterSection()
{
    // The first section lacks LANG_CLASS; the lookup runs on into the next.
    const std::vector<fwfixture::Entry> entries = {{"a.bin", fwfixture::Payload(48, 1)},
                                                   {"c.bin", fwfixture::Payload(16, 2)}};
    const std::string text = "[JA-A]\ndev_type=0x10;\npackage=p;\np=a.bin;\nPLAT_FORM=P3A1;\nFLASHSIZE=F016;\n"
                             "MEMSIZE=M512;\nMAJOR_TYPE=A001;\nMINOR_TYPE=B002;\nCOMPILE_DATE=0x1;\nVERSION=0x2;\n"
                             "[JA-C]\ndev_type=0x20;\n" +
                             Keys("package=p;\np=c.bin;\n");
    // The text has a single LANG_CLASS line, the one from Keys() in the second section, so find()
    // cannot hit the wrong one. "LANG_CLASS=L0EN" has 15 characters, and the new value makes the
    // origin of the code recognisable.
    std::string later = text;
    later.replace(later.find("LANG_CLASS=L0EN"), 15, "LANG_CLASS=LXYZ");
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildCombinedFromText(later, entries)));
    QCOMPARE(repack(in.c_str(), 0x10, out.c_str()), 1);
    const fwfixture::ParsedPackage p = fwfixture::ParsePackage(fwfixture::ReadFile(out));
    QVERIFY(p.valid);
    QCOMPARE(p.codes[5], std::string("XYZ"));
    QCOMPARE(p.entries.size(), size_t(1));
    QCOMPARE(p.entries[0].name, std::string("a.bin"));
    // VERSION is present in both sections; 2 comes from the section's own line and not from
    // 0x01020003 in the next. The lookup moves on only when the key is missing.
    QCOMPARE(p.version, 2u);
}

// "zero" is no hex number and reads as 0, the same as the requested type, so that section is
// selected. The header of the result then carries 0 as its device type.
void TestFirmwarePackage::repackTypeZeroSelectsNonHexValue()
{
    const std::vector<fwfixture::Entry> entries = {{"a.bin", fwfixture::Payload(48, 1)},
                                                   {"z.bin", fwfixture::Payload(32, 2)}};
    const std::string text = "[JA-A]\ndev_type=0x10;\n" + Keys("package=p;\np=a.bin;\n") +
                             "[JA-Z]\ndev_type=zero;\n" + Keys("package=q;\nq=z.bin;\n");
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildCombinedFromText(text, entries)));
    QCOMPARE(repack(in.c_str(), 0, out.c_str()), 1);
    const fwfixture::ParsedPackage p = fwfixture::ParsePackage(fwfixture::ReadFile(out));
    QVERIFY(p.valid);
    QCOMPARE(p.entries.size(), size_t(1));
    QCOMPARE(p.entries[0].name, std::string("z.bin"));
    QCOMPARE(p.devTypes[0], 0u);
}

void TestFirmwarePackage::repackRefusals_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<int>("type");

    using fwfixture::BuildCombinedFromText;
    using fwfixture::Entry;
    // Rows start from this example or from okText further down, change one thing and ask for a
    // type that would otherwise be found, except for the row about an unlisted type.
    const Bytes example = fwfixture::BuildCombined(fwfixture::ThreeModelExample());
    const std::vector<Entry> blob = {{"fw.bin", fwfixture::Payload(64, 9)}};
    const std::string tag = "[JA-A]\ndev_type=0x10;\n";

    QTest::newRow("device type not listed") << example << 0x30;
    QTest::newRow("single-device package") << fwfixture::BuildContainer(blob) << 0x10;
    // 200 bytes are less than the 384 of a header, though the bytes present are genuine.
    QTest::newRow("shorter than a header") << Bytes(example.begin(), example.begin() + 200) << 0x10;
    QTest::newRow("empty file") << Bytes() << 0x10;
    {
        fwfixture::Header h;
        h.magic = "QTRX";
        QTest::newRow("wrong magic") << fwfixture::BuildContainer({{"model.bin", Bytes(16)}}, h) << 0x10;
    }
    const std::string okText = tag + Keys("package=p;\np=fw.bin;\n");
    // 0 denies the two entries that exist, and the others claim far more than the file holds.
    // 0x02000001 times 128 is 2^32 + 128, so a size computed in 32 bits would shrink to 128 and
    // seem to fit.
    for (int64_t count : {int64_t(0), int64_t(0xFFFFFFFF), int64_t(0x02000001), int64_t(8193)}) {
        fwfixture::Header h;
        h.countOverride = count;
        std::vector<Entry> entries = blob;
        entries.push_back({"model.bin", fwfixture::DescriptionEntry(okText)});
        QTest::newRow(qPrintable(QString("entry count %1").arg(count)))
            << fwfixture::BuildContainer(entries, h) << 0x10;
    }
    {
        Bytes file = BuildCombinedFromText(okText, blob);
        // The description is the last entry, so dropping one byte cuts into it while the table
        // still states its full length.
        QTest::newRow("file truncated inside the description") << Bytes(file.begin(), file.end() - 1) << 0x10;
        const Bytes full = BuildCombinedFromText(okText, {{"fw.bin", fwfixture::Payload(64, 9)}});
        // Keeps the header, both table entries and ten of the 64 data bytes.
        Bytes cut(full.begin(), full.begin() + 384 + 2 * 128 + 10);
        QTest::newRow("file truncated inside the data") << cut << 0x10;
    }
    {
        // Package data placed last and cut short: the repacked CRC would be
        // computed over missing bytes.
        std::vector<fwfixture::Group> groups = fwfixture::ThreeModelExample();
        Bytes file = fwfixture::BuildCombined(groups);
        // The reversed table order puts u-boot-ab.bin last, and that belongs to the group of type
        // 0x10. The five missing bytes therefore hit a package that the request needs.
        file.resize(file.size() - 5);
        QTest::newRow("last entry passes the end of the file") << file << 0x10;
    }
    {
        Bytes desc = fwfixture::DescriptionEntry(okText);
        // The table states the true length of 4 bytes beyond a whole block, so bounds and CRC
        // agree and the odd length alone is at fault.
        desc.resize(desc.size() + 4);
        QTest::newRow("description length not a multiple of 16")
            << fwfixture::BuildContainer({blob[0], {"model.bin", desc}}) << 0x10;
    }
    QTest::newRow("description names a missing entry")
        << BuildCombinedFromText(tag + Keys("package=p;\np=nothere.bin;\n"), blob) << 0x10;
    // The package line names "q", but no line says which entry holds it.
    QTest::newRow("package key missing") << BuildCombinedFromText(tag + Keys("package=p;q;\np=fw.bin;\n"), blob)
                                         << 0x10;
    QTest::newRow("no package line") << BuildCombinedFromText(tag + Keys(""), blob) << 0x10;
    {
        // There is just one section, so the search that continues into later ones, as in
        // repackKeyFromLaterSection, finds nothing either.
        std::string noLang = okText;
        noLang.erase(noLang.find("LANG_CLASS"), std::string("LANG_CLASS=L0EN;\n").size());
        QTest::newRow("LANG_CLASS missing everywhere") << BuildCombinedFromText(noLang, blob) << 0x10;
        std::string noVersion = okText;
        noVersion.erase(noVersion.find("VERSION"), std::string("VERSION=0x01020003;\n").size());
        QTest::newRow("VERSION missing everywhere") << BuildCombinedFromText(noVersion, blob) << 0x10;
    }
    {
        // The requested 0x10 is the first of the eleven, so finding it early must not hide that
        // the list is too long.
        std::string types;
        for (int i = 0; i < 11; ++i)
            types += "0x" + std::to_string(10 + i) + ";";
        QTest::newRow("eleven device types")
            << BuildCombinedFromText("[JA-A]\ndev_type=" + types + "\n" + Keys("package=p;\np=fw.bin;\n"), blob)
            << 0x10;
        std::string pkgs, lines;
        // The eleven packages share one entry; the limit concerns the packages of a group and not
        // the entries of the table.
        for (int i = 0; i < 11; ++i) {
            pkgs += "p" + std::to_string(i) + ";";
            lines += "p" + std::to_string(i) + "=fw.bin;\n";
        }
        QTest::newRow("eleven packages") << BuildCombinedFromText(tag + Keys("package=" + pkgs + "\n" + lines), blob)
                                         << 0x10;
    }
    {
        const std::string longName(32, 'n');
        // The description does not use this entry. A name that fills its field without a NUL makes
        // the package refused all the same.
        QTest::newRow("entry name of 32 characters without NUL")
            << BuildCombinedFromText(okText, {{longName, fwfixture::Payload(16, 1)}, blob[0]}) << 0x10;
        const std::string name31(31, 'e');
        const std::string pkg31(31, 'p');
        // As a value 31 characters still fit, but the name is then looked up as a key, where 30 is
        // the limit.
        QTest::newRow("package name of 31 characters")
            << BuildCombinedFromText(tag + Keys("package=" + pkg31 + ";\n" + pkg31 + "=fw.bin;\n"), blob) << 0x10;
        QTest::newRow("entry value of 32 characters")
            << BuildCombinedFromText(tag + Keys("package=p;\np=" + std::string(32, 'e') + ";\n"), blob) << 0x10;
    }
    {
        // "model.bin.old" begins with the description's name but is not it.
        Bytes desc = fwfixture::DescriptionEntry(okText);
        QTest::newRow("only a longer description name") << fwfixture::BuildContainer({blob[0], {"model.bin.old", desc}})
                                                        << 0x10;
    }
}

// A refusal must return 0, leave neither an output nor a temporary file in the directory, and not
// change the input.
void TestFirmwarePackage::repackRefusals()
{
    QFETCH(Bytes, file);
    QFETCH(int, type);
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, file));
    QCOMPARE(repack(in.c_str(), type, out.c_str()), 0);
    QCOMPARE(DirEntries(), QStringList{"combined.dav"});
    QVERIFY(fwfixture::ReadFile(in) == file);
}

void TestFirmwarePackage::blockSizeLimit_data()
{
    QTest::addColumn<bool>("inDescription");
    QTest::addColumn<int>("extra");
    // The oversized rows add 16 bytes and not 1, so the length stays a whole number of cipher
    // blocks and only the size can be the reason for refusal.
    QTest::newRow("package of 20 MiB") << false << 0;
    QTest::newRow("package of 20 MiB + 16") << false << 16;
    QTest::newRow("description of 20 MiB + 16") << true << 16;
}

void TestFirmwarePackage::blockSizeLimit()
{
    QFETCH(bool, inDescription);
    QFETCH(int, extra);
    const size_t size = FIRM_MAX_DATA_SIZE + size_t(extra);
    const std::string text = "[JA-A]\ndev_type=0x10;\n" + Keys("package=p;\np=fw.bin;\n");
    Bytes package = fwfixture::Payload(64, 1);
    Bytes description = fwfixture::DescriptionEntry(text);
    // Encrypted directly because DescriptionEntry pads just to the next block. The NULs behind the
    // text make the entry large while its content stays valid.
    if (inDescription) {
        Bytes plain(text.begin(), text.end());
        plain.resize(size, 0);
        description = fwfixture::EcbEncrypt(plain);
    } else {
        package.resize(size, 0x3C);
    }
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildContainer({{"fw.bin", package}, {"model.bin", description}})));

    const bool fits = extra == 0;
    // Listing reads the description and is unaffected by the size of the package data, so a
    // package that is too large still lists its model while repack refuses it.
    QCOMPARE(extract_dev_type(in.c_str(), nullptr, 0), fits || !inDescription ? 1u : 0u);
    QCOMPARE(repack(in.c_str(), 0x10, out.c_str()), fits ? 1 : 0);
    QCOMPARE(QFile::exists(Path("single.dav")), fits);
}

// Writing over the input would destroy the source of the copy, so the two must be different files
// and not just different paths.
void TestFirmwarePackage::repackRefusesOutputOverInput()
{
    const Bytes combined = fwfixture::BuildCombined(fwfixture::ThreeModelExample());
    const std::string in = PathStd("combined.dav");
    QVERIFY(fwfixture::WriteFile(in, combined));
    QCOMPARE(repack(in.c_str(), 0x10, in.c_str()), 0);
    QVERIFY(fwfixture::ReadFile(in) == combined);

    const std::string link = PathStd("link.dav"), hard = PathStd("hard.dav");
    // Both links have names of their own but lead to the same file, so comparing the path texts
    // would not notice them.
    QCOMPARE(::symlink(in.c_str(), link.c_str()), 0);
    QCOMPARE(::link(in.c_str(), hard.c_str()), 0);
    QCOMPARE(repack(in.c_str(), 0x10, link.c_str()), 0);
    QCOMPARE(repack(in.c_str(), 0x10, hard.c_str()), 0);
    // The reverse case: the input is reached through the link and the output is the real file.
    QCOMPARE(repack(link.c_str(), 0x10, in.c_str()), 0);
    QVERIFY(fwfixture::ReadFile(in) == combined);
    // The input and its two links; a leftover temporary file would make it four.
    QCOMPARE(DirEntries().size(), 3);
}

// The existing output may be replaced only by a finished package. Until then a failure, whatever
// its cause, must leave the old content in place.
void TestFirmwarePackage::repackKeepsExistingOutputOnFailure()
{
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildCombined(fwfixture::ThreeModelExample())));
    const Bytes old = {'o', 'l', 'd'};
    QVERIFY(fwfixture::WriteFile(out, old));

    QCOMPARE(repack(in.c_str(), 0x30, out.c_str()), 0);
    QVERIFY(fwfixture::ReadFile(out) == old);

    // An output that cannot be created fails like a bad request. The group itself is valid, as the
    // last call with the same type shows.
    QCOMPARE(repack(in.c_str(), 0x20, PathStd("no/such/dir/single.dav").c_str()), 0);
    QCOMPARE(repack(in.c_str(), 0x20, ""), 0);
    QCOMPARE(repack(in.c_str(), 0x20, nullptr), 0);
    QCOMPARE(repack(nullptr, 0x20, out.c_str()), 0);
    QCOMPARE(DirEntries(), (QStringList{"combined.dav", "single.dav"}));

    QCOMPARE(repack(in.c_str(), 0x20, out.c_str()), 1);
    QVERIFY(fwfixture::ParsePackage(fwfixture::ReadFile(out)).valid);
}

void TestFirmwarePackage::repackFailedWriteLeavesNothing()
{
    // A file size limit makes the write of the 1664-byte package fail part
    // way, as a full disk would.
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    const Bytes combined = fwfixture::BuildCombined(fwfixture::ThreeModelExample());
    QVERIFY(fwfixture::WriteFile(in, combined));

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of this signal ends the process. Ignored, the limit makes the write fail
    // with an error that repack can handle.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lies below the 1664 bytes of the result, so the write begins and then stops. Only the soft
    // limit changes, which is why it can be raised again.
    small.rlim_cur = 1000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int rc = repack(in.c_str(), 0x11, out.c_str());
    // Limit and signal handler are restored before the first check, because a failing QCOMPARE
    // leaves the function at once and would pass the limit on to later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QCOMPARE(rc, 0);
    QCOMPARE(DirEntries(), QStringList{"combined.dav"});
}

void TestFirmwarePackage::checkPackage()
{
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildCombined(fwfixture::ThreeModelExample())));
    QCOMPARE(repack(in.c_str(), 0x11, out.c_str()), 1);
    const Bytes good = fwfixture::ReadFile(out);

    // The package was repacked for 0x11, yet it carries both types of its group and must pass for
    // either.
    QCOMPARE(firm_check_package_buffer(good.data(), good.size(), 0x10), 1);
    QCOMPARE(firm_check_package_buffer(good.data(), good.size(), 0x11), 1);
    QCOMPARE(firm_check_package_buffer(good.data(), good.size(), 0x20), 0);
    // The unused type slots of the header hold 0, but that must not make the package match a
    // request for type 0.
    QCOMPARE(firm_check_package_buffer(good.data(), good.size(), 0), 0);

    Bytes bad = good;
    // Offset 700 lies in the first package, which occupies bytes 640 to 1639, so the CRC of that
    // entry must catch it.
    bad[700] ^= 1; // inside the first package's data
    QCOMPARE(firm_check_package_buffer(bad.data(), bad.size(), 0x10), 0);
    bad = good;
    // One changed cipher bit garbles its whole 16-byte block, here bytes 496 to 511. They lie
    // behind the fields of the first entry, so it is the header CRC that has to reveal the damage.
    bad[500] ^= 1; // inside the encrypted entry table
    QCOMPARE(firm_check_package_buffer(bad.data(), bad.size(), 0x10), 0);
    // A single missing byte at the end contradicts the stored total length and the last entry's
    // range.
    QCOMPARE(firm_check_package_buffer(good.data(), good.size() - 1, 0x10), 0);
    QCOMPARE(firm_check_package_buffer(good.data(), 100, 0x10), 0);

    // A combined package is not what a camera takes.
    const Bytes combined = fwfixture::ReadFile(in);
    QCOMPARE(firm_check_package_buffer(combined.data(), combined.size(), 0x10), 0);
    QCOMPARE(firm_check_package(PathStd("missing.dav").c_str(), 0x10), 0);
}

void TestFirmwarePackage::smallFunctions()
{
    unsigned char in[16] = {}, out[16] = {};
    // These calls return 0, be it for the last argument of 1 or for a null input or output buffer.
    QCOMPARE(prase_firm(in, 16, out, 0, 1), 0);
    QCOMPARE(prase_firm(nullptr, 16, out, 0, 0), 0);
    QCOMPARE(prase_firm(in, 16, nullptr, 0, 0), 0);

    char version[8];
    std::memset(version, '#', sizeof(version));
    // "V1.0.0" has six characters and a size of 6 suffices: the text is written without a
    // terminating NUL, as the two untouched marks show. A caller that wants a string must add the
    // NUL.
    QCOMPARE(get_lib_version(version, 6), 0);
    QCOMPARE(QByteArray(version, 8), QByteArray("V1.0.0##"));
    std::memset(version, '#', sizeof(version));
    // One byte too few writes nothing at all, not a shortened version.
    get_lib_version(version, 5);
    QCOMPARE(QByteArray(version, 8), QByteArray(8, '#'));
}


void TestFirmwarePackage::specialFilesRefusedWithoutBlocking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe without writer") << "fifo";
    // For this row the kind is itself the path; the other two kinds are created in the test
    // directory.
    QTest::newRow("endless character device") << "/dev/zero";
    QTest::newRow("directory") << "dir";
}

// A path from the file chooser that is no regular file must be refused at
// once: a FIFO would block open() until a writer came, /dev/zero would be
// read for ever.
void TestFirmwarePackage::specialFilesRefusedWithoutBlocking()
{
    QFETCH(QString, kind);
    std::string path;
    if (kind == "fifo") {
        path = PathStd("package.fifo");
        QCOMPARE(mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "dir") {
        path = PathStd("package.dir");
        QVERIFY(QDir().mkpath(QString::fromStdString(path)));
    } else {
        path = kind.toStdString();
    }
    const std::string out = PathStd("single.dav");
    // The paths are captured by copy because the lambda runs on another thread.
    const auto calls = [path, out]() {
        _DEV_TYPE_ records[4];
        // A refusal contributes 0 from each of the three readers. The weights tell them apart in a
        // failure message: 10, for example, would mean that repack accepted the path.
        return int(extract_dev_type(path.c_str(), records, 4)) + repack(path.c_str(), 0x10, out.c_str()) * 10 +
               firm_check_package(path.c_str(), 0x10) * 100;
    };
    // The async policy forces a thread of its own. A deferred call would not start until get(),
    // and wait_for would never report it ready.
    auto result = std::async(std::launch::async, calls);
    // An ordinary failure would not do: the destructor of this future waits for the thread, so
    // leaving the function would hang as well. qFatal ends the process instead.
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        qFatal("a package reader blocked on %s", path.c_str()); // a hang would never end the test
    QCOMPARE(result.get(), 0);
    QVERIFY(!QFile::exists(QString::fromStdString(out)));
}

// A group whose packages are all empty repacks into a package of empty
// entries; no data buffer is ever needed for it.
void TestFirmwarePackage::repackGroupOfEmptyPackages()
{
    fwfixture::Group g;
    g.models = {{0x30, "JA-E"}};
    // Both entries have length 0, so in the combined package their offsets coincide with that of
    // the entry behind them or with the end of the file.
    g.packages = {{"uboot", "u-boot-e.bin", {}}, {"kernel", "kernel-e.img", {}}};
    const std::string in = PathStd("combined.dav"), out = PathStd("single.dav");
    QVERIFY(fwfixture::WriteFile(in, fwfixture::BuildCombined({g})));
    QCOMPARE(repack(in.c_str(), 0x30, out.c_str()), 1);
    const Bytes file = fwfixture::ReadFile(out);
    const fwfixture::ParsedPackage p = fwfixture::ParsePackage(file);
    QVERIFY2(p.valid, p.error.c_str());
    QCOMPARE(p.entries.size(), size_t(2));
    for (const fwfixture::ParsedEntry &e : p.entries)
        QCOMPARE(e.length, 0u);
    // Without data the file consists of the header region alone, (2 + 3) * 128 = 640 bytes.
    QCOMPARE(p.totalLength, uint32_t(file.size()));
}

// Creates an application object without a GUI, so the tests need no display. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFirmwarePackage)
#include "tst_fwpackage.moc"
