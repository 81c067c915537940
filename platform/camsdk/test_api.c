/* The test API (ZiDovuzoRidavazTest.h). */
#include "internal/sync.h"
#include "ZiDovuzoRidavazTest.h"
#include "internal/settings.h"
#include "internal/test_hooks.h"
#include "internal/virtual_device.h"

#include <string.h>

/* Lets a test steer the library from outside: it scripts results for named calls, counts or blocks
   those calls, and changes the state of virtual devices. Call names map to a CallState in one
   table under hooks_lock; the tests fill it in, and jas_test_enter_slow, on the side of the call
   under test, consumes it. Device functions find the device by serial, change it under its own
   lock and drop the reference they got. Most entry points first run activate, which raises this
   flag and turns on write logging. */
gint jas_test_active;

/* Guarded by hooks_lock. Once made, an entry is neither removed nor replaced, so a blocked call
   may keep its pointer while the condition wait has the lock released. */
typedef struct {
    int result;
    /* Calls that still get result: with 2, the next two return it and the third returns 0. */
    unsigned remaining;
    unsigned calls;
    gboolean hold;                /* the next call blocks */
    unsigned held;                /* calls blocked now */
    /* Goes up with every release. A blocked call waits for it to differ from the value it saw, so
       a release frees those already blocked but not one that blocks later. */
    guint64 release_gen;
} CallState;

static JasMutex hooks_lock = JAS_MUTEX_INIT;
/* One condition serves all names and both events, a call getting blocked and a call being
   released, so wakers broadcast and each waiter rechecks its own CallState. */
static JasCond hooks_cond;
static pthread_once_t hooks_once = PTHREAD_ONCE_INIT;

static void hooks_init(void)
{
    jas_cond_init(&hooks_cond);
}

/* Take hooks_lock through here rather than directly: it makes sure hooks_cond is initialised
   before anyone waits on it. */
static void hooks_lock_take(void)
{
    pthread_once(&hooks_once, hooks_init);
    jas_mutex_lock(&hooks_lock);
}
static GHashTable *calls;         /* name -> CallState */

static void activate(void)
{
    g_atomic_int_set(&jas_test_active, 1);
    jas_virtual_set_logging(TRUE);
}

/* Call with hooks_lock held. An unknown name gets a zeroed entry, so even asking for a count adds
   it to the table, which owns both its copy of the name and the state. */
static CallState *call_state_locked(const char *call)
{
    if (calls == NULL)
        calls = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
    CallState *s = g_hash_table_lookup(calls, call);
    if (s == NULL) {
        s = g_new0(CallState, 1);
        g_hash_table_insert(calls, g_strdup(call), s);
    }
    return s;
}

/* Returns 0 when nothing is scripted, otherwise the scripted result. The call is counted before it
   can block, so a held call already shows in jasdk_test_call_count. */
int jas_test_enter_slow(const char *call)
{
    hooks_lock_take();
    CallState *s = call_state_locked(call);
    s->calls++;
    if (s->hold) {
        /* A hold stops one call only: it is cleared before the wait, so a second call of the same
           name passes while the first is blocked. */
        s->hold = FALSE;
        s->held++;
        guint64 gen = s->release_gen;
        /* Wakes jasdk_test_wait_call_held, which waits for held to rise above 0. */
        jas_cond_broadcast(&hooks_cond);
        while (s->release_gen == gen)
            jas_cond_wait(&hooks_cond, &hooks_lock);
        s->held--;
    }
    int rc = 0;
    /* Looked at after the wait, so a result scripted while the call is blocked still applies to
       it. */
    if (s->remaining > 0) {
        s->remaining--;
        rc = s->result;
    }
    jas_mutex_unlock(&hooks_lock);
    return rc;
}

void jasdk_test_reset(void)
{
    activate();
    hooks_lock_take();
    if (calls != NULL) {
        GHashTableIter it;
        gpointer value;
        g_hash_table_iter_init(&it, calls);
        /* States are cleared in place instead of emptying the table, because blocked calls still
           point at them. The new release_gen lets those calls go on, and with remaining at 0 they
           return 0. */
        while (g_hash_table_iter_next(&it, NULL, &value)) {
            CallState *s = value;
            s->result = 0;
            s->remaining = 0;
            s->calls = 0;
            s->hold = FALSE;
            s->release_gen++;
        }
    }
    jas_cond_broadcast(&hooks_cond);
    jas_mutex_unlock(&hooks_lock);
    jas_virtual_script_upgrade(JASDK_TEST_UPGRADE_NORMAL, 100, 0, 0);
    jas_virtual_reset_hooks();
}

