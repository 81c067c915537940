// What the "Add Remote Camera" dialog needs from the window it is opened
// over: a way to register a camera reached by address. The central window
// provides it; the device tree owns the interface, so that the tree does
// not depend on the window that holds it.
#ifndef QREMOTECAMERAREGISTRAR_H
#define QREMOTECAMERAREGISTRAR_H

#include <QString>

class QRemoteCameraRegistrar
{
public:
    // Registers a GigE camera reached at strIP (a dotted quad) and returns
    // its new id; -1 when the device cannot be read there, 0 when something
    // needed to register it is missing.
    virtual long AddCamera(QString strIP) = 0;

protected:
    ~QRemoteCameraRegistrar() = default;
};

#endif
