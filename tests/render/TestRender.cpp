// Render library checks that need no X server.
// Qt first: Xlib defines macros (Bool, Status) that clash with Qt names.
#include <QtTest>

#include <JARender.h>

#include "internal/CGLSLShader.h"
#include "internal/COpenGLRender.h"
#include "internal/CRenderPortToHandle.h"
#include "internal/CSRFisheyeModel.h"
#include "internal/CSRFormatTable.h"
#include "internal/CSRManager.h"
#include "internal/CSRXgl.h"
#include "internal/SRGlobals.h"


#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The cast is unchecked and relies on a handle being the address of its CSRManager. Call it only
// on a handle that SR_CreateHandle or ZR_CreateHandle returned and that is still alive.
CSRManager* Manager(void* hHandle)
{
    return static_cast<CSRManager*>(hHandle);
}

// A window id no X server knows: with a server it fails at the map request
// (the X error must not end the process), without one at the missing display.
void* const kBogusWindow = reinterpret_cast<void*>(uintptr_t(0x7ff0001));

} // namespace

// QtTest runs the private slots in the order they are declared here and calls each test once per
// row of its _data partner. The handle table is global, so a test has to destroy what it creates:
// slotTable counts slots from 0 and needs the whole table free.
class TestRender : public QObject
{
    Q_OBJECT

private slots:
    void slotTable();
    void destroyedAndForeignHandlesRejected_data();
    void destroyedAndForeignHandlesRejected();
    void portBounds_data();
    void portBounds();
    void initRules();
    void subPortWithoutDrawableWindow();
    void concurrentCreateDestroy();
    void uploadPlan_data();
    void uploadPlan();
    void programChoice_data();
    void programChoice();
    void glxPath_data();
    void glxPath();
    void rendererArguments();
    void ptzPosition_data();
    void ptzPosition();
    void viewInside_data();
    void viewInside();
    void rangeParam_data();
    void rangeParam();
    void wideScanAndCircle_data();
    void wideScanAndCircle();
    void version();
};

// Fills the table completely, then frees two slots and checks which one each new handle gets. No
// other handle may be alive in the process, or the first handle would not land in slot 0.
void TestRender::slotTable()
{
    std::vector<void*> handles;
    for (int i = 0; i < SR_SLOT_COUNT; ++i) {
        void* h = SR_CreateHandle();
        QVERIFY2(h, qPrintable(QString("handle %1").arg(i)));
        // HandleToPort gives the slot index here, not a drawing port. On an empty table the i-th
        // creation must take slot i.
        QCOMPARE(g_cRenderPortToHandle.HandleToPort(h), i);
        handles.push_back(h);
    }
    // Both families of functions draw from one table, so a table filled through SR_CreateHandle
    // refuses ZR_CreateHandle too.
    QVERIFY(!SR_CreateHandle());
    QVERIFY(!ZR_CreateHandle());

    // Slot 12 is released before slot 7. A table that handed out the longest-free slot first would
    // return 12 below, while the lowest-first rule returns 7.
    QCOMPARE(SR_DestroyHandle(handles[12]), 1u);
    QCOMPARE(SR_DestroyHandle(handles[7]), 1u);
    QCOMPARE(g_cRenderPortToHandle.State(7), int(CRenderPortToHandle::SLOT_FREED));
    // The lowest freed slot comes back first.
    void* again = SR_CreateHandle();
    QVERIFY(again);
    QCOMPARE(g_cRenderPortToHandle.HandleToPort(again), 7);
    QCOMPARE(g_cRenderPortToHandle.State(7), int(CRenderPortToHandle::SLOT_IN_USE));
    // The replacement goes back to its own index, so the closing loop destroys each live handle
    // exactly once instead of retrying a pointer that is already gone.
    handles[7] = again;
    // Slot 12 is now the only free one, so the handle must land there although it comes from the
    // other creation function.
    handles[12] = ZR_CreateHandle();
    QCOMPARE(g_cRenderPortToHandle.HandleToPort(handles[12]), 12);

    // Entry 12 was made by ZR_CreateHandle and is destroyed with SR_DestroyHandle, so the two
    // families must accept each other's handles.
    for (void* h : handles)
        QCOMPARE(SR_DestroyHandle(h), 1u);
}

void TestRender::destroyedAndForeignHandlesRejected_data()
{
    // The kind only selects how the test builds its bad handle: 0 leaves it null, 1 creates and
    // destroys one, 2 points it at a local int.
    QTest::addColumn<int>("kind");
    QTest::newRow("null") << 0;
    QTest::newRow("destroyed") << 1;
    QTest::newRow("foreign pointer") << 2;
}

