/* GVCP over UDP: discovery on the interfaces the settings allow, single
 * transactions with one device (READREG, FORCEIP). Nothing is ever sent
 * on an interface the settings do not name, and unicast goes only to a
 * device inside the subnet of an allowed interface.
 *
 * Threads: every call may be made from any thread; each uses its own
 * socket. Calls block for at most their time-out. */
#ifndef JAS_GVCP_DISCOVERY_H
#define JAS_GVCP_DISCOVERY_H

#include "ZiDovuzoRidavaz.h"

#include <glib.h>
#include <net/if.h>
#include <stdint.h>

typedef struct JasNetInterface {
    char name[IF_NAMESIZE];
    uint32_t address;
    uint32_t mask;
    uint32_t broadcast;           /* the subnet's broadcast address (never a unicast target) */
    unsigned mtu;
} JasNetInterface;

/* The IPv4 interfaces that are up and allowed by the settings. */
unsigned jas_gvcp_interfaces(JasNetInterface *out, unsigned max);

/* The allowed interface with address `host`, or else the one whose subnet
 * holds `device` (0 leaves either out). FALSE when there is none. */
gboolean jas_gvcp_interface_for(uint32_t host, uint32_t device, JasNetInterface *out);

/* Broadcasts DISCOVERY on every allowed interface and collects answers
 * for timeout_ms. Appends up to max - *count records (nNetExport set to
 * the interface that heard the device; one record per MAC); devices past
 * max are counted in *count without a record. */
int jas_gvcp_discover(JA_CC_DEVICE_INFO *out, unsigned max, unsigned *count, unsigned timeout_ms);

/* Unicast DISCOVERY to one device: its current record. */
int jas_gvcp_discover_one(const JasNetInterface *iface, uint32_t device, JA_CC_DEVICE_INFO *out,
                          unsigned timeout_ms);

/* READREG of one register. JA_OK, the device's refusal mapped to JA_E_*
 * (JA_E_ACCESS_DENIED for a device held exclusively by another client), or
 * JA_E_NETER when nothing answers. */
int jas_gvcp_read_register(const JasNetInterface *iface, uint32_t device, uint32_t address, uint32_t *value,
                           unsigned timeout_ms);

/* FORCEIP, broadcast on `iface` to the device with `mac`. */
int jas_gvcp_force_ip(const JasNetInterface *iface, const uint8_t mac[6], uint32_t ip, uint32_t mask,
                      uint32_t gateway, unsigned timeout_ms);

#endif
