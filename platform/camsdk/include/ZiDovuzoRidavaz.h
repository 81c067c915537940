/*
 * ZiDovuzoRidavaz: camera-control layer.
 *
 * Enumeration, handles, open and close, GenICam XML and transport-layer
 * port, grabbing and frame retrieval, forced IP, firmware upgrade.
 *
 * Threads
 * -------
 * - Every call may be made from any thread. Calls on different handles run
 *   in parallel. Calls on one handle are serialised by that device's mutex
 *   (one mutex per device, held around every backend / Aravis call);
 *   JA_CC_GetOneFrameTimeout is the exception: it waits for a frame and
 *   copies it outside that mutex, so it may block in one thread while
 *   another thread stops grabbing or writes features (the stop wakes it).
 * - JA_CC_DestroyHandle must not race with other calls on the same handle:
 *   the caller ends its own users of a handle first.
 * - JA_CC_EnumDevices owns the records it lists; their pointers stay valid
 *   until the next JA_CC_EnumDevices call from any thread. Keep records by
 *   value.
 * - The exception callback (JA_CC_RegisterExceptionCallBack) runs on a
 *   thread of this layer, never inside a call of the caller. It may call
 *   any function of this layer except JA_CC_DestroyHandle on the handle it
 *   reports; it should only hand the event over to the caller's own thread.
 *
 * Ownership of the transport-layer port
 * -------------------------------------
 * JA_CC_GetTlProxy returns, as void *, an ArvDevice * (Aravis 0.8) owned by
 * the handle. It is valid from a successful JA_CC_OpenDevice until
 * JA_CC_CloseDevice / JA_CC_DestroyHandle; do not unref it (take a ref with
 * g_object_ref if a node map outlives the call site, and drop the node map
 * before closing). Its read_memory / write_memory / read_register /
 * write_register go through this layer: the device mutex is held for each
 * access. Build a node map with arv_gc_new(device, xml, length) from the
 * XML of JA_XML_GetGenICamXML.
 *
 * Results: 0 on success, else one of the JA_E_* codes below (negative when
 * taken as a signed 32-bit value). Bad arguments give JA_E_PARAMETER.
 * Text fields of the records are UTF-8, NUL-terminated only when shorter
 * than their field. 32-bit IPv4 values are in host order with the first
 * octet in the top byte.
 */
#ifndef ZIDOVUZORIDAVAZ_H
#define ZIDOVUZORIDAVAZ_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(ZIDOVUZORIDAVAZ_BUILD)
#define ZDR_API __attribute__((visibility("default")))
#else
#define ZDR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- result codes ------------------------------------------------------ */
#define JA_OK                       0
#define JA_E_HANDLE                 ((int)0x80000000u) /* invalid or unknown handle */
#define JA_E_SUPPORT                ((int)0x80000001u) /* not supported */
#define JA_E_BUFOVER                ((int)0x80000002u) /* buffer too small / full */
#define JA_E_CALLORDER              ((int)0x80000003u) /* wrong call order */
#define JA_E_PARAMETER              ((int)0x80000004u) /* invalid parameter */
#define JA_E_RESOURCE               ((int)0x80000006u) /* out of resources */
#define JA_E_NODATA                 ((int)0x80000007u) /* no data (time-out) */
#define JA_E_PRECONDITION           ((int)0x80000008u) /* precondition / environment changed */
#define JA_E_VERSION                ((int)0x80000009u) /* version mismatch */
#define JA_E_UNKNOW                 ((int)0x800000FFu) /* unknown error */

#define JA_E_GC_GENERIC             ((int)0x80000100u)
#define JA_E_GC_ARGUMENT            ((int)0x80000101u)
#define JA_E_GC_RANGE               ((int)0x80000102u)
#define JA_E_GC_PROPERTY            ((int)0x80000103u)
#define JA_E_GC_RUNTIME             ((int)0x80000104u)
#define JA_E_GC_LOGICAL             ((int)0x80000105u)
#define JA_E_GC_ACCESS              ((int)0x80000106u)
#define JA_E_GC_TIMEOUT             ((int)0x80000107u)
#define JA_E_GC_DYNAMICCAST         ((int)0x80000108u)

