// Image capture: one frame on request, and the capture policy (by count or
// by time) fed by the save thread.
#include "Framekit.h"
#include "QCamera.h"
#include "QCameraInternal.h"
#include "QCameraHost.h"
#include "QFrameBufManager.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QSaveEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>
#include <new>

using namespace QCameraInternal;

// ---- image capture and saving -------------------------------------------------------------------

namespace {

// Gives the configured data output folder, or an empty string when there is no configuration
// object; both snap methods pass the result to EnoughSpace.
QString OutputFolder()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    return pCfg ? pCfg->GetDataOutputFolder() : QString();
}

// Turns a time unit code into milliseconds, so that SaveImages can multiply it with a configured
// number: 5 with unit 2 becomes 5 x 60000 = 300000 ms. An unknown code gives 0 and makes the whole
// product 0.
int64_t UnitMs(int nUnit)
{
    switch (nUnit) {
    case 1:
        return 1000;
    case 2:
        return 60 * 1000;
    case 3:
        return 60 * 60 * 1000;
    default:
        return 0;
    }
}

} // namespace

// The encoder's output must hold a whole BMP file: 24-bit rows are padded to
// four bytes and an 8-bit file carries a 1 KiB palette, so width x height x
// 3 + 1024 is not always enough.
uint64_t QCamera::EncoderBufferSize(uint32_t nWidth, uint32_t nHeight)
{
    // Widened before multiplying, so that the products of two 32-bit sizes are formed in 64 bits.
    const uint64_t w = nWidth;
    const uint64_t h = nHeight;
    const uint64_t nRule = w * h * 3 + 1024;
    // The padded rows decide for narrow images: at 5 x 1000 a row of 15 bytes takes 16, so this
    // gives 54 + 16000 = 16054 against 16024 from the plain rule. At 1 x 1 the palette decides,
    // with 1078 + 4 = 1082 against 1027.
    const uint64_t nBmp24 = 54 + h * ((3 * w + 3) & ~uint64_t(3));
    const uint64_t nBmp8 = 1078 + h * ((w + 3) & ~uint64_t(3));
    return std::max(nRule, std::max(nBmp24, nBmp8));
}

// With either pointer null the call does nothing, so the caller's number keeps its old value.
void QCamera::GetDiskLastSpace(char* pPath, unsigned long long* pMegabytes)
{
    if (!pPath || !pMegabytes)
        return;
    *pMegabytes = QSaveEnvironment::Current()->FreeMegabytes(QString::fromUtf8(pPath));
}

// Makes one path component out of free text: slashes, backslashes and control characters become
// underscores, so "a/b" turns into "a_b" and cannot open a further folder level. The names "." and
// ".." give an empty string; ImageFolder treats that as a failure, while SaveOneImage accepts it
// as an empty file prefix.
QString QCamera::SafePathComponent(const QString& strText)
{
    QString strSafe;
    strSafe.reserve(strText.size());
    for (const QChar c : strText) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || u < 0x20 || u == 0x7F)
            strSafe.append(QLatin1Char('_'));
        else
            strSafe.append(c);
    }
    if (strSafe == QLatin1String(".") || strSafe == QLatin1String(".."))
        return QString();
    return strSafe;
}

// Builds the folder of this camera below the output folder, without creating it. An empty result
// means that the camera has no usable name, which SaveOneImage turns into -27.
QString QCamera::ImageFolder(const QString& strOutputFolder)
{
    char szName[sizeof(m_szName)];
    const QString strName = GetCameraName(szName, sizeof(szName)) ? QString::fromUtf8(szName) : QString();
    const QString strSafe = SafePathComponent(strName);
    if (strSafe.isEmpty())
        return QString();
    const QString strFolder = QStringLiteral("%1/%2").arg(strOutputFolder, strSafe);
    // One more check that the result lies under the output folder.
    const QString strBase = QDir::cleanPath(strOutputFolder);
    const QString strClean = QDir::cleanPath(strFolder);
    // The slash is part of the comparison, so that "/data/out2" does not count as lying under
    // "/data/out". A root base already ends in a slash and would need "//", so it has its own
    // test: anything longer than "/" itself.
    if (!strClean.startsWith(strBase + QLatin1Char('/')) && !(strBase == QLatin1String("/") && strClean.size() > 1))
        return QString();
    return strFolder;
}

