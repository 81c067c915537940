/* Virtual backend: simulated cameras in process, declared in the settings
 * file. Nothing is sent on any network.
 *
 * Keys of a [SimCamera...] group (all but Model optional; the model's
 * defaults fill the rest):
 *   Model=mono|color|line|usb3|minimal|hdrshuter|bootloader
 *   Transport=GigE|USB3          (default: USB3 for usb3 and bootloader)
 *   MAC=00:0c:...  IP=  Mask=  Gateway=  PersistentIP=
 *   IPConfig=<word>              bit 0 static, 1 DHCP, 2 LLA
 *   Vendor=  ModelName=  Version=  FirmwareVersion=  Serial=  UserName=
 *   HostInterface=<address>  HostMask=<mask>    (GigE)
 *   InUse=true                   held by another client
 *   BcdUSB=0x300  ControlInEndpoint=0x81  VendorID=  ProductID=   (USB3)
 *   BoardType=<number>           board device type (firmware packages)
 */
#include "internal/sync.h"
#include "internal/backend.h"
#include "internal/result_map.h"
#include "internal/settings.h"
#include "internal/virtual_device.h"
#include "package_check.h"

#include <stdio.h>
#include <string.h>

/* ---- the device object ---- */

JasVirtualDevice *jas_virtual_device_ref(JasVirtualDevice *d)
{
    /* The caller must already hold a reference, or registry_lock while the registry still lists
       the device. A count that has reached zero cannot be revived, because the freeing has then
       begun. */
    g_atomic_int_inc(&d->refcount);
    return d;
}

/* The registry, each bound handle and each running producer hold a reference of their own. A
   device that was unplugged or dropped by a settings reload therefore lives on until the last of
   them lets go. NULL is accepted. */
void jas_virtual_device_unref(JasVirtualDevice *d)
{
    if (d == NULL || !g_atomic_int_dec_and_test(&d->refcount))
        return;
    simcam_free(d->cam);
    g_array_free(d->write_log, TRUE);
    g_array_free(d->refusals, TRUE);
    g_rec_mutex_clear(&d->lock);
    jas_mutex_clear(&d->wake_lock);
    jas_cond_clear(&d->wake_cond);
    g_free(d);
}

/* Wakes the producer threads asleep on this device. The counter makes a wake-up stick even when
   nobody is waiting yet: a producer that noted generation 4 before looking at the camera finds 5
   when it is about to sleep, and looks again instead. */
void jas_virtual_device_wake(JasVirtualDevice *d)
{
    jas_mutex_lock(&d->wake_lock);
    d->wake_gen++;
    jas_cond_broadcast(&d->wake_cond);
    jas_mutex_unlock(&d->wake_lock);
}

/* Reads the address from the camera each time, because a forced address changes it. Only network
   bits count: with mask 0xFFFFFF00 an XOR of 0x06 masks to 0 and is reachable, while 0x0306 leaves
   0x0300 and is not. USB3 devices have no subnet and always pass. */
gboolean jas_virtual_device_reachable(JasVirtualDevice *d)
{
    if (d->transport != JA_GIGE_DEVICE)
        return TRUE;
    SimIdentity id;
    simcam_get_identity(d->cam, &id);
    return ((d->host_interface ^ id.ip) & d->host_mask) == 0;
}

/* ---- settings ---- */

static gboolean parse_ipv4(const char *text, guint32 *out)
{
    unsigned a, b, c, e;
    /* Catches trailing text: a clean address converts four fields, one followed by a stray
       character converts five and is refused. */
    char tail;
    if (text == NULL || sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &e, &tail) != 4 || a > 255 ||
        b > 255 || c > 255 || e > 255)
        return FALSE;
    *out = (a << 24) | (b << 16) | (c << 8) | e;
    return TRUE;
}

static gboolean parse_mac(const char *text, guint8 mac[6])
{
    unsigned m[6];
    char tail;
    if (text == NULL ||
        sscanf(text, "%x:%x:%x:%x:%x:%x%c", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &tail) != 6)
        return FALSE;
    /* %x does not limit a field to two digits, so "1ff" arrives as 511 and is refused here instead
       of being cut to 0xff. */
    for (int i = 0; i < 6; i++) {
        if (m[i] > 255)
            return FALSE;
        mac[i] = (guint8)m[i];
    }
    return TRUE;
}

/* Base 0 accepts decimal, 0x hexadecimal and leading-zero octal: "0x300" gives 768 and "010" gives
   8. An absent key, an empty value, trailing text or a value above max returns FALSE and leaves
   *out alone, so callers set their default first and overwrite it only on success. */
static gboolean parse_number(GKeyFile *kf, const char *group, const char *key, guint64 max, guint64 *out)
{
    gchar *text = g_key_file_get_string(kf, group, key, NULL);
    if (text == NULL)
        return FALSE;
    g_strstrip(text);
    gchar *end = NULL;
    guint64 v = g_ascii_strtoull(text, &end, 0);
    gboolean ok = end != text && *end == '\0' && v <= max;
    g_free(text);
    if (ok)
        *out = v;
    return ok;
}

/* An absent key keeps the model's default in the field. A present one replaces it whole: the field
   is cleared first, so the tail of a longer default cannot show behind a shorter value. */
static void read_text(GKeyFile *kf, const char *group, const char *key, char *field, size_t width)
{
    gchar *text = g_key_file_get_string(kf, group, key, NULL);
    if (text != NULL) {
        memset(field, 0, width);
        /* The field may be full without a terminating NUL. */
        memcpy(field, text, MIN(strlen(text), width));
        g_free(text);
    }
}

/* A missing or malformed address leaves the field as it was, so whatever the caller stored
   beforehand serves as the default. */