// Calls the interface with a handle that must not be honoured and expects 0 each time. The handle
// has to be checked against the table before it is dereferenced, since in these rows it may point
// to released memory or to four bytes of stack.
void TestRender::destroyedAndForeignHandlesRejected()
{
    QFETCH(int, kind);
    // The foreign handle points at this variable. The compare at the end shows whether a call
    // wrote through the pointer.
    int nForeign = 0;
    void* h = nullptr;
    if (kind == 1) {
        h = SR_CreateHandle();
        QCOMPARE(SR_DestroyHandle(h), 1u);
    } else if (kind == 2) {
        h = &nForeign;
    }
    // A 2 x 2 frame needs 12 bytes as RGB and 16 as RGBA, so the buffer covers either.
    unsigned char frame[16] = {};
    tagSRPointF point = {1, 1};
    tagSRPointF* points[2] = {&point, &point};
    int w = 0, hgt = 0;
    // The same format is accepted on a live handle in initRules, so the refusal here comes from
    // the handle and not from the arguments.
    QCOMPARE(SR_Init(h, SR_PIXEL_FORMAT_RGB, SR_RENDER_ENGINE_OPENGL, 0), 0u);
    QCOMPARE(ZR_Init(h, SR_PIXEL_FORMAT_RGB, SR_RENDER_ENGINE_OPENGL), 0u);
    QCOMPARE(SR_AddSubPort(h, kBogusWindow, 0, SR_EFFECT_NORMAL), 0u);
    QCOMPARE(SR_UpdateFrameData(h, frame, 2, 2, nullptr), 0u);
    QCOMPARE(SR_Display(h, 0, kBogusWindow), 0u);
    QCOMPARE(SR_SetDisplayRect(h, 0, nullptr, nullptr), 0u);
    QCOMPARE(SR_GetWndResolution(h, kBogusWindow, &w, &hgt), 0u);
    QCOMPARE(SR_DrawLines(h, points, 2, 0, nullptr, 1), 0u);
    QCOMPARE(SR_DrawFont(h, nullptr, nullptr, 0, 0, nullptr, 0), 0u);
    QCOMPARE(ZR_AddSubPort(h, 0, SR_EFFECT_PTZ_CEILING), 0u);
    QCOMPARE(ZR_FEC_UpDatePTZPosition(h, 0, 0.5f, 0.5f), 0u);
    // For the destroyed row this is the second destroy of one handle. It must report 0 rather than
    // release the slot again.
    QCOMPARE(SR_DestroyHandle(h), 0u);
    QCOMPARE(nForeign, 0);
}

// Ports run from 0 to 31, so 31 and 32 sit on either side of the limit. 0xffffffff becomes -1 when
// converted to int, and a signed check of the upper limit alone would let it through.
void TestRender::portBounds_data()
{
    QTest::addColumn<unsigned>("port");
    QTest::addColumn<unsigned>("expected");
    QTest::newRow("port 0") << 0u << 1u;
    QTest::newRow("port 31") << 31u << 1u;
    QTest::newRow("port 32") << 32u << 0u;
    QTest::newRow("port 0xffffffff") << 0xffffffffu << 0u;
}

void TestRender::portBounds()
{
    QFETCH(unsigned, port);
    QFETCH(unsigned, expected);
    void* h = SR_CreateHandle();
    QVERIFY(h);
    // ZR_AddSubPort needs no window, so a port can be given its type without a display. The 360
    // floor type is one that takes both a wide-scan angle and circle bounds; a pan/tilt type would
    // refuse the angle and spoil the result for ports 0 and 31.
    QCOMPARE(ZR_AddSubPort(h, port, SR_EFFECT_360_FLOOR), expected);
    QCOMPARE(ZR_FEC_UpDateWideScanAngle(h, port, 10.0f), expected);
    QCOMPARE(ZR_FEC_UpDateCircyeParam(h, port, 0.1f, 0.9f, 0.1f, 0.9f), expected);
    // Calls that need a bound port refuse out-of-range ports before anything else.
    if (!expected) {
        QCOMPARE(SR_AddSubPort(h, kBogusWindow, port, SR_EFFECT_NORMAL), 0u);
        QCOMPARE(SR_SetCallBack(h, port, 1, nullptr, nullptr), 0u);
        QCOMPARE(SR_WndResolutionChange(h, port), 0u);
        QCOMPARE(SR_SetFishParam(h, port, 0, 1.0f), 0u);
        // This function takes the port as an int: 32 stays 32, but 0xffffffff arrives as -1, so
        // the negative side of the range is tested too.
        QCOMPARE(SR_DrawFontEx(h, int(port), nullptr, nullptr, 0, 0, nullptr, 0), 0u);
    }
    QCOMPARE(SR_DestroyHandle(h), 1u);
}

