/* Console demo of the camera-control layer: lists the cameras, opens one,
 * grabs about 30 frames and closes it.
 *
 *   jas_sdk_demo [serial]      (default: the first accessible camera) */
#include "ZiDovuzoRidavaz.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Text fields are NUL-terminated only when shorter than their width. */
static void field(char *out, size_t out_size, const unsigned char *in, size_t width)
{
    /* The length is capped twice, first by the source width and then by the output. With out_size
       65, a text of 64 characters is copied whole and its NUL lands in out[64], while a longer one
       is cut to 64. out_size must be at least 1, since out_size - 1 would wrap for 0. */
    size_t n = strnlen((const char *)in, width);
    if (n >= out_size)
        n = out_size - 1;
    memcpy(out, in, n);
    out[n] = '\0';
}

/* The first octet sits in the top byte, so 0x0A000001 prints 10, 0, 0 and 1. The longest result
   has 15 characters and fits the 16-byte buffers with its NUL. */
static void ip_text(char *out, size_t size, unsigned ip)
{
    snprintf(out, size, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
}

/* The sizes are fixed in the body: model, serial and user must each hold 65 bytes and where 64. A
   record that is not GigE is read as USB3, which suits main because it enumerates just those two
   transports. */
static void describe(const JA_CC_DEVICE_INFO *d, char *model, char *serial, char *user, char *where)
{
    if (d->nTLayerType == JA_GIGE_DEVICE) {
        const JA_GIGE_DEVICE_INFO *g = &d->SpecialInfo.stGigEInfo;
        field(model, 65, g->chModelName, sizeof g->chModelName);
        field(serial, 65, g->chSerialNumber, sizeof g->chSerialNumber);
        field(user, 65, g->chUserDefinedName, sizeof g->chUserDefinedName);
        char ip[16], host[16];
        ip_text(ip, sizeof ip, g->nCurrentIp);
        ip_text(host, sizeof host, g->nNetExport);
        snprintf(where, 64, "GigE %s via %s", ip, host);
    } else {
        const JA_USB3_DEVICE_INFO *u = &d->SpecialInfo.stUsb3VInfo;
        field(model, 65, u->chModelName, sizeof u->chModelName);
        field(serial, 65, u->chSerialNumber, sizeof u->chSerialNumber);
        field(user, 65, u->chUserDefinedName, sizeof u->chUserDefinedName);
        /* The USB version is binary-coded decimal: 0x0310 prints as USB3.1 and 0x0200 as USB2.0. */
        snprintf(where, 64, "USB%x.%x%s", u->nbcdUSB >> 8, (u->nbcdUSB >> 4) & 0xF,
                 u->CrtlInEndPoint == 0 ? " boot-loader" : "");
    }
}

static const char *format_name(JaGvspPixelType t)
{
    switch (t) {
    case JA_PixelType_Gvsp_Mono8: return "Mono8";
    case JA_PixelType_Gvsp_Mono10: return "Mono10";
    case JA_PixelType_Gvsp_Mono12: return "Mono12";
    case JA_PixelType_Gvsp_BayerRG8: return "BayerRG8";
    case JA_PixelType_Gvsp_BayerGR8: return "BayerGR8";
    case JA_PixelType_Gvsp_BayerGB8: return "BayerGB8";
    case JA_PixelType_Gvsp_BayerBG8: return "BayerBG8";
    case JA_PixelType_Gvsp_RGB8_Packed: return "RGB8Packed";
    default: return "other";
    }
}

int main(int argc, char **argv)
{
    const char *wanted = argc > 1 ? argv[1] : NULL;
    JA_CC_DEVICE_INFO_LIST list;
    int rc = JA_CC_EnumDevices(JA_GIGE_DEVICE | JA_USB_DEVICE, &list);
    if (rc != JA_OK) {
        fprintf(stderr, "enumeration failed: 0x%08x\n", (unsigned)rc);
        return 1;
    }
    printf("%u camera(s)\n", list.nDeviceNum);
    /* Stays -1 until a camera qualifies; the loop still runs to its end so that the whole list is
       printed. */
    int chosen = -1;
    for (unsigned i = 0; i < list.nDeviceNum && i < JA_MAX_DEVICE_NUM; i++) {
        const JA_CC_DEVICE_INFO *d = list.pDeviceInfo[i];
        char model[65], serial[65], user[65], where[64];
        describe(d, model, serial, user, where);
        bool accessible = JA_CC_IsDeviceAccessible(list.pDeviceInfo[i], JA_ACCESS_Exclusive);
        printf("  [%u] %-14s %-12s %-14s %-34s %s\n", i, model, serial, user[0] ? user : "-", where,
               accessible ? "accessible" : "not accessible");
        /* The transport is tested first, so the USB3 part of the record is read for USB devices
           only. */
        bool bootloader = d->nTLayerType == JA_USB_DEVICE && d->SpecialInfo.stUsb3VInfo.CrtlInEndPoint == 0;
        /* A requested serial wins on its own, even if that camera is not accessible; the open
           below then reports the failure. Without one, the first accessible camera outside its
           boot-loader is taken. */
        if (chosen < 0 && (wanted ? strcmp(serial, wanted) == 0 : accessible && !bootloader))
            chosen = (int)i;
    }
    if (chosen < 0) {
        fprintf(stderr, "no camera to open\n");
        return list.nDeviceNum == 0 ? 0 : 1;
    }

    /* Copied because the list points into records that the next enumeration overwrites. */
    JA_CC_DEVICE_INFO record = *list.pDeviceInfo[chosen];
    void *handle = NULL;
    rc = JA_CC_CreateHandle(&handle, &record);
    if (rc == JA_OK)
        rc = JA_CC_OpenDevice(handle, JA_ACCESS_Exclusive, 0);
    if (rc != JA_OK) {
        fprintf(stderr, "open of camera %d failed: 0x%08x\n", chosen, (unsigned)rc);
        /* After a failed creation handle is still NULL, which JA_CC_DestroyHandle answers with an
           error code, so both failures can share this path. */
        JA_CC_DestroyHandle(handle);
        return 1;
    }
    unsigned xml_length = 0;
    /* A size query: with no buffer the call reports too little room but has already stored the
       length, so its result is ignored. */
    JA_XML_GetGenICamXML(handle, NULL, 0, &xml_length);
    printf("opened camera %d: GenICam XML of %u bytes, packet size %d\n", chosen, xml_length,
           JA_CC_GetOptimalPacketSize(handle));

    size_t capacity = 64u << 20;
    unsigned char *buffer = malloc(capacity);
    int status = 0;
    if (buffer == NULL || (rc = JA_CC_StartGrabbing(handle)) != JA_OK) {
        fprintf(stderr, "start failed: 0x%08x\n", (unsigned)rc);
        status = 1;
    } else {
        int got = 0;
        /* A time-out uses up a try but no frame, so a silent camera ends the loop after 60 waits
           of 1000 ms, about a minute. */
        for (int tries = 0; got < 30 && tries < 60; tries++) {
            GrabFrameInfo info;
            memset(&info, 0, sizeof info);
            rc = JA_CC_GetOneFrameTimeout(handle, buffer, (unsigned)capacity, &info, 1000);
            if (rc != JA_OK) {
                printf("  no frame: 0x%08x\n", (unsigned)rc);
                continue;
            }
            got++;
            printf("  frame %3u  %ux%u  %s (0x%08llx)  %u bytes\n", info.nFrameNum, info.nWidth,
                   info.nHeight, format_name(info.enPixelType), (unsigned long long)info.enPixelType,
                   info.nFrameLen);
        }
        /* The frame queue stays on the handle after the stop, so its counters can still be read
           below; that query needs the device open and must come before the close. */
        JA_CC_StopGrabbing(handle);
        JA_MATCH_INFO_NET_DETECT net;
        JA_ALL_MATCH_INFO request = { JA_MATCH_TYPE_NET_DETECT, &net, sizeof net };
        if (JA_CC_GetAllMatchInfo(handle, &request) == JA_OK)
            printf("%d frames, %lld bytes received, %u lost\n", got, (long long)net.nReviceDataSize,
                   net.nLostFrameCount);
        status = got > 0 ? 0 : 1;
    }
    free(buffer);
    JA_CC_CloseDevice(handle);
    JA_CC_DestroyHandle(handle);
    return status;
}
