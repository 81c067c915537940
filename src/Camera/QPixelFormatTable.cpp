/*
 * Answers questions about a pixel format by looking its value up in one constant table. FindFormat
 * returns the matching row or null, and the public calls turn null into false, 0 or ConvertNone.
 * IsBayer alone skips the table and tests value ranges, so it also accepts values that have no
 * row. Nothing here changes after start-up, so calls need no order or lock.
 */
#include "QPixelFormatTable.h"

namespace {

const unsigned int kSRMono8 = 0x40000;
const unsigned int kSRRgb = 0x2000;

struct FormatRow
{
    // Needs 64 bits: kJpegMarker, 0x80180001, has bit 31 set and would not fit a signed 32-bit
    // value.
    int64_t nPixelType;
    // Payload and display size as P * num / 2 (P = width x height).
    unsigned int nPayloadHalves;
    // Room for the converted picture, which may exceed the payload. A 640 x 480 BayerRG8 frame has
    // P = 307200: 2 halves make a payload of 307200 bytes, 8 halves a display buffer of 1228800.
    unsigned int nDisplayHalves;
    // Unique among the rows except for 0, which Mono8 and the JPEG marker share.
    unsigned int nImagingCode;
    unsigned int nSRFormat;
    QPixelFormatTable::DisplayConversion eConversion;
};

using D = QPixelFormatTable;

// One table read by every question below; 1.5P is written as 3 halves.
const FormatRow kFormats[] = {
    {0x01080001, 2, 2, 0, kSRMono8, D::ConvertNone},   // Mono8
    {0x01100003, 6, 8, 1, kSRMono8, D::ConvertMono},   // Mono10
    {0x010C0004, 3, 3, 3, kSRMono8, D::ConvertMono},   // Mono10Packed
    {0x01100005, 6, 8, 2, kSRMono8, D::ConvertMono},   // Mono12
    {0x010C0006, 3, 3, 4, kSRMono8, D::ConvertMono},   // Mono12Packed
    {0x01080008, 2, 8, 5, kSRRgb, D::ConvertBayer},    // BayerGR8
    {0x01080009, 2, 8, 6, kSRRgb, D::ConvertBayer},    // BayerRG8
    {0x0108000A, 2, 8, 7, kSRRgb, D::ConvertBayer},    // BayerGB8
    {0x0108000B, 2, 8, 8, kSRRgb, D::ConvertBayer},    // BayerBG8
    {0x0110000C, 4, 8, 15, kSRRgb, D::ConvertBayer},   // BayerGR10
    {0x0110000D, 4, 8, 13, kSRRgb, D::ConvertBayer},   // BayerRG10
    {0x0110000E, 4, 8, 9, kSRRgb, D::ConvertBayer},    // BayerGB10
    {0x0110000F, 4, 8, 11, kSRRgb, D::ConvertBayer},   // BayerBG10
    {0x01100010, 4, 8, 23, kSRRgb, D::ConvertBayer},   // BayerGR12
    {0x01100011, 4, 8, 21, kSRRgb, D::ConvertBayer},   // BayerRG12
    {0x01100012, 4, 8, 17, kSRRgb, D::ConvertBayer},   // BayerGB12
    {0x01100013, 4, 8, 19, kSRRgb, D::ConvertBayer},   // BayerBG12
    {0x02180014, 6, 6, 27, kSRRgb, D::ConvertNone},    // RGB8Packed
    {0x0210001F, 6, 8, 25, kSRRgb, D::ConvertYuv},     // YUV422Packed
    {0x010C0026, 3, 8, 16, kSRRgb, D::ConvertBayer},   // BayerGR10Packed
    {0x010C0027, 3, 8, 14, kSRRgb, D::ConvertBayer},   // BayerRG10Packed
    {0x010C0028, 3, 8, 10, kSRRgb, D::ConvertBayer},   // BayerGB10Packed
    {0x010C0029, 3, 8, 12, kSRRgb, D::ConvertBayer},   // BayerBG10Packed
    {0x010C002A, 3, 8, 24, kSRRgb, D::ConvertBayer},   // BayerGR12Packed
    {0x010C002B, 3, 8, 22, kSRRgb, D::ConvertBayer},   // BayerRG12Packed
    {0x010C002C, 3, 8, 18, kSRRgb, D::ConvertBayer},   // BayerGB12Packed
    {0x010C002D, 3, 8, 20, kSRRgb, D::ConvertBayer},   // BayerBG12Packed
    {0x02100032, 6, 8, 26, kSRRgb, D::ConvertYuv},     // YUV422_YUYV_Packed
    {QPixelFormatTable::kJpegMarker, 6, 6, 0, kSRRgb, D::ConvertNone},
};

// The pointer leads into the static table, so it stays valid and nobody frees it. A linear search
// is enough for a table this short, and its values are distinct.
const FormatRow* FindFormat(int64_t nPixelType)
{
    for (const FormatRow& row : kFormats) {
        if (row.nPixelType == nPixelType)
            return &row;
    }
    return nullptr;
}

} // namespace

bool QPixelFormatTable::ComputeFrameSizes(int64_t nPixelType, uint32_t nWidth, uint32_t nHeight, uint64_t& nPayload,
                                          uint64_t& nDisplay)
{
    const FormatRow* pRow = FindFormat(nPixelType);
    if (!pRow)
        return false;
    // Widening one factor first makes the product 64-bit; 70000 x 70000 = 4900000000 would wrap in
    // 32 bits.
    const uint64_t nPixels = static_cast<uint64_t>(nWidth) * nHeight;
    // Multiplying before halving keeps the 1.5: 307200 * 3 / 2 = 460800, whereas 3 / 2 alone would
    // give 1.
    nPayload = nPixels * pRow->nPayloadHalves / 2;
    nDisplay = nPixels * pRow->nDisplayHalves / 2;
    return true;
}

unsigned int QPixelFormatTable::GetConvertPixelFormat(int64_t nPixelType)
{
    const FormatRow* pRow = FindFormat(nPixelType);
    // A result of 0 does not tell Mono8, JPEG and an unlisted value apart.
    return pRow ? pRow->nImagingCode : 0;
}

bool QPixelFormatTable::GetSRPixelFormat(int64_t nPixelType, unsigned int& nFormat)
{
    const FormatRow* pRow = FindFormat(nPixelType);
    if (!pRow)
        return false;
    // Written only on success, so the caller's value survives an unlisted format.
    nFormat = pRow->nSRFormat;
    return true;
}

QPixelFormatTable::DisplayConversion QPixelFormatTable::GetDisplayConversion(int64_t nPixelType)
{
    const FormatRow* pRow = FindFormat(nPixelType);
    // ConvertNone also comes back for unlisted values; GetSRPixelFormat tells whether the format
    // is known at all.
    return pRow ? pRow->eConversion : ConvertNone;
}

bool QPixelFormatTable::IsBayer(int64_t nPixelType)
{
    // Both ends of each range count. The first three ranges match the table's Bayer rows; the
    // last, 0x0110002E to 0x01100031, has no rows, so GetDisplayConversion gives ConvertNone for
    // values that are Bayer here.
    return (nPixelType >= 0x01080008 && nPixelType <= 0x0108000B) ||
           (nPixelType >= 0x0110000C && nPixelType <= 0x01100013) ||
           (nPixelType >= 0x010C0026 && nPixelType <= 0x010C002D) ||
           (nPixelType >= 0x0110002E && nPixelType <= 0x01100031);
}
