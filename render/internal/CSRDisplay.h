#ifndef CSRDISPLAY_H
#define CSRDISPLAY_H

#include <X11/Xlib.h>

// The library's one Xlib connection, opened at load from the environment's
// display and closed at unload. All traffic on it runs under g_csLock.
class CSRDisplay
{
public:
    CSRDisplay();
    ~CSRDisplay();
    CSRDisplay(const CSRDisplay&) = delete;
    CSRDisplay& operator=(const CSRDisplay&) = delete;

    // Null when no X server could be reached.
    Display* GetDispaly() const { return m_pDisplay; }

private:
    Display* m_pDisplay;
};

#endif
