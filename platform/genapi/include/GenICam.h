/*
 * GenICam base types of the node access layer: gcstring and the
 * exceptions. GenICam:: is the short name of the versioned namespace.
 *
 * Threads: see the included headers; nothing here is shared state.
 */
#ifndef GENICAM_H
#define GENICAM_H

#include <GenICam/GenericException.h>
#include <GenICam/gcstring.h>

namespace GenICam = GenICam_3_0;

#endif
