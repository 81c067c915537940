/*
 * Unpacks the information block at the head of a frame into one record. Decode zeroes the record,
 * then walks the mask from bit 0 upwards; each set bit takes the next kItemSize bytes and hands
 * them to DecodeItem. An absent item uses no bytes, so each position depends on the lower mask
 * bits. EncodedSize adds up the same table, which keeps both in step.
 */
#include "QEmbeddedInfoDecoder.h"

#include <cstdint>
#include <cstring>

namespace {

enum Item { Timestamp, Gain, Exposure, Brightness, WhiteBalance, FrameNumber, TriggerCount, LineStates, Region,
            ItemCount };

// Bytes of each item, in mask-bit order.
const size_t kItemSize[ItemCount] = {4, 4, 4, 4, 8, 4, 4, 4, 8};

uint32_t U32(const unsigned char* p)
{
    // Joining single bytes works at any alignment and host byte order; widening first keeps p[3]
    // << 24 out of signed int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t U16(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

void DecodeItem(int nItem, const unsigned char* p, _EMBEDDED_IMAGE_INFO_& s)
{
    switch (nItem) {
    case Timestamp: {
        // One word holds 5, 13 and 14 bits from the top: 0x08004001 gives second 1, cycle 1 and
        // offset 1.
        const uint32_t w = U32(p);
        s.nSecondCount = w >> 27;
        s.nCycleCount = (w >> 14) & 0x1FFF;
        s.nCycleOffset = w & 0x3FFF;
        break;
    }
    case Gain:
        // The raw word is signed thousandths: 1500 becomes 1.5 and 0xFFFFFC18 becomes -1.0.
        s.fGain = static_cast<float>(static_cast<int32_t>(U32(p))) / 1000.0f;
        break;
    case Exposure:
        s.fExposure = static_cast<float>(static_cast<int32_t>(U32(p)));
        s.fExposureFactor = 1.0f;
        break;
    case Brightness:
        s.nBrightness = U32(p);
        break;
    case WhiteBalance:
        s.nWhiteBalanceRed = U16(p);
        s.nWhiteBalanceGreen = U16(p + 2);
        s.nWhiteBalanceBlue = U32(p + 4);
        break;
    case FrameNumber:
        s.nFrameNumber = U32(p);
        break;
    case TriggerCount:
        s.nTriggerCount = U32(p);
        break;
    case LineStates:
        s.nLineInput = p[0];
        s.nLineOutput = p[1];
        break;
    case Region:
        if (p[0] & 0x01) { // 16-bit form; bit 0 of the first byte marks it
            s.nRoiOffsetX = p[1] * 256u + (p[0] & 0xFEu);
            s.nRoiOffsetY = p[3] * 256u + p[2];
            s.nRoiWidth = p[5] * 256u + (p[4] & 0xFEu);
            s.nRoiHeight = p[7] * 256u + p[6];
        } else { // 12-bit values packed in pairs
            // Bytes 4 to 7 of 80 02 1E 00 give width 2 * 256 + 128 = 640 and height 0x1E * 16 + 0
            // = 480.
            s.nRoiOffsetX = (p[1] & 0x0Fu) * 256u + p[0];
            s.nRoiOffsetY = p[2] * 16u + (p[1] >> 4);
            s.nRoiWidth = (p[5] & 0x0Fu) * 256u + p[4];
            s.nRoiHeight = (p[7] & 0x0Fu) * 4096u + p[6] * 16u + (p[5] >> 4);
        }
        break;
    default:
        break;
    }
}

} // namespace

void QEmbeddedInfoDecoder::Decode(const unsigned char* pFrame, size_t nLength, long lMask,
                                  _EMBEDDED_IMAGE_INFO_& stInfo)
{
    memset(&stInfo, 0, sizeof(stInfo));
    if (!pFrame)
        return;
    size_t nOffset = 0;
    for (int nItem = 0; nItem < ItemCount; ++nItem) {
        if (!(lMask & (1L << nItem)))
            continue;
        // The first item that does not fit ends the decode, since later ones lie further on. With
        // mask 3 and 6 bytes, the timestamp is read and the gain stays 0.
        if (nOffset + kItemSize[nItem] > nLength)
            return;
        DecodeItem(nItem, pFrame + nOffset, stInfo);
        nOffset += kItemSize[nItem];
    }
}

size_t QEmbeddedInfoDecoder::EncodedSize(long lMask)
{
    size_t nSize = 0;
    for (int nItem = 0; nItem < ItemCount; ++nItem)
        if (lMask & (1L << nItem))
            nSize += kItemSize[nItem];
    return nSize;
}
