// One echo request to an IPv4 address through the system's ping program,
// for the address checks of the main program and the IP configurator: each
// program turns its own entry into a dotted quad and keeps its own texts.
//
// "ping -n -c 1 -W 1 <quad>", the address an argument of its own, never
// through a shell. ping's status 0 means something answered, 1 that nothing
// did; any other status, a ping that cannot start or that ends by a signal
// says nothing about the address.
//
// Threads: any thread; Probe runs for up to about three seconds, so call it
// on a worker.
#ifndef QPINGPROBE_H
#define QPINGPROBE_H

#include <QString>

namespace QPingProbe {

enum Status {
    NoAnswer, // ping ended with status 1, or did not end in time
    Answered, // status 0
    Failed    // not started, killed, or any other status
};

// strQuad must already be a plain dotted quad.
Status Probe(const QString& strQuad);

// The ping program ("ping" unless set); tests point it at a stub so that no
// foreign address is ever pinged.
void SetProgram(const QString& strProgram);

} // namespace QPingProbe

#endif
