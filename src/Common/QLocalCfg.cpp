/*
 * Holds the program's options in memory behind one mutex and keeps them in two INI files, the
 * language in a file of its own. The first Instance() call picks the directory, loads both files
 * and then publishes the store; ReleaseInstance() destroys it, and the destructor writes both
 * files back. Getters and setters work on memory alone, except that setting the language also
 * saves it at once. GetValues() and SetValues() move the whole option set under a single lock.
 * Numeric ranges are applied while loading, not in the setters.
 */
#include "QLocalCfg.h"

#include "QRegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <mutex>
#include <new>

// Set after loading has finished, so a non-null pointer leads to a filled store.
std::atomic<QLocalCfg*> QLocalCfg::ms_pLocalCfg{nullptr};

namespace {

// Texts leave the store as copies of their own, so that a reader on another
// thread never shares string data with a value the GUI thread replaces.
QString DetachedCopy(const QString& str)
{
    // Builds the string from its characters, which allocates new data; plain copying of a QString
    // would share the buffer and just raise its reference count.
    return QString(str.constData(), str.size());
}

// Counts and qualities come back within the range their control in the
// Options dialog allows: the file is the user's to edit, and the cameras use
// these values directly (a buffer count of 2^31 would be allocated as such).
// An integer beyond 64 bits still lands at the end it lies beyond; a text
// that is no number reads as 0 first, as for every other integer option.
int ReadCount(const QSettings& settings, const QString& strKey, int nDefault, int nMin, int nMax)
{
    // The default stands in for a missing key only. A key with unreadable text gives 0 and is then
    // raised to nMin: VideoQuality=abc becomes 1, not 40.
    const QVariant value = settings.value(strKey, QVariant(nDefault));
    bool bOk = false;
    // bOk is false both for text that is no number and for an integer beyond 64 bits; the block
    // below tells the two apart.
    qlonglong nValue = value.toLongLong(&bOk);
    if (!bOk) {
        const QString str = value.toString().trimmed();
        const int nSign = str.startsWith(QLatin1Char('-')) || str.startsWith(QLatin1Char('+')) ? 1 : 0;
        // Empty text or a lone sign has no digits and so counts as no number.
        bool bDigits = str.size() > nSign;
        for (int i = nSign; bDigits && i < str.size(); ++i)
            bDigits = str.at(i) >= QLatin1Char('0') && str.at(i) <= QLatin1Char('9');
        // Twenty nines become LLONG_MAX and end at nMax; with a minus sign they become LLONG_MIN
        // and end at nMin.
        nValue = !bDigits ? 0 : str.startsWith(QLatin1Char('-')) ? LLONG_MIN : LLONG_MAX;
    }
    // Bounded in 64 bits before the cast: 4294967297 with a maximum of 30 gives 30, whereas
    // casting first would leave 1.
    return static_cast<int>(qBound<qlonglong>(nMin, nValue, nMax));
}

// Same rule as for counts: a missing key takes the default, text that is no number reads as 0.
// With limits 1 and 99, 0 gives 1 and 120 gives 99.
float ReadSpeed(const QSettings& settings, const QString& strKey, float fDefault, float fMin, float fMax)
{
    float fValue = settings.value(strKey, QVariant(fDefault)).toFloat();
    // NaN fails every ordered comparison, so it is replaced by 0 first and then ends at fMin,
    // however qBound compares.
    if (std::isnan(fValue))
        fValue = 0.0f;
    return qBound(fMin, fValue, fMax);
}

} // namespace
// Empty means that Instance() uses the directory of the executable.
QString QLocalCfg::ms_strProgramDir;

// Stores the directory and reads nothing; Instance() does the loading, so an object made elsewhere
// would hold defaults and write those out when destroyed.
QLocalCfg::QLocalCfg(const QString& strDir)
    : QObject(nullptr)
    , m_strDir(strDir)
{
}

// Last chance to save: changes made through the setters since the last save reach the disk here. A
// failed save cannot be reported from a destructor.
QLocalCfg::~QLocalCfg()
{
    SaveDataToIniFile();
    SaveLangDataToIniFile();
}

