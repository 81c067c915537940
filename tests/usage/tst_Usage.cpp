// The built programs driven as a user drives them: each run starts the real
// jas (or a side program) from a program directory of its own, with a home
// folder of its own, under the X server that xvfb-run provides; the pointer
// and the keyboard act through xdotool at the places where the windows draw
// things, and the checks read what the X server shows and which files the
// programs leave behind.
//
// Places are taken from the windows' layouts: the main window's title bar
// (its buttons at the right end, the menu buttons 65 pixels wide after the
// icon), the dialogs' title rows (close button at the right end) and the
// docks as the main window builds them. The windows appear where the
// programs put them (no window manager runs).
//
// Screenshots go to build/gallery/usage/. JAS_USAGE_JAS names another jas
// to drive instead of the build's (to try an older build).

// Qt first: Xlib defines macros (Bool, Status, None) that clash with Qt.
#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Names Xlib defines as macros that Qt uses.
#undef Bool
#undef None
#undef Status
#undef CursorShape
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef Expose
#undef Unsorted

#include <sys/utsname.h>

#include <functional>
#include <memory>

namespace {

// Everything waits for a state, never for a fixed time; on a loaded
// machine a program can take long to start or to answer.
const int kWaitMs = 60000;

const QString kMainTitle = QStringLiteral("DRUX CAPTURE 1.0.0");

// Three simulated cameras: one that opens and streams, one on another
// subnet (it asks for a new address) and one held by another client (it
// cannot be opened, and says why).
const char* const kCameras = R"([General]
SimulatedCameras=true
GigEInterfaces=lo

[SimCamera01]
Model=mono
Transport=GigE
MAC=00:1A:2B:10:00:09
IP=172.16.3.40
Mask=255.255.0.0
Gateway=172.16.0.1
IPConfig=5
ModelName=JAS-M2050GE
Version=V1.1.0 build 20250915
Serial=SIM10000009
UserName=Wrong-Subnet
HostInterface=192.168.10.5
HostMask=255.255.255.0
BoardType=0x1101

[SimCamera02]
Model=color
Transport=GigE
MAC=00:1A:2B:10:00:0A
IP=192.168.10.30
Mask=255.255.255.0
Gateway=192.168.10.1
IPConfig=2
ModelName=JAS-C2050GE
Version=V1.2.0 build 20260611
Serial=SIM10000010
UserName=Shared-Cell
HostInterface=192.168.10.5
InUse=true
BoardType=0x1102

[SimCamera03]
Model=usb3
Transport=USB3
ModelName=JAS-M1300U3
Version=V1.0.4 build 20251120
Serial=SIM20000001
UserName=Bench-U3
BcdUSB=0x300
BoardType=0x2101
)";

// Places in the main window, from its top-left corner (its default size
// 1303 x 821); the title-bar buttons count from its right edge.
namespace Main {
QPoint CloseBtn(int nWidth) { return QPoint(nWidth - 29, 17); }
QPoint MaxBtn(int nWidth) { return QPoint(nWidth - 63, 17); }
QPoint MinBtn(int nWidth) { return QPoint(nWidth - 97, 17); }
// File, View, Camera, Setting, Tool, Lang, Help.
QPoint MenuBtn(int nIndex) { return QPoint(83 + 65 * nIndex, 17); }
const QPoint kConnectBtn(40, 55);
const QPoint kStartBtn(107, 55);
const QPoint kDeviceTab(36, 91);
const QPoint kLogTab(180, 91);
const QPoint kDockClose(260, 121);
const QPoint kAddCameraBtn(55, 807);
const QPoint kWrongSubnetRow(139, 222);
const QPoint kSharedCellRow(139, 257);
const QPoint kBenchRow(131, 325);
// Inside the live view's video surface.
const QRect kViewArea(340, 120, 900, 650);
// The left dock area's tab row: the widths of its tabs vary by a pixel or
// two with what the tab bar held before; which docks are shown is read
// from the View menu instead.
const QRect kDockTabRow(0, 76, 372, 34);
// The device tree's first row: after the user's clicks it holds the
// keyboard focus and draws a frame, after a fresh start it does not.
const QRect kTreeFirstRow(0, 136, 372, 37);
} // namespace Main

// A menu's entry, from the top-left corner of its pop-up.
QPoint MenuEntry(int nIndex)
{
    return QPoint(40, 12 + 25 * nIndex);
}

// The close button of a dialog's title row: right end, or left end on
// Ubuntu (the programs check the same way).
QPoint DialogClose(const QRect& rect)
{
    struct utsname info {};
    const bool bUbuntu = uname(&info) == 0 && QByteArray(info.version).contains("Ubuntu");
    return bUbuntu ? QPoint(20, 17) : QPoint(rect.width() - 20, 17);
}

struct TopWindow {
    unsigned long id = 0;
    QString title;
    QRect rect;
};

// The programs' windows come and go while the test reads them: a request
// about a window that has just gone fails with BadWindow, which Xlib's
// default handler would turn into the end of the test process. The request
// then simply reports failure, and the callers skip that window.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The X server as the test sees it.
class XServer
{
public:
    XServer()
        : m_pDisplay(XOpenDisplay(nullptr))
    {
        XSetErrorHandler(&IgnoreXError);
        if (m_pDisplay)
            XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask | StructureNotifyMask);
    }
    ~XServer()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    bool IsOpen() const { return m_pDisplay != nullptr; }

    // The mapped top-level windows of a process, bottom to top.
    QList<TopWindow> Windows(qint64 nPid)
    {
        QList<TopWindow> list;
        XSync(m_pDisplay, False);
        Window root = 0;
        Window parent = 0;
        Window* pChildren = nullptr;
        unsigned int nChildren = 0;
        if (!XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &pChildren, &nChildren))
            return list;
        for (unsigned int i = 0; i < nChildren; ++i) {
            XWindowAttributes attr;
            if (!XGetWindowAttributes(m_pDisplay, pChildren[i], &attr) || attr.map_state != IsViewable)
                continue;
            if (PidOf(pChildren[i]) != nPid)
                continue;
            list.append({pChildren[i], TitleOf(pChildren[i]), QRect(attr.x, attr.y, attr.width, attr.height)});
        }
        if (pChildren)
            XFree(pChildren);
        return list;
    }

    TopWindow Find(qint64 nPid, const QString& strTitle)
    {
        for (const TopWindow& w : Windows(nPid))
            if (w.title == strTitle)
                return w;
        return TopWindow();
    }

    QImage Grab(const QRect& rect)
    {
        XSync(m_pDisplay, False);
        XImage* pImage = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), rect.x(), rect.y(),
                                   unsigned(rect.width()), unsigned(rect.height()), AllPlanes, ZPixmap);
        if (!pImage)
            return QImage();
        QImage image(rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                image.setPixel(x, y, QRgb(XGetPixel(pImage, x, y) | 0xff000000));
        XDestroyImage(pImage);
        return image;
    }

    struct Size {
        int nWidth;
        int nHeight;
    };
    Size ScreenSize() const
    {
        return {DisplayWidth(m_pDisplay, DefaultScreen(m_pDisplay)),
                DisplayHeight(m_pDisplay, DefaultScreen(m_pDisplay))};
    }

    // Where a mapped window is now; empty once it is gone.
    QRect RectOf(unsigned long nWindow)
    {
        XSync(m_pDisplay, False);
        XWindowAttributes attr;
        if (!XGetWindowAttributes(m_pDisplay, Window(nWindow), &attr) || attr.map_state != IsViewable)
            return QRect();
        return QRect(attr.x, attr.y, attr.width, attr.height);
    }

    // What a window manager's close button sends.
    void SendDelete(unsigned long nWindow)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = nWindow;
        event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_pDisplay, nWindow, False, NoEventMask, &event);
        XFlush(m_pDisplay);
    }

    // Whether the window has asked the window manager to iconify it (the
    // request goes to the root window, where this connection listens).
    bool IconifyRequested(unsigned long nWindow)
    {
        const Atom changeState = XInternAtom(m_pDisplay, "WM_CHANGE_STATE", False);
        while (XPending(m_pDisplay)) {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            if (event.type == ClientMessage && event.xclient.message_type == changeState
                && event.xclient.data.l[0] == IconicState)
                m_iconified.append(event.xclient.window);
        }
        return m_iconified.contains(nWindow);
    }

