/*
 * Decides whether a buffer or file is a complete package by decrypting its head and comparing the
 * recorded lengths and checksums with the bytes present. The public functions all lead to
 * check_buffer, which decodes the fixed header to learn the entry count, then decodes header and
 * table together and walks the entries. The caller's data is only read; the decrypted copy is
 * freed before returning.
 */
#include "package_check.h"

#include "file_open.h"
#include "mtd_crc32.h"
#include "repack.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#define CHECK_MAX_FILE FIRM_MAX_FILE_SIZE

static uint32_t get_le32(const unsigned char *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

/* The checks of a received package; the header must list dev_type unless
 * it is 0. */
static int check_buffer(const unsigned char *data, size_t size, int dev_type)
{
    unsigned char *plain;
    uint32_t count, hlen, i;
    int ok = 0, listed = dev_type == 0;

    /* The upper bound also keeps the later casts of lengths to int in range. */
    if (data == NULL || size < FIRM_HEADER_SIZE || size > CHECK_MAX_FILE)
        return 0;
    plain = malloc(FIRM_HEADER_SIZE);
    if (plain == NULL || aes_decode(data, plain, FIRM_HEADER_SIZE) != 0)
        goto done;
    if (memcmp(plain + FIRM_HDR_MAGIC, FIRM_MAGIC, 4) != 0)
        goto done;
    count = get_le32(plain + FIRM_HDR_COUNT);
    if (count == 0 || count > FIRM_MAX_ENTRIES)
        goto done;
    /* Both recorded lengths must match exactly, so a file with even one extra byte at its end is
       refused. */
    hlen = (count + 3) * FIRM_ENTRY_SIZE;
    if (hlen > size || get_le32(plain + FIRM_HDR_LENGTH) != hlen ||
        get_le32(plain + FIRM_HDR_TOTAL) != size)
        goto done;
    for (i = 0; i < FIRM_MAX_DEV_TYPES; i++)
        if (get_le32(plain + FIRM_HDR_DEV_TYPES + 4 * i) == (uint32_t)dev_type)
            listed = 1;
    if (!listed)
        goto done;

    /* The table size is known only now, so decoding starts over into a larger buffer. */
    free(plain);
    plain = malloc(hlen);
    if (plain == NULL || aes_decode(data, plain, (int)hlen) != 0)
        goto done;
    if (mtd_crc32(0xFFFFFFFFU, plain + FIRM_HDR_LENGTH, (int)hlen - FIRM_HDR_LENGTH) !=
        get_le32(plain + FIRM_HDR_CRC))
        goto done;
    for (i = 0; i < count; i++) {
        const unsigned char *e = plain + FIRM_HEADER_SIZE + (size_t)i * FIRM_ENTRY_SIZE;
        /* The offset is 64 bits wide so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 stays above
           size instead of becoming 0x10. The bounds test must come before the checksum, which
           reads that range. */
        uint64_t offset = get_le32(e + FIRM_ENT_OFFSET);
        uint32_t length = get_le32(e + FIRM_ENT_LENGTH);
        if (memchr(e + FIRM_ENT_NAME, '\0', FIRM_ENT_NAME_SIZE) == NULL ||
            offset + length > size ||
            mtd_crc32(0xFFFFFFFFU, data + offset, (int)length) != get_le32(e + FIRM_ENT_CRC))
            goto done;
    }
    ok = 1;

done:
    free(plain);
    return ok;
}

int firm_check_package_buffer(const unsigned char *data, size_t size, int dev_type)
{
    /* Zero is refused here because check_buffer takes it as "any device". */
    return dev_type != 0 && check_buffer(data, size, dev_type);
}

int firm_package_intact(const unsigned char *data, size_t size)
{
    return check_buffer(data, size, 0);
}

int firm_check_package(const char *path, int dev_type)
{
    size_t size = 0;
    unsigned char *data;
    int ok = 0;

    if (path == NULL)
        return 0;
    /* An unreadable, empty or oversized file gives null, which leaves ok at 0 and is harmless to
       free. */
    data = firm_read_regular_file(path, CHECK_MAX_FILE, &size);
    if (data != NULL && size >= FIRM_HEADER_SIZE)
        ok = firm_check_package_buffer(data, size, dev_type);
    free(data);
    return ok;
}