QLocalCfg* QLocalCfg::Instance()
{
    QLocalCfg* p = ms_pLocalCfg.load();
    if (p)
        return p;
    // First callers on several threads make one store: a second one would
    // load the files beside it and write them again when it goes. Creation
    // is serialised; every later call reads the pointer without a lock.
    static std::mutex s_createLock;
    std::lock_guard<std::mutex> lock(s_createLock);
    // Checked again under the lock, as another thread may have finished creating the store while
    // this one waited.
    p = ms_pLocalCfg.load();
    if (p)
        return p;
    // applicationDirPath() needs a QCoreApplication object to exist, unless SetProgramDir() was
    // given a directory.
    const QString strDir = ms_strProgramDir.isEmpty() ? QCoreApplication::applicationDirPath() : ms_strProgramDir;
    p = new (std::nothrow) QLocalCfg(strDir);
    if (!p)
        return nullptr;
    // Both files are read before the pointer is stored. Publishing earlier would let a thread on
    // the path without a lock read defaults.
    p->LoadDataFromIniFile();
    p->LoadLangDataFromInitFile();
    ms_pLocalCfg.store(p);
    return p;
}

void QLocalCfg::ReleaseInstance()
{
    // Clears the pointer first, then deletes, which writes the files. Pointers obtained earlier
    // from Instance() are dangling afterwards, so other threads must have stopped using the store.
    delete ms_pLocalCfg.exchange(nullptr);
}

// Works for a store that is yet to be made; an existing one keeps the directory it was built with.
// The text has no lock, so set it before other threads may call Instance().
void QLocalCfg::SetProgramDir(const QString& strDir)
{
    ms_strProgramDir = strDir;
}

QString QLocalCfg::LocalConfigPath() const
{
    // Read without the lock: m_strDir is set in the constructor and not changed afterwards.
    return m_strDir + QStringLiteral("/LocalConfig.ini");
}

QString QLocalCfg::LangConfigPath() const
{
    return m_strDir + QStringLiteral("/LangConfig.ini");
}

