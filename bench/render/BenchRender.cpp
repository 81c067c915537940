// Frames per second of SR_UpdateFrameData + SR_Display at 1920 x 1080,
// against a bare loop on the same window in the same run that does per frame
// what the render library does: bind its context, glTexSubImage2D into a
// texture made once, one textured quad, swap, release the context. Neither
// side adds a glFinish. Prints name, ours, reference and ratio.
#include <JARender.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// MakeFrames, the bare texture and the window all take their size from these two, so a change here
// keeps both sides drawing the same pixel count.
const int kWidth = 1920;
const int kHeight = 1080;
const int kWarmUp = 10;
const int kFrames = 40;
// Odd, so that Median returns a true middle value: the fourth of seven.
const int kRuns = 7;

using Clock = std::chrono::steady_clock;

// A moving diagonal ramp, one frame per phase, so no two frames are equal.
std::vector<std::vector<unsigned char>> MakeFrames(int nBytesPerPixel)
{
    // The frame index adds 16 to every byte and sums wrap at 256. For x = 10, y = 2, c = 1, f = 3
    // the byte is 10 + 4 + 48 = 62.
    std::vector<std::vector<unsigned char>> frames(4);
    for (size_t f = 0; f < frames.size(); ++f) {
        std::vector<unsigned char>& frame = frames[f];
        // Rows lie back to back without padding.
        frame.resize(size_t(kWidth) * kHeight * nBytesPerPixel);
        for (int y = 0; y < kHeight; ++y) {
            unsigned char* row = &frame[size_t(y) * kWidth * nBytesPerPixel];
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < nBytesPerPixel; ++c)
                    row[x * nBytesPerPixel + c] = static_cast<unsigned char>(x + y * (c + 1) + int(f) * 16);
        }
    }
    return frames;
}

// Frames per second of one timed run.
double RunFps(const std::function<void(int)>& drawFrame)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        drawFrame(i);
    // 40 frames in 0.5 s give 80. The clock stops when the last call returns, which need not be
    // when the last frame has been drawn.
    return kFrames / std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's runs in order. The list must not be empty; an even
// count would give the upper of the two middle values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The reference: a context of our own on the same window; the texture is
// made once, and each frame binds the context, refreshes the texture with
// glTexSubImage2D, draws one quad, swaps and releases the context.
class BareLoop
{
public:
    // Looks for the framebuffer config whose visual is the window's own, since a GLX context can
    // only be bound to a drawable compatible with it. Without a match the first config stays. If
    // no config is found, m_context stays null, which IsValid reports.
    BareLoop(Display* pDisplay, Window window) : m_pDisplay(pDisplay), m_window(window)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(pDisplay, window, &attributes);
        const VisualID nVisual = XVisualIDFromVisual(attributes.visual);
        const int list[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, None};
        int nConfigs = 0;
        GLXFBConfig* pConfigs = glXChooseFBConfig(pDisplay, DefaultScreen(pDisplay), list, &nConfigs);
        if (!pConfigs)
            return;
        GLXFBConfig config = pConfigs[0];
        for (int i = 0; i < nConfigs; ++i) {
            int nId = 0;
            glXGetFBConfigAttrib(pDisplay, pConfigs[i], GLX_VISUAL_ID, &nId);
            if (VisualID(nId) == nVisual)
                config = pConfigs[i];
        }
        m_context = glXCreateNewContext(pDisplay, config, GLX_RGBA_TYPE, nullptr, True);
        // Frees only the array; the config handle copied out of it has already served its purpose.
        XFree(pConfigs);
    }
    ~BareLoop()
    {
        // The display must still be open here, so the object has to go before XCloseDisplay.
        if (m_context)
            glXDestroyContext(m_pDisplay, m_context);
    }
    bool IsValid() const { return m_context != nullptr; }
    // Does the one-time work outside the timed run: allocates the texture storage without data, so
    // that Draw only refreshes it. Each Begin needs an End, which deletes the texture.
    void Begin(GLenum nFormat)
    {
        glXMakeContextCurrent(m_pDisplay, m_window, m_window, m_context);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(nFormat), kWidth, kHeight, 0, nFormat, GL_UNSIGNED_BYTE, nullptr);
        // Matches the unpadded rows of MakeFrames. It is context state, so it still holds when
        // Draw binds the context again.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glViewport(0, 0, kWidth, kHeight);
        glXMakeContextCurrent(m_pDisplay, None, None, nullptr);
    }
    void Draw(const unsigned char* pData, GLenum nFormat)
    {
        glXMakeContextCurrent(m_pDisplay, m_window, m_window, m_context);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, nFormat, GL_UNSIGNED_BYTE, pData);
        glBegin(GL_QUADS);
        // The first uploaded row has t = 0 and goes to the top edge, y = 1, so the image stands
        // upright.
        glTexCoord2f(0, 0);
        glVertex2f(-1, 1);
        glTexCoord2f(1, 0);
        glVertex2f(1, 1);
        glTexCoord2f(1, 1);
        glVertex2f(1, -1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, -1);
        glEnd();
        glXSwapBuffers(m_pDisplay, m_window);
        glXMakeContextCurrent(m_pDisplay, None, None, nullptr);
    }
    void End()
    {
        // Deleting a texture needs its context current, and Draw has released it.
        glXMakeContextCurrent(m_pDisplay, m_window, m_window, m_context);
        glDeleteTextures(1, &m_texture);
        glXMakeContextCurrent(m_pDisplay, None, None, nullptr);
    }

