// The live view without a display server: the zoom arithmetic from tables,
// the status bar, the status-item popup and its stored mask, the title bar's
// record indicator, and the container driven by simulated USB3 cameras with
// a render double that records what reaches the render library.
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QCheckBoxEx.h"
#include "QFunction.h"
#include "QImageButton.h"
#include "QLocalCfg.h"
#include "QPrevStatusBar.h"
#include "QPrevTitleBar.h"
#include "QPreviewWidget.h"
#include "QPreviewZoom.h"
#include "QRenderInterface.h"
#include "QRenderWidget.h"
#include "QStatusItemSelectWidget.h"
#include "QStatusLabel.h"
#include "ZiDovuzoRidavazTest.h"
#include "../StalledReads.h"
#include "../../CameraTestKit.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QSettings>
#include <QTranslator>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

// Lets a rotation be stored in a QVariant, which addColumn and QFETCH need for the drag table.
Q_DECLARE_METATYPE(QPreviewZoom::Rotation)

using CameraTestKit::FindUsbDevice;

namespace {

const char* const kUsbSerial = "SIM20000001";
// Simulated devices added by the test, all on USB3 so that nothing is sent
// on a network: a GigE model (it has a packet size) and a line-scan model.
const char* const kPacketSerial = "SIMP0000001";
// Both added serials have to match the Serial entries in initTestCase, because OpenedCamera finds
// the devices by them.
const char* const kLineSerial = "SIMP0000003";
const int kMono8 = 0x01080001;

using Rect = QVector<float>; // top, bottom, left, right

// Puts the edges in the order top, bottom, left, right. Every Rect literal in the tables follows
// this order, so changing it here would change what they all mean.
Rect ToVector(const tagSRRectF& r)
{
    return Rect{r.top, r.bottom, r.left, r.right};
}

// The tolerance is absolute: 1e-5 of a 1920 pixel wide frame is about 0.02 pixel. A vector without
// exactly four values never matches.
bool Near(const Rect& a, const Rect& b)
{
    if (a.size() != 4 || b.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-5f)
            return false;
    }
    return true;
}

// Formats a rectangle for failure messages. It reads four elements without checking, so it may
// only be given what ToVector returns.
QString Show(const Rect& r)
{
    return QStringLiteral("{%1, %2, %3, %4}").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]);
}

// The bounds themselves count as inside. The finiteness test is needed because a NaN passes both
// comparisons.
bool InRange(const tagSRRectF& r)
{
    for (float f : {r.top, r.bottom, r.left, r.right}) {
        if (!std::isfinite(f) || f < 0.0f || f > 1.0f)
            return false;
    }
    return true;
}

// Render calls that matter to the live view: the rectangles handed over.
class RectRender : public QRenderInterface
{
public:
    // Any non-null value serves as a handle, since none of the overrides uses it as a pointer.
    void* CreateHandle() override { return reinterpret_cast<void*>(0x7000); }
    unsigned int Init(void*, tagSRPixelFormat, tagSRRenderEngine, unsigned int) override { return 1; }
    // A null window is answered with 0, unlike the other calls here, which answer 1.
    unsigned int AddSubPort(void*, void* hWnd, unsigned int, tagSRDisplayEffect) override { return hWnd ? 1 : 0; }
    unsigned int DelSubPort(void*, unsigned int) override { return 1; }
    unsigned int SetVerticalSyncPeriod(void*, unsigned int, unsigned int) override { return 1; }
    unsigned int SetCallBack(void*, unsigned int, unsigned int, SRDrawCallBack, void*) override { return 1; }
    unsigned int SetDisplayRect(void*, unsigned int, tagSRRectF* pSource, tagSRRectF* pDestination) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A missing rectangle is stored as -1 values, which lie outside [0, 1], so AllSane reports
        // it instead of passing over it.
        m_sources.push_back(pSource ? *pSource : tagSRRectF{-1, -1, -1, -1});
        m_destinations.push_back(pDestination ? *pDestination : tagSRRectF{-1, -1, -1, -1});
        return 1;
    }
    unsigned int UpdateFrameData(void*, unsigned char*, int, int) override { return 1; }
    unsigned int Display(void*, unsigned int, void*) override { return 1; }
    unsigned int WndResolutionChange(void*, unsigned int) override { return 1; }
    unsigned int DestroyHandle(void*) override { return 1; }

    int Count()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The count covers the whole run, as nothing empties the vectors. A test that wants to see
        // new calls compares it with an earlier count.
        return int(m_sources.size());
    }
    tagSRRectF LastSource()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Returns a copy, because the vector may grow again as soon as the lock is released.
        // Before the first call the result is the -1 rectangle.
        return m_sources.empty() ? tagSRRectF{-1, -1, -1, -1} : m_sources.back();
    }
    // Every rectangle handed over was a number in [0, 1], and every
    // destination the whole window.
    bool AllSane()
    {
        // Both vectors grow together under this lock, so the same index always names the two
        // halves of one call. With nothing recorded the answer is true, so callers first make sure
        // that there were calls.
        std::lock_guard<std::mutex> lock(m_lock);
        for (size_t i = 0; i < m_sources.size(); ++i) {
            if (!InRange(m_sources[i]) || !Near(ToVector(m_destinations[i]), Rect{0, 1, 0, 1}))
                return false;
        }
        return true;
    }

private:
    std::mutex m_lock;
    std::vector<tagSRRectF> m_sources;
    std::vector<tagSRRectF> m_destinations;
};

// One registered, opened simulated camera; closed and unregistered at the end.
class OpenedCamera
{
public:
    explicit OpenedCamera(const char* pSerial, const char* pName = "Bench")
    {
        JA_CC_DEVICE_INFO stInfo;
        // A serial that is not listed leaves the id at -1 and the open flag false. Tests therefore
        // check IsOpen before anything else, and the destructor then has nothing to do.
        QCamera* pCamera = FindUsbDevice(pSerial, stInfo) ? CameraTestKit::NewCamera(stInfo) : nullptr;
        if (!pCamera)
            return;
        // The id is read before the camera is handed to the container, since all later access goes
        // through that id.
        m_lId = pCamera->GetCameraID();
        // SetCameraName is given a writable pointer, so the name is copied into a byte array of
        // its own first.
        QByteArray name(pName);
        pCamera->SetCameraName(name.data());
        QCameraContainer::Instance()->AddCamera(pCamera);
        m_bOpen = Camera()->OpenCamera() == 0;
    }
    ~OpenedCamera()
    {
        if (m_lId < 0)
            return;
        {
            // The inner block lets go of the reference before the container is asked to delete the
            // camera.
            QCameraRef camera = Camera();
            if (camera && m_bOpen)
                camera->CloseCamera();
        }
        QCameraContainer::Instance()->DelCameraByID(m_lId);
    }
    bool IsOpen() const { return m_bOpen; }
    long Id() const { return m_lId; }
    // Yields a null reference when the container no longer knows the id, which is what the
    // destructor tests for.
    QCameraRef Camera() const { return QCameraRef(QCameraContainer::Instance()->GetCamera(m_lId)); }

private:
    long m_lId = -1;
    bool m_bOpen = false;
};

// The container inside a parent, so that it is not a window of its own.
struct LiveView
{
    // Builds and shows the container at a size that leaves exactly previewSize for the video: for
    // 960x600 the parent becomes 960x655.
    explicit LiveView(QSize previewSize)
    {
        parent.setLayout(new QVBoxLayout);
        // Layout margins would take pixels from the preview, and the exact geometry expected by
        // the tests would no longer hold.
        parent.layout()->setContentsMargins(0, 0, 0, 0);
        view = new QRenderWidget(&parent);
        parent.layout()->addWidget(view);
        // Title bar 30 and status bar 25 pixels.
        parent.resize(previewSize.width(), previewSize.height() + 55);
        parent.show();
    }
    QWidget parent;
    // Owned by parent through Qt's parent-child rule, so it is not deleted here.
    QRenderWidget* view = nullptr;
};

// Asks for StatusText and not for text(), because the label may show a shortened version of the
// text it was given.
QString LabelText(QRenderWidget* pView, int nItem)
{
    return pView->StatusBar()->ItemLabel(nItem)->StatusText();
}

// Labels shown by the bar (not explicitly hidden), by item id.
QList<int> ShownItems(QPrevStatusBar* pBar)
{
    QList<int> shown;
    for (int i = 0; i < QPrevStatusBar::ItemCount; ++i) {
        // isVisibleTo ignores whether the window itself is on screen. The result is in ascending
        // order, and the comparisons with literal lists depend on that.
        if (pBar->ItemLabel(i)->isVisibleTo(pBar))
            shown << i;
    }
    return shown;
}

} // namespace

// The tests run in the order of their declarations and share the settings singleton, the camera
// container and one render double. The arithmetic tests drive QPreviewZoom alone, the next groups
// drive single widgets, and the last group streams from simulated cameras into a QRenderWidget.
// These last tests often invoke the statistics tick by name instead of waiting for its timer, so
// the counters seen by each tick are known.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // zoom arithmetic
    void fitPlacesWholeFrame_data();
    void fitPlacesWholeFrame();
    void zoomIndexFromRate_data();
    void zoomIndexFromRate();
    void zoomStepsStopAtTheirBounds();
    void actualSize_data();
    void actualSize();
    void dragPansByWholeSteps_data();
    void dragPansByWholeSteps();
    void locateMapsPreviewToFrame_data();
    void locateMapsPreviewToFrame();
    void nothingMovesWithoutArea_data();
    void nothingMovesWithoutArea();
    void rectValuesStayNumbersInRange_data();
    void rectValuesStayNumbersInRange();
    void backgroundPlacement_data();
    void backgroundPlacement();
    void sameFrameSizeKeepsZoom_data();
    void sameFrameSizeKeepsZoom();
    void screenColourToYUV_data();
    void screenColourToYUV();

    // status bar and popup
    void statusBarIdleAndReset();
    void popupLoadsMask_data();
    void popupLoadsMask();
    void popupStoresMask_data();
    void popupStoresMask();
    void allOffHidesEveryItem();
    void areaCameraIgnoresLineRate();
    void maskPersistsThroughSettingsFile();
    void textsFollowTheLanguage();
    void longTextsNeverWidenTheView_data();
    void longTextsNeverWidenTheView();

    // title bar
    void recordClockCountsTicks_data();
    void recordClockCountsTicks();
    void recordIndicatorStates();

    // container with a simulated camera
    void liveViewFitsAndZooms();
    void statisticsTexts();
    void statisticsNeverWaitOnCamera();
    void packetLossAlarm_data();
    void packetLossAlarm();
    void lineScanShowsLineRate_data();
    void lineScanShowsLineRate();
    void stopHidesPopupAndItems();
    void displayModeChosenBeforeStart_data();
    void displayModeChosenBeforeStart();

