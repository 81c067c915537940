/*
 * Carries out a camera upgrade in the background and reports progress, messages and its end by
 * signals. SetThreadInfo has to supply the record and path before the thread starts, because run
 * reads these members without a lock. Once the handle exists, run leaves through ReleaseThread,
 * which closes the device, destroys the handle and signals the end. Error messages are therefore
 * emitted before the end signal, and the success message and the refresh request after it.
 */
#include "QUpgradeThread.h"

#include "QCameraSdkHandle.h"
#include "QFunction.h"
#include "repack.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

QUpgradeThread::QUpgradeThread()
    : QThread(nullptr)
{
}

QUpgradeThread::~QUpgradeThread()
{
    // run uses this object's members, so destruction blocks until it has returned; with stalled
    // progress that can take more than 200 seconds.
    wait();
}

// Rejected input leaves the earlier record and path in force.
void QUpgradeThread::SetThreadInfo(const QDevice* pDevice, QString strPath)
{
    if (!pDevice || strPath.isEmpty())
        return;
    m_device = *pDevice;
    m_bHasDevice = true;
    m_strPath = strPath;
}

// Does not interrupt run: it clears the flag, announces the end and sets the progress display back
// to 0.
void QUpgradeThread::ExitThread()
{
    m_bRunning = false;
    emit SigEndUpgrade();
    emit SigUpdateProgress(0);
}

bool QUpgradeThread::IsU3VUboot(const JA_CC_DEVICE_INFO* pDevInfo)
{
    return QDevice::IsU3VUboot(pDevInfo);
}

int QUpgradeThread::OpenDevice(const JA_CC_DEVICE_INFO* pDevInfo, void* hHandle)
{
    if (!pDevInfo || !hHandle)
        return -1;
    if (IsU3VUboot(pDevInfo))
        return JA_CC_OpenDeviceForUpgrade(hHandle, JA_ACCESS_Exclusive, 0);
    return JA_CC_OpenDevice(hHandle, JA_ACCESS_Exclusive, 0);
}

// Writes nType only when the read succeeds. A result of 0 with type 0 means that the type is
// unknown, and run then sends the file uncut.
int QUpgradeThread::GetModelType(const JA_CC_DEVICE_INFO* pDevInfo, void* hHandle, int& nType)
{
    if (!pDevInfo || !hHandle)
        return -1;
    if (IsU3VUboot(pDevInfo)) {
        // The boot loader answers with its debug block instead of the board
        // block: "PLKW", a zero status word, the type at offset 32.
        unsigned char block[128];
        std::memset(block, 0, sizeof(block));
        const int nRet = JA_CC_ReadDebugInfo(hHandle, JA_DEBUG_INFO_TYPE_BOARD, block, sizeof(block));
        // This call marks success with its own value, which is not passed on; the caller gets 0
        // instead.
        if (nRet != JA_DEBUG_INFO_FILLED)
            return nRet;
        uint32_t nStatus = 0;
        uint32_t nDevType = 0;
        // Copied bytewise because the buffer need not be aligned for uint32_t. The value is in
        // host byte order: bytes 05 01 00 00 at offset 32 give type 261 on a little-endian
        // machine.
        std::memcpy(&nStatus, block + 4, sizeof(nStatus));
        std::memcpy(&nDevType, block + 32, sizeof(nDevType));
        nType = (std::memcmp(block, "PLKW", 4) == 0 && nStatus == 0) ? static_cast<int>(nDevType) : 0;
        return 0;
    }
    unsigned char block[32];
    // Zeroed first, so bytes that the call leaves unwritten read as 0.
    std::memset(block, 0, sizeof(block));
    const int nRet = JA_CC_GetBoardDeviceType(hHandle, block);
    if (nRet != JA_OK)
        return nRet;
    uint32_t nDevType = 0;
    std::memcpy(&nDevType, block, sizeof(nDevType));
    nType = static_cast<int>(nDevType);
    return 0;
}

