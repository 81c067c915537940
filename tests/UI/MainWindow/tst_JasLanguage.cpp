// The main program's language alone: the stored index read at start, both
// catalogues installed or neither, and the user's switches stored.
#include "MainWindowTestKit.h"

#include "QJasLanguage.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A text of the program's catalogue and one of Qt's own.
QString ProgramText()
{
    // Goes through whatever translators are installed in the application at the moment of the
    // call, so the result is the source text "File" until a catalogue is installed.
    return QCoreApplication::translate("QJasMainWindow", "File");
}

QString QtText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class TestJasLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsInTheStoredLanguage_data();
    void startsInTheStoredLanguage();
    void switchesAreStored();

private:
    // A folder with the named catalogues of the build.
    QString CatalogueDir(const QStringList& listFiles);

    QTemporaryDir m_dir;
    QString m_strCfgDir;
    QString m_strChineseProgramText;
    QString m_strChineseQtText;
};

void TestJasLanguage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_strCfgDir = m_dir.path() + QStringLiteral("/cfg");
    // These two translators are loaded but not installed: the expected Chinese texts come straight
    // from the files, while ProgramText() and QtText() still give English.
    QTranslator app;
    QTranslator qt;
    QVERIFY(app.load(QCoreApplication::applicationDirPath() + QStringLiteral("/VOVI_zu.qm")));
    QVERIFY(qt.load(QCoreApplication::applicationDirPath() + QStringLiteral("/qt_zh_CN.qm")));
    m_strChineseProgramText = app.translate("QJasMainWindow", "File");
    m_strChineseQtText = qt.translate("QPlatformTheme", "Cancel");
    // A catalogue without the entry gives an empty text, and one that repeats the source could not
    // be told from English; either would make the later comparisons meaningless.
    QVERIFY(!m_strChineseProgramText.isEmpty() && m_strChineseProgramText != ProgramText());
    QVERIFY(!m_strChineseQtText.isEmpty() && m_strChineseQtText != QtText());
}

void TestJasLanguage::init()
{
    // Runs before each data row too, so an index stored by one row cannot decide the language of
    // the next.
    QDir(m_strCfgDir).removeRecursively();
    QVERIFY(QDir().mkpath(m_strCfgDir));
    UseSettingsFolder(m_strCfgDir);
}

void TestJasLanguage::cleanup()
{
    // Released here, before the next init() deletes the folder the settings were taken from.
    QLocalCfg::ReleaseInstance();
}

QString TestJasLanguage::CatalogueDir(const QStringList& listFiles)
{
    // The folder is named after the list, so {"VOVI_zu.qm"} gives "qm-VOVI_zu.qm" and different
    // sets do not mix: a catalogue left out of the list stays missing.
    const QString strDir = m_dir.path() + QStringLiteral("/qm-") + listFiles.join(QLatin1Char('-'));
    QDir().mkpath(strDir);
    const QDir build(QCoreApplication::applicationDirPath());
    QStringList listCopies = listFiles;
    // Qt's catalogue only names the catalogues of its modules beside it.
    if (listFiles.contains(QStringLiteral("qt_zh_CN.qm")))
        listCopies << build.entryList({QStringLiteral("qt?*_zh_CN.qm")}, QDir::Files);
    // QFile::copy does not overwrite, so a second call with the same list simply keeps the copies
    // already there.
    for (const QString& strFile : listCopies)
        QFile::copy(build.filePath(strFile), strDir + QLatin1Char('/') + strFile);
    return strDir;
}