int jasdk_test_set_settings_file(const char *path)
{
    activate();
    return jas_settings_set_path(path) == 0 ? JA_OK : JA_E_PARAMETER;
}

/* Replaces any earlier script for the name. Result 5 with count 2 gives 5, 5, then 0; a result of
   0 cancels the script whatever the count. */
int jasdk_test_script_result(const char *call, int result, unsigned count)
{
    if (call == NULL)
        return JA_E_PARAMETER;
    activate();
    hooks_lock_take();
    CallState *s = call_state_locked(call);
    s->result = result;
    s->remaining = result != 0 ? count : 0;
    jas_mutex_unlock(&hooks_lock);
    return JA_OK;
}

unsigned jasdk_test_call_count(const char *call)
{
    if (call == NULL)
        return 0;
    activate();
    hooks_lock_take();
    unsigned n = call_state_locked(call)->calls;
    jas_mutex_unlock(&hooks_lock);
    return n;
}

/* Only arms the hold: the next call to enter blocks, while one already past the check is not
   affected. */
int jasdk_test_hold_call(const char *call)
{
    if (call == NULL)
        return JA_E_PARAMETER;
    activate();
    hooks_lock_take();
    call_state_locked(call)->hold = TRUE;
    jas_mutex_unlock(&hooks_lock);
    return JA_OK;
}

/* The deadline is fixed once, so wakeups meant for other names do not lengthen the wait. held is
   read again after the loop, so a call that blocks just as time runs out still counts; a timeout
   of 0 asks for the present state. */
int jasdk_test_wait_call_held(const char *call, unsigned timeout_ms)
{
    if (call == NULL)
        return 0;
    gint64 deadline = g_get_monotonic_time() + (gint64)timeout_ms * G_TIME_SPAN_MILLISECOND;
    hooks_lock_take();
    CallState *s = call_state_locked(call);
    while (s->held == 0 && jas_cond_wait_until(&hooks_cond, &hooks_lock, deadline)) {
    }
    int held = s->held > 0;
    jas_mutex_unlock(&hooks_lock);
    return held;
}

void jasdk_test_release_call(const char *call)
{
    if (call == NULL)
        return;
    hooks_lock_take();
    CallState *s = call_state_locked(call);
    /* Also disarms a hold no call has reached yet, so releasing early does not leave the next call
       to block. */
    s->hold = FALSE;
    s->release_gen++;
    jas_cond_broadcast(&hooks_cond);
    jas_mutex_unlock(&hooks_lock);
}

/* A result of 0 is rejected because refused() takes it as no refusal, and the name must fit
   JasRefusal's array with its terminator. */
static int refuse_access(const char *serial, const char *node, int result, int on_read)
{
    if (node == NULL || *node == '\0' || strlen(node) >= sizeof(((JasRefusal *)0)->node) || result == 0)
        return JA_E_PARAMETER;
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return JA_E_PARAMETER;
    /* Resolve once now so that a misspelt node fails the test early. */
    JasVirtualPort *probe = jas_virtual_port_new(d);
    /* Resolving the node may read selectors through the probe, which takes this lock again; that
       works because it is recursive. */
    g_rec_mutex_lock(&d->lock);
    guint64 address, length;
    int rc = JA_E_PARAMETER;
    /* The range found is thrown away: refused() resolves the name anew on each access, as
       selectors can move the address. */
    if (jas_virtual_port_node_range(probe, node, &address, &length)) {
        JasRefusal r;
        memset(&r, 0, sizeof r);
        g_strlcpy(r.node, node, sizeof r.node);
        r.result = result;
        r.on_read = on_read;
        /* Refusals add up, and the first match wins: a second one for the same node and direction
           does not override the first. */
        g_array_append_val(d->refusals, r);
        rc = JA_OK;
    }
    g_rec_mutex_unlock(&d->lock);
    g_object_unref(probe);
    jas_virtual_device_unref(d);
    return rc;
}

int jasdk_test_stall_reads(const char *serial, int on)
{
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return JA_E_PARAMETER;
    jas_virtual_port_set_stall(d, on != 0);
    jas_virtual_device_unref(d);
    return JA_OK;
}

