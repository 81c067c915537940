/* Entry hook of every API call: call counts, scripted results and latches
 * of the test API. Costs one atomic read while no test hook was used. */
#ifndef JAS_TEST_HOOKS_H
#define JAS_TEST_HOOKS_H

#include <glib.h>

extern gint jas_test_active;

/* 0 to go on, else the scripted result to return. May block in a latch. */
int jas_test_enter_slow(const char *call);

static inline int jas_test_enter(const char *call)
{
    return g_atomic_int_get(&jas_test_active) ? jas_test_enter_slow(call) : 0;
}

#endif
