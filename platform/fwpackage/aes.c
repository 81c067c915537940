/* AES (FIPS-197) with four round tables per direction: one table look-up per
 * state byte per round. The tables are computed at run time from the power
 * and logarithm tables of GF(2^8) (generator 3) rather than stored. */
#include "aes.h"

#include <pthread.h>
#include <string.h>

/* All the tables are written only by build_tables and merely read afterwards, so key set-up,
   encryption and decryption share them without a lock. */
static uint8_t FSb[256];
static uint8_t RSb[256];
static uint32_t RCON[10];
/* Each FT0 word packs one S-box output times 2, 1, 1 and 3, top byte first. FT1 to FT3 hold the
   same word rotated right by 8, 16 and 24 bits, one table for each byte position in a column. */
static uint32_t FT0[256], FT1[256], FT2[256], FT3[256];
static uint32_t RT0[256], RT1[256], RT2[256], RT3[256];
/* InvMixColumns of one word, byte by byte: used to derive the decryption
 * round keys of the equivalent inverse cipher. */
static uint32_t KT0[256], KT1[256], KT2[256], KT3[256];

static pthread_once_t tables_once = PTHREAD_ONCE_INIT;

#define ROTR8(x) ((((x) >> 8) | ((x) << 24)) & 0xFFFFFFFFU)
#define XTIME(x) ((uint8_t)(((x) << 1) ^ (((x) & 0x80) ? 0x1B : 0x00)))

/* The order matters: the S-boxes need the logarithms, the round tables need the S-boxes, and the
   KT tables need both RT and FSb. */
static void build_tables(void)
{
    uint8_t pow_tab[256];
    uint8_t log_tab[256];
    unsigned int i;
    uint8_t x;

    memset(log_tab, 0, sizeof(log_tab));
    /* The powers of 3 repeat after 255 steps, so the last pass stores pow_tab[255] = 1 and moves
       log_tab[1] from 0 to 255. Both uses below still work: 255 - 255 reads pow_tab[0], which is 1
       too. */
    for (i = 0, x = 1; i < 256; i++) {
        pow_tab[i] = x;
        log_tab[x] = (uint8_t)i;
        x = (uint8_t)(x ^ XTIME(x)); /* multiply by the generator 3 */
    }

    /* The constants double from 0x01 to 0x80 and then reduce to 0x1B and 0x36. Ten suffice: a
       128-bit key uses the most, its last index being 40 / 4 - 1 = 9. */
    for (i = 0, x = 1; i < 10; i++) {
        RCON[i] = (uint32_t)x << 24;
        x = XTIME(x);
    }

    /* S-box: multiplicative inverse followed by the affine transform. */
    FSb[0x00] = 0x63;
    /* Zero has neither an inverse nor a logarithm, so its pair is set by hand and the loop starts
       at 1. */
    RSb[0x63] = 0x00;
    for (i = 1; i < 256; i++) {
        /* Inverting negates the logarithm: for i = 3 the logarithm is 1 and pow_tab[254] is 0xF6.
           XORing that with its four left rotations gives 0x18, and with 0x63 the S-box value 0x7B. */
        uint8_t inv = pow_tab[255 - log_tab[i]];
        uint8_t y = inv, s = inv;
        int r;
        for (r = 0; r < 4; r++) {
            y = (uint8_t)((y << 1) | (y >> 7));
            s ^= y;
        }
        s ^= 0x63;
        FSb[i] = s;
        RSb[s] = (uint8_t)i;
    }

/* Multiplies by adding logarithms; the sum can pass 254, hence the modulo. Zero is tested apart
   because its log_tab slot is only a filler. */
#define MUL(a, b) (((a) && (b)) ? pow_tab[(log_tab[(a)] + log_tab[(b)]) % 255] : 0)
    for (i = 0; i < 256; i++) {
        uint8_t s = FSb[i];
        /* For i = 0, s is 0x63 and its double 0xC6, so FT0[0] is 0xC66363A5 and FT1[0] is
           0xA5C66363. */
        uint32_t w = ((uint32_t)XTIME(s) << 24) | ((uint32_t)s << 16) |
                     ((uint32_t)s << 8) | (uint32_t)(uint8_t)(XTIME(s) ^ s);
        FT0[i] = w;
        FT1[i] = ROTR8(FT0[i]);
        FT2[i] = ROTR8(FT1[i]);
        FT3[i] = ROTR8(FT2[i]);

        s = RSb[i];
        w = ((uint32_t)MUL(0x0E, s) << 24) | ((uint32_t)MUL(0x09, s) << 16) |
            ((uint32_t)MUL(0x0D, s) << 8) | (uint32_t)MUL(0x0B, s);
        RT0[i] = w;
        RT1[i] = ROTR8(RT0[i]);
        RT2[i] = ROTR8(RT1[i]);
        RT3[i] = ROTR8(RT2[i]);
    }
#undef MUL

    /* RTn includes the inverse S-box; undoing it with FSb leaves the bare
     * InvMixColumns contribution of one byte. */
    for (i = 0; i < 256; i++) {
        KT0[i] = RT0[FSb[i]];
        KT1[i] = RT1[FSb[i]];
        KT2[i] = RT2[FSb[i]];
        KT3[i] = RT3[FSb[i]];
    }
}

