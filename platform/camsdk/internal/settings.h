/* The layer's settings file, "ZiDovuzoRidavaz.ini" in the program
 * directory (the directory of /proc/self/exe) unless a test points
 * elsewhere.
 *
 *   [General]
 *   SimulatedCameras=true       virtual devices on (default false)
 *   GigEInterfaces=lo           interfaces GigE discovery may use
 *                               (default: every IPv4 interface)
 *   [SimCamera<anything>]       one virtual device each, see
 *                               backend_virtual.c for the keys
 *
 * Threads: jas_settings_get returns a new reference to an immutable
 * snapshot; any thread may call it. */
#ifndef JAS_SETTINGS_H
#define JAS_SETTINGS_H

#include <glib.h>

typedef struct JasSettings {
    gint refcount;
    gboolean simulated;
    gchar **gige_interfaces;      /* NULL: every IPv4 interface */
    GKeyFile *file;               /* the whole file, empty when missing */
    gchar *path;
} JasSettings;

JasSettings *jas_settings_get(void);
void jas_settings_unref(JasSettings *s);
/* Switches to another file (NULL: the default one). 0, or -1 when the file
 * exists but cannot be parsed (the previous settings stay). */
int jas_settings_set_path(const char *path);
/* Bumped by every switch; callers rebuild what they derived. */
guint jas_settings_generation(void);

#endif
