/*
 * Assembles GLSL source text and hands it out as C strings. Fragment turns a display effect, and
 * for the normal effect also the pixel layout, into a text and the number of uniforms it declares.
 * The texts are joined from shared pieces plus a main of their own, and a piece must follow those
 * it refers to, because GLSL needs names declared before use. Each text is built on first use into
 * a function-local static, so the returned pointer outlives the call.
 */
#include "internal/CSRShaderSource.h"

#include <JARender.h>

#include <string>

namespace {

const char kVertex[] =
    "#version 110\n"
    "attribute vec4 position;\n"
    "attribute vec2 texCoords;\n"
    "varying vec2 pp;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = position;\n"
    "    pp = texCoords;\n"
    "}\n";

// GLSL allows only comments and white space before the version directive, so this piece has to
// open every fragment text.
const char kHeader[] = "#version 110\nvarying vec2 pp;\n";

const char kSamplers[] =
    "uniform sampler2D Ytexture;\n"
    "uniform sampler2D Utexture;\n"
    "uniform sampler2D Vtexture;\n";

const char kRect[] =
    "uniform float fRX1;\nuniform float fRX2;\nuniform float fRY1;\nuniform float fRY2;\n";

// The pan/tilt texts use this as the distance to the image plane: at 0.5, a point 0.5 from the
// view's middle lies 45 degrees off axis, and larger values narrow the view. The panoramas add it
// to an angle in radians.
const char kZoom[] = "uniform float fZoom;\n";

const char kAngles[] =
    "uniform float fHAngleCos;\nuniform float fHAngleSin;\n"
    "uniform float fVAngleCos;\nuniform float fVAngleSin;\n";

// Video-range BT.601 expansion: 16 maps to black, 235 to white.
const char kYuvToRgb[] =
    "vec4 yuvToRgb(float y, float u, float v)\n"
    "{\n"
    "    y = 1.1643 * (y - 0.0625);\n"
    "    u = u - 0.5;\n"
    "    v = v - 0.5;\n"
    "    return vec4(y + 1.5958 * v, y - 0.39173 * u - 0.81290 * v, y + 2.017 * u, 1.0);\n"
    "}\n";

const char kSampleYuv3[] =
    "vec4 sampleYuv(vec2 c)\n"
    "{\n"
    "    return yuvToRgb(texture2D(Ytexture, c).r, texture2D(Utexture, c).r, texture2D(Vtexture, c).r);\n"
    "}\n";

// Samples the fisheye circle's rectangle at (a, b) of the unit square,
// black outside the frame (the negated test also catches NaN).
const char kFishOut[] =
    "void fishOut(vec2 ab, vec4 rect)\n"
    "{\n"
    "    vec2 c = vec2(rect.x + (rect.y - rect.x) * ab.x, rect.z + (rect.w - rect.z) * ab.y);\n"
    "    if (!(c.x >= 0.0 && c.x <= 1.0 && c.y >= 0.0 && c.y <= 1.0))\n"
    "        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "    else\n"
    "        gl_FragColor = sampleYuv(c);\n"
    "}\n";

// fishOut reads x and y as the horizontal edges and z and w as the vertical ones. With (0.25,
// 0.75, 0.0, 1.0), the point (0.0, 0.5) samples the frame at (0.25, 0.5).
const char kRectUniforms[] = "vec4(fRX1, fRX2, fRY1, fRY2)";

std::string Common3()
{
    return std::string(kHeader) + kSamplers + kYuvToRgb + kSampleYuv3;
}

std::string FishCommon(bool bZoom, bool bAngles)
{
    std::string text = std::string(kHeader) + kSamplers + kRect;
    if (bZoom)
        text += kZoom;
    if (bAngles)
        text += kAngles;
    return text + kYuvToRgb + kSampleYuv3 + kFishOut;
}

const std::string& Yuv3()
{
    static const std::string text = Common3() +
        "void main()\n{\n    gl_FragColor = sampleYuv(pp);\n}\n";
    return text;
}

// U is taken from red and V from alpha, which is how a luminance-alpha texture delivers a pair of
// bytes.
const std::string& Nv12()
{
    static const std::string text = std::string(kHeader) +
        "uniform sampler2D Ytexture;\nuniform sampler2D Utexture;\n" + kYuvToRgb +
        "void main()\n{\n"
        "    vec4 c = texture2D(Utexture, pp);\n"
        "    gl_FragColor = yuvToRgb(texture2D(Ytexture, pp).r, c.r, c.a);\n"
        "}\n";
    return text;
}

// Chroma fixed at 0.5 becomes zero inside yuvToRgb, so red, green and blue all equal the expanded
// luma.
const std::string& Mono()
{
    static const std::string text = std::string(kHeader) + "uniform sampler2D Ytexture;\n" + kYuvToRgb +
        "void main()\n{\n    gl_FragColor = yuvToRgb(texture2D(Ytexture, pp).r, 0.5, 0.5);\n}\n";
    return text;
}

// Pan/tilt views: the view ray of (s, t) is tilted by the vertical angle and
// turned by the horizontal angle before it meets the fisheye circle.
std::string PtzVertical(bool bFloor)
{
    std::string text = FishCommon(true, true) +
        "void main()\n{\n"
        "    float s = pp.x;\n    float t = pp.y;\n";
    text += bFloor ? "    vec2 o = vec2(s - 0.5, t - 0.5);\n" : "    vec2 o = vec2(s - 0.5, 0.5 - t);\n";
    // p and z form the tilted ray; scaling it to length 0.5 keeps (a, b) inside the circle around
    // (0.5, 0.5). In the middle of a floor view with horizontal angle 0, a vertical angle of 0
    // gives (0.5, 0.5) and 90 degrees gives (0.5, 1.0) on the rim; the ceiling variant gives (0.5,
    // 0.0).
    text +=
        "    vec2 p = vec2(o.x, o.y * fVAngleCos + fZoom * fVAngleSin);\n"
        "    float z = fZoom * fVAngleCos - o.y * fVAngleSin;\n"
        "    vec2 n = 0.5 * p / sqrt(p.x * p.x + p.y * p.y + z * z);\n"
        "    float a = n.x * fHAngleCos - n.y * fHAngleSin + 0.5;\n";
    text += bFloor ? "    float b = n.x * fHAngleSin + n.y * fHAngleCos + 0.5;\n"
                   : "    float b = 0.5 - (n.x * fHAngleSin + n.y * fHAngleCos);\n";
    text += std::string("    fishOut(vec2(a, b), ") + kRectUniforms + ");\n}\n";
    return text;
}

const std::string& PtzCeiling()
{
    static const std::string text = PtzVertical(false);
    return text;
}

const std::string& PtzFloor()
{
    static const std::string text = PtzVertical(true);
    return text;
}

// Dividing by the ray's length plus w puts a ray at angle x from the w axis at radius 0.5 * tan(x
// / 2): 0 degrees lands on the centre and 90 degrees on the rim.
const std::string& PtzWall()
{
    static const std::string text = FishCommon(true, true) +
        "void main()\n{\n"
        "    vec2 o = vec2(pp.x - 0.5, pp.y - 0.5);\n"
        "    vec2 p = vec2(o.x, o.y * fVAngleCos + fZoom * fVAngleSin);\n"
        "    float z = fZoom * fVAngleCos - o.y * fVAngleSin;\n"
        "    vec2 q = vec2(p.x * fVAngleCos + z * fVAngleSin, p.y);\n"
        "    float w = z * fHAngleCos - p.x * fHAngleSin;\n"
        "    float d = sqrt(q.x * q.x + q.y * q.y + w * w) + w;\n"
        "    fishOut(vec2(0.5 * q.x / d + 0.5, 0.5 * q.y / d + 0.5), " + kRectUniforms + ");\n"
        "}\n";
    return text;
}

// Panoramas: the output's columns sweep an angle around the circle's centre
// (fZoom carries the wide-scan angle), its rows sweep the radius.
std::string Panorama(const char* szRadius, const char* szSweep)
{
    // szRadius must declare r, and szSweep needs its decimal point because GLSL 1.10 does not
    // convert integers to float. With fZoom at 0, column s = 0 starts at a quarter turn, the point
    // (0.5, 0.5 + r).
    return FishCommon(true, false) +
        "void main()\n{\n"
        "    float s = pp.x;\n    float t = pp.y;\n" + szRadius +
        "    float theta = 1.57 - " + szSweep + " * s + fZoom;\n"
        "    fishOut(vec2(r * cos(theta) + 0.5, r * sin(theta) + 0.5), " + kRectUniforms + ");\n"
        "}\n";
}

const std::string& Ceiling360()
{
    static const std::string text = Panorama("    float r = 0.5 - t / 2.0;\n", "6.28");
    return text;
}

// Stacks two half-turn strips. Up to t = 0.5, r falls from 0.5 to 0; beyond that it is negative,
// so t = 0.75 gives r = -0.25, a point on the opposite side of the centre. That way a sweep of
// 3.14 covers the whole circle.
const std::string& Ceiling180()
{
    static const std::string text =
        Panorama("    float tt = t > 0.5 ? 1.5 - t : t;\n    float r = 0.5 - tt;\n", "3.14");
    return text;
}

const std::string& Floor360()
{
    static const std::string text = Panorama("    float r = 0.5 - (1.0 - t) / 2.0;\n", "6.28");
    return text;
}

const std::string& Floor180()
{
    static const std::string text =
        Panorama("    float tt = t < 0.5 ? 0.5 - t : t;\n    float r = 0.5 - tt;\n", "3.14");
    return text;
}

// Each output row is stretched from a chord of the circle. With the rectangle (0, 1, 0, 1), rho is
// 0.5 and row t = 0.1 has d = 0.3, so s from 0 to 1 reads a from 0.2 to 0.8.
const std::string& Wall360()
{
    static const std::string text = FishCommon(false, false) +
        "void main()\n{\n"
        "    float s = pp.x;\n    float t = pp.y;\n"
        "    float g = fRY2 - fRY1;\n"
        "    float cx = (fRX1 + fRX2) / 2.0;\n"
        "    float cy = (fRY1 + fRY2) / 2.0;\n"
        "    float rho = sqrt(cx * cy);\n"
        "    float d = sqrt(rho * rho - ((t - cy) / g) * ((t - 0.5) / g));\n"
        "    fishOut(vec2(cx - (cx - s) * d / rho, cy - (cy - t) / g), " + kRectUniforms + ");\n"
        "}\n";
    return text;
}

// The 120-degree wall view uses a fixed circle rectangle and keeps no border.
const std::string& Wall120()
{
    // The vertical mapping cancels out, so row t reads frame row t and only columns are pulled
    // inwards: at t = 0, d is about 0.458 and s = 0 reads x = 0.042. Samples therefore stay in the
    // frame without fishOut.
    static const std::string text = std::string(kHeader) + kSamplers + kYuvToRgb + kSampleYuv3 +
        "void main()\n{\n"
        "    float s = pp.x;\n    float t = pp.y;\n"
        "    const float rx1 = 0.0;\n    const float rx2 = 1.0;\n"
        "    const float ry1 = -0.75;\n    const float ry2 = 1.75;\n"
        "    float g = ry2 - ry1;\n"
        "    float cx = (rx1 + rx2) / 2.0;\n"
        "    float cy = (ry1 + ry2) / 2.0;\n"
        "    float rho = sqrt(cx * cy);\n"
        "    float e = (t - cy) / g;\n"
        "    float d = sqrt(rho * rho - e * e);\n"
        "    float a = cx - (cx - s) * d / rho;\n"
        "    float b = cy - (cy - t) / g;\n"
        "    gl_FragColor = sampleYuv(vec2(rx1 + (rx2 - rx1) * a, ry1 + (ry2 - ry1) * b));\n"
        "}\n";
    return text;
}

} // namespace

