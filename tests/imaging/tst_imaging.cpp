// Tests of the imaging layer: conversions against golden values and the
// per-pixel reference, the BMP and JPEG encoders, the JPEG decoder and
// every size check.

#include "Framekit.h"
#include "framekit_reference.h"

#include <QImage>
#include <QtTest>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// The index is the pixel code, so the order must not change: code 22 is BayerRG12Packed. The
// helpers below read sample size, packing and colour order from these names, and callers must keep
// the code below 32.
const char *const kNames[32] = {
    "Mono8", "Mono10", "Mono12", "Mono10Packed", "Mono12Packed",
    "BayerGR8", "BayerRG8", "BayerGB8", "BayerBG8",
    "BayerGB10", "BayerGB10Packed", "BayerBG10", "BayerBG10Packed",
    "BayerRG10", "BayerRG10Packed", "BayerGR10", "BayerGR10Packed",
    "BayerGB12", "BayerGB12Packed", "BayerBG12", "BayerBG12Packed",
    "BayerRG12", "BayerRG12Packed", "BayerGR12", "BayerGR12Packed",
    "YUV422Packed", "YUV422_YUYV_Packed", "RGB8Packed",
    "BayerGR16", "BayerRG16", "BayerGB16", "BayerBG16",
};

// The index is the interpolation value passed to the conversion.
const char *const kModes[3] = { "Nearest Neighbor", "Bilinear", "Hamilton" };

// Codes 25 to 27 lie between the two Bayer ranges and are the YUV and RGB formats.
bool isBayer(uint32_t code)
{
    return (code >= 5 && code <= 24) || (code >= 28 && code <= 31);
}

// Bytes of a frame, written out per code rather than taken from the library.
uint64_t frameBytes(uint32_t code, uint64_t p)
{
    // The checks depend on their order and wording, since YUV422Packed and RGB8Packed also end in
    // "Packed" without being packed 10- or 12-bit formats.
    const QByteArray name = kNames[code];
    // Two pixels share three bytes and an odd count rounds down: 3 pixels take 4 bytes and 9
    // pixels take 13, because the last pixel needs no partner's byte.
    if (name.endsWith("Packed") && !name.startsWith("YUV") && !name.startsWith("RGB"))
        return 3 * p / 2;
    // Chroma is shared by a pair of pixels, so an odd count is rounded up to a full pair: 3 pixels
    // take 8 bytes.
    if (name.startsWith("YUV"))
        return 4 * ((p + 1) / 2);
    if (name == "RGB8Packed")
        return 3 * p;
    if (name.endsWith('8'))
        return p;
    // What is left are the unpacked 10-, 12- and 16-bit formats, which use two bytes a sample.
    return 2 * p;
}

// Colour (0 R, 1 G, 2 B) of a Bayer site, read from the format's name: the
// two letters spell the first row, the second row holds the other pair.
int siteColour(uint32_t code, int x, int y)
{
    // Valid for Bayer codes only: "Bayer" has five letters, so characters 5 and 6 are the colour
    // pair.
    const QByteArray name = kNames[code];
    const char a = name[5], b = name[6];
    const char top = (x & 1) ? b : a;
    char c = top;
    // Below a G stands the colour missing from the first row, and below R or B stands a G. For
    // BayerGB at x = 0, y = 1 the top is G and the pair holds B, so the site is R; at x = 1 the
    // top is B, so the site is G.
    if (y & 1)
        c = top == 'G' ? ((a == 'R' || b == 'R') ? 'B' : 'R') : 'G';
    return c == 'R' ? 0 : c == 'G' ? 1 : 2;
}

// Packed and unpacked formats of the same depth give the same answer; names without 16, 12 or 10
// count as 8 bits.
unsigned bitsOf(uint32_t code)
{
    const QByteArray name = kNames[code];
    if (name.contains("16"))
        return 16;
    if (name.contains("12"))
        return 12;
    if (name.contains("10"))
        return 10;
    return 8;
}

// A Bayer frame sampled from an RGB8 image. The bits below the top eight
// carry a pattern that the 8-bit output must ignore.
std::vector<uint8_t> mosaic(uint32_t code, const std::vector<uint8_t> &rgb, int w, int h)
{
    // Eight zero bytes follow the frame. A caller that needs the exact source length must pass
    // frameBytes and not the size of this vector.
    std::vector<uint8_t> out(frameBytes(code, uint64_t(w) * h) + 8, 0);
    const unsigned bits = bitsOf(code);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const unsigned v8 = rgb[3 * (size_t(y) * w + x) + siteColour(code, x, y)];
            // With 10 bits the mask is 3: at x = 1, y = 1 the pattern is 10 & 3 = 2, so a colour
            // value of 200 is stored as 800 + 2 = 802 and must still come out as 200.
            const unsigned low = bits > 8 ? unsigned(x * 7 + y * 3) & ((1u << (bits - 8)) - 1) : 0;
            // The sample index runs through the whole frame, because packed rows follow each other
            // without alignment.
            fkref_put_sample(code, out.data(), uint64_t(y) * w + x, (v8 << (bits - 8)) | low);
        }
    return out;
}

// Ties a library handle to a scope, so it is released even when a failing QCOMPARE returns early.
// The struct must not be copied, as both copies would destroy the same handle.
struct Handle {
    Handle() : h(JA_MP_CreateHandle()) {}
    ~Handle() { JA_MP_DestroyHandle(h); }
    void *h;
};

// Fills the parameter block for one conversion. Width and height are cut to 16 bits. The default
// interpolation 1 is bilinear, which matters only for Bayer sources.
int convert(void *h, uint32_t code, const uint8_t *src, uint32_t srcLen, int w, int ht,
            uint32_t dstCode, uint8_t *dst, uint32_t cap, uint32_t interp = 1,
            uint32_t *written = nullptr)
{
    JA_MP_CONVERT_PARAM p;
    // Clearing first gives the fields not set below, the result length among them, a defined value
    // of zero.
    memset(&p, 0, sizeof(p));
    p.nWidth = uint16_t(w);
    p.nHeight = uint16_t(ht);
    p.enSrcPixelType = code;
    p.pSrcData = src;
    p.nSrcDataLen = srcLen;
    p.enDstPixelType = dstCode;
    p.pDstBuffer = dst;
    p.nDstBufferSize = cap;
    p.nBayerInterpolation = interp;
    const int rc = JA_MP_ConvertPixelType(h, &p);
    // The length is handed out whatever the return code was, so callers check the code first.
    if (written)
        *written = p.nDstLen;
    return rc;
}

// The standard fixes the output of mt19937, so a seed yields the same bytes on each run and
// platform and a failure can be repeated.
std::vector<uint8_t> randomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto &b : v)
        b = uint8_t(rng());
    return v;
}

// The length is stored on failure too; saveErrors relies on this to see that a refused save
// reports 0.
int saveImage(void *h, uint32_t code, const uint8_t *src, uint32_t srcLen, int w, int ht,
              uint32_t type, uint32_t quality, uint8_t *out, uint32_t cap, uint32_t *len)
{
    JA_MP_SAVE_IMAGE_PARAM p;
    memset(&p, 0, sizeof(p));
    p.enSrcPixelType = code;
    p.pSrcData = src;
    p.nSrcDataLen = srcLen;
    p.nWidth = uint16_t(w);
    p.nHeight = uint16_t(ht);
    p.enImageType = type;
    p.pImageBuffer = out;
    p.nBufferSize = cap;
    p.nJpgQuality = quality;
    const int rc = JA_MP_SaveImage(h, &p);
    *len = p.nImageLen;
    return rc;
}

// Width and height are optional outputs, and the format defaults to RGB8, which needs three bytes
// a pixel even for grey streams.
int decode(void *h, const uint8_t *src, uint32_t len, uint8_t *dst, uint32_t cap,
           uint32_t *w = nullptr, uint32_t *ht = nullptr, uint32_t format = JA_MP_DECODE_RGB8)
{
    JA_MP_DECODE_PARAM p;
    memset(&p, 0, sizeof(p));
    p.pSrcData = src;
    p.nSrcDataLen = len;
    p.nDstFormat = format;
    p.pDstBuffer = dst;
    p.nDstBufferSize = cap;
    const int rc = JA_MP_Decode(h, &p);
    if (w)
        *w = p.nWidth;
    if (ht)
        *ht = p.nHeight;
    return rc;
}

// Reading byte by byte works at the unaligned offsets of a BMP header and with either host byte
// order: 36 04 00 00 gives 0x436 = 1078.
uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// Smooth colour image for the JPEG tests.
std::vector<uint8_t> gradient(int w, int h)
{
    // Needs at least two columns and two rows, because the ramps divide by w - 1 and h - 1. Each
    // ramp reaches 255 at its far end: with w = 96, column 95 gives 95 * 255 / 95.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = &rgb[3 * (size_t(y) * w + x)];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = uint8_t((x + y) * 255 / (w + h - 2));
        }
    return rgb;
}

// The first entry (DC) of the first quantisation table of a JPEG stream.
int firstQuantValue(const uint8_t *jpg, uint32_t len)
{
    // The search starts behind the two-byte start marker. After FF DB come two length bytes and
    // one byte with precision and table number, so the first entry is at i + 5; the loop bound
    // keeps that read inside the stream. The result is -1 when there is no table.
    for (uint32_t i = 2; i + 5 < len; i++)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xDB)
            return jpg[i + 5];
    return -1;
}

// Fills the room behind a result, where a changed byte reveals a write past the end.
constexpr uint8_t kGuard = 0xA5;

// Checks from the given index to the end of the buffer. With index 0 it proves that a refused call
// wrote nothing at all.
bool guardIntact(const std::vector<uint8_t> &buf, size_t from)
{
    for (size_t i = from; i < buf.size(); i++)
        if (buf[i] != kGuard)
            return false;
    return true;
}

} // namespace

