/* GigE Vision backend: real cameras on the network.
 *
 * Discovery, FORCEIP and the access check are our own GVCP
 * (gvcp_discovery.c), sent only on the interfaces the settings allow.
 * Opening, the XML, the register port and streaming go through Aravis,
 * always by address: Aravis's own GigE discovery is never run and no
 * device is opened by name. */
#include "internal/arv_handle.h"
#include "internal/gvcp.h"
#include "internal/gvcp_discovery.h"
#include "internal/result_map.h"
#include "internal/sync.h"

#include <gio/gio.h>
#include <string.h>

#define GIGE_DISCOVERY_MS 500
#define GIGE_PROBE_MS 300
#define GIGE_FORCEIP_MS 1000

typedef struct {
    JasArvHandle arv;
    JasNetInterface iface;        /* the host interface that reaches it */
    gboolean reachable;           /* device inside that interface's subnet */
    uint32_t device_ip;
    uint8_t mac[6];
} GHandle;

#define GH(h) ((GHandle *)(h)->bdata)

/* Devices heard at the last discovery, so that a camera on another subnet
 * (unreachable by unicast) can still get a handle and a forced address. */
static JasMutex seen_lock = JAS_MUTEX_INIT;
static JA_CC_DEVICE_INFO seen[JA_MAX_DEVICE_NUM];
static unsigned n_seen;

static void record_mac(const JA_CC_DEVICE_INFO *r, uint8_t mac[6])
{
    mac[0] = (uint8_t)(r->nMacAddrHigh >> 8);
    mac[1] = (uint8_t)r->nMacAddrHigh;
    mac[2] = (uint8_t)(r->nMacAddrLow >> 24);
    mac[3] = (uint8_t)(r->nMacAddrLow >> 16);
    mac[4] = (uint8_t)(r->nMacAddrLow >> 8);
    mac[5] = (uint8_t)r->nMacAddrLow;
}

static gboolean has_mac(const JA_CC_DEVICE_INFO *r)
{
    return (r->nMacAddrHigh & 0xFFFF) != 0 || r->nMacAddrLow != 0;
}

static gboolean find_seen(const JA_CC_DEVICE_INFO *r, JA_CC_DEVICE_INFO *out)
{
    gboolean found = FALSE;
    jas_mutex_lock(&seen_lock);
    for (unsigned i = 0; i < n_seen && !found; i++) {
        const JA_CC_DEVICE_INFO *s = &seen[i];
        if (has_mac(r) ? ((s->nMacAddrHigh & 0xFFFF) == (r->nMacAddrHigh & 0xFFFF) && s->nMacAddrLow == r->nMacAddrLow)
                       : s->SpecialInfo.stGigEInfo.nCurrentIp == r->SpecialInfo.stGigEInfo.nCurrentIp) {
            *out = *s;
            found = TRUE;
        }
    }
    jas_mutex_unlock(&seen_lock);
    return found;
}

static int gige_enumerate(unsigned tl_mask, JA_CC_DEVICE_INFO *out, unsigned max, unsigned *count)
{
    if ((tl_mask & JA_GIGE_DEVICE) == 0)
        return JA_OK;
    unsigned first = *count;
    int rc = jas_gvcp_discover(out, max, count, GIGE_DISCOVERY_MS);
    jas_mutex_lock(&seen_lock);
    n_seen = 0;
    for (unsigned i = first; i < *count && i < max && n_seen < JA_MAX_DEVICE_NUM; i++)
        seen[n_seen++] = out[i];
    jas_mutex_unlock(&seen_lock);
    return rc;
}

/* Where a record's device is: the host interface and whether unicast
 * reaches it. FALSE when no allowed interface leads to it. */
static gboolean locate(const JA_CC_DEVICE_INFO *r, JasNetInterface *iface, gboolean *reachable)
{
    uint32_t host = r->SpecialInfo.stGigEInfo.nNetExport;
    uint32_t ip = r->SpecialInfo.stGigEInfo.nCurrentIp;
    if (jas_gvcp_interface_for(host, ip, iface)) {
        *reachable = ((ip ^ iface->address) & iface->mask) == 0;
        return TRUE;
    }
    /* Heard through an allowed interface, but on another subnet. */
    if (host != 0 && jas_gvcp_interface_for(host, 0, iface)) {
        *reachable = FALSE;
        return TRUE;
    }
    return FALSE;
}

