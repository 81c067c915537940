#ifndef SRGL_H
#define SRGL_H

// GLEW must come before any other GL header; GLX and Xlib after it.
#include <GL/glew.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#endif
