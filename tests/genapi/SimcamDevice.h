/*
 * A test-only device over a simulated camera: Aravis's ArvDevice whose
 * registers and GenICam XML are those of a SimCamera, so the node access
 * can be run against the simulated camera models.
 *
 * Threads: the SimCamera is not thread-safe; the node map's lock
 * serialises the transfers of one node map.
 */
#ifndef GENAPI_SIMCAM_DEVICE_H
#define GENAPI_SIMCAM_DEVICE_H

#include <arv.h>
#include <simcam.h>

G_BEGIN_DECLS

#define SIMCAM_TYPE_DEVICE (simcam_device_get_type())
G_DECLARE_FINAL_TYPE(SimcamDevice, simcam_device, SIMCAM, DEVICE, ArvDevice)

/* The device takes ownership of the camera. */
SimcamDevice *simcam_device_new(SimCamera *camera);
SimCamera *simcam_device_camera(SimcamDevice *device);

G_END_DECLS

#endif
