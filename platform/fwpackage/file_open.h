/* Opening a package path for reading without blocking on what is not a file.
 *
 * A named pipe given as a package path makes a plain open() wait for a writer
 * that may never come, and a character device such as /dev/zero never ends.
 * Package paths come from the user's file chooser, so they are opened
 * non-blocking, checked to be regular files, and only then read.
 *
 * Threads: any thread; no shared state.
 */
#ifndef FWPACKAGE_FILE_OPEN_H
#define FWPACKAGE_FILE_OPEN_H

#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The largest package file any reader accepts, in bytes. */
#define FIRM_MAX_FILE_SIZE (256u * 1024u * 1024u)

/* Opens path for binary reading when it names a regular file (links are
 * followed). Fills *st (may be NULL) with the file's status. Returns NULL with
 * errno set when the path cannot be opened, or EINVAL when it is not a
 * regular file; never blocks on a FIFO or device. */
FILE *firm_fopen_regular(const char *path, struct stat *st);

/* Reads the whole regular file at path into a malloc'ed buffer of *size bytes,
 * refusing files larger than max_size (errno EFBIG) or empty ones (EINVAL).
 * Returns NULL with errno set on failure; the caller frees the buffer. */
unsigned char *firm_read_regular_file(const char *path, uint64_t max_size, size_t *size);

#ifdef __cplusplus
}
#endif

#endif
