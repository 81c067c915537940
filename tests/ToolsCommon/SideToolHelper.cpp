// A side program for the start-up tests: runs the shared start-up with the
// lock folder given as first argument, so the tests never meet a real
// running instance. Built once as each side program (SIDETOOL_IPCONFIG: the
// IP configurator, otherwise the firmware updater).
//   hold    keeps its window open until it is ended
//   report  prints one text of the program's catalogue and ends (the
//           configurator: its window title in the chosen language)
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
#ifdef SIDETOOL_IPCONFIG
    config.strQmFile = QStringLiteral("DRUX_ip_configurator_en.qm");
    config.bLoadBothAlways = true;
#else
    config.strQmFile = QStringLiteral("DRUX_firmware_updater_en.qm");
#endif
    config.lstLockDirs = QStringList{strLockDir};
    return RunSideTool(nArgs, args.data(), config, [bHold]() {
        QWidget* pWidget = new QWidget;
        pWidget->resize(200, 100);
        if (!bHold) {
#ifdef SIDETOOL_IPCONFIG
            const QString strText = QCoreApplication::translate("MainWidget", "IP Configurator");
#else
            const QString strText = QCoreApplication::translate("QUpgradeThread", "Upgrading completed.");
#endif
            std::printf("%s\n", strText.toUtf8().constData());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return pWidget;
    });
}
