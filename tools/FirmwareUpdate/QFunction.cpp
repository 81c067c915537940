/*
 * Turns camera SDK result codes into sentences for the user by two table lookups. The first maps
 * the SDK's unsigned code to a small negative internal code, the second maps that to an English
 * source text, which is translated on return. Callers chain the two, as the upgrade thread does
 * for its error messages. Both lookups have a fallback for unlisted input, and since the tables
 * are constant and the methods static, no call depends on an earlier one.
 */
#include "QFunction.h"

#include <cstdint>

namespace {

// The key is unsigned because 0x80000000 and above do not fit a 32-bit int; brace initialisation
// would reject them as narrowing.
struct SdkCodeRow {
    uint32_t nSdkCode;
    int nErrCode;
};

// The internal code cannot be computed from the SDK code: 0x80000204 gives -104, but 0x80000205
// gives -59 and 0x80000206 gives -56. The keys are distinct, so row order does not affect the
// result. Each internal code used here has a row in kErrTexts; a new one without such a row would
// show only the general failure text.
const SdkCodeRow kSdkCodes[] = {
    {0x80000000u, -50},  {0x80000001u, -51},  {0x80000002u, -52},  {0x80000003u, -53},
    {0x80000004u, -54},  {0x80000006u, -55},  {0x80000007u, -57},  {0x80000008u, -58},
    {0x80000009u, -60},  {0x80000100u, -70},  {0x80000101u, -71},  {0x80000102u, -72},
    {0x80000103u, -73},  {0x80000104u, -74},  {0x80000105u, -75},  {0x80000106u, -76},
    {0x80000107u, -77},  {0x80000108u, -78},  {0x80000200u, -100}, {0x80000201u, -101},
    {0x80000202u, -102}, {0x80000203u, -103}, {0x80000204u, -104}, {0x80000205u, -59},
    {0x80000206u, -56},  {0x80000400u, -130}, {0x80000401u, -131}, {0x80000402u, -132},
    {0x80000403u, -133}, {0x800004FFu, -134},
};

// The text is both the English sentence and the key into the translation catalogue, so rewording
// it loses the translation until the catalogue is updated.
struct ErrTextRow {
    int nErrCode;
    const char* pszText;
};

// QT_TRANSLATE_NOOP marks the texts for the "QFunction" catalogue; they are
// translated when looked up.
const ErrTextRow kErrTexts[] = {
    {-1, QT_TRANSLATE_NOOP("QFunction", "Operation failed.")},
    {-2, QT_TRANSLATE_NOOP("QFunction", "Application memory failed.")},
    {-3, QT_TRANSLATE_NOOP("QFunction", "Startup thread failed.")},
    {-4, QT_TRANSLATE_NOOP("QFunction", "Null pointer return.")},
    {-5, QT_TRANSLATE_NOOP("QFunction", "Failed to create the device.")},
    {-6, QT_TRANSLATE_NOOP("QFunction", "Failed to connect the camera.")},
    {-7, QT_TRANSLATE_NOOP("QFunction", "Failed to get the XML file.")},
    {-8, QT_TRANSLATE_NOOP("QFunction", "Failed to get the frame data.")},
    {-9, QT_TRANSLATE_NOOP("QFunction", "Failed to start capturing.")},
    {-10, QT_TRANSLATE_NOOP("QFunction", "Failed to stop capturing.")},
    {-11, QT_TRANSLATE_NOOP("QFunction", "Failed to get TL proxy.")},
    {-12, QT_TRANSLATE_NOOP("QFunction", "Failed to generate node mapping.")},
    {-13, QT_TRANSLATE_NOOP("QFunction", "Failed to display the image in the specified region of selected window.")},
    {-14, QT_TRANSLATE_NOOP("QFunction", "Failed to get the color.")},
    {-15, QT_TRANSLATE_NOOP("QFunction", "Failed to get the device information.")},
    {-16, QT_TRANSLATE_NOOP("QFunction", "Opening XML file failed.")},
    {-17, QT_TRANSLATE_NOOP("QFunction", "The live view is not enabled.")},
    {-18, QT_TRANSLATE_NOOP("QFunction", "Pixel format is not supported.")},
    {-19, QT_TRANSLATE_NOOP("QFunction", "Saving picture failed.")},
    {-20, QT_TRANSLATE_NOOP("QFunction", "Pixel format is not supported.")},
    {-21, QT_TRANSLATE_NOOP("QFunction", "Failed to create handle of stream media library.")},
    {-22, QT_TRANSLATE_NOOP("QFunction", "The device is unreachable. Please modify its IP address with IP configurator.")},
    {-23, QT_TRANSLATE_NOOP("QFunction", "Please ensure that device is inserted in the USB 3.0 port of the PC.")},
    {-24, QT_TRANSLATE_NOOP("QFunction", "No frame data.")},
    {-25, QT_TRANSLATE_NOOP("QFunction", "HDD full.")},
    {-50, QT_TRANSLATE_NOOP("QFunction", "Incorrect or invalid handle.")},
    {-51, QT_TRANSLATE_NOOP("QFunction", "Not supported.")},
    {-52, QT_TRANSLATE_NOOP("QFunction", "Buffer is full.The resolution is not supported.")},
    {-53, QT_TRANSLATE_NOOP("QFunction", "Calling function error.")},
    {-54, QT_TRANSLATE_NOOP("QFunction", "Incorrect parameters.")},
    {-55, QT_TRANSLATE_NOOP("QFunction", "Failed to get the resource..")},
    {-56, QT_TRANSLATE_NOOP("QFunction", "Network error. Please modify the camera IP address with IP configurator to ensure the camera is reachable.")},
    {-57, QT_TRANSLATE_NOOP("QFunction", "No data.")},
    {-58, QT_TRANSLATE_NOOP("QFunction", "Precondition error or the running environment has changed. Please ensure that the device is not in use.")},
    {-59, QT_TRANSLATE_NOOP("QFunction", "Packet error.")},
    {-60, QT_TRANSLATE_NOOP("QFunction", "Version error. Please ensure the driver version and SDK version match exactly.")},
    {-70, QT_TRANSLATE_NOOP("QFunction", "GenIcam: General error. Please reinstall the driver by double clicking GenICam_VC80_Win32_i86_v2_4_0.exe under the installation directory.")},
    {-71, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Invalid parameter.")},
    {-72, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Parameter is out of range.")},
    {-73, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Attribute error.")},
    {-74, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Running environment error. Please reinstall the driver by double clicking GenICam_VC80_Win32_i86_v2_4_0.exe under the installation directory.")},
    {-75, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Logical error.")},
    {-76, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Access permission error.")},
    {-77, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Timeout.")},
    {-78, QT_TRANSLATE_NOOP("QFunction", "GenIcam: Transforming error.")},
    {-100, QT_TRANSLATE_NOOP("QFunction", "Not supported.")},
    {-101, QT_TRANSLATE_NOOP("QFunction", "Invalid address.")},
    {-102, QT_TRANSLATE_NOOP("QFunction", "The address is read only.")},
    {-103, QT_TRANSLATE_NOOP("QFunction", "Failed to get the permission. The device is in use.")},
    {-104, QT_TRANSLATE_NOOP("QFunction", "Failed to connect the camera. Network error.")},
    {-105, QT_TRANSLATE_NOOP("QFunction", "Failed to connect the camera.Unknown error.")},
    {-130, QT_TRANSLATE_NOOP("QFunction", "Firmware version mismatches during upgrading.")},
    {-131, QT_TRANSLATE_NOOP("QFunction", "Firmware language mismatches during upgrading.")},
    {-132, QT_TRANSLATE_NOOP("QFunction", "Conflicted. The device is in upgrading.")},
    {-133, QT_TRANSLATE_NOOP("QFunction", "Camera internal error during upgrading.")},
    {-134, QT_TRANSLATE_NOOP("QFunction", "Unknown error during upgrading.")},
};

} // namespace

// Scans the table for an exact match. For example, 0x80000004 gives -54, which
// GenerateCameraOperateError turns into "Incorrect parameters."
int QFunction::GenerateJASErrCode(int nSdkCode)
{
    // The SDK code arrives as a negative int; the conversion wraps modulo 2^32, so -2147483644
    // becomes 0x80000004 and can match a row.
    const uint32_t nCode = static_cast<uint32_t>(nSdkCode);
    for (const SdkCodeRow& row : kSdkCodes) {
        if (row.nSdkCode == nCode)
            return row.nErrCode;
    }
    // The text for -105 speaks of a failed connection, so pass only results already known to be
    // failures. The -1 that the upgrade thread returns for null arguments becomes 0xFFFFFFFF and
    // also ends here.
    return -105;
}

// Expects an internal code. A raw SDK code matches no row and yields the general text, so convert
// it with GenerateJASErrCode first. The rows from -1 to -25 are not results of that conversion and
// are reached only by passing such a code directly.
QString QFunction::GenerateCameraOperateError(int nErrCode)
{
    for (const ErrTextRow& row : kErrTexts) {
        // tr looks in the context of this class, which has to be the "QFunction" named in the
        // table's macros; otherwise the English text comes back untranslated.
        if (row.nErrCode == nErrCode)
            return tr(row.pszText);
    }
    // The same literal as in the row for -1, so both use one catalogue entry.
    return tr("Operation failed.");
}