static gboolean gige_is_accessible(const JA_CC_DEVICE_INFO *record, unsigned mode, gboolean *mine)
{
    *mine = record->nTLayerType == JA_GIGE_DEVICE;
    if (!*mine)
        return FALSE;
    JasNetInterface iface;
    gboolean reachable = FALSE;
    if (!locate(record, &iface, &reachable) || !reachable)
        return FALSE;
    uint32_t ccp = 0;
    int rc = jas_gvcp_read_register(&iface, record->SpecialInfo.stGigEInfo.nCurrentIp, JAS_GVBS_CCP, &ccp,
                                    GIGE_PROBE_MS);
    if (rc != JA_OK)
        return FALSE; /* no answer, or held exclusively by another client */
    if (mode == JA_ACCESS_Monitor)
        return TRUE;
    return (ccp & (JAS_GVBS_CCP_EXCLUSIVE | JAS_GVBS_CCP_CONTROL)) == 0;
}

static int gige_bind(JasHandle *h, const JA_CC_DEVICE_INFO *record)
{
    if (record->nTLayerType != JA_GIGE_DEVICE)
        return JAS_NOT_MINE;
    JasNetInterface iface;
    gboolean reachable = FALSE;
    JA_CC_DEVICE_INFO known = *record;
    if (!locate(&known, &iface, &reachable)) {
        if (!find_seen(record, &known) || !locate(&known, &iface, &reachable))
            return JAS_NOT_MINE;
    }
    uint32_t ip = known.SpecialInfo.stGigEInfo.nCurrentIp;
    if (reachable) {
        /* Make sure something answers there, and that it is this device. */
        JA_CC_DEVICE_INFO fresh;
        if (jas_gvcp_discover_one(&iface, ip, &fresh, GIGE_PROBE_MS) != JA_OK) {
            if (!find_seen(record, &known))
                return JAS_NOT_MINE;
        } else if (has_mac(record) && ((fresh.nMacAddrHigh & 0xFFFF) != (record->nMacAddrHigh & 0xFFFF) ||
                                       fresh.nMacAddrLow != record->nMacAddrLow)) {
            return JAS_NOT_MINE;
        } else {
            known = fresh;
        }
    } else if (!find_seen(record, &known)) {
        return JAS_NOT_MINE;
    }
    GHandle *g = g_new0(GHandle, 1);
    jas_arv_handle_init(&g->arv, h);
    g->iface = iface;
    g->reachable = reachable;
    g->device_ip = ip;
    record_mac(&known, g->mac);
    h->bdata = g;
    h->dev_lock = &g->arv.lock;
    return JA_OK;
}

static void gige_unbind(JasHandle *h)
{
    GHandle *g = GH(h);
    jas_arv_handle_clear(&g->arv);
    g_free(g);
    h->bdata = NULL;
}

static int gige_get_device_info(JasHandle *h, JA_CC_DEVICE_INFO *out)
{
    GHandle *g = GH(h);
    if (g->reachable) {
        int rc = jas_gvcp_discover_one(&g->iface, g->device_ip, out, GIGE_PROBE_MS);
        if (rc == JA_OK)
            return JA_OK;
    }
    JA_CC_DEVICE_INFO known;
    if (find_seen(&h->record, &known)) {
        *out = known;
        return JA_OK;
    }
    return JA_E_NETER;
}

static GInetAddress *inet_from(uint32_t ip)
{
    guint8 bytes[4] = {(guint8)(ip >> 24), (guint8)(ip >> 16), (guint8)(ip >> 8), (guint8)ip};
    return g_inet_address_new_from_bytes(bytes, G_SOCKET_FAMILY_IPV4);
}