// Checks what SR_Init and ZR_Init store and refuse. Both may be called repeatedly on one handle,
// and a successful call replaces the format.
void TestRender::initRules()
{
    void* h = SR_CreateHandle();
    // A new handle already has a format before it is initialised, namely YV12.
    QCOMPARE(Manager(h)->Format(), int(SR_PIXEL_FORMAT_YV12));
    QCOMPARE(SR_Init(h, SR_PIXEL_FORMAT_MONO8, SR_RENDER_ENGINE_DEFAULT, 1), 1u);
    QCOMPARE(Manager(h)->Format(), int(SR_PIXEL_FORMAT_MONO8));
    // Whatever engine the caller names, the manager is set up for OpenGL.
    QCOMPARE(SR_Init(h, SR_PIXEL_FORMAT_RGB, SR_RENDER_ENGINE_ALTERNATE, 1), 1u);
    QCOMPARE(SR_Init(h, SR_PIXEL_FORMAT_RGB, static_cast<tagSRRenderEngine>(0), 1), 1u);
    // SR_Init refuses the NONE format and must leave the earlier one in place, which the next line
    // confirms by still finding RGB.
    QCOMPARE(SR_Init(h, SR_PIXEL_FORMAT_NONE, SR_RENDER_ENGINE_OPENGL, 1), 0u);
    QCOMPARE(Manager(h)->Format(), int(SR_PIXEL_FORMAT_RGB));
    // ZR_Init differs from SR_Init here: it accepts NONE and stores it, overwriting RGB.
    QCOMPARE(ZR_Init(h, SR_PIXEL_FORMAT_NONE, SR_RENDER_ENGINE_DEFAULT), 1u);
    QCOMPARE(Manager(h)->Format(), int(SR_PIXEL_FORMAT_NONE));
    QCOMPARE(SR_DestroyHandle(h), 1u);
}

// Follows a port that has parameters but no usable window through its whole life. A return of 0
// from SR_AddSubPort therefore does not mean that the port is untouched: it depends on whether the
// window was null or merely undrawable.
void TestRender::subPortWithoutDrawableWindow()
{
    void* h = SR_CreateHandle();
    QCOMPARE(SR_Init(h, SR_PIXEL_FORMAT_RGB, SR_RENDER_ENGINE_DEFAULT, 1), 1u);
    // A null window is refused before the port gets any parameters, so the callback on the next
    // line has nothing to attach to.
    QCOMPARE(SR_AddSubPort(h, nullptr, 0, SR_EFFECT_NORMAL), 0u);
    QCOMPARE(SR_SetCallBack(h, 0, 1, nullptr, nullptr), 0u);
    // The window cannot be drawn into: the port keeps its parameters, so it
    // can take a callback and rectangles, but it is never drawn.
    QCOMPARE(SR_AddSubPort(h, kBogusWindow, 0, SR_EFFECT_NORMAL), 0u);
    // Adding the port again is still refused, and the parameters kept from the first attempt
    // survive it.
    QCOMPARE(SR_AddSubPort(h, kBogusWindow, 0, SR_EFFECT_NORMAL), 0u);
    QCOMPARE(SR_SetCallBack(h, 0, 1, nullptr, nullptr), 1u);
    tagSRRectF rect = {0.25f, 0.75f, 0.25f, 0.75f};
    QCOMPARE(SR_SetDisplayRect(h, 0, &rect, &rect), 1u);
    // Reading the manager directly shows that the rectangle was recorded, which no drawing call
    // could show for a port that is never drawn.
    QVERIFY(Manager(h)->Param(0)->pSource);
    QCOMPARE(Manager(h)->Param(0)->pSource->bottom, 0.75f);
    // Null rectangles clear both stored ones and still count as success.
    QCOMPARE(SR_SetDisplayRect(h, 0, nullptr, nullptr), 1u);
    QVERIFY(!Manager(h)->Param(0)->pSource && !Manager(h)->Param(0)->pDestination);
    unsigned char frame[12] = {};
    QCOMPARE(SR_UpdateFrameData(h, frame, 2, 2, nullptr), 1u); // no drawable port: nothing failed
    // Frame arguments are checked even when no port would use them: a zero width, a negative
    // height and a null buffer each turn the success above into 0.
    QCOMPARE(SR_UpdateFrameData(h, frame, 0, 2, nullptr), 0u);
    QCOMPARE(SR_UpdateFrameData(h, frame, 2, -1, nullptr), 0u);
    QCOMPARE(SR_UpdateFrameData(h, nullptr, 2, 2, nullptr), 0u);
    QCOMPARE(SR_Display(h, 0, kBogusWindow), 0u);
    QCOMPARE(SR_SetVerticalSyncPeriod(h, 0, 0), 0u);
    // The port can be removed once although adding it reported 0, because its parameters exist.
    // The second removal finds none, and neither does the rectangle call after it.
    QCOMPARE(SR_DelSubPort(h, 0), 1u);
    QCOMPARE(SR_DelSubPort(h, 0), 0u);
    QCOMPARE(SR_SetDisplayRect(h, 0, &rect, nullptr), 0u);
    QCOMPARE(SR_DestroyHandle(h), 1u);
}