static void read_ipv4(GKeyFile *kf, const char *group, const char *key, guint32 *field)
{
    gchar *text = g_key_file_get_string(kf, group, key, NULL);
    if (text != NULL) {
        guint32 v;
        if (parse_ipv4(g_strstrip(text), &v))
            *field = v;
        g_free(text);
    }
}

/* Builds one device from a settings group and returns it with a single reference that belongs to
   the caller. NULL when Model is missing or simcam_new does not accept it; problems in the other
   keys do not stop the device from being made. */
static JasVirtualDevice *device_from_group(GKeyFile *kf, const char *group)
{
    gchar *model = g_key_file_get_string(kf, group, "Model", NULL);
    if (model == NULL)
        return NULL;
    g_strstrip(model);
    /* A throwaway camera, made only to learn the model's default identity. The keys below are laid
       over that identity, and the real camera is then created from the result. */
    SimCamera *defaults = simcam_new(model, NULL);
    if (defaults == NULL) {
        g_free(model);
        return NULL;
    }
    SimIdentity id;
    simcam_get_identity(defaults, &id);
    simcam_free(defaults);

    gchar *mac = g_key_file_get_string(kf, group, "MAC", NULL);
    if (mac != NULL)
        parse_mac(g_strstrip(mac), id.mac);
    g_free(mac);
    read_ipv4(kf, group, "IP", &id.ip);
    read_ipv4(kf, group, "Mask", &id.mask);
    read_ipv4(kf, group, "Gateway", &id.gateway);
    /* The persistent settings start as a copy of the current ones, so this has to follow the reads
       of IP, Mask and Gateway. Only the persistent address has a key of its own; its mask and
       gateway stay equal to the current ones. */
    id.persistent_ip = id.ip;
    id.persistent_mask = id.mask;
    id.persistent_gateway = id.gateway;
    read_ipv4(kf, group, "PersistentIP", &id.persistent_ip);
    guint64 v;
    if (parse_number(kf, group, "IPConfig", 7, &v))
        id.ip_config = (guint32)v;
    read_text(kf, group, "Vendor", id.vendor, sizeof id.vendor);
    read_text(kf, group, "ModelName", id.model, sizeof id.model);
    read_text(kf, group, "Version", id.version, sizeof id.version);
    read_text(kf, group, "FirmwareVersion", id.firmware_version, sizeof id.firmware_version);
    read_text(kf, group, "Serial", id.serial, sizeof id.serial);
    read_text(kf, group, "UserName", id.user_name, sizeof id.user_name);

    static gint device_numbers;
    JasVirtualDevice *d = g_new0(JasVirtualDevice, 1);
    d->refcount = 1;
    /* g_atomic_int_add returns the value before the addition, so the first device gets 0. The
       counter is static and keeps running across settings reloads, which gives rebuilt devices new
       numbers. */
    d->device_number = (guint32)g_atomic_int_add(&device_numbers, 1);
    g_rec_mutex_init(&d->lock);
    jas_mutex_init(&d->wake_lock);
    jas_cond_init(&d->wake_cond);
    d->write_log = g_array_new(FALSE, TRUE, sizeof(JasdkTestWrite));
    d->refusals = g_array_new(FALSE, TRUE, sizeof(JasRefusal));
    /* "Drop": features this device lacks, removed from its model. */
    gchar *drop = g_key_file_get_string(kf, group, "Drop", NULL);
    d->cam = simcam_new_without(model, &id, drop);
    g_free(drop);
    /* Read back from the finished camera, so that the copied serial is the one it reports. The
       structure was allocated zeroed and the copy stops one byte short of its end, so d->serial
       stays terminated even when id.serial fills its whole field. */
    simcam_get_identity(d->cam, &id);
    memcpy(d->serial, id.serial, MIN(sizeof id.serial, sizeof d->serial - 1));

    /* The model decides the transport only while no Transport key is present. With the key, "USB3"
       in any letter case selects USB and every other value selects GigE. */
    gboolean usb = g_str_equal(model, "usb3") || g_str_equal(model, "bootloader");
    gchar *transport = g_key_file_get_string(kf, group, "Transport", NULL);
    if (transport != NULL)
        usb = g_ascii_strcasecmp(g_strstrip(transport), "USB3") == 0;
    g_free(transport);
    d->transport = usb ? JA_USB_DEVICE : JA_GIGE_DEVICE;

    /* By default the host sits at number 1 of the device's own 256-address subnet: an address
       ending in 0x32 gets a host ending in 0x01. The device is thus reachable at first unless
       HostInterface or HostMask places the host elsewhere. */
    d->host_interface = (id.ip & 0xFFFFFF00u) | 0x01u;
    d->host_mask = 0xFFFFFF00u;
    read_ipv4(kf, group, "HostInterface", &d->host_interface);
    read_ipv4(kf, group, "HostMask", &d->host_mask);
    d->in_use_elsewhere = g_key_file_get_boolean(kf, group, "InUse", NULL);
    d->bcd_usb = 0x300;
    if (parse_number(kf, group, "BcdUSB", 0xFFFF, &v))
        d->bcd_usb = (guint32)v;
    /* Zero stands for a device without endpoints: fill_record then reports the other three
       endpoints as zero too. The ControlInEndpoint key can override this for either kind of model. */
    d->ctrl_in_endpoint = g_str_equal(model, "bootloader") ? 0 : 0x81;
    if (parse_number(kf, group, "ControlInEndpoint", 0xFF, &v))
        d->ctrl_in_endpoint = (guint8)v;
    d->usb_vendor_id = 0x2e5a;
    d->usb_product_id = 0x1001;
    if (parse_number(kf, group, "VendorID", 0xFFFF, &v))
        d->usb_vendor_id = (guint16)v;
    if (parse_number(kf, group, "ProductID", 0xFFFF, &v))
        d->usb_product_id = (guint16)v;
    d->board_type = 0x1000;
    if (parse_number(kf, group, "BoardType", 0xFFFFFFFFu, &v))
        d->board_type = (guint32)v;
    d->upgrade_duration_ms = 3000;

    /* An explicitly empty user name: the model's default would otherwise
     * stay. Clear the DeviceUserID register the description names. */
    gchar *user = g_key_file_get_string(kf, group, "UserName", NULL);
    if (user != NULL && *g_strstrip(user) == '\0') {
        /* A temporary port, needed only to resolve the register's address and length from the
           description. The register is left alone if the node cannot be resolved or is longer than
           the 64 zero bytes at hand. */
        JasVirtualPort *port = jas_virtual_port_new(d);
        guint64 address, length;
        g_rec_mutex_lock(&d->lock);
        if (jas_virtual_port_node_range(port, "DeviceUserID", &address, &length) && length <= 64) {
            guint8 zeros[64] = {0};
            simcam_write(d->cam, address, zeros, (guint32)length);
        }
        g_rec_mutex_unlock(&d->lock);
        g_object_unref(port);
    }
    g_free(user);
    g_free(model);
    return d;
}

