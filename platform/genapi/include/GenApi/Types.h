/*
 * Enumerations and list types of the GenApi-style node access.
 *
 * Threads: plain types, no shared state.
 */
#ifndef GENAPI_TYPES_H
#define GENAPI_TYPES_H

#include <GenICam.h>

#include <cstdint>
#include <vector>

namespace GenApi_3_0 {

// Access mode of a node. The numbers are stored and compared by callers.
// Its underlying type is fixed so that a header which only passes a mode
// along can declare the enumeration without including this file.
typedef enum _EAccessMode : int {
    NI = 0,                     // not implemented
    NA = 1,                     // not available
    WO = 2,                     // write only
    RO = 3,                     // read only
    RW = 4,                     // read and write
    _UndefinedAccesMode = 5,
    _CycleDetectAccesMode = 6
} EAccessMode;

typedef enum _EVisibility {
    Beginner = 0,
    Expert = 1,
    Guru = 2,
    Invisible = 3,
    _UndefinedVisibility = 99
} EVisibility;

typedef enum _ERepresentation {
    Linear = 0,
    Logarithmic = 1,
    Boolean = 2,
    PureNumber = 3,
    HexNumber = 4,
    IPV4Address = 5,
    MACAddress = 6,
    _UndefinedRepresentation = 7
} ERepresentation;

typedef enum _EDisplayNotation {
    fnAutomatic = 0,
    fnFixed = 1,
    fnScientific = 2,
    _UndefinedEDisplayNotation = 3
} EDisplayNotation;

// The interface a node is principally used through.
typedef enum _EInterfaceType {
    intfIValue = 0,
    intfIBase = 1,
    intfIInteger = 2,
    intfIBoolean = 3,
    intfICommand = 4,
    intfIFloat = 5,
    intfIString = 6,
    intfIRegister = 7,
    intfICategory = 8,
    intfIEnumeration = 9,
    intfIEnumEntry = 10,
    intfIPort = 11
} EInterfaceType;

// How a camera description buffer is to be read.
typedef enum _ECameraDescriptionFileContentType {
    ContentType_Auto = 0,       // XML or zipped XML, told apart by the content
    ContentType_Xml = 1,
    ContentType_ZippedXml = 2
} ECameraDescriptionFileContentType;

// Preprocessed-description cache use. This layer keeps no such cache; the
// value is accepted and has no effect.
typedef enum _ECacheUsage {
    CacheUsage_Automatic = 0,
    CacheUsage_Ignore = 1,
    CacheUsage_ForceWrite = 2,
    CacheUsage_ForceRead = 3
} ECacheUsage_t;

class INode;
class IValue;

typedef std::vector<INode *> NodeList_t;
typedef std::vector<IValue *> FeatureList_t;
typedef GenICam_3_0::gcstring_vector StringList_t;

// Helpers over access modes, as used before reads and writes.
inline bool IsReadable(EAccessMode AccessMode) { return AccessMode == RO || AccessMode == RW; }
inline bool IsWritable(EAccessMode AccessMode) { return AccessMode == WO || AccessMode == RW; }
inline bool IsImplemented(EAccessMode AccessMode) { return AccessMode != NI; }
inline bool IsAvailable(EAccessMode AccessMode) { return AccessMode != NI && AccessMode != NA; }

} // namespace GenApi_3_0

#endif
