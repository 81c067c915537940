// The firmware updater in Chinese, as "DRUX_Firmware_Update CH" starts it (its own
// catalogue and Qt's): the main window and the split-package dialog are walked,
// and no English text may be left in their labels, buttons, titles or
// table headers.
#include "SideToolTextsTest.h"
#include "MainWidget.h"
#include "QSplitPacketDialog.h"

#include <QtTest>

class TestFirmwareUpdateChinese : public SideToolTextsTest
{
    Q_OBJECT

public:
    TestFirmwareUpdateChinese() : SideToolTextsTest(QStringLiteral("DRUX_firmware_updater_en.qm"), "split-package dialog") {}

protected:
    QWidget* NewWindow(bool bMain) override
    {
        if (bMain)
            return new MainWidget(nullptr);
        return new QSplitPacketDialog(nullptr); // builds itself, as the window opens it
    }
};

QTEST_MAIN(TestFirmwareUpdateChinese)
#include "tst_FirmwareUpdateChinese.moc"