private:
    QTemporaryDir m_dir;
    // Cameras draw through this object by pointer. cleanupTestCase releases the container first
    // and then withdraws the pointer, so no camera is left that could call it.
    RectRender m_render;
};

void TestPreview::initTestCase()
{
    // Native child windows on the offscreen platform warn on every resize.
    static QtMessageHandler s_previous = nullptr;
    // A lambda can serve as a plain function pointer only if it captures nothing, which is why the
    // previous handler is kept in a static variable. Messages without the named text are passed on
    // to it.
    s_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            s_previous(type, context, text);
    });
    qRegisterMetaType<QPreviewZoom::Rotation>();
    QVERIFY(m_dir.isValid());
    // The directory is set before the first call of Instance. maskPersistsThroughSettingsFile
    // looks for LocalConfig.ini in this directory.
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    // Installed before the first camera exists, so no camera can start with the real render
    // library.
    QCamera::SetRenderInterface(&m_render);
    // The devices are added once for the whole run. Tests after statisticsTexts still need them,
    // although that test resets the simulation on its way.
    QCOMPARE(jasdk_test_add_device("[PreviewPacket]\nModel=mono\nTransport=USB3\nSerial=SIMP0000001\n"), JA_OK);
    QCOMPARE(jasdk_test_add_device("[PreviewLine]\nModel=line\nTransport=USB3\nSerial=SIMP0000003\n"), JA_OK);
}

void TestPreview::init()
{
    // 79 is 64 + 8 + 4 + 2 + 1. Tests change the stored mask freely, and this puts the default
    // back before each row.
    QLocalCfg::Instance()->SetStatusShowFlage(79);
}

void TestPreview::cleanupTestCase()
{
    // The container is released while the render double and the settings are still in place,
    // because closing cameras may use both.
    QCameraContainer::ReleaseInstance();
    QCamera::SetRenderInterface(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

// ---- zoom arithmetic ------------------------------------------------------------------------

void TestPreview::fitPlacesWholeFrame_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<Rect>("dst");
    QTest::addColumn<int>("zoomedWidth");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QRect>("window");

    // The ratios are 960 / 1920 = 0.5 and 600 / 1080 = 0.556, and the smaller one counts. The
    // frame becomes 540 high, which leaves bands of 30 pixels, or 0.05 of 600.
    QTest::newRow("1920x1080 in 960x600: bands above and below")
        << QSize(960, 600) << QSize(1920, 1080) << Rect{0.05f, 0.95f, 0, 1} << 960 << 7 << 50 << QRect(0, 30, 960, 540);
    // The height limits the scale to 1.0, so 200 of the 1000 columns stay free, 100 on each side.
    QTest::newRow("800x600 in 1000x600: bands left and right")
        << QSize(1000, 600) << QSize(800, 600) << Rect{0, 1, 0.1f, 0.9f} << 800 << 17 << 100 << QRect(100, 0, 800, 600);
    // The scale is 1000 / 20000 = 0.05, so the frame is 5 pixels high and starts at (600 - 5) / 2,
    // cut to 297. The index stops at 0, but the percentage shows the true scale of 5.
    QTest::newRow("rate below the smallest step")
        << QSize(1000, 600) << QSize(20000, 100) << Rect{297.0f / 600, 302.0f / 600, 0, 1} << 1000 << 0 << 5
        << QRect(0, 297, 1000, 5);
    // 961 / 62 and 620 / 40 are both 15.5, so the frame fills the view without bands and meets a
    // step exactly.
    QTest::newRow("rate 15.5 gives the last but one step")
        << QSize(961, 620) << QSize(62, 40) << Rect{0, 1, 0, 1} << 961 << 46 << 1550 << QRect(0, 0, 961, 620);
    // 960 / 60 and 640 / 40 are both 16, the largest step.
    QTest::newRow("rate 16 gives the last step")
        << QSize(960, 640) << QSize(60, 40) << Rect{0, 1, 0, 1} << 960 << 47 << 1600 << QRect(0, 0, 960, 640);
}

// Takes the fit through the whole arithmetic: sizes in, then rectangles, index, percentage and
// callbacks out.
void TestPreview::fitPlacesWholeFrame()
{
    QFETCH(QSize, view);
    QFETCH(QSize, frame);
    QFETCH(Rect, dst);
    QFETCH(int, zoomedWidth);
    QFETCH(int, index);
    QFETCH(int, percent);
    QFETCH(QRect, window);

    QPreviewZoom zoom;
    QList<QPair<bool, bool>> states;
    int nApplied = 0;
    zoom.m_fnZoomState = [&](bool bIn, bool bOut) { states << qMakePair(bIn, bOut); };
    zoom.m_fnSetDisplayRect = [&]() { ++nApplied; };
    // Both sizes have to be known before the fit. nothingMovesWithoutArea shows that it is refused
    // otherwise.
    zoom.SetViewSize(view.width(), view.height());
    zoom.SetFrameSize(frame.width(), frame.height());
    QVERIFY(zoom.ZoomToFit(true));
    QVERIFY2(Near(ToVector(zoom.Destination()), dst), qPrintable(Show(ToVector(zoom.Destination()))));
    // A fit always shows the whole frame. Only the destination rectangle makes room for the bands.
    QVERIFY(Near(ToVector(zoom.Source()), Rect{0, 1, 0, 1}));
    QCOMPARE(zoom.ZoomedWidth(), zoomedWidth);
    QCOMPARE(zoom.ZoomIndex(), index);
    int nPercent = 0;
    QVERIFY(zoom.ZoomPercent(nPercent));
    QCOMPARE(nPercent, percent);
    QVERIFY(zoom.IsFitMode());
    // After a fit, zooming in is possible and zooming out is not, and this is reported exactly
    // once.
    QCOMPARE(states, (QList<QPair<bool, bool>>{qMakePair(true, false)}));
    QCOMPARE(nApplied, 1);
    // The fractions turned back into pixels: 0.05 * 600 = 30 for the top and 0.9 * 600 = 540 for
    // the height.
    QCOMPARE(zoom.DisplayWindowGeometry(view), window);
}

// The rule behind the rows: the largest step that is not above the rate, with the first and last
// steps as limits.
void TestPreview::zoomIndexFromRate_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<int>("index");
    QTest::newRow("below 0.08") << 0.05f << 0;
    QTest::newRow("exactly 0.08") << 0.08f << 0;
    // 0.52 lies between step 7 (0.5) and step 8 (0.55) and falls to the lower one.
    QTest::newRow("between 0.5 and 0.55") << 0.52f << 7;
    QTest::newRow("actual size") << 1.0f << 17;
    // From 1.0 upwards the next step is 1.5, so 1.49 still belongs to index 17.
    QTest::newRow("just below 1.5") << 1.49f << 17;
    QTest::newRow("between 15.5 and 16") << 15.9f << 46;
    QTest::newRow("16") << 16.0f << 47;
    QTest::newRow("above 16") << 40.0f << 47;
    // A NaN must end at a valid index, because the index is used to look up a step.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void TestPreview::zoomIndexFromRate()
{
    QFETCH(float, rate);
    QFETCH(int, index);
    QPreviewZoom zoom;
    // Needs neither a view nor a frame size, since the rate is given directly.
    zoom.SetZoomInfoByRate(rate);
    QCOMPARE(zoom.ZoomIndex(), index);
}

// Walks over the ends of the step table with four separate zoom objects, so that no case starts
// from the state another one left.
void TestPreview::zoomStepsStopAtTheirBounds()
{
    QList<QPair<bool, bool>> states;
    // The callback writes into the shared list by reference. The list is declared before all zoom
    // objects and so outlives them.
    auto track = [&](QPreviewZoom& zoom) {
        zoom.m_fnZoomState = [&](bool bIn, bool bOut) { states << qMakePair(bIn, bOut); };
    };

    // One step in from the fit of 1920x1080 in 960x600: 0.55 makes the frame
    // 1056 wide, wider than the preview, and 594 high, lower than it.
    QPreviewZoom zoom;
    track(zoom);
    zoom.SetViewSize(960, 600);
    zoom.SetFrameSize(1920, 1080);
    QVERIFY(zoom.ZoomToFit(false));
    // Forgets the report of the fit, so the list checked below holds the step's own report alone.
    states.clear();
    // The anchor is the middle of the view, so the shown part stays centred on the frame.
    zoom.SetZoomAnchor(QPoint(480, 300));
    zoom.ZoomIn(QPointF(0.5, 0.5), QPreviewZoom::Upright);
    QCOMPARE(zoom.ZoomIndex(), 8);
    QCOMPARE(zoom.ZoomedWidth(), 1056);
    QCOMPARE(zoom.ZoomedHeight(), 594);
    // (600 - 594) / 2 = 3 pixels remain above and below, which is 0.005 of the height.
    QVERIFY2(Near(ToVector(zoom.Destination()), Rect{0.005f, 0.995f, 0, 1}), qPrintable(Show(ToVector(zoom.Destination()))));
    // 960 of the 1056 columns are visible. Half of that, 480 / 1056 = 0.4545, lies on each side of
    // the middle, so the source runs from about 0.045 to 0.955.
    QVERIFY(Near(ToVector(zoom.Source()), Rect{0, 1, 0.5f - 480.0f / 1056, 0.5f + 480.0f / 1056}));
    QVERIFY(!zoom.IsFitMode());
    QCOMPARE(states, (QList<QPair<bool, bool>>{qMakePair(true, true)}));

    // A camera that is gone stops the step before any rectangle changes.
    const Rect before = ToVector(zoom.Source());
    zoom.ZoomIn(QPointF(0.5, 0.5), QPreviewZoom::NoCamera);
    QCOMPARE(ToVector(zoom.Source()), before);

    // At the last step zooming in says so and changes nothing.
    QPreviewZoom top;
    track(top);
    top.SetViewSize(960, 640);
    top.SetFrameSize(60, 40);
    QVERIFY(top.ZoomToFit(false));
    QCOMPARE(top.ZoomIndex(), 47);
    const Rect topDst = ToVector(top.Destination());
    states.clear();
    top.ZoomIn(QPointF(0.5, 0.5), QPreviewZoom::Upright);
    QCOMPARE(top.ZoomIndex(), 47);
    // Only the first report is compared: no further step in, but a step out is possible.
    QCOMPARE(states.first(), qMakePair(false, true));
    QVERIFY(Near(ToVector(top.Destination()), topDst));

    // A frame that already fits cannot be zoomed out.
    QPreviewZoom small;
    track(small);
    small.SetViewSize(1000, 600);
    // 600 / 600 limits the scale to 1.0, which is index 17, and this fit is the lower end for
    // zooming out.
    small.SetFrameSize(800, 600);
    QVERIFY(small.ZoomToFit(false));
    states.clear();
    small.ZoomOut(QPointF(0.5, 0.5), QPreviewZoom::Upright);
    QCOMPARE(small.ZoomIndex(), 17);
    QCOMPARE(states, (QList<QPair<bool, bool>>{qMakePair(true, false)}));
    QVERIFY(small.IsFitMode());

    // Zooming out step by step ends at the fit, never below index 0.
    QPreviewZoom big;
    track(big);
    big.SetViewSize(100, 100);
    big.SetFrameSize(4000, 4000);
    // Starts at index 1 without a fit. The scale that would fit is 100 / 4000 = 0.025, below the
    // smallest step, so three steps out go beyond the end of the table.
    big.SetZoomIndex(1);
    big.SetZoomAnchor(QPoint(50, 50));
    for (int i = 0; i < 3; ++i)
        big.ZoomOut(QPointF(0.5, 0.5), QPreviewZoom::Upright);
    QCOMPARE(big.ZoomIndex(), 0);
    // At index 0 the frame is still larger than the view, so the rectangles are checked for
    // staying within [0, 1].
    QVERIFY(InRange(big.Source()) && InRange(big.Destination()));
}

// Actual size shows one frame pixel per screen pixel, and each direction is treated by itself: an
// overflowing one cuts the source, a fitting one centres the destination. A frame smaller than the
// view both ways is fitted instead.
void TestPreview::actualSize_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("index");
    QTest::addColumn<Rect>("src");
    QTest::addColumn<Rect>("dst");
    QTest::addColumn<bool>("fit");
    // 600 of 1080 rows are visible, about 0.556, so the centred part starts at about 0.222.
    const float fTop = (1.0f - 600.0f / 1080) / 2;
    // The view is 1000x600 for this row, so the fit doubles the frame to 800x600. Factor 2.0 is
    // index 19, and 100 columns stay free on each side.
    QTest::newRow("smaller than the preview: fitted, fit index")
        << QSize(400, 300) << 19 << Rect{0, 1, 0, 1} << Rect{0, 1, 0.1f, 0.9f} << true;
    // 960 of 1920 columns is one half, centred from 0.25 to 0.75.
    QTest::newRow("larger both ways: centred 1:1")
        << QSize(1920, 1080) << 17 << Rect{fTop, fTop + 600.0f / 1080, 0.25f, 0.75f} << Rect{0, 1, 0, 1} << false;
    // The 500 rows fit into 600, which leaves 50 pixels, or 0.083, above and below. The width
    // still overflows and is cut to its middle half.
    QTest::newRow("only wider")
        << QSize(1920, 500) << 17 << Rect{0, 1, 0.25f, 0.75f}
        << Rect{(1 - 500.0f / 600) / 2, 1 - (1 - 500.0f / 600) / 2, 0, 1} << false;
    // The 480 columns take the middle half of the 960 wide view, and 600 of the 1200 rows are
    // shown.
    QTest::newRow("only higher")
        << QSize(480, 1200) << 17 << Rect{0.25f, 0.75f, 0, 1} << Rect{0, 1, 0.25f, 0.75f} << false;
}

