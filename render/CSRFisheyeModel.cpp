/*
 * Holds the view arithmetic for the pan/tilt/zoom fisheye effects and touches no shared state.
 * UpdatePTZ turns a picked point into angles and UpdateRange a range into a zoom; both then ask
 * ViewInside whether edge points of the output still fall on the fisheye image, and the caller
 * stores the results.
 */
#include "internal/CSRFisheyeModel.h"

#include <JARender.h>

#include <math.h>

// Ceiling and floor project the output point back into the fisheye square and accept it within
// 0.45 of the centre: a centred view at zoom 1 maps (1, 0.5) to distance 0.118. Wall views only
// need the ray to point forwards.
bool CSRFisheyeModel::ViewInside(int nFishType, float fS, float fT, const SRFishAngles& a, float fZoom)
{
    if (nFishType == SR_EFFECT_PTZ_CEILING || nFishType == SR_EFFECT_PTZ_FLOOR) {
        const float fOs = fS - 0.5f;
        const float fOt = 0.5f - fT;
        const float fPs = fOs;
        const float fPt = fOt * a.fVCos + fZoom * a.fVSin;
        const float fZ = fZoom * a.fVCos - fOt * a.fVSin;
        const float fD = sqrtf(fPs * fPs + fPt * fPt + fZ * fZ) + fZ;
        if (!(fD != 0.0f))
            return false;
        const float fNs = 0.5f * fPs / fD;
        const float fNt = 0.5f * fPt / fD;
        const float fA = fNs * a.fHCos - fNt * a.fHSin + 0.5f;
        const float fB = 0.5f - (fNs * a.fHSin + fNt * a.fHCos);
        const float fDa = fA - 0.5f;
        const float fDb = fB - 0.5f;
        return sqrtf(fDa * fDa + fDb * fDb) <= 0.45f;
    }
    if (nFishType == SR_EFFECT_PTZ_WALL) {
        const float fOs = fS - 0.5f;
        const float fOt = fT - 0.5f;
        const float fZ = fZoom * a.fVCos - fOt * a.fVSin;
        return fZ * a.fHCos - fOs * a.fHSin > 0.0f;
    }
    return true;
}

bool CSRFisheyeModel::UpdatePTZ(int nFishType, float fX, float fY, float fZoom, SRFishAngles* pAngles)
{
    // A NaN differs from itself, so these comparisons reject it.
    if (!pAngles || !(fX == fX) || !(fY == fY))
        return false;
    SRFishAngles next;
    if (nFishType == SR_EFFECT_PTZ_CEILING || nFishType == SR_EFFECT_PTZ_FLOOR) {
        const float fDx = fX - 0.5f;
        const float fDy = fY - 0.5f;
        const float fR = sqrtf(fDx * fDx + fDy * fDy);
        if (fR > 0.4f)
            return false;
        // At the centre the direction is undefined and the division by fR would fail, so use fixed
        // angles.
        if (fR < 0.001f) {
            next = {1.0f, 0.0f, 1.0f, 0.0f};
        } else {
            // A ceiling point (0.5, 0.2) has fR = 0.3 and gives fHCos = 1, fHSin = 0, fVCos = 0.8
            // and fVSin = 0.6.
            next.fHCos = (nFishType == SR_EFFECT_PTZ_CEILING ? 0.5f - fY : fY - 0.5f) / fR;
            next.fHSin = (0.5f - fX) / fR;
            next.fVCos = sqrtf(0.25f - fR * fR) / 0.5f;
            next.fVSin = fR / 0.5f;
        }
    } else if (nFishType == SR_EFFECT_PTZ_WALL) {
        const float fDx = fX - 0.5f;
        const float fDy = fY - 0.5f;
        if (fDx * fDx + fDy * fDy > 0.16f)
            return false;
        const float fAlpha = asinf(fDy / 0.5f);
        const float fU = fDx / 0.5f / cosf(fAlpha);
        if (!(fabsf(fU) <= 1.0f))
            return false;
        const float fBeta = asinf(fU);
        next.fVCos = cosf(fAlpha);
        next.fVSin = sinf(fAlpha);
        next.fHCos = cosf(fBeta);
        next.fHSin = sinf(fBeta);
    } else {
        return false;
    }

    // Test the output corner or edge that points the way the view moved.
    struct Point
    {
        float s, t;
    };
    Point tests[3];
    int nTests = 0;
    if (fX > 0.5f)
        tests[nTests++] = {1.0f, 0.5f};
    if (fX < 0.5f)
        tests[nTests++] = {0.0f, 0.5f};
    if (fY > 0.5f)
        tests[nTests++] = {0.5f, 1.0f};
    if (fY < 0.5f)
        tests[nTests++] = {0.5f, 0.0f};
    if (fX != 0.5f && fY != 0.5f)
        tests[nTests++] = {fX > 0.5f ? 1.0f : 0.0f, fY > 0.5f ? 1.0f : 0.0f};
    // A refused view leaves the caller's angles as they were.
    for (int i = 0; i < nTests; ++i) {
        if (!ViewInside(nFishType, tests[i].s, tests[i].t, next, fZoom))
            return false;
    }
    *pAngles = next;
    return true;
}

// Returns 0 for bad input, -1 when an edge falls outside and 1 when accepted; the zoom is written
// for both -1 and 1. A range of 0.5 gives 4.5.
int CSRFisheyeModel::UpdateRange(int nFishType, float fRange, const SRFishAngles& angles, float* pZoom)
{
    if (!pZoom)
        return 0;
    if (nFishType != SR_EFFECT_PTZ_CEILING && nFishType != SR_EFFECT_PTZ_FLOOR &&
        nFishType != SR_EFFECT_PTZ_WALL)
        return 0;
    if (!(fRange >= 0.00001f && fRange <= 1.0f))
        return 0;
    const float fZoom = 7.0f * fRange + 1.0f;
    *pZoom = fZoom;
    const float edges[4][2] = {{1.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {0.5f, 0.0f}};
    for (const auto& e : edges) {
        if (!ViewInside(nFishType, e[0], e[1], angles, fZoom))
            return -1;
    }
    return 1;
}