// Returns true after reading, also when the file is missing and the fallbacks below apply. False
// means that something other than a regular file stands in its place.
bool QLocalCfg::LoadDataFromIniFile()
{
    const QString strPath = LocalConfigPath();
    // Only a regular file is read: QSettings would wait in open() forever on
    // a FIFO in its place. Anything else leaves the defaults.
    if (!QRegularFile::IsRegularOrMissing(strPath, false)) {
        std::lock_guard<std::mutex> lock(m_lock);
        // An output folder that is already set is kept. mkpath also creates missing parent
        // directories and succeeds when the folder exists.
        if (m_strDataOutputFolder.isEmpty()) {
            m_strDataOutputFolder = m_strDir + QStringLiteral("/Data");
            QDir().mkpath(m_strDataOutputFolder);
        }
        return !QFileInfo::exists(strPath);
    }

    // Opened before the lock is taken, so that getters on other threads do not wait for the file.
    QSettings settings(strPath, QSettings::IniFormat);
    std::lock_guard<std::mutex> lock(m_lock);
    m_strRemoteCamIP = settings.value(QStringLiteral("AddCamera/IP"), QVariant(QStringLiteral("0.0.0.0"))).toString();
    // QSettings reserves the plain [General] section for keys without a group, so this group
    // stands in the file as [%General].
    m_nUserLevel = settings.value(QStringLiteral("General/UserLevel"), QVariant(0)).toInt();
    m_bAutoScanNewDev = settings.value(QStringLiteral("General/AutoScanNewDev"), QVariant(false)).toBool();
    m_nSaveMode = settings.value(QStringLiteral("Recording/SaveMode"), QVariant(0)).toInt();
    m_strDataOutputFolder = settings.value(QStringLiteral("Recording/OutputFolder"), QVariant(QString())).toString();
    // The key's spelling is part of the file format. It has to match the one used for saving, and
    // correcting it would lose the setting in existing files.
    m_nRecdingVideoFormat = settings.value(QStringLiteral("Recording/RecdingVedioFormat"), QVariant(0)).toInt();
    m_nVideoQualityType = settings.value(QStringLiteral("Recording/VideoQualityType"), QVariant(0)).toInt();
    // Default 40, kept within 1 to 100: a stored 250 loads as 100.
    m_nVideoQuality = ReadCount(settings, QStringLiteral("Recording/VideoQuality"), 40, 1, 100);
    m_bEnableFixedPlaybackSpeed = settings.value(QStringLiteral("Recording/EnableSetFixedPlaybackSpeed"), QVariant(false)).toBool();
    // Fractions survive loading: 29.97 stays 29.97 in memory, though the getter returns a whole
    // number.
    m_fFixedPlaybackSpeed = ReadSpeed(settings, QStringLiteral("Recording/FixedPlaybackSpeed"), 25.0f, 1.0f, 99.0f);
    m_nImgSaveFormat = settings.value(QStringLiteral("Recording/ImgFormat"), QVariant(1)).toInt();
    m_nImgQualityType = settings.value(QStringLiteral("Recording/ImgQualityType"), QVariant(0)).toInt();
    m_nImgQuality = ReadCount(settings, QStringLiteral("Recording/ImgQuality"), 40, 1, 100);
    m_nImgSaveMode = settings.value(QStringLiteral("Recording/ImgSaveMode"), QVariant(0)).toInt();
    m_nImgSaveSpanFrames = ReadCount(settings, QStringLiteral("Recording/ImgSaveSpanFrames"), 1, 1, 10000);
    m_bImgSaveFixedFrames = settings.value(QStringLiteral("Recording/ImgSaveFixedFrames"), QVariant(false)).toBool();
    m_nImgSaveFixedFramesNum = ReadCount(settings, QStringLiteral("Recording/ImgSaveFixedFramesNum"), 1000, 1, 100000);
    m_nImgSaveSpanTime = ReadCount(settings, QStringLiteral("Recording/ImgSaveSpanTime"), 1, 1, 60);
    m_nImgSaveSpanTimeUnit = settings.value(QStringLiteral("Recording/ImgSaveSpanTimeUnit"), QVariant(1)).toInt();
    m_bImgSaveFixedTime = settings.value(QStringLiteral("Recording/ImgSaveFixedTime"), QVariant(false)).toBool();
    m_nImgSaveFixedTimeNum = ReadCount(settings, QStringLiteral("Recording/ImgSaveFixedTimeNum"), 5, 1, 60);
    m_nImgSaveFixedTimeUnit = settings.value(QStringLiteral("Recording/ImgSaveFixedTimeUnit"), QVariant(2)).toInt();
    m_strImgSavePreFileName = settings.value(QStringLiteral("Recording/ImgSavePreFileName"), QVariant(QString())).toString();
    m_nImgSaveFileNameIndexType = settings.value(QStringLiteral("Recording/ImgSaveFileNameIndex"), QVariant(0)).toInt();
    m_bAutoCheckNetwork = settings.value(QStringLiteral("NetWorkCfg/AutoCheckNetwork"), QVariant(true)).toBool();
    m_bAutoCheckThrowFrame = settings.value(QStringLiteral("NetWorkCfg/AutoLostPacketConfig"), QVariant(true)).toBool();
    // Default 6, at most 30; a larger number in the file cannot lead to more buffers than that.
    m_nSDKBufferSize = ReadCount(settings, QStringLiteral("Buffers/SDKBufferSize"), 6, 1, 30);
    m_nImgSaveBufferSize = ReadCount(settings, QStringLiteral("Buffers/ImgSaveBufferSize"), 3, 1, 200);
    m_nViewShowFlage = settings.value(QStringLiteral("View/ViewShowFlage"), QVariant(7)).toInt();
    m_nStatusShowFlage = settings.value(QStringLiteral("View/StatusShowFlage"), QVariant(79)).toInt();
    // A missing key reads as true, which is how a first start is recognised.
    m_bFirstStartClient = settings.value(QStringLiteral("Common/FirstStartClient"), QVariant(true)).toBool();
    m_nRenderEngine = settings.value(QStringLiteral("Common/RenderEngine"), QVariant(0)).toInt();
    return true;
}

