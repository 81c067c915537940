/*
 * Supplies the package key, either the built-in one or one read from an INI-style settings file.
 * firm_package_key derives the file's path from the running executable and passes it to
 * firm_package_key_from_file, which starts with the built-in key and lets a matching entry replace
 * it. A result of 0 leaves a complete key in the caller's buffer, while a failure leaves it
 * zeroed.
 */
#include "package_key.h"

#include "file_open.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The key the combined packages are made with. */
static const unsigned char default_key[FIRM_PACKAGE_KEY_SIZE] = {
    0x3c, 0x71, 0xa0, 0xd8, 0x5b, 0xe4, 0xf2, 0x9c, 0x06, 0xa8, 0xd3, 0x17, 0xe5, 0xb0, 0x4f, 0x6a,
    0x92, 0xc8, 0xe1, 0x3d, 0x7b, 0x5f, 0x0a, 0x64, 0xc2, 0x9e, 0x8d, 0x17, 0xb3, 0xa5, 0xf0, 0xc8,
};

/* Shortens the string in place and may return a pointer into its middle, so the caller must keep
   the original pointer for free. */
static char *trim(char *s)
{
    char *end;
    while (*s == ' ' || *s == '\t')
        s++;
    end = s + strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n'))
        *--end = '\0';
    return s;
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* A bad digit can leave key partly overwritten; the caller clears it on failure. */
static int parse_key(const char *text, unsigned char key[FIRM_PACKAGE_KEY_SIZE])
{
    size_t len = strlen(text);
    int i;

    /* The length test keeps a single quote character from counting as both the opening and the
       closing one. */
    if (len >= 2 && text[0] == '"' && text[len - 1] == '"') {
        text++;
        len -= 2;
    }
    if (len != 2 * FIRM_PACKAGE_KEY_SIZE)
        return -1;
    for (i = 0; i < FIRM_PACKAGE_KEY_SIZE; i++) {
        int hi = hex_digit(text[2 * i]), lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return -1;
        key[i] = (unsigned char)(hi << 4 | lo);
    }
    return 0;
}

int firm_package_key_from_file(const char *ini_path, unsigned char key[FIRM_PACKAGE_KEY_SIZE])
{
    FILE *f;
    char *line = NULL;
    size_t cap = 0;
    int in_group = 0;
    int result = 0;

    if (key == NULL)
        return -1;
    /* Set first, so that a missing path, file or entry simply leaves this key in place. */
    memcpy(key, default_key, FIRM_PACKAGE_KEY_SIZE);
    if (ini_path == NULL)
        return 0;

    /* Like a package: a FIFO or device of that name is refused at once
     * instead of blocking the caller (the GUI thread or the upgrade). */
    f = firm_fopen_regular(ini_path, NULL);
    if (f == NULL) {
        /* Only a missing file means "not configured"; every other open error fails rather than
           falling back to the built-in key. */
        if (errno == ENOENT)
            return 0;
        memset(key, 0, FIRM_PACKAGE_KEY_SIZE);
        return -1;
    }

    while (getline(&line, &cap, f) >= 0) {
        char *s = trim(line);
        char *eq;
        if (*s == '[') {
            char *close = strchr(s, ']');
            /* A header without "]" is skipped and leaves the current group in force. */
            if (close != NULL) {
                *close = '\0';
                in_group = strcmp(trim(s + 1), FIRM_SETTINGS_KEY_GROUP) == 0;
            }
            continue;
        }
        if (!in_group || *s == ';' || *s == '#')
            continue;
        eq = strchr(s, '=');
        if (eq == NULL)
            continue;
        *eq = '\0';
        if (strcmp(trim(s), FIRM_SETTINGS_KEY_NAME) != 0)
            continue;
        /* The last entry wins, as with QSettings. */
        result = parse_key(trim(eq + 1), key);
    }
    /* getline ends the loop the same way at end of file and on a read error, so the stream has to
       be asked which it was. */
    if (ferror(f))
        result = -1;
    free(line);
    fclose(f);
    if (result != 0)
        memset(key, 0, FIRM_PACKAGE_KEY_SIZE);
    return result;
}

int firm_package_key(unsigned char key[FIRM_PACKAGE_KEY_SIZE])
{
    char exe[PATH_MAX];
    /* Has room for the longest directory, the slash, the file name and the NUL. */
    char path[PATH_MAX + sizeof(FIRM_SETTINGS_FILE) + 1];
    ssize_t n;
    char *slash;

    /* readlink adds no NUL, hence the byte held back for it. */
    n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return firm_package_key_from_file(NULL, key);
    exe[n] = '\0';
    /* Cutting at the last slash turns /opt/fw/tool into /opt/fw. */
    slash = strrchr(exe, '/');
    if (slash == NULL)
        return firm_package_key_from_file(NULL, key);
    *slash = '\0';
    snprintf(path, sizeof(path), "%s/%s", exe, FIRM_SETTINGS_FILE);
    return firm_package_key_from_file(path, key);
}
