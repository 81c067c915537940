/*
 * simcam: simulated camera models.
 *
 * A SimCamera is one simulated device: its GenICam XML, its register memory
 * with the behaviour that the XML describes (selectors, locks, reset, auto
 * functions, TLParamsLocked while streaming), its identity (the fields of a
 * device record) and a frame generator. The SDK layer's virtual backend,
 * the loopback GigE Vision camera, tests and benchmarks all use it.
 *
 * Threads: a SimCamera is not thread-safe. The caller serialises every call
 * on one camera (the SDK layer holds its per-device mutex). Different
 * cameras may be used from different threads at once. The stand-alone
 * pattern functions at the end keep no state and may be called from any
 * thread.
 *
 * Addresses and IPv4 values are host-order integers with the first octet in
 * the top byte.
 */
#ifndef SIMCAM_H
#define SIMCAM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SimCamera SimCamera;

/* IP configuration bits, as in the GigE Vision current/persistent
 * IP configuration registers. */
enum {
    SIMCAM_IPCFG_PERSISTENT = 0x1,
    SIMCAM_IPCFG_DHCP = 0x2,
    SIMCAM_IPCFG_LLA = 0x4
};

/* Identity of a device: the fields a device record is filled from. Texts
 * are NUL-terminated when shorter than their field. */
typedef struct SimIdentity {
    uint8_t mac[6];
    uint32_t ip;
    uint32_t mask;
    uint32_t gateway;
    uint32_t ip_config;            /* SIMCAM_IPCFG_* currently enabled */
    uint32_t persistent_ip;
    uint32_t persistent_mask;
    uint32_t persistent_gateway;
    char vendor[32];
    char model[32];
    char version[32];
    char firmware_version[32];
    char serial[16];
    char user_name[16];            /* DeviceUserID */
} SimIdentity;

/* Model names: "mono", "color", "line", "usb3", "minimal", "hdrshuter",
 * "bootloader", and the test fixtures "cyclic" (the minimal camera with
 * reference cycles in its description) and "wideinc" (the minimal camera
 * with an increment past 32 signed bits). Returns NULL for an unknown model. `identity` may be NULL
 * (the model's defaults are used); when given, its network fields are taken
 * as they are, while an all-zero MAC and empty texts keep the model's
 * defaults. */
SimCamera *simcam_new(const char *model, const SimIdentity *identity);
/* As simcam_new, without the features named in `drop` (separated by commas
 * or blanks; NULL or empty drops nothing): their nodes and category entries
 * leave the description, their registers stay. */
SimCamera *simcam_new_without(const char *model, const SimIdentity *identity, const char *drop);
void simcam_free(SimCamera *cam);

/* The model name given to simcam_new. */
const char *simcam_model(const SimCamera *cam);

/* The device's GenICam XML; the pointer lives as long as the camera. */
const char *simcam_xml(const SimCamera *cam, size_t *length);

/* Register memory. 0 on success; -1 when the range is not mapped, -2 when
 * the device refuses the write (a read-only register, a pixel format the
 * model lacks, saving over the factory user set). Writes carry the
 * device's behaviour (command registers, selectors, DeviceReset...).
 * Registers are big-endian, as on a GigE Vision device; the GigE Vision
 * bootstrap registers hold the identity, and the first URL register
 * (0x0200) names where the XML lies in this memory. The GenICam locks
 * (pIsLocked, pIsAvailable) and increments are the node map's to check:
 * the register layer stores what it is given. */
int simcam_read(SimCamera *cam, uint64_t address, void *buffer, uint32_t size);
int simcam_write(SimCamera *cam, uint64_t address, const void *buffer, uint32_t size);

/* Where the register of a feature lies (its <Name>Reg or <Name>_Reg, at
 * the selectors' current values) and its length in bytes: 0, or -1 when
 * the camera has no such register. For programs that set a device up
 * before a client connects (the loopback camera's start options). */
int simcam_register(const SimCamera *cam, const char *feature, uint64_t *address, uint32_t *length);

/* Current identity: reflects DeviceUserID writes, forced addresses and
 * DeviceReset. */
void simcam_get_identity(const SimCamera *cam, SimIdentity *out);
/* Gives the device a temporary address (FORCEIP): visible at once in the
 * current-IP registers and the identity. */
void simcam_force_ip(SimCamera *cam, uint32_t ip, uint32_t mask, uint32_t gateway);

/* Acquisition. simcam_start locks the transport-layer parameters
 * (TLParamsLocked) and starts acquisition (-1 for the boot loader, which
 * has no image); simcam_stop undoes both. The AcquisitionStart and
 * AcquisitionStop commands start and stop acquisition without the lock. */
int simcam_start(SimCamera *cam);
void simcam_stop(SimCamera *cam);
int simcam_is_streaming(const SimCamera *cam);

/* Fixes the rate the device runs at, in frames per second, in place of the
 * model's timing (0: the model's timing again). ResultingFrameRate says
 * it, and AcquisitionFrameRate, where the model has it, is set to it. */
void simcam_set_frame_rate(SimCamera *cam, double fps);

/* Nanoseconds between frames at the current frame-rate settings, or 0 when
 * the device is in triggered mode (frames come only after a trigger). */
uint64_t simcam_frame_period_ns(const SimCamera *cam);
/* Number of software triggers received and not yet turned into frames;
 * simcam_generate_frame consumes one in triggered mode. */
uint32_t simcam_pending_triggers(const SimCamera *cam);

/* Bytes of one frame at the current settings (PayloadSize). */
size_t simcam_payload_size(const SimCamera *cam);

typedef struct SimFrameInfo {
    uint32_t width;
    uint32_t height;
    uint32_t offset_x;
    uint32_t offset_y;
    uint32_t pixel_format;         /* GVSP pixel-format code */
    uint32_t length;               /* bytes written into the buffer */
    int compressed;                /* 1: the payload is a JPEG stream */
    uint64_t frame_id;             /* counts from 1 after simcam_start */
    uint64_t timestamp_ns;
} SimFrameInfo;

/* Produces the next frame at the current settings: a moving test pattern,
 * the embedded information stamped in when enabled, or a JPEG stream when
 * compression is on (a JPEG frame carries no embedded information, which
 * would break the stream; info->pixel_format is then the PixelFormat
 * setting). 0 on success, -1 when `capacity` is too small, -2 when not
 * streaming, -3 in triggered mode when no trigger is pending (nothing is
 * consumed). Acquisition mode SingleFrame stops streaming after one frame. */
int simcam_generate_frame(SimCamera *cam, void *buffer, size_t capacity, SimFrameInfo *info);

/* Stand-alone pattern generation for tests and benchmarks. */
/* Bytes of a frame of this format and size; 0 for an unknown format. */
uint64_t simcam_frame_bytes(uint32_t pixel_format, uint32_t width, uint32_t height);
/* Fills a moving test pattern (frame_no moves it). 0 on success, -1 for an
 * unknown format or a buffer smaller than simcam_frame_bytes. */
int simcam_fill_pattern(uint32_t pixel_format, uint32_t width, uint32_t height,
                        uint32_t frame_no, void *buffer, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif
