/*
 * Carries a small Qt tool from process start to exit. RunSideTool() first takes a file lock named
 * after the executable, then creates the application, chooses the language from LangConfig.ini and
 * the command line, and shows the main window centred until the event loop ends. The lock is tried
 * before any Qt application object exists, while the language and plug-in steps need that object
 * for the program's folder. The two translators are shared by all language changes.
 */
#include "SideToolStartup.h"

#include "QProgramFont.h"
#include "QRegularFile.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt keeps only a pointer to an installed translator, so both live at file scope and outlast every
// function that installs them.
QTranslator m_translator;
QTranslator m_translatorSystem;

namespace {

// The order is the order of preference: runSingleInstance() uses the first folder in which the
// lock file opens. A runtime folder that is not an absolute path is skipped.
QStringList DefaultLockDirs()
{
    QStringList dirs{QStringLiteral("/var/run")};
    // The user's runtime folder serves when /var/run is closed to the user.
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pszRuntime && pszRuntime[0] == '/')
        dirs << QString::fromLocal8Bit(pszRuntime);
    dirs << QStringLiteral("/run/user/%1").arg(getuid());
    return dirs;
}

// Opens the lock file without following a planted link; -1 with errno.
int OpenLockFile(const QByteArray& path)
{
    // The umask is set so that the file gets mode 0644 even if the process inherited a stricter
    // one; 077 would give 0600. It belongs to the whole process and is therefore put back at once.
    const mode_t oldMask = umask(022);
    const int fd = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    umask(oldMask);
    return fd;
}

} // namespace

QByteArray currentExeName()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf));
    // readlink() adds no terminating zero and cuts a long target silently, so a result that fills
    // the buffer counts as a failure.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof(buf)))
        return QByteArray();
    const QByteArray target(buf, static_cast<int>(n));
    const int slash = target.lastIndexOf('/');
    if (slash < 0)
        return QByteArray();
    return target.mid(slash + 1);
}

// Returns false when another process holds the lock. Without a program name, an open lock file or
// a written process number it ends the process instead of returning.
bool runSingleInstance(const QStringList& lstLockDirs)
{
    const QByteArray name = currentExeName();
    if (name.isEmpty())
        std::exit(1);

    const QStringList dirs = lstLockDirs.isEmpty() ? DefaultLockDirs() : lstLockDirs;
    int fd = -1;
    int openErr = 0;
    QByteArray path;
    for (const QString& dir : dirs) {
        path = QFile::encodeName(dir) + '/' + name + ".pid";
        fd = OpenLockFile(path);
        if (fd >= 0)
            break;
        openErr = errno;
    }
    if (fd < 0) {
        std::printf("Open file failed, error : %s", std::strerror(openErr));
        std::fflush(stdout);
        std::exit(1);
    }

    // A length of 0 locks the whole file, whatever its size, and F_SETLK fails at once instead of
    // waiting. Such a lock belongs to the process: closing any descriptor of this file in it would
    // release the lock.
    struct flock fl;
    std::memset(&fl, 0, sizeof(fl));
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (fcntl(fd, F_SETLK, &fl) < 0) {
        if (errno == EAGAIN || errno == EACCES) {
            std::printf("%s already locked, error: %s\n", path.constData(), std::strerror(errno));
            std::fflush(stdout);
            close(fd);
            return false;
        }
    }

    // Emptied only after the lock attempt, so a second start that finds the file locked leaves the
    // running instance's number in it.
    if (ftruncate(fd, 0) != 0) {
        // The write below reports what matters.
    }
    const QByteArray pid = QByteArray::number(static_cast<qlonglong>(getpid()));
    if (write(fd, pid.constData(), static_cast<size_t>(pid.size())) != pid.size()) {
        std::printf("Write file failed, file: %s, error: %s\n", path.constData(), std::strerror(errno));
        std::fflush(stdout);
        close(fd);
        std::exit(1);
    }
    // The descriptor stays open: the lock lasts as long as the process, and
    // the system drops it even after a crash.
    return true;
}

