/*
 * JARenderTypes.h - the records and enumerations of the render library's C
 * interface. JARender.h includes it and declares the calls; a header that
 * only names these types (a frame format, a rectangle) includes this one.
 */
#ifndef JARENDERTYPES_H
#define JARENDERTYPES_H

#ifdef __cplusplus
extern "C" {
#endif

/* Frame format of a handle (all enumerations are 32-bit). */
typedef enum tagSRPixelFormat {
    SR_PIXEL_FORMAT_NONE  = 0,       /* refused by SR_Init */
    SR_PIXEL_FORMAT_YV12  = 1,       /* planar 4:2:0: Y, then V, then U (each chroma plane W/2 x H/2) */
    SR_PIXEL_FORMAT_NV12  = 2,       /* semi-planar 4:2:0: Y, then interleaved U,V pairs */
    SR_PIXEL_FORMAT_I420  = 4,       /* planar 4:2:0: Y, then U, then V */
    SR_PIXEL_FORMAT_RGBA  = 0x1000,  /* 4 bytes per pixel */
    SR_PIXEL_FORMAT_RGB   = 0x2000,  /* 3 bytes per pixel, R first */
    SR_PIXEL_FORMAT_MONO8 = 0x40000  /* 1 byte per pixel */
} tagSRPixelFormat;

/* The caller's engine choice; the library always works as its OpenGL engine. */
typedef enum tagSRRenderEngine {
    SR_RENDER_ENGINE_DEFAULT   = 1,
    SR_RENDER_ENGINE_ALTERNATE = 2,
    SR_RENDER_ENGINE_OPENGL    = 4
} tagSRRenderEngine;

/* Display effect of a sub-port. */
typedef enum tagSRDisplayEffect {
    SR_EFFECT_NORMAL       = 0,
    SR_EFFECT_PTZ_CEILING  = 1,
    SR_EFFECT_PTZ_FLOOR    = 2,
    SR_EFFECT_PTZ_WALL     = 3,
    SR_EFFECT_360_CEILING  = 4,
    SR_EFFECT_180_CEILING  = 5,
    SR_EFFECT_360_FLOOR    = 6,
    SR_EFFECT_180_FLOOR    = 7,
    SR_EFFECT_360_WALL     = 8,
    SR_EFFECT_NONE         = 9,   /* no program: the port never draws */
    SR_EFFECT_120_WALL     = 10
} tagSRDisplayEffect;

/* Normalised rectangle, each value 0..1; top 0 is the top edge. */
typedef struct tagSRRectF {
    float top;
    float bottom;
    float left;
    float right;
} tagSRRectF;

typedef struct tagSRPointF {
    float x;
    float y;
} tagSRPointF;

/* RGBA colour, each component 0..1. */
typedef struct tagSRColor {
    float r;
    float g;
    float b;
    float a;
} tagSRColor;

/* One rotation: axis (x, y, z) and angle in degrees. */
typedef struct tagSRTransformItem {
    float x;
    float y;
    float z;
    float angle;
} tagSRTransformItem;

typedef struct tagSRTransformParam {
    tagSRTransformItem* pItems;
    unsigned int nCount;
} tagSRTransformParam;

/* Capability record; no operation fills it. */
typedef struct tagSRCapability {
    unsigned int nReserved[16];
} tagSRCapability;

/* Draw callback: (user, port, 0, null, 0, 0). See Threads in JARender.h. */
typedef void (*SRDrawCallBack)(void* pUser, unsigned int nPort, unsigned int nReserved1,
                               void* pReserved2, unsigned int nReserved3, unsigned int nReserved4);

#ifdef __cplusplus
}
#endif

#endif /* JARENDERTYPES_H */