void TestPreview::actualSize()
{
    QFETCH(QSize, frame);
    QFETCH(int, index);
    QFETCH(Rect, src);
    QFETCH(Rect, dst);
    QFETCH(bool, fit);
    QPreviewZoom zoom;
    // The small frame gets a view 1000 wide so that its fit is limited by the height, as its table
    // row expects.
    zoom.SetViewSize(frame.width() == 400 ? 1000 : 960, 600);
    zoom.SetFrameSize(frame.width(), frame.height());
    // None of the rows expects index 30, so Resume has to replace it for the test to pass.
    zoom.SetZoomIndex(30);
    QVERIFY(zoom.Resume());
    QCOMPARE(zoom.ZoomIndex(), index);
    QVERIFY2(Near(ToVector(zoom.Source()), src), qPrintable(Show(ToVector(zoom.Source()))));
    QVERIFY2(Near(ToVector(zoom.Destination()), dst), qPrintable(Show(ToVector(zoom.Destination()))));
    QCOMPARE(zoom.IsFitMode(), fit);
}

// One drag step is 20 pixels, and at actual size a screen pixel is a frame pixel. A step is
// therefore 20 / 1920 of the frame sideways and 20 / 1080 up or down.
void TestPreview::dragPansByWholeSteps_data()
{
    QTest::addColumn<QPreviewZoom::Rotation>("rotation");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<Rect>("src");
    // From 1:1 of 1920x1080 in 960x600, pressed at (500, 300).
    const float t = (1.0f - 600.0f / 1080) / 2;
    const float b = t + 600.0f / 1080;
    const float fx = 20.0f / 1920;
    const float fy = 20.0f / 1080;
    // Each direction stays one pixel short of a step. The reference point is kept in that case, so
    // a slow drag adds up until it reaches 20.
    QTest::newRow("19 pixels both ways: nothing")
        << QPreviewZoom::Upright << QPoint(481, 281) << false << Rect{t, b, 0.25f, 0.75f};
    // The frame follows the pointer to the left, so both source edges grow by the same fraction
    // and the width stays at 0.5.
    QTest::newRow("20 pixels left: shows more of the right")
        << QPreviewZoom::Upright << QPoint(480, 300) << true << Rect{t, b, 0.25f + fx, 0.75f + fx};
    QTest::newRow("20 pixels down: shows more of the top")
        << QPreviewZoom::Upright << QPoint(500, 320) << true << Rect{t - fy, b - fy, 0.25f, 0.75f};
    // The right edge stops at 1.0 and the left edge at 0.5. Cutting off only one edge would shrink
    // the shown part and change the zoom.
    QTest::newRow("far left: stops at the border, same width")
        << QPreviewZoom::Upright << QPoint(-2000, 300) << true << Rect{t, b, 0.5f, 1.0f};
    QTest::newRow("far up: stops at the border, same height")
        << QPreviewZoom::Upright << QPoint(500, -3000) << true << Rect{1.0f - (b - t), 1.0f, 0.25f, 0.75f};
    // On a picture turned by 180 degrees the same hand movement runs the other way through the
    // frame.
    QTest::newRow("half turn: 20 pixels left goes the other way")
        << QPreviewZoom::HalfTurn << QPoint(480, 300) << true << Rect{t, b, 0.25f - fx, 0.75f - fx};
    // With the picture turned a quarter, screen columns are frame rows. The expected shift is
    // still 20 / 1920, the fraction of the horizontal drag.
    QTest::newRow("quarter right: horizontal drag moves the vertical pair")
        << QPreviewZoom::QuarterRight << QPoint(480, 300) << true << Rect{t - fx, b - fx, 0.25f, 0.75f};
    QTest::newRow("quarter left: horizontal drag moves the vertical pair")
        << QPreviewZoom::QuarterLeft << QPoint(480, 300) << true << Rect{t + fx, b + fx, 0.25f, 0.75f};
    // The distance is far more than one step, so it is the missing camera that stops the movement.
    QTest::newRow("no camera: nothing")
        << QPreviewZoom::NoCamera << QPoint(-2000, 300) << false << Rect{t, b, 0.25f, 0.75f};
}

void TestPreview::dragPansByWholeSteps()
{
    QFETCH(QPreviewZoom::Rotation, rotation);
    QFETCH(QPoint, to);
    QFETCH(bool, moved);
    QFETCH(Rect, src);
    QPreviewZoom zoom;
    zoom.SetViewSize(960, 600);
    zoom.SetFrameSize(1920, 1080);
    QVERIFY(zoom.Resume());
    // Stands for the mouse press. Drag measures the distance from this point.
    zoom.SetDragReference(QPoint(500, 300));
    QCOMPARE(zoom.Drag(to, rotation), moved);
    QVERIFY2(Near(ToVector(zoom.Source()), src), qPrintable(Show(ToVector(zoom.Source()))));
    // After a movement the reference becomes the new position, so the next distance counts from
    // there. Without one it stays where the press was.
    QCOMPARE(zoom.DragReference(), moved ? to : QPoint(500, 300));
}

void TestPreview::locateMapsPreviewToFrame_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPoint>("pixel");
    // Fit of 1920x1080 in 960x600: the frame covers rows 30 to 570.
    QTest::newRow("centre") << QPoint(480, 300) << true << QPoint(960, 540);
    // The first covered row already belongs to the frame.
    QTest::newRow("top-left corner of the frame") << QPoint(0, 30) << true << QPoint(0, 0);
    QTest::newRow("band above the frame") << QPoint(0, 10) << false << QPoint(-1, -1);
    QTest::newRow("band below the frame") << QPoint(959, 590) << false << QPoint(-1, -1);
}

void TestPreview::locateMapsPreviewToFrame()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QFETCH(QPoint, pixel);
    QPreviewZoom zoom;
    zoom.SetViewSize(960, 600);
    zoom.SetFrameSize(1920, 1080);
    QVERIFY(zoom.ZoomToFit(false));
    // Preset to -1, which the band rows expect back: a point outside the frame must not change the
    // results.
    int x = -1;
    int y = -1;
    QCOMPARE(zoom.LocateInFrame(point, x, y), inside);
    QCOMPARE(QPoint(x, y), pixel);
}

void TestPreview::nothingMovesWithoutArea_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("frame");
    QTest::newRow("no frame size yet") << QSize(960, 600) << QSize(0, 0);
    QTest::newRow("frame without height") << QSize(960, 600) << QSize(1920, 0);
    QTest::newRow("preview without height") << QSize(960, 0) << QSize(1920, 1080);
    QTest::newRow("preview without any size") << QSize(0, 0) << QSize(1920, 1080);
}

