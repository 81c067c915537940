/*
 * Framekit: imaging layer.
 *
 * Pixel-format conversion of camera frames for display (Bayer, packed and
 * unpacked 10/12-bit mono, YUV 4:2:2 to 8-bit mono or 24-bit RGB), decoding
 * of JPEG-compressed frames, and encoding of frames as BMP or JPEG files in
 * memory.
 *
 * Threads
 * -------
 * - A handle is not thread-safe: one thread at a time per handle. The
 *   camera object serialises its calls on its own handle (display mutex,
 *   save mutex). The handle keeps scratch rows and the JPEG codec state,
 *   which is why two threads must not share one.
 * - Different handles may be used from different threads at the same time;
 *   the library has no global mutable state.
 * - No call keeps a pointer from a request after it returns, and no call
 *   starts a thread or calls back.
 *
 * Buffers
 * -------
 * Every buffer named in a request belongs to the caller. The library reads
 * at most the stated source length and writes at most the stated
 * destination capacity: a destination smaller than the result, a source
 * shorter than the frame needs, an unknown code or a corrupt JPEG stream is
 * an error result and nothing is written outside the buffers. Source and
 * destination must not overlap. A source longer than the frame needs is
 * accepted (the camera passes the whole capacity of its buffer); the bytes
 * after the frame are ignored.
 *
 * Frame layouts
 * -------------
 * Multi-byte samples are little-endian. Packed 10/12-bit formats store two
 * pixels in three bytes as GigE Vision defines them, and the packing runs
 * over the whole frame (a row of odd width starts in the middle of a pair):
 *   Mono12Packed / Bayer*12Packed: byte 0 = p0 bits 11..4,
 *     byte 1 = p0 bits 3..0 (low nibble) | p1 bits 3..0 (high nibble),
 *     byte 2 = p1 bits 11..4.
 *   Mono10Packed / Bayer*10Packed: byte 0 = p0 bits 9..2,
 *     byte 1 = p0 bits 1..0 (bits 1..0) | p1 bits 1..0 (bits 5..4),
 *     byte 2 = p1 bits 9..2.
 * YUV 4:2:2 (BT.601, full range Y, U and V centred on 128) carries two
 * pixels in four bytes: U Y0 V Y1 (YUV422Packed) or Y0 U Y1 V (YUYV).
 * Outputs are tightly packed rows: RGB8 is R, G, B bytes per pixel.
 *
 * Results: 0 on success, else one of the JA_MP_E_* codes (negative when
 * taken as a signed 32-bit value).
 */
#ifndef FRAMEKIT_H
#define FRAMEKIT_H

#include <stddef.h>
#include <stdint.h>

#if defined(FRAMEKIT_BUILD)
#define FRAMEKIT_API __attribute__((visibility("default")))
#else
#define FRAMEKIT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results. */
#define JA_MP_OK             0
#define JA_MP_E_HANDLE       ((int)0x80000000u) /* null or destroyed handle */
#define JA_MP_E_SUPPORT      ((int)0x80000001u) /* unknown code or conversion */
#define JA_MP_E_BUFOVER      ((int)0x80000002u) /* destination too small */
#define JA_MP_E_PARAMETER    ((int)0x80000004u) /* null pointer, zero size, short source */
#define JA_MP_E_RESOURCE     ((int)0x80000006u) /* out of memory */
#define JA_MP_E_DATA         ((int)0x80000007u) /* corrupt or truncated JPEG stream */

/* Pixel codes of the source and destination of a conversion, and of the
 * source of an encoding. Codes 28 to 31 (16-bit Bayer) are this library's
 * own. */