/* ---- registry ---- */

static JasMutex registry_lock = JAS_MUTEX_INIT;
/* Guarded by registry_lock. The array owns one reference to each device and drops it through its
   free function. */
static GPtrArray *registry;       /* JasVirtualDevice*, in settings order */
/* The settings generation the registry was built from. The initial value does not trigger the
   first load; the NULL registry does. */
static guint registry_generation = G_MAXUINT;
/* Accessed atomically rather than under registry_lock, so it can be tested without taking any
   lock. */
static gint logging;

/* Upgrade script for upgrades started from now on. */
static int upgrade_behaviour;
static unsigned upgrade_at;
static int upgrade_result;
static unsigned upgrade_duration_ms;

/* Call with registry_lock held, before every use of the registry. A changed settings generation
   replaces the whole array: devices added from text disappear, and removed ones that the settings
   still declare come back as new objects. Handles bound to an old device keep it alive, but
   lookups no longer find it. */
static void registry_load_locked(void)
{
    /* Taken before the settings are fetched. If they change in between, the stored number is
       already out of date and the next call loads again, so a change is not missed. */
    guint gen = jas_settings_generation();
    if (registry != NULL && gen == registry_generation)
        return;
    if (registry != NULL)
        g_ptr_array_free(registry, TRUE);
    registry = g_ptr_array_new_with_free_func((GDestroyNotify)jas_virtual_device_unref);
    registry_generation = gen;

    JasSettings *s = jas_settings_get();
    if (s->simulated) {
        gchar **groups = g_key_file_get_groups(s->file, NULL);
        for (gchar **g = groups; *g != NULL; g++) {
            if (!g_str_has_prefix(*g, "SimCamera"))
                continue;
            JasVirtualDevice *d = device_from_group(s->file, *g);
            if (d != NULL)
                g_ptr_array_add(registry, d);
        }
        g_strfreev(groups);
    }
    jas_settings_unref(s);
}

/* A snapshot of the present devices, each with a reference. */
static GPtrArray *registry_snapshot(void)
{
    /* Gives callers a list they can walk after registry_lock is released, so they take device
       locks without holding it. Freeing the array drops the references. A device unplugged in the
       meantime stays valid memory, with its removed flag set. */
    GPtrArray *out = g_ptr_array_new_with_free_func((GDestroyNotify)jas_virtual_device_unref);
    jas_mutex_lock(&registry_lock);
    registry_load_locked();
    for (guint i = 0; i < registry->len; i++)
        g_ptr_array_add(out, jas_virtual_device_ref(g_ptr_array_index(registry, i)));
    jas_mutex_unlock(&registry_lock);
    return out;
}

/* Returns the device with a reference the caller must drop, or NULL. It compares the serial copied
   when the device was built, so no device lock is taken. */
JasVirtualDevice *jas_virtual_find(const char *serial)
{
    JasVirtualDevice *found = NULL;
    jas_mutex_lock(&registry_lock);
    registry_load_locked();
    for (guint i = 0; i < registry->len && found == NULL; i++) {
        JasVirtualDevice *d = g_ptr_array_index(registry, i);
        if (g_strcmp0(d->serial, serial) == 0)
            found = jas_virtual_device_ref(d);
    }
    jas_mutex_unlock(&registry_lock);
    return found;
}

/* Uses the first group of the text whatever its name; the SimCamera prefix matters only in the
   settings file. Text that does not parse, a group that yields no device and a serial already
   present all return JA_E_PARAMETER. */
int jas_virtual_add_from_text(const char *group_text)
{
    GKeyFile *kf = g_key_file_new();
    int rc = JA_E_PARAMETER;
    if (group_text != NULL && g_key_file_load_from_data(kf, group_text, -1, G_KEY_FILE_NONE, NULL)) {
        gchar *group = g_key_file_get_start_group(kf);
        JasVirtualDevice *d = group ? device_from_group(kf, group) : NULL;
        g_free(group);
        if (d != NULL) {
            JasVirtualDevice *same = jas_virtual_find(d->serial);
            if (same == NULL) {
                jas_mutex_lock(&registry_lock);
                registry_load_locked();
                /* The reference from device_from_group passes to the registry here, which is why
                   this path has no unref. */
                g_ptr_array_add(registry, d);
                jas_mutex_unlock(&registry_lock);
                rc = JA_OK;
            } else {
                jas_virtual_device_unref(same);
                jas_virtual_device_unref(d);
            }
        }
    }
    g_key_file_free(kf);
    return rc;
}

