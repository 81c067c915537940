#ifndef FWPACKAGE_WRAP_LIB_H
#define FWPACKAGE_WRAP_LIB_H

#ifdef __cplusplus
extern "C" {
#endif

/* Prints the package library's version and, when buffer is not null and
 * length (as unsigned) is larger than 5, copies its six characters into
 * buffer without a terminator. Returns 0. */
int get_lib_version(char *buffer, int length);

#ifdef __cplusplus
}
#endif

#endif