// Goes through the operations that need both sizes and checks that each refuses, that no callback
// runs and that the earlier rectangles survive. A division by an empty size would turn them into
// infinities or NaN.
void TestPreview::nothingMovesWithoutArea()
{
    QFETCH(QSize, view);
    QFETCH(QSize, frame);
    // A view that was showing something, then lost its area.
    QPreviewZoom zoom;
    zoom.SetViewSize(960, 600);
    zoom.SetFrameSize(1920, 1080);
    QVERIFY(zoom.Resume());
    const Rect src = ToVector(zoom.Source());
    const Rect dst = ToVector(zoom.Destination());
    // One counter serves the three callbacks, as none of them may run.
    int nSignals = 0;
    zoom.m_fnZoomState = [&](bool, bool) { ++nSignals; };
    zoom.m_fnZoomInfo = [&]() { ++nSignals; };
    zoom.m_fnSetDisplayRect = [&]() { ++nSignals; };
    zoom.SetViewSize(view.width(), view.height());
    zoom.SetFrameSize(frame.width(), frame.height());

    QVERIFY(!zoom.HasArea());
    QVERIFY(!zoom.ZoomToFit(true));
    QVERIFY(!zoom.Resume());
    QVERIFY(!zoom.FitShownPart());
    // Returns nothing that could be tested here. Its effect would show in the counter or in the
    // rectangles compared below.
    zoom.GenerateDisplayRect(QPointF(0.5, 0.5), QPreviewZoom::Upright);
    zoom.SetDragReference(QPoint(0, 0));
    QVERIFY(!zoom.Drag(QPoint(500, 500), QPreviewZoom::Upright));
    // 7 can only be read back if the failed lookup left both variables alone.
    int x = 7;
    int y = 7;
    QVERIFY(!zoom.LocateInFrame(QPoint(1, 1), x, y));
    QCOMPARE(QPoint(x, y), QPoint(7, 7));
    QCOMPARE(nSignals, 0);
    QCOMPARE(ToVector(zoom.Source()), src);
    QCOMPARE(ToVector(zoom.Destination()), dst);
    QVERIFY(InRange(zoom.Source()) && InRange(zoom.Destination()));
}

void TestPreview::rectValuesStayNumbersInRange_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("checked");
    QTest::newRow("inside") << 0.3f << 0.3f;
    QTest::newRow("above 1") << 1.5f << 1.0f;
    QTest::newRow("below 0") << -0.2f << 0.0f;
    // A NaN has no nearest bound, so the expected result is fixed at 0, while the infinities go to
    // the bound on their own side.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 1.0f;
    QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << 0.0f;
}

void TestPreview::rectValuesStayNumbersInRange()
{
    QFETCH(float, value);
    QFETCH(float, checked);
    QPreviewZoom::CheckDisplayRectValue(&value);
    QCOMPARE(value, checked);
    // There is no result to compare: the call passes by returning.
    QPreviewZoom::CheckDisplayRectValue(nullptr);
}

void TestPreview::backgroundPlacement_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRect>("target");
    // The picture is 979x721. The free space is halved and cut to whole pixels: (1200 - 979) / 2
    // gives 110, and (900 - 721) / 2 gives 89.
    QTest::newRow("large preview: natural size, centred") << QSize(1200, 900) << QRect(110, 89, 979, 721);
    // Scaled to a width of 640 the height is 640 * 721 / 979 = 471, which leaves 9 rows and an
    // offset of 4.
    QTest::newRow("small and high: full width") << QSize(640, 480) << QRect(0, 4, 640, 471);
    // Scaled to a height of 400 the width is 400 * 979 / 721 = 543, which leaves 457 columns and
    // an offset of 228.
    QTest::newRow("small and wide: full height") << QSize(1000, 400) << QRect(228, 0, 543, 400);
}

void TestPreview::backgroundPlacement()
{
    QFETCH(QSize, view);
    QFETCH(QRect, target);
    QCOMPARE(QPreviewZoom::BackgroundRect(view.width(), view.height()), target);
}

void TestPreview::sameFrameSizeKeepsZoom_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("fitIndex");
    QTest::addColumn<int>("index");
    QTest::newRow("fit index 7 stays") << QSize(960, 600) << QSize(1920, 1080) << 7 << 7;
    // The second report of the same size leaves this view at index 1, not at the fit's index 0,
    // whereas a fit at index 7 keeps its index.
    QTest::newRow("index 0 moves to 1") << QSize(1000, 600) << QSize(20000, 100) << 0 << 1;
}

// Reports the same frame size twice through the camera's callback. The first report fits the
// frame, and the second must not start the fit again.
void TestPreview::sameFrameSizeKeepsZoom()
{
    QFETCH(QSize, view);
    QFETCH(QSize, frame);
    QFETCH(int, fitIndex);
    QFETCH(int, index);
    QPreviewWidget preview(nullptr);
    preview.resize(view);
    QSignalSpy sizes(&preview, &QPreviewWidget::SigFrameSizeChanged);
    QSignalSpy states(&preview, &QPreviewWidget::SigZoomState);

    // The camera's display thread reports the size; the preview takes it on
    // its own thread and fits.
    FrameSizeChanged(frame.width(), frame.height(), &preview);
    // A callback without a receiver must be ignored: later exactly one size change arrives, and it
    // is not 1x1.
    FrameSizeChanged(1, 1, nullptr);
    QCOMPARE(sizes.count(), 0);
    // Turning the event loop delivers the queued report on the preview's own thread.
    QTRY_COMPARE(sizes.count(), 1);
    QCOMPARE(sizes.first(), (QVariantList{frame.width(), frame.height()}));
    QVERIFY(preview.IsFitMode());
    QCOMPARE(preview.GetZoomIndex(), fitIndex);
    QCOMPARE(states.last(), (QVariantList{true, false}));

    FrameSizeChanged(frame.width(), frame.height(), &preview);
    // The size signal is sent again even though the size is the same, so the count can show that
    // the second report has been handled.
    QTRY_COMPARE(sizes.count(), 2);
    QCOMPARE(preview.GetZoomIndex(), index);
}

void TestPreview::screenColourToYUV_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QVector<int>>("yuv");
    QTest::newRow("black") << QColor(0, 0, 0) << QVector<int>{0, 128, 128};
    // Red contributes 0.299 * 255 = 76.2 to the brightness, so Y is 76. V would pass the top of
    // the byte range and is held at 255.
    QTest::newRow("red: V limited to 255") << QColor(255, 0, 0) << QVector<int>{76, 90, 255};
    QTest::newRow("blue") << QColor(0, 0, 255) << QVector<int>{29, 239, 102};
    // Green contributes 0.587 * 255 = 149.7 to the brightness, and 149 is expected: the fraction
    // is cut off, not rounded.
    QTest::newRow("green: U and V truncated") << QColor(0, 255, 0) << QVector<int>{149, 54, 0};
}

void TestPreview::screenColourToYUV()
{
    QFETCH(QColor, colour);
    QFETCH(QVector<int>, yuv);
    // -1 is outside the value range, so a component that was never written is noticed.
    int y = -1;
    int u = -1;
    int v = -1;
    QRenderWidget::ScreenColourToYUV(colour.red(), colour.green(), colour.blue(), y, u, v);
    QCOMPARE((QVector<int>{y, u, v}), yuv);
}

// ---- status bar and popup ---------------------------------------------------------------

void TestPreview::statusBarIdleAndReset()
{
    LiveView live(QSize(960, 600));
    QPrevStatusBar* pBar = live.view->StatusBar();
    // Idle: nothing to see, so the popup cannot be opened from the bar.
    QCOMPARE(ShownItems(pBar), QList<int>());
    QVERIFY(!pBar->ExpandButton()->isVisibleTo(pBar));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemBandWidth), QStringLiteral("BW: --"));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemImageNumber), QStringLiteral("Image: --"));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemRGB), QStringLiteral("RGB: --"));

    pBar->SetRecvFrameNum(1234);
    pBar->SetRGBInfo(1, 2, 3);
    // A number follows the colon directly, while the placeholder has a space before it. The texts
    // are compared literally, so this difference matters.
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemImageNumber), QStringLiteral("Image:1234"));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemRGB), QStringLiteral("RGB: 1 2 3"));
    pBar->ResetStatusBarInfo();
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemImageNumber), QStringLiteral("Image: --"));

    // Grabbing with the default choice on an area camera.
    pBar->UpdateStatsBar(true);
    // The mask 79 chooses items 0, 1, 2, 4 and 6. The line rate, item 0, is left out for an area
    // camera.
    QCOMPARE(ShownItems(pBar), (QList<int>{1, 2, 4, 6}));
    QVERIFY(pBar->ExpandButton()->isVisibleTo(pBar));
    // The labels stay disabled while they are shown, whichever items are chosen.
    for (int i = 0; i < QPrevStatusBar::ItemCount; ++i)
        QVERIFY(!pBar->ItemLabel(i)->isEnabled());
    pBar->UpdateStatsBar(false);
    QCOMPARE(ShownItems(pBar), QList<int>());
}

// Bit and item numbers are the same except for two that change places: bandwidth is item 3 but bit
// 4, and resolution is item 4 but bit 3.
void TestPreview::popupLoadsMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<bool>("all");
    // 79 has bits 0, 1, 2, 3 and 6 set. Bit 3 stands for item 4, so the boxes are 0, 1, 2, 4 and
    // 6.
    QTest::newRow("default 79") << 79 << QList<int>{0, 1, 2, 4, 6} << false;
    QTest::newRow("bit 4 is bandwidth") << 16 << QList<int>{3} << false;
    QTest::newRow("bit 3 is resolution") << 8 << QList<int>{4} << false;
    // 8191 is 2^13 - 1, one bit for each of the thirteen items.
    QTest::newRow("every item bit") << 8191 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << true;
    QTest::newRow("nothing") << 0 << QList<int>{} << false;
}

void TestPreview::popupLoadsMask()
{
    QFETCH(int, mask);
    QFETCH(QList<int>, checked);
    QFETCH(bool, all);
    // Stored before the popup is built, because the popup loads its boxes from the settings
    // without being asked to.
    QLocalCfg::Instance()->SetStatusShowFlage(mask);
    QStatusItemSelectWidget popup(nullptr);
    // With an area camera the line-rate box would count as not chosen, and the rows with bit 0
    // would differ between Box and IsItemChecked.
    popup.SetLineCamera(true);
    QList<int> boxes;
    for (int i = 0; i < QStatusItemSelectWidget::ItemCount; ++i) {
        if (popup.Box(i)->isChecked())
            boxes << i;
        QCOMPARE(popup.IsItemChecked(i), popup.Box(i)->isChecked());
    }
    QCOMPARE(boxes, checked);
    QCOMPARE(popup.Box(QStatusItemSelectWidget::ItemAll)->isChecked(), all);
    // Numbers outside the item range are answered with false, so a caller may ask without checking
    // first.
    QVERIFY(!popup.IsItemChecked(14));
    QVERIFY(!popup.IsItemChecked(-1));
}

