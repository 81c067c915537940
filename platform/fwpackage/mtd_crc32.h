#ifndef FWPACKAGE_MTD_CRC32_H
#define FWPACKAGE_MTD_CRC32_H

/* Threads: reentrant, no state. */

#ifdef __cplusplus
extern "C" {
#endif

/* Table-driven CRC-32 (reflected, polynomial 0xEDB88320) with no inversion
 * before or after: for each byte b, crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8).
 * Started at 0xFFFFFFFF this is CRC-32/JAMCRC. A length below 1 (or a null
 * buffer) returns crc unchanged. */
unsigned int mtd_crc32(unsigned int crc, const void *buf, int len);

#ifdef __cplusplus
}
#endif

#endif