// Most tests build a frame, pass it through the helpers above and compare with fixed bytes, with
// the fkref_ functions or with Qt's own image readers. Each Handle belongs to one test or one
// thread. The conversion thread count is set without a handle, so the tests that change it set it
// to 0 again when they are done.
class TestFramekit : public QObject
{
    Q_OBJECT

private slots:
    void unpackGolden_data();
    void unpackGolden();
    void referenceUnpacksFullPrecision_data();
    void referenceUnpacksFullPrecision();
    void bayerGoldenPhase_data();
    void bayerGoldenPhase();
    void bayerUniformColour_data();
    void bayerUniformColour();
    void bayerMatchesReference_data();
    void bayerMatchesReference();
    void hamiltonAvoidsFringes_data();
    void hamiltonAvoidsFringes();
    void yuvGolden_data();
    void yuvGolden();
    void yuvMatchesReference_data();
    void yuvMatchesReference();
    void copiesMono8AndRgb8();
    void convertSizeErrors_data();
    void convertSizeErrors();
    void handleChecks();
    void staleHandleRefused();
    void jpegFailureThenGrowthKeepsMemory();
    void bmpHeader_data();
    void bmpHeader();
    void bmpRoundTripThroughQImage_data();
    void bmpRoundTripThroughQImage();
    void savedBayerMatchesBilinearConversion();
    void jpegRoundTrip_data();
    void jpegRoundTrip();
    void jpegQualityMapping_data();
    void jpegQualityMapping();
    void jpegWorstCaseFitsEncoderBuffer();
    void saveErrors_data();
    void saveErrors();
    void decodeErrors_data();
    void decodeErrors();
    void decodeRecoversAfterCorruptStream();
    void decodeSurvivesDamagedStreams();
    void handlesRunInParallel();
    void kernelSetFromProcessorAndEnvironment();
    void bandsMatchReference_data();
    void bandsMatchReference();
    void bandsFromSeveralCallers();
};

// ---- Unpacking -----------------------------------------------------------

void TestFramekit::unpackGolden_data()
{
    // The frames are small enough to work out by hand, and the expected bytes are the top eight
    // bits of each sample.
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("src");
    QTest::addColumn<QByteArray>("expected");

    // Mono12Packed: p0 = 0xABC, p1 = 0x123 -> AB 3C 12.
    QTest::newRow("Mono12Packed, one pair")
        << 4u << 2 << 1 << QByteArray::fromHex("AB3C12") << QByteArray::fromHex("AB12");
    // Six pixels fill nine bytes. The third pixel of row 0 shares its three bytes with the first
    // pixel of row 1, so 7F 00 00 gives 7F at the end of one row and 00 at the start of the next.
    QTest::newRow("Mono12Packed, odd width runs over rows")
        << 4u << 3 << 2 << QByteArray::fromHex("AB3C12" "7F0000" "FFFF01")
        << QByteArray::fromHex("AB127F00FF01");
    // Three pixels occupy four bytes. The last pixel has only its top byte, and the unpacker must
    // not look for the shared low-bit byte behind it.
    QTest::newRow("Mono12Packed, odd pixel count")
        << 4u << 3 << 1 << QByteArray::fromHex("AB3C127F") << QByteArray::fromHex("AB127F");
    // Mono10Packed: p0 = 0x2F5, p1 = 0x1A6 -> BD 21 69.
    QTest::newRow("Mono10Packed, one pair")
        << 3u << 2 << 1 << QByteArray::fromHex("BD2169") << QByteArray::fromHex("BD69");
    // In FF 33 FF the middle byte holds both pairs of low bits, p0 in bits 0-1 and p1 in bits 4-5.
    // The output ignores them.
    QTest::newRow("Mono10Packed, full scale and zero")
        << 3u << 4 << 1 << QByteArray::fromHex("FF33FF" "000000") << QByteArray::fromHex("FFFF0000");
    // The values are 0x0FFF, 0x0010 and 0x000F. Shifted right by four they give FF, 01 and 00, so
    // there is no rounding up.
    QTest::newRow("Mono12, little-endian, low bits dropped")
        << 2u << 3 << 1 << QByteArray::fromHex("FF0F" "1000" "0F00") << QByteArray::fromHex("FF0100");
    // 0xFFFF is beyond the 12-bit range: the shift leaves 0xFFF, which does not fit a byte and
    // must end as FF.
    QTest::newRow("Mono12, stray high bits clamp")
        << 2u << 1 << 1 << QByteArray::fromHex("FFFF") << QByteArray::fromHex("FF");
    // 0x0200 = 512 shifted right by two is 128, and 0x03FF gives 255.
    QTest::newRow("Mono10, half scale")
        << 1u << 2 << 1 << QByteArray::fromHex("0002" "FF03") << QByteArray::fromHex("80FF");
}

void TestFramekit::unpackGolden()
{
    QFETCH(uint32_t, code);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, src);
    QFETCH(QByteArray, expected);

    Handle h;
    // The copy holds the source bytes and nothing after them, so a read beyond the frame leaves
    // the vector's contents.
    std::vector<uint8_t> in(src.begin(), src.end());
    std::vector<uint8_t> out(expected.size() + 16, kGuard);
    uint32_t written = 0;
    // The capacity passed is the exact result size. The 16 guard bytes behind it are unknown to
    // the library.
    QCOMPARE(convert(h.h, code, in.data(), uint32_t(in.size()), width, height, JA_PIXEL_MONO8,
                     out.data(), uint32_t(expected.size()), 1, &written),
             JA_MP_OK);
    QCOMPARE(written, uint32_t(expected.size()));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out.data()), expected.size()), expected);
    QVERIFY(guardIntact(out, expected.size()));
}

void TestFramekit::referenceUnpacksFullPrecision_data()
{
    // The conversion yields eight bits only, so the low bits of the reference need their own check
    // before other tests may depend on it.
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<QByteArray>("src");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("Mono12Packed") << 4u << QByteArray::fromHex("AB3C12") << QList<int>{ 0xABC, 0x123 };
    QTest::newRow("Mono10Packed") << 3u << QByteArray::fromHex("BD2169") << QList<int>{ 0x2F5, 0x1A6 };
    // The first pixel is 0F plus the low nibble of F0, giving 0x0F0; the second is A0 plus the
    // high nibble, giving 0xA0F.
    QTest::newRow("BayerRG12Packed") << 22u << QByteArray::fromHex("0FF0A0") << QList<int>{ 0x0F0, 0xA0F };
    // The middle byte 33 adds 3 to both samples: 0 * 4 + 3 = 3 and 255 * 4 + 3 = 0x3FF.
    QTest::newRow("BayerGR10Packed") << 16u << QByteArray::fromHex("0033FF") << QList<int>{ 0x3, 0x3FF };
}

void TestFramekit::referenceUnpacksFullPrecision()
{
    QFETCH(uint32_t, code);
    QFETCH(QByteArray, src);
    QFETCH(QList<int>, values);

    const auto *bytes = reinterpret_cast<const uint8_t *>(src.constData());
    for (int i = 0; i < values.size(); i++)
        QCOMPARE(int(fkref_sample(code, bytes, uint64_t(i))), values[i]);
    // And the writer used to build test frames is its inverse.
    std::vector<uint8_t> packed(src.size(), 0);
    // Two samples share the middle byte, so writing the second must keep the bits the first one
    // put there.
    for (int i = 0; i < values.size(); i++)
        fkref_put_sample(code, packed.data(), uint64_t(i), unsigned(values[i]));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(packed.data()), int(packed.size())), src);
}

// ---- Bayer ---------------------------------------------------------------

void TestFramekit::bayerGoldenPhase_data()
{
    // Each cell holds red 0A, both greens 14 and blue 1E, at the sites its format prescribes. A
    // conversion that took red for blue would give 1E140A and fail.
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<QByteArray>("cell");   // the 2 x 2 mosaic, row by row
    QTest::addColumn<QByteArray>("rgb");    // the colour every pixel gets

    QTest::newRow("BayerRG8") << 6u << QByteArray::fromHex("0A14" "141E") << QByteArray::fromHex("0A141E");
    QTest::newRow("BayerGR8") << 5u << QByteArray::fromHex("140A" "1E14") << QByteArray::fromHex("0A141E");
    QTest::newRow("BayerGB8") << 7u << QByteArray::fromHex("141E" "0A14") << QByteArray::fromHex("0A141E");
    QTest::newRow("BayerBG8") << 8u << QByteArray::fromHex("1E14" "140A") << QByteArray::fromHex("0A141E");
}

void TestFramekit::bayerGoldenPhase()
{
    QFETCH(uint32_t, code);
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, rgb);

    // The cell repeated over 4 x 4 pixels: every mode gives its colour.
    std::vector<uint8_t> src(16);
    // Row and column parity select the cell entry: pixel (3, 2) takes cell[1].
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            src[y * 4 + x] = uint8_t(cell[(y & 1) * 2 + (x & 1)]);
    Handle h;
    for (uint32_t mode = 0; mode < 3; mode++) {
        std::vector<uint8_t> out(48);
        QCOMPARE(convert(h.h, code, src.data(), 16, 4, 4, JA_PIXEL_RGB8, out.data(), 48, mode), JA_MP_OK);
        // All 16 pixels are compared, so the border has to treat missing neighbours without mixing
        // colours.
        for (int i = 0; i < 16; i++)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out[3 * i]), 3).toHex(), rgb.toHex());
    }
}

// The 24 Bayer codes with three modes each make 72 rows.
void TestFramekit::bayerUniformColour_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<uint32_t>("mode");
    for (uint32_t code = 0; code < 32; code++) {
        if (!isBayer(code))
            continue;
        for (uint32_t mode = 0; mode < 3; mode++)
            QTest::addRow("%s, %s", kNames[code], kModes[mode]) << code << mode;
    }
}

