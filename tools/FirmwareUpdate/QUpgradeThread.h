#pragma once

#include "QDevice.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class QCameraSdkHandle;

// Writes one firmware package into one camera on its own thread: opens the
// device (a USB3 camera in its boot loader through the upgrade open), reads
// its board type, cuts the matching single-device package out of a
// combined package, starts the upgrade and follows its progress.
class QUpgradeThread : public QThread
{
    Q_OBJECT
public:
    QUpgradeThread();
    ~QUpgradeThread() override;

    // Takes a copy of the device record and the package path; nothing when
    // the device is null or the path empty.
    void SetThreadInfo(const QDevice* pDevice, QString strPath);
    bool IsRunning() const { return m_bRunning.load(); }
    void ExitThread();

    static bool IsU3VUboot(const JA_CC_DEVICE_INFO* pDevInfo);
    static int OpenDevice(const JA_CC_DEVICE_INFO* pDevInfo, void* hHandle);
    static int GetModelType(const JA_CC_DEVICE_INFO* pDevInfo, void* hHandle, int& nType);
    void ReleaseThread(QCameraSdkHandle& handle);

    // Path of the single-device package cut for a device: the folder, then
    // the model and the version without spaces made one safe file name, then
    // ".dav". Empty when the device's texts give no usable name.
    static QString TemporaryPackagePath(const QString& strDir, const QString& strModel,
                                        const QString& strVersion);

    // True when the file is a combined package with a group for the type.
    static bool ListsDeviceType(const QString& strPath, int nType);

    // Folder in which each run makes its private folder for the cut
    // package; the system's temporary folder unless set.
    void SetTemporaryDir(const QString& strDir) { m_strTempDir = strDir; }
    // Monotonic clock in seconds for the stall rule, and the pause between
    // progress queries in milliseconds.
    void SetClock(std::function<qint64()> fnNowSeconds) { m_fnNowSeconds = std::move(fnNowSeconds); }
    void SetPollInterval(int nMsec) { m_nPollMsec = nMsec; }

    // A progress reading that stays unchanged for longer than this ends the
    // upgrade with a time-out.
    static constexpr qint64 kStallLimitSeconds = 200;

signals:
    void SigUpdateProgress(int nPercent);
    void SigEndUpgrade();
    void SigRefresh();
    void SigShowMsg(QString strTitle, QString strContent, QString strDetail);

protected:
    void run() override;

private:
    void ReportError(const char* pszFormat, int nResult);
    bool PollProgress(void* hHandle);

    std::atomic<bool> m_bRunning{false};
    QDevice m_device;
    bool m_bHasDevice = false;
    QString m_strPath;
    QString m_strTempDir;
    std::function<qint64()> m_fnNowSeconds;
    int m_nPollMsec = 150;
};
