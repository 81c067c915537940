// The live feed end to end under a real X server: a simulated camera grabs,
// the camera object hands every shown frame to the render library, and the
// picture read back from the window moves.
// Qt first: Xlib defines macros (Bool, Status) that clash with Qt names.
#include <QtTest>

#include "QCamera.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QSRRenderLibrary.h"
#include "ZiDovuzoRidavaz.h"
#include "../CameraTestKit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

using CameraTestKit::FindUsbDevice;

namespace {

const char* const kUsbSerial = "SIM20000001";
const int kWidth = 640;
const int kHeight = 480;

class TestWindow
{
public:
    TestWindow()
    {
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay)
            return;
        m_window = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, kWidth, kHeight, 0, 0,
                                       0x808080);
        XMapWindow(m_pDisplay, m_window);
        XSync(m_pDisplay, False);
    }
    ~TestWindow()
    {
        if (m_pDisplay) {
            XDestroyWindow(m_pDisplay, m_window);
            XCloseDisplay(m_pDisplay);
        }
    }
    bool IsOpen() const { return m_pDisplay != nullptr; }
    void* Handle() const { return reinterpret_cast<void*>(uintptr_t(m_window)); }
    // The green channel of one row of the window, as the server shows it.
    QByteArray Row(int y)
    {
        XSync(m_pDisplay, False);
        XImage* pImage = XGetImage(m_pDisplay, m_window, 0, y, kWidth, 1, AllPlanes, ZPixmap);
        if (!pImage)
            return QByteArray();
        QByteArray row(kWidth, '\0');
        for (int x = 0; x < kWidth; ++x)
            row[x] = char((XGetPixel(pImage, x, 0) & pImage->green_mask) >> 8);
        XDestroyImage(pImage);
        return row;
    }

private:
    Display* m_pDisplay = nullptr;
    Window m_window = 0;
};

} // namespace

class TestCameraFeedGL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void framesMoveInWindow();

private:
    QTemporaryDir m_dir;
};

void TestCameraFeedGL::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QCamera::SetRenderInterface(QSRRenderLibrary::Instance());
}

void TestCameraFeedGL::cleanupTestCase()
{
    QCamera::SetRenderInterface(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

void TestCameraFeedGL::framesMoveInWindow()
{
    TestWindow window;
    QVERIFY(window.IsOpen());
    JA_CC_DEVICE_INFO stInfo;
    QVERIFY(FindUsbDevice(kUsbSerial, stInfo));
    QCameraRef cam = QCameraRef::AddRefTo(QCamera::NewInstance());
    QVERIFY(cam);
    cam->SetCameraID(QFunction::GetCameraIDIndex());
    cam->SetJACCDevInfo(stInfo);
    QCOMPARE(cam->OpenCamera(), 0);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Width", kWidth), 1);
    QCOMPARE(cam->SetIntegerNodePropertyValue("Height", kHeight), 1);
    QCOMPARE(cam->SetEnumerationNodePropertyValue("PixelFormat", 0x01080001), 1);
    cam->SetPlayWnd(window.Handle());
    QCOMPARE(cam->OnStartGettingFrame(true), 0);

    const QByteArray grey(kWidth, char(0x80));
    QByteArray first;
    QTRY_VERIFY_WITH_TIMEOUT((first = window.Row(kHeight / 2), !first.isEmpty() && first != grey), 10000);
    // Later frames differ from the first one shown.
    QTRY_VERIFY_WITH_TIMEOUT(window.Row(kHeight / 2) != first, 10000);
    // The picture has structure, not one flat colour.
    QVERIFY(first.count(first.at(0)) < kWidth);

    QCOMPARE(cam->CloseCamera(), 0);
}

QTEST_MAIN(TestCameraFeedGL)
#include "tst_CameraFeedGL.moc"
