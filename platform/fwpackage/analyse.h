#ifndef FWPACKAGE_ANALYSE_H
#define FWPACKAGE_ANALYSE_H

/* Reader for the description text of a combined firmware package. Lines end
 * with "\n"; a key line reads key=value;value;...; with every value ended by
 * ";". Searches are plain, case-sensitive substring searches.
 *
 * Threads: reentrant, no state. */

#ifdef __cplusplus
extern "C" {
#endif

/* A value slot: a value of up to 31 characters, NUL-terminated. */
#define ANALYSE_SLOT_SIZE 32
/* Longest key: "key=" must fit a 32-byte buffer with its NUL. */
#define ANALYSE_MAX_KEY 30

/* The (k+1)-th occurrence of needle in text, counting occurrences that do
 * not overlap; null when there are fewer, when either string is null, or
 * when k is 0xFFFFFFFF. */
char *strstrEx(const char *text, const char *needle, unsigned int k);

/* Value of "0x"/"0X" followed by hex digits, modulo 2^32, as a signed 32-bit
 * number; 0 for anything else (null, shorter than 3 characters, another
 * prefix, a non-hex digit). */
int strHex2dec(const char *text);

/* Number of values (";" characters) on the first line that holds "key=",
 * up to its "\n"; 0 when text or key is null, the key is longer than
 * ANALYSE_MAX_KEY, "key=" does not occur or no "\n" follows it. */
int find_key_value_num(const char *text, const char *key);

/* Copies the first n values behind "key=" into n consecutive 32-byte slots
 * and returns 1; 0 when an argument is null, n is 0, the key is longer than
 * ANALYSE_MAX_KEY, "key=" does not occur, no "\n" follows it, fewer than n
 * values end before that "\n", or a value is longer than 31 characters.
 * Slots filled before a failure keep their content. */
int find_key_value(const char *text, const char *key, char (*slots)[ANALYSE_SLOT_SIZE],
                   unsigned int n);

#ifdef __cplusplus
}
#endif

#endif
