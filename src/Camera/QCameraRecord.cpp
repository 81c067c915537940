// Raw recording: frames appended to one file by the save thread.
#include "QCamera.h"
#include "QCameraInternal.h"
#include "QCameraHost.h"
#include "QFunction.h"
#include "QRegularFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

#include <cstring>

using namespace QCameraInternal;

// ---- raw recording ------------------------------------------------------------------------------

void QCamera::CloseRecordFile(bool bRemove)
{
    m_pRecordStream.reset();
    if (m_pRecordFile) {
        m_pRecordFile->close();
        if (bRemove)
            m_pRecordFile->remove();
        m_pRecordFile.reset();
    }
}

int QCamera::StartRecordRawData(char* pFile, char* pFolder)
{
    if (!pFile || !pFolder)
        return -4;
    // The folder is kept for the space checks; one that does not fit the
    // field is refused rather than cut (a cut path names another folder).
    const size_t nFolderLen = strnlen(pFolder, sizeof(m_szRecordFolder));
    if (nFolderLen >= sizeof(m_szRecordFolder))
        return -4;
    std::lock_guard<std::mutex> lock(m_saveLock);
    memcpy(m_szRecordFolder, pFolder, nFolderLen + 1);
    if (!EnoughSpace(QString::fromUtf8(m_szRecordFolder)))
        return -25;
    if (m_pRecordFile)
        CloseRecordFile(false);
    m_pRecordFile.reset(new QFile(QString::fromUtf8(pFile)));
    // Only a regular file: a FIFO in its place would hold open() forever.
    if (QRegularFile::Open(*m_pRecordFile, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) !=
        QRegularFile::Opened) {
        m_pRecordFile.reset();
        return -25;
    }
    m_pRecordStream.reset(new QDataStream(m_pRecordFile.get()));
    m_nLastWriteResult = 0;
    m_nRecordKind = 2;
    m_bRawRecording.store(true);
    return 0;
}

void QCamera::ReportRecordFailure()
{
    if (QCameraHost* pHost = m_pCentralWnd.load()) {
        pHost->OnShowMsg(QCoreApplication::translate("QCamera", "Hint"), QFunction::GenerateCameraOperateError(-25),
                         0);
        pHost->OnStopRecording();
    }
}

void QCamera::SaveRecord()
{
    bool bFailed = false;
    {
        std::lock_guard<std::mutex> lock(m_saveLock);
        if (!m_pRecordStream || !m_pRecordFile || !m_pCentralWnd.load())
            return;
        if (!EnoughSpace(QString::fromUtf8(m_szRecordFolder))) {
            CloseRecordFile(false);
            bFailed = true;
        } else if (m_nRecordKind == 2) {
            const int nLength = static_cast<int>(m_nSavePayload);
            m_nLastWriteResult =
                m_pRecordStream->writeRawData(reinterpret_cast<const char*>(m_saveBuf.Data()), nLength);
            // A short write is a failure too: the file would no longer be a
            // whole number of frames.
            if (m_nLastWriteResult != nLength) {
                CloseRecordFile(false);
                bFailed = true;
            } else {
                m_bRecordedFrame.store(true);
            }
        }
    }
    if (bFailed)
        ReportRecordFailure();
}

int QCamera::StopRecord()
{
    m_bRawRecording.store(false);
    std::lock_guard<std::mutex> lock(m_saveLock);
    if (m_nRecordKind == 2 && m_pRecordFile)
        CloseRecordFile(!m_bRecordedFrame.load());
    m_nRecordKind = 3;
    m_nSavePixelType.store(-1);
    m_bRecordedFrame.store(false);
    m_nLastWriteResult = 0;
    return 0;
}