#define JA_E_NOT_IMPLEMENTED        ((int)0x80000200u)
#define JA_E_INVALID_ADDRESS        ((int)0x80000201u)
#define JA_E_WRITE_PROTECT          ((int)0x80000202u)
#define JA_E_ACCESS_DENIED          ((int)0x80000203u) /* device in use */
#define JA_E_BUSY                   ((int)0x80000204u) /* device busy / network error */
#define JA_E_PACKET                 ((int)0x80000205u)
#define JA_E_NETER                  ((int)0x80000206u) /* unreachable */
#define JA_E_IP_CONFLICT            ((int)0x80000221u)

#define JA_E_UPG_FILE_MISMATCH      ((int)0x80000400u)
#define JA_E_UPG_LANGUSGE_MISMATCH  ((int)0x80000401u)
#define JA_E_UPG_CONFLICT           ((int)0x80000402u)
#define JA_E_UPG_INNER_ERR          ((int)0x80000403u)
#define JA_E_UPG_UNKNOW             ((int)0x800004FFu)

/* ---- transports, access, messages ------------------------------------- */
#define JA_UNKNOW_DEVICE            0x00000000u
#define JA_GIGE_DEVICE              0x00000001u
#define JA_USB_DEVICE               0x00000004u
#define JA_MAX_DEVICE_NUM           256

#define JA_ACCESS_Exclusive         1u
#define JA_ACCESS_ExclusiveWithSwitch 2u
#define JA_ACCESS_Control           3u
#define JA_ACCESS_ControlWithSwitch 4u
#define JA_ACCESS_Monitor           7u

/* Message type of the exception callback: the device was disconnected. */
#define JA_EXCEPTION_DEV_DISCONNECT 0x00008001u

/* IP configuration bits of nCurrentIpCfg / nIpCfgOption. */
#define JA_IP_CFG_STATIC            0x00000001u
#define JA_IP_CFG_DHCP              0x00000002u
#define JA_IP_CFG_LLA               0x00000004u

/* ---- pixel formats: GigE Vision (GVSP) codes --------------------------- */
typedef int64_t JaGvspPixelType;
enum {
    JA_PixelType_Gvsp_Undefined = -1,
    JA_PixelType_Gvsp_Mono8 = 0x01080001,
    JA_PixelType_Gvsp_Mono10 = 0x01100003,
    JA_PixelType_Gvsp_Mono10_Packed = 0x010C0004,
    JA_PixelType_Gvsp_Mono12 = 0x01100005,
    JA_PixelType_Gvsp_Mono12_Packed = 0x010C0006,
    JA_PixelType_Gvsp_BayerGR8 = 0x01080008,
    JA_PixelType_Gvsp_BayerRG8 = 0x01080009,
    JA_PixelType_Gvsp_BayerGB8 = 0x0108000A,
    JA_PixelType_Gvsp_BayerBG8 = 0x0108000B,
    JA_PixelType_Gvsp_BayerGR10 = 0x0110000C,
    JA_PixelType_Gvsp_BayerRG10 = 0x0110000D,
    JA_PixelType_Gvsp_BayerGB10 = 0x0110000E,
    JA_PixelType_Gvsp_BayerBG10 = 0x0110000F,
    JA_PixelType_Gvsp_BayerGR12 = 0x01100010,
    JA_PixelType_Gvsp_BayerRG12 = 0x01100011,
    JA_PixelType_Gvsp_BayerGB12 = 0x01100012,
    JA_PixelType_Gvsp_BayerBG12 = 0x01100013,
    JA_PixelType_Gvsp_RGB8_Packed = 0x02180014,
    JA_PixelType_Gvsp_YUV422_Packed = 0x0210001F,
    JA_PixelType_Gvsp_BayerGR10_Packed = 0x010C0026,
    JA_PixelType_Gvsp_BayerRG10_Packed = 0x010C0027,
    JA_PixelType_Gvsp_BayerGB10_Packed = 0x010C0028,
    JA_PixelType_Gvsp_BayerBG10_Packed = 0x010C0029,
    JA_PixelType_Gvsp_BayerGR12_Packed = 0x010C002A,
    JA_PixelType_Gvsp_BayerRG12_Packed = 0x010C002B,
    JA_PixelType_Gvsp_BayerGB12_Packed = 0x010C002C,
    JA_PixelType_Gvsp_BayerBG12_Packed = 0x010C002D,
    JA_PixelType_Gvsp_BayerGR16 = 0x0110002E,
    JA_PixelType_Gvsp_BayerRG16 = 0x0110002F,
    JA_PixelType_Gvsp_BayerGB16 = 0x01100030,
    JA_PixelType_Gvsp_BayerBG16 = 0x01100031,
    JA_PixelType_Gvsp_YUV422_YUYV_Packed = 0x02100032
};

