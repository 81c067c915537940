/* Mutexes and condition variables of the layer: plain POSIX ones, which
 * ThreadSanitizer understands (GLib's GMutex/GCond are futex-based and
 * invisible to it). Deadlines are g_get_monotonic_time() values. */
#ifndef JAS_SYNC_H
#define JAS_SYNC_H

#include <glib.h>
#include <pthread.h>
#include <time.h>

typedef pthread_mutex_t JasMutex;
typedef pthread_cond_t JasCond;

#define JAS_MUTEX_INIT PTHREAD_MUTEX_INITIALIZER

static inline void jas_mutex_init(JasMutex *m) { pthread_mutex_init(m, NULL); }
static inline void jas_mutex_clear(JasMutex *m) { pthread_mutex_destroy(m); }
static inline void jas_mutex_lock(JasMutex *m) { pthread_mutex_lock(m); }
static inline void jas_mutex_unlock(JasMutex *m) { pthread_mutex_unlock(m); }

static inline void jas_cond_init(JasCond *c)
{
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    /* g_get_monotonic_time() reads CLOCK_MONOTONIC. */
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(c, &attr);
    pthread_condattr_destroy(&attr);
}
static inline void jas_cond_clear(JasCond *c) { pthread_cond_destroy(c); }
static inline void jas_cond_signal(JasCond *c) { pthread_cond_signal(c); }
static inline void jas_cond_broadcast(JasCond *c) { pthread_cond_broadcast(c); }
static inline void jas_cond_wait(JasCond *c, JasMutex *m) { pthread_cond_wait(c, m); }

/* FALSE once the deadline has passed. */
static inline gboolean jas_cond_wait_until(JasCond *c, JasMutex *m, gint64 deadline_us)
{
    struct timespec ts;
    ts.tv_sec = (time_t)(deadline_us / G_USEC_PER_SEC);
    ts.tv_nsec = (long)((deadline_us % G_USEC_PER_SEC) * 1000);
    return pthread_cond_timedwait(c, m, &ts) == 0;
}

#endif
