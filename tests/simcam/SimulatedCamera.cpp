/*
 * Builds the fixture from the bottom up: the camera, the port over it, then a node map parsed from
 * the camera's XML and connected to that port, so each layer exists before the next needs it.
 */
#include "SimulatedCamera.h"

SimulatedCamera::SimulatedCamera(const char *model) : m_camera(simcam_new(model, nullptr))
{
    if (!m_camera)
        return;
    m_port = jas_sim_port_new(m_camera);
    size_t length = 0;
    const char *xml = simcam_xml(m_camera, &length);
    GenApi::CNodeMapFactory factory(GenApi::ContentType_Auto, xml, length, GenApi::CacheUsage_Automatic, false);
    m_nodes._Attach(factory.CreateNodeMap("Device"));
    m_nodes._Connect(reinterpret_cast<GenApi::IPort *>(m_port), "Device");
}

SimulatedCamera::~SimulatedCamera()
{
    // The node map reads through the port, the port through the camera.
    m_nodes._Destroy();
    if (m_port)
        g_object_unref(m_port);
    simcam_free(m_camera);
}
