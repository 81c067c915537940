/* The transport-layer port handed to callers for a real device: an
 * ArvDevice that forwards register and memory access to the Aravis device
 * of the handle, and fails at once (not connected) after the handle is
 * closed or the camera was lost, instead of waiting for the time-outs of
 * a vanished camera on every access.
 *
 * Threads: any thread may use the port; the Aravis device serialises its
 * own transactions. An access in flight keeps the device alive until it
 * returns; after jas_arv_port_detach the port no longer holds it, so a
 * caller's late reference never keeps a camera under control. */
#ifndef JAS_ARV_PORT_H
#define JAS_ARV_PORT_H

#include <arv.h>

G_BEGIN_DECLS

#define JAS_TYPE_ARV_PORT (jas_arv_port_get_type())
G_DECLARE_FINAL_TYPE(JasArvPort, jas_arv_port, JAS, ARV_PORT, ArvDevice)

/* Takes a reference on `inner` until detached; copies the XML. */
JasArvPort *jas_arv_port_new(ArvDevice *inner, const char *name, const char *xml, size_t xml_length);
void jas_arv_port_mark_dead(JasArvPort *port);
void jas_arv_port_detach(JasArvPort *port);

G_END_DECLS

#endif
