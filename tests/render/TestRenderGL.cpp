// Render library under a real X server (Xvfb with GLX): frames are drawn
// into Xlib windows through the C interface and read back from the server.
// Qt first: Xlib defines macros (Bool, Status) that clash with Qt names.
#include <QtTest>

#include <JARender.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>


#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

namespace {

// The components are plain ints so that -1 can mark a pixel that could not be read and so that
// differences do not wrap.
struct Rgb
{
    int r, g, b;
};

// One top-level window of the test's own X connection.
class TestWindow
{
public:
    // Windows that are read back must not overlap: the server keeps no
    // contents for hidden parts.
    TestWindow(int nWidth, int nHeight, int nX = 0, int nY = 0) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        // Each window has its own connection, separate from the library's. The library sees the
        // window only by its id, as it would see one from another toolkit.
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay)
            return;
        // The grey background makes an undrawn window differ from the black and white that several
        // tests expect.
        m_window = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), nX, nY, unsigned(nWidth),
                                       unsigned(nHeight), 0, 0, 0x808080);
        XMapWindow(m_pDisplay, m_window);
        // Requests are buffered on the client side. Without the sync the id could reach the
        // library's connection before the server has created the window.
        XSync(m_pDisplay, False);
    }
    // XCloseDisplay sends what is still buffered and waits for it, so the window is gone from the
    // server when the destructor returns. deletedWindow and twoPortsOneFrame depend on this.
    ~TestWindow()
    {
        if (m_pDisplay) {
            XDestroyWindow(m_pDisplay, m_window);
            XCloseDisplay(m_pDisplay);
        }
    }
    bool IsOpen() const { return m_pDisplay != nullptr; }
    void* Handle() const { return reinterpret_cast<void*>(uintptr_t(m_window)); }
    // What the server shows at (x, y), as 8-bit components.
    Rgb Pixel(int x, int y)
    {
        XSync(m_pDisplay, False);
        XImage* pImage = XGetImage(m_pDisplay, m_window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!pImage)
            return {-1, -1, -1};
        const unsigned long p = XGetPixel(pImage, 0, 0);
        // The channel masks come from the image, so the reading works for whatever channel order
        // and depth the server uses.
        const Rgb c = {Component(p, pImage->red_mask), Component(p, pImage->green_mask),
                       Component(p, pImage->blue_mask)};
        XDestroyImage(pImage);
        return c;
    }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    // Scales one channel to 0..255 with rounding. With mask 0xF800 the maximum is 31, and a value
    // of 16 becomes (16 * 255 + 15) / 31 = 132. An 8-bit channel comes through unchanged.
    static int Component(unsigned long p, unsigned long mask)
    {
        // With an empty mask the loop below would never find a set bit.
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const unsigned long v = (p & mask) >> shift;
        const unsigned long max = mask >> shift;
        return int((v * 255 + max / 2) / max);
    }

    Display* m_pDisplay = nullptr;
    Window m_window = 0;
    int m_nWidth;
    int m_nHeight;
};

// Takes a channel on a 0 to 1 scale. Conversions can leave that range, so 1.02 becomes 260 and is
// cut to 255, as the frame buffer does with a colour.
int Clamp255(double v)
{
    const long n = std::lround(v * 255.0);
    return int(n < 0 ? 0 : (n > 255 ? 255 : n));
}

