/* LD_PRELOAD shim of the jas_vs_viewer benchmark: counts, in one program,
 * the frames it received from its camera and the frames it put on the
 * screen, into a small file the benchmark reads while the program runs.
 *
 *   JAS_PRESENT_COUNTS=/path/file LD_PRELOAD=libjas_present_count.so program
 *
 * The file holds two native 64-bit counters: [0] frames received, [1]
 * frames presented. Both programs stream through Aravis, so "received" is
 * the same call for both: a buffer popped from an ArvStream whose status is
 * success. "Presented" cannot be one call for both, because they present
 * differently:
 *  - our render library draws with OpenGL into its own X window and ends
 *    each frame with glXSwapBuffers: one swap, one frame shown;
 *  - Aravis's viewer shows frames through GStreamer's gtksink, which paints
 *    the newest buffer with cairo inside the GTK window's draw cycle: a
 *    frame is shown when a GTK frame of the toplevel ends
 *    (gdk_window_end_draw_frame) after the sink wrapped a video-sized
 *    buffer for cairo (cairo_image_surface_create_for_data) since the last
 *    one (a buffer other than the last one wrapped: GTK redraws the whole
 *    window when a label changes, the same buffer again, and the sink's
 *    pool hands out several). Redraws without a new video image do not count,
 *    and several buffers queued between two draws count once, as the
 *    screen shows them once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static _Atomic uint64_t *counters;
static atomic_int video_pending;
static _Atomic(unsigned char *) last_video;

/* The sink's surfaces are the image; GTK's own small ones are not. */
enum { kVideoPixels = 320 * 240 };

__attribute__((constructor)) static void open_counters(void)
{
    const char *path = getenv("JAS_PRESENT_COUNTS");
    if (!path)
        return;
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return;
    if (ftruncate(fd, 2 * sizeof(uint64_t)) == 0) {
        void *p = mmap(NULL, 2 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED)
            counters = p;
    }
    close(fd);
}

static void count(int which)
{
    if (counters)
        atomic_fetch_add(&counters[which], 1);
}

static void *next(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

static void count_received(void *buffer)
{
    static int (*status)(void *);
    if (!buffer)
        return;
    if (!status)
        status = (int (*)(void *))dlsym(RTLD_DEFAULT, "arv_buffer_get_status");
    if (status && status(buffer) == 0) /* ARV_BUFFER_STATUS_SUCCESS */
        count(0);
}

void *arv_stream_pop_buffer(void *stream)
{
    static void *(*real)(void *);
    if (!real)
        real = (void *(*)(void *))next("arv_stream_pop_buffer");
    void *b = real(stream);
    count_received(b);
    return b;
}

void *arv_stream_try_pop_buffer(void *stream)
{
    static void *(*real)(void *);
    if (!real)
        real = (void *(*)(void *))next("arv_stream_try_pop_buffer");
    void *b = real(stream);
    count_received(b);
    return b;
}

void *arv_stream_timeout_pop_buffer(void *stream, uint64_t timeout)
{
    static void *(*real)(void *, uint64_t);
    if (!real)
        real = (void *(*)(void *, uint64_t))next("arv_stream_timeout_pop_buffer");
    void *b = real(stream, timeout);
    count_received(b);
    return b;
}

void glXSwapBuffers(void *display, unsigned long drawable)
{
    static void (*real)(void *, unsigned long);
    if (!real)
        real = (void (*)(void *, unsigned long))next("glXSwapBuffers");
    real(display, drawable);
    count(1);
}

void *cairo_image_surface_create_for_data(unsigned char *data, int format, int width, int height, int stride)
{
    static void *(*real)(unsigned char *, int, int, int, int);
    if (!real)
        real = (void *(*)(unsigned char *, int, int, int, int))next("cairo_image_surface_create_for_data");
    /* A redraw of the window (a status label) wraps the same buffer again:
     * only a buffer other than the last one is a new image. */
    if ((int64_t)width * height >= kVideoPixels && atomic_exchange(&last_video, data) != data)
        atomic_store(&video_pending, 1);
    return real(data, format, width, height, stride);
}

void gdk_window_end_draw_frame(void *window, void *context)
{
    static void (*real)(void *, void *);
    if (!real)
        real = (void (*)(void *, void *))next("gdk_window_end_draw_frame");
    real(window, context);
    if (atomic_exchange(&video_pending, 0))
        count(1);
}