/* Simulates unplugging. The device first leaves the registry so that lookups miss it, then gets
   its removed flag so that handles still bound to it fail with JA_E_NETER, and last its owner is
   told. JA_E_PARAMETER when no device has the serial. */
int jas_virtual_remove(const char *serial)
{
    JasVirtualDevice *d = NULL;
    jas_mutex_lock(&registry_lock);
    registry_load_locked();
    for (guint i = 0; i < registry->len; i++) {
        JasVirtualDevice *x = g_ptr_array_index(registry, i);
        if (g_strcmp0(x->serial, serial) == 0) {
            /* Stealing skips the array's free function, so the registry's reference moves to d and
               keeps the device valid until the unref at the end. */
            d = g_ptr_array_steal_index(registry, i);
            break;
        }
    }
    jas_mutex_unlock(&registry_lock);
    if (d == NULL)
        return JA_E_PARAMETER;

    g_rec_mutex_lock(&d->lock);
    d->removed = TRUE;
    /* v_close clears the owner, so the handle is read and acquired under the device lock and
       cannot vanish before the exception is raised. Raising it waits until that lock is released,
       so nothing it runs is held up by it. */
    JasHandle *owner = d->owner;
    if (owner != NULL)
        jas_handle_acquire(owner);
    g_rec_mutex_unlock(&d->lock);
    /* A sleeping producer looks again, sees removed and goes idle. Its thread does not end here;
       that still takes v_stop and v_stop_wait. */
    jas_virtual_device_wake(d);
    if (owner != NULL) {
        jas_handle_raise_exception(owner, JA_EXCEPTION_DEV_DISCONNECT);
        jas_handle_release(owner);
    }
    jas_virtual_device_unref(d);
    return JA_OK;
}

void jas_virtual_set_logging(gboolean on)
{
    g_atomic_int_set(&logging, on ? 1 : 0);
}

gboolean jas_virtual_logging(void)
{
    return g_atomic_int_get(&logging) != 0;
}

/* Clears the write logs, refusals, injected network statistics and stalls of the devices now in
   the registry. The upgrade script and the logging switch are left as they are. */
void jas_virtual_reset_hooks(void)
{
    GPtrArray *all = registry_snapshot();
    for (guint i = 0; i < all->len; i++) {
        JasVirtualDevice *d = g_ptr_array_index(all, i);
        g_rec_mutex_lock(&d->lock);
        g_array_set_size(d->write_log, 0);
        g_array_set_size(d->refusals, 0);
        d->net_stats_set = FALSE;
        g_rec_mutex_unlock(&d->lock);
        jas_virtual_port_set_stall(d, FALSE);
    }
    g_ptr_array_free(all, TRUE);
}

/* v_upgrade_start copies these values into the device under the same lock, so an upgrade already
   running keeps the script it began with. Percentages above 100 count as 100, and a duration of 0
   selects 3000 ms. */
void jas_virtual_script_upgrade(int behaviour, unsigned at_percent, int result, unsigned duration_ms)
{
    jas_mutex_lock(&registry_lock);
    upgrade_behaviour = behaviour;
    upgrade_at = MIN(at_percent, 100u);
    upgrade_result = result;
    upgrade_duration_ms = duration_ms;
    jas_mutex_unlock(&registry_lock);
}

/* ---- records ---- */

static void put_text(unsigned char *field, size_t width, const char *text, size_t text_width)
{
    memset(field, 0, width);
    /* Neither side needs a terminator: strnlen stops at the source's width and MIN at the field's.
       A text as long as the field fills it without a closing NUL. */
    memcpy(field, text, MIN(strnlen(text, text_width), width));
}

/* Builds the record from the camera's present identity, so a changed address or user name shows at
   the next call. The camera is read without locking here; v_enumerate holds the device lock around
   the call. */
static void fill_record(JasVirtualDevice *d, JA_CC_DEVICE_INFO *r)
{
    SimIdentity id;
    simcam_get_identity(d->cam, &id);
    memset(r, 0, sizeof *r);
    r->nMajorVer = 1;
    r->nMinorVer = 2;
    /* The first two bytes go to the high word and the other four to the low one: 02:11:22:33:44:55
       becomes 0x0211 and 0x22334455. record_matches packs them the same way, and the two must stay
       in step. */
    r->nMacAddrHigh = ((guint32)id.mac[0] << 8) | id.mac[1];
    r->nMacAddrLow = ((guint32)id.mac[2] << 24) | ((guint32)id.mac[3] << 16) |
                     ((guint32)id.mac[4] << 8) | id.mac[5];
    r->nTLayerType = d->transport;
    if (d->transport == JA_GIGE_DEVICE) {
        JA_GIGE_DEVICE_INFO *g = &r->SpecialInfo.stGigEInfo;
        g->nIpCfgOption = JA_IP_CFG_STATIC | JA_IP_CFG_DHCP | JA_IP_CFG_LLA;
        g->nIpCfgCurrent = id.ip_config;
        g->nCurrentIp = id.ip;
        g->nCurrentSubNetMask = id.mask;
        g->nDefultGateWay = id.gateway;
        put_text(g->chManufacturerName, sizeof g->chManufacturerName, id.vendor, sizeof id.vendor);
        put_text(g->chModelName, sizeof g->chModelName, id.model, sizeof id.model);
        put_text(g->chDeviceVersion, sizeof g->chDeviceVersion, id.version, sizeof id.version);
        put_text(g->chManufacturerSpecificInfo, sizeof g->chManufacturerSpecificInfo,
                 id.firmware_version, sizeof id.firmware_version);
        put_text(g->chSerialNumber, sizeof g->chSerialNumber, id.serial, sizeof id.serial);
        put_text(g->chUserDefinedName, sizeof g->chUserDefinedName, id.user_name, sizeof id.user_name);
        g->nNetExport = d->host_interface;
    } else {
        JA_USB3_DEVICE_INFO *u = &r->SpecialInfo.stUsb3VInfo;
        u->CrtlInEndPoint = d->ctrl_in_endpoint;
        u->CrtlOutEndPoint = d->ctrl_in_endpoint ? 0x01 : 0;
        u->StreamEndPoint = d->ctrl_in_endpoint ? 0x82 : 0;
        u->EventEndPoint = d->ctrl_in_endpoint ? 0x83 : 0;
        u->idVendor = d->usb_vendor_id;
        u->idProduct = d->usb_product_id;
        u->nDeviceNumber = d->device_number;
        /* Vendor and product number as four hexadecimal digits each, then the serial: 0x2e5a,
           0x1001 and serial "S1" give "2E5A1001-S1". */
        char guid[64];
        g_snprintf(guid, sizeof guid, "%04X%04X-%s", d->usb_vendor_id, d->usb_product_id, d->serial);
        put_text(u->chDeviceGUID, sizeof u->chDeviceGUID, guid, sizeof guid);
        put_text(u->chVendorName, sizeof u->chVendorName, id.vendor, sizeof id.vendor);
        put_text(u->chModelName, sizeof u->chModelName, id.model, sizeof id.model);
        put_text(u->chFamilyName, sizeof u->chFamilyName, id.model, sizeof id.model);
        put_text(u->chDeviceVersion, sizeof u->chDeviceVersion, id.version, sizeof id.version);
        put_text(u->chManufacturerName, sizeof u->chManufacturerName, id.vendor, sizeof id.vendor);
        put_text(u->chSerialNumber, sizeof u->chSerialNumber, id.serial, sizeof id.serial);
        put_text(u->chUserDefinedName, sizeof u->chUserDefinedName, id.user_name, sizeof id.user_name);
        u->nbcdUSB = d->bcd_usb;
    }
}