// The conversion the programs apply (video-range BT.601).
Rgb YuvToRgb(int y, int u, int v)
{
    // Video range maps 16 to 0 and 235 to 255: 235 / 255 - 0.0625 is 0.859, which times 1.1643
    // gives 1.0002.
    const double yy = 1.1643 * (y / 255.0 - 0.0625);
    // A chroma byte of 128 is not exactly neutral: 128 / 255 - 0.5 is about 0.002, which shifts a
    // channel by up to one level.
    const double uu = u / 255.0 - 0.5;
    const double vv = v / 255.0 - 0.5;
    return {Clamp255(yy + 1.5958 * vv), Clamp255(yy - 0.39173 * uu - 0.81290 * vv), Clamp255(yy + 2.017 * uu)};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

QString Text(const Rgb& c)
{
    return QString("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b);
}

// A handle with port 0 bound to a window.
struct Port
{
    // The results are stored, not checked, because some tests expect a failure and QVERIFY can
    // only leave the function it stands in.
    Port(tagSRPixelFormat eFormat, void* hWnd, tagSRDisplayEffect eEffect = SR_EFFECT_NORMAL)
    {
        h = SR_CreateHandle();
        bInit = SR_Init(h, eFormat, SR_RENDER_ENGINE_DEFAULT, 1) == 1;
        bAdded = SR_AddSubPort(h, hWnd, 0, eEffect) == 1;
    }
    // The tests declare the window before the port, so the handle is destroyed first and its
    // window still exists then. Do not copy a Port, since both copies would destroy the same
    // handle.
    ~Port() { SR_DestroyHandle(h); }
    void* h;
    bool bInit;
    bool bAdded;
};

// Frame generators: a distinct value per column and row, so that a skewed
// or shifted upload shows.
std::vector<unsigned char> MonoPattern(int w, int h)
{
    // Values run from 16 to 235, the video range, so nothing is clipped when drawn. One column
    // changes the value by 3 and one row by 5, before the wrap at 220.
    std::vector<unsigned char> frame(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame[size_t(y) * w + x] = static_cast<unsigned char>(16 + (x * 3 + y * 5) % 220);
    return frame;
}

Rgb RgbPatternAt(int x, int y)
{
    // Red follows the column, green the row and blue their sum, so a wrong pixel tells in which
    // direction it was displaced. Values wrap at 256: column 37 gives 259 & 255 = 3.
    return {(x * 7) & 255, (y * 11) & 255, (x + y) & 255};
}

std::vector<unsigned char> RgbPattern(int w, int h, int nBytes)
{
    std::vector<unsigned char> frame(size_t(w) * h * nBytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = RgbPatternAt(x, y);
            // Rows follow each other without padding. At 642 pixels an RGB row is 1926 bytes, not
            // rounded up to a multiple of 4.
            unsigned char* p = &frame[(size_t(y) * w + x) * nBytes];
            p[0] = static_cast<unsigned char>(c.r);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
            if (nBytes == 4)
                p[3] = 255;
        }
    return frame;
}

// Passed to the callback as its user pointer. The counters are atomic because the callback runs on
// the thread that draws, while the test reads them from its own.
struct CallbackProbe
{
    void* hHandle = nullptr;
    std::atomic<int> nCalls{0};
    std::atomic<int> nDrawn{0};
    int nDelayMs = 0;
};

void DrawCrossCallback(void* pUser, unsigned, unsigned, void*, unsigned, unsigned)
{
    CallbackProbe* pProbe = static_cast<CallbackProbe*>(pUser);
    ++pProbe->nCalls;
    if (pProbe->nDelayMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(pProbe->nDelayMs));
    // A red horizontal line through the middle of a 200 x 100 window.
    tagSRPointF a = {0.0f, 50.0f};
    // Points are given in window pixels, not as fractions from 0 to 1, so y = 50 is the middle of
    // a window 100 high.
    tagSRPointF b = {200.0f, 50.0f};
    tagSRPointF* points[2] = {&a, &b};
    tagSRColor red = {1.0f, 0.0f, 0.0f, 1.0f};
    // The library finds the handle again while it is in the middle of drawing it, so this lookup
    // must not wait for a lock that the draw already holds.
    if (SR_DrawLines(pProbe->hHandle, points, 2, 0, &red, 3) == 1)
        ++pProbe->nDrawn;
    // The result of the text call is ignored; only the line is counted. If the destroy below ever
    // succeeded, nDrawn would become -1000 and the tests' checks on it would fail.
    SR_DrawFont(pProbe->hHandle, nullptr, const_cast<char*>("x"), 8, 8, &red, 0);
    // Destroying the handle from its own callback is refused.
    if (SR_DestroyHandle(pProbe->hHandle) != 0)
        pProbe->nDrawn = -1000;
}

} // namespace

// QtTest calls initTestCase before the other slots and skips them all if it fails, so a missing
// display is reported once.
class TestRenderGL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void compileAllPrograms_data();
    void compileAllPrograms();
    void monoRange();
    void rgbFrames_data();
    void rgbFrames();
    void yuvTriples_data();
    void yuvTriples();
    void fisheyeAgainstReference_data();
    void fisheyeAgainstReference();
    void displayRules();
    void twoPortsOneFrame();
    void displayRect();
    void drawLinesFromCallback();
    void destroyWhileAnotherHandleDraws();
    void windowSize();
    void deletedWindow();
    void contextKind();
};

void TestRenderGL::initTestCase()
{
    // The window is opened only to prove that the server can be reached and is closed again at the
    // end of the function.
    TestWindow window(4, 4);
    QVERIFY2(window.IsOpen(), "no X display: run under xvfb-run through ctest");
}

void TestRenderGL::compileAllPrograms_data()
{
    // The last column is the expected result of the upload and of the display after it. Effect 9
    // has no program and format 3 has no upload plan, so both expect 0.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("effect");
    QTest::addColumn<unsigned>("uploaded");
    QTest::newRow("YV12") << 1 << 0 << 1u;
    QTest::newRow("I420") << 4 << 0 << 1u;
    QTest::newRow("NV12") << 2 << 0 << 1u;
    QTest::newRow("mono") << 0x40000 << 0 << 1u;
    QTest::newRow("RGB") << 0x2000 << 0 << 1u;
    QTest::newRow("RGBA") << 0x1000 << 0 << 1u;
    for (int effect = 1; effect <= 10; ++effect)
        QTest::newRow(qPrintable(QString("YV12, effect %1").arg(effect))) << 1 << effect << (effect == 9 ? 0u : 1u);
    QTest::newRow("unknown format 3") << 3 << 0 << 0u;
}

void TestRenderGL::compileAllPrograms()
{
    QFETCH(int, format);
    QFETCH(int, effect);
    QFETCH(unsigned, uploaded);
    TestWindow window(64, 48);
    Port port(static_cast<tagSRPixelFormat>(format), window.Handle(), static_cast<tagSRDisplayEffect>(effect));
    // For the unknown format the result of SR_Init is left open, since the test only requires that
    // nothing can be uploaded.
    QVERIFY(port.bInit || format == 3);
    // Binding the window succeeds even where no program exists. That failure shows only at the
    // first upload.
    QVERIFY(port.bAdded);
    // Four bytes per pixel is the most any format here needs, so one buffer serves all rows.
    std::vector<unsigned char> frame(64 * 48 * 4, 128);
    // An upload succeeds only when the port's program compiled and linked.
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 64, 48, nullptr), uploaded);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), uploaded);
}

