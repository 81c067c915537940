#ifndef FWPACKAGE_AES_H
#define FWPACKAGE_AES_H

/* AES block cipher (FIPS-197), table driven, 128/192/256-bit keys.
 *
 * Threads: every function may be called from any thread. The shared tables
 * are built once per process under a once-only guard, so two first uses
 * cannot race; a key schedule belongs to its caller. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One key set-up: the encryption round keys, the decryption round keys of
 * the equivalent inverse cipher, and the round count (10, 12 or 14). */
typedef struct zor_aes_context {
    uint32_t erk[64];
    uint32_t drk[64];
    int nr;
} zor_aes_context;

/* Builds the shared S-boxes, round constants and round tables from the field
 * arithmetic of GF(2^8). Idempotent; zor_aes_set_key calls it. */
void aes_gen_tables(void);

/* Fills ctx for a key of nbits bits (128, 192 or 256) and returns 0; any
 * other size returns 1 and leaves ctx untouched. */
int zor_aes_set_key(zor_aes_context *ctx, const unsigned char *key, int nbits);

/* One 16-byte block each; input and output may be the same buffer. */
void zor_aes_encrypt(const zor_aes_context *ctx, const unsigned char input[16],
                     unsigned char output[16]);
void zor_aes_decrypt(const zor_aes_context *ctx, const unsigned char input[16],
                     unsigned char output[16]);

#ifdef __cplusplus
}
#endif

#endif
