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

class QLocalCfg : public QObject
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

    QString m_strRemoteCamIP;
    int m_nUserLevel;
    bool m_bAutoScanNewDev;
    int m_nSaveMode;
    QString m_strDataOutputFolder;
    int m_nRecdingVideoFormat;
    int m_nVideoQualityType;
    int m_nVideoQuality;
    bool m_bEnableFixedPlaybackSpeed;
    float m_fFixedPlaybackSpeed;
    int m_nImgSaveFormat;
    int m_nImgQualityType;
    int m_nImgQuality;
    int m_nImgSaveMode;
    int m_nImgSaveSpanFrames;
    bool m_bImgSaveFixedFrames;
    int m_nImgSaveFixedFramesNum;
    int m_nImgSaveSpanTime;
    int m_nImgSaveSpanTimeUnit;
    bool m_bImgSaveFixedTime;
    int m_nImgSaveFixedTimeNum;
    int m_nImgSaveFixedTimeUnit;
    QString m_strImgSavePreFileName;
    int m_nImgSaveFileNameIndexType;
    bool m_bAutoCheckNetwork;
    bool m_bAutoCheckThrowFrame;
    int m_nSDKBufferSize;
    int m_nImgSaveBufferSize;
    int m_nViewShowFlage;
    int m_nStatusShowFlage;
    bool m_bFirstStartClient;
    int m_nRenderEngine;
    int m_nLanguageVersion;
};

#endif