// The width of 642 bytes is not a multiple of 4. OpenGL assumes rows aligned to 4 bytes unless
// told otherwise, which would read 644 bytes per row and skew the picture further with each row.
void TestRenderGL::monoRange()
{
    const int w = 642, h = 4;
    TestWindow window(w, h);
    Port port(SR_PIXEL_FORMAT_MONO8, window.Handle());
    QVERIFY(port.bAdded);
    // Columns: 0..15 value 16, 16..31 value 235, then the pattern.
    std::vector<unsigned char> frame = MonoPattern(w, h);
    // The flat bands cover columns 0 to 31 in each row. The pattern check below starts at column
    // 40 and so does not touch them.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 32; ++x)
            frame[size_t(y) * w + x] = x < 16 ? 16 : 235;
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), w, h, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    // Black and white prove the stretch from video range: without it these pixels would read 16
    // and 235.
    QVERIFY(Near(window.Pixel(3, 1), {0, 0, 0}, 1));
    QVERIFY(Near(window.Pixel(20, 2), {255, 255, 255}, 1));
    // A width that is not a multiple of 4 draws unskewed to the last row.
    for (int y = 0; y < h; ++y)
        for (int x : {40, 333, 641}) {
            const int v = frame[size_t(y) * w + x];
            // A mono frame has no chroma, so red alone is taken as the grey level. With 128 it
            // lies about 0.8 above the true grey, which the tolerance of 2 covers.
            const Rgb expected = YuvToRgb(v, 128, 128);
            const Rgb got = window.Pixel(x, y);
            QVERIFY2(Near(got, {expected.r, expected.r, expected.r}, 2),
                     qPrintable(QString("(%1,%2) %3 for %4").arg(x).arg(y).arg(Text(got)).arg(v)));
        }
}

void TestRenderGL::rgbFrames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("RGB 640x32") << 0x2000 << 640 << 32;
    // 1926 leaves a remainder of 2 when divided by 4, while the 1920 bytes of the first row divide
    // evenly. Only the uneven width shows a wrong row alignment.
    QTest::newRow("RGB 642x9: rows of 1926 bytes") << 0x2000 << 642 << 9;
    QTest::newRow("RGBA 642x9") << 0x1000 << 642 << 9;
    QTest::newRow("RGB 1x1") << 0x2000 << 1 << 1;
}

void TestRenderGL::rgbFrames()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    TestWindow window(width, height);
    Port port(static_cast<tagSRPixelFormat>(format), window.Handle());
    QVERIFY(port.bAdded);
    std::vector<unsigned char> frame = RgbPattern(width, height, format == 0x1000 ? 4 : 3);
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), width, height, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    // The samples include the first and last row and column. Window row 0 must show frame row 0,
    // so an upside-down picture fails as well.
    for (int y : {0, height / 2, height - 1})
        for (int x : {0, width / 3, width - 1}) {
            const Rgb got = window.Pixel(x, y);
            QVERIFY2(Near(got, RgbPatternAt(x, y), 1),
                     qPrintable(QString("(%1,%2) %3 expected %4").arg(x).arg(y).arg(Text(got)).arg(
                         Text(RgbPatternAt(x, y)))));
        }
    // A second frame of the same size refreshes the same textures.
    std::fill(frame.begin(), frame.end(), 0);
    // An all-zero frame must replace the old picture completely, down to the last pixel.
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), width, height, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    QVERIFY(Near(window.Pixel(width - 1, height - 1), {0, 0, 0}, 1));
}

void TestRenderGL::yuvTriples_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::newRow("YV12 grey") << 1 << 126 << 128 << 128;
    // With Y = 82, U = 90 and V = 240 the conversion gives 1.006, 0.0006 and 0.005, so the
    // expected colour is (255, 0, 1). Exchanged chroma planes would give a blue instead, which the
    // grey row cannot show.
    QTest::newRow("YV12 red") << 1 << 82 << 90 << 240;
    QTest::newRow("YV12 blue") << 1 << 41 << 240 << 110;
    QTest::newRow("I420 red: U and V swapped in memory") << 4 << 82 << 90 << 240;
    QTest::newRow("NV12 green") << 2 << 145 << 54 << 34;
    QTest::newRow("NV12 red") << 2 << 82 << 90 << 240;
}