// Writes the whole option set, not just changed values. Returns false when the path is not
// acceptable or the commit failed; the values in memory are unaffected either way.
bool QLocalCfg::SaveDataToIniFile()
{
    if (!QRegularFile::IsRegularOrMissing(LocalConfigPath()))
        return false;
    QSettings settings(LocalConfigPath(), QSettings::IniFormat);
    // A unique_lock, so that it can be released before the disk is written. Holding it over the
    // setValue calls makes the file one consistent set, with no SetValues() falling in between.
    std::unique_lock<std::mutex> lock(m_lock);
    settings.setValue(QStringLiteral("AddCamera/IP"), m_strRemoteCamIP);
    settings.setValue(QStringLiteral("General/UserLevel"), m_nUserLevel);
    settings.setValue(QStringLiteral("General/AutoScanNewDev"), m_bAutoScanNewDev);
    settings.setValue(QStringLiteral("Recording/SaveMode"), m_nSaveMode);
    settings.setValue(QStringLiteral("Recording/OutputFolder"), m_strDataOutputFolder);
    settings.setValue(QStringLiteral("Recording/RecdingVedioFormat"), m_nRecdingVideoFormat);
    settings.setValue(QStringLiteral("Recording/VideoQualityType"), m_nVideoQualityType);
    settings.setValue(QStringLiteral("Recording/VideoQuality"), m_nVideoQuality);
    settings.setValue(QStringLiteral("Recording/EnableSetFixedPlaybackSpeed"), m_bEnableFixedPlaybackSpeed);
    settings.setValue(QStringLiteral("Recording/FixedPlaybackSpeed"), m_fFixedPlaybackSpeed);
    settings.setValue(QStringLiteral("Recording/ImgFormat"), m_nImgSaveFormat);
    settings.setValue(QStringLiteral("Recording/ImgQualityType"), m_nImgQualityType);
    settings.setValue(QStringLiteral("Recording/ImgQuality"), m_nImgQuality);
    settings.setValue(QStringLiteral("Recording/ImgSaveMode"), m_nImgSaveMode);
    settings.setValue(QStringLiteral("Recording/ImgSaveSpanFrames"), m_nImgSaveSpanFrames);
    settings.setValue(QStringLiteral("Recording/ImgSaveFixedFrames"), m_bImgSaveFixedFrames);
    settings.setValue(QStringLiteral("Recording/ImgSaveFixedFramesNum"), m_nImgSaveFixedFramesNum);
    settings.setValue(QStringLiteral("Recording/ImgSaveSpanTime"), m_nImgSaveSpanTime);
    settings.setValue(QStringLiteral("Recording/ImgSaveSpanTimeUnit"), m_nImgSaveSpanTimeUnit);
    settings.setValue(QStringLiteral("Recording/ImgSaveFixedTime"), m_bImgSaveFixedTime);
    settings.setValue(QStringLiteral("Recording/ImgSaveFixedTimeNum"), m_nImgSaveFixedTimeNum);
    settings.setValue(QStringLiteral("Recording/ImgSaveFixedTimeUnit"), m_nImgSaveFixedTimeUnit);
    settings.setValue(QStringLiteral("Recording/ImgSavePreFileName"), m_strImgSavePreFileName);
    settings.setValue(QStringLiteral("Recording/ImgSaveFileNameIndex"), m_nImgSaveFileNameIndexType);
    settings.setValue(QStringLiteral("NetWorkCfg/AutoCheckNetwork"), m_bAutoCheckNetwork);
    settings.setValue(QStringLiteral("NetWorkCfg/AutoLostPacketConfig"), m_bAutoCheckThrowFrame);
    settings.setValue(QStringLiteral("Buffers/SDKBufferSize"), m_nSDKBufferSize);
    settings.setValue(QStringLiteral("Buffers/ImgSaveBufferSize"), m_nImgSaveBufferSize);
    settings.setValue(QStringLiteral("View/ViewShowFlage"), m_nViewShowFlage);
    settings.setValue(QStringLiteral("View/StatusShowFlage"), m_nStatusShowFlage);
    // Writes false instead of the member, so the next run is no longer a first start while
    // IsFirstStartClient() keeps its answer for this one.
    settings.setValue(QStringLiteral("Common/FirstStartClient"), false);
    settings.setValue(QStringLiteral("Common/RenderEngine"), m_nRenderEngine);
    // From here on the values sit in the QSettings object, so readers need not wait for the disk.
    lock.unlock();
    // QSettings writes through a save file and reports a failed commit only
    // in its status.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Predicts from permissions whether a save could work, without writing. A missing file counts as
// writable when its directory is.
bool QLocalCfg::CanWriteFile(const QString& strPath)
{
    const QFileInfo info(strPath);
    // absolutePath() turns a relative path into a real directory, and encodeName gives the byte
    // form that access() takes.
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    // Saves write a new file beside the old one and rename it over it: the
    // directory must take a new entry, and what stands in the file's place
    // must be a file that may be replaced.
    if (access(dir.constData(), W_OK | X_OK) != 0)
        return false;
    if (!info.exists())
        return true;
    // A directory or other special entry in the file's place fails isFile().
    return info.isFile() && access(QFile::encodeName(strPath).constData(), W_OK) == 0;
}

// Empty when both files can be saved, otherwise the paths concerned. It describes the moment of
// the call: permissions may change before the next save, whose own result still counts.
QStringList QLocalCfg::UnwritableFiles() const
{
    QStringList files;
    for (const QString& strPath : {LocalConfigPath(), LangConfigPath()}) {
        if (!CanWriteFile(strPath))
            files << strPath;
    }
    return files;
}

// Follows the same return rule as the main options. If the file is refused, the language keeps the
// value it had.
bool QLocalCfg::LoadLangDataFromInitFile()
{
    const QString strPath = LangConfigPath();
    if (!QRegularFile::IsRegularOrMissing(strPath, false))
        return !QFileInfo::exists(strPath);
    QSettings settings(strPath, QSettings::IniFormat);
    std::lock_guard<std::mutex> lock(m_lock);
    m_nLanguageVersion = settings.value(QStringLiteral("Common/Language"), QVariant(0)).toInt();
    return true;
}

QLocalCfgValues QLocalCfg::GetValues() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Copies just the QLocalCfgValues part of the store, not the mutex or the QObject. The texts
    // still share data at this point and are replaced below while the lock is held.
    QLocalCfgValues values = *this;
    // Texts leave as copies of their own, as from the getters.
    values.m_strRemoteCamIP = DetachedCopy(m_strRemoteCamIP);
    values.m_strDataOutputFolder = DetachedCopy(m_strDataOutputFolder);
    values.m_strImgSavePreFileName = DetachedCopy(m_strImgSavePreFileName);
    return values;
}