typedef enum _JA_PIXEL_TYPE_ {
    JA_PIXEL_MONO8 = 0,
    JA_PIXEL_MONO10 = 1,
    JA_PIXEL_MONO12 = 2,
    JA_PIXEL_MONO10_PACKED = 3,
    JA_PIXEL_MONO12_PACKED = 4,
    JA_PIXEL_BAYGR8 = 5,
    JA_PIXEL_BAYRG8 = 6,
    JA_PIXEL_BAYGB8 = 7,
    JA_PIXEL_BAYBG8 = 8,
    JA_PIXEL_BAYGB10 = 9,
    JA_PIXEL_BAYGB10_PACKED = 10,
    JA_PIXEL_BAYBG10 = 11,
    JA_PIXEL_BAYBG10_PACKED = 12,
    JA_PIXEL_BAYRG10 = 13,
    JA_PIXEL_BAYRG10_PACKED = 14,
    JA_PIXEL_BAYGR10 = 15,
    JA_PIXEL_BAYGR10_PACKED = 16,
    JA_PIXEL_BAYGB12 = 17,
    JA_PIXEL_BAYGB12_PACKED = 18,
    JA_PIXEL_BAYBG12 = 19,
    JA_PIXEL_BAYBG12_PACKED = 20,
    JA_PIXEL_BAYRG12 = 21,
    JA_PIXEL_BAYRG12_PACKED = 22,
    JA_PIXEL_BAYGR12 = 23,
    JA_PIXEL_BAYGR12_PACKED = 24,
    JA_PIXEL_YUV422_UYVY = 25,   /* YUV422Packed */
    JA_PIXEL_YUV422_YUYV = 26,   /* YUV422_YUYV_Packed */
    JA_PIXEL_RGB8 = 27,          /* RGB8Packed */
    JA_PIXEL_BAYGR16 = 28,
    JA_PIXEL_BAYRG16 = 29,
    JA_PIXEL_BAYGB16 = 30,
    JA_PIXEL_BAYBG16 = 31
} JA_PIXEL_TYPE;

/* Bayer interpolation of a conversion. */
typedef enum _JA_BAYER_INTERPOLATION_ {
    JA_BAYER_NEAREST = 0,        /* "Nearest Neighbor" */
    JA_BAYER_BILINEAR = 1,       /* "Bilinear" */
    JA_BAYER_HAMILTON = 2        /* "Hamilton": edge-directed (Hamilton-Adams) */
} JA_BAYER_INTERPOLATION;

/* Conversion request (JA_MP_ConvertPixelType). Zero it, then fill it. */
typedef struct _JA_MP_CONVERT_PARAM_ {
    uint16_t nWidth;                  /*  0 frame width in pixels */
    uint16_t nHeight;                 /*  2 frame height in pixels */
    uint32_t enSrcPixelType;          /*  4 JA_PIXEL_TYPE of the source */
    const uint8_t *pSrcData;          /*  8 source frame */
    uint32_t nSrcDataLen;             /* 16 bytes readable at pSrcData */
    uint32_t enDstPixelType;          /* 20 JA_PIXEL_RGB8 or JA_PIXEL_MONO8 */
    uint8_t *pDstBuffer;              /* 24 destination */
    uint32_t nDstLen;                 /* 32 out: bytes written */
    uint32_t nDstBufferSize;          /* 36 capacity of pDstBuffer */
    uint32_t nBayerInterpolation;     /* 40 JA_BAYER_INTERPOLATION */
    uint8_t  nReserved[36];           /* 44 */
} JA_MP_CONVERT_PARAM;                /* 80 bytes */

/* JPEG decode request (JA_MP_Decode). Zero it, then fill it. */
typedef struct _JA_MP_DECODE_PARAM_ {
    const uint8_t *pSrcData;          /*  0 JPEG stream */
    uint32_t nSrcDataLen;             /*  8 its length in bytes */
    uint32_t nDstFormat;              /* 12 1: 24-bit RGB (the only output) */
    uint32_t nWidth;                  /* 16 out: image width */
    uint32_t nHeight;                 /* 20 out: image height */
    uint8_t *pDstBuffer;              /* 24 destination */
    uint32_t nDstBufferSize;          /* 32 capacity of pDstBuffer */
    uint32_t nDstLen;                 /* 36 out: bytes written */
    uint8_t  nReserved[40];           /* 40 */
} JA_MP_DECODE_PARAM;                 /* 80 bytes */

#define JA_MP_DECODE_RGB8 1

/* Image types of an encoding. */
typedef enum _JA_MP_IMAGE_TYPE_ {
    JA_MP_IMAGE_BMP = 0,
    JA_MP_IMAGE_JPEG = 1
} JA_MP_IMAGE_TYPE;

/* Encoding request (JA_MP_SaveImage). Zero it, then fill it. */
typedef struct _JA_MP_SAVE_IMAGE_PARAM_ {
    uint32_t enSrcPixelType;          /*  0 JA_PIXEL_TYPE of the source */
    uint8_t  nReserved0[4];           /*  4 */
    const uint8_t *pSrcData;          /*  8 source frame */
    uint32_t nSrcDataLen;             /* 16 bytes readable at pSrcData */
    uint16_t nWidth;                  /* 20 */
    uint16_t nHeight;                 /* 22 */
    uint32_t enImageType;             /* 24 JA_MP_IMAGE_TYPE */
    uint8_t  nReserved1[4];           /* 28 */
    uint8_t *pImageBuffer;            /* 32 output: the encoded file */
    uint32_t nImageLen;               /* 40 out: bytes of the encoded file */
    uint32_t nBufferSize;             /* 44 capacity of pImageBuffer */
    uint32_t nJpgQuality;             /* 48 JPEG quality 1..100 */
    uint8_t  nReserved2[36];          /* 52 */
} JA_MP_SAVE_IMAGE_PARAM;             /* 88 bytes */