void QUpgradeThread::ReleaseThread(QCameraSdkHandle& handle)
{
    // An empty handle returns without any end signal, which is why run calls ExitThread itself
    // when creating the handle fails.
    if (!handle)
        return;
    // Closing needs the handle, so it comes before Destroy.
    JA_CC_CloseDevice(handle.Get());
    handle.Destroy();
    ExitThread();
}

// Only the version loses its spaces: model "A/B 1" and version "V1.2 build 3" give "A_B
// 1V1.2build3.dav".
QString QUpgradeThread::TemporaryPackagePath(const QString& strDir, const QString& strModel,
                                             const QString& strVersion)
{
    // The name comes from the camera: keep it one plain file name inside
    // strDir, whatever the camera reports.
    QString strName = strModel + QString(strVersion).remove(QLatin1Char(' '));
    for (QChar& ch : strName) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20 ||
            ch.unicode() == 0x7F)
            ch = QLatin1Char('_');
    }
    // An empty result makes run stop with the temporary file error if the package has to be cut.
    if (strName.isEmpty() || strName == QLatin1String(".") || strName == QLatin1String(".."))
        return QString();
    if (strDir.isEmpty())
        return QString();
    return QDir(strDir).absolutePath() + QLatin1Char('/') + strName + QStringLiteral(".dav");
}

// Asks for the record count first, then reads the records and stops at the first one of this type.
// A count of 0 gives false, so run sends such a file as given.
bool QUpgradeThread::ListsDeviceType(const QString& strPath, int nType)
{
    const QByteArray baPath = QFile::encodeName(strPath);
    const unsigned int nCount = extract_dev_type(baPath.constData(), nullptr, 0);
    if (nCount == 0)
        return false;
    std::vector<_DEV_TYPE_> records(nCount);
    const unsigned int nFilled = extract_dev_type(baPath.constData(), records.data(), nCount);
    for (unsigned int i = 0; i < nFilled && i < nCount; ++i) {
        if (records[i].dev_type == static_cast<unsigned int>(nType))
            return true;
    }
    return false;
}

void QUpgradeThread::ReportError(const char* pszFormat, int nResult)
{
    // The code goes in by replacement: a translated text is never used as a
    // format string.
    QString strContent = tr(pszFormat);
    // The cast keeps a negative result in its eight-digit form: 0x80000004 appears as 80000004,
    // after the 0x in the text.
    strContent.replace(QLatin1String("%x"), QString::number(static_cast<uint>(nResult), 16));
    const QString strDetail = QFunction::GenerateCameraOperateError(QFunction::GenerateJASErrCode(nResult));
    emit SigShowMsg(tr("Error"), strContent, strDetail);
}

// Queries until the reading is 100, a query fails or progress stalls. Both failures are reported
// here, so run adds no message of its own.
bool QUpgradeThread::PollProgress(void* hHandle)
{
    QElapsedTimer steady;
    steady.start();
    auto now = [&]() -> qint64 {
        return m_fnNowSeconds ? m_fnNowSeconds() : steady.elapsed() / 1000;
    };

    unsigned int nReading = 0;
    unsigned int nLast = 0;
    bool bFirst = true;
    qint64 nStallStart = now();
    for (;;) {
        const int nRet = JA_CC_GetUpgradeProcess(hHandle, &nReading);
        if (nRet != JA_OK) {
            ReportError(QT_TR_NOOP("Getting upgrade progress failed: 0x%x"), nRet);
            return false;
        }
        // Only a rise restarts the stall time; a fall is still shown but keeps the old start.
        if (nReading > nLast)
            nStallStart = now();
        // nLast starts at 0, so without bFirst an initial reading of 0 would not be announced.
        if (bFirst || nReading != nLast)
            emit SigUpdateProgress(static_cast<int>(nReading));
        bFirst = false;
        // The limit itself is still allowed: stuck since second 10, the upgrade goes on at 210 and
        // times out at 211.
        if (nReading == nLast && now() - nStallStart > kStallLimitSeconds) {
            emit SigShowMsg(tr("Error"), tr("Getting progress timeout."), QString());
            return false;
        }
        nLast = nReading;
        if (nReading == 100)
            return true;
        // At the default of 150 ms this makes fewer than seven queries a second; 0 or less polls
        // without a pause.
        if (m_nPollMsec > 0)
            QThread::msleep(static_cast<unsigned long>(m_nPollMsec));
    }
}