private:
    Display* m_pDisplay;
    Window m_window;
    GLXContext m_context = nullptr;
    GLuint m_texture = 0;
};

} // namespace

// Fails on setup errors or failed frames only; a low ratio does not change the exit status.
int main()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "bench_render: no X display (run under xvfb-run with GLX)\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(pDisplay, window);
    // Waits until the server has handled the requests, because the render library is given just
    // the window's ID, not this connection.
    XSync(pDisplay, False);
    void* hWnd = reinterpret_cast<void*>(uintptr_t(window));

    struct Case
    {
        const char* szName;
        tagSRPixelFormat eFormat;
        int nBytesPerPixel;
        GLenum nGLFormat;
    };
    // The byte count must fit both formats of its row, as it sizes the buffers that both sides
    // read.
    const Case cases[] = {
        {"mono8 1920x1080 (upload + YUV program)", SR_PIXEL_FORMAT_MONO8, 1, GL_LUMINANCE},
        {"rgb8 1920x1080 (upload + fixed-function quad)", SR_PIXEL_FORMAT_RGB, 3, GL_RGB},
    };
    std::printf("%-48s %12s %12s %8s\n", "case", "ours fps", "bare fps", "ratio");
    int nStatus = 0;
    for (const Case& c : cases) {
        const std::vector<std::vector<unsigned char>> frames = MakeFrames(c.nBytesPerPixel);

        void* h = SR_CreateHandle();
        SR_Init(h, c.eFormat, SR_RENDER_ENGINE_DEFAULT, 1);
        if (!SR_AddSubPort(h, hWnd, 0, SR_EFFECT_NORMAL)) {
            std::fprintf(stderr, "bench_render: SR_AddSubPort failed\n");
            return 1;
        }
        BareLoop bare(pDisplay, window);
        if (!bare.IsValid()) {
            std::fprintf(stderr, "bench_render: no GLX context for the reference\n");
            return 1;
        }
        unsigned nFailures = 0;
        // A failed update skips the display and counts once. Warm-up frames count too.
        auto oursFrame = [&](int i) {
            unsigned char* pData = const_cast<unsigned char*>(frames[size_t(i) % frames.size()].data());
            if (SR_UpdateFrameData(h, pData, kWidth, kHeight, nullptr) != 1 || SR_Display(h, 0, hWnd) != 1)
                ++nFailures;
        };
        auto bareFrame = [&](int i) { bare.Draw(frames[size_t(i) % frames.size()].data(), c.nGLFormat); };
        // Warm both up, then alternate timed runs so that load from other
        // processes on the machine hits both alike.
        for (int i = 0; i < kWarmUp; ++i)
            oursFrame(i);
        bare.Begin(c.nGLFormat);
        for (int i = 0; i < kWarmUp; ++i)
            bareFrame(i);
        bare.End();
        std::vector<double> oursRuns, bareRuns, ratios;
        for (int run = 0; run < kRuns; ++run) {
            oursRuns.push_back(RunFps(oursFrame));
            // Begin and End stay outside RunFps, so making and deleting the texture is not timed.
            bare.Begin(c.nGLFormat);
            bareRuns.push_back(RunFps(bareFrame));
            bare.End();
            // Pairs neighbouring runs: 90 against 100 fps gives 0.90. The printed median of these
            // can differ from the quotient of the two printed medians.
            ratios.push_back(oursRuns.back() / bareRuns.back());
        }
        // Released before the next case attaches a new handle to the same window.
        SR_DestroyHandle(h);
        const double ours = Median(oursRuns);
        const double reference = Median(bareRuns);
        const double ratio = Median(ratios);

        std::printf("%-48s %12.1f %12.1f %8.2f\n", c.szName, ours, reference, ratio);
        if (nFailures) {
            std::fprintf(stderr, "bench_render: %u frames failed\n", nFailures);
            nStatus = 1;
        }
    }
    XDestroyWindow(pDisplay, window);
    XCloseDisplay(pDisplay);
    return nStatus;
}
