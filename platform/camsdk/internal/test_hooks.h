/* Entry hook of every API call: call counts, scripted results and latches
 * of the test API. Only the test build of the layer (JAS_TEST_HOOKS) has
 * them; there they cost one atomic read while no test hook was used. */
#ifndef JAS_TEST_HOOKS_H
#define JAS_TEST_HOOKS_H

#include <glib.h>

#ifdef JAS_TEST_HOOKS

extern gint jas_test_active;

/* 0 to go on, else the scripted result to return. May block in a latch. */
int jas_test_enter_slow(const char *call);

static inline int jas_test_enter(const char *call)
{
    return g_atomic_int_get(&jas_test_active) ? jas_test_enter_slow(call) : 0;
}

#else

/* The layer as shipped has no hooks: the check compiles to nothing. */
static inline int jas_test_enter(const char *call)
{
    (void)call;
    return 0;
}

#endif

#endif