// Replaces the whole option set in one step, so a reader sees either the old set or the new one.
// Nothing is written to disk, and ranges are not checked.
void QLocalCfg::SetValues(const QLocalCfgValues& values)
{
    std::lock_guard<std::mutex> lock(m_lock);
    static_cast<QLocalCfgValues&>(*this) = values;
}

bool QLocalCfg::SaveLangDataToIniFile()
{
    if (!QRegularFile::IsRegularOrMissing(LangConfigPath()))
        return false;
    QSettings settings(LangConfigPath(), QSettings::IniFormat);
    {
        // The inner block ends the lock before sync(), so the disk write does not hold up other
        // threads.
        std::lock_guard<std::mutex> lock(m_lock);
        settings.setValue(QStringLiteral("Common/Language"), m_nLanguageVersion);
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// The getters lock even for a single int: reading it while a setter writes on another thread would
// be a data race.
int QLocalCfg::GetLanguageVersion() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nLanguageVersion;
}

void QLocalCfg::SetLanguageVersion(int nValue)
{
    {
        // The block must end before the save below, which locks the same mutex; std::mutex is not
        // recursive, so keeping it would deadlock.
        std::lock_guard<std::mutex> lock(m_lock);
        m_nLanguageVersion = nValue;
    }
    // The result is not passed on. After a failure the new language still applies in memory, and
    // the destructor tries to save it again.
    SaveLangDataToIniFile();
}

QString QLocalCfg::GetRemoteCamIP() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return DetachedCopy(m_strRemoteCamIP);
}

