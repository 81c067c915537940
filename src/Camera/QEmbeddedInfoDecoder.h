// Decodes the per-frame information a camera writes over the first bytes of
// every frame. The mask (the camera's FrameSpecInfo_Reg) says which items
// are present; present items follow each other in bit order, little-endian.
#ifndef QEMBEDDEDINFODECODER_H
#define QEMBEDDEDINFODECODER_H

#include "JasDefine.h"

#include <cstddef>

class QEmbeddedInfoDecoder
{
public:
    // Fills stInfo from the frame's first bytes (every field zeroed first;
    // absent items stay 0). Items that would reach past nLength bytes are
    // left at 0.
    static void Decode(const unsigned char* pFrame, size_t nLength, long lMask, _EMBEDDED_IMAGE_INFO_& stInfo);
    // Bytes the items of a mask occupy at the start of a frame.
    static size_t EncodedSize(long lMask);
};

#endif
