// A test-only Aravis device over a simulated camera's register memory, so
// that Aravis's GenICam interpreter runs on the camera's own description.
#ifndef SIM_DEVICE_H
#define SIM_DEVICE_H

#include <arv.h>

#include "simcam.h"

struct SimDevice;

// Creates the device and its node map with range and access checks on and
// the register cache off. Returns nullptr for an unknown model.
SimDevice *sim_device_new(const char *model);
void sim_device_free(SimDevice *dev);
ArvGc *sim_device_gc(SimDevice *dev);
SimCamera *sim_device_camera(SimDevice *dev);

#endif
