// The built jas, started from a copy of its program directory: a start in
// Chinese without the program's catalogue, where Qt's plug-ins are looked
// for, and a start that ends as the user ends it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int nExit = -1;
    bool bCrashed = false;
    bool bFinished = false;
    QString strErr;
};

} // namespace

class TestJasStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void chineseWithoutCatalogueFails();
    void pluginsFromProgramDirectory();
    void cleanStartAndExit();

private:
    // Copies the program directory's program, libraries, catalogues and
    // settings; tests and their helpers stay behind.
    bool CopyProgramDir(const QString& strTo);
    void SetLanguage(int nLanguage);
    Run Start(const QStringList& extraEnv, const QString& strWorkDir, int nTimeoutMs);

    QScopedPointer<QTemporaryDir> m_pDir;
    QString m_strProgramDir;
};

bool TestJasStartup::CopyProgramDir(const QString& strTo)
{
    const QFileInfo program(QStringLiteral(JAS_PROGRAM));
    QDir from = program.dir();
    const QStringList names =
        from.entryList({QStringLiteral("jas"), QStringLiteral("*.so"), QStringLiteral("*.so.*"), QStringLiteral("*.qm"),
                        QStringLiteral("*.ini"), QStringLiteral("*.ttf")},
                       QDir::Files);
    if (!names.contains(QStringLiteral("jas")))
        return false;
    for (const QString& strName : names) {
        if (!QFile::copy(from.filePath(strName), strTo + QLatin1Char('/') + strName))
            return false;
    }
    return QFile::setPermissions(strTo + QStringLiteral("/jas"),
                                 QFile::permissions(program.filePath()) | QFileDevice::ExeOwner);
}

void TestJasStartup::SetLanguage(int nLanguage)
{
    QSettings settings(m_strProgramDir + QStringLiteral("/LangConfig.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Common/Language"), nLanguage);
}

Run TestJasStartup::Start(const QStringList& extraEnv, const QString& strWorkDir, int nTimeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_PLUGIN_PATH"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_pDir->path());
    for (const QString& strPair : extraEnv)
        env.insert(strPair.section(QLatin1Char('='), 0, 0), strPair.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(strWorkDir);
    process.setProgram(m_strProgramDir + QStringLiteral("/jas"));
    process.start();
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    run.bFinished = process.waitForFinished(nTimeoutMs);
    if (!run.bFinished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.nExit = process.exitCode();
    run.bCrashed = process.exitStatus() == QProcess::CrashExit;
    run.strErr = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

void TestJasStartup::init()
{
    m_pDir.reset(new QTemporaryDir());
    QVERIFY(m_pDir->isValid());
    m_strProgramDir = QDir(m_pDir->path()).canonicalPath() + QStringLiteral("/program");
    QVERIFY(QDir().mkpath(m_strProgramDir));
    QVERIFY(CopyProgramDir(m_strProgramDir));
}

void TestJasStartup::chineseWithoutCatalogueFails()
{
    // In Chinese the program's own catalogue is required: without it the
    // start ends at once, naming the file, before any window shows.
    QVERIFY(QFile::remove(m_strProgramDir + QStringLiteral("/VOVI_zu.qm")));
    SetLanguage(1);
    const Run run = Start({QStringLiteral("LD_PRELOAD=" JAS_STARTUP_DRIVER)}, m_pDir->path(), 60000);
    QVERIFY(run.bFinished);
    QVERIFY(!run.bCrashed);
    QCOMPARE(run.nExit, 1);
    QVERIFY2(run.strErr.contains(QStringLiteral("jas: start-up failed: cannot load the translation file ") +
                                 m_strProgramDir + QStringLiteral("/VOVI_zu.qm\n")),
             qPrintable(run.strErr));
    QVERIFY2(!run.strErr.contains(QStringLiteral("startup-driver: main window shown")), qPrintable(run.strErr));
}

void TestJasStartup::pluginsFromProgramDirectory()
{
    // Qt's plug-ins are looked for in the program directory's "plugins",
    // never in a "plugins" folder of the working directory.
    QVERIFY(QDir().mkpath(m_strProgramDir + QStringLiteral("/plugins/imageformats")));
    const QString strWork = QDir(m_pDir->path()).canonicalPath() + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(strWork + QStringLiteral("/plugins/imageformats")));
    const Run run = Start({QStringLiteral("LD_PRELOAD=" JAS_STARTUP_DRIVER), QStringLiteral("QT_DEBUG_PLUGINS=1")},
                          strWork, 120000);
    QVERIFY(run.bFinished);
    QCOMPARE(run.nExit, 0);
    QVERIFY2(run.strErr.contains(QStringLiteral("checking directory path \"") + m_strProgramDir +
                                 QStringLiteral("/plugins/")),
             qPrintable(run.strErr.left(4000)));
    QVERIFY2(!run.strErr.contains(QStringLiteral("checking directory path \"") + strWork),
             qPrintable(run.strErr.left(4000)));
}

void TestJasStartup::cleanStartAndExit()
{
    // English needs no catalogue of the program's own: the start goes on
    // without it. The window shows, the user closes it and confirms, and
    // the program ends with status 0 and nothing on standard error but
    // the driver's own lines, the font note and the offscreen platform's
    // notes on what it cannot do.
    QVERIFY(QFile::remove(m_strProgramDir + QStringLiteral("/VOVI_zu.qm")));
    SetLanguage(0);
    const Run run = Start({QStringLiteral("LD_PRELOAD=" JAS_STARTUP_DRIVER)}, m_pDir->path(), 120000);
    QVERIFY(run.bFinished);
    QVERIFY(!run.bCrashed);
    QCOMPARE(run.nExit, 0);
    QStringList lines = run.strErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(QStringLiteral("startup-driver: main window shown")), qPrintable(run.strErr));
    QVERIFY2(lines.contains(QStringLiteral("startup-driver: confirming the exit")), qPrintable(run.strErr));
    QStringList others;
    for (const QString& strLine : lines)
        if (!strLine.startsWith(QLatin1String("startup-driver: ")) &&
            !strLine.startsWith(QLatin1String("addApplicationFont ")) &&
            !strLine.startsWith(QLatin1String("This plugin does not support ")))
            others << strLine;
    QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestJasStartup)
#include "tst_JasStartup.moc"
