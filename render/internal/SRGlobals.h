#ifndef SRGLOBALS_H
#define SRGLOBALS_H

#include "internal/CSRMutex.h"

class CRenderPortToHandle;
class CSRDisplay;

enum { SR_SLOT_COUNT = 500, SR_PORT_COUNT = 32 };

// Library-wide objects, constructed at load in this order and destroyed in
// reverse at unload. Lock order: slot mutex, g_csRenderManager, g_csContext,
// g_csLock.
extern CSRMutex g_csRenderManager;             // the handle table
extern CSRMutex g_csRenderPort[SR_SLOT_COUNT]; // one per handle slot
extern CSRMutex g_csContext;                   // all GL work
extern CSRMutex g_csLock;                      // all Xlib/GLX calls on g_SRDispaly
extern CSRDisplay g_SRDispaly;
extern CRenderPortToHandle g_cRenderPortToHandle;
extern const char g_chVersion[];

#endif