// The opposite direction of popupLoadsMask_data, including the two exchanged bits.
void TestPreview::popupStoresMask_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("mask");
    QTest::newRow("Bandwidth") << 3 << 16;
    QTest::newRow("Resolution") << 4 << 8;
    QTest::newRow("Temperature") << 12 << 4096;
    QTest::newRow("Line Rate") << 0 << 1;
}

void TestPreview::popupStoresMask()
{
    QFETCH(int, item);
    QFETCH(int, mask);
    // Starting from an empty mask, the stored value is the bit of the clicked item alone.
    QLocalCfg::Instance()->SetStatusShowFlage(0);
    QStatusItemSelectWidget popup(nullptr);
    popup.SetLineCamera(true);
    QSignalSpy toggled(&popup, &QStatusItemSelectWidget::SigItemToggled);
    // A click stores the mask at once and sends one signal. There is no separate step that saves
    // the choice.
    popup.Box(item)->click();
    QCOMPARE(QLocalCfg::Instance()->GetStatusShowFlage(), mask);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.first(), (QVariantList{item, true}));
    popup.Box(item)->click();
    QCOMPARE(QLocalCfg::Instance()->GetStatusShowFlage(), 0);
    QCOMPARE(toggled.last(), (QVariantList{item, false}));
}

void TestPreview::allOffHidesEveryItem()
{
    QLocalCfg::Instance()->SetStatusShowFlage(8191);
    LiveView live(QSize(960, 600));
    QStatusItemSelectWidget* pPopup = live.view->ItemPopup();
    QPrevStatusBar* pBar = live.view->StatusBar();
    pBar->UpdateStatsBar(true);
    // Thirteen items are chosen, but the view has no line-scan camera, so the line rate is
    // missing.
    QCOMPARE(ShownItems(pBar).size(), 12);

    // All boxes were checked, so this click turns "All" off and takes every item with it.
    pPopup->Box(QStatusItemSelectWidget::ItemAll)->click();
    QCOMPARE(QLocalCfg::Instance()->GetStatusShowFlage(), 0);
    QCOMPARE(ShownItems(pBar), QList<int>());
    for (int i = 0; i < QStatusItemSelectWidget::BoxCount; ++i)
        QVERIFY(!pPopup->Box(i)->isChecked());
    // The next opening still shows everything unchecked.
    pPopup->UpdateCheckState();
    for (int i = 0; i < QStatusItemSelectWidget::BoxCount; ++i)
        QVERIFY(!pPopup->Box(i)->isChecked());

    // One item back on shows only its label.
    pPopup->Box(QPrevStatusBar::ItemErrors)->click();
    QCOMPARE(ShownItems(pBar), QList<int>{QPrevStatusBar::ItemErrors});
    // 32 is bit 5, the number of the error item.
    QCOMPARE(QLocalCfg::Instance()->GetStatusShowFlage(), 32);
}

void TestPreview::longTextsNeverWidenTheView_data()
{
    QTest::addColumn<QString>("text");
    // The placeholder is replaced by the item number, so every field gets a text of its own and
    // two exchanged setters would be noticed.
    QTest::newRow("short texts") << QStringLiteral("%1: 7");
    QTest::newRow("long texts") << QStringLiteral("%1: 1234567.89 of 9876543.21 units");
    QTest::newRow("Chinese texts") << QStringLiteral("%1：采集帧率 1234567.89 帧每秒，丢包 9876543 个");
}

// Every item shown with a text of its own: the view keeps the width it was
// given, each field stays within its width, and a text that does not fit
// is shortened with "…" and whole in the field's tooltip.
void TestPreview::longTextsNeverWidenTheView()
{
    QFETCH(QString, text);
    QLocalCfg::Instance()->SetStatusShowFlage(8191);
    LiveView live(QSize(960, 600));
    QVERIFY(QTest::qWaitForWindowExposed(&live.parent));
    QPrevStatusBar* pBar = live.view->StatusBar();
    // The popup and the bar both have to know that this is a line-scan camera, or the line rate
    // would be missing from the thirteen items.
    live.view->ItemPopup()->SetLineCamera(true);
    pBar->SetLineCamera(true);
    pBar->UpdateStatsBar(true);
    QCOMPARE(ShownItems(pBar).size(), int(QPrevStatusBar::ItemCount));
    // The size the view was built with; layout requests travel up one
    // widget per pass of the event loop.
    const QSize built(960, 655);
    QTest::qWait(100);
    QCOMPARE(live.parent.size(), built);

    QStringList whole;
    for (int i = 0; i < QPrevStatusBar::ItemCount; ++i)
        whole << text.arg(i);
    // These setters take finished text. The three after them take numbers and format the text
    // themselves.
    pBar->SetLineRate(whole[QPrevStatusBar::ItemLineRate]);
    pBar->SetFrameRate(whole[QPrevStatusBar::ItemFrameRate]);
    pBar->SetBandWidth(whole[QPrevStatusBar::ItemBandWidth]);
    pBar->SetImageSize(whole[QPrevStatusBar::ItemResolution]);
    pBar->SetLostFrameNum(whole[QPrevStatusBar::ItemErrors]);
    pBar->SetLostPacketNum(whole[QPrevStatusBar::ItemLostPackets]);
    pBar->SetDisplayRate(whole[QPrevStatusBar::ItemDisplayRate]);
    pBar->SetLocate(whole[QPrevStatusBar::ItemLocation]);
    pBar->SetZoomInfo(whole[QPrevStatusBar::ItemZoom]);
    pBar->SetTemperatureInfo(whole[QPrevStatusBar::ItemTemperature]);
    pBar->SetRecvFrameNum(123456789L);
    pBar->SetRGBInfo(255, 255, 255);
    pBar->SetYUVInfo(255, 255, 255);
    // The number setters ignore the table's text, so the expected strings are replaced by what
    // they should format.
    whole[QPrevStatusBar::ItemImageNumber] = QPrevStatusBar::tr("Image:%1").arg(123456789L);
    whole[QPrevStatusBar::ItemRGB] = QStringLiteral("RGB: 255 255 255");
    whole[QPrevStatusBar::ItemYUV] = QStringLiteral("YUV: 255 255 255");
    QTest::qWait(100);

    QCOMPARE(live.parent.size(), built);
    // The current size alone would not be enough: a minimum above the built width would push the
    // window wider at the next layout.
    QVERIFY2(live.parent.minimumSizeHint().width() <= built.width(),
             qPrintable(QString::number(live.parent.minimumSizeHint().width())));
    // Maximum field widths in pixels, indexed by item number, so the order has to follow the item
    // numbering of the bar.
    const int nMaxWidths[QPrevStatusBar::ItemCount] = {160, 160, 100, 130, 100, 100, 120, 150, 120, 120, 120, 100, 130};
    auto checkFields = [&](const QStringList& texts) {
        for (int i = 0; i < QPrevStatusBar::ItemCount; ++i) {
            QStatusLabel* pLabel = pBar->ItemLabel(i);
            QVERIFY2(pLabel->width() <= nMaxWidths[i], qPrintable(QString::number(i)));
            QCOMPARE(pLabel->StatusText(), texts[i]);
            const QString shown = pLabel->text();
            QStyleOptionFrame opt;
            opt.initFrom(pLabel);
            // The room for text is the style's content rectangle less 4 pixels. Measuring the
            // shown text against it proves that nothing is cut off without the ellipsis.
            const int nRoom = pLabel->style()->subElementRect(QStyle::SE_LineEditContents, &opt, pLabel).width() - 4;
            QVERIFY2(pLabel->fontMetrics().horizontalAdvance(shown) <= nRoom,
                     qPrintable(QStringLiteral("%1: \"%2\" in %3 px").arg(i).arg(shown).arg(nRoom)));
            // A tooltip must exist exactly when the text was shortened, so the two cases are
            // checked separately.
            if (shown == texts[i]) {
                QVERIFY2(pLabel->toolTip().isEmpty(), qPrintable(shown));
            } else {
                // 0x2026 is the ellipsis. Without this last character the shown text must be the
                // beginning of the full one.
                QVERIFY2(shown.endsWith(QChar(0x2026)) && texts[i].startsWith(shown.chopped(1)),
                         qPrintable(QStringLiteral("%1: \"%2\"").arg(i).arg(shown)));
                QCOMPARE(pLabel->toolTip(), texts[i]);
            }
        }
    };
    checkFields(whole);
    // A failed check inside the lambda leaves the lambda only, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    // Back to the reset texts: what still does not fit stays shortened,
    // what fits again is whole, without a tooltip.
    pBar->ResetStatusBarInfo();
    QTest::qWait(100);
    QStringList reset;
    // The reset texts are taken from the bar, and one of them is checked literally below to show
    // that the reset took place.
    for (int i = 0; i < QPrevStatusBar::ItemCount; ++i)
        reset << pBar->ItemLabel(i)->StatusText();
    QCOMPARE(reset[QPrevStatusBar::ItemImageNumber], QStringLiteral("Image: --"));
    checkFields(reset);
    QCOMPARE(live.parent.size(), built);
}

void TestPreview::areaCameraIgnoresLineRate()
{
    // Every item but the line rate, on an area camera.
    QLocalCfg::Instance()->SetStatusShowFlage(8190);
    LiveView live(QSize(960, 600));
    QStatusItemSelectWidget* pPopup = live.view->ItemPopup();
    pPopup->SetLineCamera(false);
    QVERIFY(!pPopup->Box(0)->isVisibleTo(pPopup));
    pPopup->UpdateCheckState();
    // "All" is checked although bit 0 is missing, because the hidden line-rate box is not counted
    // for an area camera.
    QVERIFY(pPopup->Box(QStatusItemSelectWidget::ItemAll)->isChecked());

    // Even a checked line-rate box counts as not chosen.
    pPopup->Box(0)->setChecked(true);
    QVERIFY(!pPopup->IsItemChecked(0));
    pPopup->Box(0)->setChecked(false);

    // A click elsewhere decides "All" without the hidden box.
    pPopup->Box(5)->click();
    pPopup->Box(5)->click();
    QVERIFY(pPopup->Box(QStatusItemSelectWidget::ItemAll)->isChecked());

    // With "All" the bar still shows no line rate for this camera.
    QPrevStatusBar* pBar = live.view->StatusBar();
    pBar->SetLineCamera(false);
    pBar->UpdateStatsBar(true);
    pBar->OnItemSelectWidgetToggled(QStatusItemSelectWidget::ItemAll, true);
    QVERIFY(!ShownItems(pBar).contains(0));
    // Thirteen items without the line rate.
    QCOMPARE(ShownItems(pBar).size(), 12);
}