void TestRenderGL::yuvTriples()
{
    QFETCH(int, format);
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    const int w = 642, h = 6; // chroma 321 x 3
    // p is 642 * 6 = 3852 bytes of luma and c is 321 * 3 = 963 bytes for each chroma plane, so p +
    // c equals p * 5 / 4 = 4815 and the planes touch without a gap.
    const size_t p = size_t(w) * h;
    const size_t c = size_t(w / 2) * (h / 2);
    std::vector<unsigned char> frame(p + 2 * c, 0);
    std::fill(frame.begin(), frame.begin() + p, static_cast<unsigned char>(y));
    // NV12 keeps both chroma values in one plane as pairs, U first, where the planar formats have
    // one block for each.
    if (format == 2) {
        for (size_t i = 0; i < c; ++i) {
            frame[p + 2 * i] = static_cast<unsigned char>(u);
            frame[p + 2 * i + 1] = static_cast<unsigned char>(v);
        }
    } else {
        // YV12 stores V before U and I420 stores U before V. The same three values must give the
        // same colour either way.
        const size_t uOffset = format == 1 ? p * 5 / 4 : p;
        const size_t vOffset = format == 1 ? p : p * 5 / 4;
        std::fill(frame.begin() + uOffset, frame.begin() + uOffset + c, static_cast<unsigned char>(u));
        std::fill(frame.begin() + vOffset, frame.begin() + vOffset + c, static_cast<unsigned char>(v));
    }
    TestWindow window(w, h);
    Port port(static_cast<tagSRPixelFormat>(format), window.Handle());
    QVERIFY(port.bAdded);
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), w, h, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    const Rgb expected = YuvToRgb(y, u, v);
    // The last row uses the last chroma row, so a plane read with a wrong offset or row length
    // would pick up bytes from beyond its own end or from the other plane.
    for (int x : {0, 300, 641}) {
        const Rgb got = window.Pixel(x, h - 1);
        QVERIFY2(Near(got, expected, 2), qPrintable(Text(got) + " expected " + Text(expected)));
    }
}

namespace {

// Fisheye frame: smooth gradients, so that a sample one texel off differs
// by a level or two only.
struct FishFrame
{
    int w = 320, h = 240;
    std::vector<unsigned char> data;
    FishFrame()
    {
        // The layout is YV12: 76800 bytes of luma, then V, then U, in all 115200 bytes.
        data.resize(size_t(w) * h * 3 / 2);
        // Luma rises from 30 to 219 with the column. U falls from 180 to 81 with the column, and V
        // rises from 70 to 179 with the row, so both directions can be told apart.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                data[size_t(y) * w + x] = static_cast<unsigned char>(30 + x * 190 / w);
        const size_t p = size_t(w) * h;
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) {
                data[p + size_t(y) * (w / 2) + x] = static_cast<unsigned char>(70 + y * 110 / (h / 2)); // V
                data[p * 5 / 4 + size_t(y) * (w / 2) + x] = static_cast<unsigned char>(180 - x * 100 / (w / 2)); // U
            }
    }
    Rgb Sample(double s, double t) const
    {
        // Takes the nearest texel. At s = 1 the product is 320, one past the last column, and is
        // cut to 319.
        const int x = std::min(w - 1, std::max(0, int(std::floor(s * w))));
        const int y = std::min(h - 1, std::max(0, int(std::floor(t * h))));
        const size_t p = size_t(w) * h;
        // Only the upper end is limited for chroma, so s and t must not be negative. FishReference
        // checks that before it calls.
        const int cx = std::min(w / 2 - 1, int(std::floor(s * (w / 2))));
        const int cy = std::min(h / 2 - 1, int(std::floor(t * (h / 2))));
        return YuvToRgb(data[size_t(y) * w + x], data[p * 5 / 4 + size_t(cy) * (w / 2) + cx],
                        data[p + size_t(cy) * (w / 2) + cx]);
    }
};

// CPU reference of the pan/tilt ceiling and 360 ceiling views.
Rgb FishReference(const FishFrame& frame, int effect, double s, double t, double hc, double hs, double vc, double vs,
                  double zoom)
{
    double a = 0, b = 0;
    if (effect == SR_EFFECT_PTZ_CEILING) {
        // The window is a plane at distance zoom from the lens. Each point on it is tilted by vc
        // and vs, scaled to a sphere of radius 0.5, turned by hc and hs and then dropped onto the
        // fisheye picture.
        const double os = s - 0.5, ot = 0.5 - t;
        const double ps = os, pt = ot * vc + zoom * vs;
        const double z = zoom * vc - ot * vs;
        const double len = std::sqrt(ps * ps + pt * pt + z * z);
        const double ns = 0.5 * ps / len, nt = 0.5 * pt / len;
        // For a pan to (0.62, 0.41) r is 0.15, which gives hc = 0.6, hs = -0.8 and vs = 0.3. The
        // middle of the window has ns = 0 and nt = 0.15, so a = 0.62 and b = 0.41: the view is
        // centred on the chosen point.
        a = ns * hc - nt * hs + 0.5;
        b = 0.5 - (ns * hs + nt * hc);
    } else {
        // For this view the zoom argument carries the wide-scan angle in radians. One window width
        // is one full turn, and the top row lies on the rim at r = 0.5 while the bottom row
        // shrinks to the centre.
        const double theta = 1.57 - 6.28 * s + zoom;
        const double r = 0.5 - t / 2.0;
        a = r * std::cos(theta) + 0.5;
        b = r * std::sin(theta) + 0.5;
    }
    // Points that fall outside the picture are black. Written as a negation, the test catches NaN
    // as well.
    if (!(a >= 0 && a <= 1 && b >= 0 && b <= 1))
        return {0, 0, 0};
    return frame.Sample(a, b);
}

} // namespace

