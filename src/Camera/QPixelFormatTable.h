// Per-format knowledge of the frame road, decided once per acquisition:
// buffer sizes, the imaging library's code, the render format and the kind
// of display conversion of each GigE Vision pixel format.
#ifndef QPIXELFORMATTABLE_H
#define QPIXELFORMATTABLE_H

#include <cstdint>

class QPixelFormatTable
{
public:
    // The client's own value for JPEG-compressed frames.
    static constexpr int64_t kJpegMarker = 0x80180001LL;

    enum DisplayConversion {
        ConvertNone = 0,   // drawn as received (Mono8, RGB8, decoded JPEG)
        ConvertBayer = 1,  // Bayer to RGB8
        ConvertMono = 2,   // 10/12-bit mono to Mono8
        ConvertYuv = 3     // YUV 4:2:2 to RGB8
    };

    // Payload and display buffer sizes of a width x height frame, in 64-bit.
    // False for the formats whose size comes from the camera's PayloadSize
    // node (16-bit Bayer, unlisted values); the outputs are then untouched.
    static bool ComputeFrameSizes(int64_t nPixelType, uint32_t nWidth, uint32_t nHeight, uint64_t& nPayload,
                                  uint64_t& nDisplay);
    // The imaging library's code; 0 for formats without one.
    static unsigned int GetConvertPixelFormat(int64_t nPixelType);
    // The render library's frame format (0x40000 mono, 0x2000 RGB); false
    // for formats that are never drawn.
    static bool GetSRPixelFormat(int64_t nPixelType, unsigned int& nFormat);
    static DisplayConversion GetDisplayConversion(int64_t nPixelType);
    static bool IsBayer(int64_t nPixelType);
};

#endif
