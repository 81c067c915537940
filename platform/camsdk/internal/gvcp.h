/* GigE Vision control protocol (GVCP): the constants of the wire format,
 * named once, and pure functions that build and parse packets. Nothing
 * here touches a socket; gvcp_discovery.c and the loopback camera do.
 *
 * All multi-byte fields are big-endian on the wire. IPv4 values in and
 * out of these functions are host-order integers with the first octet in
 * the top byte, as in the layer's records. */
#ifndef JAS_GVCP_H
#define JAS_GVCP_H

#include "ZiDovuzoRidavaz.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define JAS_GVCP_PORT 3956

/* Command header: key, flags, command, payload length, request id. */
#define JAS_GVCP_HEADER_SIZE 8
#define JAS_GVCP_KEY 0x42
#define JAS_GVCP_FLAG_ACK_REQUIRED 0x01
#define JAS_GVCP_FLAG_BROADCAST_ACK 0x10 /* discovery: the device may answer by broadcast */
#define JAS_GVCP_FLAG_EXTENDED_IDS 0x10  /* packet resend: 64-bit block, 32-bit packet ids */

/* Commands; each acknowledge is its command + 1. */
#define JAS_GVCP_DISCOVERY_CMD 0x0002
#define JAS_GVCP_DISCOVERY_ACK 0x0003
#define JAS_GVCP_FORCEIP_CMD 0x0004
#define JAS_GVCP_FORCEIP_ACK 0x0005
#define JAS_GVCP_PACKETRESEND_CMD 0x0040 /* stream channel u16, block id u16, first and last packet id */
#define JAS_GVCP_PACKETRESEND_SIZE 12
#define JAS_GVCP_READREG_CMD 0x0080
#define JAS_GVCP_READREG_ACK 0x0081
#define JAS_GVCP_WRITEREG_CMD 0x0082
#define JAS_GVCP_WRITEREG_ACK 0x0083
#define JAS_GVCP_READMEM_CMD 0x0084
#define JAS_GVCP_READMEM_ACK 0x0085
#define JAS_GVCP_WRITEMEM_CMD 0x0086
#define JAS_GVCP_WRITEMEM_ACK 0x0087

/* Status words of an acknowledge. */
#define JAS_GVCP_STATUS_SUCCESS 0x0000
#define JAS_GVCP_STATUS_NOT_IMPLEMENTED 0x8001
#define JAS_GVCP_STATUS_INVALID_PARAMETER 0x8002
#define JAS_GVCP_STATUS_INVALID_ADDRESS 0x8003
#define JAS_GVCP_STATUS_WRITE_PROTECT 0x8004
#define JAS_GVCP_STATUS_BAD_ALIGNMENT 0x8005
#define JAS_GVCP_STATUS_ACCESS_DENIED 0x8006
#define JAS_GVCP_STATUS_BUSY 0x8007
#define JAS_GVCP_STATUS_ERROR 0x800F

/* Largest GVCP packet a device sends (without IP and UDP headers). */
#define JAS_GVCP_MAX_PACKET 576
#define JAS_GVCP_MAX_READMEM 512
#define JAS_GVCP_MAX_READREG 67

/* Discovery acknowledge payload: the first bootstrap registers. */
#define JAS_GVCP_DISCOVERY_DATA_SIZE 248
#define JAS_GVCP_DISC_VERSION 0          /* major u16, minor u16 */
#define JAS_GVCP_DISC_DEVICE_MODE 4
#define JAS_GVCP_DISC_MAC_HIGH 10        /* u16 */
#define JAS_GVCP_DISC_MAC_LOW 12         /* u32 */
#define JAS_GVCP_DISC_IP_CFG_OPTIONS 16
#define JAS_GVCP_DISC_IP_CFG_CURRENT 20
#define JAS_GVCP_DISC_CURRENT_IP 36
#define JAS_GVCP_DISC_CURRENT_MASK 52
#define JAS_GVCP_DISC_CURRENT_GATEWAY 68
#define JAS_GVCP_DISC_MANUFACTURER 72    /* 32 bytes */
#define JAS_GVCP_DISC_MODEL 104          /* 32 */
#define JAS_GVCP_DISC_VERSION_TEXT 136   /* 32 */
#define JAS_GVCP_DISC_MANUFACTURER_INFO 168 /* 48 */
#define JAS_GVCP_DISC_SERIAL 216         /* 16 */
#define JAS_GVCP_DISC_USER_NAME 232      /* 16 */

/* FORCEIP command payload. */
#define JAS_GVCP_FORCEIP_SIZE 56
#define JAS_GVCP_FORCEIP_MAC_HIGH 2      /* u16 */
#define JAS_GVCP_FORCEIP_MAC_LOW 4       /* u32 */
#define JAS_GVCP_FORCEIP_IP 20
#define JAS_GVCP_FORCEIP_MASK 36
#define JAS_GVCP_FORCEIP_GATEWAY 52

