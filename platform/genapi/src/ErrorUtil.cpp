/*
 * Turns errors reported through GLib into GenICam exceptions. ThrowIfGError words the message with
 * Format, frees the error, then picks the exception type from the error's domain and code. A null
 * error means success and simply returns.
 */
#include "internal/ErrorUtil.h"

#include <arv.h>

#include <cstdarg>

namespace GenApi_3_0 {
namespace Internal {

std::string Format(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    gchar *text = g_strdup_vprintf(format, args);
    va_end(args);
    std::string result(text ? text : "");
    // g_free accepts null, so a failed format needs no branch and yields an empty string.
    g_free(text);
    return result;
}

// Takes ownership of a non-null error; the caller must not use or free it afterwards.
void ThrowIfGError(GError *error, const char *featureName, const char *sourceFile, unsigned sourceLine)
{
    if (!error)
        return;
    const std::string text = Format("Feature '%s': %s", featureName ? featureName : "?",
                                    error->message ? error->message : "unknown error");
    // Message, domain and code are copied out first, because every path below throws and the error
    // has to be freed before that.
    const GQuark domain = error->domain;
    const gint code = error->code;
    g_error_free(error);

    using namespace GenICam_3_0;
    // Codes are numbered separately in each domain, so a code means nothing until its domain is
    // known.
    if (domain == ARV_GC_ERROR) {
        switch (code) {
        case ARV_GC_ERROR_OUT_OF_RANGE:
            throw OutOfRangeException(text.c_str(), sourceFile, sourceLine);
        case ARV_GC_ERROR_READ_ONLY:
            throw AccessException(text.c_str(), sourceFile, sourceLine);
        case ARV_GC_ERROR_NODE_NOT_FOUND:
        case ARV_GC_ERROR_ENUM_ENTRY_NOT_FOUND:
        case ARV_GC_ERROR_INVALID_LENGTH:
        case ARV_GC_ERROR_SET_FROM_STRING_UNDEFINED:
        case ARV_GC_ERROR_INVALID_SYNTAX:
            throw InvalidArgumentException(text.c_str(), sourceFile, sourceLine);
        case ARV_GC_ERROR_NO_DEVICE_SET:
            throw LogicalErrorException(text.c_str(), sourceFile, sourceLine);
        default:
            throw PropertyException(text.c_str(), sourceFile, sourceLine);
        }
    }
    if (domain == ARV_DEVICE_ERROR && code == ARV_DEVICE_ERROR_TIMEOUT)
        throw TimeoutException(text.c_str(), sourceFile, sourceLine);
    // Transfer failures, refusals by the device, and errors of any other
    // origin.
    throw RuntimeException(text.c_str(), sourceFile, sourceLine);
}

} // namespace Internal
} // namespace GenApi_3_0