private:
    qint64 PidOf(Window window)
    {
        Atom type = 0;
        int nFormat = 0;
        unsigned long nItems = 0;
        unsigned long nAfter = 0;
        unsigned char* pData = nullptr;
        qint64 nPid = -1;
        if (XGetWindowProperty(m_pDisplay, window, XInternAtom(m_pDisplay, "_NET_WM_PID", False), 0, 1, False,
                               XA_CARDINAL, &type, &nFormat, &nItems, &nAfter, &pData) == Success
            && pData && nItems == 1)
            nPid = qint64(*reinterpret_cast<unsigned long*>(pData));
        if (pData)
            XFree(pData);
        return nPid;
    }
    QString TitleOf(Window window)
    {
        Atom type = 0;
        int nFormat = 0;
        unsigned long nItems = 0;
        unsigned long nAfter = 0;
        unsigned char* pData = nullptr;
        QString title;
        if (XGetWindowProperty(m_pDisplay, window, XInternAtom(m_pDisplay, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(m_pDisplay, "UTF8_STRING", False), &type, &nFormat, &nItems, &nAfter,
                               &pData) == Success
            && pData)
            title = QString::fromUtf8(reinterpret_cast<const char*>(pData), int(nItems));
        if (pData)
            XFree(pData);
        return title;
    }

    Display* m_pDisplay;
    QList<unsigned long> m_iconified;
};

// Polls a state until it holds or the wait ends (QTRY_* would wait three
// times as long again before it reports a failure).
bool WaitUntil(const std::function<bool()>& fnState)
{
    QElapsedTimer timer;
    timer.start();
    while (!fnState()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

#define WAIT_VERIFY(state, message) QVERIFY2(WaitUntil([&] { return bool(state); }), message)
#define WAIT_COMPARE(actual, expected)                                                                                \
    do {                                                                                                              \
        WaitUntil([&] { return (actual) == (expected); });                                                            \
        QCOMPARE(actual, expected);                                                                                   \
    } while (false)

// The pointer and the keyboard, through the X server's test extension.
bool Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    return xdotool.waitForFinished(kWaitMs) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
}

bool MoveTo(const QPoint& at)
{
    return Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
}

bool Click(const QPoint& at, int nCount = 1)
{
    return MoveTo(at)
        && Xdotool({"click", "--repeat", QString::number(nCount), "--delay", "80", "1"});
}

// The pointer out of the way of every window (no hover looks).
bool MoveAway()
{
    return MoveTo(QPoint(1599, 999));
}

int CountDifferent(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Pixels of a picture that stand out from its most common colour (text on
// a plain ground).
int CountInk(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int nMost = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > nMost) {
            nMost = it.value();
            ground = it.key();
        }
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAbs(qGray(image.pixel(x, y)) - qGray(ground)) > 60;
    return n;
}

void SaveShot(const QImage& image, const QString& strName)
{
    QDir().mkpath(QStringLiteral(JAS_USAGE_GALLERY_DIR));
    image.save(QStringLiteral(JAS_USAGE_GALLERY_DIR "/") + strName + QStringLiteral(".png"));
}

// Every file below a folder with a digest of its contents.
QMap<QString, QByteArray> Snapshot(const QString& strDir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(strDir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        QFile file(strPath);
        if (file.open(QIODevice::ReadOnly))
            files.insert(strPath, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        else
            files.insert(strPath, QByteArray("unreadable"));
    }
    return files;
}


// ---- the Feature dock's tree, read as X windows ----
// Started with QT_USE_NATIVE_WINDOWS=1, jas gives every widget a window of
// its own, so the X server knows where each editor of the feature tree
// lies; the tree's view is the window that holds the most children (one per
// editor).
namespace FeatureTree {

// Between the Device and the Log tab, in English and in Chinese.
const QPoint kFeatureTab(109, 91);

struct Node {
    unsigned long id = 0;
    QRect rect;     // in its parent
    QRect absolute; // on the screen
    bool bMapped = false;
    QList<Node> children;
};

class Windows
{
public:
    Windows() : m_pDisplay(XOpenDisplay(nullptr)) {}
    ~Windows()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }

    Node Read(unsigned long nWindow)
    {
        Node node;
        node.id = nWindow;
        if (!m_pDisplay)
            return node;
        XSync(m_pDisplay, False);
        ReadInto(node, QPoint());
        return node;
    }

private:
    void ReadInto(Node& node, const QPoint& parentAt)
    {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(m_pDisplay, Window(node.id), &attr))
            return;
        node.rect = QRect(attr.x, attr.y, attr.width, attr.height);
        node.absolute = node.rect.translated(parentAt);
        node.bMapped = attr.map_state == IsViewable;
        Window root = 0;
        Window parent = 0;
        Window* pChildren = nullptr;
        unsigned int nChildren = 0;
        if (!XQueryTree(m_pDisplay, Window(node.id), &root, &parent, &pChildren, &nChildren))
            return;
        for (unsigned int i = 0; i < nChildren; ++i) {
            Node child;
            child.id = pChildren[i];
            ReadInto(child, node.absolute.topLeft());
            node.children.append(child);
        }
        if (pChildren)
            XFree(pChildren);
    }

    Display* m_pDisplay;
};

// The window with the most children below top, and its parent.
void MostChildren(const Node& top, const Node*& pBest, const Node*& pParent, const Node* pTopParent = nullptr)
{
    if (top.bMapped && (!pBest || top.children.size() > pBest->children.size())) {
        pBest = &top;
        pParent = pTopParent;
    }
    for (const Node& child : top.children)
        MostChildren(child, pBest, pParent, &top);
}

} // namespace FeatureTree

} // namespace

class TestUsage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleBarButtons();
    void closingKeepsLayout_data();
    void closingKeepsLayout();
    void failedStartChangesNoFile();
    void cameraCloseShowsBackground();
    void dialogsCloseByTitleButton();
    void messageShowsItsReason();
    void sideProgramsCloseByTitleButton_data();
    void sideProgramsCloseByTitleButton();
    void firmwareUpgradeOfSimulatedCamera();

    // ---- the Feature dock's tree ----
    void featureTreeFitsDock_data();
    void featureTreeFitsDock();

    // The window's size with every status item, the video area after a
    // dialog, the layout the user made after a restart.
    void statusItemsKeepWindowSize_data();
    void statusItemsKeepWindowSize();
    void closedDialogLeavesVideoAsItWas_data();
    void closedDialogLeavesVideoAsItWas();
    void userLayoutComesBack_data();
    void userLayoutComesBack();

