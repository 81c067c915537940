// DRUX_IP_Config: lists the GigE cameras and gives one a new IP
// configuration, address and user ID. The only argument is the language,
// "ENG" or "CH".

#include "MainWidget.h"
#include "SideToolStartup.h"

int main(int argc, char** argv)
{
    SideToolConfig config;
    config.strQmFile = QStringLiteral("DRUX_ip_configurator_en.qm");
    config.strIcon = QStringLiteral(":/JAS_Ip_Configrator/Resources/IPConfig.ico");
    // Both translation files must load before the language changes at all.
    config.bLoadBothAlways = true;
    return RunSideTool(argc, argv, config, []() -> QWidget* { return new MainWidget(nullptr); });
}
