/* The guard of a GigE Vision stream socket: only packets the camera could
 * have sent for the frame being grabbed reach Aravis.
 *
 * Aravis takes every datagram on its stream socket for the camera's and
 * sizes a new frame by what its first packet claims, so one packet with a
 * huge packet id makes it allocate without bound and abort the process. A
 * socket filter on Aravis's stream socket refuses, before Aravis reads
 * anything:
 *   - a packet that does not come from the camera's address;
 *   - a packet too short for its GVSP header;
 *   - a packet with extended ids from a camera not set to them;
 *   - a packet whose id lies beyond the packets of one frame's payload
 *     (leader, data blocks, trailer).
 * What is refused is counted. */
#ifndef JAS_STREAM_GUARD_H
#define JAS_STREAM_GUARD_H

#include <arv.h>

#include <stdint.h>

typedef struct JasStreamGuard JasStreamGuard;

typedef struct JasStreamRule {
    uint32_t camera;              /* the camera's IPv4 address, host order */
    size_t payload;               /* bytes of one frame */
    unsigned packet_size;         /* the stream channel's packet size (IP, UDP, GVSP and data) */
    int extended_ids;             /* the camera streams with extended ids */
} JasStreamRule;

/* Guards the stream, which must be a fresh ArvGvStream created with
 * Aravis's packet socket disabled, before acquisition starts: its thread
 * is stopped, a socket with the filter takes the place of its own, and the
 * thread starts again. NULL when the stream's socket could not be found or
 * replaced (the stream must then not be used). */
JasStreamGuard *jas_stream_guard_new(ArvStream *stream, const JasStreamRule *rule);

/* Packets refused since the guard began. Any thread. */
uint64_t jas_stream_guard_refused(JasStreamGuard *g);

void jas_stream_guard_free(JasStreamGuard *g);

#endif