/* Bootstrap registers. */
#define JAS_GVBS_USER_NAME 0x00E8        /* 16 bytes */
#define JAS_GVBS_CCP 0x0A00              /* control channel privilege */
#define JAS_GVBS_CCP_EXCLUSIVE 0x1
#define JAS_GVBS_CCP_CONTROL 0x2
#define JAS_GVBS_GVCP_CAPABILITY 0x0934
#define JAS_GVBS_CAP_PACKET_RESEND 0x4   /* PACKETRESEND answered */
#define JAS_GVBS_HEARTBEAT_TIMEOUT 0x0938
#define JAS_GVBS_SCP0_PORT 0x0D00
#define JAS_GVBS_SCPS0 0x0D04            /* packet size (low 16 bits) and flags */
#define JAS_GVBS_SCPS_DO_NOT_FRAGMENT 0x40000000u
#define JAS_GVBS_SCPD0 0x0D08
#define JAS_GVBS_SCDA0 0x0D18

/* GVSP: stream packets (the loopback camera sends them). */
#define JAS_GVSP_HEADER_SIZE 8
#define JAS_GVSP_FORMAT_LEADER 1
#define JAS_GVSP_FORMAT_TRAILER 2
#define JAS_GVSP_FORMAT_PAYLOAD 3
#define JAS_GVSP_PAYLOAD_IMAGE 0x0001
#define JAS_GVSP_LEADER_IMAGE_SIZE 36
#define JAS_GVSP_TRAILER_IMAGE_SIZE 8
#define JAS_GVSP_OVERHEAD 36             /* IPv4 20 + UDP 8 + GVSP header 8 */

typedef struct JasGvcpHeader {
    uint8_t key;                 /* command: JAS_GVCP_KEY */
    uint8_t flags;
    uint16_t status;             /* acknowledge only */
    uint16_t code;               /* command or acknowledge code */
    uint16_t length;             /* payload bytes */
    uint16_t id;                 /* request / acknowledge id */
} JasGvcpHeader;

/* Encoders return the packet length, or 0 when it does not fit `cap`. */
size_t jas_gvcp_encode_cmd(uint8_t *buf, size_t cap, uint16_t command, uint8_t flags, uint16_t req_id,
                           const uint8_t *payload, size_t payload_len);
size_t jas_gvcp_encode_ack(uint8_t *buf, size_t cap, uint16_t status, uint16_t ack_code, uint16_t ack_id,
                           const uint8_t *payload, size_t payload_len);
size_t jas_gvcp_encode_discovery(uint8_t *buf, size_t cap, uint16_t req_id, int broadcast_ack);
size_t jas_gvcp_encode_forceip(uint8_t *buf, size_t cap, uint16_t req_id, const uint8_t mac[6], uint32_t ip,
                               uint32_t mask, uint32_t gateway);
size_t jas_gvcp_encode_readreg(uint8_t *buf, size_t cap, uint16_t req_id, const uint32_t *addresses,
                               unsigned count);

/* Parsers: JA_OK, or JA_E_PACKET for a cut or malformed packet. The
 * payload pointer points into buf and is bounded by header->length. */
int jas_gvcp_decode_cmd(const uint8_t *buf, size_t len, JasGvcpHeader *out, const uint8_t **payload);
int jas_gvcp_decode_ack(const uint8_t *buf, size_t len, JasGvcpHeader *out, const uint8_t **payload);

/* The 248 bytes of a discovery answer to / from a GigE device record
 * (nNetExport, the host interface, is not on the wire). */
void jas_gvcp_encode_discovery_data(const JA_CC_DEVICE_INFO *record, uint8_t out[JAS_GVCP_DISCOVERY_DATA_SIZE]);
int jas_gvcp_decode_discovery_data(const uint8_t *payload, size_t len, JA_CC_DEVICE_INFO *out);

int jas_gvcp_decode_forceip(const uint8_t *payload, size_t len, uint8_t mac[6], uint32_t *ip, uint32_t *mask,
                            uint32_t *gateway);
/* Values of a READREG acknowledge: exactly `count` registers. */
int jas_gvcp_decode_readreg_ack(const uint8_t *payload, size_t len, uint32_t *values, unsigned count);

/* GVSP headers (block id 16 bits, packet id 24 bits). */
size_t jas_gvsp_encode_header(uint8_t *buf, size_t cap, uint16_t status, uint16_t block_id, uint8_t format,
                              uint32_t packet_id);
size_t jas_gvsp_encode_image_leader(uint8_t *buf, size_t cap, uint16_t block_id, uint64_t timestamp,
                                    uint32_t pixel_format, uint32_t width, uint32_t height, uint32_t offset_x,
                                    uint32_t offset_y);
size_t jas_gvsp_encode_image_trailer(uint8_t *buf, size_t cap, uint16_t block_id, uint32_t packet_id,
                                     uint32_t height);

#ifdef __cplusplus
}
#endif

#endif
