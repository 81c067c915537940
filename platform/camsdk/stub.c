/* Placeholder implementation: every call fails until the backends land. */
#include "ZiDovuzoRidavaz.h"
#include "ZiDovuzoRidavazTest.h"

/* Gives each function of the camera API and of its test API a fixed answer: the arguments are cast
   to void and not otherwise used, no state is kept, and so neither the order of the calls nor the
   handle passed changes a result. */
int JA_CC_EnumerateTls(void) { return JA_E_SUPPORT; }
/* pstDevList is not written, so after the call it still holds whatever the caller had in it; look
   at the result before reading any count or entry. */
int JA_CC_EnumDevices(unsigned int nTLayerType, JA_CC_DEVICE_INFO_LIST *pstDevList) { (void)nTLayerType; (void)pstDevList; return JA_E_SUPPORT; }
/* The bool return leaves no room for an error code, so an unsupported call looks the same to the
   caller as a device that cannot be accessed. */
bool JA_CC_IsDeviceAccessible(JA_CC_DEVICE_INFO *pstDevInfo, unsigned int nAccessMode) { (void)pstDevInfo; (void)nAccessMode; return false; }
/* *handle is not set, not even to NULL: a caller's uninitialised pointer is still uninitialised
   after this call. */
int JA_CC_CreateHandle(void **handle, const JA_CC_DEVICE_INFO *pstDevInfo) { (void)handle; (void)pstDevInfo; return JA_E_SUPPORT; }
int JA_CC_CreateHandleWithoutLog(void **handle, const JA_CC_DEVICE_INFO *pstDevInfo) { (void)handle; (void)pstDevInfo; return JA_E_SUPPORT; }
int JA_CC_DestroyHandle(void *handle) { (void)handle; return JA_E_SUPPORT; }
int JA_CC_GetDeviceInfo(void *handle, JA_CC_DEVICE_INFO *pstDevInfo) { (void)handle; (void)pstDevInfo; return JA_E_SUPPORT; }
int JA_CC_OpenDevice(void *handle, unsigned int nAccessMode, unsigned short nSwitchoverKey) { (void)handle; (void)nAccessMode; (void)nSwitchoverKey; return JA_E_SUPPORT; }
int JA_CC_OpenDeviceForUpgrade(void *handle, unsigned int nAccessMode, unsigned short nSwitchoverKey) { (void)handle; (void)nAccessMode; (void)nSwitchoverKey; return JA_E_SUPPORT; }
int JA_CC_CloseDevice(void *handle) { (void)handle; return JA_E_SUPPORT; }
/* The callback and pUser are dropped rather than stored, so registering here never leads to a call
   of cbException. */
int JA_CC_RegisterExceptionCallBack(void *handle, JA_CC_ExceptionCallBack cbException, void *pUser) { (void)handle; (void)cbException; (void)pUser; return JA_E_SUPPORT; }
/* *pnDataLen stays unwritten as well, so a caller asking for the needed size first must go by the
   result and not by the length. */
int JA_XML_GetGenICamXML(void *handle, unsigned char *pData, unsigned int nDataSize, unsigned int *pnDataLen) { (void)handle; (void)pData; (void)nDataSize; (void)pnDataLen; return JA_E_SUPPORT; }
/* Failure is NULL here, as the return type cannot carry JA_E_SUPPORT. */
void * JA_CC_GetTlProxy(void *handle) { (void)handle; return NULL; }
int JA_CC_SetImageNodeNum(void *handle, unsigned int nNum) { (void)handle; (void)nNum; return JA_E_SUPPORT; }
int JA_CC_SetThrowAbnormalImage(void *handle, bool bThrow) { (void)handle; (void)bThrow; return JA_E_SUPPORT; }
int JA_CC_StartGrabbing(void *handle) { (void)handle; return JA_E_SUPPORT; }
int JA_CC_StopGrabbing(void *handle) { (void)handle; return JA_E_SUPPORT; }
/* Returns at once whatever nMsec says, so a loop that simply retries on failure spins without
   pausing. */
