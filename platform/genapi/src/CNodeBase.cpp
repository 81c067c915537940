/*
 * Supplies what the typed nodes share: names and descriptive texts, the node map's lock, and the
 * access checks made before a value is read or written. ComputeAccessMode combines the
 * implemented, available and locked states with the interpreter's access mode; GetAccessMode
 * returns the result, while CheckReadable and CheckWritable turn an unsuitable one into an
 * exception. The two checks and RequireDevice take no lock themselves, so callers should already
 * hold it.
 */
#include "internal/CNodeBase.h"

#include "internal/CNodeMap.h"
#include "internal/ErrorUtil.h"

namespace GenApi_3_0 {
namespace Internal {

using GenICam_3_0::gcstring;

// The interpreter's node is kept as a bare pointer without taking a reference. It stays valid
// because CNodeMap destroys its wrappers before it releases the interpreter.
CNodeBase::CNodeBase(const CNodeMap &map, ArvGcFeatureNode *node) : m_map(map), m_node(node) {}

CLock &CNodeBase::Lock() const { return m_map.GetLock(); }

const char *CNodeBase::Name() const
{
    const char *name = arv_gc_feature_node_get_name(m_node);
    return name ? name : "";
}

gcstring CNodeBase::GetName(bool FullQualified) const
{
    AutoLock lock(Lock());
    if (!FullQualified)
        return Name();
    // The prefix tells the name spaces apart: a standard node "Gain" becomes "Std::Gain", one from
    // another name space "Cust::Gain".
    const bool standard = arv_gc_feature_node_get_name_space(m_node) == ARV_GC_NAME_SPACE_STANDARD;
    return gcstring(standard ? "Std::" : "Cust::") + Name();
}

gcstring CNodeBase::GetDisplayName() const
{
    AutoLock lock(Lock());
    const char *text = arv_gc_feature_node_get_display_name(m_node);
    // A missing or empty display name falls back to the node name.
    return text && *text ? text : Name();
}

gcstring CNodeBase::GetToolTip() const
{
    AutoLock lock(Lock());
    return arv_gc_feature_node_get_tooltip(m_node);
}

gcstring CNodeBase::GetDescription() const
{
    AutoLock lock(Lock());
    return arv_gc_feature_node_get_description(m_node);
}

EVisibility CNodeBase::GetVisibility() const
{
    AutoLock lock(Lock());
    switch (arv_gc_feature_node_get_visibility(m_node)) {
    case ARV_GC_VISIBILITY_INVISIBLE: return Invisible;
    case ARV_GC_VISIBILITY_GURU: return Guru;
    case ARV_GC_VISIBILITY_EXPERT: return Expert;
    case ARV_GC_VISIBILITY_BEGINNER: return Beginner;
    default: return _UndefinedVisibility;
    }
}

INodeMap *CNodeBase::GetNodeMap() const { return const_cast<CNodeMap *>(&m_map); }

void CNodeBase::RequireDevice() const
{
    // Tested first because the interpreter follows references recursively, once per link, and
    // would not come to an end on a cycle.
    if (m_map.IsCyclic(m_node))
        GENAPI_THROW(PropertyException, "Feature '%s' depends on itself through its references, or on too long a chain of them", Name());
    m_map.RequireDevice(Name());
}

EAccessMode CNodeBase::ComputeAccessMode(bool *pLocked) const
{
    *pLocked = false;
    // A cycle is returned as a mode here, before RequireDevice would throw for it, so
    // GetAccessMode can report such a node without an exception.
    if (m_map.IsCyclic(m_node))
        return _CycleDetectAccesMode;
    RequireDevice();
    GError *error = nullptr;
    const bool implemented = arv_gc_feature_node_is_implemented(m_node, &error);
    GENAPI_CHECK_GERROR(error, Name());
    // Each state is asked for only if the one before it holds, so an unimplemented node returns NI
    // without its availability or lock being evaluated.
    if (!implemented)
        return NI;
    const bool available = arv_gc_feature_node_is_available(m_node, &error);
    GENAPI_CHECK_GERROR(error, Name());
    if (!available)
        return NA;
    const bool locked = arv_gc_feature_node_is_locked(m_node, &error);
    GENAPI_CHECK_GERROR(error, Name());

    EAccessMode mode;
    switch (arv_gc_feature_node_get_actual_access_mode(m_node)) {
    case ARV_GC_ACCESS_MODE_RO: mode = RO; break;
    case ARV_GC_ACCESS_MODE_WO: mode = WO; break;
    default: mode = RW; break;
    }
    // A locked node keeps what it can be read for and loses what it can be
    // written for.
    if (locked) {
        *pLocked = true;
        // RW becomes RO and WO becomes NA, while RO stays as it is. The flag is set in all three
        // cases, so callers can tell a lock from a permanent limit.
        if (mode == RW)
            mode = RO;
        else if (mode == WO)
            mode = NA;
    }
    return mode;
}

EAccessMode CNodeBase::GetAccessMode() const
{
    AutoLock lock(Lock());
    bool locked = false;
    return ComputeAccessMode(&locked);
}

void CNodeBase::CheckReadable() const
{
    bool locked = false;
    // The lock flag is not used for reading: a locked write-only node arrives as NA and is
    // reported as not available.
    switch (ComputeAccessMode(&locked)) {
    case NI: GENAPI_THROW(AccessException, "Feature '%s' is not implemented", Name());
    case NA: GENAPI_THROW(AccessException, "Feature '%s' is not available", Name());
    case WO: GENAPI_THROW(AccessException, "Feature '%s' is write only", Name());
    case _CycleDetectAccesMode:
    case _UndefinedAccesMode: GENAPI_THROW(AccessException, "Feature '%s' has no valid access mode", Name());
    default: return;
    }
}

void CNodeBase::CheckWritable() const
{
    bool locked = false;
    switch (ComputeAccessMode(&locked)) {
    case NI: GENAPI_THROW(AccessException, "Feature '%s' is not implemented", Name());
    case NA:
        // NA with the flag set is a write-only node reduced by its lock, so the message names the
        // lock rather than availability.
        if (locked)
            GENAPI_THROW(AccessException, "Feature '%s' is locked", Name());
        GENAPI_THROW(AccessException, "Feature '%s' is not available", Name());
    case RO:
        // Covers an RW node reduced to RO by its lock, and also a read-only node that is locked as
        // well.
        if (locked)
            GENAPI_THROW(AccessException, "Feature '%s' is locked", Name());
        GENAPI_THROW(AccessException, "Feature '%s' is read only", Name());
    case _CycleDetectAccesMode:
    case _UndefinedAccesMode: GENAPI_THROW(AccessException, "Feature '%s' has no valid access mode", Name());
    default: return;
    }
}

} // namespace Internal
} // namespace GenApi_3_0
