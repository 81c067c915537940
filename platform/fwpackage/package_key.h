#ifndef FWPACKAGE_PACKAGE_KEY_H
#define FWPACKAGE_PACKAGE_KEY_H

/* The firmware package key: the AES-256 key of package headers, entry
 * tables and descriptions. It is a setting of the firmware tool, read from
 * its settings file in the program directory:
 *
 *     [Package]
 *     Key=<64 hex digits, byte 0 first>
 *
 * Without the file or the entry the key that the packages are made with is
 * used. The key is secret: nothing here prints or logs it, and callers must
 * not either.
 *
 * Threads: reentrant; every call reads the file anew. */

#ifdef __cplusplus
extern "C" {
#endif

#define FIRM_PACKAGE_KEY_SIZE 32
#define FIRM_SETTINGS_FILE "FirmwareUpdate.ini"
#define FIRM_SETTINGS_KEY_GROUP "Package"
#define FIRM_SETTINGS_KEY_NAME "Key"

/* Fills key with the package key from the settings file of the program
 * directory (FIRM_SETTINGS_FILE beside the running executable) and returns
 * 0; -1 when the file exists but cannot be read, is no regular file (a FIFO
 * is never waited on), or its entry is not 64 hex digits (key is then
 * cleared: a wrong key must not be guessed). */
int firm_package_key(unsigned char key[FIRM_PACKAGE_KEY_SIZE]);

/* The same from a given settings file; a missing file gives the default. */
int firm_package_key_from_file(const char *ini_path, unsigned char key[FIRM_PACKAGE_KEY_SIZE]);

#ifdef __cplusplus
}
#endif

#endif