void TestRenderGL::fisheyeAgainstReference_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<float>("panX");
    QTest::addColumn<float>("panY");
    QTest::addColumn<float>("wideScan");
    QTest::addColumn<float>("range"); // 0: zoom left at its default
    QTest::newRow("ptz ceiling, centred") << 1 << 0.5f << 0.5f << 0.0f << 0.0f;
    QTest::newRow("ptz ceiling, panned") << 1 << 0.62f << 0.41f << 0.0f << 0.0f;
    QTest::newRow("ptz ceiling, panned, zoom range 0.3") << 1 << 0.62f << 0.41f << 0.0f << 0.3f;
    QTest::newRow("360 ceiling") << 4 << 0.5f << 0.5f << 0.0f << 0.0f;
    QTest::newRow("360 ceiling, wide scan 0.5") << 4 << 0.5f << 0.5f << 0.5f << 0.0f;
}

void TestRenderGL::fisheyeAgainstReference()
{
    QFETCH(int, effect);
    QFETCH(float, panX);
    QFETCH(float, panY);
    QFETCH(float, wideScan);
    QFETCH(float, range);
    const int ww = 200, wh = 160;
    TestWindow window(ww, wh);
    FishFrame frame;
    void* h = ZR_CreateHandle();
    QCOMPARE(ZR_Init(h, SR_PIXEL_FORMAT_YV12, SR_RENDER_ENGINE_OPENGL), 1u);
    QCOMPARE(ZR_AddSubPortEx(h, window.Handle(), 0, static_cast<tagSRDisplayEffect>(effect)), 1u);
    // The ZR_FEC_ calls below are refused for a port without a type, and this call gives it one.
    QCOMPARE(ZR_AddSubPort(h, 0, static_cast<tagSRDisplayEffect>(effect)), 1u);
    // These are the library's starting values. They stay in force when the pan point is the centre
    // or no range is given.
    double hc = 1, hs = 0, vc = 1, vs = 0, zoom = 1.035;
    if (effect == SR_EFFECT_PTZ_CEILING) {
        QCOMPARE(ZR_FEC_UpDatePTZPosition(h, 0, panX, panY), 1u);
        const double dx = panX - 0.5, dy = panY - 0.5, r = std::sqrt(dx * dx + dy * dy);
        // At the centre r is 0 and the direction would be a division by zero, so the starting
        // angles are kept.
        if (r >= 0.001) {
            hc = (0.5 - panY) / r;
            hs = (0.5 - panX) / r;
            vc = std::sqrt(0.25 - r * r) / 0.5;
            vs = r / 0.5;
        }
        if (range > 0) {
            // The zoom goes to the program last, after the wide-scan angle
            // that shares its slot.
            QCOMPARE(ZR_FEC_UpDateRangeParam(h, 0, range), 1u);
            // The same rule as in the library: range 0.3 gives a zoom of 3.1.
            zoom = 7.0 * range + 1.0;
        }
    } else {
        QCOMPARE(ZR_FEC_UpDateWideScanAngle(h, 0, wideScan), 1u);
        zoom = -wideScan; // the ceiling panoramas turn the other way
    }
    QCOMPARE(ZR_UpdateFrameData(h, frame.data.data(), frame.w, frame.h), 1u);
    QCOMPARE(ZR_Display(h, 0, window.Handle()), 1u);
    int nChecked = 0;
    // Samples 7 rows and 7 columns, 49 points in all, which keeps the number of round trips to the
    // server small.
    for (int py = 5; py < wh; py += 25)
        for (int px = 7; px < ww; px += 31) {
            // OpenGL evaluates a fragment at its centre, hence the half pixel. Without it the
            // reference would look up a slightly different place.
            const double s = (px + 0.5) / ww, t = (py + 0.5) / wh;
            const Rgb expected = FishReference(frame, effect, s, t, hc, hs, vc, vs, zoom);
            const Rgb got = window.Pixel(px, py);
            // A luma level moves a colour by 1.16 and a U level moves blue by about 2, so one
            // neighbouring texel in each plane already uses up part of the tolerance of 6.
            QVERIFY2(Near(got, expected, 6), qPrintable(QString("(%1,%2) %3 expected %4")
                                                            .arg(px).arg(py).arg(Text(got), Text(expected))));
            ++nChecked;
        }
    // Guards against loops that checked nothing because the window size or the steps were changed.
    QVERIFY(nChecked > 20);
    QCOMPARE(ZR_DestroyHandle(h), 1u);
}