/* ---- records ----------------------------------------------------------- */

/* GigE part of a device record (record bytes 32..571). */
typedef struct _JA_GIGE_DEVICE_INFO_ {
    unsigned int nIpCfgOption;              /* record 32: supported IP configurations */
    unsigned int nIpCfgCurrent;             /* record 36: JA_IP_CFG_* in use */
    unsigned int nCurrentIp;                /* record 40 */
    unsigned int nCurrentSubNetMask;        /* record 44 */
    unsigned int nDefultGateWay;            /* record 48 */
    unsigned char chManufacturerName[32];   /* record 52 */
    unsigned char chModelName[32];          /* record 84 */
    unsigned char chDeviceVersion[32];      /* record 116 */
    unsigned char chManufacturerSpecificInfo[48]; /* record 148 */
    unsigned char chSerialNumber[16];       /* record 196 */
    unsigned char chUserDefinedName[16];    /* record 212 */
    unsigned int nNetExport;                /* record 228: host interface that found it */
    unsigned int nReserved[85];
} JA_GIGE_DEVICE_INFO;

/* USB3 part of a device record (record bytes 32..571). */
typedef struct _JA_USB3_DEVICE_INFO_ {
    unsigned char CrtlInEndPoint;           /* record 32: 0 = boot-loader mode */
    unsigned char CrtlOutEndPoint;
    unsigned char StreamEndPoint;
    unsigned char EventEndPoint;
    unsigned short idVendor;                /* record 36 */
    unsigned short idProduct;               /* record 38 */
    unsigned int nDeviceNumber;             /* record 40 */
    unsigned char chDeviceGUID[64];         /* record 44 */
    unsigned char chVendorName[64];         /* record 108 */
    unsigned char chModelName[64];          /* record 172 */
    unsigned char chFamilyName[64];         /* record 236 */
    unsigned char chDeviceVersion[64];      /* record 300 */
    unsigned char chManufacturerName[64];   /* record 364 */
    unsigned char chSerialNumber[64];       /* record 428 */
    unsigned char chUserDefinedName[64];    /* record 492 */
    unsigned int nbcdUSB;                   /* record 556: 0x300 for USB 3.0 */
    unsigned int nReserved[3];
} JA_USB3_DEVICE_INFO;

/* One device: 572 bytes. */
typedef struct _JA_CC_DEVICE_INFO_ {
    unsigned short nMajorVer;               /* 0 */
    unsigned short nMinorVer;               /* 2 */
    unsigned int nMacAddrHigh;              /* 4: bits 15..0 = first two MAC bytes */
    unsigned int nMacAddrLow;               /* 8: last four MAC bytes */
    unsigned int nTLayerType;               /* 12: JA_GIGE_DEVICE or JA_USB_DEVICE */
    unsigned int nReserved[4];              /* 16 */
    union {
        JA_GIGE_DEVICE_INFO stGigEInfo;
        JA_USB3_DEVICE_INFO stUsb3VInfo;
        unsigned int nReserved[135];
    } SpecialInfo;                          /* 32 */
} JA_CC_DEVICE_INFO;

