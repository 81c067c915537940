#ifndef CSRXGL_H
#define CSRXGL_H

#include "internal/SRGL.h"

// The GLX side of one sub-port: maps the caller's window, makes a GLX
// context for it on first use, binds and releases it around each spell of
// GL work, swaps the window's buffers and reports its size. All Xlib and
// GLX calls run on the library's shared connection under g_csLock.
class CSRXgl
{
public:
    enum EPath { PATH_NONE = 0, PATH_VISUAL = 1, PATH_FBCONFIG = 2 };

    CSRXgl();
    ~CSRXgl();
    CSRXgl(const CSRXgl&) = delete;
    CSRXgl& operator=(const CSRXgl&) = delete;

    bool SRInit(void* hWnd);
    // bBind 1 makes the context current on this thread (creating it on first
    // use when hWnd is non-null); 0 releases it. Always binds the window the
    // holder was initialised with.
    bool SRMakeCurrent(void* hWnd, unsigned bBind);
    bool SRSwap(void* hWnd);
    bool GetWndResolution(void* hWnd, int* pWidth, int* pHeight);
    bool WndResolutionChange();
    bool SRDeInit();
    bool SRSetVerticalSyncPeriod(unsigned) { return true; }
    // The shared connection once SRInit succeeded, else null.
    Display* GetDisplay() const { return m_pDisplay; }

    // Which context path a server's GLX version takes; a major version of 0
    // counts as 1.4. The effective version is written back.
    static EPath ChooseGLXPath(int* pMajor, int* pMinor);

private:
    bool SetDrawContext(Display* pDisplay);
    bool SetHighGLXContext(Display* pDisplay);
    bool SetLowGLXContext(Display* pDisplay);
    void DestroyContext();
    bool ReadWindowSize(int* pWidth, int* pHeight);

    int m_nGLXMajor;
    int m_nGLXMinor;
    int m_bInitialised;
    Window m_window;
    Display* m_pDisplay;
    GLXContext m_context;
    int m_nWidth;
    int m_nHeight;
    XWindowAttributes m_attributes;
    bool m_bSizeStale;
};

#endif