void TestFramekit::bayerUniformColour()
{
    QFETCH(uint32_t, code);
    QFETCH(uint32_t, mode);

    const int w = 13, h = 9;   // odd: the pattern does not end on a full cell
    const uint8_t colour[3] = { 200, 90, 17 };
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    // The three channel values repeat for each pixel. The mosaic then keeps one of them per site,
    // and interpolating equal neighbours must restore the other two.
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = colour[i % 3];
    const auto src = mosaic(code, rgb, w, h);

    Handle hd;
    std::vector<uint8_t> out(rgb.size());
    // The length comes from frameBytes because the mosaic carries eight extra bytes.
    QCOMPARE(convert(hd.h, code, src.data(), uint32_t(frameBytes(code, w * h)), w, h,
                     JA_PIXEL_RGB8, out.data(), uint32_t(out.size()), mode),
             JA_MP_OK);
    // Away from the border the colour must come back exactly.
    for (int y = 2; y < h - 2; y++)
        for (int x = 2; x < w - 2; x++)
            for (int c = 0; c < 3; c++)
                QVERIFY2(out[3 * (size_t(y) * w + x) + c] == colour[c],
                         qPrintable(QString("pixel %1,%2 channel %3").arg(x).arg(y).arg(c)));
}

void TestFramekit::bayerMatchesReference_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<uint32_t>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("twoLevels");
    // 20 and 97 columns: odd counts of vector chunks on each kernel set.
    const int sizes[][2] = { { 2, 2 }, { 3, 5 }, { 33, 17 }, { 64, 6 }, { 20, 9 }, { 97, 7 },
                             { 1, 5 }, { 6, 1 }, { 1, 1 } };
    // Sizes down to a single row, column or pixel leave some sites without a neighbour of the
    // wanted colour, and such cases must match the reference as well.
    for (uint32_t code = 0; code < 32; code++) {
        if (!isBayer(code))
            continue;
        for (uint32_t mode = 0; mode < 3; mode++)
            for (const auto &s : sizes)
                QTest::addRow("%s, %s, %dx%d", kNames[code], kModes[mode], s[0], s[1])
                    << code << mode << s[0] << s[1] << false;
    }
    // Samples of 0 and 255 only: flat runs, where the gradients tie and
    // a frame one pixel high or wide takes the mean of both directions.
    const int flatSizes[][2] = { { 8, 1 }, { 1, 8 }, { 33, 17 } };
    // Only the 8-bit formats are used here, because the two-level step works on bytes and a byte
    // is a whole sample only in these formats.
    for (uint32_t code = JA_PIXEL_BAYGR8; code <= JA_PIXEL_BAYBG8; code++)
        for (const auto &s : flatSizes)
            QTest::addRow("%s, Hamilton, %dx%d, two levels", kNames[code], s[0], s[1])
                << code << uint32_t(JA_BAYER_HAMILTON) << s[0] << s[1] << true;
}

void TestFramekit::bayerMatchesReference()
{
    QFETCH(uint32_t, code);
    QFETCH(uint32_t, mode);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, twoLevels);

    // Noise reaches every branch of the edge-directed choices, borders
    // included; the conversion must equal the per-pixel reference exactly.
    const uint32_t len = uint32_t(frameBytes(code, uint64_t(width) * height));
    // The seed mixes code, mode and width, so rows get different noise that stays the same on each
    // run: code 6, mode 2, width 33 uses 786 + 14 + 33 = 833.
    auto src = randomBytes(len, code * 131 + mode * 7 + uint32_t(width));
    // The lowest bit of each noise byte decides between black and full scale.
    if (twoLevels)
        for (auto &b : src)
            b = b & 1 ? 255 : 0;
    std::vector<uint8_t> expected(size_t(width) * height * 3);
    // The reference returns 0 on success. Checking it here keeps a refused reference from being
    // compared as an untouched buffer.
    QCOMPARE(fkref_bayer_to_rgb8(code, src.data(), uint32_t(width), uint32_t(height), int(mode),
                                 expected.data()),
             0);
    Handle h;
    std::vector<uint8_t> out(expected.size() + 32, kGuard);
    QCOMPARE(convert(h.h, code, src.data(), len, width, height, JA_PIXEL_RGB8, out.data(),
                     uint32_t(expected.size()), mode),
             JA_MP_OK);
    // The message turns the byte index into a position: i / 3 is the pixel, its remainder by the
    // width the column and its quotient the row.
    for (size_t i = 0; i < expected.size(); i++)
        QVERIFY2(out[i] == expected[i],
                 qPrintable(QString("pixel %1,%2 channel %3: %4, reference %5")
                                .arg(i / 3 % width).arg(i / 3 / width).arg(i % 3)
                                .arg(out[i]).arg(expected[i])));
    QVERIFY(guardIntact(out, expected.size()));
}

void TestFramekit::hamiltonAvoidsFringes_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("at");
    // The edge is tried at an even and at an odd column because the mosaic sites next to it
    // differ: the first bright column starts with another colour of the cell.
    for (uint32_t code : { 5u, 6u, 7u, 8u }) {
        QTest::addRow("%s, vertical edge at even column", kNames[code]) << code << true << 16;
        QTest::addRow("%s, vertical edge at odd column", kNames[code]) << code << true << 15;
        QTest::addRow("%s, horizontal edge", kNames[code]) << code << false << 9;
    }
}

void TestFramekit::hamiltonAvoidsFringes()
{
    QFETCH(uint32_t, code);
    QFETCH(bool, vertical);
    QFETCH(int, at);

    // A grey step: any colour in the output is a fringe.
    const int w = 32, h = 20;
    // All three channels get the same value, 30 before the edge and 220 from index "at" onwards,
    // so in a perfect result R, G and B are equal in each pixel.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < 3; c++)
                rgb[3 * (size_t(y) * w + x) + c] = ((vertical ? x : y) < at) ? 30 : 220;
    const auto src = mosaic(code, rgb, w, h);

    // Returns the largest distance of red or blue from green. Two pixels along the border are left
    // out, because interpolation there lacks neighbours.
    auto worstFringe = [&](uint32_t mode) {
        Handle hd;
        std::vector<uint8_t> out(rgb.size());
        // 1000 lies above any difference between two bytes, so a refused conversion cannot meet
        // the Hamilton limit.
        if (convert(hd.h, code, src.data(), uint32_t(w * h), w, h, JA_PIXEL_RGB8, out.data(),
                    uint32_t(out.size()), mode) != JA_MP_OK)
            return 1000;
        int worst = 0;
        for (int y = 2; y < h - 2; y++)
            for (int x = 2; x < w - 2; x++) {
                const uint8_t *p = &out[3 * (size_t(y) * w + x)];
                worst = std::max({ worst, std::abs(p[0] - p[1]), std::abs(p[2] - p[1]) });
            }
        return worst;
    };
    const int bilinear = worstFringe(JA_BAYER_BILINEAR);
    const int hamilton = worstFringe(JA_BAYER_HAMILTON);
    // This check keeps the scene meaningful, as it must be one that does produce fringes. An
    // average across the step gives (30 + 220) / 2 = 125, which is 95 away from either side, while
    // Hamilton has to interpolate along the edge and stay within 2.
    QVERIFY2(bilinear >= 40, qPrintable(QString("bilinear fringe %1").arg(bilinear)));
    QVERIFY2(hamilton <= 2, qPrintable(QString("Hamilton fringe %1").arg(hamilton)));
}

// ---- YUV -----------------------------------------------------------------

void TestFramekit::yuvGolden_data()
{
    // Luma uses the full range 0 to 255, and chroma 128 is neutral, so the first three rows give R
    // = G = B = Y.
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<QByteArray>("rgb");

    QTest::newRow("black") << 0 << 128 << 128 << QByteArray::fromHex("000000");
    QTest::newRow("white") << 255 << 128 << 128 << QByteArray::fromHex("FFFFFF");
    QTest::newRow("mid grey") << 128 << 128 << 128 << QByteArray::fromHex("808080");
    // Red is 76 + 1.402 * (255 - 128) = 254, or FE, while green and blue come out near zero.
    QTest::newRow("red") << 76 << 85 << 255 << QByteArray::fromHex("FE0000");
    QTest::newRow("green") << 150 << 44 << 21 << QByteArray::fromHex("00FF01");
    QTest::newRow("blue") << 29 << 255 << 107 << QByteArray::fromHex("0000FE");
    // Red and blue exceed 255 and have to stop at FF instead of wrapping. Green stays in range at
    // 0x79 = 121.
    QTest::newRow("clamped above") << 255 << 255 << 255 << QByteArray::fromHex("FF79FF");
}

void TestFramekit::yuvGolden()
{
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(QByteArray, rgb);

    Handle h;
    // Both byte orders; the pair's second pixel is black with the same
    // chroma, which must not disturb the first.
    const uint8_t uyvy[4] = { uint8_t(u), uint8_t(y), uint8_t(v), 0 };
    const uint8_t yuyv[4] = { uint8_t(y), uint8_t(u), 0, uint8_t(v) };
    // The loop pairs each code with its own byte order, so both layouts must produce the same
    // colour from the same Y, U and V.
    for (const auto &[code, src] : { std::pair<uint32_t, const uint8_t *>{ JA_PIXEL_YUV422_UYVY, uyvy },
                                     { JA_PIXEL_YUV422_YUYV, yuyv } }) {
        uint8_t out[6];
        QCOMPARE(convert(h.h, code, src, 4, 2, 1, JA_PIXEL_RGB8, out, 6), JA_MP_OK);
        // One level of difference is allowed for rounding. The cast is needed because QByteArray
        // holds char, which may be signed: FF would otherwise count as -1.
        for (int c = 0; c < 3; c++)
            QVERIFY2(std::abs(out[c] - uint8_t(rgb[c])) <= 1,
                     qPrintable(QString("%1 channel %2: %3").arg(kNames[code]).arg(c).arg(out[c])));
    }
}

void TestFramekit::yuvMatchesReference_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("YUV422Packed, 64x8") << uint32_t(JA_PIXEL_YUV422_UYVY) << 64 << 8;
    // 5 x 3 are 15 pixels, or eight pairs in 32 bytes, with the second half of the last pair
    // unused.
    QTest::newRow("YUV422Packed, odd pixel count") << uint32_t(JA_PIXEL_YUV422_UYVY) << 5 << 3;
    QTest::newRow("YUV422_YUYV_Packed, 64x8") << uint32_t(JA_PIXEL_YUV422_YUYV) << 64 << 8;
    QTest::newRow("YUV422_YUYV_Packed, odd pixel count") << uint32_t(JA_PIXEL_YUV422_YUYV) << 7 << 1;
}