void TestRenderGL::displayRules()
{
    // The two windows lie on top of each other. That is allowed here because no pixel is read
    // back.
    TestWindow window(32, 16);
    TestWindow other(32, 16);
    Port port(SR_PIXEL_FORMAT_RGB, window.Handle());
    QVERIFY(port.bAdded);
    // A port that is already bound cannot be bound again, even to the same window.
    QCOMPARE(SR_AddSubPort(port.h, window.Handle(), 0, SR_EFFECT_NORMAL), 0u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 0u); // nothing uploaded yet
    std::vector<unsigned char> frame = RgbPattern(32, 16, 3);
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 32, 16, nullptr), 1u);
    // The window passed to SR_Display must be the one bound to the port. It cannot redirect the
    // frame to another window.
    QCOMPARE(SR_Display(port.h, 0, other.Handle()), 0u);
    QCOMPARE(SR_Display(port.h, 1, window.Handle()), 0u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    // The vertical sync period can be set only on a port with a drawable window; the port without
    // one in subPortWithoutDrawableWindow refuses it.
    QCOMPARE(SR_SetVerticalSyncPeriod(port.h, 0, 1), 1u);
    QCOMPARE(SR_SetFishParam(port.h, 0, 9, 1.0f), 0u);
    QCOMPARE(SR_SetFishParam(port.h, 0, 8, 1.0f), 1u);
    // A null upload leaves every port not ready until the next good one.
    QCOMPARE(SR_UpdateFrameData(port.h, nullptr, 32, 16, nullptr), 0u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 0u);
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 32, 16, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    // A frame larger than any texture is refused without reading it.
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 1 << 20, 1, nullptr), 0u);
    // The earlier frame is not shown either: a refused upload leaves the port not ready, just as a
    // null one does.
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 0u);
    // A removed port is neither drawn nor added again.
    QCOMPARE(SR_DelSubPort(port.h, 0), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 0u);
    QCOMPARE(SR_AddSubPort(port.h, window.Handle(), 0, SR_EFFECT_NORMAL), 0u);
}

void TestRenderGL::twoPortsOneFrame()
{
    // One upload reaches every bound port; a port that fails does not keep
    // the others from showing the frame.
    TestWindow first(48, 24, 0, 0);
    // Held by pointer so that the window can be destroyed in the middle of the test while its port
    // stays bound. The windows are 48 wide and 100 apart, so none covers another.
    auto pSecond = std::make_unique<TestWindow>(48, 24, 100, 0);
    TestWindow third(48, 24, 200, 0);
    void* h = SR_CreateHandle();
    QCOMPARE(SR_Init(h, SR_PIXEL_FORMAT_RGB, SR_RENDER_ENGINE_DEFAULT, 1), 1u);
    // Ports 0, 5 and 31 leave gaps and include the last one, so an upload that stopped at the
    // first unused port would miss two of them.
    QCOMPARE(SR_AddSubPort(h, first.Handle(), 0, SR_EFFECT_NORMAL), 1u);
    QCOMPARE(SR_AddSubPort(h, pSecond->Handle(), 5, SR_EFFECT_NORMAL), 1u);
    QCOMPARE(SR_AddSubPort(h, third.Handle(), 31, SR_EFFECT_NORMAL), 1u);
    std::vector<unsigned char> frame = RgbPattern(48, 24, 3);
    QCOMPARE(SR_UpdateFrameData(h, frame.data(), 48, 24, nullptr), 1u);
    QCOMPARE(SR_Display(h, 0, first.Handle()), 1u);
    QCOMPARE(SR_Display(h, 5, pSecond->Handle()), 1u);
    QCOMPARE(SR_Display(h, 31, third.Handle()), 1u);
    QCOMPARE(SR_Display(h, 5, first.Handle()), 0u);
    QVERIFY(Near(first.Pixel(40, 20), RgbPatternAt(40, 20), 1));
    QVERIFY(Near(third.Pixel(40, 20), RgbPatternAt(40, 20), 1));

    // The id has to be saved now because the TestWindow is gone after the reset, while the port
    // still knows the window by it.
    void* hSecond = pSecond->Handle();
    pSecond.reset();
    std::vector<unsigned char> next(frame.size(), 0);
    // The result is 0 as soon as one port fails. It does not mean that the other ports missed the
    // frame, as the black pixels below prove.
    QCOMPARE(SR_UpdateFrameData(h, next.data(), 48, 24, nullptr), 0u);
    QCOMPARE(SR_Display(h, 5, hSecond), 0u);
    QCOMPARE(SR_Display(h, 0, first.Handle()), 1u);
    QCOMPARE(SR_Display(h, 31, third.Handle()), 1u);
    QVERIFY(Near(first.Pixel(40, 20), {0, 0, 0}, 1));
    QVERIFY(Near(third.Pixel(40, 20), {0, 0, 0}, 1));
    QCOMPARE(SR_DestroyHandle(h), 1u);
}

