/*
 * Presents one entry of an enumeration: its text is its own node name, its number comes from the
 * interpreter, and setting it from text throws.
 */
#include "internal/CEnumEntryNode.h"

namespace GenApi_3_0 {
namespace Internal {

int64_t CEnumEntryNode::GetValue()
{
    AutoLock lock(Lock());
    // No access mode is checked, so CEnumerationNode::GetEntry can still match an entry that is
    // currently unavailable.
    RequireDevice();
    GError *error = nullptr;
    const int64_t value = arv_gc_enum_entry_get_value(ARV_GC_ENUM_ENTRY(ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

GenICam_3_0::gcstring CEnumEntryNode::GetSymbolic() const { return GetName(); }

GenICam_3_0::gcstring CEnumEntryNode::ToString(bool, bool) { return GetSymbolic(); }

void CEnumEntryNode::FromString(const GenICam_3_0::gcstring &, bool)
{
    GENAPI_THROW(AccessException, "Feature '%s': an enumeration entry is read only", Name());
}

} // namespace Internal
} // namespace GenApi_3_0