void TestRender::concurrentCreateDestroy()
{
    // Handles are created, used and destroyed from several threads while
    // another thread keeps calling with handles that may have been destroyed
    // (and whose slots may have been reused).
    std::atomic<void*> shared[8];
    // Before C++20 a default-constructed atomic holds no defined value, so each entry is set to
    // null before the prober reads it.
    for (auto& s : shared)
        s = nullptr;
    std::atomic<bool> stop(false);
    std::atomic<int> failures(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run. Everything else is captured by reference and stays alive until the joins
        // below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1500; ++i) {
                void* h = SR_CreateHandle();
                // Each worker destroys its handle before making the next, so at most four are
                // alive at once and the table can never be full. A null handle is therefore a
                // failure.
                if (!h) {
                    ++failures;
                    continue;
                }
                // The handle is published before it is initialised or destroyed, so the prober can
                // meet it in any state. The index moves on with i: thread 1 starts at entry 2 and
                // reaches entry 0 at i = 6.
                shared[(t * 2 + i) % 8] = h;
                if (SR_Init(h, SR_PIXEL_FORMAT_MONO8, SR_RENDER_ENGINE_DEFAULT, 1) != 1)
                    ++failures;
                // Only the creating thread destroys a handle while the workers run, so the result
                // must be 1 even if the prober is inside a call on the same handle.
                if (SR_DestroyHandle(h) != 1)
                    ++failures;
            }
        });
    }
    std::thread prober([&] {
        while (!stop) {
            for (auto& s : shared) {
                void* h = s.load();
                // The results are ignored because the handle may be null, alive, destroyed or in a
                // reused slot at this moment. What matters is that the call returns at all.
                SR_SetDisplayRect(h, 0, nullptr, nullptr);
                ZR_AddSubPort(h, 1, SR_EFFECT_PTZ_FLOOR);
            }
        }
    });
    // The workers are joined before the prober is told to stop, so the probing lasts as long as
    // there are handles being created and destroyed.
    for (auto& th : threads)
        th.join();
    stop = true;
    prober.join();
    // Failures are counted in the threads and compared only here. QCOMPARE leaves the enclosing
    // function when it fails, and leaving with unjoined std::thread objects would end the process.
    QCOMPARE(failures.load(), 0);
    // After 1500 rounds per worker every entry has been filled, and each of those handles is
    // already destroyed.
    for (auto& s : shared)
        QCOMPARE(SR_DestroyHandle(s.load()), 0u);
}

void TestRender::uploadPlan_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<unsigned>("width");
    QTest::addColumn<unsigned>("height");
    QTest::addColumn<bool>("ok");
    // unit:offset:width:height:glformat per plane, then the frame bytes.
    QTest::addColumn<QString>("planes");
    QTest::addColumn<qulonglong>("frameBytes");

    // The GL format constants are turned into text so that a whole plane list can be compared as
    // one string.
    const QString L = QString::number(GL_LUMINANCE);
    const QString LA = QString::number(GL_LUMINANCE_ALPHA);
    QTest::newRow("RGB 640x480: one RGB texture on unit 0")
        << 0x2000 << 640u << 480u << true << QString("0:0:640:480:%1").arg(GL_RGB) << 921600ull;
    QTest::newRow("RGBA 642x3") << 0x1000 << 642u << 3u << true << QString("0:0:642:3:%1").arg(GL_RGBA)
                                << 7704ull;
    QTest::newRow("mono 642x480") << 0x40000 << 642u << 480u << true << QString("0:0:642:480:%1").arg(L)
                                  << 308160ull;
    // Here P = 640 * 480 = 307200 bytes and a chroma plane is 320 * 240 = 76800. U starts at 5P/4
    // = 384000, and the frame ends with it at 460800. U is on unit 1 and V on unit 2 for I420 as
    // well, where only the offsets change places.
    QTest::newRow("YV12 640x480: U from 5P/4, V from P")
        << 1 << 640u << 480u << true
        << QString("0:0:640:480:%1 1:384000:320:240:%1 2:307200:320:240:%1").arg(L) << 460800ull;
    QTest::newRow("I420 640x480: U from P, V from 5P/4")
        << 4 << 640u << 480u << true
        << QString("0:0:640:480:%1 1:307200:320:240:%1 2:384000:320:240:%1").arg(L) << 460800ull;
    QTest::newRow("NV12 640x480: interleaved chroma on unit 1")
        << 2 << 640u << 480u << true << QString("0:0:640:480:%1 1:307200:320:240:%2").arg(L, LA) << 460800ull;
    // P = 643 * 481 = 309283 and 5P/4 is cut to 386603. Halving rounds down, so chroma is 321 x
    // 240 = 77040 bytes. V ends at 386323, which leaves a gap of 280 bytes before U, and the frame
    // ends at 386603 + 77040 = 463643.
    QTest::newRow("YV12 odd size 643x481")
        << 1 << 643u << 481u << true
        << QString("0:0:643:481:%1 1:386603:321:240:%1 2:309283:321:240:%1").arg(L) << 463643ull;
    QTest::newRow("unknown format 3") << 3 << 640u << 480u << false << QString() << 0ull;
    QTest::newRow("format 0") << 0 << 640u << 480u << false << QString() << 0ull;
    QTest::newRow("zero width") << 0x2000 << 0u << 480u << false << QString() << 0ull;
    QTest::newRow("YV12 one pixel high: no chroma rows") << 1 << 640u << 1u << false << QString() << 0ull;
    // The frame would take 6400000000 bytes. In 32-bit arithmetic that wraps to 2105032704, which
    // is below 2 GiB, so the size has to be computed in a wider type before it is compared.
    QTest::newRow("RGBA 40000x40000: beyond 2 GiB") << 0x1000 << 40000u << 40000u << false << QString() << 0ull;
}

