// Raw recording: frames appended to one file by the save thread.
#include "QCamera.h"
#include "QCameraInternal.h"
#include "QCameraHost.h"
#include "QFunction.h"
#include "QRegularFile.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

using namespace QCameraInternal;

namespace {

// The place whose file system receives a file's bytes: the file a chain of
// links ends at, or, for a file still to be made, the directory it will be
// made in. A link to a full disk must not pass the space check of the
// folder the link sits in.
QString SpacePathOf(const QString& strFile)
{
    QFileInfo info(strFile);
    for (int nHops = 0; info.isSymLink() && nHops < 40; ++nHops)
        info = QFileInfo(info.symLinkTarget());
    if (info.exists())
        return info.canonicalFilePath();
    const QString strDir = QFileInfo(info.absolutePath()).canonicalFilePath();
    return strDir.isEmpty() ? info.absolutePath() : strDir;
}

} // namespace

// ---- raw recording ------------------------------------------------------------------------------

void QCamera::CloseRecordFile(bool bRemove)
{
    m_pRecordStream.reset();
    if (m_pRecordFile) {
        // A frame cut short by a failed write goes: the file keeps whole
        // frames only, as a reader of the raw file expects.
        if (!bRemove && m_pRecordFile->size() != m_nRecordWholeBytes)
            m_pRecordFile->resize(m_nRecordWholeBytes);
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
    // The folder is kept as given; one that does not fit the field is
    // refused rather than cut (a cut path names another folder). The space
    // checks look where the file itself lands.
    const size_t nFolderLen = strnlen(pFolder, sizeof(m_szRecordFolder));
    if (nFolderLen >= sizeof(m_szRecordFolder))
        return -4;
    std::lock_guard<std::mutex> lock(m_saveLock);
    memcpy(m_szRecordFolder, pFolder, nFolderLen + 1);
    const QString strFile = QString::fromUtf8(pFile);
    if (!EnoughSpace(SpacePathOf(strFile)))
        return -25;
    if (m_pRecordFile)
        CloseRecordFile(false);
    m_pRecordFile.reset(new QFile(strFile));
    // Only a regular file: a FIFO in its place would hold open() forever.
    if (QRegularFile::Open(*m_pRecordFile, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) !=
        QRegularFile::Opened) {
        m_pRecordFile.reset();
        return -25;
    }
    m_strRecordSpacePath = SpacePathOf(strFile);
    m_nRecordWholeBytes = 0;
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
        if (!EnoughSpace(m_strRecordSpacePath)) {
            CloseRecordFile(false);
            bFailed = true;
        } else if (m_nRecordKind == 2) {
            const int nLength = static_cast<int>(m_nSavePayload);
            m_nLastWriteResult =
                m_pRecordStream->writeRawData(reinterpret_cast<const char*>(m_saveBuf.Data()), nLength);
            // A short write is a failure too: the file is cut back to its
            // whole frames, and goes when it holds none.
            if (m_nLastWriteResult != nLength) {
                CloseRecordFile(!m_bRecordedFrame.load());
                bFailed = true;
            } else {
                m_nRecordWholeBytes += nLength;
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