void TestRenderGL::displayRect()
{
    const int w = 64, h = 32;
    TestWindow window(w, h);
    Port port(SR_PIXEL_FORMAT_RGB, window.Handle());
    std::vector<unsigned char> frame = RgbPattern(w, h, 3);
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), w, h, nullptr), 1u);
    // The right half of the frame fills the whole window.
    tagSRRectF source = {0.0f, 1.0f, 0.5f, 1.0f};
    // The first two members are the vertical limits and the last two the horizontal ones. Window
    // pixel 1 then maps to 0.5 + 1.5 / 128 = 0.512, which is column 32 of 64, and pixel 62 maps to
    // column 63.
    QCOMPARE(SR_SetDisplayRect(port.h, 0, &source, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    QVERIFY(Near(window.Pixel(1, 5), RgbPatternAt(w / 2, 5), 1));
    QVERIFY(Near(window.Pixel(w - 2, 5), RgbPatternAt(w - 1, 5), 1));
    // Cleared again: the whole frame into the whole window.
    QCOMPARE(SR_SetDisplayRect(port.h, 0, nullptr, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
    QVERIFY(Near(window.Pixel(1, 5), RgbPatternAt(1, 5), 1));
}

void TestRenderGL::drawLinesFromCallback()
{
    TestWindow window(200, 100);
    // Mono is drawn with a shader program and RGB with the fixed-function quad, so the overlay
    // must work after either and leave both paths undisturbed.
    for (tagSRPixelFormat eFormat : {SR_PIXEL_FORMAT_MONO8, SR_PIXEL_FORMAT_RGB}) {
        Port port(eFormat, window.Handle());
        CallbackProbe probe;
        probe.hHandle = port.h;
        QCOMPARE(SR_SetCallBack(port.h, 0, 1, &DrawCrossCallback, &probe), 1u);
        // The buffer is sized for RGB, and mono reads only the first 20000 bytes. Black is 16 in
        // video range but 0 in RGB.
        std::vector<unsigned char> frame(200 * 100 * 3, eFormat == SR_PIXEL_FORMAT_RGB ? 0 : 16); // black
        QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 200, 100, nullptr), 1u);
        QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
        // One display must call the callback exactly once, and the upload before it not at all.
        QCOMPARE(probe.nCalls.load(), 1);
        QCOMPARE(probe.nDrawn.load(), 1);
        QVERIFY2(Near(window.Pixel(100, 50), {255, 0, 0}, 1), qPrintable(Text(window.Pixel(100, 50))));
        // Row 20 is well away from the line, so it shows the frame itself.
        QVERIFY(Near(window.Pixel(100, 20), {0, 0, 0}, 1));
        // The next frame's quad is not tinted by the overlay's colour.
        std::fill(frame.begin(), frame.end(), eFormat == SR_PIXEL_FORMAT_RGB ? 255 : 235);
        QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 200, 100, nullptr), 1u);
        QCOMPARE(SR_Display(port.h, 0, window.Handle()), 1u);
        QVERIFY(Near(window.Pixel(100, 20), {255, 255, 255}, 1));
        // Outside a draw there is no frame to draw into.
        tagSRPointF a = {0, 0}, b = {10, 10};
        tagSRPointF* points[2] = {&a, &b};
        QCOMPARE(SR_DrawLines(port.h, points, 2, 1, nullptr, 0), 0u);
    }
}

void TestRenderGL::destroyWhileAnotherHandleDraws()
{
    // One thread draws a handle whose callback looks its handle up while it
    // holds the GL lock; another creates and destroys handles meanwhile.
    TestWindow window(200, 100);
    TestWindow second(200, 100);
    Port drawn(SR_PIXEL_FORMAT_MONO8, window.Handle());
    CallbackProbe probe;
    probe.hHandle = drawn.h;
    // The pause keeps the draw, and the lock it holds, active for longer, so the other thread's
    // calls are likely to arrive in the middle of it.
    probe.nDelayMs = 2;
    QCOMPARE(SR_SetCallBack(drawn.h, 0, 1, &DrawCrossCallback, &probe), 1u);
    std::vector<unsigned char> frame(200 * 100, 100);
    QCOMPARE(SR_UpdateFrameData(drawn.h, frame.data(), 200, 100, nullptr), 1u);

    std::atomic<bool> stop(false);
    auto drawer = std::async(std::launch::async, [&] {
        int n = 0;
        while (!stop) {
            SR_Display(drawn.h, 0, window.Handle());
            ++n;
        }
        return n;
    });
    // The results are not checked here. The test is about whether the calls return while the other
    // handle is drawing.
    auto destroyer = std::async(std::launch::async, [&] {
        for (int i = 0; i < 30; ++i) {
            void* h = SR_CreateHandle();
            SR_Init(h, SR_PIXEL_FORMAT_MONO8, SR_RENDER_ENGINE_DEFAULT, 1);
            SR_AddSubPort(h, second.Handle(), 0, SR_EFFECT_NORMAL);
            SR_UpdateFrameData(h, frame.data(), 200, 100, nullptr);
            SR_Display(h, 0, second.Handle());
            SR_DestroyHandle(h);
        }
    });
    const bool bFinished = destroyer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // The drawer has to be told to stop before the check. A future from std::async waits in its
    // destructor, so leaving on a failed check with the loop still running would hang the test.
    stop = true;
    QVERIFY2(bFinished, "destroying a handle blocked against another handle's draw callback");
    // Waits for the drawer to finish, so the callback counter is final when the next line reads
    // it.
    QVERIFY(drawer.get() > 0);
    QVERIFY(probe.nDrawn.load() > 0);
}