/* Result of an enumeration: 2056 bytes. */
typedef struct _JA_CC_DEVICE_INFO_LIST_ {
    unsigned int nDeviceNum;
    JA_CC_DEVICE_INFO *pDeviceInfo[JA_MAX_DEVICE_NUM];
} JA_CC_DEVICE_INFO_LIST;

/* Per-frame record filled by JA_CC_GetOneFrameTimeout: 264 bytes. */
typedef struct _GrabFrameInfo_ {
    unsigned short nWidth;                  /* 0 */
    unsigned short nHeight;                 /* 2 */
    unsigned int nFrameNum;                 /* 4: counts from 1 after start */
    JaGvspPixelType enPixelType;            /* 8 */
    unsigned int nDevTimeStampHigh;         /* 16 */
    unsigned int nDevTimeStampLow;          /* 20 */
    int64_t nHostTimeStamp;                 /* 24: ms since the epoch */
    unsigned short nOffsetX;                /* 32 */
    unsigned short nOffsetY;                /* 34 */
    unsigned int nLostPacket;               /* 36 */
    unsigned int nFrameLen;                 /* 40: bytes delivered */
    unsigned int nCompressed;               /* 44: 1 when the payload is a JPEG stream */
    unsigned int nReserved[54];
} GrabFrameInfo;

/* Network statistics of a device: 40 bytes. */
typedef struct _JA_MATCH_INFO_NET_DETECT_ {
    int64_t nReviceDataSize;                /* 0: bytes received */
    int64_t nLostPacketCount;               /* 8 */
    unsigned int nLostFrameCount;           /* 16 */
    unsigned int nNetRecvFrameCount;        /* 20 */
    int64_t nRequestResendPacketCount;      /* 24 */
    int64_t nResendPacketCount;             /* 32 */
} JA_MATCH_INFO_NET_DETECT;

#define JA_MATCH_TYPE_NET_DETECT 0x00000001u

/* Request of JA_CC_GetAllMatchInfo. */
typedef struct _JA_ALL_MATCH_INFO_ {
    unsigned int nType;                     /* JA_MATCH_TYPE_NET_DETECT */
    void *pInfo;                            /* caller's record */
    unsigned int nInfoSize;                 /* sizeof the caller's record */
} JA_ALL_MATCH_INFO;

/* Board block of JA_CC_GetBoardDeviceType: 32 bytes. */
typedef struct _JA_BOARD_DEVICE_INFO_ {
    unsigned int nBoardDeviceType;
    unsigned int nReserved[7];
} JA_BOARD_DEVICE_INFO;

/* Debug block of JA_CC_ReadDebugInfo(type 6): 128 bytes; 36 filled. */
#define JA_DEBUG_INFO_TYPE_BOARD 6u
#define JA_DEBUG_INFO_FILLED     36
typedef struct _JA_DEBUG_INFO_ {
    char chMagic[4];                        /* "PLKW" */
    unsigned int nStatus;                   /* 4: 0 = valid */
    unsigned int nReserved0[6];
    unsigned int nDeviceType;               /* 32 */
    unsigned int nReserved[23];
} JA_DEBUG_INFO;

typedef void (*JA_CC_ExceptionCallBack)(unsigned int nMsgType, void *pUser);

/* ---- enumeration ------------------------------------------------------- */

/* Bit mask of the available transports (JA_GIGE_DEVICE | JA_USB_DEVICE). */
ZDR_API int JA_CC_EnumerateTls(void);

/* Lists the devices of the transports in nTLayerType. The records belong
 * to the layer and stay valid until the next call. GigE discovery is sent
 * only on the interfaces the settings file allows. nDeviceNum counts every
 * device found; when it exceeds JA_MAX_DEVICE_NUM, only the first
 * JA_MAX_DEVICE_NUM have a record. */