// Finds the format for saving in two places: the current one first, then the one remembered from
// an earlier save. Whichever is found is written to both, so they agree afterwards. StartShot
// clears the first and SetImgSave(false) the second; -1 comes back only when both are unset.
JaGvspPixelType QCamera::SavePixelFormat()
{
    JaGvspPixelType ePixelType = m_nPixelType.load();
    if (ePixelType == -1) {
        ePixelType = m_nSavePixelType.load();
        if (ePixelType == -1)
            return -1;
        m_nPixelType.store(ePixelType);
    }
    m_nSavePixelType.store(ePixelType);
    return ePixelType;
}

// Copies the newest grabbed frame with its record into the save buffer, where SnapPicture and
// SnapRawData look for it. Returns -4 without a grab buffer or memory, and -24 while no frame has
// arrived.
int QCamera::SaveCurrentFrame()
{
    // The save lock is taken before the grab lock; code that needs both must keep this order.
    // Holding the grab lock over both copies keeps GrabLoop from swapping buffers between the
    // pixels and their record.
    std::lock_guard<std::mutex> saveLock(m_saveLock);
    std::lock_guard<std::mutex> grabLock(m_grabLock);
    if (!m_grabBuf)
        return -4;
    if (m_nGrabPayload == 0 || !m_bHaveFrameData.load())
        return -24;
    const size_t nSize = static_cast<size_t>(m_nGrabPayload) + kFrameRecordSize;
    // The buffer only grows. Its payload size is set to 0 before the allocation, so that after a
    // failure the snap methods see an empty buffer and return -24.
    if (!m_saveBuf || m_nSavePayload < m_nGrabPayload) {
        m_nSavePayload = 0;
        if (!m_saveBuf.Allocate(nSize))
            return -4;
        m_nSavePayload = m_nGrabPayload;
    }
    memcpy(m_saveBuf.Data(), m_grabBuf.Data(), m_nGrabPayload);
    // The record sits behind the payload in both buffers, but the save buffer may be larger than
    // this frame needs. With a grab payload of 1000 and a save payload of 1500, the record moves
    // from offset 1000 to offset 1500, where the snap methods read it.
    memcpy(m_saveBuf.Data() + m_nSavePayload, m_grabBuf.Data() + m_nGrabPayload, kFrameRecordSize);
    return 0;
}

