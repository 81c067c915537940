/* USB3 Vision backend: real cameras through Aravis's USB3Vision interface.
 *
 * Every other Aravis interface is disabled before Aravis enumerates, so
 * that its GigE discovery never runs from this layer. Devices are opened
 * by their Aravis id, which the USB3Vision interface alone resolves. */
#include "internal/arv_handle.h"
#include "internal/result_map.h"
#include "internal/sync.h"

#include <string.h>

#define USB3_INTERFACE "USB3Vision"

typedef struct {
    JasArvHandle arv;
    char device_id[64];           /* Aravis's id of the device */
} UHandle;

#define UH(h) ((UHandle *)(h)->bdata)

/* Aravis's device list is process-wide: one enumeration at a time. */
static JasMutex usb_lock = JAS_MUTEX_INIT;

static void only_usb3_locked(void)
{
    for (unsigned i = 0; i < arv_get_n_interfaces(); i++) {
        const char *id = arv_get_interface_id(i);
        if (id != NULL && g_strcmp0(id, USB3_INTERFACE) != 0)
            arv_disable_interface(id);
    }
    arv_enable_interface(USB3_INTERFACE);
}

static void put_text(unsigned char *field, size_t width, const char *text)
{
    memset(field, 0, width);
    if (text != NULL)
        memcpy(field, text, strnlen(text, width));
}

static void fill_record(unsigned index, JA_CC_DEVICE_INFO *r)
{
    memset(r, 0, sizeof *r);
    r->nMajorVer = 1;
    r->nTLayerType = JA_USB_DEVICE;
    JA_USB3_DEVICE_INFO *u = &r->SpecialInfo.stUsb3VInfo;
    u->CrtlInEndPoint = 0x81;
    u->CrtlOutEndPoint = 0x01;
    u->StreamEndPoint = 0x82;
    u->EventEndPoint = 0x83;
    u->nDeviceNumber = index;
    put_text(u->chDeviceGUID, sizeof u->chDeviceGUID, arv_get_device_id(index));
    put_text(u->chVendorName, sizeof u->chVendorName, arv_get_device_vendor(index));
    put_text(u->chManufacturerName, sizeof u->chManufacturerName, arv_get_device_vendor(index));
    put_text(u->chModelName, sizeof u->chModelName, arv_get_device_model(index));
    put_text(u->chFamilyName, sizeof u->chFamilyName, arv_get_device_model(index));
    put_text(u->chSerialNumber, sizeof u->chSerialNumber, arv_get_device_serial_nbr(index));
    /* USB3 Vision devices run at SuperSpeed unless the host port is slower;
     * Aravis does not report the negotiated speed. */
    u->nbcdUSB = 0x300;
}

static int u_enumerate(unsigned tl_mask, JA_CC_DEVICE_INFO *out, unsigned max, unsigned *count)
{
    if ((tl_mask & JA_USB_DEVICE) == 0)
        return JA_OK;
    jas_mutex_lock(&usb_lock);
    only_usb3_locked();
    arv_update_device_list();
    for (unsigned i = 0; i < arv_get_n_devices(); i++) {
        if (g_strcmp0(arv_get_device_protocol(i), "USB3Vision") != 0)
            continue;
        if (*count < max)
            fill_record(i, &out[*count]);
        (*count)++;
    }
    jas_mutex_unlock(&usb_lock);
    return JA_OK;
}

/* The Aravis id of the device with the record's serial (or id); FALSE
 * when no such USB3 Vision device is present. */
static gboolean find_device(const JA_CC_DEVICE_INFO *r, char *id, size_t id_size)
{
    const JA_USB3_DEVICE_INFO *u = &r->SpecialInfo.stUsb3VInfo;
    char serial[65], guid[65];
    memset(serial, 0, sizeof serial);
    memset(guid, 0, sizeof guid);
    memcpy(serial, u->chSerialNumber, sizeof u->chSerialNumber);
    memcpy(guid, u->chDeviceGUID, sizeof u->chDeviceGUID);
    if (serial[0] == '\0' && guid[0] == '\0')
        return FALSE;
    gboolean found = FALSE;
    jas_mutex_lock(&usb_lock);
    only_usb3_locked();
    arv_update_device_list();
    for (unsigned i = 0; i < arv_get_n_devices() && !found; i++) {
        if (g_strcmp0(arv_get_device_protocol(i), "USB3Vision") != 0)
            continue;
        if ((serial[0] && g_strcmp0(arv_get_device_serial_nbr(i), serial) == 0) ||
            (guid[0] && g_strcmp0(arv_get_device_id(i), guid) == 0)) {
            g_strlcpy(id, arv_get_device_id(i), id_size);
            found = TRUE;
        }
    }
    jas_mutex_unlock(&usb_lock);
    return found;
}