int JA_CC_GetOneFrameTimeout(void *handle, unsigned char *pData, unsigned int nDataSize, GrabFrameInfo *pFrameInfo, unsigned int nMsec) { (void)handle; (void)pData; (void)nDataSize; (void)pFrameInfo; (void)nMsec; return JA_E_SUPPORT; }
int JA_CC_GetOptimalPacketSize(void *handle) { (void)handle; return JA_E_SUPPORT; }
int JA_CC_GetAllMatchInfo(void *handle, JA_ALL_MATCH_INFO *pstInfo) { (void)handle; (void)pstInfo; return JA_E_SUPPORT; }
int JA_GIGE_ForceIp(void *handle, unsigned int nIP) { (void)handle; (void)nIP; return JA_E_SUPPORT; }
int JA_GIGE_ForceIpEx(void *handle, unsigned int nIP, unsigned int nSubNetMask, unsigned int nDefaultGateWay) { (void)handle; (void)nIP; (void)nSubNetMask; (void)nDefaultGateWay; return JA_E_SUPPORT; }
int JA_CC_GetBoardDeviceType(void *handle, void *pstBoardInfo) { (void)handle; (void)pstBoardInfo; return JA_E_SUPPORT; }
int JA_CC_ReadDebugInfo(void *handle, unsigned int nType, void *pData, unsigned int nDataSize) { (void)handle; (void)nType; (void)pData; (void)nDataSize; return JA_E_SUPPORT; }
int JA_CC_LocalUpgrade(void *handle, const char *pFilePathName) { (void)handle; (void)pFilePathName; return JA_E_SUPPORT; }
/* *pnProcess is not written; a loop polling for progress has to end on the result, since the
   number will not move. */
int JA_CC_GetUpgradeProcess(void *handle, unsigned int *pnProcess) { (void)handle; (void)pnProcess; return JA_E_SUPPORT; }
/* test_api.c defines this and other jasdk_test_ functions too, with external linkage, so a program
   can link one of the two files but not both. */
void jasdk_test_reset(void) { return; }
int jasdk_test_set_settings_file(const char *path) { (void)path; return JA_E_SUPPORT; }
int jasdk_test_script_result(const char *call, int result, unsigned count) { (void)call; (void)result; (void)count; return JA_E_SUPPORT; }
/* An unsigned count has no error value; 0 reads like a call that was never made. */
unsigned jasdk_test_call_count(const char *call) { (void)call; return 0; }
int jasdk_test_hold_call(const char *call) { (void)call; return JA_E_SUPPORT; }
int jasdk_test_wait_call_held(const char *call, unsigned timeout_ms) { (void)call; (void)timeout_ms; return JA_E_SUPPORT; }
void jasdk_test_release_call(const char *call) { (void)call; return; }
int jasdk_test_refuse_write(const char *serial, const char *node, int result) { (void)serial; (void)node; (void)result; return JA_E_SUPPORT; }
/* Reports an empty log and leaves entries alone, so NULL is fine here. */
size_t jasdk_test_write_log(const char *serial, JasdkTestWrite *entries, size_t max) { (void)serial; (void)entries; (void)max; return 0; }
void jasdk_test_clear_write_log(const char *serial) { (void)serial; return; }
int jasdk_test_add_device(const char *settings_group_text) { (void)settings_group_text; return JA_E_SUPPORT; }
int jasdk_test_remove_device(const char *serial) { (void)serial; return JA_E_SUPPORT; }
int jasdk_test_move_device(const char *serial, uint32_t host_interface, uint32_t ip) { (void)serial; (void)host_interface; (void)ip; return JA_E_SUPPORT; }
int jasdk_test_set_in_use(const char *serial, int in_use) { (void)serial; (void)in_use; return JA_E_SUPPORT; }
int jasdk_test_fire_disconnect(const char *serial) { (void)serial; return JA_E_SUPPORT; }
void jasdk_test_script_upgrade(int behaviour, unsigned at_percent, int result, unsigned duration_ms) { (void)behaviour; (void)at_percent; (void)result; (void)duration_ms; return; }