// Sends a choice through the popup, the settings object and the file, and back into a new popup.
void TestPreview::maskPersistsThroughSettingsFile()
{
    QLocalCfg::Instance()->SetStatusShowFlage(0);
    {
        QStatusItemSelectWidget popup(nullptr);
        popup.Box(QPrevStatusBar::ItemBandWidth)->click();
    }
    QLocalCfg::Instance()->SaveDataToIniFile();
    // The file is read with a QSettings object of its own, so the stored key and value are checked
    // apart from the code that loads them.
    QSettings ini(m_dir.filePath(QStringLiteral("LocalConfig.ini")), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("View/StatusShowFlage")).toInt(), 16);

    // The value in memory is changed first. Without this the reload could do nothing and the test
    // would still pass.
    QLocalCfg::Instance()->SetStatusShowFlage(79);
    QVERIFY(QLocalCfg::Instance()->LoadDataFromIniFile());
    // A new popup loads the mask while it is being built, so its boxes show what came from the
    // file. Bit 4 has to check bandwidth and not resolution.
    QStatusItemSelectWidget popup(nullptr);
    QVERIFY(popup.Box(QPrevStatusBar::ItemBandWidth)->isChecked());
    QVERIFY(!popup.Box(QPrevStatusBar::ItemResolution)->isChecked());
}

void TestPreview::textsFollowTheLanguage()
{
    LiveView live(QSize(960, 600));
    QStatusItemSelectWidget* pPopup = live.view->ItemPopup();
    QTranslator translator;
    // The translation file is looked for beside the test program and has to be there for the test
    // to pass.
    QVERIFY(translator.load(QStringLiteral("VOVI_zu.qm"), QCoreApplication::applicationDirPath()));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The change reaches the windows by posted events.
    QTRY_COMPARE(pPopup->Box(QStatusItemSelectWidget::ItemAll)->text(), QStringLiteral("全部"));
    QCOMPARE(pPopup->Box(QPrevStatusBar::ItemBandWidth)->text(), QStringLiteral("带宽"));
    // This text is set after the switch, so it shows that new texts are translated, not just the
    // ones already on screen.
    live.view->OnSetRecord(false, true);
    QCOMPARE(live.view->TitleBar()->TimeLabel()->text(), QStringLiteral("正在抓拍..."));
    // Taken out again, because the tests that follow compare English texts.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QTRY_COMPARE(pPopup->Box(QStatusItemSelectWidget::ItemAll)->text(), QStringLiteral("All"));
}

// ---- title bar ----------------------------------------------------------------------------

void TestPreview::recordClockCountsTicks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("59 ticks") << 59 << QStringLiteral("00:00:59");
    // 3661 is 3600 + 60 + 1, one of each unit, so exchanged fields would not be noticed but a
    // wrong carry would.
    QTest::newRow("3661 ticks") << 3661 << QStringLiteral("01:01:01");
    // 86400 seconds are a full day. The clock has no day field and starts again at zero.
    QTest::newRow("a day wraps") << 86400 << QStringLiteral("00:00:00");
    QTest::newRow("a day and a second") << 86401 << QStringLiteral("00:00:01");
}

void TestPreview::recordClockCountsTicks()
{
    QFETCH(int, ticks);
    QFETCH(QString, text);
    QPrevTitleBar bar(nullptr);
    bar.SetRecordState(true, true);
    // The tick slot is called directly, so a day takes no real time. No event loop runs in
    // between, so the bar's own timer cannot add a tick.
    for (int i = 0; i < ticks; ++i)
        QMetaObject::invokeMethod(&bar, "OnTimerOut");
    QCOMPARE(bar.TimeLabel()->text(), text);
}

// Goes through two recordings and a capture on one title bar, to show that nothing is left over
// from one to the next.
void TestPreview::recordIndicatorStates()
{
    QPrevTitleBar bar(nullptr);
    // The dot and the text count as one indicator: both must be visible.
    auto shown = [&]() { return bar.DotLabel()->isVisibleTo(&bar) && bar.TimeLabel()->isVisibleTo(&bar); };
    // The blinking dot is switched off by giving it an empty pixmap, so a null pixmap means that
    // it is dark.
    auto dotIsRed = [&]() { return !bar.DotLabel()->pixmap(Qt::ReturnByValue).isNull(); };
    QVERIFY(!shown());

    bar.SetRecordState(true, true);
    QVERIFY(shown());
    QCOMPARE(bar.TimeLabel()->text(), QStringLiteral("00:00:00"));
    // Counting and blinking are separate slots. One call of each gives one second and a dark dot.
    QMetaObject::invokeMethod(&bar, "OnTimerOut");
    QMetaObject::invokeMethod(&bar, "OnImgTimerOut");
    QVERIFY(!dotIsRed());
    QCOMPARE(bar.TimeLabel()->text(), QStringLiteral("00:00:01"));

    // Stop, then a second recording starts again at zero with the dot red.
    bar.SetRecordState(true, false);
    QVERIFY(!shown());
    // The stop before this came with the dot dark and the clock at one second, so both have to be
    // set anew by the start.
    bar.SetRecordState(true, true);
    QCOMPARE(bar.TimeLabel()->text(), QStringLiteral("00:00:00"));
    QVERIFY(dotIsRed());
    QMetaObject::invokeMethod(&bar, "OnTimerOut");
    QCOMPARE(bar.TimeLabel()->text(), QStringLiteral("00:00:01"));
    QMetaObject::invokeMethod(&bar, "OnImgTimerOut");
    bar.SetRecordState(true, false);

    // Capture: the text, the dot as it was left, nothing counting.
    QMetaObject::invokeMethod(&bar, "OnImgTimerOut");
    bar.SetRecordState(false, true);
    QVERIFY(shown());
    QCOMPARE(bar.TimeLabel()->text(), QStringLiteral("Capturing..."));
    // The wait is longer than one second and runs the event loop, so a clock still counting would
    // overwrite the text.
    QTest::qWait(1200);
    QCOMPARE(bar.TimeLabel()->text(), QStringLiteral("Capturing..."));
    bar.SetRecordState(false, false);
    QVERIFY(!shown());
}

// ---- container with a simulated camera ------------------------------------------------

