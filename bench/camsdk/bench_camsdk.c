/* Frame path of the camera-control layer: popping queued frames with
 * JA_CC_GetOneFrameTimeout against a plain memcpy of the same bytes from
 * as many separate buffers. Prints name, ours, reference and ratio (the
 * median of several runs). */
#include "ZiDovuzoRidavazTest.h"

#include <arv.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Sets up one simulated camera from a temporary settings file, then alternates in each run between
   draining a filled frame queue and copying as many plain buffers. The drain has to come first,
   since the frame length it reports sizes the reference's buffers. FRAMES is at once the queue
   depth, the count waited for and the number of copies, so both sides move the same number of
   frames. */
#define FRAMES 48
#define RUNS 7

static int compare_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    /* Compared rather than subtracted: a difference of 0.2 ms would become 0 when converted to
       int. */
    return x < y ? -1 : x > y;
}

/* Asks for the length with a null buffer first, then fetches the text into a buffer of that size.
   Gives NULL if the fetch fails; otherwise the caller owns the reference. */
static ArvGc *node_map(void *handle)
{
    unsigned len = 0;
    JA_XML_GetGenICamXML(handle, NULL, 0, &len);
    unsigned char *xml = g_malloc(len);
    ArvGc *gc = NULL;
    if (JA_XML_GetGenICamXML(handle, xml, len, &len) == JA_OK)
        gc = arv_gc_new(JA_CC_GetTlProxy(handle), xml, len);
    g_free(xml);
    return gc;
}

/* A feature the camera lacks is skipped silently, and a failed write is not reported. */
static void set_feature(ArvGc *gc, const char *name, const char *value)
{
    ArvGcNode *node = arv_gc_get_node(gc, name);
    if (node != NULL)
        arv_gc_feature_node_set_value_from_string(ARV_GC_FEATURE_NODE(node), value, NULL);
}

int main(void)
{
    gchar *dir = g_dir_make_tmp("bench_camsdk_XXXXXX", NULL);
    gchar *ini = g_build_filename(dir, "ZiDovuzoRidavaz.ini", NULL);
    g_file_set_contents(ini, "[General]\nSimulatedCameras=true\n[SimCameraA]\nModel=mono\nSerial=BENCH1\n", -1, NULL);
    /* Comes before the enumeration, which must then find exactly one camera. */
    if (jasdk_test_set_settings_file(ini) != JA_OK)
        return 1;

    JA_CC_DEVICE_INFO_LIST list;
    void *handle = NULL;
    if (JA_CC_EnumDevices(JA_GIGE_DEVICE, &list) != JA_OK || list.nDeviceNum != 1 ||
        JA_CC_CreateHandle(&handle, list.pDeviceInfo[0]) != JA_OK ||
        JA_CC_OpenDevice(handle, JA_ACCESS_Exclusive, 0) != JA_OK) {
        fprintf(stderr, "no simulated camera\n");
        return 1;
    }
    ArvGc *gc = node_map(handle);
    set_feature(gc, "AcquisitionFrameRateEnable", "true");
    set_feature(gc, "AcquisitionFrameRate", "1000");
    /* Deep enough for all 48 frames to wait at once, and set before grabbing starts. */
    JA_CC_SetImageNodeNum(handle, FRAMES);

    size_t capacity = 64u << 20;
    unsigned char *dst = malloc(capacity);
    double ours[RUNS], reference[RUNS];
    unsigned frame_len = 0;
    for (int run = 0; run < RUNS; run++) {
        /* Fill the queue, then stop the device's acquisition (not the
         * grab), so that the frames wait in the layer. */
        JA_CC_StartGrabbing(handle);
        JA_MATCH_INFO_NET_DETECT net;
        JA_ALL_MATCH_INFO request = { JA_MATCH_TYPE_NET_DETECT, &net, sizeof net };
        do {
            /* Polls the layer's received count every 2 ms until it reaches FRAMES. */
            g_usleep(2000);
            JA_CC_GetAllMatchInfo(handle, &request);
        } while (net.nNetRecvFrameCount < FRAMES);
        ArvGcNode *stop = arv_gc_get_node(gc, "AcquisitionStop");
        if (stop != NULL)
            arv_gc_command_execute(ARV_GC_COMMAND(stop), NULL);

        gint64 t0 = g_get_monotonic_time();
        for (int i = 0; i < FRAMES; i++) {
            GrabFrameInfo info;
            if (JA_CC_GetOneFrameTimeout(handle, dst, (unsigned)capacity, &info, 1000) == JA_OK)
                frame_len = info.nFrameLen;
        }
        ours[run] = (g_get_monotonic_time() - t0) / 1000.0;
        JA_CC_StopGrabbing(handle);

        unsigned char **src = malloc(FRAMES * sizeof *src);
        for (int i = 0; i < FRAMES; i++) {
            src[i] = malloc(frame_len);
            /* Writing to each buffer makes the system map its pages now, so that page faults on
               the source do not fall into the timed copy. */
            memset(src[i], i, frame_len);
        }
        t0 = g_get_monotonic_time();
        for (int i = 0; i < FRAMES; i++)
            memcpy(dst, src[i], frame_len);
        reference[run] = (g_get_monotonic_time() - t0) / 1000.0;
        for (int i = 0; i < FRAMES; i++)
            free(src[i]);
        free(src);
    }
    /* Each side is sorted by itself, so the two medians, at index 3 of 7, may come from different
       runs. */
    qsort(ours, RUNS, sizeof ours[0], compare_double);
    qsort(reference, RUNS, sizeof reference[0], compare_double);
    double o = ours[RUNS / 2], r = reference[RUNS / 2];
    printf("%-34s %10s %10s %7s\n", "case", "ours ms", "ref ms", "ratio");
    printf("pop+copy %d frames of %u bytes     %10.3f %10.3f %7.2f\n", FRAMES, frame_len, o, r, r > 0 ? o / r : 0);

    /* The node map was built on the handle's proxy, so it is released before the device is closed. */
    g_object_unref(gc);
    JA_CC_CloseDevice(handle);
    JA_CC_DestroyHandle(handle);
    free(dst);
    /* The file goes first because g_rmdir removes only an empty directory. */
    g_unlink(ini);
    g_rmdir(dir);
    g_free(ini);
    g_free(dir);
    return 0;
}
