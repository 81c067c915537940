// The IP configurator in Chinese, as "DRUX_IP_Config CH" starts it (its own
// catalogue and Qt's): the main window and the Modify IP dialog are walked,
// and no English text may be left in their labels, buttons, titles or
// table headers.
#include "SideToolTextsTest.h"
#include "MainWidget.h"
#include "QSetIpAddrDlg.h"

#include <QSettings>
#include <QtTest>

class TestIPConfigChinese : public SideToolTextsTest
{
    Q_OBJECT

public:
    TestIPConfigChinese() : SideToolTextsTest(QStringLiteral("DRUX_ip_configurator_en.qm"), "Modify IP dialog") {}

protected:
    QWidget* NewWindow(bool bMain) override
    {
        if (bMain)
            return new MainWidget(nullptr);
        return new QSetIpAddrDlg(nullptr);
    }

    // The selected camera's name, model and serial are its own data.
    QStringList CameraData() override
    {
        QStringList data;
        QSettings ini(QCoreApplication::applicationDirPath() + "/ZiDovuzoRidavaz.ini", QSettings::IniFormat);
        for (const QString& group : ini.childGroups())
            for (const char* key : {"ModelName", "Serial", "UserName"})
                data << ini.value(group + '/' + key).toString();
        return data;
    }
};

QTEST_MAIN(TestIPConfigChinese)
#include "tst_IPConfigChinese.moc"