void TestFramekit::yuvMatchesReference()
{
    QFETCH(uint32_t, code);
    QFETCH(int, width);
    QFETCH(int, height);

    const uint64_t p = uint64_t(width) * height;
    const uint32_t len = uint32_t(frameBytes(code, p));
    const auto src = randomBytes(len, 99);
    Handle h;
    std::vector<uint8_t> out(p * 3);
    QCOMPARE(convert(h.h, code, src.data(), len, width, height, JA_PIXEL_RGB8, out.data(),
                     uint32_t(out.size())),
             JA_MP_OK);
    const bool yuyv = code == JA_PIXEL_YUV422_YUYV;
    for (uint64_t i = 0; i < p; i++) {
        // Pairs run on across row ends. With 5 columns, pixel 5 opens row 1 but is the second
        // pixel of pair 2.
        const uint8_t *pair = &src[4 * (i / 2)];
        // Luma stands at bytes 0 and 2 in YUYV and at bytes 1 and 3 in UYVY; the chroma pair takes
        // the other two places.
        const int y = yuyv ? pair[(i & 1) ? 2 : 0] : pair[(i & 1) ? 3 : 1];
        const int u = yuyv ? pair[1] : pair[0];
        const int v = yuyv ? pair[3] : pair[2];
        uint8_t expected[3];
        fkref_yuv_to_rgb(y, u, v, expected);
        for (int c = 0; c < 3; c++)
            QVERIFY2(std::abs(out[3 * i + c] - expected[c]) <= 1,
                     qPrintable(QString("pixel %1 channel %2").arg(i).arg(c)));
    }
}

// With equal source and destination formats the conversion has to be an exact copy.
void TestFramekit::copiesMono8AndRgb8()
{
    Handle h;
    const auto src = randomBytes(7 * 5 * 3, 5);
    std::vector<uint8_t> out(src.size());
    QCOMPARE(convert(h.h, JA_PIXEL_RGB8, src.data(), uint32_t(src.size()), 7, 5, JA_PIXEL_RGB8,
                     out.data(), uint32_t(out.size())),
             JA_MP_OK);
    QVERIFY(out == src);
    std::vector<uint8_t> mono(35);
    // The first 35 bytes of the same noise serve as a 7 x 5 grey frame.
    QCOMPARE(convert(h.h, JA_PIXEL_MONO8, src.data(), 35, 7, 5, JA_PIXEL_MONO8, mono.data(), 35),
             JA_MP_OK);
    QVERIFY(std::equal(mono.begin(), mono.end(), src.begin()));
}

// ---- Size and argument checks of the conversion --------------------------

namespace {
// Pointer faults are kept apart from length faults, which the two delta columns express.
enum Fault { NoFault, NullSource, NullDestination, Overlap };
}
// Lets a Fault travel through a data column as a QVariant. The macro has to stand at global scope,
// so the unnamed namespace is closed before it.
Q_DECLARE_METATYPE(Fault)

void TestFramekit::convertSizeErrors_data()
{
    // Each failing row spoils one property of an otherwise acceptable call. A short source gives
    // JA_MP_E_PARAMETER, a short destination JA_MP_E_BUFOVER, and a code or pair of codes that
    // cannot be converted JA_MP_E_SUPPORT.
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("srcDelta");      // source length minus the frame's bytes
    QTest::addColumn<uint32_t>("dstCode");
    QTest::addColumn<int>("capDelta");      // capacity minus the result's bytes
    QTest::addColumn<uint32_t>("interp");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("result");

    const uint32_t rgb = JA_PIXEL_RGB8, mono = JA_PIXEL_MONO8;
    // 33 x 17 = 561 pixels need 1683 / 2 = 841 bytes, and 840 are offered.
    QTest::newRow("BayerRG12Packed, source one byte short") << 22u << 33 << 17 << -1 << rgb << 0 << 1u << NoFault << JA_MP_E_PARAMETER;
    QTest::newRow("BayerRG12Packed, destination one byte short") << 22u << 33 << 17 << 0 << rgb << -1 << 1u << NoFault << JA_MP_E_BUFOVER;
    QTest::newRow("BayerGB10, source one byte short") << 9u << 8 << 8 << -1 << rgb << 0 << 2u << NoFault << JA_MP_E_PARAMETER;
    QTest::newRow("BayerBG8, destination one byte short") << 8u << 8 << 8 << 0 << rgb << -1 << 0u << NoFault << JA_MP_E_BUFOVER;
    // Nine pixels need 13 bytes, so the odd count decides whether 12 is refused.
    QTest::newRow("Mono12Packed odd frame, source one byte short") << 4u << 3 << 3 << -1 << mono << 0 << 0u << NoFault << JA_MP_E_PARAMETER;
    QTest::newRow("Mono12Packed, destination one byte short") << 4u << 16 << 4 << 0 << mono << -1 << 0u << NoFault << JA_MP_E_BUFOVER;
    QTest::newRow("Mono10, source one byte short") << 1u << 16 << 4 << -1 << mono << 0 << 0u << NoFault << JA_MP_E_PARAMETER;
    // Three pixels need two full pairs, 8 bytes. With 6 the second pair has U and Y but no V.
    QTest::newRow("YUV422Packed odd frame, last chroma missing") << 25u << 3 << 1 << -2 << rgb << 0 << 0u << NoFault << JA_MP_E_PARAMETER;
    QTest::newRow("YUV422_YUYV_Packed, destination one byte short") << 26u << 8 << 2 << 0 << rgb << -1 << 0u << NoFault << JA_MP_E_BUFOVER;
    QTest::newRow("RGB8Packed, source one byte short") << 27u << 5 << 5 << -1 << rgb << 0 << 0u << NoFault << JA_MP_E_PARAMETER;
    QTest::newRow("unknown source code 32") << 32u << 8 << 8 << 0 << rgb << 0 << 0u << NoFault << JA_MP_E_SUPPORT;
    QTest::newRow("unknown source code 0xFFFFFFFF") << 0xFFFFFFFFu << 8 << 8 << 0 << rgb << 0 << 0u << NoFault << JA_MP_E_SUPPORT;
    QTest::newRow("Bayer to Mono8") << 6u << 8 << 8 << 0 << mono << 0 << 0u << NoFault << JA_MP_E_SUPPORT;
    QTest::newRow("Mono12 to RGB8") << 2u << 8 << 8 << 0 << rgb << 0 << 0u << NoFault << JA_MP_E_SUPPORT;
    QTest::newRow("destination code 5") << 6u << 8 << 8 << 0 << 5u << 0 << 0u << NoFault << JA_MP_E_SUPPORT;
    QTest::newRow("interpolation 3") << 6u << 8 << 8 << 0 << rgb << 0 << 3u << NoFault << JA_MP_E_PARAMETER;
    // A frame without pixels needs no bytes, so the size checks alone would let it pass; the
    // dimensions must be tested on their own.
    QTest::newRow("zero width") << 6u << 0 << 8 << 0 << rgb << 0 << 0u << NoFault << JA_MP_E_PARAMETER;
    QTest::newRow("zero height") << 6u << 8 << 0 << 0 << rgb << 0 << 0u << NoFault << JA_MP_E_PARAMETER;
    QTest::newRow("null source") << 6u << 8 << 8 << 0 << rgb << 0 << 0u << NullSource << JA_MP_E_PARAMETER;
    QTest::newRow("null destination") << 6u << 8 << 8 << 0 << rgb << 0 << 0u << NullDestination << JA_MP_E_PARAMETER;
    QTest::newRow("destination overlaps source") << 6u << 8 << 8 << 0 << rgb << 0 << 0u << Overlap << JA_MP_E_PARAMETER;
    // 64 pixels need 128 bytes and 192 are passed: a source longer than the frame is accepted.
    QTest::newRow("Mono10 with the camera's 3P source length") << 1u << 16 << 4 << 64 << mono << 0 << 0u << NoFault << JA_MP_OK;
    // The result takes 192 of the 256 bytes offered: a larger destination is accepted too.
    QTest::newRow("BayerRG8 into a 4P display buffer") << 6u << 16 << 4 << 0 << rgb << 64 << 1u << NoFault << JA_MP_OK;
}

void TestFramekit::convertSizeErrors()
{
    QFETCH(uint32_t, code);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, srcDelta);
    QFETCH(uint32_t, dstCode);
    QFETCH(int, capDelta);
    QFETCH(uint32_t, interp);
    QFETCH(Fault, fault);
    QFETCH(int, result);

    const uint64_t p = uint64_t(width) * height;
    // Codes from 32 on have no entry in kNames. Code 6 stands in to give such a row a plausible
    // source length.
    const uint32_t known = code < 32 ? code : 6;
    // Signed 64-bit arithmetic, because the delta may be negative.
    const uint32_t srcLen = uint32_t(int64_t(frameBytes(known, p)) + srcDelta);
    const uint64_t outBytes = p * (dstCode == JA_PIXEL_MONO8 ? 1 : 3);
    const uint32_t cap = uint32_t(int64_t(outBytes) + capDelta);

    // The source sits in a heap block of exactly its length; the
    // destination is followed by a guard that must stay untouched.
    const size_t block = srcLen + (fault == Overlap ? outBytes + 8 : 1);
    // In the overlap case the block also has room for the whole result from offset 4 on, so even a
    // conversion that went ahead would write inside this allocation. For empty frames the block
    // still has one byte.
    std::unique_ptr<uint8_t[]> src(new uint8_t[block]);
    memset(src.get(), 0x55, block);
    std::vector<uint8_t> dst(size_t(cap) + 64, kGuard);

    const uint8_t *s = fault == NullSource ? nullptr : src.get();
    uint8_t *d = fault == NullDestination ? nullptr : dst.data();
    // Four bytes into a 64-byte source, so both ranges share 60 bytes.
    if (fault == Overlap)
        d = src.get() + 4;

    Handle h;
    QCOMPARE(convert(h.h, code, s, srcLen, width, height, dstCode, d, cap,
                     interp),
             result);
    // A refusal must leave the whole destination as it was. After success the guard begins at the
    // result's end and not at the capacity, so spare room, as in the 4P row, must stay untouched
    // as well.
    if (result != JA_MP_OK)
        QVERIFY(guardIntact(dst, 0));
    else
        QVERIFY(guardIntact(dst, outBytes));
}

