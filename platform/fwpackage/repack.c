#include "repack.h"

#include "aes.h"
#include "analyse.h"
#include "file_open.h"
#include "mtd_crc32.h"
#include "package_key.h"

#include <errno.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* ---- ECB over whole buffers with the package key ---- */

static int set_package_key(zor_aes_context *ctx)
{
    unsigned char key[FIRM_PACKAGE_KEY_SIZE];
    int rc = firm_package_key(key);
    if (rc == 0)
        rc = zor_aes_set_key(ctx, key, 256) == 0 ? 0 : -1;
    memset(key, 0, sizeof(key));
    return rc;
}

int firm_aes_encode(const unsigned char *input, unsigned char *output, int length, int *out_len)
{
    zor_aes_context ctx;
    int i;

    if (input == NULL || output == NULL || out_len == NULL || length < 0 || length % 16 != 0)
        return -1;
    if (set_package_key(&ctx) != 0)
        return -1;
    for (i = 0; i < length; i += 16)
        zor_aes_encrypt(&ctx, input + i, output + i);
    memset(&ctx, 0, sizeof(ctx));
    *out_len = length;
    return 0;
}

int aes_decode(const unsigned char *input, unsigned char *output, int length)
{
    zor_aes_context ctx;
    int i;

    if (input == NULL || output == NULL || length < 0 || length % 16 != 0) {
        printf("firm_encode input param invaild: iLen  %d   MUST 16 mode \n", length);
        return -1;
    }
    if (set_package_key(&ctx) != 0)
        return -1;
    for (i = 0; i < length; i += 16)
        zor_aes_decrypt(&ctx, input + i, output + i);
    memset(&ctx, 0, sizeof(ctx));
    return 0;
}

int prase_firm(const unsigned char *input, int length, unsigned char *output, int reserved,
               int flag)
{
    (void)reserved;
    if (flag != 0) {
        printf("This flag parse is not support\n");
        return 0;
    }
    if (input == NULL || output == NULL)
        return 0;
    return aes_decode(input, output, length);
}

int firm_chksum(const unsigned char *data, int length, unsigned int *result)
{
    if (result == NULL)
        return -1;
    *result = mtd_crc32(0xFFFFFFFFU, data, length);
    return 0;
}

int firm_chksum_ex(const unsigned char *first, int first_length, const unsigned char *second,
                   int second_length, unsigned int *result)
{
    unsigned int crc;

    if (first == NULL || result == NULL) {
        printf("input param failed %p %p %p \n", (const void *)first, (void *)result,
               (void *)result);
        return -1;
    }
    crc = mtd_crc32(0xFFFFFFFFU, first, first_length);
    if (second != NULL)
        crc = mtd_crc32(crc, second, second_length);
    *result = crc;
    return 0;
}

/* ---- Reading a combined package ---- */

