/*
 * Loads the settings file into a reference-counted snapshot and publishes it through one global
 * pointer. The first jas_settings_get() loads lazily; jas_settings_set_path() loads a replacement,
 * swaps the pointer and raises the generation. A snapshot is not changed once published, so
 * holders read it without a lock and keep it valid with their reference, even across a switch.
 */
#include "internal/sync.h"
#include "internal/settings.h"
#include "file_open.h"

#include <errno.h>
#include <unistd.h>

/* A settings file is a few hundred bytes. */
#define SETTINGS_MAX_SIZE (1024 * 1024)

/* Guards the three variables below. `current` owns one reference to its snapshot, and
   `override_path` is NULL while the default file is in use. */
static JasMutex settings_lock = JAS_MUTEX_INIT;
static JasSettings *current;
static gchar *override_path;
static guint generation;

static gchar *default_path(void)
{
    gchar *exe = g_file_read_link("/proc/self/exe", NULL);
    /* Without a readable link the name stays relative, so the file is then looked for in the
       working directory. */
    if (exe == NULL)
        return g_strdup("ZiDovuzoRidavaz.ini");
    gchar *dir = g_path_get_dirname(exe);
    gchar *path = g_build_filename(dir, "ZiDovuzoRidavaz.ini", NULL);
    g_free(dir);
    g_free(exe);
    return path;
}

/* The whole file as NUL-terminated text, or NULL (*missing set when there is
 * no file at all). */
static gchar *read_settings_text(const char *path, gsize *length, gboolean *missing)
{
    struct stat st;
    FILE *f = firm_fopen_regular(path, &st);
    if (f == NULL) {
        *missing = errno == ENOENT;
        return NULL;
    }
    if (st.st_size < 0 || st.st_size > SETTINGS_MAX_SIZE) {
        fclose(f);
        return NULL;
    }
    /* The extra byte holds the terminator, so an empty file gives an empty string and not NULL.
       The terminator goes after the bytes really read, which may be fewer than the size if the
       file shrank meanwhile. */
    gchar *text = g_malloc((gsize)st.st_size + 1);
    const size_t n = fread(text, 1, (size_t)st.st_size, f);
    const int failed = ferror(f);
    fclose(f);
    if (failed) {
        g_free(text);
        return NULL;
    }
    text[n] = '\0';
    *length = n;
    return text;
}

/* Returns a snapshot with one reference in all cases, never NULL; a failure shows only in
   *parse_failed, and the snapshot then holds the defaults. */
static JasSettings *load(const char *path, gboolean *parse_failed)
{
    JasSettings *s = g_new0(JasSettings, 1);
    s->refcount = 1;
    s->path = g_strdup(path);
    s->file = g_key_file_new();
    *parse_failed = FALSE;

    /* Read through the regular-file check: a FIFO in the file's place would
     * hold g_key_file_load_from_file() in open() and the program with it. */
    gboolean missing = FALSE;
    gsize length = 0;
    gchar *text = read_settings_text(path, &length, &missing);
    GError *error = NULL;
    if (text == NULL || !g_key_file_load_from_data(s->file, text, length, G_KEY_FILE_NONE, &error)) {
        /* A missing file means the installed defaults; a broken one too,
         * but the caller may want to know. */
        if (!missing)
            *parse_failed = TRUE;
        g_clear_error(&error);
        g_free(text);
        /* A failed parse may leave some groups behind; a new key file ensures that none of them
           are seen. */
        g_key_file_free(s->file);
        s->file = g_key_file_new();
        return s;
    }
    g_free(text);
    /* A missing or malformed value reads as FALSE, the default. */
    s->simulated = g_key_file_get_boolean(s->file, "General", "SimulatedCameras", NULL);
    gchar *ifaces = g_key_file_get_string(s->file, "General", "GigEInterfaces", NULL);
    if (ifaces != NULL) {
        g_strstrip(ifaces);
        if (*ifaces != '\0') {
            s->gige_interfaces = g_strsplit_set(ifaces, ",; ", -1);
            /* drop empty parts */
            guint n = 0;
            /* Compacts in place: n never passes i, so no entry is overwritten before it was looked
               at. "eth0, lo" splits into "eth0", "" and "lo"; the empty part is freed, "lo" moves
               to index 1 and the new terminator goes to index 2. */
            for (guint i = 0; s->gige_interfaces[i] != NULL; i++) {
                if (*s->gige_interfaces[i] != '\0')
                    s->gige_interfaces[n++] = s->gige_interfaces[i];
                else
                    g_free(s->gige_interfaces[i]);
            }
            s->gige_interfaces[n] = NULL;
        }
        g_free(ifaces);
    }
    return s;
}

JasSettings *jas_settings_get(void)
{
    jas_mutex_lock(&settings_lock);
    /* Loading under the lock makes threads that race for the first call share one snapshot. */
    if (current == NULL) {
        gchar *path = override_path ? g_strdup(override_path) : default_path();
        gboolean failed;
        current = load(path, &failed);
        g_free(path);
    }
    JasSettings *s = current;
    /* The reference is taken before unlocking; otherwise a switch in another thread could free the
       snapshot in between. */
    g_atomic_int_inc(&s->refcount);
    jas_mutex_unlock(&settings_lock);
    return s;
}

void jas_settings_unref(JasSettings *s)
{
    if (s == NULL || !g_atomic_int_dec_and_test(&s->refcount))
        return;
    g_strfreev(s->gige_interfaces);
    g_key_file_free(s->file);
    g_free(s->path);
    g_free(s);
}

int jas_settings_set_path(const char *path)
{
    gchar *p = path ? g_strdup(path) : default_path();
    gboolean failed;
    /* File access happens before the lock is taken, so readers are not held up by it. */
    JasSettings *s = load(p, &failed);
    /* load() does not count a missing file as a failure, so a path given explicitly is also
       checked for being readable. The default file may be missing. */
    if (failed || (path != NULL && access(p, R_OK) != 0)) {
        jas_settings_unref(s);
        g_free(p);
        return -1;
    }
    jas_mutex_lock(&settings_lock);
    g_free(override_path);
    /* An explicit path passes to override_path; the default one is only needed for loading. */
    override_path = path ? p : NULL;
    if (path == NULL)
        g_free(p);
    JasSettings *old = current;
    current = s;
    generation++;
    jas_mutex_unlock(&settings_lock);
    /* Dropped outside the lock; `old` is NULL when nothing had been loaded yet. */
    jas_settings_unref(old);
    return 0;
}

/* Read this before jas_settings_get() when deriving something: the snapshot is then at least as
   new as the number, and a switch in between only causes one more rebuild. */
guint jas_settings_generation(void)
{
    jas_mutex_lock(&settings_lock);
    guint g = generation;
    jas_mutex_unlock(&settings_lock);
    return g;
}