ZDR_API int JA_CC_EnumDevices(unsigned int nTLayerType, JA_CC_DEVICE_INFO_LIST *pstDevList);

/* True when the device of the record can be opened with nAccessMode. */
ZDR_API bool JA_CC_IsDeviceAccessible(JA_CC_DEVICE_INFO *pstDevInfo, unsigned int nAccessMode);

/* ---- handles ----------------------------------------------------------- */

/* Makes a handle for the device of the record (matched by MAC, else by
 * current IP for GigE records, by serial for USB3 records). The record is
 * copied. *handle is NULL on failure. */
ZDR_API int JA_CC_CreateHandle(void **handle, const JA_CC_DEVICE_INFO *pstDevInfo);
/* Same, without writing the layer's log. */
ZDR_API int JA_CC_CreateHandleWithoutLog(void **handle, const JA_CC_DEVICE_INFO *pstDevInfo);
/* Frees a handle; closes the device first when it is still open. */
ZDR_API int JA_CC_DestroyHandle(void *handle);

/* Reads a fresh record of the handle's device (open or not). */
ZDR_API int JA_CC_GetDeviceInfo(void *handle, JA_CC_DEVICE_INFO *pstDevInfo);

/* ---- open, close, callbacks -------------------------------------------- */

/* Opens the device. Exclusive access is refused (JA_E_ACCESS_DENIED) when
 * another client holds it; an unreachable GigE device gives JA_E_NETER.
 * The access modes "with switch" are not supported (JA_E_SUPPORT): no device
 * takes a switchover key, so nSwitchoverKey is not used. */
ZDR_API int JA_CC_OpenDevice(void *handle, unsigned int nAccessMode, unsigned short nSwitchoverKey);
/* Opens a device for a firmware upgrade, boot-loader devices included. */
ZDR_API int JA_CC_OpenDeviceForUpgrade(void *handle, unsigned int nAccessMode, unsigned short nSwitchoverKey);
ZDR_API int JA_CC_CloseDevice(void *handle);

/* Registers the callback (NULL removes it). See Threads above. */
ZDR_API int JA_CC_RegisterExceptionCallBack(void *handle, JA_CC_ExceptionCallBack cbException, void *pUser);

/* ---- GenICam ------------------------------------------------------------ */

/* Copies the device's GenICam XML into pData and stores its full length in
 * *pnDataLen. When nDataSize is too small nothing is copied, *pnDataLen
 * still gets the real length and the result is JA_E_BUFOVER. pData may be
 * NULL with nDataSize 0 to ask for the length. */
ZDR_API int JA_XML_GetGenICamXML(void *handle, unsigned char *pData, unsigned int nDataSize, unsigned int *pnDataLen);

/* The transport-layer port of an open handle (an ArvDevice *, see the
 * ownership block above); NULL when the handle is not open. */
ZDR_API void *JA_CC_GetTlProxy(void *handle);

/* ---- grabbing ------------------------------------------------------------ */

/* Number of frame buffers of the layer's queue (default 8, 1..256); takes
 * effect at the next JA_CC_StartGrabbing. */
ZDR_API int JA_CC_SetImageNodeNum(void *handle, unsigned int nNum);
/* Whether incomplete frames are dropped (default true). */
ZDR_API int JA_CC_SetThrowAbnormalImage(void *handle, bool bThrow);

/* Locks the transport-layer parameters and starts the device's
 * acquisition. When the queue is full the oldest frame is dropped. */
ZDR_API int JA_CC_StartGrabbing(void *handle);
ZDR_API int JA_CC_StopGrabbing(void *handle);

/* Waits up to nMsec for the next frame, copies it into pData and fills
 * *pFrameInfo. JA_E_NODATA on time-out; JA_E_BUFOVER when nDataSize is
 * smaller than the frame (the frame is dropped, nothing is written);
 * JA_E_CALLORDER when not grabbing. */
