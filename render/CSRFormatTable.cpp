#include "internal/CSRFormatTable.h"

#include "internal/SRGL.h"

#include <JARender.h>

namespace {

const SRFormatInfo kFormats[] = {
    // Y, then V (at 5/4 of the luma size), then U (at 4/4).
    {SR_PIXEL_FORMAT_YV12, SR_PROGRAM_YUV3, 3,
     {{0, 0, false, GL_LUMINANCE, 1}, {1, 5, true, GL_LUMINANCE, 1}, {2, 4, true, GL_LUMINANCE, 1}}, 3},
    // Y, then U, then V: the same program sees U on unit 1 and V on unit 2.
    {SR_PIXEL_FORMAT_I420, SR_PROGRAM_YUV3, 3,
     {{0, 0, false, GL_LUMINANCE, 1}, {1, 4, true, GL_LUMINANCE, 1}, {2, 5, true, GL_LUMINANCE, 1}}, 3},
    {SR_PIXEL_FORMAT_NV12, SR_PROGRAM_NV12, 2,
     {{0, 0, false, GL_LUMINANCE, 1}, {1, 4, true, GL_LUMINANCE_ALPHA, 2}, {0, 0, false, 0, 0}}, 2},
    {SR_PIXEL_FORMAT_RGBA, SR_PROGRAM_NONE, 1,
     {{0, 0, false, GL_RGBA, 4}, {0, 0, false, 0, 0}, {0, 0, false, 0, 0}}, 1},
    {SR_PIXEL_FORMAT_RGB, SR_PROGRAM_NONE, 1,
     {{0, 0, false, GL_RGB, 3}, {0, 0, false, 0, 0}, {0, 0, false, 0, 0}}, 1},
    {SR_PIXEL_FORMAT_MONO8, SR_PROGRAM_MONO, 1,
     {{0, 0, false, GL_LUMINANCE, 1}, {0, 0, false, 0, 0}, {0, 0, false, 0, 0}}, 1},
};

} // namespace

const SRFormatInfo* CSRFormatTable::Find(int nFormat)
{
    for (const SRFormatInfo& info : kFormats) {
        if (info.nFormat == nFormat)
            return &info;
    }
    return nullptr;
}

bool CSRFormatTable::MakeUploadPlan(int nFormat, unsigned nWidth, unsigned nHeight, SRUploadPlan* pPlan)
{
    const SRFormatInfo* pInfo = Find(nFormat);
    if (!pInfo || !pPlan || nWidth == 0 || nHeight == 0)
        return false;
    const uint64_t nLuma = uint64_t(nWidth) * nHeight;
    SRUploadPlan plan = {};
    for (int i = 0; i < pInfo->nPlanes; ++i) {
        const SRFormatInfo::Plane& src = pInfo->planes[i];
        SRPlaneUpload& dst = plan.planes[i];
        dst.nUnit = src.nUnit;
        dst.nOffset = nLuma * src.nOffsetQuarters / 4;
        dst.nWidth = src.bHalf ? nWidth / 2 : nWidth;
        dst.nHeight = src.bHalf ? nHeight / 2 : nHeight;
        dst.nGLFormat = src.nGLFormat;
        dst.nBytesPerTexel = src.nBytesPerTexel;
        // A chroma plane of a 1-pixel-wide or -high frame is empty; the frame
        // cannot be shown as 4:2:0.
        if (dst.nWidth == 0 || dst.nHeight == 0)
            return false;
        const uint64_t nEnd = dst.nOffset + uint64_t(dst.nWidth) * dst.nHeight * dst.nBytesPerTexel;
        if (nEnd > plan.nFrameBytes)
            plan.nFrameBytes = nEnd;
    }
    // GL takes sizes as GLsizei; refuse what does not fit.
    if (plan.nFrameBytes > 0x7fffffffull)
        return false;
    plan.nPlanes = pInfo->nPlanes;
    *pPlan = plan;
    return true;
}