// Takes the text as given, without testing that it is an address. Like the other plain setters it
// changes memory, and the file follows with the next save.
void QLocalCfg::SetRemoteCamIP(const QString& strValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_strRemoteCamIP = strValue;
}

int QLocalCfg::GetUserLevel() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nUserLevel;
}

void QLocalCfg::SetUserLevel(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nUserLevel = nValue;
}

bool QLocalCfg::GetAutoScanNewDev() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bAutoScanNewDev;
}

void QLocalCfg::SetAutoScanNewDev(bool bValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bAutoScanNewDev = bValue;
}

int QLocalCfg::GetSaveMode() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nSaveMode;
}

void QLocalCfg::SetSaveMode(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nSaveMode = nValue;
}

QString QLocalCfg::GetDataOutputFolder() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return DetachedCopy(m_strDataOutputFolder);
}

// Stores the path and does not create the folder.
void QLocalCfg::SetDataOutputFolder(const QString& strValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_strDataOutputFolder = strValue;
}

int QLocalCfg::GetRecdingVideoFormat() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nRecdingVideoFormat;
}

void QLocalCfg::SetRecdingVideoFormat(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nRecdingVideoFormat = nValue;
}

int QLocalCfg::GetVideoQualityType() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nVideoQualityType;
}

void QLocalCfg::SetVideoQualityType(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nVideoQualityType = nValue;
}

int QLocalCfg::GetVideoQuality() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nVideoQuality;
}

// The caller supplies a value within 1 to 100; that range is applied when the file is next loaded,
// not here.
void QLocalCfg::SetVideoQuality(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nVideoQuality = nValue;
}

bool QLocalCfg::GetIsEnableFixedPlaybackSpeed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bEnableFixedPlaybackSpeed;
}

// Switches the fixed speed on or off without touching the stored speed, which is there again when
// switched back on.
void QLocalCfg::SetEnableFixedPlaybackSpeeed(bool bValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bEnableFixedPlaybackSpeed = bValue;
}

// Cuts off the fraction: 29.97 from the file is returned as 29. The member keeps 29.97, so saving
// without a change writes the fraction back.
int QLocalCfg::GetFixedPlaybackSpeed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_fFixedPlaybackSpeed);
}

// Replaces any fraction loaded from the file; whole numbers in the range 1 to 99 are exact as a
// float.
void QLocalCfg::SetFixedPlaybackSpeed(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_fFixedPlaybackSpeed = static_cast<float>(nValue);
}

int QLocalCfg::GetImgSaveFormat() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveFormat;
}

void QLocalCfg::SetImgSaveFormat(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveFormat = nValue;
}

int QLocalCfg::GetImgQualityType() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgQualityType;
}

void QLocalCfg::SetImgQualityType(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgQualityType = nValue;
}

int QLocalCfg::GetImgQuality() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgQuality;
}

void QLocalCfg::SetImgQuality(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgQuality = nValue;
}

int QLocalCfg::GetImgSaveMode() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveMode;
}

void QLocalCfg::SetImgSaveMode(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveMode = nValue;
}

int QLocalCfg::GetImgSaveSpanFrames() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveSpanFrames;
}

// Loading keeps this within 1 to 10000; a caller should stay within the same limits.
void QLocalCfg::SetImgSaveSpanFrames(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveSpanFrames = nValue;
}

// Separate from the number of frames: turning the flag off leaves GetImgSaveFixedFramesNum() as it
// was.
bool QLocalCfg::GetCheckImgSaveFixedFrames() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bImgSaveFixedFrames;
}

void QLocalCfg::SetCheckImgSaveFixedFrames(bool bValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bImgSaveFixedFrames = bValue;
}

int QLocalCfg::GetImgSaveFixedFramesNum() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveFixedFramesNum;
}