static uint32_t get_le32(const unsigned char *p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static void put_le32(unsigned char *p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

struct combined {
    FILE *file;
    struct stat st;
    uint32_t count;
    unsigned char *table; /* count plain entries */
    char *text;           /* description, NUL-terminated */
};

static void combined_close(struct combined *c)
{
    if (c->file != NULL)
        fclose(c->file);
    free(c->table);
    free(c->text);
    memset(c, 0, sizeof(*c));
}

/* Reads exactly length bytes at offset; a short read is a failure, so no
 * zero-filled gap is ever taken for data. */
static int read_at(FILE *f, uint64_t offset, unsigned char *buf, uint32_t length)
{
    if (fseeko(f, (off_t)offset, SEEK_SET) != 0)
        return 0;
    if (length == 0)
        return 1;
    return fread(buf, 1, length, f) == length;
}

static const unsigned char *entry_at(const struct combined *c, uint32_t i)
{
    return c->table + (size_t)i * FIRM_ENTRY_SIZE;
}

/* Index of the first entry named exactly name, or -1. */
static long find_entry(const struct combined *c, const char *name)
{
    uint32_t i;
    for (i = 0; i < c->count; i++)
        if (strcmp((const char *)entry_at(c, i) + FIRM_ENT_NAME, name) == 0)
            return (long)i;
    return -1;
}

static int combined_open(const char *path, struct combined *c)
{
    unsigned char header[FIRM_HEADER_SIZE];
    uint64_t table_end;
    uint32_t i, desc_len;
    long desc;
    unsigned char *entry;

    memset(c, 0, sizeof(*c));
    if (path == NULL)
        return 0;
    c->file = firm_fopen_regular(path, &c->st);
    if (c->file == NULL)
        return 0;

    if (!read_at(c->file, 0, header, FIRM_HEADER_SIZE) ||
        prase_firm(header, FIRM_HEADER_SIZE, header, 0, 0) != 0 ||
        memcmp(header + FIRM_HDR_MAGIC, FIRM_MAGIC, 4) != 0)
        goto fail;

    c->count = get_le32(header + FIRM_HDR_COUNT);
    if (c->count == 0 || c->count > FIRM_MAX_ENTRIES)
        goto fail;
    table_end = FIRM_HEADER_SIZE + (uint64_t)c->count * FIRM_ENTRY_SIZE;
    if (table_end > (uint64_t)c->st.st_size)
        goto fail;
    c->table = malloc((size_t)c->count * FIRM_ENTRY_SIZE);
    if (c->table == NULL ||
        !read_at(c->file, FIRM_HEADER_SIZE, c->table, c->count * FIRM_ENTRY_SIZE) ||
        prase_firm(c->table, (int)(c->count * FIRM_ENTRY_SIZE), c->table, 0, 0) != 0)
        goto fail;

    /* Every entry must name itself within its field and lie inside the
     * file: a table that points past the end is a truncated or damaged
     * package, and nothing of it may reach a camera. */
    for (i = 0; i < c->count; i++) {
        const unsigned char *e = entry_at(c, i);
        if (memchr(e + FIRM_ENT_NAME, '\0', FIRM_ENT_NAME_SIZE) == NULL)
            goto fail;
        if ((uint64_t)get_le32(e + FIRM_ENT_OFFSET) + get_le32(e + FIRM_ENT_LENGTH) >
            (uint64_t)c->st.st_size)
            goto fail;
    }

    desc = find_entry(c, FIRM_DESCRIPTION_NAME);
    if (desc < 0)
        goto fail;
    entry = c->table + (size_t)desc * FIRM_ENTRY_SIZE;
    desc_len = get_le32(entry + FIRM_ENT_LENGTH);
    if (desc_len > FIRM_MAX_DATA_SIZE)
        goto fail;
    c->text = calloc((size_t)desc_len + 1, 1);
    if (c->text == NULL ||
        !read_at(c->file, get_le32(entry + FIRM_ENT_OFFSET), (unsigned char *)c->text, desc_len))
        goto fail;
    if (prase_firm((unsigned char *)c->text, (int)desc_len, (unsigned char *)c->text, 0, 0) != 0)
        goto fail;
    return 1;

fail:
    combined_close(c);
    return 0;
}

/* The values of a dev_type line, at most FIRM_MAX_DEV_TYPES of them. */
struct dev_type_line {
    const char *at; /* the "dev_type=" read last, or null */
    int n;          /* its number of values, 0 when unusable */
    char slots[FIRM_MAX_DEV_TYPES][ANALYSE_SLOT_SIZE];
};

/* Reads the first dev_type line at or after pos and returns its number of
 * values, 0 when there is none or it is unusable. A position before the
 * line read last is served by that same line: the walks below visit many
 * positions in text order, and this way each line is read once however
 * many tags or words come before it. */
static int read_dev_types(struct dev_type_line *line, const char *pos)
{
    const char *at;
    int n;

    if (line->at != NULL && pos <= line->at)
        return line->n;
    at = strstr(pos, "dev_type=");
    line->at = at;
    line->n = 0;
    if (at == NULL)
        return 0;
    n = find_key_value_num(at, "dev_type");
    if (n <= 0 || n > FIRM_MAX_DEV_TYPES ||
        !find_key_value(at, "dev_type", line->slots, (unsigned int)n))
        return 0;
    line->n = n;
    return n;
}

unsigned int extract_dev_type(const char *path, _DEV_TYPE_ *records, unsigned int capacity)
{
    struct combined c;
    struct dev_type_line line;
    unsigned int count = 0;
    const char *tag;

    if (!combined_open(path, &c))
        return 0;

    /* One tag per device type, the tags of a section side by side: the walk
     * moves on by as many tags as the section has device types. */
    line.at = NULL;
    tag = strstrEx(c.text, "[JA", 0);
    while (tag != NULL) {
        int n = read_dev_types(&line, tag);
        int j;
        if (n == 0) {
            count = 0;
            break;
        }
        for (j = 0; j < n; j++) {
            const char *name = strstrEx(tag, "JA", (unsigned int)j);
            const char *close = name != NULL ? strchr(name, ']') : NULL;
            if (close == NULL || close - name >= (long)sizeof(records->model)) {
                count = 0;
                goto done;
            }
            if (records != NULL && count + (unsigned int)j < capacity) {
                _DEV_TYPE_ *r = &records[count + (unsigned int)j];
                memset(r, 0, sizeof(*r));
                r->dev_type = (unsigned int)strHex2dec(line.slots[j]);
                memcpy(r->model, name, (size_t)(close - name));
            }
        }
        count += (unsigned int)n;
        /* The next tag to read is n occurrences further on. */
        tag = strstrEx(tag + 3, "[JA", (unsigned int)n - 1);
    }
done:
    combined_close(&c);
    return count;
}

/* ---- Repacking ---- */

static const char *const code_keys[6] = {
    "PLAT_FORM", "FLASHSIZE", "MEMSIZE", "MAJOR_TYPE", "MINOR_TYPE", "LANG_CLASS",
};

/* A device type of 0 also selects a line whose value is not hex text, since
 * such a value reads as 0. */
static const char *select_section(const char *text, int dev_type, uint32_t types[FIRM_MAX_DEV_TYPES])
{
    struct dev_type_line line;
    const char *pos = strstrEx(text, "dev_type", 0);

    line.at = NULL;
    while (pos != NULL) {
        int n = read_dev_types(&line, pos);
        int i, hit = 0;
        if (n == 0)
            return NULL;
        for (i = 0; i < n; i++)
            if (strHex2dec(line.slots[i]) == dev_type)
                hit = 1;
        if (hit) {
            memset(types, 0, sizeof(uint32_t) * FIRM_MAX_DEV_TYPES);
            for (i = 0; i < n; i++)
                types[i] = (uint32_t)strHex2dec(line.slots[i]);
            return pos;
        }
        pos = strstrEx(pos + strlen("dev_type"), "dev_type", 0);
    }
    return NULL;
}

static int same_file(const struct stat *in, const char *out_path)
{
    struct stat st;
    return stat(out_path, &st) == 0 && st.st_dev == in->st_dev && st.st_ino == in->st_ino;
}

/* Creates a new file beside path for the package being written. */
static FILE *create_temporary(const char *path, char **tmp_path)
{
    static atomic_uint serial;
    size_t size = strlen(path) + 48;
    char *name = malloc(size);
    int attempt;

    if (name == NULL)
        return NULL;
    for (attempt = 0; attempt < 100; attempt++) {
        int fd;
        FILE *f;
        snprintf(name, size, "%s.part-%ld-%u", path, (long)getpid(),
                 atomic_fetch_add(&serial, 1u));
        fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        f = fdopen(fd, "wb");
        if (f == NULL) {
            close(fd);
            unlink(name);
            break;
        }
        *tmp_path = name;
        return f;
    }
    free(name);
    return NULL;
}

struct package_ref {
    char entry[ANALYSE_SLOT_SIZE];
    uint32_t offset;
    uint32_t length;
    uint32_t crc;
};

static int write_package(const struct combined *c, const unsigned char *header, uint32_t hlen,
                         const struct package_ref *refs, int m, unsigned char *data,
                         const char *out_path)
{
    char *tmp_path = NULL;
    FILE *out;
    int ok = 0, i;

    out = create_temporary(out_path, &tmp_path);
    if (out == NULL)
        return 0;

    if (fwrite(header, 1, hlen, out) != hlen)
        goto done;
    for (i = 0; i < m; i++) {
        /* An empty package adds an entry and no bytes; data may still be
         * unallocated then. */
        if (refs[i].length == 0)
            continue;
        /* The data is read a second time to copy it; its checksum must still
         * be the one in the header, or the input changed under us. */
        if (!read_at(c->file, refs[i].offset, data, refs[i].length) ||
            mtd_crc32(0xFFFFFFFFU, data, (int)refs[i].length) != refs[i].crc ||
            fwrite(data, 1, refs[i].length, out) != refs[i].length)
            goto done;
    }
    if (fflush(out) != 0 || fsync(fileno(out)) != 0)
        goto done;
    ok = 1;

done:
    if (fclose(out) != 0)
        ok = 0;
    if (ok && rename(tmp_path, out_path) != 0)
        ok = 0;
    if (!ok)
        unlink(tmp_path);
    free(tmp_path);
    return ok;
}

int repack(const char *in_path, int dev_type, const char *out_path)
{
    struct combined c;
    char packages[FIRM_MAX_PACKAGES][ANALYSE_SLOT_SIZE];
    struct package_ref refs[FIRM_MAX_PACKAGES];
    uint32_t types[FIRM_MAX_DEV_TYPES];
    unsigned char header[FIRM_HEADER_SIZE + FIRM_MAX_PACKAGES * FIRM_ENTRY_SIZE];
    unsigned char *data = NULL;
    char value[1][ANALYSE_SLOT_SIZE];
    const char *sel;
    uint32_t hlen, total, max_len = 0;
    int m, i, enc_len, ok = 0;

    if (in_path == NULL || out_path == NULL || *out_path == '\0')
        return 0;
    if (!combined_open(in_path, &c))
        return 0;
    if (same_file(&c.st, out_path))
        goto done;

    sel = select_section(c.text, dev_type, types);
    if (sel == NULL)
        goto done;

    m = find_key_value_num(sel, "package");
    if (m <= 0 || m > FIRM_MAX_PACKAGES || !find_key_value(sel, "package", packages, (unsigned int)m))
        goto done;

    hlen = (uint32_t)(m + 3) * FIRM_ENTRY_SIZE;
    memset(header, 0, sizeof(header));
    total = hlen;
    for (i = 0; i < m; i++) {
        unsigned char *e = header + FIRM_HEADER_SIZE + (size_t)i * FIRM_ENTRY_SIZE;
        long src;
        if (!find_key_value(sel, packages[i], value, 1))
            goto done;
        memcpy(refs[i].entry, value[0], ANALYSE_SLOT_SIZE);
        src = find_entry(&c, refs[i].entry);
        if (src < 0)
            goto done;
        refs[i].offset = get_le32(entry_at(&c, (uint32_t)src) + FIRM_ENT_OFFSET);
        refs[i].length = get_le32(entry_at(&c, (uint32_t)src) + FIRM_ENT_LENGTH);
        if (refs[i].length > FIRM_MAX_DATA_SIZE)
            goto done;
        if (refs[i].length > max_len) {
            unsigned char *grown = realloc(data, refs[i].length);
            if (grown == NULL)
                goto done;
            data = grown;
            max_len = refs[i].length;
        }
        if (!read_at(c.file, refs[i].offset, data, refs[i].length))
            goto done;
        refs[i].crc = mtd_crc32(0xFFFFFFFFU, data, (int)refs[i].length);

        memcpy(e + FIRM_ENT_NAME, refs[i].entry, FIRM_ENT_NAME_SIZE);
        put_le32(e + FIRM_ENT_OFFSET, total);
        put_le32(e + FIRM_ENT_LENGTH, refs[i].length);
        put_le32(e + FIRM_ENT_CRC, refs[i].crc);
        total += refs[i].length;
    }

    for (i = 0; i < 6; i++) {
        if (!find_key_value(sel, code_keys[i], value, 1))
            goto done;
        /* The code is the value's second to fourth characters; a shorter
         * value leaves zeros, as the slot is cleared. */
        memcpy(header + FIRM_HDR_CODES + 3 * i, value[0] + 1, 3);
    }

    memcpy(header + FIRM_HDR_MAGIC, FIRM_MAGIC, 4);
    put_le32(header + FIRM_HDR_LENGTH, hlen);
    for (i = 0; i < FIRM_MAX_DEV_TYPES; i++)
        put_le32(header + FIRM_HDR_DEV_TYPES + 4 * i, types[i]);
    put_le32(header + FIRM_HDR_TOTAL, total);

    if (!find_key_value(sel, "COMPILE_DATE", value, 1))
        goto done;
    put_le32(header + FIRM_HDR_COMPILE_DATE, (uint32_t)strHex2dec(value[0]));
    if (!find_key_value(sel, "VERSION", value, 1))
        goto done;
    put_le32(header + FIRM_HDR_VERSION, (uint32_t)strHex2dec(value[0]));

    memcpy(header + FIRM_HDR_FIXED_TEXT, FIRM_FIXED_TEXT, strlen(FIRM_FIXED_TEXT));
    put_le32(header + FIRM_HDR_COUNT, (uint32_t)m);
    put_le32(header + FIRM_HDR_CRC,
             mtd_crc32(0xFFFFFFFFU, header + FIRM_HDR_LENGTH, (int)hlen - FIRM_HDR_LENGTH));

    if (firm_aes_encode(header, header, (int)hlen, &enc_len) != 0)
        goto done;

    ok = write_package(&c, header, hlen, refs, m, data, out_path);

done:
    free(data);
    combined_close(&c);
    return ok;
}