void TestFramekit::handleChecks()
{
    uint8_t src[4] = {}, dst[12] = {};
    QCOMPARE(convert(nullptr, JA_PIXEL_BAYRG8, src, 4, 2, 2, JA_PIXEL_RGB8, dst, 12), JA_MP_E_HANDLE);
    // A pointer that is not null but was never a handle must be refused too.
    int notAHandle = 42;
    QCOMPARE(convert(&notAHandle, JA_PIXEL_BAYRG8, src, 4, 2, 2, JA_PIXEL_RGB8, dst, 12), JA_MP_E_HANDLE);
    // Destroying null succeeds, unlike destroying a stale handle, which staleHandleRefused expects
    // to fail.
    QCOMPARE(JA_MP_DestroyHandle(nullptr), JA_MP_OK);
    Handle h;
    QVERIFY(h.h);
    // With a valid handle, a null parameter block is reported as a parameter error by all three
    // calls.
    QCOMPARE(JA_MP_ConvertPixelType(h.h, nullptr), JA_MP_E_PARAMETER);
    QCOMPARE(JA_MP_Decode(h.h, nullptr), JA_MP_E_PARAMETER);
    QCOMPARE(JA_MP_SaveImage(h.h, nullptr), JA_MP_E_PARAMETER);
}

// A destroyed handle is refused, also once a new handle was made (which may
// reuse the freed block) and while that new handle lives on.
void TestFramekit::staleHandleRefused()
{
    void *old = JA_MP_CreateHandle();
    QVERIFY(old);
    QCOMPARE(JA_MP_DestroyHandle(old), JA_MP_OK);
    // Other allocations take the freed memory and fill it with bytes that
    // read like a live handle ("PMKF" repeated).
    std::vector<std::vector<uint32_t>> reuse;
    // Four blocks of each size from 8 to 512 bytes are taken, so a freed block in that range is
    // likely to be used again. They stay allocated until the test ends.
    for (size_t words = 2; words <= 128; ++words)
        for (int i = 0; i < 4; ++i)
            reuse.emplace_back(words, 0x464b4d50u);
    // The pointers let the vector grow without copying a Handle, which would destroy its library
    // handle twice.
    std::vector<std::unique_ptr<Handle>> fresh;
    for (int i = 0; i < 64; ++i) {
        fresh.push_back(std::make_unique<Handle>());
        QVERIFY(fresh.back()->h);
        // A new handle must not have the old value, even if its memory comes from the same place;
        // otherwise the stale handle would be accepted.
        QVERIFY(fresh.back()->h != old);
    }
    uint8_t src[4] = {}, dst[12] = {};
    QCOMPARE(convert(old, JA_PIXEL_BAYRG8, src, 4, 2, 2, JA_PIXEL_RGB8, dst, 12), JA_MP_E_HANDLE);
    QCOMPARE(JA_MP_DestroyHandle(old), JA_MP_E_HANDLE);
    // The refused calls on the old handle must not have disturbed the new ones.
    for (const auto &h : fresh)
        QCOMPARE(convert(h->h, JA_PIXEL_BAYRG8, src, 4, 2, 2, JA_PIXEL_RGB8, dst, 12), JA_MP_OK);
}

// A failed encode (TurboJPEG refuses a width over 65500) followed by a save
// that needs a larger output buffer must not leave the old buffer behind.
void TestFramekit::jpegFailureThenGrowthKeepsMemory()
{
    // Counts blocks inside the heap and blocks mapped separately. Large buffers are usually
    // mapped, so either figure alone could miss them.
    const auto heapInUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return uint64_t(m.uordblks) + uint64_t(m.hblkhd);
    };
    Handle h;
    const std::vector<uint8_t> wide(65535, 0x80);
    std::vector<uint8_t> out(8u << 20);
    uint32_t len = 0;
    const std::vector<uint8_t> first = randomBytes(256 * 256, 1);
    // One successful save comes before the first measurement, so that what the encoder sets up
    // once is not counted as growth.
    QCOMPARE(saveImage(h.h, JA_PIXEL_MONO8, first.data(), uint32_t(first.size()), 256, 256,
                       JA_MP_IMAGE_JPEG, 90, out.data(), uint32_t(out.size()), &len), JA_MP_OK);
    const uint64_t before = heapInUse();
    int side = 256;
    for (int round = 0; round < 20; ++round) {
        // One row of 65535 grey pixels fits the 16-bit width field but exceeds the JPEG encoder's
        // limit, so the failure arises in the encoder.
        QVERIFY(saveImage(h.h, JA_PIXEL_MONO8, wide.data(), uint32_t(wide.size()), 65535, 1,
                          JA_MP_IMAGE_JPEG, 90, out.data(), uint32_t(out.size()), &len) != JA_MP_OK);
        // Each round needs a larger output than the last: the side grows from 320 in the first
        // round to 1536 in the twentieth. The frame is freed at the end of its round and does not
        // count.
        side += 64;
        const std::vector<uint8_t> frame = randomBytes(size_t(side) * side, unsigned(round + 2));
        QCOMPARE(saveImage(h.h, JA_PIXEL_MONO8, frame.data(), uint32_t(frame.size()), side, side,
                           JA_MP_IMAGE_JPEG, 90, out.data(), uint32_t(out.size()), &len), JA_MP_OK);
    }
    // What stays is one output buffer for the last frame (at most about two
    // bytes a pixel) and the encoder's own state, not twenty buffers.
    const uint64_t grown = heapInUse() - std::min(before, heapInUse());
    // For a side of 1536 the limit is 7,077,888 bytes. The twenty frames before the last have
    // about 17.6 million pixels together, so keeping even one byte for each would exceed it.
    QVERIFY2(grown < uint64_t(side) * side * 3, qPrintable(QString::number(grown)));
}

// ---- BMP -----------------------------------------------------------------

void TestFramekit::bmpHeader_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bpp");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stride");

    // The pixel data begins after 14 bytes of file header and 40 of info header. Rows are padded
    // to a multiple of four: 3 * 3 = 9 becomes 12.
    QTest::newRow("RGB8, rows padded from 9 to 12 bytes") << 27u << 3 << 2 << 24 << 54 << 12;
    QTest::newRow("RGB8, no padding") << 27u << 4 << 3 << 24 << 54 << 12;
    // A grey file carries 256 palette entries of four bytes, which moves the pixels to 54 + 1024 =
    // 1078.
    QTest::newRow("Mono8, rows padded from 5 to 8 bytes") << 0u << 5 << 3 << 8 << 1078 << 8;
    QTest::newRow("Mono12Packed saves 8-bit grey") << 4u << 6 << 2 << 8 << 1078 << 8;
}

void TestFramekit::bmpHeader()
{
    QFETCH(uint32_t, code);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bpp);
    QFETCH(int, offset);
    QFETCH(int, stride);

    const uint64_t p = uint64_t(width) * height;
    const auto src = randomBytes(frameBytes(code, p), 3);
    std::vector<uint8_t> out(4096, kGuard);
    uint32_t len = 0;
    Handle h;
    // Quality 0 is accepted here, since only JPEG uses it.
    QCOMPARE(saveImage(h.h, code, src.data(), uint32_t(src.size()), width, height, JA_MP_IMAGE_BMP, 0,
                       out.data(), uint32_t(out.size()), &len),
             JA_MP_OK);
    // For the first row this is 54 + 12 * 2 = 78 bytes, which must match both the returned length
    // and the size in the file header.
    const uint32_t fileSize = uint32_t(offset + stride * height);
    QCOMPARE(len, fileSize);
    QVERIFY(guardIntact(out, len));
    const uint8_t *b = out.data();
    QCOMPARE(b[0], uint8_t('B'));
    QCOMPARE(b[1], uint8_t('M'));
    QCOMPARE(le32(b + 2), fileSize);
    QCOMPARE(le32(b + 6), 0u);
    QCOMPARE(le32(b + 10), uint32_t(offset));
    QCOMPARE(le32(b + 14), 40u);
    // Width and height are signed in this format, and a negative height would mean that rows run
    // from the top.
    QCOMPARE(int32_t(le32(b + 18)), width);
    QCOMPARE(int32_t(le32(b + 22)), height);   // positive: bottom-up
    QCOMPARE(le16(b + 26), uint16_t(1));
    QCOMPARE(int(le16(b + 28)), bpp);
    QCOMPARE(le32(b + 30), 0u);                 // BI_RGB
    QCOMPARE(le32(b + 34), uint32_t(stride * height));
    // The number of palette colours: all 256 for grey, and 0 for 24-bit pixels, which have no
    // palette.
    QCOMPARE(le32(b + 46), bpp == 8 ? 256u : 0u);
    // Each entry is blue, green, red and a zero byte. The grey ramp maps index i to brightness i,
    // so viewers show the samples unchanged.
    if (bpp == 8)
        for (int i = 0; i < 256; i++)
            QVERIFY(b[54 + 4 * i] == i && b[55 + 4 * i] == i && b[56 + 4 * i] == i && b[57 + 4 * i] == 0);

    // Pixel rows: bottom-up, BGR, padding zero.
    const int bytesPp = bpp / 8;
    for (int row = 0; row < height; row++) {
        // The first row in the file is the last of the image: with two rows, file row 0 holds
        // image row 1.
        const int y = height - 1 - row;
        const uint8_t *line = b + offset + row * stride;
        for (int x = 0; x < width; x++) {
            const uint64_t i = uint64_t(y) * width + x;
            if (bpp == 24) {
                QCOMPARE(line[3 * x], src[3 * i + 2]);
                QCOMPARE(line[3 * x + 1], src[3 * i + 1]);
                QCOMPARE(line[3 * x + 2], src[3 * i]);
            } else {
                QCOMPARE(line[x], fkref_sample8(code, src.data(), i));
            }
        }
        // Padding is checked by value, because bytes left over from the buffer would otherwise end
        // up in saved files.
        for (int k = width * bytesPp; k < stride; k++)
            QCOMPARE(line[k], uint8_t(0));
    }
}

