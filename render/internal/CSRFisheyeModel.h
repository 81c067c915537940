#ifndef CSRFISHEYEMODEL_H
#define CSRFISHEYEMODEL_H

// Viewing angles of a pan/tilt fisheye view.
struct SRFishAngles
{
    float fHCos;
    float fHSin;
    float fVCos;
    float fVSin;
};

// The plausibility rules of the fisheye view updates: where a pan/tilt
// point puts the view, and whether a view still lies inside the circle.
// Pure arithmetic, no GL.
class CSRFisheyeModel
{
public:
    // Pan and tilt to the image point (x, y); false (angles untouched) when
    // the point is too far out or the view would leave the circle.
    static bool UpdatePTZ(int nFishType, float fX, float fY, float fZoom, SRFishAngles* pAngles);
    // Zoom from range 0..1 for the pan/tilt types: *pZoom := 7 range + 1.
    // Returns 0 when refused with nothing stored, 1 when stored and inside,
    // -1 when stored but an edge of the view leaves the circle.
    static int UpdateRange(int nFishType, float fRange, const SRFishAngles& angles, float* pZoom);
    // Whether the output point (s, t) of a view maps inside the circle.
    static bool ViewInside(int nFishType, float fS, float fT, const SRFishAngles& angles, float fZoom);
};

#endif