// Limits on loading are 1 to 100000, with 1000 for a missing key.
void QLocalCfg::SetImgSaveFixedFramesNum(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveFixedFramesNum = nValue;
}

// The number means nothing without its unit, which is a second call with a second lock. Where a
// setter may run in between, take both from GetValues().
int QLocalCfg::GetImgSaveSpanTime() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveSpanTime;
}

void QLocalCfg::SetImgSaveSpanTime(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveSpanTime = nValue;
}

int QLocalCfg::GetImgSaveSpanTimeUnit() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveSpanTimeUnit;
}

void QLocalCfg::SetImgSaveSpanTimeUnit(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveSpanTimeUnit = nValue;
}

bool QLocalCfg::GetCheckImgSaveFixedTimes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bImgSaveFixedTime;
}

// Changes the flag alone; the stored duration and its unit stay.
void QLocalCfg::SetCheckImgSaveFixedTimes(bool bValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bImgSaveFixedTime = bValue;
}

// Belongs with GetImgSaveFixedTimeUnit(); as with the span time, GetValues() returns a matching
// pair. Loading bounds the number to 1 to 60 whatever the unit.
int QLocalCfg::GetImgSaveFixedTimeNum() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveFixedTimeNum;
}

void QLocalCfg::SetImgSaveFixedTimeNum(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveFixedTimeNum = nValue;
}

int QLocalCfg::GetImgSaveFixedTimeUnit() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveFixedTimeUnit;
}

void QLocalCfg::SetImgSaveFixedTimeUnit(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveFixedTimeUnit = nValue;
}

// Returns a copy with its own data, so the caller may keep it while a setter replaces the stored
// text.
QString QLocalCfg::GetImgSavePreFileName() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return DetachedCopy(m_strImgSavePreFileName);
}

void QLocalCfg::SetImgSavePreFileName(const QString& strValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_strImgSavePreFileName = strValue;
}

// Saved under the key "ImgSaveFileNameIndex", without the "Type" of the method name.
int QLocalCfg::GetImgSaveFileNameIndexType() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveFileNameIndexType;
}

void QLocalCfg::SetImgSaveFileNameIndexType(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveFileNameIndexType = nValue;
}

bool QLocalCfg::GetAutoCheckNetwork() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bAutoCheckNetwork;
}

void QLocalCfg::SetAutoCheckNetwork(bool bValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bAutoCheckNetwork = bValue;
}

// Saved under the key "NetWorkCfg/AutoLostPacketConfig"; look for that name in the file, not for
// the method's.
bool QLocalCfg::GetAutoCheckThrowFrame() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bAutoCheckThrowFrame;
}

void QLocalCfg::SetAutoCheckThrowFrame(bool bValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bAutoCheckThrowFrame = bValue;
}

int QLocalCfg::GetSDKBufferSize() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nSDKBufferSize;
}

// Stores the number and does not itself resize anything. Loading bounds it to 1 to 30.
void QLocalCfg::SetSDKBufferSize(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nSDKBufferSize = nValue;
}

int QLocalCfg::GetImgSaveBufferSize() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nImgSaveBufferSize;
}

// Has limits of its own on loading, 1 to 200, with 3 for a missing key.
void QLocalCfg::SetImgSaveBufferSize(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nImgSaveBufferSize = nValue;
}

int QLocalCfg::GetViewShowFlage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nViewShowFlage;
}

void QLocalCfg::SetViewShowFlage(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nViewShowFlage = nValue;
}

int QLocalCfg::GetStatusShowFlage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nStatusShowFlage;
}

void QLocalCfg::SetStatusShowFlage(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nStatusShowFlage = nValue;
}

// Stays true for the whole run if the key was missing at load, even after a save has written false
// to the file.
bool QLocalCfg::IsFirstStartClient() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bFirstStartClient;
}

int QLocalCfg::GetRenderEngine() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nRenderEngine;
}

// Like the other plain setters, this reaches the file with SaveDataToIniFile(), at the latest when
// the store is released.
void QLocalCfg::SetRenderEngine(int nValue)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nRenderEngine = nValue;
}
