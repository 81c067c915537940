// The main program's persistent options, kept in memory and stored in
// LocalConfig.ini and LangConfig.ini in the program directory (Qt's INI
// format).
//
// Threads: every getter and setter may be called from any thread; one lock
// guards the values, so the save thread can read the recording options while
// the GUI thread changes them. Loading and saving run on the GUI thread.
#ifndef QLOCALCFG_H
#define QLOCALCFG_H

#include <mutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

// The values of the settings store, with their defaults. Kept apart from
// the store's file and lock so that they can be copied out and put back as
// one (QLocalCfg::GetValues, QLocalCfg::SetValues).
struct QLocalCfgValues
{
    QString m_strRemoteCamIP = QStringLiteral("0.0.0.0");
    int m_nUserLevel = 0;
    bool m_bAutoScanNewDev = false;
    int m_nSaveMode = 0;
    QString m_strDataOutputFolder;
    int m_nRecdingVideoFormat = 0;
    int m_nVideoQualityType = 0;
    int m_nVideoQuality = 40;
    bool m_bEnableFixedPlaybackSpeed = false;
    float m_fFixedPlaybackSpeed = 25.0f;
    int m_nImgSaveFormat = 1;
    int m_nImgQualityType = 0;
    int m_nImgQuality = 40;
    int m_nImgSaveMode = 0;
    int m_nImgSaveSpanFrames = 1;
    bool m_bImgSaveFixedFrames = false;
    int m_nImgSaveFixedFramesNum = 1000;
    int m_nImgSaveSpanTime = 1;
    int m_nImgSaveSpanTimeUnit = 1;
    bool m_bImgSaveFixedTime = false;
    int m_nImgSaveFixedTimeNum = 5;
    int m_nImgSaveFixedTimeUnit = 2;
    QString m_strImgSavePreFileName = QStringLiteral("Image_");
    int m_nImgSaveFileNameIndexType = 0;
    bool m_bAutoCheckNetwork = true;
    bool m_bAutoCheckThrowFrame = true;
    int m_nSDKBufferSize = 6;
    int m_nImgSaveBufferSize = 3;
    int m_nViewShowFlage = 7;
    int m_nStatusShowFlage = 79;
    bool m_bFirstStartClient = true;
    int m_nRenderEngine = 0;
    int m_nLanguageVersion = 0;
};

class QLocalCfg : public QObject, private QLocalCfgValues
{
public:
    static QLocalCfg* Instance();
    static void ReleaseInstance();
    // The directory that holds the two files; the application's directory
    // unless set before the first Instance() call.
    static void SetProgramDir(const QString& strDir);

    // A store over the files in strDir, with the constructor defaults.
    explicit QLocalCfg(const QString& strDir);
    ~QLocalCfg() override;

    // Counts and qualities are held to the range their Options control
    // allows; the other options are taken as the file holds them.
    bool LoadDataFromIniFile();
    // Writes the file in one step (the old file stays whole when writing
    // fails); false when it could not be written.
    bool SaveDataToIniFile();
    bool LoadLangDataFromInitFile();
    bool SaveLangDataToIniFile();
    // The settings files that a save could not write (a directory in the
    // file's place, or a directory or file without write access).
    QStringList UnwritableFiles() const;
    // Whether a whole-file save (a new file renamed over the old one) could
    // write strPath.
    static bool CanWriteFile(const QString& strPath);

    // Every value as one copy, and putting such a copy back: a dialog whose
    // edits reached the store but could not be saved puts the store back as
    // it was, so that nothing the user then cancels is used or written.
    QLocalCfgValues GetValues() const;
    void SetValues(const QLocalCfgValues& values);

    int GetLanguageVersion() const;
    // Stores the language and writes LangConfig.ini at once.
    void SetLanguageVersion(int nValue);

    QString GetRemoteCamIP() const;
    void SetRemoteCamIP(const QString& strValue);
    int GetUserLevel() const;
    void SetUserLevel(int nValue);
    bool GetAutoScanNewDev() const;
    void SetAutoScanNewDev(bool bValue);
    int GetSaveMode() const;
    void SetSaveMode(int nValue);
    QString GetDataOutputFolder() const;
    void SetDataOutputFolder(const QString& strValue);
    int GetRecdingVideoFormat() const;
    void SetRecdingVideoFormat(int nValue);
    int GetVideoQualityType() const;
    void SetVideoQualityType(int nValue);
    int GetVideoQuality() const;
    void SetVideoQuality(int nValue);
    bool GetIsEnableFixedPlaybackSpeed() const;
    void SetEnableFixedPlaybackSpeeed(bool bValue);
    int GetFixedPlaybackSpeed() const;
    void SetFixedPlaybackSpeed(int nValue);
    int GetImgSaveFormat() const;
    void SetImgSaveFormat(int nValue);
    int GetImgQualityType() const;
    void SetImgQualityType(int nValue);
    int GetImgQuality() const;
    void SetImgQuality(int nValue);
    int GetImgSaveMode() const;
    void SetImgSaveMode(int nValue);
    int GetImgSaveSpanFrames() const;
    void SetImgSaveSpanFrames(int nValue);
    bool GetCheckImgSaveFixedFrames() const;
    void SetCheckImgSaveFixedFrames(bool bValue);
    int GetImgSaveFixedFramesNum() const;
    void SetImgSaveFixedFramesNum(int nValue);
    int GetImgSaveSpanTime() const;
    void SetImgSaveSpanTime(int nValue);
    int GetImgSaveSpanTimeUnit() const;
    void SetImgSaveSpanTimeUnit(int nValue);
    bool GetCheckImgSaveFixedTimes() const;
    void SetCheckImgSaveFixedTimes(bool bValue);
    int GetImgSaveFixedTimeNum() const;
    void SetImgSaveFixedTimeNum(int nValue);
    int GetImgSaveFixedTimeUnit() const;
    void SetImgSaveFixedTimeUnit(int nValue);
    QString GetImgSavePreFileName() const;
    void SetImgSavePreFileName(const QString& strValue);
    int GetImgSaveFileNameIndexType() const;
    void SetImgSaveFileNameIndexType(int nValue);
    bool GetAutoCheckNetwork() const;
    void SetAutoCheckNetwork(bool bValue);
    bool GetAutoCheckThrowFrame() const;
    void SetAutoCheckThrowFrame(bool bValue);
    int GetSDKBufferSize() const;
    void SetSDKBufferSize(int nValue);
    int GetImgSaveBufferSize() const;
    void SetImgSaveBufferSize(int nValue);
    int GetViewShowFlage() const;
    void SetViewShowFlage(int nValue);
    int GetStatusShowFlage() const;
    void SetStatusShowFlage(int nValue);
    bool IsFirstStartClient() const;
    int GetRenderEngine() const;
    void SetRenderEngine(int nValue);

private:
    QString LocalConfigPath() const;
    QString LangConfigPath() const;

    static std::atomic<QLocalCfg*> ms_pLocalCfg;
    static QString ms_strProgramDir;

    const QString m_strDir;
    mutable std::mutex m_lock;

};

#endif
