/*
 * IPort: the transport-layer port a node map is connected to.
 *
 * This layer connects to the port the camera SDK hands out
 * (JA_CC_GetTlProxy): an opaque handle that is really the SDK's ArvDevice.
 * Callers only pass the pointer through; they never call into it.
 *
 * Threads: the device behind the port serialises its own transfers.
 */
#ifndef GENAPI_IPORT_H
#define GENAPI_IPORT_H

namespace GenApi_3_0 {

class IPort;

} // namespace GenApi_3_0

#endif