const char* CSRShaderSource::Vertex()
{
    return kVertex;
}

// Returns null and a count of 0 when no text fits. The caller must not free the result, and
// pUniformCount may be null.
const char* CSRShaderSource::Fragment(ESRProgramKind eKind, int nEffect, unsigned* pUniformCount)
{
    unsigned nCount = 0;
    const std::string* pText = nullptr;
    // eKind matters only for the normal effect; the fisheye texts sample three planes whatever it
    // says. Counts must match the declarations: 12 is 3 samplers, 4 rectangle edges, fZoom and 4
    // angle values, 8 leaves out the angles, and 7 also leaves out fZoom.
    switch (nEffect) {
    case SR_EFFECT_NORMAL:
        switch (eKind) {
        case SR_PROGRAM_YUV3: pText = &Yuv3(); nCount = 3; break;
        case SR_PROGRAM_NV12: pText = &Nv12(); nCount = 2; break;
        case SR_PROGRAM_MONO: pText = &Mono(); nCount = 1; break;
        case SR_PROGRAM_NONE: break;
        }
        break;
    case SR_EFFECT_PTZ_CEILING: pText = &PtzCeiling(); nCount = 12; break;
    case SR_EFFECT_PTZ_FLOOR: pText = &PtzFloor(); nCount = 12; break;
    case SR_EFFECT_PTZ_WALL: pText = &PtzWall(); nCount = 12; break;
    case SR_EFFECT_360_CEILING: pText = &Ceiling360(); nCount = 8; break;
    case SR_EFFECT_180_CEILING: pText = &Ceiling180(); nCount = 8; break;
    case SR_EFFECT_360_FLOOR: pText = &Floor360(); nCount = 8; break;
    case SR_EFFECT_180_FLOOR: pText = &Floor180(); nCount = 8; break;
    case SR_EFFECT_360_WALL: pText = &Wall360(); nCount = 7; break;
    case SR_EFFECT_120_WALL: pText = &Wall120(); nCount = 3; break;
    default: break;
    }
    if (pUniformCount)
        *pUniformCount = pText ? nCount : 0;
    return pText ? pText->c_str() : nullptr;
}