static gboolean u_is_accessible(const JA_CC_DEVICE_INFO *record, unsigned mode, gboolean *mine)
{
    (void)mode;
    char id[64];
    *mine = record->nTLayerType == JA_USB_DEVICE && find_device(record, id, sizeof id);
    /* USB gives no way to ask without opening: a present device counts as
     * accessible, and a held one is refused at open. */
    return *mine;
}

static int u_bind(JasHandle *h, const JA_CC_DEVICE_INFO *record)
{
    char id[64];
    if (record->nTLayerType != JA_USB_DEVICE || !find_device(record, id, sizeof id))
        return JAS_NOT_MINE;
    UHandle *u = g_new0(UHandle, 1);
    jas_arv_handle_init(&u->arv, h);
    g_strlcpy(u->device_id, id, sizeof u->device_id);
    h->bdata = u;
    h->dev_lock = &u->arv.lock;
    return JA_OK;
}

static void u_unbind(JasHandle *h)
{
    UHandle *u = UH(h);
    jas_arv_handle_clear(&u->arv);
    g_free(u);
    h->bdata = NULL;
}

static int u_get_device_info(JasHandle *h, JA_CC_DEVICE_INFO *out)
{
    int rc = JA_E_NETER;
    jas_mutex_lock(&usb_lock);
    only_usb3_locked();
    arv_update_device_list();
    for (unsigned i = 0; i < arv_get_n_devices(); i++) {
        if (g_strcmp0(arv_get_device_id(i), UH(h)->device_id) == 0) {
            fill_record(i, out);
            rc = JA_OK;
            break;
        }
    }
    jas_mutex_unlock(&usb_lock);
    return rc;
}

static int u_open(JasHandle *h, unsigned access_mode, gboolean for_upgrade)
{
    (void)access_mode;
    (void)for_upgrade;
    GError *error = NULL;
    jas_mutex_lock(&usb_lock);
    only_usb3_locked();
    ArvDevice *device = arv_open_device(UH(h)->device_id, &error);
    jas_mutex_unlock(&usb_lock);
    if (device == NULL) {
        int rc = jas_result_from_gerror(error);
        g_clear_error(&error);
        /* The interface claim fails when another client holds the device. */
        return rc == JA_E_UNKNOW ? JA_E_ACCESS_DENIED : rc;
    }
    return jas_arv_handle_attach(&UH(h)->arv, device);
}

static void u_close(JasHandle *h)
{
    jas_arv_handle_detach(&UH(h)->arv);
}

static int u_get_xml(JasHandle *h, const char **xml, size_t *length)
{
    return jas_arv_get_xml(&UH(h)->arv, xml, length);
}

static ArvDevice *u_tl_proxy(JasHandle *h)
{
    return jas_arv_tl_proxy(&UH(h)->arv);
}

static size_t u_payload_size(JasHandle *h)
{
    return jas_arv_payload_size(&UH(h)->arv);
}

static int u_start(JasHandle *h, JasFrameQueue *q)
{
    return jas_arv_start(&UH(h)->arv, q);
}

static void *u_stop(JasHandle *h)
{
    return jas_arv_stop(&UH(h)->arv);
}

static void u_net_stats(JasHandle *h, JA_MATCH_INFO_NET_DETECT *stats)
{
    jas_arv_net_stats(&UH(h)->arv, stats);
}

const JasBackend jas_backend_usb3 = {
    .name = "usb3",
    .transports = JA_USB_DEVICE,
    .enumerate = u_enumerate,
    .is_accessible = u_is_accessible,
    .bind = u_bind,
    .unbind = u_unbind,
    .get_device_info = u_get_device_info,
    .open = u_open,
    .close = u_close,
    .get_xml = u_get_xml,
    .tl_proxy = u_tl_proxy,
    .payload_size = u_payload_size,
    .start = u_start,
    .stop = u_stop,
    .stop_wait = jas_arv_stop_wait,
    /* Packet size and addresses are GigE matters; board block and upgrade
     * are not offered over USB3: those slots stay empty. */
    .net_stats = u_net_stats,
};
