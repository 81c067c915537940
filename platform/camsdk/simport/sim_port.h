/* The transport-layer port of a simulated camera: an ArvDevice whose
 * register accesses go to a SimCamera, so that a GenICam node map runs on
 * the camera's own description and registers.
 *
 * The SDK layer's virtual devices hand out a subclass of it (the device
 * mutex, the connection state and the test hooks on top); tests of the
 * simulated models and of the GenApi facade use it as it is, so they run
 * the port the programs run.
 *
 * Registers are big-endian, as on a GigE Vision device: read_register and
 * write_register convert to and from host order. A refused access leaves
 * as a GError in Aravis's device domain (an unmapped address as
 * ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_ADDRESS, a write the device
 * refuses as ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT). The port makes
 * no stream: frames come from the SimCamera.
 *
 * Threads: the port has no lock of its own and a SimCamera is not
 * thread-safe: the caller serialises every access to one port (a node
 * map's lock, or a subclass that locks around each access). */
#ifndef JAS_SIM_PORT_H
#define JAS_SIM_PORT_H

#include "simcam.h"

#include <arv.h>

G_BEGIN_DECLS

#define JAS_TYPE_SIM_PORT (jas_sim_port_get_type())
G_DECLARE_DERIVABLE_TYPE(JasSimPort, jas_sim_port, JAS, SIM_PORT, ArvDevice)

struct _JasSimPortClass {
    ArvDeviceClass parent_class;
};

/* A port over `cam`, which it does not own: the camera must outlive it. */
JasSimPort *jas_sim_port_new(SimCamera *cam);
/* For subclasses: sets the camera once, right after g_object_new. */
void jas_sim_port_set_camera(JasSimPort *port, SimCamera *cam);
SimCamera *jas_sim_port_camera(JasSimPort *port);

/* The port's own node map over the camera's description (register cache
 * off), for names and ranges; it reads through the port. */
ArvGc *jas_sim_port_gc(JasSimPort *port);
/* Register range of feature `node` at the current selector values; FALSE
 * for an unknown node or one that ends on no register. */
gboolean jas_sim_port_node_range(JasSimPort *port, const char *node, guint64 *address, guint64 *length);
/* The feature that owns [address, address + size): a feature is preferred
 * over the bare register it points to. NULL when no node covers it. */
const char *jas_sim_port_feature_at(JasSimPort *port, guint64 address, guint32 size);

G_END_DECLS

#endif
