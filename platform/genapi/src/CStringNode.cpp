/*
 * Gives string features their value, maximum length and text conversion through the Aravis
 * interpreter. Each access takes the node's lock, checks the node's state and turns a reported
 * error into an exception. ToString and FromString do no locking of their own, as GetValue and
 * SetValue do it.
 */
#include "internal/CStringNode.h"

#include <cinttypes>

namespace GenApi_3_0 {
namespace Internal {

using GenICam_3_0::gcstring;

gcstring CStringNode::GetValue(bool, bool)
{
    AutoLock lock(Lock());
    CheckReadable();
    GError *error = nullptr;
    // The interpreter keeps the text in the node; copy it while locked.
    const char *text = arv_gc_string_get_value(ARV_GC_STRING(ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, Name());
    return text;
}

void CStringNode::SetValue(const gcstring &Value, bool)
{
    AutoLock lock(Lock());
    CheckWritable();
    // GetMaxLength takes the same lock again, so the lock has to be recursive. The limit is
    // checked here so that a long value throws before anything is sent.
    const int64_t max = GetMaxLength();
    if (int64_t(Value.size()) > max)
        GENAPI_THROW(OutOfRangeException, "Feature '%s': %zu characters are more than the maximum %" PRId64, Name(),
                     Value.size(), max);
    GError *error = nullptr;
    arv_gc_string_set_value(ARV_GC_STRING(ArvNode()), Value.c_str(), &error);
    GENAPI_CHECK_GERROR(error, Name());
}

int64_t CStringNode::GetMaxLength()
{
    AutoLock lock(Lock());
    RequireDevice();
    GError *error = nullptr;
    const int64_t max = arv_gc_string_get_max_length(ARV_GC_STRING(ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, Name());
    return max;
}

gcstring CStringNode::ToString(bool Verify, bool IgnoreCache) { return GetValue(Verify, IgnoreCache); }

void CStringNode::FromString(const gcstring &ValueStr, bool Verify) { SetValue(ValueStr, Verify); }

} // namespace Internal
} // namespace GenApi_3_0
