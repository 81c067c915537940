#include "internal/CSRDisplay.h"

CSRDisplay::CSRDisplay() : m_pDisplay(nullptr)
{
    // Any thread may call the library, and the host program has its own X
    // connections; make Xlib thread-aware before the first connection.
    XInitThreads();
    m_pDisplay = XOpenDisplay(nullptr);
}

CSRDisplay::~CSRDisplay()
{
    // No X server at load time leaves a null connection: nothing to close.
    if (m_pDisplay)
        XCloseDisplay(m_pDisplay);
    m_pDisplay = nullptr;
}