void TestFramekit::bmpRoundTripThroughQImage_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // 37 columns force padding in both layouts: 111 bytes become 112 for RGB and 37 become 40 for
    // grey.
    QTest::newRow("RGB8Packed 37x21") << 27u << 37 << 21;
    QTest::newRow("Mono8 37x21") << 0u << 37 << 21;
    QTest::newRow("Mono10Packed 38x21") << 3u << 38 << 21;
}

void TestFramekit::bmpRoundTripThroughQImage()
{
    QFETCH(uint32_t, code);
    QFETCH(int, width);
    QFETCH(int, height);

    const uint64_t p = uint64_t(width) * height;
    const auto src = randomBytes(frameBytes(code, p), 11);
    const uint32_t cap = uint32_t(p * 3 + 1024 + 2048);   // tiny mono frames need the palette
    std::vector<uint8_t> out(cap);
    uint32_t len = 0;
    Handle h;
    QCOMPARE(saveImage(h.h, code, src.data(), uint32_t(src.size()), width, height, JA_MP_IMAGE_BMP, 0,
                       out.data(), cap, &len),
             JA_MP_OK);
    QImage img;
    // Naming the format makes Qt use its BMP reader without guessing. An independent reader also
    // confirms row order and channel order, which a wrong shared assumption in the tests could
    // hide.
    QVERIFY(img.loadFromData(out.data(), int(len), "BMP"));
    QCOMPARE(img.size(), QSize(width, height));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const QRgb px = img.pixel(x, y);
            const uint64_t i = uint64_t(y) * width + x;
            if (code == JA_PIXEL_RGB8) {
                QCOMPARE(qRed(px), int(src[3 * i]));
                QCOMPARE(qGreen(px), int(src[3 * i + 1]));
                QCOMPARE(qBlue(px), int(src[3 * i + 2]));
            } else {
                const int g = fkref_sample8(code, src.data(), i);
                QVERIFY(qRed(px) == g && qGreen(px) == g && qBlue(px) == g);
            }
        }
}

void TestFramekit::savedBayerMatchesBilinearConversion()
{
    // The save call receives no interpolation mode from this test, so the expected image has to be
    // made with the one the save uses, bilinear. Both go through the same handle.
    const int w = 40, h = 30;
    const uint32_t code = JA_PIXEL_BAYRG12_PACKED;
    const auto src = randomBytes(frameBytes(code, w * h), 21);
    Handle hd;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    QCOMPARE(convert(hd.h, code, src.data(), uint32_t(src.size()), w, h, JA_PIXEL_RGB8, rgb.data(),
                     uint32_t(rgb.size()), JA_BAYER_BILINEAR),
             JA_MP_OK);
    std::vector<uint8_t> out(size_t(w) * h * 3 + 1024);
    uint32_t len = 0;
    QCOMPARE(saveImage(hd.h, code, src.data(), uint32_t(src.size()), w, h, JA_MP_IMAGE_BMP, 0,
                       out.data(), uint32_t(out.size()), &len),
             JA_MP_OK);
    QImage img;
    QVERIFY(img.loadFromData(out.data(), int(len), "BMP"));
    // BMP loses nothing, so the pixels must be equal without any tolerance.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t *e = &rgb[3 * (size_t(y) * w + x)];
            const QRgb px = img.pixel(x, y);
            QVERIFY(qRed(px) == e[0] && qGreen(px) == e[1] && qBlue(px) == e[2]);
        }
}

// ---- JPEG ----------------------------------------------------------------

void TestFramekit::jpegRoundTrip_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::newRow("RGB8Packed") << uint32_t(JA_PIXEL_RGB8);
    QTest::newRow("Mono8") << uint32_t(JA_PIXEL_MONO8);
}

void TestFramekit::jpegRoundTrip()
{
    QFETCH(uint32_t, code);
    const int w = 96, h = 64;
    const auto rgb = gradient(w, h);
    std::vector<uint8_t> src = rgb;
    // The grey source is the green channel of the gradient, a ramp from top to bottom.
    if (code == JA_PIXEL_MONO8) {
        src.resize(size_t(w) * h);
        for (size_t i = 0; i < src.size(); i++)
            src[i] = rgb[3 * i + 1];
    }
    Handle hd;
    std::vector<uint8_t> jpg(size_t(w) * h * 3 + 1024);
    uint32_t len = 0;
    QCOMPARE(saveImage(hd.h, code, src.data(), uint32_t(src.size()), w, h, JA_MP_IMAGE_JPEG, 90,
                       jpg.data(), uint32_t(jpg.size()), &len),
             JA_MP_OK);
    // The stream must be smaller than the buffer, which also makes the reads of its first two
    // bytes valid.
    QVERIFY(len > 0 && len < jpg.size());
    QCOMPARE(jpg[0], uint8_t(0xFF));
    QCOMPARE(jpg[1], uint8_t(0xD8));

    std::vector<uint8_t> back(size_t(w) * h * 3);
    uint32_t dw = 0, dh = 0;
    // A grey stream is decoded to RGB8 as well, so the destination has three bytes a pixel in both
    // rows.
    QCOMPARE(decode(hd.h, jpg.data(), len, back.data(), uint32_t(back.size()), &dw, &dh), JA_MP_OK);
    QCOMPARE(dw, uint32_t(w));
    QCOMPARE(dh, uint32_t(h));
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < back.size(); i++) {
        // For grey, the three output bytes of a pixel are all compared with the same source
        // sample.
        const int expected = code == JA_PIXEL_MONO8 ? src[i / 3] : src[i];
        const int e = std::abs(back[i] - expected);
        sum += e;
        worst = std::max(worst, e);
    }
    const double mean = sum / back.size();
    // JPEG is lossy, so two limits replace equality: the mean catches a general shift in
    // brightness or colour, and the worst error below catches local damage that a mean would hide.
    QVERIFY2(mean < 2.0, qPrintable(QString("mean error %1").arg(mean)));
    QVERIFY2(worst <= 16, qPrintable(QString("worst error %1").arg(worst)));

    // Other programs read the file too.
    QImage img;
    QVERIFY(img.loadFromData(jpg.data(), int(len), "JPG"));
    QCOMPARE(img.size(), QSize(w, h));
}

void TestFramekit::jpegQualityMapping_data()
{
    // The camera maps its ImgQuality setting (0..100) to
    // int(ImgQuality / 100 * 49 + 50) and hands that to the encoder; the
    // stream must carry that quality, seen in the DC entry of the luminance
    // table (the standard table's 16 scaled as libjpeg scales it).
    QTest::addColumn<int>("imgQuality");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("dcQuant");
    // From quality 50 upwards libjpeg scales by 200 - 2q percent: at 50 this is 100, and the entry
    // stays 16.
    QTest::newRow("ImgQuality 0 -> 50") << 0 << 50 << 16;
    // The scale is 200 - 138 = 62 percent, and (16 * 62 + 50) / 100 gives 10 in whole numbers.
    QTest::newRow("ImgQuality 40 (default) -> 69") << 40 << 69 << 10;
    QTest::newRow("ImgQuality 82 -> 90") << 82 << 90 << 3;
    // The scale is 2 percent, which would round to 0; the encoder raises that to 1, the smallest
    // divisor allowed.
    QTest::newRow("ImgQuality 100 -> 99") << 100 << 99 << 1;
}

void TestFramekit::jpegQualityMapping()
{
    QFETCH(int, imgQuality);
    QFETCH(int, quality);
    QFETCH(int, dcQuant);

    // The conversion to int cuts the fraction: 40 gives 69.6 and becomes 69, not 70. This ties the
    // quality column to the formula.
    QCOMPARE(int(imgQuality / 100.0 * 49 + 50), quality);
    const int w = 32, h = 16;
    const auto rgb = gradient(w, h);
    Handle hd;
    std::vector<uint8_t> jpg(size_t(w) * h * 3 + 1024);
    uint32_t len = 0;
    QCOMPARE(saveImage(hd.h, JA_PIXEL_RGB8, rgb.data(), uint32_t(rgb.size()), w, h, JA_MP_IMAGE_JPEG,
                       uint32_t(quality), jpg.data(), uint32_t(jpg.size()), &len),
             JA_MP_OK);
    QCOMPARE(firstQuantValue(jpg.data(), len), dcQuant);
}

void TestFramekit::jpegWorstCaseFitsEncoderBuffer()
{
    // Noise at the highest quality the camera asks for, in the buffer the
    // camera allocates (width x height x 3 + 1024).
    const int w = 320, h = 240;
    // Noise has no smooth areas to compress, and quality 99 keeps almost all of it. The buffer is
    // 230,400 + 1024 = 231,424 bytes.
    const auto noise = randomBytes(size_t(w) * h * 3, 77);
    Handle hd;
    const uint32_t cap = uint32_t(w * h * 3 + 1024);
    std::vector<uint8_t> jpg(cap);
    uint32_t len = 0;
    QCOMPARE(saveImage(hd.h, JA_PIXEL_RGB8, noise.data(), uint32_t(noise.size()), w, h,
                       JA_MP_IMAGE_JPEG, 99, jpg.data(), cap, &len),
             JA_MP_OK);
    QVERIFY(len <= cap);
}

