// A side program for the start-up tests: runs the shared start-up with the
// lock folder given as first argument.
//   hold    keeps its window open until it is ended
//   report  prints one text of the firmware updater's catalogue and ends
// Further arguments are passed on as the program's own.

#include "SideToolStartup.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QString strLockDir = QString::fromLocal8Bit(argv[1]);
    const bool bHold = QByteArray(argv[2]) == "hold";
    std::vector<char*> args{argv[0]};
    for (int i = 3; i < argc; ++i)
        args.push_back(argv[i]);
    int nArgs = static_cast<int>(args.size());
    args.push_back(nullptr);

    SideToolConfig config;
    config.strQmFile = QStringLiteral("DRUX_firmware_updater_en.qm");
    config.lstLockDirs = QStringList{strLockDir};
    return RunSideTool(nArgs, args.data(), config, [bHold]() {
        QWidget* pWidget = new QWidget;
        pWidget->resize(200, 100);
        if (!bHold) {
            std::printf("%s\n", QCoreApplication::translate("QUpgradeThread", "Upgrading completed.").toUtf8().constData());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return pWidget;
    });
}