private:
    // Starts a side program from the test's program directory with the
    // language ENG and waits for its window. Another copy (of another test
    // run) holds the machine's one instance: it is waited for, and bBusy
    // says when it kept running.
    bool StartSideProgram(QProcess& tool, const QString& strProgram, const QString& strTitle, TopWindow& window,
                          bool& bBusy);
    // Starts jas from the test's program directory and waits for its main
    // window, settled (its first device scan drawn, when the device list is
    // in front).
    bool StartJas(bool bDeviceListInFront = true);
    bool WaitSettled(const QRect& rect);
    bool WaitForWindow(const QString& strTitle, TopWindow& window, qint64 nPid = -1);
    bool WaitGone(unsigned long nWindow, qint64 nPid = -1);
    // The one mapped window of jas that is neither the main window nor in
    // the given list (a pop-up menu or an untitled message).
    bool WaitForNewWindow(const QList<unsigned long>& known, TopWindow& window);
    QList<unsigned long> KnownWindows();
    QPoint InMain(const QPoint& at) const { return m_main.rect.topLeft() + at; }
    // Opens the n-th entry of a title-bar menu.
    bool ChooseMenu(int nMenu, int nEntry);
    // The View menu as drawn: its check marks tell which docks and the
    // toolbar are shown.
    QImage ViewMenuLook();
    // The main window as drawn, without the dock tab row.
    QImage LayoutLook();
    // Answers "Exit the client?" with OK where it is drawn and waits for jas
    // to end; true when it ended with status 0.
    bool ConfirmExit();
    bool WaitExit(int& nStatus);
    // The window's size, the video area after dialogs, the layout at restart.
    void UseLanguage(int nLanguage);
    // Opens Bench-U3, starts its live view and waits for moving frames.
    bool StartBenchLiveView();
    QByteArray StoredState() const;

    XServer m_screen;
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strProgDir;
    QString m_strHome;
    QString m_strJas;
    std::unique_ptr<QProcess> m_pJas;
    TopWindow m_main;
    // The title of "Exit the client?" in the language jas runs in.
    QString m_strHintTitle = QStringLiteral(" Hint");
};

void TestUsage::initTestCase()
{
    QVERIFY2(m_screen.IsOpen(), "no X server: run under xvfb-run");
    QVERIFY2(Xdotool({QStringLiteral("version")}), "xdotool is missing");
    m_strJas = qEnvironmentVariable("JAS_USAGE_JAS", QStringLiteral(JAS_USAGE_PROGRAM_DIR "/jas"));
    QVERIFY(QFile::exists(m_strJas));
}

// A program directory and a home of the test's own: runs neither disturb
// each other nor the build tree.
void TestUsage::init()
{
    m_pDir.reset(new QTemporaryDir);
    QVERIFY(m_pDir->isValid());
    m_strProgDir = m_pDir->path() + QStringLiteral("/prog");
    m_strHome = m_pDir->path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(m_strProgDir) && QDir().mkpath(m_strHome + QStringLiteral("/run")));
    QFile::setPermissions(m_strHome + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString strBuild = QStringLiteral(JAS_USAGE_PROGRAM_DIR);
    QVERIFY(QFile::copy(m_strJas, m_strProgDir + QStringLiteral("/jas")));
    for (const char* pName : {"DRUX_IP_Config", "DRUX_Firmware_Update"})
        QVERIFY(QFile::copy(strBuild + "/" + pName, m_strProgDir + "/" + pName));
    for (const QString& strQm : QDir(strBuild).entryList({QStringLiteral("*.qm")}))
        QVERIFY(QFile::copy(strBuild + "/" + strQm, m_strProgDir + "/" + strQm));
    QFile ini(m_strProgDir + QStringLiteral("/ZiDovuzoRidavaz.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(kCameras);
    ini.close();
    QVERIFY(MoveAway());
}

void TestUsage::cleanup()
{
    if (m_pJas && m_pJas->state() != QProcess::NotRunning) {
        m_pJas->kill();
        m_pJas->waitForFinished(10000);
    }
    m_pJas.reset();
    m_main = TopWindow();
    m_strHintTitle = QStringLiteral(" Hint");
    m_pDir.reset();
}

QProcessEnvironment ProgramEnvironment(const QString& strHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), strHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), strHome + QStringLiteral("/run"));
    // Without a window manager X refuses some focus requests; Qt logs each.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.xcb=false"));
    return env;
}

bool TestUsage::StartJas(bool bDeviceListInFront)
{
    m_pJas.reset(new QProcess);
    m_pJas->setProcessEnvironment(ProgramEnvironment(m_strHome));
    m_pJas->setWorkingDirectory(m_strHome);
    m_pJas->setProcessChannelMode(QProcess::ForwardedChannels);
    m_pJas->start(m_strProgDir + QStringLiteral("/jas"), QStringList());
    if (!m_pJas->waitForStarted(kWaitMs) || !WaitForWindow(kMainTitle, m_main))
        return false;
    if (!bDeviceListInFront)
        return WaitSettled(m_main.rect);
    // The device list's first scan has drawn its last row.
    const QRect lastRow(InMain(Main::kBenchRow) - QPoint(100, 12), QSize(220, 24));
    return WaitUntil([&] { return CountInk(m_screen.Grab(lastRow)) > 30; }) && WaitSettled(m_main.rect);
}

// Settled: three looks in a row, a fifth of a second apart, are the same.
bool TestUsage::WaitSettled(const QRect& rect)
{
    QElapsedTimer timer;
    timer.start();
    QImage last = m_screen.Grab(rect);
    int nSame = 0;
    while (timer.elapsed() < kWaitMs) {
        QTest::qWait(200);
        const QImage now = m_screen.Grab(rect);
        nSame = now == last ? nSame + 1 : 0;
        if (nSame >= 2)
            return true;
        last = now;
    }
    return false;
}

bool TestUsage::WaitForWindow(const QString& strTitle, TopWindow& window, qint64 nPid)
{
    if (nPid < 0)
        nPid = m_pJas ? m_pJas->processId() : -1;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        window = m_screen.Find(nPid, strTitle);
        if (window.id)
            return true;
        QTest::qWait(50);
    }
    qWarning("no window titled \"%s\"", qPrintable(strTitle));
    return false;
}

bool TestUsage::WaitGone(unsigned long nWindow, qint64 nPid)
{
    if (nPid < 0)
        nPid = m_pJas ? m_pJas->processId() : -1;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        bool bThere = false;
        for (const TopWindow& w : m_screen.Windows(nPid))
            bThere = bThere || w.id == nWindow;
        if (!bThere)
            return true;
        QTest::qWait(50);
    }
    return false;
}

QList<unsigned long> TestUsage::KnownWindows()
{
    QList<unsigned long> ids;
    for (const TopWindow& w : m_screen.Windows(m_pJas->processId()))
        ids.append(w.id);
    return ids;
}

