/* GVCP and GVSP packets: built and parsed without sockets. */
#include "internal/gvcp.h"

#include <string.h>

/* Builds GVCP command, acknowledge and GVSP image packets in caller buffers, and parses the GVCP
   ones back into C values. The small put and get helpers fix the wire order as big-endian whatever
   the host order is, and the packet functions place fields through them. Specific commands prepare
   a payload and pass it to the general command encoder, which adds the header. Encoders that
   return a size give 0 when they refuse their input, while decoders return JA_OK or JA_E_PACKET.
   No state is kept between calls, and a payload pointer handed out by a decoder points into the
   caller's packet, so it lasts only as long as that buffer. */
static void put16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}

static void put32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

static uint16_t get16(const uint8_t *p)
{
    /* Both bytes are promoted to int before the shift, so no bits are lost: 0x12, 0x34 gives
       0x1234. */
    return (uint16_t)((p[0] << 8) | p[1]);
}

static uint32_t get32(const uint8_t *p)
{
    /* The casts come before the shifts because a plain uint8_t promotes to signed int, where a
       first byte of 0x80 or more shifted by 24 would overflow. */
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

size_t jas_gvcp_encode_cmd(uint8_t *buf, size_t cap, uint16_t command, uint8_t flags, uint16_t req_id,
                           const uint8_t *payload, size_t payload_len)
{
    size_t total = JAS_GVCP_HEADER_SIZE + payload_len;
    /* The 0xFFFF limit matches the 16-bit length field. It also keeps a sum that wrapped in total
       from passing the capacity test, since such a payload_len is refused first. */
    if (buf == NULL || payload_len > 0xFFFF || total > cap || (payload_len > 0 && payload == NULL))
        return 0;
    buf[0] = JAS_GVCP_KEY;
    buf[1] = flags;
    put16(buf + 2, command);
    /* The length field counts the payload alone, without the header. */
    put16(buf + 4, (uint16_t)payload_len);
    put16(buf + 6, req_id);
    if (payload_len > 0)
        memcpy(buf + JAS_GVCP_HEADER_SIZE, payload, payload_len);
    return total;
}

/* Differs from a command only in the first two bytes: a 16-bit status stands where a command has
   its key and flags. The limits on payload and capacity are the same. */
size_t jas_gvcp_encode_ack(uint8_t *buf, size_t cap, uint16_t status, uint16_t ack_code, uint16_t ack_id,
                           const uint8_t *payload, size_t payload_len)
{
    size_t total = JAS_GVCP_HEADER_SIZE + payload_len;
    if (buf == NULL || payload_len > 0xFFFF || total > cap || (payload_len > 0 && payload == NULL))
        return 0;
    put16(buf, status);
    put16(buf + 2, ack_code);
    put16(buf + 4, (uint16_t)payload_len);
    put16(buf + 6, ack_id);
    if (payload_len > 0)
        memcpy(buf + JAS_GVCP_HEADER_SIZE, payload, payload_len);
    return total;
}

size_t jas_gvcp_encode_discovery(uint8_t *buf, size_t cap, uint16_t req_id, int broadcast_ack)
{
    uint8_t flags = JAS_GVCP_FLAG_ACK_REQUIRED | (broadcast_ack ? JAS_GVCP_FLAG_BROADCAST_ACK : 0);
    /* Discovery carries no payload, so the packet is just the header with a length field of 0. */
    return jas_gvcp_encode_cmd(buf, cap, JAS_GVCP_DISCOVERY_CMD, flags, req_id, NULL, 0);
}

size_t jas_gvcp_encode_forceip(uint8_t *buf, size_t cap, uint16_t req_id, const uint8_t mac[6], uint32_t ip,
                               uint32_t mask, uint32_t gateway)
{
    if (mac == NULL)
        return 0;
    uint8_t p[JAS_GVCP_FORCEIP_SIZE];
    /* Clears the gaps between the fields set below, so that no leftover stack bytes go out in the
       packet. */
    memset(p, 0, sizeof p);
    memcpy(p + JAS_GVCP_FORCEIP_MAC_HIGH, mac, 6);
    put32(p + JAS_GVCP_FORCEIP_IP, ip);
    put32(p + JAS_GVCP_FORCEIP_MASK, mask);
    put32(p + JAS_GVCP_FORCEIP_GATEWAY, gateway);
    return jas_gvcp_encode_cmd(buf, cap, JAS_GVCP_FORCEIP_CMD, JAS_GVCP_FLAG_ACK_REQUIRED, req_id, p, sizeof p);
}

/* Packs the addresses one after another, 4 bytes each, and returns 0 for the whole request if a
   single one is misaligned. For example 0x0A04 passes, while 0x0A06 leaves 2 after the mask and is
   refused. */
size_t jas_gvcp_encode_readreg(uint8_t *buf, size_t cap, uint16_t req_id, const uint32_t *addresses,
                               unsigned count)
{
    if (addresses == NULL || count == 0 || count > JAS_GVCP_MAX_READREG)
        return 0;
    uint8_t p[4 * JAS_GVCP_MAX_READREG];
    for (unsigned i = 0; i < count; i++) {
        /* Registers are 32-bit aligned. */
        if (addresses[i] & 3u)
            return 0;
        put32(p + 4 * i, addresses[i]);
    }
    /* Only the filled part of the array is sent: 3 addresses make a 12-byte payload. */
    return jas_gvcp_encode_cmd(buf, cap, JAS_GVCP_READREG_CMD, JAS_GVCP_FLAG_ACK_REQUIRED, req_id, p, 4u * count);
}

/* Reads the fields that commands and acknowledges share. Bytes 0 and 1 differ between the two and
   are left to the caller, which must also have checked the buffer length. */
static void read_header(const uint8_t *buf, JasGvcpHeader *out)
{
    out->code = get16(buf + 2);
    out->length = get16(buf + 4);
    out->id = get16(buf + 6);
}

/* Accepts a packet longer than its header claims and ignores the extra bytes. *payload is set only
   on success, but *out may already be filled when the length check fails. */
int jas_gvcp_decode_cmd(const uint8_t *buf, size_t len, JasGvcpHeader *out, const uint8_t **payload)
{
    if (buf == NULL || out == NULL || len < JAS_GVCP_HEADER_SIZE || buf[0] != JAS_GVCP_KEY)
        return JA_E_PACKET;
    memset(out, 0, sizeof *out);
    out->key = buf[0];
    out->flags = buf[1];
    read_header(buf, out);
    /* The subtraction cannot wrap, because len was checked against the header size above.
       Comparing this way stops a claimed length from reaching past the received bytes. */
    if ((size_t)out->length > len - JAS_GVCP_HEADER_SIZE)
        return JA_E_PACKET;
    if (payload != NULL)
        *payload = buf + JAS_GVCP_HEADER_SIZE;
    return JA_OK;
}

int jas_gvcp_decode_ack(const uint8_t *buf, size_t len, JasGvcpHeader *out, const uint8_t **payload)
{
    if (buf == NULL || out == NULL || len < JAS_GVCP_HEADER_SIZE)
        return JA_E_PACKET;
    /* Clearing first leaves key and flags at 0, as an acknowledge carries a status in their place. */
    memset(out, 0, sizeof *out);
    out->status = get16(buf);
    read_header(buf, out);
    /* Acknowledge codes are odd (command + 1); a command echoed back is
     * not an answer. */
    if ((out->code & 1u) == 0 || (size_t)out->length > len - JAS_GVCP_HEADER_SIZE)
        return JA_E_PACKET;
    if (payload != NULL)
        *payload = buf + JAS_GVCP_HEADER_SIZE;
    return JA_OK;
}

/* Copies a fixed-width text field, cutting it at the narrower width and filling the rest with
   zeros. Text that fills the whole width ends without a NUL, so readers must go by the width. */
static void put_text(uint8_t *dst, size_t width, const unsigned char *src, size_t src_width)
{
    memset(dst, 0, width);
    memcpy(dst, src, src_width < width ? src_width : width);
}

void jas_gvcp_encode_discovery_data(const JA_CC_DEVICE_INFO *r, uint8_t out[JAS_GVCP_DISCOVERY_DATA_SIZE])
{
    /* The record must hold the GigE member of the union; nTLayerType is not consulted here. */
    const JA_GIGE_DEVICE_INFO *g = &r->SpecialInfo.stGigEInfo;
    memset(out, 0, JAS_GVCP_DISCOVERY_DATA_SIZE);
    put16(out + JAS_GVCP_DISC_VERSION, r->nMajorVer);
    put16(out + JAS_GVCP_DISC_VERSION + 2, r->nMinorVer);
    put32(out + JAS_GVCP_DISC_DEVICE_MODE, 0x80000000u); /* transmitter, big-endian registers */
    /* The MAC is split as in the record: 00:11:22:33:44:55 has 0x0011 in the high part and
       0x22334455 in the low part, so the six bytes go out in their usual order. */
    put16(out + JAS_GVCP_DISC_MAC_HIGH, (uint16_t)r->nMacAddrHigh);
    put32(out + JAS_GVCP_DISC_MAC_LOW, r->nMacAddrLow);
    put32(out + JAS_GVCP_DISC_IP_CFG_OPTIONS, g->nIpCfgOption);
    put32(out + JAS_GVCP_DISC_IP_CFG_CURRENT, g->nIpCfgCurrent);
    put32(out + JAS_GVCP_DISC_CURRENT_IP, g->nCurrentIp);
    put32(out + JAS_GVCP_DISC_CURRENT_MASK, g->nCurrentSubNetMask);
    put32(out + JAS_GVCP_DISC_CURRENT_GATEWAY, g->nDefultGateWay);
    put_text(out + JAS_GVCP_DISC_MANUFACTURER, 32, g->chManufacturerName, sizeof g->chManufacturerName);
    put_text(out + JAS_GVCP_DISC_MODEL, 32, g->chModelName, sizeof g->chModelName);
    put_text(out + JAS_GVCP_DISC_VERSION_TEXT, 32, g->chDeviceVersion, sizeof g->chDeviceVersion);
    put_text(out + JAS_GVCP_DISC_MANUFACTURER_INFO, 48, g->chManufacturerSpecificInfo,
             sizeof g->chManufacturerSpecificInfo);
    put_text(out + JAS_GVCP_DISC_SERIAL, 16, g->chSerialNumber, sizeof g->chSerialNumber);
    put_text(out + JAS_GVCP_DISC_USER_NAME, 16, g->chUserDefinedName, sizeof g->chUserDefinedName);
}

/* Reverses the discovery encoder, except that the device mode word is not kept. Record fields with
   no counterpart in the data, such as nNetExport, stay 0 for the caller to fill. */
int jas_gvcp_decode_discovery_data(const uint8_t *p, size_t len, JA_CC_DEVICE_INFO *out)
{
    if (p == NULL || out == NULL || len < JAS_GVCP_DISCOVERY_DATA_SIZE)
        return JA_E_PACKET;
    memset(out, 0, sizeof *out);
    JA_GIGE_DEVICE_INFO *g = &out->SpecialInfo.stGigEInfo;
    out->nMajorVer = get16(p + JAS_GVCP_DISC_VERSION);
    out->nMinorVer = get16(p + JAS_GVCP_DISC_VERSION + 2);
    out->nMacAddrHigh = get16(p + JAS_GVCP_DISC_MAC_HIGH);
    out->nMacAddrLow = get32(p + JAS_GVCP_DISC_MAC_LOW);
    /* The transport is not read from the data; it is set here so that users of the record know to
       read the GigE member of the union. */
    out->nTLayerType = JA_GIGE_DEVICE;
    g->nIpCfgOption = get32(p + JAS_GVCP_DISC_IP_CFG_OPTIONS);
    g->nIpCfgCurrent = get32(p + JAS_GVCP_DISC_IP_CFG_CURRENT);
    g->nCurrentIp = get32(p + JAS_GVCP_DISC_CURRENT_IP);
    g->nCurrentSubNetMask = get32(p + JAS_GVCP_DISC_CURRENT_MASK);
    g->nDefultGateWay = get32(p + JAS_GVCP_DISC_CURRENT_GATEWAY);
    /* Text fields keep their width: a full field has no NUL. */
    memcpy(g->chManufacturerName, p + JAS_GVCP_DISC_MANUFACTURER, 32);
    memcpy(g->chModelName, p + JAS_GVCP_DISC_MODEL, 32);
    memcpy(g->chDeviceVersion, p + JAS_GVCP_DISC_VERSION_TEXT, 32);
    memcpy(g->chManufacturerSpecificInfo, p + JAS_GVCP_DISC_MANUFACTURER_INFO, 48);
    memcpy(g->chSerialNumber, p + JAS_GVCP_DISC_SERIAL, 16);
    memcpy(g->chUserDefinedName, p + JAS_GVCP_DISC_USER_NAME, 16);
    return JA_OK;
}

int jas_gvcp_decode_forceip(const uint8_t *p, size_t len, uint8_t mac[6], uint32_t *ip, uint32_t *mask,
                            uint32_t *gateway)
{
    if (p == NULL || len < JAS_GVCP_FORCEIP_SIZE)
        return JA_E_PACKET;
    /* The MAC stays a byte array in wire order, whereas the three addresses are converted to
       host-order integers. */
    memcpy(mac, p + JAS_GVCP_FORCEIP_MAC_HIGH, 6);
    *ip = get32(p + JAS_GVCP_FORCEIP_IP);
    *mask = get32(p + JAS_GVCP_FORCEIP_MASK);
    *gateway = get32(p + JAS_GVCP_FORCEIP_GATEWAY);
    return JA_OK;
}

/* The payload must be exactly 4 bytes per requested register, so 2 registers need len 8. A shorter
   or longer answer is refused before anything is written to values. */
int jas_gvcp_decode_readreg_ack(const uint8_t *p, size_t len, uint32_t *values, unsigned count)
{
    if (p == NULL || values == NULL || count == 0 || len != 4u * count)
        return JA_E_PACKET;
    for (unsigned i = 0; i < count; i++)
        values[i] = get32(p + 4 * i);
    return JA_OK;
}

size_t jas_gvsp_encode_header(uint8_t *buf, size_t cap, uint16_t status, uint16_t block_id, uint8_t format,
                              uint32_t packet_id)
{
    /* The packet id has only 24 bits, because it shares a 32-bit word with the format byte. */
    if (buf == NULL || cap < JAS_GVSP_HEADER_SIZE || packet_id > 0xFFFFFFu)
        return 0;
    put16(buf, status);
    put16(buf + 2, block_id);
    /* Format goes in the top byte and the id below it: format 2 with id 0x105 gives 0x02000105. */
    put32(buf + 4, ((uint32_t)format << 24) | packet_id);
    return JAS_GVSP_HEADER_SIZE;
}

size_t jas_gvsp_encode_image_leader(uint8_t *buf, size_t cap, uint16_t block_id, uint64_t timestamp,
                                    uint32_t pixel_format, uint32_t width, uint32_t height, uint32_t offset_x,
                                    uint32_t offset_y)
{
    size_t total = JAS_GVSP_HEADER_SIZE + JAS_GVSP_LEADER_IMAGE_SIZE;
    /* The full size is tested here since the header encoder only checks room for its own part.
       That encoder also rejects a NULL buf before the payload is written. The leader takes packet
       id 0, the first of its block. */
    if (cap < total || jas_gvsp_encode_header(buf, cap, 0, block_id, JAS_GVSP_FORMAT_LEADER, 0) == 0)
        return 0;
    uint8_t *p = buf + JAS_GVSP_HEADER_SIZE;
    memset(p, 0, JAS_GVSP_LEADER_IMAGE_SIZE);
    put16(p + 2, JAS_GVSP_PAYLOAD_IMAGE);
    /* The 64-bit timestamp goes out high word first, so 0x0000000123456789 becomes 0x00000001 then
       0x23456789. */
    put32(p + 4, (uint32_t)(timestamp >> 32));
    put32(p + 8, (uint32_t)timestamp);
    put32(p + 12, pixel_format);
    put32(p + 16, width);
    put32(p + 20, height);
    put32(p + 24, offset_x);
    put32(p + 28, offset_y);
    return total;
}

/* Closes a block. Unlike the leader, it takes its packet id from the caller, and an id above
   0xFFFFFF makes the header encoder, and so this function, return 0. */
size_t jas_gvsp_encode_image_trailer(uint8_t *buf, size_t cap, uint16_t block_id, uint32_t packet_id,
                                     uint32_t height)
{
    size_t total = JAS_GVSP_HEADER_SIZE + JAS_GVSP_TRAILER_IMAGE_SIZE;
    if (cap < total || jas_gvsp_encode_header(buf, cap, 0, block_id, JAS_GVSP_FORMAT_TRAILER, packet_id) == 0)
        return 0;
    uint8_t *p = buf + JAS_GVSP_HEADER_SIZE;
    memset(p, 0, JAS_GVSP_TRAILER_IMAGE_SIZE);
    put16(p + 2, JAS_GVSP_PAYLOAD_IMAGE);
    put32(p + 4, height);
    return total;
}