void TestPreview::liveViewFitsAndZooms()
{
    OpenedCamera cam(kUsbSerial, "Prüfstand-Ω");
    QVERIFY(cam.IsOpen());
    {
        QCameraRef camera = cam.Camera();
        // The frame size is set before the stream starts and is the one used in the arithmetic
        // tests, so the numbers from those tables apply here too.
        QCOMPARE(camera->SetIntegerNodePropertyValue("Width", 1920), 1);
        QCOMPARE(camera->SetIntegerNodePropertyValue("Height", 1080), 1);
        QCOMPARE(camera->SetEnumerationNodePropertyValue("PixelFormat", kMono8), 1);
    }
    LiveView live(QSize(960, 600));
    QRenderWidget* pView = live.view;
    QVERIFY(QTest::qWaitForWindowExposed(&live.parent));
    QCOMPARE(pView->Preview()->size(), QSize(960, 600));
    QSignalSpy zoomStates(pView, &QRenderWidget::SigZoomState);

    pView->OnCameraOpen(cam.Id());
    // The view is told twice: with true before the camera starts and with false after it has
    // started. The camera's own start lies between the two.
    pView->OnStartRender(true, cam.Id());
    QCOMPARE(cam.Camera()->OnStartGettingFrame(true), 0);
    pView->OnStartRender(false, cam.Id());
    // Camera names are UTF-8.
    QCOMPARE(pView->TitleBar()->TitleLabel()->text(), QStringLiteral("Prüfstand-Ω"));

    // The first frame fits the view and hands the whole frame over.
    QTRY_VERIFY_WITH_TIMEOUT(m_render.Count() > 0, 5000);
    QCOMPARE(ToVector(m_render.LastSource()), (Rect{0, 1, 0, 1}));
    QCOMPARE(pView->Preview()->DisplayWindow()->geometry(), QRect(0, 30, 960, 540));
    QCOMPARE(LabelText(pView, QPrevStatusBar::ItemResolution), QStringLiteral("1920 * 1080"));
    QTRY_COMPARE(LabelText(pView, QPrevStatusBar::ItemZoom), QStringLiteral("Zoom: 50%"));
    QVERIFY(!zoomStates.isEmpty());
    QCOMPARE(zoomStates.last(), (QVariantList{true, false}));

    // The pointer's frame pixel.
    QMetaObject::invokeMethod(pView, "OnPreviewWidgetMouseMove", Q_ARG(QPoint, QPoint(480, 300)));
    QCOMPARE(LabelText(pView, QPrevStatusBar::ItemLocation), QStringLiteral("Locate: 960, 540"));
    // Row 10 lies in the 30 pixel band above the picture, so there is no frame pixel to name.
    QMetaObject::invokeMethod(pView, "OnPreviewWidgetMouseMove", Q_ARG(QPoint, QPoint(480, 10)));
    QCOMPARE(LabelText(pView, QPrevStatusBar::ItemLocation), QStringLiteral("Locate: --, --"));

    // The wheel zooms about the pointer: in every direction in which the
    // frame overflows the view, the frame pixel under it stays.
    const QPoint pointer(200, 150);
    // Sends one event for each step, with 120 as the usual angle of one wheel notch. The pointer
    // position is passed in both local and global coordinates.
    auto wheel = [&](int nSteps) {
        for (int i = 0; i < qAbs(nSteps); ++i) {
            QWheelEvent event(QPointF(pointer), QPointF(pView->Preview()->mapToGlobal(pointer)), QPoint(),
                              QPoint(0, nSteps > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(pView->Preview(), &event);
        }
    };
    // Gives the frame pixel that is now shown at the fixed pointer position, or (-1, -1) if that
    // point is outside the frame.
    auto pixelUnderPointer = [&]() {
        int x = -1;
        int y = -1;
        pView->Preview()->GetPtLocateInRawVideo(pointer, x, y);
        return QPoint(x, y);
    };
    const QPoint fitted = pixelUnderPointer();
    wheel(3);
    // Three steps of 0.05 from index 7 lead to index 10: 0.5 + 0.15 = 0.65.
    QCOMPARE(pView->Preview()->GetZoomIndex(), 10);
    QCOMPARE(LabelText(pView, QPrevStatusBar::ItemZoom), QStringLiteral("Zoom: 65%"));
    const QPoint zoomed = pixelUnderPointer();
    // Only the column is compared. After the first step the frame is 594 high and still fits into
    // 600, so it is centred vertically and the row under the pointer may move.
    QVERIFY2(qAbs(zoomed.x() - fitted.x()) <= 2, qPrintable(QStringLiteral("%1 -> %2").arg(fitted.x()).arg(zoomed.x())));
    wheel(2);
    QCOMPARE(pView->Preview()->GetZoomIndex(), 12);
    const QPoint further = pixelUnderPointer();
    // At 0.65 the frame is 1248x702 and overflows both ways, so now both coordinates have to stay.
    // The few pixels allowed cover rounding.
    QVERIFY2((further - zoomed).manhattanLength() <= 3,
             qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(zoomed.x()).arg(zoomed.y()).arg(further.x()).arg(further.y())));
    wheel(-3);
    QCOMPARE(pView->Preview()->GetZoomIndex(), 9);
    // The fit returns to index 7, whatever the wheel did before.
    pView->DisplayZoomToFit();
    QCOMPARE(pView->Preview()->GetZoomIndex(), 7);

    // Escape does nothing while the view sits in the window.
    QTest::keyClick(pView, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(); // a change of parent would be posted
    QVERIFY(!pView->isWindow());

    // One step in narrows the shown part; actual size shows 1:1.
    pView->DisplayZoomIn();
    const tagSRRectF in = m_render.LastSource();
    // At 0.55 the view shows 960 of 1056 columns, about 0.909 of the width, which lies between the
    // two limits.
    QVERIFY(in.right - in.left < 0.95f && in.right - in.left > 0.85f);
    QCOMPARE(zoomStates.last(), (QVariantList{true, true}));
    QCOMPARE(LabelText(pView, QPrevStatusBar::ItemZoom), QStringLiteral("Zoom: 55%"));
    pView->DisplayResume();
    QVERIFY(Near(ToVector(m_render.LastSource()), Rect{(1 - 600.0f / 1080) / 2, (1 + 600.0f / 1080) / 2, 0.25f, 0.75f}));
    QCOMPARE(LabelText(pView, QPrevStatusBar::ItemZoom), QStringLiteral("Zoom: 100%"));

    // A drag pans through the container.
    const int nBefore = m_render.Count();
    QTest::mousePress(pView->Preview(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
    // Built by hand so that the left button is reported as held during the move. The way is 60
    // pixels to the left, more than one drag step.
    QMouseEvent move(QEvent::MouseMove, QPointF(440, 300), pView->Preview()->mapToGlobal(QPoint(440, 300)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pView->Preview(), &move);
    QTest::mouseRelease(pView->Preview(), Qt::LeftButton, Qt::NoModifier, QPoint(440, 300));
    QVERIFY(m_render.Count() > nBefore);
    // The source started at 0.25 and has to have moved to the right. The margin keeps rounding
    // from passing as a movement.
    QVERIFY(m_render.LastSource().left > 0.25f + 1e-3f);

    // The view loses its height: zooming does nothing, and nothing outside
    // [0, 1] ever reached the renderer.
    live.parent.resize(960, 55);
    QTRY_COMPARE(pView->Preview()->height(), 0);
    // Counted after the resize, so only the four zoom commands are judged: none of them may hand
    // over a rectangle without an area.
    const int nCalls = m_render.Count();
    pView->DisplayZoomIn();
    pView->DisplayZoomOut();
    pView->DisplayResume();
    pView->DisplayZoomToFit();
    QCOMPARE(m_render.Count(), nCalls);
    live.parent.resize(960, 655);
    QTRY_COMPARE(pView->Preview()->height(), 600);
    pView->DisplayZoomToFit();
    // Checks every rectangle recorded so far, including those sent while the window was being
    // resized.
    QVERIFY(m_render.AllSane());

    // The view lets go of the camera first, and the stream is stopped after that.
    pView->OnStopRender();
    QCOMPARE(cam.Camera()->StopGettingFrame(), 0);
    QCOMPARE(pView->TitleBar()->TitleLabel()->text(), QString());
}

void TestPreview::statisticsTexts()
{
    OpenedCamera cam(kUsbSerial);
    QVERIFY(cam.IsOpen());
    LiveView live(QSize(960, 600));
    // The stream is not running yet, so the counters read 0 and values that need frames or the
    // worker show placeholders.
    live.view->OnStartRender(true, cam.Id());
    // A USB camera has no packet size; its loss counters are the stream's.
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemErrors), QStringLiteral("Error: 0"));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemLostPackets), QStringLiteral("LostPacket: 0"));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemImageNumber), QStringLiteral("Image:0"));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemZoom), QStringLiteral("Zoom: --%"));
    // The temperature comes from the camera's own worker while it grabs;
    // before that it reads as unknown.
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemTemperature), QStringLiteral("Temperature: --"));
    QCOMPARE(cam.Camera()->OnStartGettingFrame(true), 0);
    // The camera's worker reads the temperature in its own time, so the text is waited for. The
    // pattern asks for one decimal.
    QTRY_VERIFY2(QRegularExpression(QStringLiteral("^Temperature: \\d+\\.\\d$"))
                     .match(LabelText(live.view, QPrevStatusBar::ItemTemperature))
                     .hasMatch(),
                 qPrintable(LabelText(live.view, QPrevStatusBar::ItemTemperature)));
    cam.Camera()->StopGettingFrame();
    QVERIFY2(QRegularExpression(QStringLiteral("^AcquisitionRate:\\d+\\.\\d\\dfps$"))
                 .match(LabelText(live.view, QPrevStatusBar::ItemFrameRate))
                 .hasMatch(),
             qPrintable(LabelText(live.view, QPrevStatusBar::ItemFrameRate)));

    // Statistics that cannot be read show dashes.
    QCOMPARE(jasdk_test_script_result("JA_CC_GetAllMatchInfo", JA_E_CALLORDER, 1), JA_OK);
    QMetaObject::invokeMethod(live.view, "OnTimerUpdateFrameInfo");
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemErrors), QStringLiteral("Error: --"));
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemLostPackets), QStringLiteral("LostPacket: --"));
    // Removes the script at once, so that nothing later in this test or the next ones meets it.
    jasdk_test_reset();

    // Recording and capture reach the title bar.
    live.view->OnSetRecord(false, true);
    QCOMPARE(live.view->TitleBar()->TimeLabel()->text(), QStringLiteral("Capturing..."));
    live.view->OnStopRender();
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemErrors), QStringLiteral("Error: --"));
}

void TestPreview::statisticsNeverWaitOnCamera()
{
    // The camera stops answering during live view: the statistics tick
    // reads nothing from it on the GUI thread, so the window goes on
    // handling events; the camera's own worker is the one left waiting.
    OpenedCamera cam(kLineSerial);
    QVERIFY(cam.IsOpen());
    LiveView live(QSize(960, 600));
    live.view->OnStartRender(true, cam.Id());
    QCOMPARE(cam.Camera()->OnStartGettingFrame(true), 0);
    live.view->OnStartRender(false, cam.Id());
    // Real readings have to be on screen before the camera stalls. Otherwise the comparison below
    // could pass with two placeholders.
    QTRY_VERIFY(LabelText(live.view, QPrevStatusBar::ItemTemperature) != QStringLiteral("Temperature: --"));
    QTRY_VERIFY(LabelText(live.view, QPrevStatusBar::ItemLineRate).endsWith(QStringLiteral("Hz")) &&
                LabelText(live.view, QPrevStatusBar::ItemLineRate) != QStringLiteral("LineRate: --Hz"));
    const QString strTemperature = LabelText(live.view, QPrevStatusBar::ItemTemperature);
    const QString strLineRate = LabelText(live.view, QPrevStatusBar::ItemLineRate);
    {
        // The block ends the stall before the camera is stopped further down, so that
        // StopGettingFrame does not meet a camera that is still silent.
        EventProbe probe;
        StalledReads stall(kLineSerial);
        // Waits until a read is really stuck. Without this the tick could run before the worker
        // has reached the stalled camera.
        QVERIFY(jasdk_test_wait_read_stalled(kLineSerial, 5000));
        // Posted before the tick, so it can only be handled if the tick comes back and the event
        // queue is worked through. Qt owns the event once it is posted.
        QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
        QVERIFY(QMetaObject::invokeMethod(live.view, "OnTimerUpdateFrameInfo"));
        QCoreApplication::sendPostedEvents();
        // If the watchdog had ended the stall, the tick might have been waiting for the camera
        // after all.
        QVERIFY(!stall.WatchdogFired());
        QVERIFY(probe.bHandled);
        // What was last read stays shown.
        QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemTemperature), strTemperature);
        QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemLineRate), strLineRate);
    }
    cam.Camera()->StopGettingFrame();
    live.view->OnStopRender();
}

// The ratio is the packets lost between two ticks divided by the packets received between them.
// The rows vary the ratio, the total, the traffic and the packet size one after another, to show
// that each of them can prevent the alarm.
void TestPreview::packetLossAlarm_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<int>("packetSize");
    QTest::addColumn<qint64>("lostBefore");
    QTest::addColumn<qint64>("lostAfter");
    QTest::addColumn<int>("packetsBetween");
    QTest::addColumn<uint>("lostFrames");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("lostText");
    QTest::addColumn<bool>("streamGoesOn");
    // 120 - 95 = 25 packets lost for 100 received gives 0.25, and the total of 120 is above 100.
    // The 99 lost frames are still shown as 0.
    QTest::newRow("ratio 0.25, total 120: serious")
        << QByteArray(kPacketSerial) << 8192 << qint64(95) << qint64(120) << 100 << 99u << true
        << QStringLiteral("Error: 0") << QStringLiteral("LostPacket: 120") << true;
    // A camera going offline loses the rest of its last frame and then
    // sends nothing: it is gone, not lossy.
    QTest::newRow("serious loss, then nothing more: camera going offline")
        << QByteArray(kPacketSerial) << 8192 << qint64(95) << qint64(120) << 100 << 99u << false
        << QStringLiteral("Error: 0") << QStringLiteral("LostPacket: 120") << false;
    // The ratio is again 25 / 100, but a total of exactly 100 is not enough. For lost frames 100
    // is the first number that is displayed.
    QTest::newRow("ratio 0.25, total 100: not yet")
        << QByteArray(kPacketSerial) << 8192 << qint64(75) << qint64(100) << 100 << 100u << false
        << QStringLiteral("Error: 100") << QStringLiteral("LostPacket: 100") << true;
    // 200 - 195 = 5 lost for 100 received. The total is high, but the loss between the ticks is
    // small.
    QTest::newRow("ratio 0.05: not serious")
        << QByteArray(kPacketSerial) << 8192 << qint64(195) << qint64(200) << 100 << 0u << false
        << QStringLiteral("Error: 0") << QStringLiteral("LostPacket: 200") << true;
    // With no data received there is nothing to divide by, however many packets were lost.
    QTest::newRow("no data between ticks: never")
        << QByteArray(kPacketSerial) << 8192 << qint64(95) << qint64(500) << 0 << 0u << false
        << QStringLiteral("Error: 0") << QStringLiteral("LostPacket: 500") << true;
    // Without a packet size the received bytes cannot be turned into a number of packets, so there
    // is no ratio.
    QTest::newRow("USB camera without packet size: never")
        << QByteArray(kUsbSerial) << 0 << qint64(95) << qint64(500) << 100 << 0u << false
        << QStringLiteral("Error: 0") << QStringLiteral("LostPacket: 500") << true;
}

