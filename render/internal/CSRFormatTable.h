#ifndef CSRFORMATTABLE_H
#define CSRFORMATTABLE_H

#include <stdint.h>

// Program family of a frame format when the port shows it unwarped.
enum ESRProgramKind {
    SR_PROGRAM_NONE = 0, // fixed-function textured quad
    SR_PROGRAM_YUV3,     // Y, U, V from units 0, 1, 2
    SR_PROGRAM_NV12,     // Y from unit 0, U and V from luminance/alpha of unit 1
    SR_PROGRAM_MONO      // Y from unit 0, neutral chroma
};

// One texture upload of a frame: which bytes go to which unit, and how.
struct SRPlaneUpload
{
    unsigned nUnit;
    uint64_t nOffset;        // bytes from the frame start
    unsigned nWidth;
    unsigned nHeight;
    unsigned nGLFormat;      // GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA
    unsigned nBytesPerTexel;
};

struct SRUploadPlan
{
    int nPlanes;
    SRPlaneUpload planes[3];
    uint64_t nFrameBytes;    // bytes the frame must hold for this plan
};

// How one frame format is laid out in memory, uploaded and drawn.
struct SRFormatInfo
{
    int nFormat;
    ESRProgramKind eProgram;
    int nTextureCount;
    struct Plane
    {
        unsigned nUnit;
        unsigned nOffsetQuarters; // offset in quarters of the luma plane size
        bool bHalf;               // chroma plane: width/2 x height/2
        unsigned nGLFormat;
        unsigned nBytesPerTexel;
    } planes[3];
    int nPlanes;
};

// The one table of frame formats: read by the support check, the program
// choice and the upload.
class CSRFormatTable
{
public:
    // Null for a format the library does not draw.
    static const SRFormatInfo* Find(int nFormat);
    // Builds the upload of a width x height frame; false for an unknown
    // format, a zero size, or a size whose planes do not fit in 32 bits.
    static bool MakeUploadPlan(int nFormat, unsigned nWidth, unsigned nHeight, SRUploadPlan* pPlan);
};

#endif