bool GetCurLanguageVersion(int& nLanguage)
{
    try {
        const QString strPath = QCoreApplication::applicationDirPath() + QStringLiteral("/LangConfig.ini");
        // QSettings would wait in open() forever on a FIFO in the file's place.
        if (!QRegularFile::IsRegularOrMissing(strPath)) {
            nLanguage = 0;
            return true;
        }
        QSettings settings(strPath, QSettings::IniFormat);
        bool bOk = false;
        // A missing entry gives 0, and so does text that is not a number.
        const int nValue = settings.value(QStringLiteral("Common/Language"), 0).toInt(&bOk);
        nLanguage = bOk ? nValue : 0;
        return true;
    } catch (...) {
        return false;
    }
}

// Language 1 installs both translators and 0 removes them; another value changes nothing that is
// installed. With bLoadBothAlways both files are loaded first, even for 0, so a missing one
// returns false before any switch. Otherwise the files are needed only for language 1.
bool SetLanguageVersion(int nLanguage, const SideToolConfig& config)
{
    const QString strDir = QCoreApplication::applicationDirPath();
    const QString strOwn = strDir + QLatin1Char('/') + config.strQmFile;
    const QString strQt = strDir + QStringLiteral("/qt_zh_CN.qm");

    if (config.bLoadBothAlways) {
        if (!m_translator.load(strOwn))
            return false;
        if (!m_translatorSystem.load(strQt))
            return false;
        if (nLanguage == 1) {
            QCoreApplication::installTranslator(&m_translator);
            QCoreApplication::installTranslator(&m_translatorSystem);
        } else if (nLanguage == 0) {
            QCoreApplication::removeTranslator(&m_translator);
            QCoreApplication::removeTranslator(&m_translatorSystem);
        }
        return true;
    }

    if (nLanguage == 1) {
        if (!m_translator.load(strOwn))
            return false;
        QCoreApplication::installTranslator(&m_translator);
        if (!m_translatorSystem.load(strQt))
            return false;
        QCoreApplication::installTranslator(&m_translatorSystem);
        return true;
    }
    if (nLanguage == 0) {
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::removeTranslator(&m_translatorSystem);
    }
    return true;
}

void InitializeCodec()
{
    // Plug-ins ship beside the program, wherever it is started from.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
}

int RunSideTool(int argc, char** argv, const SideToolConfig& config,
                const std::function<QWidget*()>& fnCreateMainWindow)
{
    if (!runSingleInstance(config.lstLockDirs)) {
        std::printf("Process is already running\n");
        std::fflush(stdout);
        return 1;
    }

    QApplication app(argc, argv);

    QProgramFont::Load(QCoreApplication::applicationDirPath());

    int nLanguage = 0;
    if (GetCurLanguageVersion(nLanguage))
        SetLanguageVersion(nLanguage, config);
    // Comes after the saved setting, so the argument wins; an unknown word leaves the saved
    // language in place.
    if (argc > 1) {
        if (std::strcmp(argv[1], "CH") == 0)
            SetLanguageVersion(1, config);
        else if (std::strcmp(argv[1], "ENG") == 0)
            SetLanguageVersion(0, config);
    }

    // The plug-in path is added before the icon is set, since Qt reads some image formats through
    // plug-ins.
    InitializeCodec();
    QApplication::setWindowIcon(QIcon(config.strIcon));

    QWidget* pMain = fnCreateMainWindow();
    if (!pMain)
        return 1;
    const QRect desk = QApplication::desktop()->geometry();
    // Half the spare space goes on each side: a window 300 wide on a desktop 1920 wide starts at x
    // = 810.
    pMain->move((desk.width() - pMain->width()) / 2, (desk.height() - pMain->height()) / 2);
    pMain->show();
    const int nRet = app.exec();
    // The window is deleted while app still exists, as widgets need the application object.
    delete pMain;
    return nRet;
}