int jasdk_test_wait_read_stalled(const char *serial, unsigned timeout_ms)
{
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return 0;
    int waiting = jas_virtual_port_wait_stalled(d, timeout_ms) ? 1 : 0;
    jas_virtual_device_unref(d);
    return waiting;
}

int jasdk_test_refuse_write(const char *serial, const char *node, int result)
{
    return refuse_access(serial, node, result, 0);
}

int jasdk_test_refuse_read(const char *serial, const char *node, int result)
{
    return refuse_access(serial, node, result, 1);
}

/* Returns the full length of the log, not the number copied: with 10 writes logged and max 4, the
   first 4 are copied and 10 is returned. NULL entries or max 0 just asks for the length. */
size_t jasdk_test_write_log(const char *serial, JasdkTestWrite *entries, size_t max)
{
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return 0;
    g_rec_mutex_lock(&d->lock);
    size_t n = d->write_log->len;
    /* An empty log may have no storage yet: memcpy from NULL is undefined
     * even for zero bytes. */
    if (entries != NULL && n > 0 && max > 0)
        memcpy(entries, d->write_log->data, MIN(n, max) * sizeof(JasdkTestWrite));
    g_rec_mutex_unlock(&d->lock);
    jas_virtual_device_unref(d);
    return n;
}

void jasdk_test_clear_write_log(const char *serial)
{
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return;
    g_rec_mutex_lock(&d->lock);
    g_array_set_size(d->write_log, 0);
    g_rec_mutex_unlock(&d->lock);
    jas_virtual_device_unref(d);
}

int jasdk_test_add_device(const char *settings_group_text)
{
    activate();
    return jas_virtual_add_from_text(settings_group_text);
}

int jasdk_test_remove_device(const char *serial)
{
    activate();
    return jas_virtual_remove(serial);
}

int jasdk_test_move_device(const char *serial, uint32_t host_interface, uint32_t ip)
{
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return JA_E_PARAMETER;
    g_rec_mutex_lock(&d->lock);
    d->host_interface = host_interface;
    /* An ip of 0 changes the host interface alone; otherwise the camera keeps its mask and gateway
       and gets only a new address. */
    if (ip != 0) {
        SimIdentity id;
        simcam_get_identity(d->cam, &id);
        simcam_force_ip(d->cam, ip, id.mask, id.gateway);
    }
    g_rec_mutex_unlock(&d->lock);
    jas_virtual_device_unref(d);
    return JA_OK;
}

int jasdk_test_set_in_use(const char *serial, int in_use)
{
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return JA_E_PARAMETER;
    g_rec_mutex_lock(&d->lock);
    d->in_use_elsewhere = in_use != 0;
    g_rec_mutex_unlock(&d->lock);
    jas_virtual_device_unref(d);
    return JA_OK;
}

int jasdk_test_fire_disconnect(const char *serial)
{
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return JA_E_PARAMETER;
    g_rec_mutex_lock(&d->lock);
    /* The handle is acquired under the device lock, so it stays held once the lock is gone, and
       the exception is then raised without that lock. With no owner, or when raising fails, the
       result is JA_E_PRECONDITION. */
    JasHandle *owner = d->owner ? jas_handle_acquire(d->owner) : NULL;
    g_rec_mutex_unlock(&d->lock);
    jas_virtual_device_unref(d);
    int rc = JA_E_PRECONDITION;
    if (owner != NULL) {
        if (jas_handle_raise_exception(owner, JA_EXCEPTION_DEV_DISCONNECT))
            rc = JA_OK;
        jas_handle_release(owner);
    }
    return rc;
}

int jasdk_test_set_net_stats(const char *serial, const JA_MATCH_INFO_NET_DETECT *stats)
{
    activate();
    JasVirtualDevice *d = jas_virtual_find(serial);
    if (d == NULL)
        return JA_E_PARAMETER;
    g_rec_mutex_lock(&d->lock);
    /* NULL withdraws the injected numbers through the flag alone; the old values stay in
       net_stats. */
    d->net_stats_set = stats != NULL;
    if (stats != NULL)
        d->net_stats = *stats;
    g_rec_mutex_unlock(&d->lock);
    jas_virtual_device_unref(d);
    return JA_OK;
}

void jasdk_test_script_upgrade(int behaviour, unsigned at_percent, int result, unsigned duration_ms)
{
    activate();
    jas_virtual_script_upgrade(behaviour, at_percent, result, duration_ms);
}