// Writes the frame in the save buffer as JPEG when nType is 1 and as BMP otherwise. It does not
// fetch a frame: SaveCurrentFrame or SaveLoop must have filled the buffer before. Returns 0, a
// negative code of this class, or the imaging library's own result when encoding fails.
int QCamera::SnapPicture(char* pPath, int nType)
{
    if (!EnoughSpace(OutputFolder()))
        return -25;
    // Created on demand under the lock that also covers the encoding below and the conversion in
    // ChangeToDisplayFrame, because all of them share this one handle.
    if (IsShotting()) {
        std::lock_guard<std::mutex> lock(m_imagingLock);
        if (!m_pImageHandle)
            m_pImageHandle = JA_MP_CreateHandle();
        if (!m_pImageHandle)
            return -4;
    }
    const JaGvspPixelType ePixelType = SavePixelFormat();
    if (!pPath || ePixelType == -1)
        return -24;
    const QString strPath = QString::fromUtf8(pPath);

    // Held until the file is written, so that the save thread cannot put the next frame into the
    // buffer while this one is encoded or written.
    std::lock_guard<std::mutex> saveLock(m_saveLock);
    if (!m_saveBuf || m_nSavePayload == 0)
        return -24;
    GrabFrameInfo stInfo;
    // Copied out rather than read through a cast pointer, because the payload size puts no
    // alignment on the record's offset.
    memcpy(&stInfo, m_saveBuf.Data() + m_nSavePayload, sizeof(stInfo));

    const unsigned char* pData = m_saveBuf.Data();
    uint32_t nLength = 0;
    if (ePixelType == QPixelFormatTable::kJpegMarker) {
        // A compressed frame is written as received; its length comes from
        // the camera and is held to the buffer.
        nLength = std::min(stInfo.nFrameLen, m_nSavePayload);
    } else {
        // A record without dimensions falls back on the size last stored for the camera.
        const uint32_t nWidth = stInfo.nWidth ? stInfo.nWidth : m_nWidth.load();
        const uint32_t nHeight = stInfo.nHeight ? stInfo.nHeight : m_nHeight.load();
        const uint64_t nNeeded = EncoderBufferSize(nWidth, nHeight);
        // The encoder takes its buffer size in 32 bits and the dimensions in 16, so a larger image
        // is refused before the casts below could cut the numbers.
        if (nNeeded > UINT32_MAX || !FitsImagingLibrary(nWidth, nHeight))
            return -2;
        // Kept between calls and replaced only when the image needs more room.
        if (m_encodeBuf.Size() < nNeeded && !m_encodeBuf.Allocate(nNeeded, false))
            return -2;
        const uint32_t nEncodeSize = static_cast<uint32_t>(m_encodeBuf.Size());
        memset(m_encodeBuf.Data(), 0, nEncodeSize);
        QLocalCfg* pCfg = QLocalCfg::Instance();
        const int nQuality = pCfg ? pCfg->GetImgQuality() : 40;

        JA_MP_SAVE_IMAGE_PARAM stParam;
        memset(&stParam, 0, sizeof(stParam));
        stParam.enSrcPixelType = GetConvertPixelFormat(ePixelType);
        stParam.pSrcData = m_saveBuf.Data();
        stParam.nSrcDataLen = m_nSavePayload;
        stParam.nWidth = static_cast<uint16_t>(nWidth);
        stParam.nHeight = static_cast<uint16_t>(nHeight);
        stParam.enImageType = nType == 1 ? JA_MP_IMAGE_JPEG : JA_MP_IMAGE_BMP;
        stParam.pImageBuffer = m_encodeBuf.Data();
        stParam.nBufferSize = nEncodeSize;
        // Maps a quality of 0 to 100 onto 50 to 99 and cuts off the fraction: the default 40 gives
        // 0.4 x 49 + 50 = 69.6, so 69.
        stParam.nJpgQuality = static_cast<uint32_t>(static_cast<double>(nQuality) / 100.0 * 49.0 + 50.0);
        int nResult = 0;
        {
            std::lock_guard<std::mutex> lock(m_imagingLock);
            nResult = JA_MP_SaveImage(m_pImageHandle, &stParam);
        }
        if (nResult != 0)
            return nResult;
        pData = m_encodeBuf.Data();
        // The length reported by the library is held to the buffer size, so that the write below
        // never reads past its end.
        nLength = std::min(stParam.nImageLen, nEncodeSize);
    }

    // Written to a temporary file and renamed at the end: a failed write
    // leaves no partial image behind.
    QSaveFile file(strPath);
    // A missing folder is told apart as -26. With the folder present the code is -25, or -1 for a
    // frame that was already compressed; SaveImages stops the recording on -25 and -26 but not on
    // -1.
    if (!file.open(QIODevice::WriteOnly))
        return QFileInfo(strPath).absoluteDir().exists() ? (ePixelType == QPixelFormatTable::kJpegMarker ? -1 : -25)
                                                          : -26;
    if (file.write(reinterpret_cast<const char*>(pData), nLength) != static_cast<qint64>(nLength) || !file.commit())
        return -25;
    m_bSavedImage.store(true);
    return 0;
}

