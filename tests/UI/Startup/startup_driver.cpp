// Preloaded into the built jas by tst_JasStartup (LD_PRELOAD): once the
// main window shows, it closes the window as the window manager's close
// button does and answers "Exit the client?" with OK, so the program ends
// the way a user ends it while running offscreen. It reports what it did
// on standard error, each line starting "startup-driver:".
#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// The program's main window, by class name: the driver is built without
// the program's headers.
QWidget* ShownMainWindow()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->inherits("QJasMainWindow") && pWidget->isVisible())
            return pWidget;
    }
    return nullptr;
}

void Poll()
{
    static bool bClosing = false;
    if (!bClosing) {
        if (QWidget* pWindow = ShownMainWindow()) {
            bClosing = true;
            std::fprintf(stderr, "startup-driver: main window shown\n");
            // The close request runs the confirmation's own loop: it is
            // posted, and the poll goes on inside that loop.
            QTimer::singleShot(0, pWindow, [pWindow] { pWindow->close(); });
        }
    } else if (QWidget* pModal = QApplication::activeModalWidget()) {
        if (qstrcmp(pModal->metaObject()->className(), "QMessageBoxDlg") == 0) {
            std::fprintf(stderr, "startup-driver: confirming the exit\n");
            QMetaObject::invokeMethod(pModal, "OnOkBtnClicked", Qt::QueuedConnection);
        }
    }
    QTimer::singleShot(20, qApp, &Poll);
}

void Start()
{
    // Runs inside the application object's constructor; the first poll
    // waits for the event loop.
    QTimer::singleShot(0, qApp, &Poll);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