/* Decides whether a record means this device: by MAC for GigE and by serial for USB3. Records
   without any identifying value match nothing. find_for_record holds the device lock around the
   call, as the identity can change. */
static gboolean record_matches(JasVirtualDevice *d, const JA_CC_DEVICE_INFO *r)
{
    if (r->nTLayerType != d->transport)
        return FALSE;
    SimIdentity id;
    simcam_get_identity(d->cam, &id);
    if (d->transport == JA_GIGE_DEVICE) {
        guint32 high = ((guint32)id.mac[0] << 8) | id.mac[1];
        guint32 low = ((guint32)id.mac[2] << 24) | ((guint32)id.mac[3] << 16) |
                      ((guint32)id.mac[4] << 8) | id.mac[5];
        /* A MAC, when given, settles the matter alone. A record taken before the address was
           forced therefore still finds its device, although its address is out of date. */
        if ((r->nMacAddrHigh & 0xFFFF) != 0 || r->nMacAddrLow != 0)
            return (r->nMacAddrHigh & 0xFFFF) == high && r->nMacAddrLow == low;
        /* A record made from an address alone (a camera added by IP). */
        return r->SpecialInfo.stGigEInfo.nCurrentIp != 0 && r->SpecialInfo.stGigEInfo.nCurrentIp == id.ip;
    }
    const unsigned char *serial = r->SpecialInfo.stUsb3VInfo.chSerialNumber;
    size_t n = strnlen((const char *)serial, sizeof r->SpecialInfo.stUsb3VInfo.chSerialNumber);
    /* Comparing lengths first keeps "AB" from matching "AB1", and works for serials that fill
       their field without a terminator. */
    return n > 0 && n == strnlen(id.serial, sizeof id.serial) && memcmp(serial, id.serial, n) == 0;
}

/* A present device for a record, with a reference. */
static JasVirtualDevice *find_for_record(const JA_CC_DEVICE_INFO *r)
{
    GPtrArray *all = registry_snapshot();
    JasVirtualDevice *found = NULL;
    for (guint i = 0; i < all->len && found == NULL; i++) {
        JasVirtualDevice *d = g_ptr_array_index(all, i);
        g_rec_mutex_lock(&d->lock);
        if (record_matches(d, r))
            found = jas_virtual_device_ref(d);
        g_rec_mutex_unlock(&d->lock);
    }
    g_ptr_array_free(all, TRUE);
    return found;
}

/* ---- per-handle state ---- */

/* One producer per grab: a fresh one at every start, so that a stop
 * that is still joining its thread never races with the next start. */
typedef struct {
    GThread *thread;
    JasVirtualDevice *dev;
    JasFrameQueue *queue;
    gboolean stop;                /* under dev->wake_lock */
} Producer;

/* Lives in h->bdata from v_bind to v_unbind. The device reference is held for that whole time, so
   an unplugged device can still be examined through the handle. */
typedef struct {
    JasVirtualDevice *dev;
    JasVirtualPort *port;         /* while open */
    Producer *producer;           /* while grabbing */
} VHandle;

#define VH(h) ((VHandle *)(h)->bdata)

static int v_enumerate(unsigned tl_mask, JA_CC_DEVICE_INFO *out, unsigned max, unsigned *count)
{
    GPtrArray *all = registry_snapshot();
    for (guint i = 0; i < all->len; i++) {
        JasVirtualDevice *d = g_ptr_array_index(all, i);
        if ((d->transport & tl_mask) == 0)
            continue;
        /* Entries are appended after those already counted, and the count goes on rising when the
           array is full. With max 4, a starting count of 0 and 6 matching devices, four records
           are written and *count ends at 6. */
        if (*count < max) {
            g_rec_mutex_lock(&d->lock);
            fill_record(d, &out[*count]);
            g_rec_mutex_unlock(&d->lock);
        }
        (*count)++;
    }
    g_ptr_array_free(all, TRUE);
    return JA_OK;
}