// Writes the payload as the camera sent it, with no header and no conversion, from the same save
// buffer as SnapPicture. The size and format of the image are not stored in the file.
int QCamera::SnapRawData(char* pPath)
{
    if (!pPath)
        return -24;
    const JaGvspPixelType ePixelType = SavePixelFormat();
    if (ePixelType == -1)
        return -24;
    if (!EnoughSpace(OutputFolder()))
        return -25;
    const QString strPath = QString::fromUtf8(pPath);
    std::lock_guard<std::mutex> saveLock(m_saveLock);
    if (!m_saveBuf || m_nSavePayload == 0)
        return -24;
    // Counts the payload alone, so the frame record behind it stays out of the file.
    uint32_t nLength = m_nSavePayload;
    if (ePixelType == QPixelFormatTable::kJpegMarker) {
        GrabFrameInfo stInfo;
        memcpy(&stInfo, m_saveBuf.Data() + m_nSavePayload, sizeof(stInfo));
        // A compressed frame is usually shorter than the payload; the announced length is used,
        // but never more than the buffer holds.
        nLength = std::min(stInfo.nFrameLen, m_nSavePayload);
    }
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return QFileInfo(strPath).absoluteDir().exists() ? -25 : -26;
    // A short write skips the commit, and QSaveFile then discards its temporary file when it is
    // destroyed.
    if (file.write(reinterpret_cast<const char*>(m_saveBuf.Data()), nLength) != static_cast<qint64>(nLength) ||
        !file.commit())
        return -25;
    m_bSavedImage.store(true);
    return 0;
}

// Builds the file name from the configuration, creates the folder, and passes the path to the snap
// method for the chosen format. The result goes back to SaveImages, which advances its time
// schedule only on 0.
int QCamera::SaveOneImage()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return -4;
    QString strNamePart;
    if (pCfg->GetImgSaveFileNameIndexType() == 0) {
        strNamePart = QSaveEnvironment::Current()->LocalTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    } else {
        // Counted up before the save, so the first file of a run is number 1 and a failed save
        // leaves a gap in the numbers.
        ++m_nFileIndex;
        strNamePart = QString::number(m_nFileIndex);
    }
    const int nFormat = pCfg->GetImgSaveFormat();
    // Format 0 is bmp, 1 is jpg and any other value raw. The choice of snap method below uses the
    // same mapping, so a new format has to be added in both places.
    const QString strExt = nFormat == 0 ? QStringLiteral("bmp") : nFormat == 1 ? QStringLiteral("jpg")
                                                                               : QStringLiteral("raw");
    const QString strFolder = ImageFolder(pCfg->GetDataOutputFolder());
    const QString strPrefix = SafePathComponent(pCfg->GetImgSavePreFileName());
    if (strFolder.isEmpty())
        return -27;
    if (!QDir().mkpath(strFolder))
        return -27;
    // All four parts are filled in by one arg call, so a "%1" inside a camera name or prefix is
    // not taken for a placeholder. With prefix "cam_" and index 7 the name ends in "/cam_7.bmp".
    // The byte array is a local because the snap methods take a plain char pointer into it.
    QByteArray path = QStringLiteral("%1/%2%3.%4").arg(strFolder, strPrefix, strNamePart, strExt).toUtf8();

    int nResult = 0;
    if (nFormat == 0)
        nResult = SnapPicture(path.data(), 0);
    else if (nFormat == 1)
        nResult = SnapPicture(path.data(), 1);
    else
        nResult = SnapRawData(path.data());

    if (nResult != 0) {
        QCameraHost* pHost = m_pCentralWnd.load();
        if (pHost) {
            const QString strText = QFunction::GenerateCameraOperateError(nResult);
            pHost->OnShowMsg(QCoreApplication::translate("QCamera", "Hint"), strText, 0);
            QFunction::Log(static_cast<_MESSAGE_LOG_LEVEL_>(1),
                           QCoreApplication::translate("QCamera", "Failed to save the captured image.(%1)").arg(strText));
        }
    }
    return nResult;
}