void QUpgradeThread::run()
{
    if (m_strPath.isEmpty() || m_bRunning.load() || !m_bHasDevice) {
        emit SigShowMsg(tr("Error"), tr("Please select the upgrade file."), QString());
        ExitThread();
        return;
    }
    m_bRunning = true;

    const QByteArray baPath = m_strPath.toUtf8();
    // The cut package goes into a private folder of its own, never into the
    // program directory: an installed copy cannot write there, and cut
    // packages would pile up beside the user's files. The folder and what
    // it holds go when the run ends, whatever its result.
    const QString strBase = m_strTempDir.isEmpty() ? QDir::tempPath() : m_strTempDir;
    // Qt replaces the six X with random characters. If the folder cannot be created, strTemp stays
    // empty, which matters only when a cut is needed.
    QTemporaryDir tempDir(QDir(strBase).filePath(QStringLiteral("fwupgrade-XXXXXX")));
    const QString strTemp = tempDir.isValid()
                                ? TemporaryPackagePath(tempDir.path(), m_device.m_strModelName,
                                                       m_device.m_strFirmwareVersion)
                                : QString();
    const JA_CC_DEVICE_INFO* pInfo = m_device.GetDeviceInfo();

    QCameraSdkHandle handle;
    int nRet = JA_OK;
    if (!pInfo || !handle.Create(*pInfo, false, &nRet)) {
        // With no device information Create never ran and nRet still holds JA_OK, so a parameter
        // error is reported instead.
        ReportError(QT_TR_NOOP("Creating handle error: 0x%x"), pInfo ? nRet : JA_E_PARAMETER);
        ExitThread();
        return;
    }

    nRet = OpenDevice(pInfo, handle.Get());
    if (nRet != JA_OK) {
        ReportError(QT_TR_NOOP("Opening handle error: 0x%x"), nRet);
        ReleaseThread(handle);
        return;
    }

    int nType = 0;
    nRet = GetModelType(pInfo, handle.Get(), nType);
    if (nRet != JA_OK) {
        ReportError(QT_TR_NOOP("Getting device type error: 0x%x"), nRet);
        ReleaseThread(handle);
        return;
    }

    // A combined package is cut down to the device's own package first. A
    // device without a known type or a file that is no combined package for
    // it goes as given. A combined package whose cut cannot be written is
    // never sent whole: the camera would only refuse it as a mismatch.
    bool bRepacked = false;
    if (nType != 0 && ListsDeviceType(m_strPath, nType)) {
        // repack returns 1 on success; a missing temporary path counts as a failed cut.
        bRepacked = !strTemp.isEmpty() && repack(QFile::encodeName(m_strPath).constData(), nType,
                                                 QFile::encodeName(strTemp).constData()) == 1;
        if (!bRepacked) {
            const QString strWhere = tempDir.isValid() ? QDir::toNativeSeparators(tempDir.path())
                                                       : QDir::toNativeSeparators(strBase);
            emit SigShowMsg(tr("Error"), tr("The camera's package cannot be written to a temporary file."),
                            tr("Folder: %1").arg(strWhere));
            ReleaseThread(handle);
            return;
        }
    }
    // The temporary UTF-8 bytes last until this call returns. tempDir lives to the end of run, so
    // the cut file stays in place while progress is polled.
    nRet = JA_CC_LocalUpgrade(handle.Get(), bRepacked ? strTemp.toUtf8().constData() : baPath.constData());
    if (nRet != JA_OK) {
        ReportError(QT_TR_NOOP("Loading upgrade file error: 0x%x"), nRet);
        ReleaseThread(handle);
        return;
    }

    if (!PollProgress(handle.Get())) {
        ReleaseThread(handle);
        return;
    }

    // Released first, so the exclusive access has ended by the time receivers get the refresh
    // request.
    ReleaseThread(handle);
    emit SigShowMsg(tr("Upgrade Information"), tr("Upgrading completed."), QString());
    emit SigRefresh();
}
