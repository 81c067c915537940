#ifndef FWPACKAGE_PACKAGE_CHECK_H
#define FWPACKAGE_PACKAGE_CHECK_H

/* Validation of a package as a camera receives it, for the simulated
 * cameras' upgrade path.
 *
 * Threads: reentrant. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when data holds a complete package whose header lists dev_type (not 0):
 * magic, header and total lengths, header CRC, every entry inside the
 * package with its data CRC; 0 otherwise. */
int firm_check_package_buffer(const unsigned char *data, size_t size, int dev_type);

/* 1 when data holds a complete package for whatever device types its
 * header lists: the checks above without the device type. Tells a damaged
 * file from one made for another device. */
int firm_package_intact(const unsigned char *data, size_t size);

/* The same as firm_check_package_buffer for the file at path (at most 256 MiB). */
int firm_check_package(const char *path, int dev_type);

#ifdef __cplusplus
}
#endif

#endif
