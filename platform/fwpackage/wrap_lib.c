/*
 * Reports one fixed version text on standard output and to the caller.
 */
#include "wrap_lib.h"

#include <stdio.h>
#include <string.h>

/* The length check and copy below rely on exactly six characters. */
#define FWPACKAGE_LIB_VERSION "V1.0.0"

int get_lib_version(char *buffer, int length)
{
    printf("lib version %s \n", FWPACKAGE_LIB_VERSION);
    if (buffer != NULL && (unsigned int)length > 5)
        memcpy(buffer, FWPACKAGE_LIB_VERSION, 6);
    return 0;
}