void TestFramekit::saveErrors_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<uint32_t>("quality");
    QTest::addColumn<int>("srcDelta");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("result");

    // This is 438 bytes, and the first two rows test both sides of that limit.
    const int bmp24 = 54 + 24 * 16;   // 8 x 16 RGB: rows of 24 bytes
    QTest::newRow("BMP buffer one byte short") << 27u << 8 << 16 << 0u << 0u << 0 << bmp24 - 1 << JA_MP_E_BUFOVER;
    QTest::newRow("BMP buffer exact") << 27u << 8 << 16 << 0u << 0u << 0 << bmp24 << JA_MP_OK;
    // Rows of 6 bytes padded to 8: the camera's width x height x 3 + 1024
    // holds the file up to 485 rows and no further.
    QTest::newRow("padded BMP, 485 rows in the camera's buffer") << 27u << 2 << 485 << 0u << 0u << 0 << 2 * 485 * 3 + 1024 << JA_MP_OK;
    // Two padding bytes a row and 54 header bytes must fit into the extra 1024: 485 rows need 970
    // + 54 = 1024 exactly, while 486 rows need 1026.
    QTest::newRow("padded BMP, 486 rows in the camera's buffer") << 27u << 2 << 486 << 0u << 0u << 0 << 2 * 486 * 3 + 1024 << JA_MP_E_BUFOVER;
    QTest::newRow("JPEG buffer too small") << 27u << 8 << 16 << 1u << 90u << 0 << 100 << JA_MP_E_BUFOVER;
    // Quality is valid from 1 to 100 for JPEG, and this row and the next lie just outside.
    QTest::newRow("JPEG quality 0") << 27u << 8 << 16 << 1u << 0u << 0 << 4096 << JA_MP_E_PARAMETER;
    QTest::newRow("JPEG quality 101") << 27u << 8 << 16 << 1u << 101u << 0 << 4096 << JA_MP_E_PARAMETER;
    QTest::newRow("image type 2") << 27u << 8 << 16 << 2u << 90u << 0 << 4096 << JA_MP_E_SUPPORT;
    // 128 pixels in the packed 12-bit format need 192 bytes, and 191 are passed.
    QTest::newRow("source one byte short") << 22u << 8 << 16 << 0u << 0u << -1 << 4096 << JA_MP_E_PARAMETER;
    QTest::newRow("unknown source code") << 40u << 8 << 16 << 0u << 0u << 0 << 4096 << JA_MP_E_SUPPORT;
}

void TestFramekit::saveErrors()
{
    QFETCH(uint32_t, code);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(uint32_t, type);
    QFETCH(uint32_t, quality);
    QFETCH(int, srcDelta);
    QFETCH(int, cap);
    QFETCH(int, result);

    // Unknown codes take the RGB8 size, which avoids reading beyond kNames and gives the call
    // enough source data for its size.
    const uint32_t srcLen = uint32_t(int(frameBytes(code < 32 ? code : 27, width * height)) + srcDelta);
    const auto src = randomBytes(srcLen, 4);
    std::vector<uint8_t> out(size_t(cap) + 64, kGuard);
    uint32_t len = 0;
    Handle hd;
    QCOMPARE(saveImage(hd.h, code, src.data(), srcLen, width, height, type, quality, out.data(),
                       uint32_t(cap), &len),
             result);
    // A successful save may write up to the length it reports and no further. A refused one leaves
    // the buffer alone and reports length 0, even when the buffer is what made it fail.
    if (result == JA_MP_OK) {
        QVERIFY(guardIntact(out, len));
    } else {
        QVERIFY(guardIntact(out, 0));
        QCOMPARE(len, 0u);
    }
}

namespace {
// Names the damage decodeErrors applies to a good stream. The stream is built in the test because
// it needs a handle.
enum class Stream { Garbage, Truncated, CorruptHeader, HugeDimensions, Valid };
}
Q_DECLARE_METATYPE(Stream)

void TestFramekit::decodeErrors_data()
{
    QTest::addColumn<Stream>("stream");
    QTest::addColumn<int>("capDelta");
    QTest::addColumn<uint32_t>("format");
    QTest::addColumn<bool>("zeroLength");
    QTest::addColumn<bool>("nullData");
    QTest::addColumn<int>("result");

    QTest::newRow("not a JPEG stream") << Stream::Garbage << 0 << 1u << false << false << JA_MP_E_DATA;
    // Half a stream could still yield part of an image, but it must be reported as bad data.
    QTest::newRow("truncated stream") << Stream::Truncated << 0 << 1u << false << false << JA_MP_E_DATA;
    QTest::newRow("corrupt frame header") << Stream::CorruptHeader << 0 << 1u << false << false << JA_MP_E_DATA;
    // The header asks for 65000 * 65000 * 3 = 12,675,000,000 bytes, more than 32 bits can hold, so
    // the size check needs wider arithmetic.
    QTest::newRow("65000x65000 in the header") << Stream::HugeDimensions << 0 << 1u << false << false << JA_MP_E_BUFOVER;
    // 24 x 16 x 3 = 1152 bytes are needed and 1151 are offered.
    QTest::newRow("destination one byte short") << Stream::Valid << -1 << 1u << false << false << JA_MP_E_BUFOVER;
    QTest::newRow("zero length") << Stream::Valid << 0 << 1u << true << false << JA_MP_E_PARAMETER;
    QTest::newRow("null data") << Stream::Valid << 0 << 1u << false << true << JA_MP_E_PARAMETER;
    QTest::newRow("output format 0") << Stream::Valid << 0 << 0u << false << false << JA_MP_E_SUPPORT;
    QTest::newRow("valid stream, exact destination") << Stream::Valid << 0 << 1u << false << false << JA_MP_OK;
}

namespace {
// A small valid JPEG from the library itself, and the offset of its
// frame header (SOF0) segment.
std::vector<uint8_t> sampleJpeg(void *h, int w, int ht, size_t *sof)
{
    const auto rgb = gradient(w, ht);
    std::vector<uint8_t> jpg(size_t(w) * ht * 3 + 1024);
    uint32_t len = 0;
    // The return code is not used here. A failed save gives length 0, the vector becomes empty and
    // the offset stays 0, which decodeErrors catches.
    saveImage(h, JA_PIXEL_RGB8, rgb.data(), uint32_t(rgb.size()), w, ht, JA_MP_IMAGE_JPEG, 80,
              jpg.data(), uint32_t(jpg.size()), &len);
    // Cutting to the real length matters for the truncation tests: half of the full buffer could
    // still contain the whole stream.
    jpg.resize(len);
    *sof = 0;
    // The search begins behind the start marker and stops at the first match. An offset of 0
    // therefore means not found.
    for (size_t i = 2; i + 1 < jpg.size(); i++)
        if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
            *sof = i;
            break;
        }
    return jpg;
}
} // namespace

void TestFramekit::decodeErrors()
{
    QFETCH(Stream, stream);
    QFETCH(int, capDelta);
    QFETCH(uint32_t, format);
    QFETCH(bool, zeroLength);
    QFETCH(bool, nullData);
    QFETCH(int, result);

    const int w = 24, h = 16;
    Handle hd;
    size_t sof = 0;
    auto jpg = sampleJpeg(hd.h, w, h, &sof);
    // The cases below write at fixed distances from this offset, so it must have been found.
    QVERIFY(sof > 0);
    // Counted from the marker, the segment has its length at 2-3, precision at 4, height at 5-6,
    // width at 7-8 and the component count at 9, all with the high byte first: FD E8 is 65000.
    switch (stream) {
    case Stream::Garbage:
        jpg = randomBytes(jpg.size(), 8);
        break;
    case Stream::Truncated:
        jpg.resize(jpg.size() / 2);
        break;
    case Stream::CorruptHeader:
        jpg[sof + 9] = 7;   // component count: 3 -> 7, the segment no longer fits
        break;
    case Stream::HugeDimensions:
        jpg[sof + 5] = 0xFD;   // height 65000
        jpg[sof + 6] = 0xE8;
        jpg[sof + 7] = 0xFD;   // width 65000
        jpg[sof + 8] = 0xE8;
        break;
    case Stream::Valid:
        break;
    }
    const uint32_t cap = uint32_t(w * h * 3 + capDelta);
    std::vector<uint8_t> out(size_t(cap) + 64, kGuard);
    // Null data comes with a real length, and zero length with a real pointer, so each is refused
    // on its own account.
    QCOMPARE(decode(hd.h, nullData ? nullptr : jpg.data(), zeroLength ? 0 : uint32_t(jpg.size()),
                    out.data(), cap, nullptr, nullptr, format),
             result);
    // A failed decode may have written part of the image, never past it.
    QVERIFY(guardIntact(out, size_t(cap)));
}

void TestFramekit::decodeRecoversAfterCorruptStream()
{
    // Symptom once seen with TurboJPEG: after a truncated stream the next,
    // valid stream failed on the same decoder.
    Handle hd;
    size_t sof = 0;
    const auto jpg = sampleJpeg(hd.h, 16, 16, &sof);
    std::vector<uint8_t> out(16 * 16 * 3);
    // All rounds share one decoder, since a fresh one would hide leftover state. Repeating the
    // pair also covers a bad stream that follows a good one.
    for (int round = 0; round < 3; round++) {
        QCOMPARE(decode(hd.h, jpg.data(), uint32_t(jpg.size() / 2), out.data(), uint32_t(out.size())),
                 JA_MP_E_DATA);
        QCOMPARE(decode(hd.h, jpg.data(), uint32_t(jpg.size()), out.data(), uint32_t(out.size())),
                 JA_MP_OK);
    }
}

void TestFramekit::decodeSurvivesDamagedStreams()
{
    // Lost packets and bit errors in compressed frames: random damage must
    // give an error or an image, never a write past the destination.
    Handle hd;
    size_t sof = 0;
    const auto jpg = sampleJpeg(hd.h, 40, 24, &sof);
    // The fixed seed lets a round reported as failing be repeated.
    std::mt19937 rng(2024);
    const uint32_t cap = 40 * 24 * 3;
    for (int round = 0; round < 300; round++) {
        auto damaged = jpg;
        // One to four single-bit flips for each round.
        const int flips = 1 + int(rng() % 4);
        for (int i = 0; i < flips; i++)
            damaged[rng() % damaged.size()] ^= uint8_t(1u << (rng() % 8));
        // Every third round also cuts the stream to between 2 bytes and one less than its full
        // length. It never becomes empty, so a parameter error is not among the accepted results.
        if (round % 3 == 0)
            damaged.resize(2 + rng() % (damaged.size() - 2));
        std::vector<uint8_t> out(cap + 64, kGuard);
        const int rc = decode(hd.h, damaged.data(), uint32_t(damaged.size()), out.data(), cap);
        // A flipped bit may go unnoticed, break the data or enlarge the size in the header, which
        // explains the three accepted codes.
        QVERIFY2(rc == JA_MP_OK || rc == JA_MP_E_DATA || rc == JA_MP_E_BUFOVER,
                 qPrintable(QString("round %1: result %2").arg(round).arg(rc, 0, 16)));
        QVERIFY(guardIntact(out, cap));
    }
    // The decoder is still usable afterwards.
    std::vector<uint8_t> out(cap);
    QCOMPARE(decode(hd.h, jpg.data(), uint32_t(jpg.size()), out.data(), cap), JA_MP_OK);
}