void TestRender::uploadPlan()
{
    QFETCH(int, format);
    QFETCH(unsigned, width);
    QFETCH(unsigned, height);
    QFETCH(bool, ok);
    QFETCH(QString, planes);
    QFETCH(qulonglong, frameBytes);
    SRUploadPlan plan;
    // The plan is read only after success. For a refused format or size its contents are not
    // looked at.
    QCOMPARE(CSRFormatTable::MakeUploadPlan(format, width, height, &plan), ok);
    if (!ok)
        return;
    QStringList got;
    for (int i = 0; i < plan.nPlanes; ++i) {
        const SRPlaneUpload& p = plan.planes[i];
        got << QString("%1:%2:%3:%4:%5").arg(p.nUnit).arg(p.nOffset).arg(p.nWidth).arg(p.nHeight).arg(p.nGLFormat);
    }
    // Comparing the joined text checks the number of planes as well as their order and fields.
    QCOMPARE(got.join(' '), planes);
    QCOMPARE(qulonglong(plan.nFrameBytes), frameBytes);
}

void TestRender::programChoice_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("effect");
    // The count is a prefix of one common list of names. The first three are samplers and the rest
    // floats, so 12 means three textures and nine numbers, while NV12 uses just the first two
    // samplers.
    QTest::addColumn<unsigned>("uniforms"); // 0: no program
    QTest::addColumn<int>("textures");
    QTest::newRow("YV12") << 1 << 0 << 3u << 3;
    QTest::newRow("I420 drawn with the YUV program") << 4 << 0 << 3u << 3;
    QTest::newRow("NV12") << 2 << 0 << 2u << 2;
    QTest::newRow("mono") << 0x40000 << 0 << 1u << 1;
    QTest::newRow("RGB: fixed-function quad") << 0x2000 << 0 << 0u << 1;
    QTest::newRow("RGBA: fixed-function quad") << 0x1000 << 0 << 0u << 1;
    QTest::newRow("ptz ceiling") << 1 << 1 << 12u << 3;
    QTest::newRow("ptz wall") << 1 << 3 << 12u << 3;
    QTest::newRow("360 ceiling") << 1 << 4 << 8u << 3;
    QTest::newRow("180 floor") << 1 << 7 << 8u << 3;
    QTest::newRow("360 wall") << 1 << 8 << 7u << 3;
    // Effect 9 has no program but still counts three textures, because the texture count follows
    // from the format alone.
    QTest::newRow("effect 9: none") << 1 << 9 << 0u << 3;
    QTest::newRow("120 wall") << 1 << 10 << 3u << 3;
    QTest::newRow("effect 11: unknown") << 1 << 11 << 0u << 3;
}

void TestRender::programChoice()
{
    QFETCH(int, format);
    QFETCH(int, effect);
    QFETCH(unsigned, uniforms);
    QFETCH(int, textures);
    // The count starts at a value no row expects, so GetShader has to write it even when it
    // returns no program.
    unsigned nCount = 99;
    const char* szText = CGLSLShader::GetShader(unsigned(format), effect, &nCount);
    QCOMPARE(nCount, uniforms);
    QCOMPARE(szText != nullptr, uniforms != 0);
    // A name is searched together with its type and the closing semicolon, so a longer name that
    // begins the same way does not count as a match.
    if (szText) {
        QVERIFY(QByteArray(szText).startsWith("#version 110"));
        // Every uniform the program is told about is declared by it.
        for (unsigned i = 0; i < nCount; ++i)
            QVERIFY2(QByteArray(szText).contains(QByteArray("uniform ") + (i < 3 ? "sampler2D " : "float ") +
                                                 CGLSLShader::UniformName(i) + ";"),
                     CGLSLShader::UniformName(i));
    }
    // Init and TextureCount work here without any GL context, so a renderer can be prepared before
    // its window is usable.
    COpenGLRender render;
    QVERIFY(render.Init(format, effect));
    QCOMPARE(render.TextureCount(), textures);
    QVERIFY(render.Init(0x2000, 0)); // later calls change nothing
    QCOMPARE(render.Format(), format);
}

