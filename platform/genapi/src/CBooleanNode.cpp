/*
 * Reads and writes a Boolean feature under the node map's lock, checking the access mode before
 * the interpreter is called; text input ends in the same SetValue as a direct write.
 */
#include "internal/CBooleanNode.h"

namespace GenApi_3_0 {
namespace Internal {

bool CBooleanNode::GetValue(bool, bool) const
{
    AutoLock lock(Lock());
    CheckReadable();
    GError *error = nullptr;
    const bool value = arv_gc_boolean_get_value(ARV_GC_BOOLEAN(ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

void CBooleanNode::SetValue(bool Value, bool)
{
    AutoLock lock(Lock());
    CheckWritable();
    GError *error = nullptr;
    arv_gc_boolean_set_value(ARV_GC_BOOLEAN(ArvNode()), Value, &error);
    GENAPI_CHECK_GERROR(error, Name());
}

void CBooleanNode::FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify)
{
    const char *text = ValueStr.c_str();
    // "TRUE" in any letter case and "1" count as true. An empty text, "2" or " true" matches
    // neither pair and throws before any write.
    if (g_ascii_strcasecmp(text, "true") == 0 || g_strcmp0(text, "1") == 0)
        SetValue(true, Verify);
    else if (g_ascii_strcasecmp(text, "false") == 0 || g_strcmp0(text, "0") == 0)
        SetValue(false, Verify);
    else
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': '%s' is no Boolean value", Name(), text);
}

} // namespace Internal
} // namespace GenApi_3_0