// Ends a run whose configured number or time is reached. SaveImages calls it with m_policyLock
// held, so it changes the state directly: SetImgSave would try to take the same lock again.
void QCamera::EndCaptureByPolicy(const QString& strFolder)
{
    m_nSaveCounter = 0;
    m_nFileIndex = 0;
    m_bImgSaving.store(false);
    if (QCameraHost* pHost = m_pCentralWnd.load()) {
        pHost->OnShowSaveMsg(QCoreApplication::translate("QCamera", "Images captured."), strFolder);
        pHost->UpdateCaptureBtnAndAction(false);
    }
}

// Decides for one frame, already placed in the save buffer by SaveLoop, whether the policy wants
// it saved and whether the run is over. It must be entered without m_saveLock, which the snap
// methods take themselves.
void QCamera::SaveImages()
{
    // Keeps SetImgSave from resetting the counters halfway through a decision. The lock is not
    // recursive, so nothing called from here may enter SetImgSave on this thread.
    std::lock_guard<std::mutex> policyLock(m_policyLock);
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return;
    QCameraHost* pHost = m_pCentralWnd.load();
    const QString strOutput = pCfg->GetDataOutputFolder();
    const QString strImageFolder = ImageFolder(strOutput);

    // Tells the user and stops the recording once per run; frames that follow find the counter
    // above 0 and stay silent until SetImgSave(false) clears it.
    auto folderError = [&](int nCode) {
        if (pHost && m_nFolderErrorShown == 0) {
            pHost->OnShowMsg(QCoreApplication::translate("QCamera", "Hint"),
                             QFunction::GenerateCameraOperateError(nCode), 0);
            pHost->OnStopRecording();
            ++m_nFolderErrorShown;
        }
    };
    if (!QFileInfo(strOutput).isDir()) {
        folderError(-26);
        return;
    }
    // Writability is probed once per run with a file of our own making.
    if (!m_bFolderProbed) {
        // The template's X characters become a unique name, and the file is removed when the probe
        // leaves this block. The flag is set only after success, so an unwritable folder is tried
        // again with the next frame.
        QTemporaryFile probe(strOutput + QStringLiteral("/.jas-probe-XXXXXX"));
        if (!probe.open()) {
            folderError(-27);
            return;
        }
        m_bFolderProbed = true;
    }

    int nResult = 0;
    if (pCfg->GetImgSaveMode() == 0) {
        // At least 1, since the modulo and the division below would otherwise divide by zero.
        const uint32_t nSpan = static_cast<uint32_t>(std::max(1, pCfg->GetImgSaveSpanFrames()));
        ++m_nSaveCounter;
        // With a span of 5 and a fixed number of 3, frames 5, 10 and 15 are saved; at frame 15 the
        // quotient 15 / 5 reaches 3 and the run ends.
        if (m_nSaveCounter % nSpan == 0)
            nResult = SaveOneImage();
        if (nResult == 0 && pCfg->GetCheckImgSaveFixedFrames() &&
            static_cast<int64_t>(m_nSaveCounter / nSpan) >= pCfg->GetImgSaveFixedFramesNum())
            EndCaptureByPolicy(strImageFolder);
    } else if (pCfg->GetImgSaveMode() == 1) {
        const int64_t nSpan = pCfg->GetImgSaveSpanTime() * UnitMs(pCfg->GetImgSaveSpanTimeUnit());
        const int64_t nFixed = pCfg->GetImgSaveFixedTimeNum() * UnitMs(pCfg->GetImgSaveFixedTimeUnit());
        const int64_t nNow = QSaveEnvironment::Current()->SteadyMs();
        // A counter of 0 marks the first frame of a timed run, which fixes the start for both the
        // schedule and the end.
        if (m_nSaveCounter == 0) {
            m_nCaptureStartMs = nNow;
            m_nNextSaveMs = nNow;
            m_nSaveCounter = 1;
        }
        if (m_bFirstSavePending) {
            // The first image is taken at once; the next one is due one span
            // after the start.
            nResult = SaveOneImage();
            if (nResult == 0) {
                m_bFirstSavePending = false;
                ++m_nSaveCounter;
            }
        } else if (nNow - m_nNextSaveMs >= nSpan) {
            nResult = SaveOneImage();
            if (nResult == 0) {
                // Moves on by one span instead of to the current time, so that late frames do not
                // shift the schedule. With a start at 0 and a span of 1000, a save at 1030 sets
                // this to 1000 and the next is due at 2000, not 2030. A failed save leaves it
                // unchanged and is tried again with the next frame.
                m_nNextSaveMs += nSpan;
                ++m_nSaveCounter;
            }
        }
        // Half a span of grace lets the last image still be taken: with a span of 1000 and a fixed
        // time of 5000, the run ends after 5500 ms, so the image due at 5000 may arrive a little
        // late.
        if (nResult == 0 && pCfg->GetCheckImgSaveFixedTimes() && nNow - m_nCaptureStartMs > nSpan / 2 + nFixed)
            EndCaptureByPolicy(strImageFolder);
    }

    if ((nResult == -25 || nResult == -26) && pHost)
        pHost->OnStopRecording();
}