void TestRender::glxPath_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("effectiveMinor");
    // The version is an input and an output: 0.0 is treated as 1.4, and the minor number is
    // rewritten to 4. FBConfigs belong to GLX from 1.3 on, which is where the two paths part.
    QTest::newRow("0.x counts as 1.4") << 0 << 0 << int(CSRXgl::PATH_FBCONFIG) << 4;
    QTest::newRow("1.4") << 1 << 4 << int(CSRXgl::PATH_FBCONFIG) << 4;
    QTest::newRow("1.3") << 1 << 3 << int(CSRXgl::PATH_FBCONFIG) << 3;
    QTest::newRow("1.2: visual path") << 1 << 2 << int(CSRXgl::PATH_VISUAL) << 2;
    QTest::newRow("1.0: visual path") << 1 << 0 << int(CSRXgl::PATH_VISUAL) << 0;
    QTest::newRow("2.0: refused") << 2 << 0 << int(CSRXgl::PATH_NONE) << 0;
}

void TestRender::glxPath()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, path);
    QFETCH(int, effectiveMinor);
    // The function may change both numbers through the pointers. They are this row's own copies,
    // so the table is not affected.
    QCOMPARE(int(CSRXgl::ChooseGLXPath(&major, &minor)), path);
    QCOMPARE(minor, effectiveMinor);
}

void TestRender::rendererArguments()
{
    COpenGLRender render;
    QVERIFY(render.Init(1, 1));
    // Nine parameters exist, with indexes 0 to 8. Here the value comes first and the index second,
    // the reverse of SR_SetFishParam.
    QVERIFY(!render.SetFishParam(1.0f, 9));
    QVERIFY(render.SetFishParam(0.25f, 8));
    QCOMPARE(render.FishParams()[8], 0.25f);
    tagSRPointF point = {400, 300};
    tagSRPointF* one[1] = {&point};
    // One point makes no line, so a count below two is refused even though the array is valid.
    QVERIFY(!render.DrawLines(one, 1, 0, nullptr, 0));
    QVERIFY(!render.DrawLines(nullptr, 2, 0, nullptr, 0));
    // No viewport yet: nothing to map points into.
    tagSRPointF* two[2] = {&point, &point};
    QVERIFY(!render.DrawLines(two, 2, 0, nullptr, 0));
    QVERIFY(!render.UpdateFrameData(nullptr, 2, 2, nullptr));
    QVERIFY(!render.Render()); // nothing uploaded, no viewport
}

void TestRender::ptzPosition_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<unsigned>("result");
    QTest::addColumn<QVector<float>>("angles"); // HC, HS, VC, VS afterwards

    // These are the values a port starts with. A refused position must leave all four as they are,
    // and the exact centre does too, since it has no direction to turn towards.
    const QVector<float> start = {1, 0, 1, 0};
    QTest::newRow("ceiling, centre") << 1 << 0.5f << 0.5f << 1u << start;
    QTest::newRow("ceiling, r 0.45 > 0.4") << 1 << 0.95f << 0.5f << 0u << start;
    // The offset from the centre is (0.1, 0), so r = 0.1. That gives HC = (0.5 - y) / r = 0, HS =
    // (0.5 - x) / r = -1, VC = sqrt(0.25 - 0.01) / 0.5 and VS = r / 0.5 = 0.2.
    QTest::newRow("ceiling, right of centre")
        << 1 << 0.6f << 0.5f << 1u << QVector<float>{0.0f, -1.0f, std::sqrt(0.24f) / 0.5f, 0.2f};
    // On a floor the direction is mirrored: a point below the centre gives HC = 1, where the
    // ceiling formula would give -1.
    QTest::newRow("floor, below centre")
        << 2 << 0.5f << 0.6f << 1u << QVector<float>{1.0f, 0.0f, std::sqrt(0.24f) / 0.5f, 0.2f};
    QTest::newRow("wall, dx2+dy2 0.2025 > 0.16") << 3 << 0.5f << 0.95f << 0u << start;
    // A wall takes each axis separately: VS = (0.4 - 0.5) / 0.5 = -0.2, and HS = 0.2 divided by
    // the cosine belonging to VS, about 0.204.
    QTest::newRow("wall, up and right")
        << 3 << 0.6f << 0.4f << 1u
        << QVector<float>{std::cos(std::asin(0.2f / std::cos(std::asin(-0.2f)))),
                          0.2f / std::cos(std::asin(-0.2f)), std::cos(std::asin(-0.2f)), -0.2f};
    // Both offsets are 0.35 and would pass a limit of 0.4 per axis, but the distance is about
    // 0.495. The limit is a circle, not a square.
    QTest::newRow("ceiling, corner outside r 0.4") << 1 << 0.85f << 0.85f << 0u << start;
    QTest::newRow("360 ceiling has no pan") << 4 << 0.5f << 0.5f << 0u << start;
    QTest::newRow("normal port") << 0 << 0.5f << 0.5f << 0u << start;
    // Comparisons with NaN are false, so a test for r > 0.4 alone would accept this position and
    // spread NaN into the angles.
    QTest::newRow("NaN position") << 1 << std::nanf("") << 0.5f << 0u << start;
}

