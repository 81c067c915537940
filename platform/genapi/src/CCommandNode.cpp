#include "internal/CCommandNode.h"

namespace GenApi_3_0 {
namespace Internal {

void CCommandNode::Execute(bool)
{
    AutoLock lock(Lock());
    CheckWritable();
    GError *error = nullptr;
    arv_gc_command_execute(ARV_GC_COMMAND(ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, Name());
}

bool CCommandNode::IsDone(bool)
{
    AutoLock lock(Lock());
    RequireDevice();
    const EAccessMode mode = GetAccessMode();
    if (mode == NI || mode == NA)
        GENAPI_THROW(AccessException, "Feature '%s' is not %s", Name(), mode == NI ? "implemented" : "available");

    // The device clears the command's value when it has finished; the
    // interpreter does not offer this, so the value and the command value
    // are read from the node's own properties.
    ArvGcPropertyNode *value = nullptr;
    ArvGcPropertyNode *commandValue = nullptr;
    for (ArvDomNode *child = arv_dom_node_get_first_child(ARV_DOM_NODE(ArvNode())); child;
         child = arv_dom_node_get_next_sibling(child)) {
        if (!ARV_IS_GC_PROPERTY_NODE(child))
            continue;
        ArvGcPropertyNode *property = ARV_GC_PROPERTY_NODE(child);
        switch (arv_gc_property_node_get_node_type(property)) {
        case ARV_GC_PROPERTY_NODE_TYPE_VALUE:
        case ARV_GC_PROPERTY_NODE_TYPE_P_VALUE:
            value = property;
            break;
        case ARV_GC_PROPERTY_NODE_TYPE_COMMAND_VALUE:
        case ARV_GC_PROPERTY_NODE_TYPE_P_COMMAND_VALUE:
            commandValue = property;
            break;
        default:
            break;
        }
    }
    if (!value)
        return true;
    // A value that cannot be read back (a write-only register) gives no
    // sign of completion: such a command counts as done once written.
    ArvGcNode *linked = arv_gc_property_node_get_linked_node(value);
    if (linked && ARV_IS_GC_FEATURE_NODE(linked)) {
        if (arv_gc_feature_node_get_actual_access_mode(ARV_GC_FEATURE_NODE(linked)) == ARV_GC_ACCESS_MODE_WO)
            return true;
    }
    if (mode == WO && !linked)
        return true;

    GError *error = nullptr;
    const gint64 current = arv_gc_property_node_get_int64(value, &error);
    GENAPI_CHECK_GERROR(error, Name());
    gint64 expected = 1;
    if (commandValue) {
        expected = arv_gc_property_node_get_int64(commandValue, &error);
        GENAPI_CHECK_GERROR(error, Name());
    }
    return current != expected;
}

GenICam_3_0::gcstring CCommandNode::ToString(bool, bool)
{
    GENAPI_THROW(LogicalErrorException, "Feature '%s': a command has no text value", Name());
}

void CCommandNode::FromString(const GenICam_3_0::gcstring &, bool)
{
    GENAPI_THROW(LogicalErrorException, "Feature '%s': a command has no text value", Name());
}

} // namespace Internal
} // namespace GenApi_3_0