// Switches the capture policy and returns true only when the state really changed.
bool QCamera::SetImgSave(bool bOn)
{
    std::lock_guard<std::mutex> policyLock(m_policyLock);
    if (m_bImgSaving.load() == bOn)
        return false;
    m_bImgSaving.store(bOn);
    // Switching off puts the run state back to its start values, so the next run probes the
    // folder, reports errors and counts afresh.
    if (!bOn) {
        m_nSavePixelType.store(-1);
        m_bSavedImage.store(false);
        m_bFirstSavePending = true;
        m_nFolderErrorShown = 0;
        m_bFolderProbed = false;
        m_nSaveCounter = 0;
        m_nFileIndex = 0;
    }
    return true;
}

// Body of the save thread: takes one frame at a time from the queue into the save buffer and
// offers it to image capture and raw recording. Returns 1 without a queue, -2 without memory and 0
// after a requested stop.
int QCamera::SaveLoop()
{
    if (!m_pSaveQueue)
        return 1;
    while (!m_bStop[ThreadSave].load()) {
        const uint32_t nPayload = m_nPayloadSize.load();
        {
            std::lock_guard<std::mutex> lock(m_saveLock);
            // Checked on each pass, since the payload size can change while the thread runs. The
            // size is 0 during the allocation, so a failure leaves no buffer that looks filled.
            if (!m_saveBuf || m_nSavePayload < nPayload) {
                m_nSavePayload = 0;
                if (!m_saveBuf.Allocate(static_cast<size_t>(nPayload) + kFrameRecordSize))
                    return -2;
                m_nSavePayload = nPayload;
            }
        }
        if (!m_bImgSaving.load() && !m_bRawRecording.load()) {
            SleepEx(1000, ThreadSave);
            continue;
        }
        bool bGot = false;
        {
            // The lock covers only the transfer out of the queue. It must be free again before
            // SaveImages, whose snap methods take the same non-recursive lock.
            std::lock_guard<std::mutex> lock(m_saveLock);
            bGot = m_pSaveQueue->GetOneFrame(m_saveBuf.Data(), m_nSavePayload + kFrameRecordSize);
        }
        if (!bGot) {
            SleepEx(1, ThreadSave);
            continue;
        }
        // Both flags are read again after the frame was fetched, and one frame can serve both
        // uses.
        if (m_bImgSaving.load())
            SaveImages();
        if (m_bRawRecording.load())
            SaveRecord();
    }
    return 0;
}