void TestRender::ptzPosition()
{
    QFETCH(int, type);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(unsigned, result);
    QFETCH(QVector<float>, angles);
    void* h = ZR_CreateHandle();
    QCOMPARE(ZR_AddSubPort(h, 3, static_cast<tagSRDisplayEffect>(type)), 1u);
    QCOMPARE(ZR_FEC_UpDatePTZPosition(h, 3, x, y), result);
    float hc = 0, hs = 0, vc = 0, vs = 0;
    // The angles are read after refused calls too, which proves that a refusal changed nothing.
    Manager(h)->Angles(3, &hc, &hs, &vc, &vs);
    QVERIFY2(std::fabs(hc - angles[0]) < 1e-5f, qPrintable(QString::number(hc)));
    QVERIFY2(std::fabs(hs - angles[1]) < 1e-5f, qPrintable(QString::number(hs)));
    QVERIFY2(std::fabs(vc - angles[2]) < 1e-5f, qPrintable(QString::number(vc)));
    QVERIFY2(std::fabs(vs - angles[3]) < 1e-5f, qPrintable(QString::number(vs)));
    QCOMPARE(ZR_DestroyHandle(h), 1u);
}

void TestRender::viewInside_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("t");
    QTest::addColumn<QVector<float>>("angles");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<bool>("inside");
    // The position (1, 0.5) is the middle of the right edge of the view and (0.5, 0) the middle of
    // its top edge. 1.035 is the zoom a port has before its range is set.
    QTest::newRow("ceiling, straight down") << 1 << 1.0f << 0.5f << QVector<float>{1, 0, 1, 0} << 1.035f << true;
    QTest::newRow("ceiling, tilted to the horizon, short zoom")
        << 1 << 1.0f << 0.5f << QVector<float>{1, 0, 0, 1} << 0.1f << false;
    QTest::newRow("floor, tilted to the horizon, short zoom")
        << 2 << 0.5f << 0.0f << QVector<float>{1, 0, 0, 1} << 0.1f << false;
    QTest::newRow("wall, edge turned behind the lens")
        << 3 << 1.0f << 0.5f << QVector<float>{0, 1, 1, 0} << 1.035f << false;
    QTest::newRow("wall, facing forward") << 3 << 1.0f << 0.5f << QVector<float>{1, 0, 1, 0} << 1.035f << true;
    QTest::newRow("panorama: always inside") << 4 << 1.0f << 0.5f << QVector<float>{0, 1, 0, 1} << 0.1f << true;
}

void TestRender::viewInside()
{
    QFETCH(int, type);
    QFETCH(float, s);
    QFETCH(float, t);
    QFETCH(QVector<float>, angles);
    QFETCH(float, zoom);
    QFETCH(bool, inside);
    // ViewInside is handed everything it needs, so this test creates no handle and no port.
    const SRFishAngles a = {angles[0], angles[1], angles[2], angles[3]};
    QCOMPARE(CSRFisheyeModel::ViewInside(type, s, t, a, zoom), inside);
}

void TestRender::rangeParam_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("range");
    QTest::addColumn<unsigned>("result");
    QTest::addColumn<float>("zoom");
    QTest::newRow("range 0 refused") << 1 << 0.0f << 0u << 1.035f;
    QTest::newRow("range 1e-6 refused") << 1 << 1e-6f << 0u << 1.035f;
    QTest::newRow("range 1.01 refused") << 1 << 1.01f << 0u << 1.035f;
    // The zoom is 7 * range + 1, so range 1 gives 8, 0.5 gives 4.5 and 0.00001 gives 1.00007. The
    // accepted interval runs from 1e-5 to 1, and a refused range leaves 1.035 in place.
    QTest::newRow("range 1: zoom 8") << 1 << 1.0f << 1u << 8.0f;
    QTest::newRow("range 0.5 on floor") << 2 << 0.5f << 1u << 4.5f;
    QTest::newRow("range 1e-5 on wall") << 3 << 0.00001f << 1u << 1.00007f;
    QTest::newRow("range 0.5 on wall") << 3 << 0.5f << 1u << 4.5f;
    QTest::newRow("360 ceiling has no zoom") << 4 << 0.5f << 0u << 1.035f;
}

