/*
 * ZiDovuzoRidavazTest: test hooks of the camera-control layer.
 *
 * Exported only by libZiDovuzoRidavazTest.so, the test build of the layer;
 * the layer the programs load and install has none of them. Link the
 * ZiDovuzoRidavazTestApi target (tests only) to get both.
 *
 * Devices are named by their serial number. Every hook applies to virtual
 * devices; scripted results apply to every backend.
 *
 * Threads: every hook may be called from any thread, also while other
 * threads are inside calls of the layer. Scripted results, latches and
 * refusals are process-wide; jasdk_test_reset clears them all.
 */
#ifndef ZIDOVUZORIDAVAZTEST_H
#define ZIDOVUZORIDAVAZTEST_H

#include "ZiDovuzoRidavaz.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Clears scripted results, latches (releasing held calls), refusals,
 * stalled reads (letting them go on), the write log, the call counts and
 * the upgrade script. Devices stay. */
ZDR_API void jasdk_test_reset(void);

/* Reads the virtual devices from another settings file (NULL: the
 * program directory's "ZiDovuzoRidavaz.ini" again). Open handles keep their
 * devices. 0, or JA_E_PARAMETER when the file cannot be read. */
ZDR_API int jasdk_test_set_settings_file(const char *path);

/* ---- scripted results ---- */

/* The next `count` calls of the API function `call` (its name, e.g.
 * "JA_CC_OpenDevice") return `result` without doing anything. */
ZDR_API int jasdk_test_script_result(const char *call, int result, unsigned count);
/* Calls of `call` made since the last reset (scripted ones included). */
ZDR_API unsigned jasdk_test_call_count(const char *call);

/* ---- latches ---- */

/* The next call of `call` blocks on entry until jasdk_test_release_call. */
ZDR_API int jasdk_test_hold_call(const char *call);
/* Waits up to timeout_ms until a call is blocked in the latch of `call`;
 * 1 when one is, 0 on time-out. */
ZDR_API int jasdk_test_wait_call_held(const char *call, unsigned timeout_ms);
ZDR_API void jasdk_test_release_call(const char *call);

/* ---- register access ---- */

/* Writes that touch the registers of feature `node` (resolved through the
 * device's GenICam XML) fail with `result` (JA_E_WRITE_PROTECT,
 * JA_E_ACCESS_DENIED, JA_E_BUSY, ...). JA_E_PARAMETER for an unknown
 * device or node. */
ZDR_API int jasdk_test_refuse_write(const char *serial, const char *node, int result);
/* Reads of the registers of feature `node` fail with `result`, as above. */
ZDR_API int jasdk_test_refuse_read(const char *serial, const char *node, int result);

/* While on, every register read of the device (through the transport-layer
 * port) waits on entry, as the reads of a camera that stopped answering
 * wait out their time-out; off lets them go on. Other calls and writes are
 * not held. JA_E_PARAMETER for an unknown device. */
ZDR_API int jasdk_test_stall_reads(const char *serial, int on);
/* Waits up to timeout_ms until a read of the device waits in the stall;
 * 1 when one does, 0 otherwise. */
ZDR_API int jasdk_test_wait_read_stalled(const char *serial, unsigned timeout_ms);

/* One logged register write, in the order the writes reached the device.
 * `node` is the feature the written register belongs to (a register node's
 * name when no feature uses it, "" when the address is not in the XML);
 * `value` is the feature's value after the write, as text. */
typedef struct JasdkTestWrite {
    char node[64];
    char value[128];
    uint64_t address;
    uint32_t size;
} JasdkTestWrite;

/* Copies up to max entries of the device's write log (writes made through
 * the transport-layer port) and returns the number of entries logged. */
ZDR_API size_t jasdk_test_write_log(const char *serial, JasdkTestWrite *entries, size_t max);
ZDR_API void jasdk_test_clear_write_log(const char *serial);

/* ---- devices ---- */

/* Adds a virtual device described by one settings-file group in text
 * (e.g. "[CameraX]\nModel=mono\nSerial=X1\nIP=192.168.1.20\n"); visible at
 * the next enumeration. JA_E_PARAMETER for bad text or a serial in use. */
ZDR_API int jasdk_test_add_device(const char *settings_group_text);
/* Unplugs a device: it leaves the enumeration, and an open handle gets the
 * disconnect callback and JA_E_NETER from then on. */
ZDR_API int jasdk_test_remove_device(const char *serial);
/* Moves a GigE device: the host interface it is found through (and its
 * current IP when ip is not 0). */
ZDR_API int jasdk_test_move_device(const char *serial, uint32_t host_interface, uint32_t ip);
/* Marks a device as held (or no longer held) by another client. */
ZDR_API int jasdk_test_set_in_use(const char *serial, int in_use);

/* Fires the exception callback of the device's open handle with
 * JA_EXCEPTION_DEV_DISCONNECT from a layer thread; the device itself stays
 * (use jasdk_test_remove_device to unplug it). JA_E_PRECONDITION when no
 * open handle has a callback. */
ZDR_API int jasdk_test_fire_disconnect(const char *serial);

/* ---- stream statistics ---- */

/* From now on JA_CC_GetAllMatchInfo reports `stats` for the device's open
 * handle instead of the stream's own figures (virtual devices lose no
 * packets); NULL returns to the stream's figures. JA_E_PARAMETER for an
 * unknown device. */
ZDR_API int jasdk_test_set_net_stats(const char *serial, const JA_MATCH_INFO_NET_DETECT *stats);

/* ---- firmware upgrade ---- */

enum {
    JASDK_TEST_UPGRADE_NORMAL = 0,
    JASDK_TEST_UPGRADE_FAIL = 1,   /* progress stops at `at_percent`, then `result` */
    JASDK_TEST_UPGRADE_STALL = 2   /* progress stays at `at_percent` */
};
/* Scripts the upgrades started from now on. duration_ms is the time from 0
 * to 100 (0 keeps the default of a few seconds). */
ZDR_API void jasdk_test_script_upgrade(int behaviour, unsigned at_percent, int result, unsigned duration_ms);

#ifdef __cplusplus
}
#endif

#endif
