// A screenshot of the firmware updater's window as a user sees it, for a
// reviewer to look at (a tool, not a test), in the language given ("en" or
// "zh") at the font the program runs with, once its first scan has listed
// the build tree's cameras. Run by scripts/gallery inside scripts/netns.
#include "MainWidget.h"
#include "QProgramFont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTranslator>
#include <QtTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString strLang = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("en");
    const QString strDir = QCoreApplication::applicationDirPath();
    QProgramFont::Load(strDir);
    QTranslator own;
    QTranslator qt;
    if (strLang == QLatin1String("zh")) {
        if (!own.load(strDir + "/DRUX_firmware_updater_en.qm") || !qt.load(strDir + "/qt_zh_CN.qm"))
            return 1;
        QCoreApplication::installTranslator(&own);
        QCoreApplication::installTranslator(&qt);
    }
    MainWidget window(nullptr);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // An empty table is shot as it is.
    (void)QTest::qWaitFor(
        [&] {
            for (QAbstractItemView* v : window.findChildren<QAbstractItemView*>())
                if (v->model() && v->model()->rowCount() > 0)
                    return true;
            return false;
        },
        10000);
    QDir().mkpath(QStringLiteral(JAS_GALLERY_DIR));
    const QString strPath = QStringLiteral(JAS_GALLERY_DIR "/firmware_updater_%1.png").arg(strLang);
    const bool bSaved = window.grab().save(strPath);
    std::printf("%s %s\n", bSaved ? "wrote" : "could not write", qPrintable(strPath));
    return bSaved ? 0 : 1;
}
