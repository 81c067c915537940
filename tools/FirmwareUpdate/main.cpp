// DRUX_Firmware_Update: lists the cameras and writes a firmware package
// into one of them. The only argument is the language, "ENG" or "CH".

#include "MainWidget.h"
#include "SideToolStartup.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_termPipe[2] = {-1, -1};

void OnSigTerm(int)
{
    const char ch = 1;
    // Only async-signal-safe work here: the window hears of it through the
    // socket.
    if (write(g_termPipe[1], &ch, 1) < 0) {
    }
}

// SIGTERM reaches the window as a request: during an upgrade the program
// finishes the upgrade first, since a cut firmware write can leave the
// camera unusable.
void WatchSigTerm(MainWidget* pMain)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_termPipe) != 0)
        return;
    QSocketNotifier* pNotifier = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, pMain);
    QObject::connect(pNotifier, &QSocketNotifier::activated, pMain, [pMain]() {
        char ch = 0;
        if (read(g_termPipe[0], &ch, 1) > 0)
            pMain->OnTerminateRequest();
    });
    struct sigaction sa = {};
    sa.sa_handler = OnSigTerm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    SideToolConfig config;
    config.strQmFile = QStringLiteral("DRUX_firmware_updater_en.qm");
    config.strIcon = QStringLiteral(":/JAS_Firmware_Updator/Resources/FirmUpdator.ico");
    return RunSideTool(argc, argv, config, []() -> QWidget* {
        MainWidget* pMain = new MainWidget(nullptr);
        WatchSigTerm(pMain);
        return pMain;
    });
}
