// The live view under a real X server: a simulated camera streams, the
// preview hands its display window to the camera, the render library draws
// every frame into it, and the picture read back from the X server moves;
// also after full screen was entered and left.
//
// With JAS_PREVIEW_SHOT set to a folder, the window is saved there as PNG
// files at each stage (for a person to look at).
// Qt first: Xlib defines macros (Bool, Status) that clash with Qt names.
#include <QtTest>

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QPrevStatusBar.h"
#include "QPreviewWidget.h"
#include "QRenderWidget.h"
#include "QSRRenderLibrary.h"
#include "QStatusItemSelectWidget.h"
#include "QStatusLabel.h"
#include "QImageButton.h"
#include "ZiDovuzoRidavaz.h"
#include "../../CameraTestKit.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

using CameraTestKit::FindUsbDevice;

namespace {

const char* const kUsbSerial = "SIM20000001";
const int kWidth = 640;
const int kHeight = 480;

// The green channel of the middle row of an X window, as the server shows it.
class WindowReader
{
public:
    WindowReader() : m_pDisplay(XOpenDisplay(nullptr)) {}
    ~WindowReader()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    bool IsOpen() const { return m_pDisplay != nullptr; }
    // The colour the screen shows at a global position.
    QColor ScreenPixel(QPoint pos)
    {
        XSync(m_pDisplay, False);
        XImage* pImage = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), pos.x(), pos.y(), 1, 1, AllPlanes, ZPixmap);
        if (!pImage)
            return QColor();
        const unsigned long pixel = XGetPixel(pImage, 0, 0);
        const QColor colour(int((pixel & pImage->red_mask) >> 16), int((pixel & pImage->green_mask) >> 8),
                            int(pixel & pImage->blue_mask));
        XDestroyImage(pImage);
        return colour;
    }
    // What the screen shows in a rectangle of global coordinates.
    QImage Area(const QRect& rect)
    {
        XSync(m_pDisplay, False);
        XImage* pImage = XGetImage(m_pDisplay, DefaultRootWindow(m_pDisplay), rect.x(), rect.y(), unsigned(rect.width()),
                                   unsigned(rect.height()), AllPlanes, ZPixmap);
        if (!pImage)
            return QImage();
        QImage area(rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                area.setPixel(x, y, QRgb(XGetPixel(pImage, x, y) & 0xffffff));
        XDestroyImage(pImage);
        return area;
    }
    QByteArray MiddleRow(WId window)
    {
        XSync(m_pDisplay, False);
        XWindowAttributes attr;
        if (!XGetWindowAttributes(m_pDisplay, Window(window), &attr) || attr.map_state != IsViewable
            || attr.width <= 0 || attr.height <= 0)
            return QByteArray();
        XImage* pImage = XGetImage(m_pDisplay, Window(window), 0, attr.height / 2, attr.width, 1, AllPlanes, ZPixmap);
        if (!pImage)
            return QByteArray();
        QByteArray row(attr.width, '\0');
        for (int x = 0; x < attr.width; ++x)
            row[x] = char((XGetPixel(pImage, x, 0) & pImage->green_mask) >> 8);
        XDestroyImage(pImage);
        return row;
    }

private:
    Display* m_pDisplay;
};

// Frames arrive: the row is not flat, and it changes.
bool ShowsMovingPicture(WindowReader& reader, WId window)
{
    QByteArray first;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QCoreApplication::processEvents();
        first = reader.MiddleRow(window);
        if (!first.isEmpty() && first.count(first.at(0)) < first.size())
            break;
        first.clear();
        QTest::qWait(50);
    }
    if (first.isEmpty())
        return false;
    while (timer.elapsed() < 15000) {
        QTest::qWait(50);
        const QByteArray later = reader.MiddleRow(window);
        if (!later.isEmpty() && later != first)
            return true;
    }
    return false;
}

bool IsFlat(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

void SaveShot(QWidget* pWidget, const QString& strName)
{
    const QString strDir = qEnvironmentVariable("JAS_PREVIEW_SHOT");
    if (strDir.isEmpty())
        return;
    QCoreApplication::processEvents();
    QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect r = pWidget->frameGeometry();
    pScreen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(strDir + "/" + strName + ".png");
}

} // namespace

class TestPreviewGL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void framesShowInPreviewAndFullScreen();

private:
    QTemporaryDir m_dir;
};

void TestPreviewGL::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocalCfg::SetProgramDir(m_dir.path());
    QVERIFY(QLocalCfg::Instance());
    QVERIFY(QFunction::Instance());
    QCamera::SetRenderInterface(QSRRenderLibrary::Instance());
}

void TestPreviewGL::cleanupTestCase()
{
    QCameraContainer::ReleaseInstance();
    QCamera::SetRenderInterface(nullptr);
    QLocalCfg::ReleaseInstance();
    QFunction::Release();
}

