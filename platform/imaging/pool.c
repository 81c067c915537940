/*
 * The conversion threads: a small pool that converts the row bands of one
 * large frame at a time, the calling thread taking bands too.
 *
 * Its size is bounded by the processor count, by FK_MAX_THREADS and by the
 * setting (JA_MP_SetConversionThreads, or FRAMEKIT_THREADS in the
 * environment); threads start on the first frame that needs them and stay.
 * One frame uses the pool at a time: a conversion that finds it busy (a
 * second camera's display thread, say) runs its bands itself, which gives
 * the same bytes.
 */
#include "internal/framekit_internal.h"

#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <unistd.h>

#define FK_MAX_THREADS 16
#define FK_BAND_MIN_PIXELS 2000000u
#define FK_BANDS_PER_THREAD 4

typedef struct Pool {
    pthread_mutex_t lock;       /* the fields below */
    pthread_cond_t work;        /* a new job, or more threads wanted */
    pthread_cond_t idle;        /* a worker left the current job */
    unsigned started;           /* worker threads running */
    uint64_t generation;        /* counts jobs */
    FkBandFn fn;
    void *ctx;
    unsigned bands;
    atomic_uint next;           /* next band to take */
    unsigned busy;              /* workers inside the current job */
    unsigned active;            /* workers 1 .. active take part in it */
    int result;
    FkScratch scratch[FK_MAX_THREADS];
} Pool;

static Pool g_pool = { .lock = PTHREAD_MUTEX_INITIALIZER,
                       .work = PTHREAD_COND_INITIALIZER,
                       .idle = PTHREAD_COND_INITIALIZER };
/* Held by the one conversion that uses the pool. */
static pthread_mutex_t g_user = PTHREAD_MUTEX_INITIALIZER;
static atomic_uint g_setting;   /* 0: the default */

static unsigned default_threads(void)
{
    const char *env = getenv("FRAMEKIT_THREADS");
    if (env && *env) {
        const long n = strtol(env, NULL, 10);
        if (n >= 1)
            return (unsigned)n;
    }
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores >= 1 ? (unsigned)cores : 1u;
}

static unsigned thread_count(void)
{
    unsigned n = atomic_load(&g_setting);
    if (n == 0)
        n = default_threads();
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    if (cores >= 1 && n > (unsigned)cores)
        n = (unsigned)cores;
    return n > FK_MAX_THREADS ? FK_MAX_THREADS : n;
}

FRAMEKIT_API int JA_MP_SetConversionThreads(unsigned int nThreads)
{
    atomic_store(&g_setting, nThreads);
    return JA_MP_OK;
}

unsigned fk_band_count(uint64_t pixels)
{
    if (pixels < FK_BAND_MIN_PIXELS)
        return 1;
    const unsigned threads = thread_count();
    /* A few bands per thread: a thread that was late to start or shares
     * its core takes fewer of them, and the frame ends sooner. */
    return threads <= 1 ? 1 : threads * FK_BANDS_PER_THREAD;
}

/* Takes bands of the current job until none is left. */
static int take_bands(Pool *p, FkBandFn fn, void *ctx, unsigned bands, FkScratch *s)
{
    int result = JA_MP_OK;
    for (;;) {
        const unsigned b = atomic_fetch_add(&p->next, 1u);
        if (b >= bands)
            break;
        const int rc = fn(ctx, b, s);
        if (rc != JA_MP_OK && result == JA_MP_OK)
            result = rc;
    }
    return result;
}

static void *worker(void *arg)
{
    Pool *p = &g_pool;
    const unsigned index = (unsigned)(uintptr_t)arg;
    pthread_mutex_lock(&p->lock);
    uint64_t seen = p->generation;
    for (;;) {
        while (p->generation == seen)
            pthread_cond_wait(&p->work, &p->lock);
        seen = p->generation;
        if (index > p->active)
            continue;   /* the thread count was lowered: this one sits out */
        FkBandFn fn = p->fn;
        void *ctx = p->ctx;
        const unsigned bands = p->bands;
        p->busy++;
        pthread_mutex_unlock(&p->lock);
        const int rc = take_bands(p, fn, ctx, bands, &p->scratch[index]);
        pthread_mutex_lock(&p->lock);
        if (rc != JA_MP_OK && p->result == JA_MP_OK)
            p->result = rc;
        p->busy--;
        pthread_cond_broadcast(&p->idle);
    }
    return NULL;
}

/* Starts workers up to `want` (the caller is one more). */
static void grow(Pool *p, unsigned want)
{
    if (want > FK_MAX_THREADS - 1)
        want = FK_MAX_THREADS - 1;
    while (p->started < want) {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        pthread_t t;
        /* Worker i uses scratch i + 1; scratch 0 is never a worker's. */
        const int rc = pthread_create(&t, &attr, worker, (void *)(uintptr_t)(p->started + 1));
        pthread_attr_destroy(&attr);
        if (rc != 0)
            break;
        p->started++;
    }
}

static int run_alone(FkBandFn fn, void *ctx, unsigned bands, FkScratch *own)
{
    int result = JA_MP_OK;
    for (unsigned b = 0; b < bands; b++) {
        const int rc = fn(ctx, b, own);
        if (rc != JA_MP_OK && result == JA_MP_OK)
            result = rc;
    }
    return result;
}

int fk_run_bands(FkBandFn fn, void *ctx, unsigned bands, FkScratch *own)
{
    if (bands <= 1 || pthread_mutex_trylock(&g_user) != 0)
        return run_alone(fn, ctx, bands, own);
    Pool *p = &g_pool;
    pthread_mutex_lock(&p->lock);
    /* A worker that woke after the last job ended may still hold that
     * job's function; it must be out before the band counter restarts. */
    while (p->busy > 0)
        pthread_cond_wait(&p->idle, &p->lock);
    const unsigned threads = thread_count();
    const unsigned helpers = (bands < threads ? bands : threads) - 1;
    grow(p, helpers);
    p->active = helpers < p->started ? helpers : p->started;
    if (p->active == 0) {
        pthread_mutex_unlock(&p->lock);
        pthread_mutex_unlock(&g_user);
        return run_alone(fn, ctx, bands, own);
    }
    p->fn = fn;
    p->ctx = ctx;
    p->bands = bands;
    p->result = JA_MP_OK;
    atomic_store(&p->next, 0u);
    p->generation++;
    pthread_cond_broadcast(&p->work);
    pthread_mutex_unlock(&p->lock);

    int result = take_bands(p, fn, ctx, bands, own);

    /* Every band is taken; wait for the workers still inside this job. A
     * worker that wakes late finds no band left and leaves at once. */
    pthread_mutex_lock(&p->lock);
    while (p->busy > 0)
        pthread_cond_wait(&p->idle, &p->lock);
    if (result == JA_MP_OK)
        result = p->result;
    pthread_mutex_unlock(&p->lock);
    pthread_mutex_unlock(&g_user);
    return result;
}
