#ifndef FWPACKAGE_REPACK_H
#define FWPACKAGE_REPACK_H

/* Firmware package container and repacking.
 *
 * A package is an AES-256-ECB encrypted 384-byte header, an encrypted table
 * of 128-byte entries, and the entries' data as stored. A combined package
 * also holds a description entry "model.bin" (encrypted text) that says,
 * for each group of device types, which entries make up its single-device
 * package. All integers are unsigned 32-bit little-endian.
 *
 * Bounds: at most 8192 table entries, 20 MiB per read data block (the
 * description included), 10 device types per dev_type line, 10 packages,
 * keys of 30 and values and model names of 31 characters. Input beyond them,
 * an entry that passes the end of the file, or an entry name without its NUL
 * is refused (result 0); nothing is read or written outside a buffer.
 *
 * Threads: any thread may call these functions; they share nothing but the
 * cipher tables, which are built once under a guard. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FIRM_HEADER_SIZE 384
#define FIRM_ENTRY_SIZE 128
#define FIRM_MAX_ENTRIES 8192
#define FIRM_MAX_DATA_SIZE (20u * 1024u * 1024u)
#define FIRM_MAX_DEV_TYPES 10
#define FIRM_MAX_PACKAGES 10
#define FIRM_MAGIC "QTRW"
#define FIRM_FIXED_TEXT "quorvantel"
#define FIRM_DESCRIPTION_NAME "model.bin"

/* Offsets in the plain header. */
#define FIRM_HDR_MAGIC 0
#define FIRM_HDR_CRC 4
#define FIRM_HDR_LENGTH 8
#define FIRM_HDR_TOTAL 12
#define FIRM_HDR_COMPILE_DATE 16
#define FIRM_HDR_VERSION 20
#define FIRM_HDR_DEV_TYPES 24
#define FIRM_HDR_FIXED_TEXT 64
#define FIRM_HDR_COUNT 128
#define FIRM_HDR_CODES 256

/* Offsets in a plain table entry. */
#define FIRM_ENT_NAME 0
#define FIRM_ENT_NAME_SIZE 32
#define FIRM_ENT_OFFSET 32
#define FIRM_ENT_LENGTH 36
#define FIRM_ENT_CRC 40

/* One device type of a combined package with its model name. */
typedef struct _DEV_TYPE_ {
    unsigned int dev_type;
    char model[32];
} _DEV_TYPE_;

/* AES-256-ECB encryption of length bytes with the package key into output
 * (may equal input); stores length in *out_len and returns 0. -1 when a
 * pointer is null, length is negative or not a multiple of 16, or the key
 * setting is unusable; nothing is written then. */
int firm_aes_encode(const unsigned char *input, unsigned char *output, int length, int *out_len);

/* AES-256-ECB decryption with the package key; 0 on success, -1 on bad
 * arguments (with a message on standard output) or an unusable key. */
int aes_decode(const unsigned char *input, unsigned char *output, int length);

/* Decodes a package buffer: flag 0 is aes_decode(input, output, length);
 * 0 when input or output is null; any other flag is not supported (0).
 * reserved is not read. */
int prase_firm(const unsigned char *input, int length, unsigned char *output, int reserved,
               int flag);

/* CRC-32/JAMCRC of data into *result: 0, or -1 when result is null. */
int firm_chksum(const unsigned char *data, int length, unsigned int *result);

/* CRC-32/JAMCRC over first followed by second (skipped when null). */
int firm_chksum_ex(const unsigned char *first, int first_length, const unsigned char *second,
                   int second_length, unsigned int *result);

/* Writes the single-device package of dev_type, cut out of the combined
 * package at in_path, to out_path and returns 1; 0 otherwise. The package
 * is written to a temporary file beside out_path and renamed over it only
 * when complete, so a 0 result leaves out_path as it was. An out_path that
 * names the input file is refused. */
int repack(const char *in_path, int dev_type, const char *out_path);

/* Number of device types that the combined package at path lists; fills the
 * first min(count, capacity) records in description order when records is
 * not null. 0 when the file is not a readable combined package, a tag has no
 * dev_type line with a value after it, or a tag is malformed. */
unsigned int extract_dev_type(const char *path, _DEV_TYPE_ *records, unsigned int capacity);

#ifdef __cplusplus
}
#endif

#endif
