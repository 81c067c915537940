/*
 * Failure helpers of the node access layer: every failure leaves it as a
 * GenICam exception whose text names the feature. A GError from the
 * GenICam interpreter or the device is turned into one here, in one place.
 *
 * Threads: stateless.
 */
#ifndef GENAPI_INTERNAL_ERRORUTIL_H
#define GENAPI_INTERNAL_ERRORUTIL_H

#include <GenICam.h>

#include <glib.h>

#include <string>

namespace GenApi_3_0 {
namespace Internal {

std::string Format(const char *format, ...) G_GNUC_PRINTF(1, 2);

// Throws the exception matching the error's domain and code, with a text
// naming the feature; frees the error. Does nothing for a null error.
void ThrowIfGError(GError *error, const char *featureName, const char *sourceFile, unsigned sourceLine);

} // namespace Internal
} // namespace GenApi_3_0

#define GENAPI_CHECK_GERROR(error, featureName) \
    ::GenApi_3_0::Internal::ThrowIfGError((error), (featureName), __FILE__, __LINE__)

#define GENAPI_THROW(Kind, ...) \
    throw ::GenICam_3_0::Kind(::GenApi_3_0::Internal::Format(__VA_ARGS__).c_str(), __FILE__, __LINE__)

#endif
