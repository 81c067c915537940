#include "internal/SRGlobals.h"

#include "internal/CRenderPortToHandle.h"
#include "internal/CSRDisplay.h"

// One translation unit fixes the construction order: locks, then the display
// connection, then the table (destroyed in reverse at unload).
CSRMutex g_csRenderManager;
CSRMutex g_csRenderPort[SR_SLOT_COUNT];
CSRMutex g_csContext;
CSRMutex g_csLock;
CSRDisplay g_SRDispaly;
CRenderPortToHandle g_cRenderPortToHandle;
const char g_chVersion[] = "V1.0.0.1, build20171031";
