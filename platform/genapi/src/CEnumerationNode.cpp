/*
 * Translates between an enumeration's integer on the device and its named entries. The entry
 * wrappers are created once, in the constructor, and both lookups walk that list, by name or by
 * value. Text input is resolved to an entry and then goes through SetIntValue, which checks access
 * and availability. Methods call each other while holding the node map's lock, so that lock has to
 * be recursive.
 */
#include "internal/CEnumerationNode.h"

#include <cinttypes>

namespace GenApi_3_0 {
namespace Internal {

using GenICam_3_0::gcstring;

CEnumerationNode::CEnumerationNode(const CNodeMap &map, ArvGcFeatureNode *node) : CValueNode<IEnumeration>(map, node)
{
    // In description order: the interpreter's own entry list is reversed.
    for (ArvDomNode *child = arv_dom_node_get_first_child(ARV_DOM_NODE(node)); child;
         child = arv_dom_node_get_next_sibling(child)) {
        if (ARV_IS_GC_ENUM_ENTRY(child))
            m_entries.emplace_back(new CEnumEntryNode(map, ARV_GC_FEATURE_NODE(child)));
    }
}

void CEnumerationNode::GetSymbolics(StringList_t &Symbolics)
{
    AutoLock lock(Lock());
    Symbolics.clear();
    for (const auto &entry : m_entries) {
        // Unavailable entries are left out here, while GetEntries lists them all, so the two
        // results can differ in length.
        if (IsAvailable(entry->GetAccessMode()))
            Symbolics.push_back(entry->GetSymbolic());
    }
}

void CEnumerationNode::GetEntries(NodeList_t &Entries)
{
    AutoLock lock(Lock());
    Entries.clear();
    // The node keeps ownership. These pointers end with it, which happens when CNodeMap::Build
    // replaces the nodes during Connect.
    for (const auto &entry : m_entries)
        Entries.push_back(entry.get());
}

int64_t CEnumerationNode::GetIntValue(bool, bool)
{
    AutoLock lock(Lock());
    CheckReadable();
    GError *error = nullptr;
    const int64_t value = arv_gc_enumeration_get_int_value(ARV_GC_ENUMERATION(ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

void CEnumerationNode::SetIntValue(int64_t Value, bool)
{
    AutoLock lock(Lock());
    CheckWritable();
    // A number without an entry is refused, and so is one whose entry is unavailable; in both
    // cases nothing is written.
    IEnumEntry *entry = GetEntry(Value);
    if (!entry)
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': no entry has the value %" PRId64, Name(), Value);
    if (!IsAvailable(entry->GetAccessMode()))
        GENAPI_THROW(AccessException, "Feature '%s': entry '%s' is not available", Name(),
                     entry->GetSymbolic().c_str());
    GError *error = nullptr;
    arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(ArvNode()), Value, &error);
    GENAPI_CHECK_GERROR(error, Name());
}

IEnumEntry *CEnumerationNode::GetEntryByName(const gcstring &Symbolic)
{
    AutoLock lock(Lock());
    for (const auto &entry : m_entries) {
        if (entry->GetSymbolic() == Symbolic)
            return entry.get();
    }
    return nullptr;
}

IEnumEntry *CEnumerationNode::GetEntry(int64_t IntValue)
{
    AutoLock lock(Lock());
    for (const auto &entry : m_entries) {
        // If two entries share a value, the first in description order wins. Values are read one
        // after another, so a failed read ends the search with an exception.
        if (entry->GetValue() == IntValue)
            return entry.get();
    }
    return nullptr;
}

IEnumEntry *CEnumerationNode::GetCurrentEntry(bool Verify, bool IgnoreCache)
{
    AutoLock lock(Lock());
    // Gives null when the device reports a number that no entry has; ToString throws in that case.
    return GetEntry(GetIntValue(Verify, IgnoreCache));
}

gcstring CEnumerationNode::ToString(bool Verify, bool IgnoreCache)
{
    AutoLock lock(Lock());
    const int64_t value = GetIntValue(Verify, IgnoreCache);
    IEnumEntry *entry = GetEntry(value);
    if (!entry)
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': the device value %" PRId64 " has no entry", Name(),
                     value);
    return entry->GetSymbolic();
}

void CEnumerationNode::FromString(const gcstring &ValueStr, bool Verify)
{
    AutoLock lock(Lock());
    IEnumEntry *entry = GetEntryByName(ValueStr);
    if (!entry)
        GENAPI_THROW(InvalidArgumentException, "Feature '%s' has no entry '%s'", Name(), ValueStr.c_str());
    SetIntValue(entry->GetValue(), Verify);
}

} // namespace Internal
} // namespace GenApi_3_0
