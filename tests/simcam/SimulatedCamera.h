// A simulated camera behind the product's transport-layer port (the port
// the SDK layer hands out for its virtual devices), with a GenApi node map
// connected to that port as the camera object connects its own. What a
// test does through it is what the program does; the camera itself stays
// at hand for its frames and identity.
//
// Include it before Qt: Aravis pulls in GLib headers that use "signals" as
// a name.
#ifndef SIMULATED_CAMERA_H
#define SIMULATED_CAMERA_H

#include <GenApi/GenApi.h>

#include "sim_port.h"

class SimulatedCamera {
public:
    // An unknown model leaves the fixture empty (camera() is null).
    explicit SimulatedCamera(const char *model);
    ~SimulatedCamera();
    SimulatedCamera(const SimulatedCamera &) = delete;
    SimulatedCamera &operator=(const SimulatedCamera &) = delete;

    SimCamera *camera() const { return m_camera; }
    JasSimPort *port() const { return m_port; }
    GenApi::CNodeMapRef &nodes() { return m_nodes; }
    // The port's own node map (the interpreter's reading of the
    // description), for what the GenApi facade does not show: node types
    // and selector links.
    ArvGc *portNodeMap() const { return m_port ? jas_sim_port_gc(m_port) : nullptr; }

private:
    SimCamera *m_camera = nullptr;
    JasSimPort *m_port = nullptr;
    GenApi::CNodeMapRef m_nodes{"Device"};
};

#endif