bool TestUsage::WaitForNewWindow(const QList<unsigned long>& known, TopWindow& window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWaitMs) {
        for (const TopWindow& w : m_screen.Windows(m_pJas->processId()))
            if (!known.contains(w.id) && w.id != m_main.id) {
                window = w;
                return true;
            }
        QTest::qWait(50);
    }
    return false;
}

bool TestUsage::ChooseMenu(int nMenu, int nEntry)
{
    const QList<unsigned long> known = KnownWindows();
    TopWindow popup;
    if (!Click(InMain(Main::MenuBtn(nMenu))) || !WaitForNewWindow(known, popup))
        return false;
    return Click(popup.rect.topLeft() + MenuEntry(nEntry));
}

QImage TestUsage::ViewMenuLook()
{
    const QList<unsigned long> known = KnownWindows();
    TopWindow popup;
    if (!Click(InMain(Main::MenuBtn(1))) || !WaitForNewWindow(known, popup) || !WaitSettled(popup.rect))
        return QImage();
    const QImage look = m_screen.Grab(popup.rect);
    if (!Xdotool({"key", "Escape"}) || !WaitGone(popup.id) || !MoveAway())
        return QImage();
    return look;
}

QImage TestUsage::LayoutLook()
{
    if (!MoveAway() || !WaitSettled(m_main.rect))
        return QImage();
    QImage look = m_screen.Grab(m_main.rect);
    for (const QRect& masked : {Main::kDockTabRow, Main::kTreeFirstRow})
        for (int y = masked.top(); y <= masked.bottom(); ++y)
            for (int x = masked.left(); x <= masked.right(); ++x)
                look.setPixel(x, y, qRgb(0, 0, 0));
    return look;
}

bool TestUsage::WaitExit(int& nStatus)
{
    if (!m_pJas->waitForFinished(kWaitMs))
        return false;
    nStatus = m_pJas->exitStatus() == QProcess::NormalExit ? m_pJas->exitCode() : -1;
    return true;
}

bool TestUsage::ConfirmExit()
{
    TopWindow box;
    if (!WaitForWindow(m_strHintTitle, box))
        return false;
    // OK and Cancel sit at the right of the box's button row.
    if (!Click(box.rect.topLeft() + QPoint(274, 187)))
        return false;
    int nStatus = -1;
    return WaitExit(nStatus) && nStatus == 0;
}

// The main window's minimise, maximise/restore and close buttons, as drawn:
// each shows its hover look under the pointer and acts on a click; closing
// asks first, Cancel keeps the program and OK ends it with status 0.
void TestUsage::titleBarButtons()
{
    QVERIFY(StartJas());
    const int nWidth = m_main.rect.width();
    for (const QPoint& at : {Main::MinBtn(nWidth), Main::MaxBtn(nWidth), Main::CloseBtn(nWidth)}) {
        const QRect button(InMain(at) - QPoint(17, 17), QSize(34, 34));
        const QImage normal = m_screen.Grab(button);
        QVERIFY(MoveTo(button.center()));
        WAIT_VERIFY(m_screen.Grab(button) != normal, "no hover look");
        if (at == Main::CloseBtn(nWidth))
            SaveShot(m_screen.Grab(QRect(InMain(QPoint(nWidth - 120, 0)), QSize(120, 34))), "title-close-hover");
        QVERIFY(MoveAway());
    }

    const QRect normal = m_main.rect;
    const XServer::Size screen = m_screen.ScreenSize();
    QVERIFY(Click(InMain(Main::MaxBtn(nWidth))));
    WAIT_COMPARE(m_screen.Find(m_pJas->processId(), kMainTitle).rect, QRect(0, 0, screen.nWidth, screen.nHeight));
    QVERIFY(Click(QPoint(0, 0) + Main::MaxBtn(screen.nWidth)));
    WAIT_COMPARE(m_screen.Find(m_pJas->processId(), kMainTitle).rect, normal);

    QVERIFY(Click(InMain(Main::MinBtn(nWidth))));
    WAIT_VERIFY(m_screen.IconifyRequested(m_main.id), "no request to iconify");

    // Close, then Cancel: the program goes on.
    QVERIFY(Click(InMain(Main::CloseBtn(nWidth))));
    TopWindow box;
    QVERIFY(WaitForWindow(QStringLiteral(" Hint"), box));
    QVERIFY(Click(box.rect.topLeft() + QPoint(362, 187)));
    QVERIFY(WaitGone(box.id));
    QVERIFY(m_screen.Find(m_pJas->processId(), kMainTitle).id);
    QCOMPARE(m_pJas->state(), QProcess::Running);

    // Close, then OK: it ends, and well.
    QVERIFY(Click(InMain(Main::CloseBtn(nWidth))));
    QVERIFY(ConfirmExit());
}

void TestUsage::closingKeepsLayout_data()
{
    QTest::addColumn<int>("nRoad");
    QTest::newRow("window manager") << 0;
    QTest::newRow("File > Exit") << 1;
}

// The user closes the Log dock, leaves, starts again: the docks and the
// toolbar are where they were, and the stored view flags say what was
// shown.
void TestUsage::closingKeepsLayout()
{
    QFETCH(int, nRoad);
    const QString strRoad = nRoad == 0 ? QStringLiteral("wm") : QStringLiteral("file-exit");
    QVERIFY(StartJas());
    QVERIFY(Click(InMain(Main::kLogTab)));
    QVERIFY(WaitSettled(m_main.rect));
    QVERIFY(Click(InMain(Main::kDockClose)));
    QVERIFY(Click(InMain(Main::kDeviceTab)));
    const QImage menuBefore = ViewMenuLook();
    QVERIFY(!menuBefore.isNull());
    SaveShot(menuBefore, QStringLiteral("layout-%1-view-menu-before").arg(strRoad));
    const QImage before = LayoutLook();
    QVERIFY(!before.isNull());
    SaveShot(m_screen.Grab(m_main.rect), QStringLiteral("layout-%1-before").arg(strRoad));

    if (nRoad == 0)
        m_screen.SendDelete(m_main.id);
    else
        QVERIFY(ChooseMenu(0, 1));
    QVERIFY(ConfirmExit());
    QSettings local(m_strProgDir + QStringLiteral("/LocalConfig.ini"), QSettings::IniFormat);
    QCOMPARE(local.value(QStringLiteral("View/ViewShowFlage")).toInt(), 1);

    QVERIFY(StartJas());
    SaveShot(m_screen.Grab(m_main.rect), QStringLiteral("layout-%1-restarted").arg(strRoad));
    QCOMPARE(CountDifferent(LayoutLook(), before), 0);
    const QImage menuAfter = ViewMenuLook();
    SaveShot(menuAfter, QStringLiteral("layout-%1-view-menu").arg(strRoad));
    QCOMPARE(CountDifferent(menuAfter, menuBefore), 0);
    m_screen.SendDelete(m_main.id);
    QVERIFY(ConfirmExit());
}