void TestPreviewGL::framesShowInPreviewAndFullScreen()
{
    WindowReader reader;
    QVERIFY(reader.IsOpen());
    JA_CC_DEVICE_INFO stInfo;
    QVERIFY(FindUsbDevice(kUsbSerial, stInfo));
    QCamera* pCamera = CameraTestKit::NewCamera(stInfo);
    QVERIFY(pCamera);
    const long lId = pCamera->GetCameraID();
    char szName[] = "Bench-U3";
    pCamera->SetCameraName(szName);
    QCameraContainer::Instance()->AddCamera(pCamera);
    QCameraRef camera(QCameraContainer::Instance()->GetCamera(lId));
    QCOMPARE(camera->OpenCamera(), 0);
    QCOMPARE(camera->SetIntegerNodePropertyValue("Width", kWidth), 1);
    QCOMPARE(camera->SetIntegerNodePropertyValue("Height", kHeight), 1);
    QCOMPARE(camera->SetEnumerationNodePropertyValue("PixelFormat", 0x01080001), 1);

    QWidget window;
    window.setLayout(new QVBoxLayout);
    window.layout()->setContentsMargins(0, 0, 0, 0);
    QRenderWidget* pView = new QRenderWidget(&window);
    window.layout()->addWidget(pView);
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SaveShot(&window, QStringLiteral("1-idle"));
    QPreviewWidget* pPreview = pView->Preview();
    const QRect previewArea(pPreview->mapToGlobal(QPoint(0, 0)), pPreview->size());
    QImage idle;
    // The background picture is drawn: not one flat colour.
    QTRY_VERIFY(!(idle = reader.Area(previewArea)).isNull() && !IsFlat(idle));

    // The central window's road: open, bind, start grabbing, bind again.
    pView->OnCameraOpen(lId);
    pView->OnStartRender(true, lId);
    QCOMPARE(camera->OnStartGettingFrame(true), 0);
    pView->OnStartRender(false, lId);

    QVERIFY(ShowsMovingPicture(reader, pPreview->GetDisplayWnd()));
    // Fitted: 640 x 480 in the preview's height, centred.
    QTRY_COMPARE(pPreview->DisplayWindow()->height(), pPreview->height());
    QVERIFY(qAbs(pPreview->DisplayWindow()->width() - pPreview->height() * 4 / 3) <= 1);
    QTRY_VERIFY(pView->StatusBar()->ItemLabel(QPrevStatusBar::ItemImageNumber)->text() != QStringLiteral("Image:0"));
    SaveShot(&window, QStringLiteral("2-live"));

    // The status-item popup stays above the drawn video.
    QTest::mouseClick(pView->StatusBar()->ExpandButton(), Qt::LeftButton);
    QWidget* pPopup = pView->ItemPopup();
    QTRY_VERIFY(pPopup->isVisible());
    QVERIFY(pPopup->geometry().intersects(pPreview->DisplayWindow()->geometry()));
    QTest::qWait(300);
    const QPoint inPanel = pPopup->mapToGlobal(QPoint(pPopup->width() - 6, pPopup->height() / 2));
    QCOMPARE(reader.ScreenPixel(inPanel), QColor(Qt::white));
    SaveShot(&window, QStringLiteral("2-popup"));
    QTest::mouseClick(pView->StatusBar()->ExpandButton(), Qt::LeftButton);
    QTRY_VERIFY(!pPopup->isVisible());

    // Full screen: the picture still moves.
    QTest::mouseDClick(pPreview, Qt::LeftButton, Qt::NoModifier, pPreview->rect().center());
    QTRY_VERIFY(pView->isWindow() && pView->isVisible());
    QTRY_VERIFY(pView->width() > 1000);
    QVERIFY(ShowsMovingPicture(reader, pPreview->GetDisplayWnd()));
    SaveShot(pView, QStringLiteral("3-fullscreen"));

    // Escape leaves it after a short wait; the picture moves again.
    QElapsedTimer leave;
    leave.start();
    QTRY_VERIFY(QApplication::focusWidget() == pView);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(pView->isWindow());
    QTRY_VERIFY(!pView->isWindow());
    QVERIFY(leave.elapsed() >= 200);
    QTRY_VERIFY(pView->isVisible());
    QVERIFY(ShowsMovingPicture(reader, pPreview->GetDisplayWnd()));
    SaveShot(&window, QStringLiteral("4-back"));

    // Closed: the background picture is back where the video was, as it
    // was before the camera opened.
    QCOMPARE(camera->StopGettingFrame(), 0);
    QCOMPARE(camera->CloseCamera(), 0);
    pView->OnStopRender();
    QTRY_COMPARE(reader.Area(previewArea), idle);
    SaveShot(&window, QStringLiteral("5-closed"));
    camera.Reset();
    QCameraContainer::Instance()->DelCameraByID(lId);
}

QTEST_MAIN(TestPreviewGL)
#include "tst_PreviewGL.moc"
