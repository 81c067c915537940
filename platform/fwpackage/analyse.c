/*
 * Looks up values in key=value; text by substring search, without changing or copying the text
 * itself. find_key_value_num and find_key_value both start from locate_values, so for the same
 * text and key they settle on the same line, and a caller can count the values first and then
 * fetch that many. strstrEx steps to later occurrences, and strHex2dec turns a fetched value into
 * a number.
 */
#include "analyse.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

char *strstrEx(const char *text, const char *needle, unsigned int k)
{
    size_t step;
    const char *p;

    if (text == NULL || needle == NULL || k == 0xFFFFFFFFU)
        return NULL;
    step = strlen(needle);
    if (step == 0)
        return (char *)text;
    p = strstr(text, needle);
    while (p != NULL && k > 0) {
        /* Skips the whole match: in "aaaa" with needle "aa", k = 1 gives offset 2, not 1. */
        p = strstr(p + step, needle);
        k--;
    }
    return (char *)p;
}

int strHex2dec(const char *text)
{
    uint32_t value = 0;
    const char *p;

    if (text == NULL || strlen(text) < 3)
        return 0;
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return 0;
    for (p = text + 2; *p != '\0'; p++) {
        uint32_t digit;
        if (*p >= '0' && *p <= '9')
            digit = (uint32_t)(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            digit = (uint32_t)(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F')
            digit = (uint32_t)(*p - 'A' + 10);
        else
            return 0;
        /* Digits beyond eight push the oldest ones out: 0x123456789 yields 0x23456789. */
        value = (value << 4) | digit;
    }
    return (int)value;
}

/* Finds the value list of the first "key=" line: its start and the "\n"
 * that ends it. Returns 0 when there is none. */
static int locate_values(const char *text, const char *key, const char **begin,
                         const char **end)
{
    char pattern[ANALYSE_SLOT_SIZE];
    const char *hit;
    size_t keylen;

    if (text == NULL || key == NULL)
        return 0;
    keylen = strlen(key);
    /* A 30-character key plus "=" and the NUL exactly fills pattern. */
    if (keylen > ANALYSE_MAX_KEY)
        return 0;
    memcpy(pattern, key, keylen);
    pattern[keylen] = '=';
    pattern[keylen + 1] = '\0';

    hit = strstr(text, pattern);
    if (hit == NULL)
        return 0;
    *begin = hit + keylen + 1;
    *end = strchr(*begin, '\n');
    return *end != NULL;
}

int find_key_value_num(const char *text, const char *key)
{
    const char *p, *end;
    int count = 0;

    if (!locate_values(text, key, &p, &end))
        return 0;
    for (; p < end; p++)
        if (*p == ';')
            count++;
    return count;
}

int find_key_value(const char *text, const char *key, char (*slots)[ANALYSE_SLOT_SIZE],
                   unsigned int n)
{
    const char *p, *end;
    unsigned int i;

    if (slots == NULL || n == 0)
        return 0;
    if (!locate_values(text, key, &p, &end))
        return 0;
    for (i = 0; i < n; i++) {
        /* The search stops at the line end, so values of a later line are never taken. Two
           adjacent semicolons give an empty value, which is accepted. */
        const char *semi = memchr(p, ';', (size_t)(end - p));
        size_t len;
        if (semi == NULL)
            return 0;
        len = (size_t)(semi - p);
        if (len >= ANALYSE_SLOT_SIZE)
            return 0;
        /* Clearing the whole slot leaves zeros behind a short value; repack relies on this when it
           copies fixed-width codes. */
        memset(slots[i], 0, ANALYSE_SLOT_SIZE);
        memcpy(slots[i], p, len);
        p = semi + 1;
    }
    return 1;
}