// A start that fails (the Chinese catalogue is missing) ends without a
// window and leaves every stored file as it was.
void TestUsage::failedStartChangesNoFile()
{
    QVERIFY(StartJas());
    m_screen.SendDelete(m_main.id);
    QVERIFY(ConfirmExit());
    QSettings lang(m_strProgDir + QStringLiteral("/LangConfig.ini"), QSettings::IniFormat);
    lang.setValue(QStringLiteral("Common/Language"), 1);
    lang.sync();
    QVERIFY(QFile::remove(m_strProgDir + QStringLiteral("/VOVI_zu.qm")));
    const QMap<QString, QByteArray> before = Snapshot(m_pDir->path());
    QVERIFY(before.contains(m_strHome + QStringLiteral("/.config/Software Inc./Icon Editor.conf")));

    m_pJas.reset(new QProcess);
    m_pJas->setProcessEnvironment(ProgramEnvironment(m_strHome));
    m_pJas->setWorkingDirectory(m_strHome);
    m_pJas->start(m_strProgDir + QStringLiteral("/jas"), QStringList());
    int nStatus = 0;
    QVERIFY(WaitExit(nStatus));
    QVERIFY(nStatus != 0);
    const QMap<QString, QByteArray> after = Snapshot(m_pDir->path());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(before.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(after.keys(), before.keys());
}

// Open a camera, start and stop its live view, close it: the live view's
// background picture is back, as it was before the camera opened.
void TestUsage::cameraCloseShowsBackground()
{
    QVERIFY(StartJas());
    const QRect view(InMain(Main::kViewArea.topLeft()), Main::kViewArea.size());
    const QRect startBtn(InMain(Main::kStartBtn) - QPoint(12, 12), QSize(24, 24));
    const QImage background = m_screen.Grab(view);
    SaveShot(m_screen.Grab(m_main.rect), QStringLiteral("camera-1-before-open"));

    const QImage closedLook = m_screen.Grab(startBtn);
    QVERIFY(Click(InMain(Main::kBenchRow), 2));
    QVERIFY(MoveAway());
    // Opened: Start is enabled.
    WAIT_VERIFY(m_screen.Grab(startBtn) != closedLook, "the camera did not open");
    QVERIFY(WaitSettled(startBtn));
    const QImage openLook = m_screen.Grab(startBtn);
    QVERIFY(Click(InMain(Main::kStartBtn)));
    QVERIFY(MoveAway());
    // Live: frames arrive where the background was, and they change.
    auto moving = [&] {
        const QImage first = m_screen.Grab(view);
        if (CountDifferent(first, background) < view.width() * view.height() / 4 || CountInk(first) == 0)
            return false;
        QTest::qWait(100);
        return m_screen.Grab(view) != first;
    };
    WAIT_VERIFY(moving(), "no live view");
    SaveShot(m_screen.Grab(m_main.rect), QStringLiteral("camera-2-live"));

    // Stop: the button shows Start again.
    QVERIFY(Click(InMain(Main::kStartBtn)));
    QVERIFY(MoveAway());
    WAIT_COMPARE(m_screen.Grab(startBtn), openLook);
    QVERIFY(Click(InMain(Main::kConnectBtn)));
    QVERIFY(MoveAway());
    WAIT_COMPARE(m_screen.Grab(startBtn), closedLook);
    WAIT_COMPARE(CountDifferent(m_screen.Grab(view), background), 0);
    SaveShot(m_screen.Grab(m_main.rect), QStringLiteral("camera-3-closed"));
}

// Each dialog of the main program that the user can reach closes by the
// close button of its title row.
void TestUsage::dialogsCloseByTitleButton()
{
    QVERIFY(StartJas());
    struct Road {
        const char* pTitle;
        std::function<bool()> fnOpen;
    };
    const QList<Road> roads = {
        {" Option", [this] { return ChooseMenu(3, 1); }},
        {" About", [this] { return ChooseMenu(6, 1); }},
        {" Add Remote Camera", [this] { return Click(InMain(Main::kAddCameraBtn)); }},
        {" Edit IP Address", [this] { return Click(InMain(Main::kWrongSubnetRow), 2); }},
        {" Hint", [this] { return Click(InMain(Main::CloseBtn(m_main.rect.width()))); }},
        {" Features",
         [this] {
             const QRect startBtn(InMain(Main::kStartBtn) - QPoint(12, 12), QSize(24, 24));
             const QImage closedLook = m_screen.Grab(startBtn);
             if (!Click(InMain(Main::kBenchRow), 2) || !MoveAway())
                 return false;
             QElapsedTimer timer;
             timer.start();
             while (m_screen.Grab(startBtn) == closedLook && timer.elapsed() < kWaitMs)
                 QTest::qWait(50);
             return ChooseMenu(3, 0);
         }},
    };
    for (const Road& road : roads) {
        const QString strTitle = QString::fromUtf8(road.pTitle);
        QVERIFY2(road.fnOpen(), road.pTitle);
        TopWindow dialog;
        QVERIFY2(WaitForWindow(strTitle, dialog), road.pTitle);
        QVERIFY(WaitSettled(dialog.rect));
        QVERIFY(Click(dialog.rect.topLeft() + DialogClose(dialog.rect)));
        QVERIFY2(WaitGone(dialog.id), road.pTitle);
        QVERIFY(MoveAway());
    }
    QVERIFY(m_screen.Find(m_pJas->processId(), kMainTitle).id);
    QCOMPARE(m_pJas->state(), QProcess::Running);
}

// A camera held by another client cannot be opened: the message says so,
// its "Show Details" shows the reason, and its closing button closes it.
void TestUsage::messageShowsItsReason()
{
    QVERIFY(StartJas());
    const QList<unsigned long> known = KnownWindows();
    QVERIFY(Click(InMain(Main::kSharedCellRow), 2));
    TopWindow message;
    QVERIFY(WaitForNewWindow(known, message));
    QCOMPARE(message.rect.size(), QSize(414, 210));
    QVERIFY(WaitSettled(message.rect));
    SaveShot(m_screen.Grab(message.rect), QStringLiteral("message-1"));

    // "Show Details" and "Close" at the right of the button row.
    QVERIFY(Click(message.rect.topLeft() + QPoint(241, 187)));
    WAIT_COMPARE(m_screen.RectOf(message.id).size(), QSize(414, 340));
    QVERIFY(MoveAway());
    const QRect shown = m_screen.RectOf(message.id);
    QVERIFY(WaitSettled(shown));
    SaveShot(m_screen.Grab(shown), QStringLiteral("message-2-details"));
    // The details pane below the buttons carries text.
    QVERIFY(CountInk(m_screen.Grab(QRect(shown.topLeft() + QPoint(8, 216), QSize(398, 110)))) > 50);

    QVERIFY(Click(shown.topLeft() + QPoint(352, 187)));
    QVERIFY(WaitGone(message.id));
    QCOMPARE(m_pJas->state(), QProcess::Running);
}

void TestUsage::sideProgramsCloseByTitleButton_data()
{
    QTest::addColumn<QString>("strProgram");
    QTest::addColumn<QString>("strTitle");
    QTest::newRow("IP tool") << "DRUX_IP_Config" << "IP Configurator";
    QTest::newRow("firmware tool") << "DRUX_Firmware_Update" << "Firmware Updater";
}

bool TestUsage::StartSideProgram(QProcess& tool, const QString& strProgram, const QString& strTitle,
                                 TopWindow& window, bool& bBusy)
{
    bBusy = false;
    tool.setProcessEnvironment(ProgramEnvironment(m_strHome));
    tool.setWorkingDirectory(m_strHome);
    QElapsedTimer timer;
    timer.start();
    window = TopWindow();
    while (true) {
        tool.start(m_strProgDir + "/" + strProgram, {QStringLiteral("ENG")});
        if (!tool.waitForStarted(kWaitMs))
            return false;
        while (!window.id && !tool.waitForFinished(50) && timer.elapsed() < kWaitMs)
            window = m_screen.Find(tool.processId(), strTitle);
        if (window.id || tool.state() != QProcess::NotRunning)
            break;
        if (!tool.readAllStandardOutput().contains("already running")) {
            qWarning("%s ended at start", qPrintable(strProgram));
            return false;
        }
        if (timer.elapsed() > kWaitMs) {
            bBusy = true;
            return false;
        }
        QTest::qWait(500);
    }
    if (!window.id)
        qWarning("no window titled \"%s\"", qPrintable(strTitle));
    return window.id && WaitSettled(window.rect);
}

void TestUsage::sideProgramsCloseByTitleButton()
{
    QFETCH(QString, strProgram);
    QFETCH(QString, strTitle);
    QProcess tool;
    TopWindow window;
    bool bBusy = false;
    const bool bStarted = StartSideProgram(tool, strProgram, strTitle, window, bBusy);
    if (bBusy)
        QSKIP("another copy of the side program kept running");
    QVERIFY2(bStarted, qPrintable(strTitle));
    // Its title bar: 32 pixels high, the 30-pixel close button at the right
    // end (the left end on Ubuntu).
    struct utsname info {};
    const bool bUbuntu = uname(&info) == 0 && QByteArray(info.version).contains("Ubuntu");
    const QPoint close = bUbuntu ? QPoint(24, 16) : QPoint(window.rect.width() - 27, 16);
    QVERIFY(Click(window.rect.topLeft() + close));
    QVERIFY(tool.waitForFinished(kWaitMs));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
}

// The README's road to an upgrade: the build tree's simulated cameras, the
// package the build writes for them, Open, the file chooser, Upgrade, and
// the box that says it is done.
void TestUsage::firmwareUpgradeOfSimulatedCamera()
{
    QVERIFY(QFile::exists(QStringLiteral(JAS_USAGE_FIRMWARE_PACKAGE)));
    const QString strIni = m_strProgDir + QStringLiteral("/ZiDovuzoRidavaz.ini");
    QVERIFY(QFile::remove(strIni));
    QVERIFY(QFile::copy(QStringLiteral(JAS_USAGE_PROGRAM_DIR "/ZiDovuzoRidavaz.ini"), strIni));
    QProcess tool;
    TopWindow window;
    bool bBusy = false;
    const bool bStarted = StartSideProgram(tool, QStringLiteral("DRUX_Firmware_Update"),
                                           QStringLiteral("Firmware Updater"), window, bBusy);
    if (bBusy)
        QSKIP("another copy of the firmware updater kept running");
    QVERIFY(bStarted);
    // The file row at the foot of the 800 x 600 window: path field, Open,
    // Upgrade; the first camera (Inspection-A, Free) is selected.
    const QPoint open = window.rect.topLeft() + QPoint(563, 529);
    const QPoint upgrade = window.rect.topLeft() + QPoint(653, 529);
    const QRect pathField(window.rect.topLeft() + QPoint(95, 519), QSize(420, 20));
    QVERIFY(Click(open));
    TopWindow chooser;
    QVERIFY(WaitForWindow(QStringLiteral("Select Upgrade File"), chooser, tool.processId()));
    QVERIFY(WaitSettled(chooser.rect));
    // The chooser's file name field has the focus.
    QVERIFY(Xdotool({"type", "--delay", "20", QStringLiteral(JAS_USAGE_FIRMWARE_PACKAGE)}));
    QVERIFY(Xdotool({"key", "Return"}));
    QVERIFY(WaitGone(chooser.id, tool.processId()));
    WAIT_VERIFY(CountInk(m_screen.Grab(pathField)) > 100, "the path is not shown");

    QVERIFY(Click(upgrade));
    TopWindow box;
    QVERIFY(WaitForWindow(QStringLiteral("Upgrade Information"), box, tool.processId()));
    QVERIFY(MoveAway());
    QVERIFY(WaitSettled(box.rect));
    // The box stands over its window, with its text.
    QVERIFY(window.rect.contains(box.rect));
    QVERIFY(CountInk(m_screen.Grab(QRect(box.rect.topLeft() + QPoint(20, 40), QSize(380, 100)))) > 50);
    SaveShot(m_screen.Grab(window.rect), QStringLiteral("firmware-upgrade-completed"));

    // Close, at the right of the box's button row; then the program ends
    // by its title bar's close button.
    QVERIFY(Click(box.rect.topLeft() + QPoint(358, 172)));
    QVERIFY(WaitGone(box.id, tool.processId()));
    struct utsname info {};
    const bool bUbuntu = uname(&info) == 0 && QByteArray(info.version).contains("Ubuntu");
    QVERIFY(Click(window.rect.topLeft() + (bUbuntu ? QPoint(24, 16) : QPoint(window.rect.width() - 27, 16))));
    QVERIFY(tool.waitForFinished(kWaitMs));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
}

// ---- the Feature dock's tree ----

void TestUsage::featureTreeFitsDock_data()
{
    QTest::addColumn<int>("nLanguage");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

// The Feature dock at the width it opens with, a camera open and the tree
// unfolded: every value editor lies whole inside the tree's view, nothing
// is to be scrolled sideways, and each name cut short shows its whole text
// in a tooltip (wider than what the cell shows).
void TestUsage::featureTreeFitsDock()
{
    QFETCH(int, nLanguage);
    const QString strLang = nLanguage == 0 ? QStringLiteral("en") : QStringLiteral("zh");
    UseLanguage(nLanguage);
    qputenv("QT_USE_NATIVE_WINDOWS", "1");
    const bool bStarted = StartJas();
    qunsetenv("QT_USE_NATIVE_WINDOWS");
    QVERIFY(bStarted);

    const QRect startBtn(InMain(Main::kStartBtn) - QPoint(12, 12), QSize(24, 24));
    const QImage closedLook = m_screen.Grab(startBtn);
    QVERIFY(Click(InMain(Main::kBenchRow), 2));
    QVERIFY(MoveAway());
    WAIT_VERIFY(m_screen.Grab(startBtn) != closedLook, "the camera did not open");
    QVERIFY(Click(InMain(FeatureTree::kFeatureTab)));
    QVERIFY(MoveAway());
    QVERIFY(WaitSettled(m_main.rect));

    FeatureTree::Windows windows;
    FeatureTree::Node top = windows.Read(m_main.id);
    const FeatureTree::Node* pView = nullptr;
    const FeatureTree::Node* pTree = nullptr;
    FeatureTree::MostChildren(top, pView, pTree);
    QVERIFY(pView && pTree);
    const unsigned long nView = pView->id;
    // Unfold everything below the camera's row (the second row).
    QVERIFY(Click(pView->absolute.topLeft() + QPoint(60, 34 + 17)));
    QVERIFY(Xdotool({"key", "asterisk"}));
    QVERIFY(MoveAway());
    QVERIFY(WaitSettled(m_main.rect));
    top = windows.Read(m_main.id);
    pView = nullptr;
    pTree = nullptr;
    FeatureTree::MostChildren(top, pView, pTree);
    QVERIFY(pView && pTree);
    QCOMPARE(pView->id, nView);
    const QRect view = pView->absolute;
    SaveShot(m_screen.Grab(QRect(m_main.rect.topLeft(), QSize(300, m_main.rect.height()))),
             QStringLiteral("feature-tree-%1").arg(strLang));

    // Editors: whole inside the view, side to side.
    QList<QRect> rows;
    for (const FeatureTree::Node& editor : pView->children) {
        if (!editor.bMapped)
            continue;
        const QString strWhere = QStringLiteral("editor at %1,%2 %3x%4 in a view %5 wide")
                                     .arg(editor.rect.x()).arg(editor.rect.y()).arg(editor.rect.width())
                                     .arg(editor.rect.height()).arg(view.width());
        QVERIFY2(editor.rect.left() >= 0 && editor.rect.right() < view.width(), qPrintable(strWhere));
        if (editor.rect.top() >= 0 && editor.rect.bottom() < view.height())
            rows.append(editor.absolute);
    }
    QVERIFY2(rows.size() >= 5, qPrintable(QString::number(rows.size())));
    // No scroll bar below the view.
    for (const FeatureTree::Node& sibling : pTree->children)
        QVERIFY2(!(sibling.bMapped && sibling.id != nView && sibling.rect.top() >= pView->rect.bottom() &&
                   sibling.rect.width() > sibling.rect.height()),
                 "the tree scrolls sideways");

    // Names: one whose ink reaches its cell's end is cut; its tooltip shows
    // more than the cell does.
    int nCut = 0;
    for (const QRect& editor : rows) {
        const int nEdge = editor.left() - 2;
        const QRect cell(QPoint(view.left(), editor.top()), QPoint(nEdge, editor.bottom()));
        if (CountInk(m_screen.Grab(QRect(QPoint(nEdge - 12, cell.top()), QPoint(nEdge - 3, cell.bottom())))) == 0)
            continue;
        const QImage look = m_screen.Grab(cell);
        int nFirstInk = look.width();
        for (int x = 0; x < look.width() && nFirstInk == look.width(); ++x)
            for (int y = 0; y < look.height(); ++y)
                if (qAbs(qGray(look.pixel(x, y)) - qGray(look.pixel(look.width() - 1, 0))) > 60) {
                    nFirstInk = x;
                    break;
                }
        const QList<unsigned long> known = KnownWindows();
        QVERIFY(MoveTo(QPoint(nEdge - 20, cell.center().y())));
        TopWindow tip;
        QVERIFY2(WaitForNewWindow(known, tip), "a cut name without a tooltip");
        QVERIFY(WaitSettled(tip.rect));
        if (nCut == 0)
            SaveShot(m_screen.Grab(QRect(m_main.rect.topLeft(),
                                         QSize(qMax(300, tip.rect.right() - m_main.rect.left() + 10),
                                               m_main.rect.height()))),
                     QStringLiteral("feature-tree-tooltip-%1").arg(strLang));
        QVERIFY2(tip.rect.width() > cell.width() - nFirstInk,
                 qPrintable(QStringLiteral("tooltip %1 wide, the cell shows %2").arg(tip.rect.width())
                                .arg(cell.width() - nFirstInk)));
        QVERIFY(MoveAway());
        QVERIFY(WaitGone(tip.id));
        ++nCut;
    }
    QVERIFY(nCut >= 2);
}

// ---- the window's size, the video area after dialogs, the layout at restart ----

namespace Live {
// The expand button at the left end of the live view's status bar, from
// the main window's top-left corner.
const QPoint kExpandBtn(285, 807);
// "All", the last box of the status-item popup over the video's
// bottom-left corner.
const QPoint kAllBox(295, 762);
} // namespace Live

namespace Layout {
// Where the left dock area's edge is drawn (the separator between the
// docks and the live view) and where the user drags it to.
const int kDockEdgeX = 274;
const int kDragToX = 600;
} // namespace Layout

void TestUsage::UseLanguage(int nLanguage)
{
    QSettings lang(m_strProgDir + QStringLiteral("/LangConfig.ini"), QSettings::IniFormat);
    lang.setValue(QStringLiteral("Common/Language"), nLanguage);
    lang.sync();
    m_strHintTitle = nLanguage == 1 ? QStringLiteral(" 提示") : QStringLiteral(" Hint");
}

bool TestUsage::StartBenchLiveView()
{
    const QRect view(InMain(Main::kViewArea.topLeft()), Main::kViewArea.size());
    const QRect startBtn(InMain(Main::kStartBtn) - QPoint(12, 12), QSize(24, 24));
    const QImage background = m_screen.Grab(view);
    const QImage closedLook = m_screen.Grab(startBtn);
    if (!Click(InMain(Main::kBenchRow), 2) || !MoveAway())
        return false;
    if (!WaitUntil([&] { return m_screen.Grab(startBtn) != closedLook; }) || !WaitSettled(startBtn))
        return false;
    if (!Click(InMain(Main::kStartBtn)) || !MoveAway())
        return false;
    return WaitUntil([&] {
        const QImage first = m_screen.Grab(view);
        if (CountDifferent(first, background) < view.width() * view.height() / 4 || CountInk(first) == 0)
            return false;
        QTest::qWait(100);
        return m_screen.Grab(view) != first;
    });
}

QByteArray TestUsage::StoredState() const
{
    QSettings layout(m_strHome + QStringLiteral("/.config/Software Inc./Icon Editor.conf"), QSettings::IniFormat);
    return layout.value(QStringLiteral("mainWindow/state")).toByteArray();
}

void TestUsage::statusItemsKeepWindowSize_data()
{
    QTest::addColumn<int>("nLanguage");
    QTest::newRow("English") << 0;
    QTest::newRow("Chinese") << 1;
}

// Live view with every status item chosen, the pointer over the video: the
// window keeps the size it was built with, in either language, and keeps
// it when the items are chosen off again and after maximise and restore.
void TestUsage::statusItemsKeepWindowSize()
{
    QFETCH(int, nLanguage);
    const QString strLang = nLanguage == 0 ? QStringLiteral("en") : QStringLiteral("zh");
    UseLanguage(nLanguage);
    QVERIFY(StartJas());
    const QRect built = m_main.rect;
    QVERIFY(StartBenchLiveView());
    QVERIFY(Click(InMain(Live::kExpandBtn)));
    QVERIFY(MoveAway());
    const QRect allBox(InMain(Live::kAllBox) - QPoint(8, 8), QSize(16, 16));
    QVERIFY(WaitSettled(allBox));
    SaveShot(m_screen.Grab(m_main.rect), QStringLiteral("status-popup-%1").arg(strLang));
    const QImage allBefore = m_screen.Grab(allBox);
    QVERIFY(Click(InMain(Live::kAllBox)));
    QVERIFY(MoveAway());
    WAIT_VERIFY(m_screen.Grab(allBox) != allBefore, "\"All\" was not ticked");
    // The pointer across the video: the location, colour and zoom items
    // change with it.
    for (int x = 0; x <= 4; ++x) {
        QVERIFY(MoveTo(InMain(Main::kViewArea.topLeft() + QPoint(x * 200 + 37, x * 140 + 23))));
        QTest::qWait(300);
        QCOMPARE(m_screen.RectOf(m_main.id), built);
    }
    // The rates change every second: the picture is taken as it is.
    QTest::qWait(500);
    SaveShot(m_screen.Grab(m_screen.RectOf(m_main.id)), QStringLiteral("status-all-%1").arg(strLang));
    QCOMPARE(m_screen.RectOf(m_main.id), built);

    // "All" off again, then maximise and restore.
    QVERIFY(Click(InMain(Live::kAllBox)));
    QVERIFY(MoveAway());
    WAIT_COMPARE(m_screen.Grab(allBox), allBefore);
    QCOMPARE(m_screen.RectOf(m_main.id), built);
    const XServer::Size screen = m_screen.ScreenSize();
    QVERIFY(Click(InMain(Main::MaxBtn(built.width()))));
    WAIT_COMPARE(m_screen.RectOf(m_main.id), QRect(0, 0, screen.nWidth, screen.nHeight));
    QVERIFY(Click(Main::MaxBtn(screen.nWidth)));
    WAIT_COMPARE(m_screen.RectOf(m_main.id), built);
}

void TestUsage::closedDialogLeavesVideoAsItWas_data()
{
    QTest::addColumn<QString>("strTitle");
    QTest::addColumn<int>("nRoad");
    QTest::addColumn<int>("nLanguage");
    QTest::addColumn<bool>("bCamera");
    QTest::newRow("Options") << " Option" << 0 << 0 << true;
    QTest::newRow("About") << " About" << 1 << 0 << true;
    QTest::newRow("Edit IP Address") << " Edit IP Address" << 2 << 0 << true;
    QTest::newRow("Options, Chinese") << " 选项" << 0 << 1 << true;
    QTest::newRow("About, no camera") << " About" << 1 << 0 << false;
}

// A camera open with its live view stopped keeps its last frame on the
// video, and without a camera the video shows its background picture: a
// dialog opened over it and closed leaves no pixel of itself there.
void TestUsage::closedDialogLeavesVideoAsItWas()
{
    QFETCH(QString, strTitle);
    QFETCH(int, nRoad);
    QFETCH(int, nLanguage);
    QFETCH(bool, bCamera);
    UseLanguage(nLanguage);
    QVERIFY(StartJas());
    if (bCamera) {
        QVERIFY(StartBenchLiveView());
        const QRect startBtn(InMain(Main::kStartBtn) - QPoint(12, 12), QSize(24, 24));
        const QImage liveLook = m_screen.Grab(startBtn);
        QVERIFY(Click(InMain(Main::kStartBtn)));
        QVERIFY(MoveAway());
        WAIT_VERIFY(m_screen.Grab(startBtn) != liveLook, "the live view did not stop");
    }
    const QRect view(InMain(Main::kViewArea.topLeft()), Main::kViewArea.size());
    QVERIFY(WaitSettled(view));
    const QImage before = m_screen.Grab(view);

    if (nRoad == 0)
        QVERIFY(ChooseMenu(3, 1));
    else if (nRoad == 1)
        QVERIFY(ChooseMenu(6, 1));
    else
        QVERIFY(Click(InMain(Main::kWrongSubnetRow), 2));
    TopWindow dialog;
    QVERIFY(WaitForWindow(strTitle, dialog));
    QVERIFY(WaitSettled(dialog.rect));
    QVERIFY2(dialog.rect.intersects(view), "the dialog is not over the video");
    QVERIFY(Click(dialog.rect.topLeft() + DialogClose(dialog.rect)));
    QVERIFY(WaitGone(dialog.id));
    QVERIFY(MoveAway());
    QVERIFY(WaitSettled(view));
    const QImage after = m_screen.Grab(view);
    const QString strName = QString(QTest::currentDataTag()).toLower().remove(',').replace(' ', '-');
    SaveShot(m_screen.Grab(m_main.rect), QStringLiteral("video-after-%1").arg(strName));
    QCOMPARE(CountDifferent(after, before), 0);
}

void TestUsage::userLayoutComesBack_data()
{
    QTest::addColumn<int>("nRoad");
    QTest::addColumn<int>("nLanguage");
    QTest::newRow("title-bar close") << 0 << 0;
    QTest::newRow("window manager, Chinese") << 1 << 1;
    QTest::newRow("File > Exit") << 2 << 0;
}

// The user hides the Log dock, chooses the Feature tab and widens the docks
// by dragging their edge, then leaves: the next start shows the dock area
// as it was left, and stores the same state when it is left untouched.
void TestUsage::userLayoutComesBack()
{
    QFETCH(int, nRoad);
    QFETCH(int, nLanguage);
    const QString strName = QStringLiteral("layout-user-%1").arg(nLanguage == 0 ? "en" : "zh");
    UseLanguage(nLanguage);
    QVERIFY(StartJas());
    QVERIFY(Click(InMain(Main::kLogTab)));
    QVERIFY(WaitSettled(m_main.rect));
    QVERIFY(Click(InMain(Main::kDockClose)));
    QVERIFY(Click(InMain(FeatureTree::kFeatureTab)));
    const int nY = Main::kViewArea.center().y();
    QVERIFY(MoveTo(InMain(QPoint(Layout::kDockEdgeX, nY))));
    QVERIFY(Xdotool({"mousedown", "1"}));
    for (int x = Layout::kDockEdgeX; x <= Layout::kDragToX; x += 40)
        QVERIFY(MoveTo(InMain(QPoint(x, nY))));
    QVERIFY(MoveTo(InMain(QPoint(Layout::kDragToX, nY))));
    QVERIFY(Xdotool({"mouseup", "1"}));
    QVERIFY(MoveAway());
    QVERIFY(WaitSettled(m_main.rect));
    const QRect dockArea(0, 76, Layout::kDragToX + 40, m_main.rect.height() - 76);
    const QImage before = m_screen.Grab(dockArea.translated(m_main.rect.topLeft()));
    SaveShot(m_screen.Grab(m_main.rect), strName + QStringLiteral("-before"));

    if (nRoad == 0)
        QVERIFY(Click(InMain(Main::CloseBtn(m_main.rect.width()))));
    else if (nRoad == 1)
        m_screen.SendDelete(m_main.id);
    else
        QVERIFY(ChooseMenu(0, 1));
    QVERIFY(ConfirmExit());
    const QByteArray state = StoredState();
    QVERIFY(!state.isEmpty());

    QVERIFY(StartJas(false));
    QVERIFY(MoveAway());
    QVERIFY(WaitSettled(m_main.rect));
    const QImage after = m_screen.Grab(dockArea.translated(m_main.rect.topLeft()));
    SaveShot(m_screen.Grab(m_main.rect), strName + QStringLiteral("-restarted"));
    QCOMPARE(CountDifferent(after, before), 0);
    m_screen.SendDelete(m_main.id);
    QVERIFY(ConfirmExit());
    QCOMPARE(StoredState(), state);
}

QTEST_GUILESS_MAIN(TestUsage)
#include "tst_Usage.moc"