static int gige_open(JasHandle *h, unsigned access_mode, gboolean for_upgrade)
{
    (void)for_upgrade;
    GHandle *g = GH(h);
    if (!g->reachable)
        return JA_E_NETER;
    /* Another client holding the device is refused before Aravis is asked
     * to take control. */
    uint32_t ccp = 0;
    int rc = jas_gvcp_read_register(&g->iface, g->device_ip, JAS_GVBS_CCP, &ccp, GIGE_PROBE_MS);
    if (rc != JA_OK)
        return rc == JA_E_ACCESS_DENIED ? JA_E_ACCESS_DENIED : JA_E_NETER;
    if (ccp & (JAS_GVBS_CCP_EXCLUSIVE | JAS_GVBS_CCP_CONTROL))
        return JA_E_ACCESS_DENIED;

    GInetAddress *host = inet_from(g->iface.address);
    GInetAddress *dev = inet_from(g->device_ip);
    GError *error = NULL;
    ArvDevice *device = arv_gv_device_new(host, dev, &error);
    g_object_unref(host);
    g_object_unref(dev);
    if (device == NULL) {
        rc = jas_result_from_gerror(error);
        g_clear_error(&error);
        return rc == JA_E_UNKNOW ? JA_E_NETER : rc;
    }
    ArvGvDevice *gv = ARV_GV_DEVICE(device);
    if (!arv_gv_device_is_controller(gv) && !arv_gv_device_take_control(gv, NULL)) {
        g_object_unref(device);
        return JA_E_ACCESS_DENIED;
    }
    if (access_mode == JA_ACCESS_Exclusive || access_mode == JA_ACCESS_ExclusiveWithSwitch) {
        /* Exclusive: other clients may not even read. */
        if (!arv_device_write_register(device, JAS_GVBS_CCP, JAS_GVBS_CCP_EXCLUSIVE | JAS_GVBS_CCP_CONTROL,
                                       &error)) {
            rc = jas_result_from_gerror(error);
            g_clear_error(&error);
            g_object_unref(device);
            return rc == JA_E_UNKNOW ? JA_E_ACCESS_DENIED : rc;
        }
    }
    return jas_arv_handle_attach(&g->arv, device);
}

static void gige_close(JasHandle *h)
{
    jas_arv_handle_detach(&GH(h)->arv);
}

static int gige_get_xml(JasHandle *h, const char **xml, size_t *length)
{
    return jas_arv_get_xml(&GH(h)->arv, xml, length);
}

static ArvDevice *gige_tl_proxy(JasHandle *h)
{
    return jas_arv_tl_proxy(&GH(h)->arv);
}

static size_t gige_payload_size(JasHandle *h)
{
    return jas_arv_payload_size(&GH(h)->arv);
}

static int gige_start(JasHandle *h, JasFrameQueue *q)
{
    return jas_arv_start(&GH(h)->arv, q);
}

static void *gige_stop(JasHandle *h)
{
    return jas_arv_stop(&GH(h)->arv);
}

static int gige_optimal_packet_size(JasHandle *h)
{
    GHandle *g = GH(h);
    ArvDevice *device = g->arv.device;
    if (device == NULL || g_atomic_int_get(&g->arv.dead))
        return JA_E_NETER;
    /* Aravis negotiates with test packets where the camera can fire them. */
    if (arv_device_is_feature_available(device, "GevSCPSFireTestPacket", NULL)) {
        GError *error = NULL;
        guint size = arv_gv_device_auto_packet_size(ARV_GV_DEVICE(device), &error);
        if (error == NULL && size > 0)
            return (int)size;
        g_clear_error(&error);
    }
    /* Otherwise the largest packet the host link carries, within what
     * GigE Vision cameras use (jumbo frames up to 9000 bytes). */
    unsigned mtu = g->iface.mtu ? g->iface.mtu : 1500;
    return (int)CLAMP(mtu, 576u, 9000u);
}

static int gige_force_ip(JasHandle *h, guint32 ip, guint32 mask, guint32 gateway)
{
    GHandle *g = GH(h);
    int rc = jas_gvcp_force_ip(&g->iface, g->mac, ip, mask, gateway, GIGE_FORCEIP_MS);
    if (rc == JA_OK) {
        g->device_ip = ip;
        g->reachable = ((ip ^ g->iface.address) & g->iface.mask) == 0;
    }
    return rc;
}

static void gige_net_stats(JasHandle *h, JA_MATCH_INFO_NET_DETECT *stats)
{
    jas_arv_net_stats(&GH(h)->arv, stats);
}

const JasBackend jas_backend_gige = {
    .name = "gige",
    .transports = JA_GIGE_DEVICE,
    .enumerate = gige_enumerate,
    .is_accessible = gige_is_accessible,
    .bind = gige_bind,
    .unbind = gige_unbind,
    .get_device_info = gige_get_device_info,
    .open = gige_open,
    .close = gige_close,
    .get_xml = gige_get_xml,
    .tl_proxy = gige_tl_proxy,
    .payload_size = gige_payload_size,
    .start = gige_start,
    .stop = gige_stop,
    .stop_wait = jas_arv_stop_wait,
    .optimal_packet_size = gige_optimal_packet_size,
    .force_ip = gige_force_ip,
    /* No board block and no upgrade over GigE Vision: those slots stay
     * empty. */
    .net_stats = gige_net_stats,
};
