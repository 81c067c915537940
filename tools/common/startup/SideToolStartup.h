#pragma once

// Start-up shared by the side programs (firmware updater, IP configurator):
// single-instance lock, application font, language, plug-in path, window
// icon, main window centred on the desktop, event loop.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <functional>

class QWidget;

// What differs between the side programs.
struct SideToolConfig {
    // Translation file of the program's own texts, in the program directory.
    QString strQmFile;
    // Window icon from the program's resources.
    QString strIcon;
    // true: both translation files must load before anything is installed
    // or removed, whatever the language (IP configurator). false: the
    // program's own file is installed even when Qt's is missing, and
    // English needs no file (firmware updater).
    bool bLoadBothAlways = false;
    // Folders tried in order for the lock file; empty: "/var/run", then the
    // user's runtime folder.
    QStringList lstLockDirs;
};

extern QTranslator m_translator;
extern QTranslator m_translatorSystem;

// Base name of the running executable; empty when it cannot be read.
QByteArray currentExeName();

// Takes the single-instance lock "<folder>/<executable>.pid" in the first
// folder of lstLockDirs (or the defaults) where the file can be opened, and
// keeps it for the life of the process. false when another process holds
// it. Ends the process with status 1 when no lock file can be opened or
// written, or the executable's name is unknown.
bool runSingleInstance(const QStringList& lstLockDirs = QStringList());

// "Common/Language" of LangConfig.ini in the program directory (0 when
// missing or not a number).
bool GetCurLanguageVersion(int& nLanguage);

// 1 Chinese: load and install the translators; 0 English: remove them.
bool SetLanguageVersion(int nLanguage, const SideToolConfig& config);

// Adds the program directory's "plugins" folder to Qt's library paths.
void InitializeCodec();

// The whole start-up: returns the exit status (1 when another copy runs).
int RunSideTool(int argc, char** argv, const SideToolConfig& config,
                const std::function<QWidget*()>& fnCreateMainWindow);