void aes_gen_tables(void)
{
    /* A thread that arrives during the build waits here until it is done, so none goes on with
       half-filled tables. */
    pthread_once(&tables_once, build_tables);
}

/* Assembling the word from bytes makes the result independent of host byte order and of the
   alignment of p. */
static uint32_t load_be32(const unsigned char *p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) |
           (uint32_t)p[3];
}

static void store_be32(unsigned char *p, uint32_t v)
{
    p[0] = (unsigned char)(v >> 24);
    p[1] = (unsigned char)(v >> 16);
    p[2] = (unsigned char)(v >> 8);
    p[3] = (unsigned char)v;
}

static uint32_t sub_word(uint32_t w)
{
    return ((uint32_t)FSb[w >> 24] << 24) | ((uint32_t)FSb[(w >> 16) & 0xFF] << 16) |
           ((uint32_t)FSb[(w >> 8) & 0xFF] << 8) | (uint32_t)FSb[w & 0xFF];
}

/* A null ctx or key also returns 1. Nothing is written to ctx before the size and both pointers
   have passed. */
int zor_aes_set_key(zor_aes_context *ctx, const unsigned char *key, int nbits)
{
    int nk, nr, i, total;

    aes_gen_tables();

    switch (nbits) {
    case 128: nk = 4; nr = 10; break;
    case 192: nk = 6; nr = 12; break;
    case 256: nk = 8; nr = 14; break;
    default: return 1;
    }
    if (ctx == NULL || key == NULL)
        return 1;

    /* This gives 44, 52 or 60 words, within the 64 of each schedule array. */
    total = 4 * (nr + 1);
    for (i = 0; i < nk; i++)
        ctx->erk[i] = load_be32(key + 4 * i);
    for (i = nk; i < total; i++) {
        uint32_t t = ctx->erk[i - 1];
        /* The first word of each key-length group is rotated left by one byte, substituted and
           given a round constant. A 256-bit key also substitutes halfway through the group, for
           example at i = 12. */
        if (i % nk == 0)
            t = sub_word((t << 8) | (t >> 24)) ^ RCON[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            t = sub_word(t);
        ctx->erk[i] = ctx->erk[i - nk] ^ t;
    }

    /* Equivalent inverse cipher: round keys in reverse order, the inner ones
     * passed through InvMixColumns. */
    for (i = 0; i < 4; i++) {
        /* The outer round keys are swapped unchanged, as decryption adds them outside the rounds
           that include InvMixColumns. */
        ctx->drk[i] = ctx->erk[4 * nr + i];
        ctx->drk[4 * nr + i] = ctx->erk[i];
    }
    for (i = 4; i < 4 * nr; i++) {
        /* Reverses the order of the round keys but keeps the word order inside each: with nr = 10,
           i = 5 reads word 40 - 4 + 1 = 37, the second word of round key 9. */
        uint32_t w = ctx->erk[4 * nr - (i & ~3) + (i & 3)];
        ctx->drk[i] = KT0[w >> 24] ^ KT1[(w >> 16) & 0xFF] ^ KT2[(w >> 8) & 0xFF] ^
                      KT3[w & 0xFF];
    }
    ctx->nr = nr;
    return 0;
}

/* ctx must come from a successful zor_aes_set_key, since nr steers the loop. The block is loaded
   completely before output is written, which is what allows input and output to be one buffer. */
void zor_aes_encrypt(const zor_aes_context *ctx, const unsigned char input[16],
                     unsigned char output[16])
{
    const uint32_t *rk = ctx->erk;
    uint32_t x0, x1, x2, x3, y0, y1, y2, y3;
    int r;

    x0 = load_be32(input) ^ rk[0];
    x1 = load_be32(input + 4) ^ rk[1];
    x2 = load_be32(input + 8) ^ rk[2];
    x3 = load_be32(input + 12) ^ rk[3];

    for (r = 1; r < ctx->nr; r++) {
        rk += 4;
        /* Taking each lower byte from the next column along performs ShiftRows; the tables add
           SubBytes and MixColumns. */
        y0 = rk[0] ^ FT0[x0 >> 24] ^ FT1[(x1 >> 16) & 0xFF] ^ FT2[(x2 >> 8) & 0xFF] ^ FT3[x3 & 0xFF];
        y1 = rk[1] ^ FT0[x1 >> 24] ^ FT1[(x2 >> 16) & 0xFF] ^ FT2[(x3 >> 8) & 0xFF] ^ FT3[x0 & 0xFF];
        y2 = rk[2] ^ FT0[x2 >> 24] ^ FT1[(x3 >> 16) & 0xFF] ^ FT2[(x0 >> 8) & 0xFF] ^ FT3[x1 & 0xFF];
        y3 = rk[3] ^ FT0[x3 >> 24] ^ FT1[(x0 >> 16) & 0xFF] ^ FT2[(x1 >> 8) & 0xFF] ^ FT3[x2 & 0xFF];
        /* The new columns are copied back only now because all four are computed from the old
           ones. */
        x0 = y0; x1 = y1; x2 = y2; x3 = y3;
    }

    /* The last round has no MixColumns, so it takes bare S-box bytes instead of the FT words. */
    rk += 4;
#define FINAL(a, b, c, d)                                                                   \
    (((uint32_t)FSb[(a) >> 24] << 24) ^ ((uint32_t)FSb[((b) >> 16) & 0xFF] << 16) ^        \
     ((uint32_t)FSb[((c) >> 8) & 0xFF] << 8) ^ (uint32_t)FSb[(d) & 0xFF])
    y0 = rk[0] ^ FINAL(x0, x1, x2, x3);
    y1 = rk[1] ^ FINAL(x1, x2, x3, x0);
    y2 = rk[2] ^ FINAL(x2, x3, x0, x1);
    y3 = rk[3] ^ FINAL(x3, x0, x1, x2);
#undef FINAL

    store_be32(output, y0);
    store_be32(output + 4, y1);
    store_be32(output + 8, y2);
    store_be32(output + 12, y3);
}

void zor_aes_decrypt(const zor_aes_context *ctx, const unsigned char input[16],
                     unsigned char output[16])
{
    const uint32_t *rk = ctx->drk;
    uint32_t x0, x1, x2, x3, y0, y1, y2, y3;
    int r;

    x0 = load_be32(input) ^ rk[0];
    x1 = load_be32(input + 4) ^ rk[1];
    x2 = load_be32(input + 8) ^ rk[2];
    x3 = load_be32(input + 12) ^ rk[3];

    for (r = 1; r < ctx->nr; r++) {
        rk += 4;
        /* The columns are picked in the opposite direction to encryption (x0, x3, x2, x1), which
           undoes ShiftRows. */
        y0 = rk[0] ^ RT0[x0 >> 24] ^ RT1[(x3 >> 16) & 0xFF] ^ RT2[(x2 >> 8) & 0xFF] ^ RT3[x1 & 0xFF];
        y1 = rk[1] ^ RT0[x1 >> 24] ^ RT1[(x0 >> 16) & 0xFF] ^ RT2[(x3 >> 8) & 0xFF] ^ RT3[x2 & 0xFF];
        y2 = rk[2] ^ RT0[x2 >> 24] ^ RT1[(x1 >> 16) & 0xFF] ^ RT2[(x0 >> 8) & 0xFF] ^ RT3[x3 & 0xFF];
        y3 = rk[3] ^ RT0[x3 >> 24] ^ RT1[(x2 >> 16) & 0xFF] ^ RT2[(x1 >> 8) & 0xFF] ^ RT3[x0 & 0xFF];
        x0 = y0; x1 = y1; x2 = y2; x3 = y3;
    }

    /* The last round again leaves out the column mixing and uses RSb alone. */
    rk += 4;
#define FINAL(a, b, c, d)                                                                   \
    (((uint32_t)RSb[(a) >> 24] << 24) ^ ((uint32_t)RSb[((b) >> 16) & 0xFF] << 16) ^        \
     ((uint32_t)RSb[((c) >> 8) & 0xFF] << 8) ^ (uint32_t)RSb[(d) & 0xFF])
    y0 = rk[0] ^ FINAL(x0, x3, x2, x1);
    y1 = rk[1] ^ FINAL(x1, x0, x3, x2);
    y2 = rk[2] ^ FINAL(x2, x1, x0, x3);
    y3 = rk[3] ^ FINAL(x3, x2, x1, x0);
#undef FINAL

    store_be32(output, y0);
    store_be32(output + 4, y1);
    store_be32(output + 8, y2);
    store_be32(output + 12, y3);
}