ZDR_API int JA_CC_GetOneFrameTimeout(void *handle, unsigned char *pData, unsigned int nDataSize,
                                     GrabFrameInfo *pFrameInfo, unsigned int nMsec);

/* Packet size advised for the device's link (GigE), or a negative value
 * when there is none (USB3, closed handle). */
ZDR_API int JA_CC_GetOptimalPacketSize(void *handle);

/* Fills the record that pstInfo->pInfo points to, of type pstInfo->nType
 * (only JA_MATCH_TYPE_NET_DETECT, size 40). */
ZDR_API int JA_CC_GetAllMatchInfo(void *handle, JA_ALL_MATCH_INFO *pstInfo);

/* ---- addresses ------------------------------------------------------------ */

/* Gives the GigE device of a created, unopened handle a temporary address
 * (mask and gateway kept / given). Visible at the next enumeration. */
ZDR_API int JA_GIGE_ForceIp(void *handle, unsigned int nIP);
ZDR_API int JA_GIGE_ForceIpEx(void *handle, unsigned int nIP, unsigned int nSubNetMask, unsigned int nDefaultGateWay);

/* ---- board information and firmware upgrade --------------------------------- */

/* Fills a 32-byte JA_BOARD_DEVICE_INFO of an open device. */
ZDR_API int JA_CC_GetBoardDeviceType(void *handle, void *pstBoardInfo);
/* Fills a debug block of type nType (JA_DEBUG_INFO_TYPE_BOARD: a 128-byte
 * JA_DEBUG_INFO) of an open device. Returns the number of bytes filled
 * (JA_DEBUG_INFO_FILLED) on success, else a JA_E_* code. */
ZDR_API int JA_CC_ReadDebugInfo(void *handle, unsigned int nType, void *pData, unsigned int nDataSize);
/* Starts writing the firmware package at pFilePathName (UTF-8) to the open
 * device; returns once the package was read and checked. */
ZDR_API int JA_CC_LocalUpgrade(void *handle, const char *pFilePathName);
/* Progress of the running upgrade, 0..100; 100 = done. A failed upgrade
 * gives its JA_E_UPG_* code. */
ZDR_API int JA_CC_GetUpgradeProcess(void *handle, unsigned int *pnProcess);

#ifdef __cplusplus
}

static_assert(sizeof(JA_CC_DEVICE_INFO) == 572, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, nTLayerType) == 12, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.nIpCfgCurrent) == 36, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.nCurrentIp) == 40, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.chSerialNumber) == 196, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, SpecialInfo.stGigEInfo.nNetExport) == 228, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, SpecialInfo.stUsb3VInfo.chDeviceGUID) == 44, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, SpecialInfo.stUsb3VInfo.chUserDefinedName) == 492, "device record layout");
static_assert(offsetof(JA_CC_DEVICE_INFO, SpecialInfo.stUsb3VInfo.nbcdUSB) == 556, "device record layout");
static_assert(sizeof(JA_CC_DEVICE_INFO_LIST) == 2056, "device list layout");
static_assert(sizeof(GrabFrameInfo) == 264, "frame record layout");
static_assert(offsetof(GrabFrameInfo, nFrameLen) == 40, "frame record layout");
static_assert(sizeof(JA_MATCH_INFO_NET_DETECT) == 40, "network statistics layout");
static_assert(sizeof(JA_BOARD_DEVICE_INFO) == 32, "board block layout");
static_assert(sizeof(JA_DEBUG_INFO) == 128, "debug block layout");
static_assert(offsetof(JA_DEBUG_INFO, nDeviceType) == 32, "debug block layout");
#else
_Static_assert(sizeof(JA_CC_DEVICE_INFO) == 572, "device record layout");
_Static_assert(sizeof(JA_CC_DEVICE_INFO_LIST) == 2056, "device list layout");
_Static_assert(sizeof(GrabFrameInfo) == 264, "frame record layout");
_Static_assert(sizeof(JA_MATCH_INFO_NET_DETECT) == 40, "network statistics layout");
#endif

#endif