/* Creates an imaging handle. Returns NULL when out of memory. */
FRAMEKIT_API void *JA_MP_CreateHandle(void);

/* Destroys a handle and its scratch memory. NULL is accepted (no-op). The
 * handle must not be in use by another thread. */
FRAMEKIT_API int JA_MP_DestroyHandle(void *handle);

/* Converts one frame into pDstBuffer.
 *   Bayer (8, 10, 12, 16 bits, packed or not) -> JA_PIXEL_RGB8, with the
 *     interpolation of nBayerInterpolation;
 *   Mono10/12 and their packed forms, Mono8 -> JA_PIXEL_MONO8 (top 8 bits);
 *   both YUV 4:2:2 forms and RGB8 -> JA_PIXEL_RGB8.
 * On success nDstLen holds the bytes written (width x height x 1 or 3).
 * Results: JA_MP_E_HANDLE, JA_MP_E_PARAMETER (null pointer, zero size,
 * source shorter than the frame, overlapping buffers, unknown
 * interpolation), JA_MP_E_SUPPORT (unknown code or unsupported pair),
 * JA_MP_E_BUFOVER (capacity below the result), JA_MP_E_RESOURCE. */
FRAMEKIT_API int JA_MP_ConvertPixelType(void *handle, JA_MP_CONVERT_PARAM *pParam);

/* Decodes one JPEG stream into pDstBuffer as 24-bit RGB (a grey stream is
 * expanded). The image size is taken from the stream and checked against
 * the capacity before anything is decoded; nWidth, nHeight and nDstLen
 * report it. Results: JA_MP_E_HANDLE, JA_MP_E_PARAMETER, JA_MP_E_SUPPORT
 * (nDstFormat other than JA_MP_DECODE_RGB8), JA_MP_E_BUFOVER, JA_MP_E_DATA
 * (not a JPEG stream, corrupt or truncated), JA_MP_E_RESOURCE. */
FRAMEKIT_API int JA_MP_Decode(void *handle, JA_MP_DECODE_PARAM *pParam);

/* Encodes one frame as a complete BMP or JPEG file into pImageBuffer and
 * stores its length in nImageLen. The frame is first converted as by
 * JA_MP_ConvertPixelType (Bayer with bilinear interpolation); mono frames
 * give an 8-bit grey file, all others a 24-bit colour file. BMP: rows
 * bottom-up, padded to 4 bytes, grey palette for mono. JPEG: baseline,
 * 4:2:0 for colour, at nJpgQuality (1..100). The caller's buffer must hold
 * the whole file, else the result is JA_MP_E_BUFOVER and nothing is
 * written. A 24-bit BMP takes 54 + height x (3 x width rounded up to a
 * multiple of 4) bytes, an 8-bit one 1078 + height x (width rounded up to
 * a multiple of 4); width x height x 3 + 1024 therefore falls short for
 * 24-bit files whose rows need padding (from a height of 324 on), and
 * for very small 8-bit ones. JPEG streams of camera frames stay well below
 * width x height x 3. Results as JA_MP_ConvertPixelType, plus
 * JA_MP_E_SUPPORT for an unknown image type and JA_MP_E_PARAMETER for a
 * quality outside 1..100. */
FRAMEKIT_API int JA_MP_SaveImage(void *handle, JA_MP_SAVE_IMAGE_PARAM *pParam);

/* Frames of 2 MP and more are converted in row bands on up to this many
 * threads (the calling thread included), bounded by the processor count;
 * 0 restores the default, which is FRAMEKIT_THREADS from the environment
 * or else the processor count. 1 converts on the calling thread only. The
 * result is the same bytes whatever the count. Returns JA_MP_OK. */
FRAMEKIT_API int JA_MP_SetConversionThreads(unsigned int nThreads);

/* Name of the conversion kernels this process uses, chosen once from the
 * processor: "avx2", "sse4" (x86-64-v2) or "baseline" (SSE2). The
 * environment variable FRAMEKIT_KERNELS=baseline or =sse4 caps the choice
 * at that set. */
FRAMEKIT_API const char *JA_MP_GetKernelSet(void);

#ifdef __cplusplus
}
#endif

#endif