// Feeds the view scripted counters in three stages: a start, a lossy interval, and an interval
// that shows whether the camera still sends.
void TestPreview::packetLossAlarm()
{
    QFETCH(QByteArray, serial);
    QFETCH(int, packetSize);
    QFETCH(qint64, lostBefore);
    QFETCH(qint64, lostAfter);
    QFETCH(int, packetsBetween);
    QFETCH(uint, lostFrames);
    QFETCH(bool, alarm);
    QFETCH(QString, errorText);
    QFETCH(QString, lostText);
    QFETCH(bool, streamGoesOn);

    OpenedCamera cam(serial.constData());
    QVERIFY(cam.IsOpen());
    // A USB camera has no packet size, so 1500 is used just to give the byte counter plausible
    // values.
    const int64_t nUnit = packetSize > 0 ? packetSize : 1500;
    if (packetSize > 0)
        QCOMPARE(cam.Camera()->SetIntegerNodePropertyValue("GevSCPSPacketSize", packetSize), 1);
    else
        QCOMPARE(cam.Camera()->GetCameraPacketSize(), -1);

    JA_MATCH_INFO_NET_DETECT stats;
    memset(&stats, 0, sizeof(stats));
    // Losses before the first tick count against everything received so far.
    stats.nReviceDataSize = nUnit * 10000;
    stats.nLostPacketCount = lostBefore;
    QCOMPARE(jasdk_test_set_net_stats(serial.constData(), &stats), JA_OK);

    LiveView live(QSize(960, 600));
    QSignalSpy serious(live.view, &QRenderWidget::SigLostPacketSerious);
    live.view->OnStartRender(true, cam.Id());
    QCOMPARE(serious.count(), 0);

    // The counter is in bytes, so 100 packets of 8192 add 819200. Counters go on growing from the
    // first stage, as real ones do.
    stats.nReviceDataSize += nUnit * packetsBetween;
    stats.nLostPacketCount = lostAfter;
    stats.nLostFrameCount = lostFrames;
    QCOMPARE(jasdk_test_set_net_stats(serial.constData(), &stats), JA_OK);
    QMetaObject::invokeMethod(live.view, "OnTimerUpdateFrameInfo");
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemErrors), errorText);
    QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemLostPackets), lostText);

    // The hint waits for the next tick: it comes when packets still arrive
    // (the camera is there, the network loses them), and not for a camera
    // that has stopped sending.
    QCOMPARE(serious.count(), 0);
    // Only the received bytes grow. The loss stays as it was, so this interval is not lossy itself
    // and merely shows that the camera is alive.
    if (streamGoesOn)
        stats.nReviceDataSize += nUnit * 100;
    QCOMPARE(jasdk_test_set_net_stats(serial.constData(), &stats), JA_OK);
    QMetaObject::invokeMethod(live.view, "OnTimerUpdateFrameInfo");
    // A second tick without any change must not raise the alarm again, since exactly one signal is
    // expected.
    QMetaObject::invokeMethod(live.view, "OnTimerUpdateFrameInfo");
    QCOMPARE(serious.count(), alarm ? 1 : 0);

    live.view->OnStopRender();
    QCOMPARE(jasdk_test_set_net_stats(serial.constData(), nullptr), JA_OK);
}

void TestPreview::lineScanShowsLineRate_data()
{
    QTest::addColumn<QByteArray>("serial");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("lineRateShown");
    QTest::newRow("line-scan camera, default choice") << QByteArray(kLineSerial) << 79 << true;
    // 78 is 79 without bit 0, the line rate.
    QTest::newRow("line-scan camera, line rate not chosen") << QByteArray(kLineSerial) << 78 << false;
    QTest::newRow("area camera, default choice") << QByteArray(kUsbSerial) << 79 << false;
    QTest::newRow("area camera, everything chosen") << QByteArray(kUsbSerial) << 8191 << false;
}

void TestPreview::lineScanShowsLineRate()
{
    QFETCH(QByteArray, serial);
    QFETCH(int, mask);
    QFETCH(bool, lineRateShown);
    QLocalCfg::Instance()->SetStatusShowFlage(mask);
    OpenedCamera cam(serial.constData());
    QVERIFY(cam.IsOpen());
    LiveView live(QSize(960, 600));
    live.view->OnStartRender(true, cam.Id());
    QCOMPARE(cam.Camera()->OnStartGettingFrame(true), 0);
    QPrevStatusBar* pBar = live.view->StatusBar();
    QCOMPARE(ShownItems(pBar).contains(QPrevStatusBar::ItemLineRate), lineRateShown);
    // Whether the box is offered depends on the camera type alone, not on the stored choice.
    QCOMPARE(live.view->ItemPopup()->Box(0)->isVisibleTo(live.view->ItemPopup()), serial == kLineSerial);
    if (lineRateShown) {
        // The rate the camera's worker read, at the next tick.
        QTRY_VERIFY2(QRegularExpression(QStringLiteral("^LineRate: \\d+Hz$"))
                         .match(LabelText(live.view, QPrevStatusBar::ItemLineRate))
                         .hasMatch(),
                     qPrintable(LabelText(live.view, QPrevStatusBar::ItemLineRate)));
    } else {
        // A tick after the worker's first read (the line rate is read
        // before the temperature).
        QTRY_VERIFY(LabelText(live.view, QPrevStatusBar::ItemTemperature) != QStringLiteral("Temperature: --"));
        // The tick is run once more after the worker's first pass, so a line rate read from an
        // area camera would have had its chance to appear.
        QVERIFY(QMetaObject::invokeMethod(live.view, "OnTimerUpdateFrameInfo"));
        QCOMPARE(LabelText(live.view, QPrevStatusBar::ItemLineRate), QStringLiteral("LineRate: --Hz"));
    }
    cam.Camera()->StopGettingFrame();
    live.view->OnStopRender();
}

void TestPreview::stopHidesPopupAndItems()
{
    OpenedCamera cam(kUsbSerial);
    QVERIFY(cam.IsOpen());
    LiveView live(QSize(960, 600));
    QRenderWidget* pView = live.view;
    // The stream itself is never started, since the popup and the bar depend only on the view
    // having been told to render.
    pView->OnStartRender(true, cam.Id());
    QVERIFY(pView->StatusBar()->ExpandButton()->isVisible());

    QTest::mouseClick(pView->StatusBar()->ExpandButton(), Qt::LeftButton);
    QVERIFY(pView->IsPopupShown());
    QVERIFY(pView->ItemPopup()->isVisible());

    QVERIFY(pView->Preview()->DisplayWindow()->isVisible());
    // Stopping with the popup open is the case under test: nothing else would close it, and its
    // button disappears with the bar's items.
    pView->OnStopRender();
    QVERIFY(!pView->IsPopupShown());
    QVERIFY(!pView->ItemPopup()->isVisible());
    QCOMPARE(ShownItems(pView->StatusBar()), QList<int>());
    QVERIFY(!pView->StatusBar()->ExpandButton()->isVisible());
    // -1 means that the view has no camera, so a later tick has nothing to ask.
    QCOMPARE(pView->GetCameraID(), -1L);
    // The video surface is gone until the next start: the background
    // picture shows.
    QVERIFY(!pView->Preview()->DisplayWindow()->isVisible());

    // After the next start the button shows the popup again.
    pView->OnStartRender(true, cam.Id());
    QVERIFY(pView->Preview()->DisplayWindow()->isVisible());
    QTest::mouseClick(pView->StatusBar()->ExpandButton(), Qt::LeftButton);
    QVERIFY(pView->ItemPopup()->isVisible());
    // The same button closes the popup again, so it has to know the state left by the earlier
    // stop: a remembered "open" would have made the first click close it.
    QTest::mouseClick(pView->StatusBar()->ExpandButton(), Qt::LeftButton);
    QVERIFY(!pView->ItemPopup()->isVisible());
    pView->OnStopRender();
}

// The second column says whether Qt itself paints the video surface. It does when display is off,
// and not while frames are being displayed.
void TestPreview::displayModeChosenBeforeStart_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("qtPaints");
    QTest::newRow("display off chosen before start") << 10 << true;
    QTest::newRow("60 fps chosen before start") << 9 << false;
}

void TestPreview::displayModeChosenBeforeStart()
{
    QFETCH(int, mode);
    QFETCH(bool, qtPaints);
    OpenedCamera cam(kUsbSerial);
    QVERIFY(cam.IsOpen());
    LiveView live(QSize(960, 600));
    QRenderWidget* pView = live.view;
    // Chosen while the view has no camera yet, so the mode has to be remembered and applied once
    // frames arrive.
    pView->OnDispalyModeChanged(mode);
    pView->OnStartRender(true, cam.Id());
    QCOMPARE(cam.Camera()->OnStartGettingFrame(true), 0);
    pView->OnStartRender(false, cam.Id());
    QCOMPARE(pView->GetDisplayMode(), mode);
    // The tick below is expected to act on a running picture, so a frame has to be there first.
    QTRY_VERIFY_WITH_TIMEOUT(cam.Camera()->IsHaveFrameData(), 5000);
    QMetaObject::invokeMethod(pView, "OnTimerUpdateFrameInfo");
    // Updates are disabled while the render library draws into the window, so that Qt does not
    // paint over the picture.
    QCOMPARE(pView->Preview()->DisplayWindow()->updatesEnabled(), qtPaints);

    // Switching while grabbing takes effect at once.
    pView->OnDispalyModeChanged(qtPaints ? 8 : 10);
    QCOMPARE(pView->Preview()->DisplayWindow()->updatesEnabled(), !qtPaints);
    pView->OnStopRender();
    QCOMPARE(cam.Camera()->StopGettingFrame(), 0);
    // After the stop Qt has to paint in both rows, or the window would stay frozen without a
    // picture.
    QVERIFY(pView->Preview()->DisplayWindow()->updatesEnabled());
}

// The moc output for the class defined above is included after it, because no header declares the
// class.
QTEST_MAIN(TestPreview)
#include "tst_Preview.moc"