static gboolean v_is_accessible(const JA_CC_DEVICE_INFO *record, unsigned mode, gboolean *mine)
{
    (void)mode;
    /* Two separate answers: *mine says that this backend knows the device, the return value
       whether it could be opened. A device in use gives TRUE in *mine and FALSE as the result. */
    JasVirtualDevice *d = find_for_record(record);
    *mine = d != NULL;
    if (d == NULL)
        return FALSE;
    g_rec_mutex_lock(&d->lock);
    /* The same conditions v_open tests. The answer holds only for this moment, so v_open tests
       them again. */
    gboolean ok = !d->removed && !d->in_use_elsewhere && d->owner == NULL && jas_virtual_device_reachable(d);
    g_rec_mutex_unlock(&d->lock);
    jas_virtual_device_unref(d);
    return ok;
}

static int v_bind(JasHandle *h, const JA_CC_DEVICE_INFO *record)
{
    JasVirtualDevice *d = find_for_record(record);
    if (d == NULL)
        return JAS_NOT_MINE;
    VHandle *vh = g_new0(VHandle, 1);
    /* The reference from find_for_record moves into the handle, and v_unbind drops it. */
    vh->dev = d;
    h->bdata = vh;
    /* The lock belongs to the device, not the handle, so all handles bound to one device share it. */
    h->dev_lock = &d->lock;
    return JA_OK;
}

static void v_unbind(JasHandle *h)
{
    VHandle *vh = VH(h);
    jas_virtual_device_unref(vh->dev);
    g_free(vh);
    h->bdata = NULL;
}

static int v_get_device_info(JasHandle *h, JA_CC_DEVICE_INFO *out)
{
    JasVirtualDevice *d = VH(h)->dev;
    if (d->removed)
        return JA_E_NETER;
    fill_record(d, out);
    return JA_OK;
}

static int v_open(JasHandle *h, unsigned access_mode, gboolean for_upgrade)
{
    (void)access_mode;
    VHandle *vh = VH(h);
    JasVirtualDevice *d = vh->dev;
    /* Absence and a wrong subnet are tested before occupancy, so a device that is both unreachable
       and in use reports JA_E_NETER. The access mode is ignored: one open handle shuts out all
       others. */
    if (d->removed)
        return JA_E_NETER;
    if (!jas_virtual_device_reachable(d))
        return JA_E_NETER;
    if (d->in_use_elsewhere || d->owner != NULL)
        return JA_E_ACCESS_DENIED;
    /* A boot-loader device opens either way (the updater probes it with a
     * plain open); it offers only the upgrade road's information. */
    (void)for_upgrade;
    /* Ownership is what later opens, v_is_accessible and jas_virtual_remove look at. It lasts
       until v_close clears it. */
    d->owner = h;
    vh->port = jas_virtual_port_new(d);
    return JA_OK;
}

static void v_close(JasHandle *h)
{
    VHandle *vh = VH(h);
    JasVirtualDevice *d = vh->dev;
    /* Several handles can be bound to one device, but only the one that opened it may give it up.
       Closing a handle whose open was refused must not free the device for others. */
    if (d->owner == h)
        d->owner = NULL;
    if (vh->port != NULL) {
        /* Detached before the reference is dropped, because others may still hold the port object
           after this handle lets go. */
        jas_virtual_port_detach(vh->port);
        g_clear_object(&vh->port);
    }
}

static int v_get_xml(JasHandle *h, const char **xml, size_t *length)
{
    *xml = simcam_xml(VH(h)->dev->cam, length);
    return *xml != NULL ? JA_OK : JA_E_NOT_IMPLEMENTED;
}

static ArvDevice *v_tl_proxy(JasHandle *h)
{
    return VH(h)->port ? ARV_DEVICE(VH(h)->port) : NULL;
}

static size_t v_payload_size(JasHandle *h)
{
    return simcam_payload_size(VH(h)->dev->cam);
}

static void fill_frame_info(GrabFrameInfo *info, const SimFrameInfo *si)
{
    memset(info, 0, sizeof *info);
    /* Sizes and offsets saturate at 65535. A bare cast would wrap instead and turn a width of
       70000 into 4464. */
    info->nWidth = (unsigned short)MIN(si->width, 0xFFFFu);
    info->nHeight = (unsigned short)MIN(si->height, 0xFFFFu);
    info->nFrameNum = (unsigned int)si->frame_id;
    info->enPixelType = si->pixel_format;
    /* The 64-bit nanosecond count is split in two: 5000000000 ns gives high 1 and low 705032704.
       The host time below is in milliseconds, from GLib's microseconds. */
    info->nDevTimeStampHigh = (unsigned int)(si->timestamp_ns >> 32);
    info->nDevTimeStampLow = (unsigned int)si->timestamp_ns;
    info->nHostTimeStamp = g_get_real_time() / 1000;
    info->nOffsetX = (unsigned short)MIN(si->offset_x, 0xFFFFu);
    info->nOffsetY = (unsigned short)MIN(si->offset_y, 0xFFFFu);
    info->nFrameLen = si->length;
    info->nCompressed = si->compressed ? 1 : 0;
}

/* One thread per grabbing handle: frames at the device's frame period, or
 * one per software trigger in triggered mode. It sleeps on the device's
 * wake condition, which register writes and the stop signal. */