void TestRender::rangeParam()
{
    QFETCH(int, type);
    QFETCH(float, range);
    QFETCH(unsigned, result);
    QFETCH(float, zoom);
    if (type == 3 && range == 0.5f) {
        // Angles whose view edge points behind the lens: the zoom is stored
        // all the same, but the update reports the refusal.
        const SRFishAngles behind = {0, 1, 1, 0};
        // The zoom starts at 0, so finding 4.5 proves that UpdateRange wrote it in spite of
        // returning -1.
        float fZoom = 0;
        QCOMPARE(CSRFisheyeModel::UpdateRange(3, 0.5f, behind, &fZoom), -1);
        QCOMPARE(fZoom, 4.5f);
    }
    void* h = ZR_CreateHandle();
    QCOMPARE(ZR_AddSubPort(h, 0, static_cast<tagSRDisplayEffect>(type)), 1u);
    // A port that was just given its type still has its starting angles, which face forward. That
    // is why the wall row with 0.5 succeeds here but not with the angles above.
    QCOMPARE(ZR_FEC_UpDateRangeParam(h, 0, range), result);
    // The tolerance is small enough to tell 1.00007 from 1.
    QVERIFY(std::fabs(Manager(h)->Zoom(0) - zoom) < 1e-5f);
    QCOMPARE(ZR_DestroyHandle(h), 1u);
}

void TestRender::wideScanAndCircle_data()
{
    QTest::addColumn<int>("type"); // -1: no ZR_AddSubPort
    QTest::addColumn<unsigned>("scanResult");
    QTest::addColumn<float>("scan");
    QTest::addColumn<unsigned>("circleResult");
    QTest::newRow("never typed") << -1 << 0u << 0.0f << 0u;
    QTest::newRow("normal") << 0 << 0u << 0.0f << 0u;
    QTest::newRow("ptz ceiling") << 1 << 0u << 0.0f << 1u;
    // Only types 4 to 7 in this table take a wide-scan angle, and the two ceiling types store 30
    // as -30. Circle bounds are accepted for every type listed except normal.
    QTest::newRow("360 ceiling stores the negated angle") << 4 << 1u << -30.0f << 1u;
    QTest::newRow("180 ceiling stores the negated angle") << 5 << 1u << -30.0f << 1u;
    QTest::newRow("360 floor") << 6 << 1u << 30.0f << 1u;
    QTest::newRow("180 floor") << 7 << 1u << 30.0f << 1u;
    QTest::newRow("360 wall") << 8 << 0u << 0.0f << 1u;
}

void TestRender::wideScanAndCircle()
{
    QFETCH(int, type);
    QFETCH(unsigned, scanResult);
    QFETCH(float, scan);
    QFETCH(unsigned, circleResult);
    void* h = ZR_CreateHandle();
    // The row with -1 leaves the port without a type, and both updates must then be refused.
    if (type >= 0)
        QCOMPARE(ZR_AddSubPort(h, 0, static_cast<tagSRDisplayEffect>(type)), 1u);
    QCOMPARE(ZR_FEC_UpDateWideScanAngle(h, 0, 30.0f), scanResult);
    QCOMPARE(Manager(h)->WideScanAngle(0), scan);
    QCOMPARE(ZR_FEC_UpDateCircyeParam(h, 0, 0.1f, 0.8f, 0.2f, 0.9f), circleResult);
    float rx1, rx2, ry1, ry2;
    Manager(h)->Circle(0, &rx1, &rx2, &ry1, &ry2);
    // The four bounds differ from one another, so a swapped pair would show. After a refusal the
    // bounds are still 0 to 1 on both axes, the whole picture.
    if (circleResult)
        QVERIFY(rx1 == 0.1f && rx2 == 0.8f && ry1 == 0.2f && ry2 == 0.9f);
    else
        QVERIFY(rx1 == 0.0f && rx2 == 1.0f && ry1 == 0.0f && ry2 == 1.0f);
    // This call takes no handle and reports success in every row, even for the port without a
    // type.
    QCOMPARE(ZR_FEC_UpDatePTZandRangeParam(), 1u);
    QCOMPARE(ZR_DestroyHandle(h), 1u);
}

void TestRender::version()
{
    char* szVersion = nullptr;
    QCOMPARE(SR_GetSDKVersion(&szVersion), 1u);
    QCOMPARE(QByteArray(szVersion), QByteArray("V1.0.0.1, build20171031"));
    // The pointer is cleared so that the second function has to set it itself.
    szVersion = nullptr;
    QCOMPARE(ZR_GetSDKVersion(&szVersion), 1u);
    QCOMPARE(QByteArray(szVersion), QByteArray("V1.0.0.1, build20171031"));
    QCOMPARE(SR_GetSDKVersion(nullptr), 0u);
}

// The guiless main creates a QCoreApplication, so the tests start without a display.
QTEST_GUILESS_MAIN(TestRender)
#include "TestRender.moc"