void TestFramekit::handlesRunInParallel()
{
    // Each thread has its own handle; the results must equal those of a
    // single handle on one thread.
    const int w = 200, h = 120;
    const uint32_t code = JA_PIXEL_BAYGB12_PACKED;
    const auto src = randomBytes(frameBytes(code, w * h), 31);
    std::vector<uint8_t> expected(size_t(w) * h * 3);
    {
        // The handle ends with this block, so the reference result is complete and its handle gone
        // before any thread starts.
        Handle hd;
        QCOMPARE(convert(hd.h, code, src.data(), uint32_t(src.size()), w, h, JA_PIXEL_RGB8,
                         expected.data(), uint32_t(expected.size()), JA_BAYER_HAMILTON),
                 JA_MP_OK);
    }
    // Each thread writes only its own element, so no lock is needed, and the main thread reads
    // them after the joins. The comparison macros stay on the main thread.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it. Everything else is captured by
    // reference and outlives the threads, as they are joined below.
    for (int t = 0; t < 4; t++)
        threads.emplace_back([&, t] {
            Handle hd;
            std::vector<uint8_t> out(expected.size());
            std::vector<uint8_t> jpg(size_t(w) * h * 3 + 1024);
            for (int i = 0; i < 10; i++) {
                uint32_t len = 0;
                // Conversion and JPEG encoding take turns on the same handle, so state shared
                // between handles would be disturbed from both sides. Converted bytes are
                // compared, while for the JPEG only success is required.
                if (convert(hd.h, code, src.data(), uint32_t(src.size()), w, h, JA_PIXEL_RGB8,
                            out.data(), uint32_t(out.size()), JA_BAYER_HAMILTON) != JA_MP_OK
                    || out != expected
                    || saveImage(hd.h, code, src.data(), uint32_t(src.size()), w, h,
                                 JA_MP_IMAGE_JPEG, 90, jpg.data(), uint32_t(jpg.size()), &len)
                           != JA_MP_OK)
                    failures[t]++;
            }
        });
    for (auto &th : threads)
        th.join();
    for (int t = 0; t < 4; t++)
        QCOMPARE(failures[t], 0);
}

void TestFramekit::kernelSetFromProcessorAndEnvironment()
{
    // ctest runs this program as it is and with each smaller kernel set
    // forced, so that every set passes every test here.
    const QByteArray want = qgetenv("FRAMEKIT_KERNELS");
    const QByteArray set = JA_MP_GetKernelSet();
    // A forced baseline holds on any processor, so nothing has to be detected.
    if (want == "baseline") {
        QCOMPARE(set, QByteArray("baseline"));
        return;
    }
#if defined(__x86_64__)
    // Prepares the processor data that the feature queries below read.
    __builtin_cpu_init();
    const bool sse4 = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1") &&
                      __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt");
    // The sets are nested: avx2 counts only if everything sse4 needs is there too.
    const bool avx2 = sse4 && __builtin_cpu_supports("avx2");
    // Forcing sse4 on a processor without it falls back to baseline. With any other setting the
    // best supported set is expected.
    if (want == "sse4")
        QCOMPARE(set, QByteArray(sse4 ? "sse4" : "baseline"));
    else
        QCOMPARE(set, QByteArray(avx2 ? "avx2" : sse4 ? "sse4" : "baseline"));
#else
    QCOMPARE(set, QByteArray("baseline"));
#endif
}

// Covers each kind of kernel with several thread counts; Bayer kernels work on whole rows, while
// the others can be split at any pixel.
void TestFramekit::bandsMatchReference_data()
{
    QTest::addColumn<uint32_t>("code");
    QTest::addColumn<uint32_t>("mode");
    QTest::addColumn<unsigned>("threads");
    for (uint32_t mode = 0; mode < 3; mode++)
        QTest::addRow("BayerRG8, %s, 3 threads", kModes[mode]) << uint32_t(JA_PIXEL_BAYRG8) << mode << 3u;
    QTest::newRow("BayerGB12Packed, Hamilton, 7 threads") << uint32_t(JA_PIXEL_BAYGB12_PACKED) << 2u << 7u;
    QTest::newRow("BayerGR10, bilinear, 2 threads") << uint32_t(JA_PIXEL_BAYGR10) << 1u << 2u;
    QTest::newRow("Mono12Packed, 3 threads") << uint32_t(JA_PIXEL_MONO12_PACKED) << 0u << 3u;
    QTest::newRow("Mono10, 4 threads") << uint32_t(JA_PIXEL_MONO10) << 0u << 4u;
    QTest::newRow("UYVY, 3 threads") << uint32_t(JA_PIXEL_YUV422_UYVY) << 0u << 3u;
    QTest::newRow("YUYV, 5 threads") << uint32_t(JA_PIXEL_YUV422_YUYV) << 0u << 5u;
}

void TestFramekit::bandsMatchReference()
{
    QFETCH(uint32_t, code);
    QFETCH(uint32_t, mode);
    QFETCH(unsigned, threads);
    // Odd sizes above 2 MP: bands of odd height starting on either Bayer
    // row, and pixel bands that could split a packed pair.
    const int w = 1601, h = 1251;
    // 1601 * 1251 = 2,002,851 pixels, an odd number. Three equal bands would have 417 rows each,
    // so the second would begin on an odd row.
    const uint64_t pixels = uint64_t(w) * h;
    const auto src = randomBytes(uint32_t(frameBytes(code, pixels)), code * 17 + mode);
    // The grey codes come first, up to this one, and give one byte a pixel instead of three.
    const bool mono = code <= JA_PIXEL_MONO12_PACKED;
    const size_t outBytes = size_t(pixels) * (mono ? 1 : 3);
    std::vector<uint8_t> expected(outBytes);
    if (isBayer(code)) {
        QCOMPARE(fkref_bayer_to_rgb8(code, src.data(), uint32_t(w), uint32_t(h), int(mode), expected.data()), 0);
    } else if (mono) {
        for (uint64_t i = 0; i < pixels; i++)
            expected[i] = fkref_sample8(code, src.data(), i);
    } else {
        // The YUV kernels round within a level of the exact transform
        // (yuvMatchesReference): here the bands must give the one-thread
        // bytes exactly.
        Handle one;
        // Asks for one thread while the expected bytes are made. The count goes back to 0 before
        // the result is checked, because a failing QCOMPARE leaves the function at once.
        JA_MP_SetConversionThreads(1);
        const int rc = convert(one.h, code, src.data(), uint32_t(src.size()), w, h, JA_PIXEL_RGB8,
                               expected.data(), uint32_t(outBytes));
        JA_MP_SetConversionThreads(0);
        QCOMPARE(rc, JA_MP_OK);
    }
    Handle hd;
    std::vector<uint8_t> out(outBytes + 32, kGuard);
    // The count is set as late as possible and reset right after the call, for the same reason as
    // above.
    JA_MP_SetConversionThreads(threads);
    const int rc = convert(hd.h, code, src.data(), uint32_t(src.size()), w, h,
                           mono ? JA_PIXEL_MONO8 : JA_PIXEL_RGB8, out.data(), uint32_t(outBytes), mode);
    JA_MP_SetConversionThreads(0);
    QCOMPARE(rc, JA_MP_OK);
    // Up to 6,008,553 bytes are compared, so a plain test comes first and the message is built
    // only for the first difference. Dividing by the bytes per pixel and then by the width gives
    // the row.
    for (size_t i = 0; i < outBytes; i++) {
        if (out[i] != expected[i])
            QFAIL(qPrintable(QString("byte %1 (row %2): %3, reference %4")
                                 .arg(i).arg(i / (mono ? 1 : 3) / w).arg(out[i]).arg(expected[i])));
    }
    QVERIFY(guardIntact(out, outBytes));
}

// The callers share the thread setting and the pool but no handle or output buffer.
void TestFramekit::bandsFromSeveralCallers()
{
    // Three display threads with frames above 2 MP: one gets the pool, the
    // others convert their bands themselves; every result is the same.
    const int w = 1800, h = 1200;
    const uint32_t code = JA_PIXEL_BAYBG8;
    const auto src = randomBytes(size_t(w) * h, 77);
    std::vector<uint8_t> expected(size_t(w) * h * 3);
    {
        Handle hd;
        // The expected image is made with one thread. The count of 4 is then set before the
        // callers start, so it does not change while they convert.
        JA_MP_SetConversionThreads(1);
        const int rc = convert(hd.h, code, src.data(), uint32_t(src.size()), w, h, JA_PIXEL_RGB8,
                               expected.data(), uint32_t(expected.size()), JA_BAYER_HAMILTON);
        JA_MP_SetConversionThreads(4);
        QCOMPARE(rc, JA_MP_OK);
    }
    std::vector<int> failures(3, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; t++)
        threads.emplace_back([&, t] {
            Handle hd;
            std::vector<uint8_t> out(expected.size());
            for (int i = 0; i < 4; i++) {
                // Clearing removes the correct image of the previous round; without it a
                // conversion that wrote nothing would still compare equal.
                std::fill(out.begin(), out.end(), uint8_t(0));
                if (convert(hd.h, code, src.data(), uint32_t(src.size()), w, h, JA_PIXEL_RGB8,
                            out.data(), uint32_t(out.size()), JA_BAYER_HAMILTON) != JA_MP_OK
                    || out != expected)
                    failures[t]++;
            }
        });
    for (auto &th : threads)
        th.join();
    // Restored only after all callers have finished, so no conversion is running when the count
    // changes.
    JA_MP_SetConversionThreads(0);
    for (int t = 0; t < 3; t++)
        QCOMPARE(failures[t], 0);
}

// This main creates an application object, through whose library paths Qt finds image plugins such
// as the JPEG reader used above.
QTEST_MAIN(TestFramekit)
#include "tst_imaging.moc"
