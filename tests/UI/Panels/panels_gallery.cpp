// Renders the message log, the embedded-information panel, every page of
// the options dialog and the about dialog into PNG files in the folder
// given as the only argument. Run offscreen; look at the pictures.
#include "QAboutDlg.h"
#include "QEmbededdedImgInfoWidget.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QMessageLogMngWidget.h"
#include "QOptionsWidget.h"
#include "QRadioButtonEx.h"
#include "QRecordingCfg.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// Showing the widget and running the event loop lets layouts and pending repaints settle,
// otherwise the picture could be taken at a size not yet laid out. The image format follows from
// the file suffix. A failed write is printed and returned, and the caller carries on with the next
// picture.
bool Save(QWidget& widget, const QString& strFile)
{
    widget.show();
    QCoreApplication::processEvents();
    const bool bOk = widget.grab().save(strFile);
    std::printf("%s %s\n", bOk ? "wrote" : "FAILED", qPrintable(strFile));
    return bOk;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Arguments are counted after QApplication has been built, because it removes the options it
    // handles itself, such as -platform, and adjusts argc.
    if (argc < 2) {
        std::fprintf(stderr, "usage: panels_gallery <folder> [zh]\n");
        return 2;
    }
    const QString strOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(strOut);
    QTranslator translator;
    // The translator goes in before the first panel is built, so captions set in constructors are
    // translated too. If the file cannot be loaded, the pictures are made with the source texts.
    if (argc > 2 && std::strcmp(argv[2], "zh") == 0 &&
        translator.load(QCoreApplication::applicationDirPath() + "/VOVI_zu.qm"))
        QCoreApplication::installTranslator(&translator);
    QTemporaryDir dir;
    // The store is pointed at a temporary folder before its first use, which keeps the settings of
    // a real installation out of the pictures and untouched by them.
    QLocalCfg::SetProgramDir(dir.path());
    QLocalCfg::Instance();
    QFunction::Instance();
    bool bOk = true;

    QMessageLogMngWidget log(nullptr);
    log.resize(420, 460);
    // The log panel has to exist before these calls, as it collects the lines while they are being
    // inserted. The third line carries markup to show that it is drawn as written.
    QFunction::Instance()->InsertMessageLog(MESSAGE_LOG_LEVEL_MESSAGE, "DRUX CAPTURE", "Camera opened.");
    QFunction::Instance()->InsertMessageLog(MESSAGE_LOG_LEVEL_WARNING, "DRUX CAPTURE",
                                            "Failed to save the image: the disk is full.");
    QFunction::Instance()->InsertMessageLog(MESSAGE_LOG_LEVEL_CRITICAL, "<b>Line 3</b>", "<i>markup stays</i> & as written");
    bOk &= Save(log, strOut + "/message_log.png");

    QEmbededdedImgInfoWidget embedded(nullptr);
    embedded.resize(360, 620);
    bOk &= Save(embedded, strOut + "/embedded_empty.png");
    _EMBEDDED_IMAGE_INFO_ info;
    // Fields not assigned below, such as the region offsets, are drawn as 0. The mask 0x1FF sets
    // bits 0 to 8, one for each of the nine rows, so no row is left with its placeholder.
    std::memset(&info, 0, sizeof(info));
    info.nSecondCount = 2;
    info.nCycleCount = 2257;
    info.nCycleOffset = 5752;
    info.fGain = 1.5f;
    info.fExposure = 5000.0f;
    info.fExposureFactor = 1.0f;
    info.nBrightness = 128;
    info.nWhiteBalanceRed = 1024;
    info.nWhiteBalanceGreen = 1000;
    info.nWhiteBalanceBlue = 1300;
    info.nFrameNumber = 4711;
    info.nLineInput = 133;
    info.nLineOutput = 2;
    info.nRoiWidth = 1280;
    info.nRoiHeight = 1024;
    embedded.OnEmbeddedImageInfo(info, 0x1FF);
    bOk &= Save(embedded, strOut + "/embedded_values.png");

    const char* const pages[] = {"general", "recording", "network", "buffer"};
    for (int i = 0; i < 4; ++i) {
        // A new dialog is built for each page, so no picture depends on what an earlier one left
        // behind. InitWidget has to succeed before a page is chosen, and a failure ends the
        // program with 1.
        QOptionsWidget options(nullptr, 0);
        if (!options.InitWidget(false, -1, false, 0))
            return 1;
        options.PageList()->setCurrentRow(i);
        bOk &= Save(options, strOut + QString("/options_%1.png").arg(pages[i]));
    }
    {
        QOptionsWidget options(nullptr, 0);
        if (!options.InitWidget(false, -1, false, 0))
            return 1;
        options.PageList()->setCurrentRow(1);
        options.RecordingPage()->findChild<QRadioButtonEx*>("CapturingRadio")->click();
        bOk &= Save(options, strOut + "/options_recording_capture.png");
    }
    {
        QOptionsWidget options(nullptr, 0);
        if (!options.InitWidget(true, -1, false, 0))
            return 1;
        bOk &= Save(options, strOut + "/options_while_recording.png");
    }
    QAboutDlg about(nullptr, 0);
    bOk &= Save(about, strOut + "/about.png");
    return bOk ? 0 : 1;
}