static gpointer producer_main(gpointer data)
{
    /* Despite its name, vh is the Producer and not the handle's state. The thread does not touch
       the handle, which may already be starting another grab. */
    Producer *vh = data;
    JasVirtualDevice *d = vh->dev;
    gint64 next_us = g_get_monotonic_time();

    for (;;) {
        jas_mutex_lock(&d->wake_lock);
        /* Noted before the camera is examined. A change made after this point raises wake_gen, so
           the wait below returns at once instead of sleeping through it. */
        gboolean stop = vh->stop;
        guint64 seen = d->wake_gen;
        jas_mutex_unlock(&d->wake_lock);
        if (stop)
            break;

        g_rec_mutex_lock(&d->lock);
        /* The state is copied under the device lock, which is released before any sleep. In this
           loop wake_lock and the device lock are taken in turn, never nested. */
        gboolean streaming = !d->removed && simcam_is_streaming(d->cam);
        guint64 period_ns = simcam_frame_period_ns(d->cam);
        guint32 pending = simcam_pending_triggers(d->cam);
        g_rec_mutex_unlock(&d->lock);

        gint64 now = g_get_monotonic_time();
        /* A period of 0 means triggered mode, where a pending trigger makes a frame due. With a
           period set, only the clock counts. */
        gboolean due = streaming && ((period_ns == 0 && pending > 0) || (period_ns > 0 && now >= next_us));
        if (!due) {
            jas_mutex_lock(&d->wake_lock);
            while (!vh->stop && d->wake_gen == seen) {
                /* Only a free-running camera has a time to wake at. When idle or waiting for a
                   trigger, the thread sleeps until it is woken. Either way the outer loop then
                   examines everything afresh. */
                if (streaming && period_ns > 0) {
                    if (!jas_cond_wait_until(&d->wake_cond, &d->wake_lock, next_us))
                        break;
                } else {
                    jas_cond_wait(&d->wake_cond, &d->wake_lock);
                }
            }
            jas_mutex_unlock(&d->wake_lock);
            continue;
        }
        if (period_ns > 0) {
            /* Periods below one microsecond would round to 0 and stop the schedule from advancing,
               hence the minimum of 1. */
            gint64 period_us = (gint64)MAX(period_ns / 1000, 1);
            /* Counting from the planned time keeps the average rate steady. With a 40000 us period
               and a frame planned at 100000, running at 105000 still plans 140000. Running at
               190000 finds 140000 more than a period behind, and the schedule restarts at 190000. */
            next_us += period_us;
            if (next_us < now - period_us)
                next_us = now; /* fell behind: do not burst to catch up */
        }

        /* Without a slot the thread ends by itself. Its Producer stays attached to the handle, so
           v_stop and v_stop_wait are still needed to join and free it. */
        JasFrameSlot *slot = jas_frame_queue_acquire(vh->queue);
        if (slot == NULL)
            break;
        SimFrameInfo si;
        g_rec_mutex_lock(&d->lock);
        int rc = simcam_generate_frame(d->cam, slot->data, slot->capacity, &si);
        g_rec_mutex_unlock(&d->lock);
        /* The frame details are looked at only if generation succeeded. Each acquired slot goes
           back to the queue on either branch, pushed or discarded, so that none is lost. */
        if (rc == 0 && si.length <= slot->capacity) {
            slot->length = si.length;
            fill_frame_info(&slot->info, &si);
            jas_frame_queue_push(vh->queue, slot);
        } else {
            jas_frame_queue_discard(vh->queue, slot);
        }
    }
    return NULL;
}

static int v_start(JasHandle *h, JasFrameQueue *q)
{
    VHandle *vh = VH(h);
    JasVirtualDevice *d = vh->dev;
    if (d->removed)
        return JA_E_NETER;
    if (vh->producer != NULL)
        return JA_E_CALLORDER;
    /* The camera starts streaming before the thread exists, so the producer's first look does not
       find it idle and go to sleep. */
    if (simcam_start(d->cam) != 0)
        return JA_E_PRECONDITION;
    Producer *p = g_new0(Producer, 1);
    /* The thread gets its own references to the device and the queue, so both remain valid until
       it has been joined, whatever happens to the handle. */
    p->dev = jas_virtual_device_ref(d);
    p->queue = jas_frame_queue_ref(q);
    p->thread = g_thread_try_new("jas-virtual-frames", producer_main, p, NULL);
    /* Everything done so far is undone and vh->producer is still NULL, so a later start is not
       refused with JA_E_CALLORDER. */
    if (p->thread == NULL) {
        simcam_stop(d->cam);
        jas_frame_queue_unref(p->queue);
        jas_virtual_device_unref(p->dev);
        g_free(p);
        return JA_E_RESOURCE;
    }
    vh->producer = p;
    return JA_OK;
}

/* Only signals the thread and returns its Producer as the token for v_stop_wait. The producer
   takes the device lock in its loop, so joining it while holding that lock could hang. NULL when
   nothing was grabbing. */
static void *v_stop(JasHandle *h)
{
    VHandle *vh = VH(h);
    JasVirtualDevice *d = vh->dev;
    Producer *p = vh->producer;
    if (p == NULL)
        return NULL;
    vh->producer = NULL;
    simcam_stop(d->cam);
    jas_mutex_lock(&d->wake_lock);
    /* Set and announced in one hold of wake_lock, so the producer cannot test the flag, miss it
       and then fall asleep. */
    p->stop = TRUE;
    d->wake_gen++;
    jas_cond_broadcast(&d->wake_cond);
    jas_mutex_unlock(&d->wake_lock);
    return p;
}

static void v_stop_wait(void *token)
{
    Producer *p = token;
    if (p == NULL)
        return;
    /* Must come first: until the thread has ended it may still use the queue, the device and the
       Producer freed below. The unref can be the device's last if it was unplugged and the handle
       is gone. */
    g_thread_join(p->thread);
    jas_frame_queue_unref(p->queue);
    jas_virtual_device_unref(p->dev);
    g_free(p);
}

static int v_optimal_packet_size(JasHandle *h)
{
    if (VH(h)->dev->transport != JA_GIGE_DEVICE)
        return JA_E_SUPPORT;
    return 1500; /* standard Ethernet MTU: the virtual link has no jumbo frames */
}