void TestJasLanguage::startsInTheStoredLanguage_data()
{
    QTest::addColumn<int>("nStored");
    QTest::addColumn<QStringList>("listCatalogues");
    QTest::addColumn<bool>("bOk");
    QTest::addColumn<int>("nIndex");
    QTest::addColumn<QString>("strErrorNames");
    const QStringList both{QStringLiteral("VOVI_zu.qm"), QStringLiteral("qt_zh_CN.qm")};
    QTest::newRow("0: English") << 0 << both << true << 0 << QString();
    QTest::newRow("1: Chinese") << 1 << both << true << 1 << QString();
    // An index other than 0 and 1 is no error: Init() succeeds, Index() gives 0, and the file must
    // still hold 2 afterwards.
    QTest::newRow("2: starts in English") << 2 << both << true << 0 << QString();
    QTest::newRow("1, program catalogue missing") << 1 << QStringList{QStringLiteral("qt_zh_CN.qm")} << false << 0
                                                  << QStringLiteral("VOVI_zu.qm");
    QTest::newRow("1, Qt catalogue missing") << 1 << QStringList{QStringLiteral("VOVI_zu.qm")} << false << 0
                                             << QStringLiteral("qt_zh_CN.qm");
}

void TestJasLanguage::startsInTheStoredLanguage()
{
    QFETCH(int, nStored);
    QFETCH(QStringList, listCatalogues);
    QFETCH(bool, bOk);
    QFETCH(int, nIndex);
    QFETCH(QString, strErrorNames);
    // Has to be in the file before Init(), which takes the starting language from it.
    WriteIni(m_strCfgDir + QStringLiteral("/LangConfig.ini"), QStringLiteral("Common/Language"), nStored);
    QJasLanguage language;
    QString strError;
    QCOMPARE(language.Init(CatalogueDir(listCatalogues), strError), bOk);
    QCOMPARE(language.Index(), nIndex);
    if (bOk)
        QVERIFY2(strError.isEmpty(), qPrintable(strError));
    else
        QVERIFY2(strError.contains(strErrorNames), qPrintable(strError));
    // Both catalogues or neither.
    const bool bChinese = nIndex == 1;
    // Compares two truths, so an English row fails if the Chinese text appears. With one catalogue
    // missing both lines expect false, which catches the other one being left installed.
    QCOMPARE(ProgramText() == m_strChineseProgramText, bChinese);
    QCOMPARE(QtText() == m_strChineseQtText, bChinese);
    // Starting never rewrites the stored index.
    QCOMPARE(ReadIni(m_strCfgDir + QStringLiteral("/LangConfig.ini"), QStringLiteral("Common/Language")).toInt(),
             nStored);
}

void TestJasLanguage::switchesAreStored()
{
    const QString strIni = m_strCfgDir + QStringLiteral("/LangConfig.ini");
    QJasLanguage language;
    QString strError;
    // No index has been written to the emptied folder, so the test starts in English.
    QVERIFY(language.Init(CatalogueDir({QStringLiteral("VOVI_zu.qm"), QStringLiteral("qt_zh_CN.qm")}), strError));

    // Without both catalogues the switch changes nothing.
    QVERIFY(!language.SwitchToChinese(CatalogueDir({QStringLiteral("VOVI_zu.qm")})));
    QCOMPARE(language.Index(), 0);
    QCOMPARE(ProgramText(), QStringLiteral("File"));
    // A missing value converts to 0 as well: this shows that the refused switch did not store 1.
    QCOMPARE(ReadIni(strIni, QStringLiteral("Common/Language")).toInt(), 0);

    // The build folder holds both catalogues, as initTestCase() has loaded them from there.
    QVERIFY(language.SwitchToChinese(QCoreApplication::applicationDirPath()));
    QCOMPARE(language.Index(), 1);
    QCOMPARE(ProgramText(), m_strChineseProgramText);
    QCOMPARE(QtText(), m_strChineseQtText);
    QCOMPARE(ReadIni(strIni, QStringLiteral("Common/Language")).toInt(), 1);

    language.SwitchToEnglish();
    QCOMPARE(language.Index(), 0);
    QCOMPARE(ProgramText(), QStringLiteral("File"));
    QCOMPARE(QtText(), QStringLiteral("Cancel"));
    QCOMPARE(ReadIni(strIni, QStringLiteral("Common/Language")).toInt(), 0);
}

// Translating needs just a QCoreApplication, so this test runs without a display.
QTEST_GUILESS_MAIN(TestJasLanguage)
#include "tst_JasLanguage.moc"
