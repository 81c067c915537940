// What the files of the camera object share: the sizes of its buffers and
// small helpers. Private to src/Camera; include only from QCamera*.cpp.
#ifndef QCAMERAINTERNAL_H
#define QCAMERAINTERNAL_H

#include "QSaveEnvironment.h"
#include "ZiDovuzoRidavaz.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace QCameraInternal {

constexpr unsigned int kXmlBufferSize = 0x300000;       // 3 MiB, kept across opens
constexpr unsigned int kXmlLargestInFirstBuffer = 0x2FFFFF;
constexpr unsigned int kXmlMaxLength = 64u * 1024 * 1024; // a larger length is no GenICam file
constexpr unsigned int kStartBufferSize = 7168;
constexpr unsigned int kFrameRecordSize = sizeof(GrabFrameInfo); // 264
constexpr unsigned int kGrabSpare = 2312;   // record + room the SDK may write past the payload
constexpr unsigned int kGrabRequestSlack = 2048;
constexpr unsigned int kSubPort = 0;
constexpr int kStopPollMs = 10;

inline int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Copies a text of at most nWidth bytes from a fixed-width record field.
inline QString FieldText(const unsigned char* pField, size_t nWidth)
{
    const size_t n = strnlen(reinterpret_cast<const char*>(pField), nWidth);
    return QString::fromUtf8(reinterpret_cast<const char*>(pField), static_cast<int>(n));
}

inline void CopyBounded(char* pDest, int nSize, const char* pSrc)
{
    if (!pDest || nSize < 1)
        return;
    const size_t n = strnlen(pSrc, static_cast<size_t>(nSize - 1));
    memcpy(pDest, pSrc, n);
    pDest[n] = '\0';
}


// The imaging library describes a frame with 16-bit width and height. A
// frame larger than that is refused wherever the library would be given it
// (saving and converting for display alike), never passed on cut.
inline bool FitsImagingLibrary(uint32_t nWidth, uint32_t nHeight)
{
    return nWidth <= UINT16_MAX && nHeight <= UINT16_MAX;
}

constexpr unsigned long long kMinFreeMegabytes = 1000; // more than this must be free

inline bool EnoughSpace(const QString& strFolder)
{
    return QSaveEnvironment::Current()->FreeMegabytes(strFolder) > kMinFreeMegabytes;
}

} // namespace QCameraInternal

#endif