void TestRenderGL::windowSize()
{
    TestWindow window(123, 45);
    Port port(SR_PIXEL_FORMAT_RGB, window.Handle());
    int w = 0, h = 0;
    QCOMPARE(SR_GetWndResolution(port.h, window.Handle(), &w, &h), 1u);
    QCOMPARE(w, 123);
    QCOMPARE(h, 45);
    // An id that names no window must give 0, and the X error it causes must not end the process.
    QCOMPARE(SR_GetWndResolution(port.h, reinterpret_cast<void*>(uintptr_t(1)), &w, &h), 0u);
    QCOMPARE(SR_GetWndResolution(port.h, window.Handle(), nullptr, &h), 0u);
    // A stale size that did not change is read again after a short pause.
    QCOMPARE(SR_WndResolutionChange(port.h, 0), 1u);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(SR_GetWndResolution(port.h, window.Handle(), &w, &h), 1u);
    // The window was not resized, so the second reading finds the old size and the call takes its
    // pause before accepting it. Only the lower limit is checked, since a busy machine may take
    // longer.
    QVERIFY(timer.elapsed() >= 45);
    QCOMPARE(w, 123);
}

void TestRenderGL::deletedWindow()
{
    // The caller's window disappears while the port still uses it: calls
    // fail instead of ending the process on the X error.
    auto pWindow = std::make_unique<TestWindow>(40, 30);
    void* hWnd = pWindow->Handle();
    Port port(SR_PIXEL_FORMAT_RGB, hWnd);
    std::vector<unsigned char> frame = RgbPattern(40, 30, 3);
    QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 40, 30, nullptr), 1u);
    QCOMPARE(SR_Display(port.h, 0, hWnd), 1u);
    pWindow.reset();
    // This call only marks the size as stale and so succeeds without the window. The failure
    // appears when the display reads the size again.
    QCOMPARE(SR_WndResolutionChange(port.h, 0), 1u);
    QCOMPARE(SR_Display(port.h, 0, hWnd), 0u);
    SR_UpdateFrameData(port.h, frame.data(), 40, 30, nullptr);
    QCOMPARE(SR_Display(port.h, 0, hWnd), 0u);
    // The window goes away in the middle of a draw (here: from the draw
    // callback, between drawing and showing the frame).
    auto pVanishing = std::make_unique<TestWindow>(40, 30);
    Port drawn(SR_PIXEL_FORMAT_MONO8, pVanishing->Handle());
    struct Killer
    {
        // Points to the test's own unique_ptr, so the callback can destroy the window and the test
        // can see afterwards that it did.
        std::unique_ptr<TestWindow>* ppWindow;
        static void Call(void* pUser, unsigned, unsigned, void*, unsigned, unsigned)
        {
            // This runs inside SR_Display. It closes the test window's own connection and leaves
            // the library's open, so the library meets the missing window only at its next
            // request.
            static_cast<Killer*>(pUser)->ppWindow->reset();
        }
    } killer = {&pVanishing};
    // Saved before the draw, because pVanishing is null once the callback has run.
    void* hVanishing = pVanishing->Handle();
    QCOMPARE(SR_SetCallBack(drawn.h, 0, 1, &Killer::Call, &killer), 1u);
    // The frame was made as 3600 bytes of RGB, and the mono port reads the first 1200 of them. The
    // picture itself does not matter here.
    QCOMPARE(SR_UpdateFrameData(drawn.h, frame.data(), 40, 30, nullptr), 1u);
    QCOMPARE(SR_Display(drawn.h, 0, hVanishing), 0u);
    // Shows that the callback really ran and the display did not fail earlier for another reason.
    QVERIFY(!pVanishing);
    QCOMPARE(SR_UpdateFrameData(drawn.h, frame.data(), 40, 30, nullptr), 0u);
    // A window that never existed is refused when the port is added.
    Port bogus(SR_PIXEL_FORMAT_RGB, reinterpret_cast<void*>(uintptr_t(0x7ff0001)));
    QVERIFY(!bogus.bAdded);
}

void TestRenderGL::contextKind()
{
    // Run a second time by ctest with LIBGL_ALWAYS_INDIRECT=1 against a
    // server that refuses indirect contexts with an X error: every attempt
    // fails cleanly, and the next one tries afresh.
    const bool bIndirect = qEnvironmentVariableIsSet("LIBGL_ALWAYS_INDIRECT");
    TestWindow window(32, 16);
    Port port(SR_PIXEL_FORMAT_RGB, window.Handle()); // no program: drawable even indirectly
    QVERIFY(port.bAdded);
    std::vector<unsigned char> frame(32 * 16 * 3, 200);
    // Three rounds, because a failed attempt that left something half set up would change the
    // result of the second or third.
    for (int i = 0; i < 3; ++i) {
        // Without the variable both calls must succeed each time; with it both must fail each
        // time.
        QCOMPARE(SR_UpdateFrameData(port.h, frame.data(), 32, 16, nullptr), bIndirect ? 0u : 1u);
        QCOMPARE(SR_Display(port.h, 0, window.Handle()), bIndirect ? 0u : 1u);
    }
}

// The windows come straight from Xlib, so no Qt platform plugin is needed and a guiless main is
// enough.
QTEST_GUILESS_MAIN(TestRenderGL)
#include "TestRenderGL.moc"