static int v_force_ip(JasHandle *h, guint32 ip, guint32 mask, guint32 gateway)
{
    JasVirtualDevice *d = VH(h)->dev;
    if (d->transport != JA_GIGE_DEVICE)
        return JA_E_SUPPORT;
    if (d->removed)
        return JA_E_NETER;
    /* Reachability is deliberately not required, since forcing an address is how a device on a
       foreign subnet is brought into reach. v_open judges the new address. */
    simcam_force_ip(d->cam, ip, mask, gateway);
    return JA_OK;
}

/* Device lock held (device.c). */
static void v_net_stats(JasHandle *h, JA_MATCH_INFO_NET_DETECT *stats)
{
    JasVirtualDevice *d = VH(h)->dev;
    /* Without injected statistics the caller's structure stays as it was passed in. */
    if (d->net_stats_set)
        *stats = d->net_stats;
}

static int v_board_type(JasHandle *h, guint32 *type)
{
    *type = VH(h)->dev->board_type;
    return JA_OK;
}

static int v_debug_info(JasHandle *h, unsigned type, JA_DEBUG_INFO *out)
{
    if (type != JA_DEBUG_INFO_TYPE_BOARD)
        return JA_E_SUPPORT;
    memset(out, 0, sizeof *out);
    /* Copies four characters without a terminator; the rest of the structure is already zero. */
    memcpy(out->chMagic, "PLKW", 4);
    out->nStatus = 0;
    out->nDeviceType = VH(h)->dev->board_type;
    return JA_OK;
}

/* Progress is worked out from the clock whenever it is asked for, so no thread runs during an
   upgrade. 750 ms into a 3000 ms upgrade reads 25, and anything past the end reads 100. */
static unsigned upgrade_reading(JasVirtualDevice *d, int *result)
{
    *result = JA_OK;
    gint64 elapsed_ms = (g_get_monotonic_time() - d->upgrade_start_us) / 1000;
    guint64 p = d->upgrade_duration_ms ? (guint64)elapsed_ms * 100 / d->upgrade_duration_ms : 100;
    unsigned percent = (unsigned)MIN(p, 100u);
    /* A scripted upgrade runs normally up to upgrade_at and then stays there. With 40 set, half
       the duration still reads 40; the failing behaviour also returns an error from then on,
       JA_E_UPG_INNER_ERR if the script names none. */
    if (d->upgrade_behaviour != JASDK_TEST_UPGRADE_NORMAL && percent >= d->upgrade_at) {
        percent = d->upgrade_at;
        if (d->upgrade_behaviour == JASDK_TEST_UPGRADE_FAIL)
            *result = d->upgrade_result ? d->upgrade_result : JA_E_UPG_INNER_ERR;
    }
    return percent;
}

static int v_upgrade_start(JasHandle *h, const guint8 *data, size_t length)
{
    JasVirtualDevice *d = VH(h)->dev;
    if (length == 0)
        return JA_E_PARAMETER;
    /* Like the camera's loader: only an intact package that lists this
     * board's device type is taken. A damaged or cut-short file is a
     * packet error, an intact one for other devices a mismatch. */
    if (!firm_check_package_buffer(data, length, (int)d->board_type))
        return firm_package_intact(data, length) ? JA_E_UPG_FILE_MISMATCH : JA_E_PACKET;
    /* An earlier upgrade blocks a new one only while it is below 100 percent without an error. A
       finished or failed one may be replaced, but one scripted to hang below 100 keeps answering
       JA_E_UPG_CONFLICT. */
    if (d->upgrading) {
        int result;
        if (upgrade_reading(d, &result) < 100 && result == JA_OK)
            return JA_E_UPG_CONFLICT;
    }
    jas_mutex_lock(&registry_lock);
    d->upgrade_behaviour = upgrade_behaviour;
    d->upgrade_at = upgrade_at;
    d->upgrade_result = upgrade_result;
    d->upgrade_duration_ms = upgrade_duration_ms ? upgrade_duration_ms : 3000;
    jas_mutex_unlock(&registry_lock);
    d->upgrading = TRUE;
    d->upgrade_start_us = g_get_monotonic_time();
    return JA_OK;
}

static int v_upgrade_progress(JasHandle *h, unsigned *percent)
{
    JasVirtualDevice *d = VH(h)->dev;
    /* The flag is not cleared at the end, so a finished upgrade goes on reading 100 and a failed
       one goes on returning its error. *percent is filled in even when an error is returned. */
    if (!d->upgrading)
        return JA_E_CALLORDER;
    int result;
    *percent = upgrade_reading(d, &result);
    return result;
}

/* One table serves both transports. Operations that only make sense for GigE are therefore refused
   per device with JA_E_SUPPORT instead of being left out of the table. */
const JasBackend jas_backend_virtual = {
    .name = "virtual",
    .transports = JA_GIGE_DEVICE | JA_USB_DEVICE,
    .enumerate = v_enumerate,
    .is_accessible = v_is_accessible,
    .bind = v_bind,
    .unbind = v_unbind,
    .get_device_info = v_get_device_info,
    .open = v_open,
    .close = v_close,
    .get_xml = v_get_xml,
    .tl_proxy = v_tl_proxy,
    .payload_size = v_payload_size,
    .start = v_start,
    .stop = v_stop,
    .stop_wait = v_stop_wait,
    .optimal_packet_size = v_optimal_packet_size,
    .force_ip = v_force_ip,
    .board_type = v_board_type,
    .net_stats = v_net_stats,
    .debug_info = v_debug_info,
    .upgrade_start = v_upgrade_start,
    .upgrade_progress = v_upgrade_progress,
};
