#include "internal/CNodeMap.h"

#include "internal/CBooleanNode.h"
#include "internal/CCommandNode.h"
#include "internal/CEnumerationNode.h"
#include "internal/CFloatNode.h"
#include "internal/CIntegerNode.h"
#include "internal/CPlainNode.h"
#include "internal/CRegisterNode.h"
#include "internal/CStringRegNode.h"
#include "internal/ErrorUtil.h"

#include <algorithm>

namespace GenApi_3_0 {
namespace Internal {

using GenICam_3_0::gcstring;

namespace {

// The wrapper matching the interfaces the interpreter's node implements.
// An enumeration also implements the interpreter's integer interface, and
// a StringReg its register interface, so the order of the tests matters.
std::unique_ptr<CNodeBase> CreateNode(const CNodeMap &map, ArvGcFeatureNode *node)
{
    if (ARV_IS_GC_ENUMERATION(node))
        return std::unique_ptr<CNodeBase>(new CEnumerationNode(map, node));
    if (ARV_IS_GC_BOOLEAN(node))
        return std::unique_ptr<CNodeBase>(new CBooleanNode(map, node));
    if (ARV_IS_GC_COMMAND(node))
        return std::unique_ptr<CNodeBase>(new CCommandNode(map, node));
    if (ARV_IS_GC_STRING(node) && ARV_IS_GC_REGISTER(node))
        return std::unique_ptr<CNodeBase>(new CStringRegNode(map, node));
    if (ARV_IS_GC_STRING(node))
        return std::unique_ptr<CNodeBase>(new CStringNode(map, node));
    if (ARV_IS_GC_INTEGER(node))
        return std::unique_ptr<CNodeBase>(new CIntegerNode(map, node));
    if (ARV_IS_GC_FLOAT(node))
        return std::unique_ptr<CNodeBase>(new CFloatNode(map, node));
    if (ARV_IS_GC_REGISTER(node))
        return std::unique_ptr<CNodeBase>(new CRegisterNode(map, node));
    if (ARV_IS_GC_CATEGORY(node))
        return std::unique_ptr<CNodeBase>(new CPlainNode(map, node, intfICategory));
    if (ARV_IS_GC_PORT(node))
        return std::unique_ptr<CNodeBase>(new CPlainNode(map, node, intfIPort));
    return std::unique_ptr<CNodeBase>(new CPlainNode(map, node, intfIBase));
}

} // namespace

CNodeMap::CNodeMap(std::string xml, const gcstring &deviceName) : m_xml(std::move(xml)), m_deviceName(deviceName)
{
    AutoLock lock(m_lock);
    Build(nullptr);
}

CNodeMap::~CNodeMap()
{
    AutoLock lock(m_lock);
    m_byName.clear();
    m_nodes.clear();
    if (m_gc)
        g_object_unref(m_gc);
    ReleaseDevice();
}

void CNodeMap::ReleaseDevice() const
{
    if (m_device)
        g_object_remove_weak_pointer(G_OBJECT(m_device), reinterpret_cast<gpointer *>(&m_device));
    m_device = nullptr;
}

void CNodeMap::Build(ArvDevice *device) const
{
    ArvGc *gc = arv_gc_new(device, m_xml.data(), m_xml.size());
    if (!gc)
        GENAPI_THROW(InvalidArgumentException, "Device '%s': the camera description is no GenICam XML",
                     m_deviceName.c_str());
    ArvDomElement *root = arv_dom_document_get_document_element(ARV_DOM_DOCUMENT(gc));
    if (!root || g_strcmp0(arv_dom_node_get_node_name(ARV_DOM_NODE(root)), "RegisterDescription") != 0) {
        g_object_unref(gc);
        GENAPI_THROW(InvalidArgumentException, "Device '%s': the camera description has no RegisterDescription",
                     m_deviceName.c_str());
    }
    // Every read reaches the device, and values the description does not
    // allow are refused before they reach it.
    arv_gc_set_register_cache_policy(gc, ARV_REGISTER_CACHE_POLICY_DISABLE);
    arv_gc_set_range_check_policy(gc, ARV_RANGE_CHECK_POLICY_ENABLE);
    arv_gc_set_access_check_policy(gc, ARV_ACCESS_CHECK_POLICY_ENABLE);

    m_byName.clear();
    m_nodes.clear();
    if (m_gc)
        g_object_unref(m_gc);
    m_gc = gc;
    Index(ARV_DOM_NODE(root));
    FindCycles(ARV_DOM_NODE(root));
}

// Names come from the description's own structure, not from the
// interpreter's name table: there an enumeration entry named like a
// feature ("Gain" as an entry of a selector) would hide the feature.
// Features nest in groups and in StructReg nodes (StructEntry); the
// entries of an enumeration are reached through the enumeration.
void CNodeMap::Index(ArvDomNode *parent) const
{
    for (ArvDomNode *child = arv_dom_node_get_first_child(parent); child; child = arv_dom_node_get_next_sibling(child)) {
        if (!ARV_IS_GC_FEATURE_NODE(child) || ARV_IS_GC_ENUMERATION(child) || ARV_IS_GC_ENUM_ENTRY(child)) {
            if (ARV_IS_GC_ENUMERATION(child))
                Add(ARV_GC_FEATURE_NODE(child));
            continue;
        }
        Add(ARV_GC_FEATURE_NODE(child));
        Index(child);
    }
}

void CNodeMap::Add(ArvGcFeatureNode *feature) const
{
    const char *name = arv_gc_feature_node_get_name(feature);
    if (!name || !*name)
        return;
    m_nodes.push_back(CreateNode(*this, feature));
    m_byName[name] = m_nodes.back().get();
}

namespace {

typedef std::map<ArvGcFeatureNode *, std::vector<ArvGcFeatureNode *>> Graph;

bool IsEvaluationReference(ArvGcPropertyNodeType type)
{
    switch (type) {
    case ARV_GC_PROPERTY_NODE_TYPE_P_UNKNONW:
    case ARV_GC_PROPERTY_NODE_TYPE_P_FEATURE:
    case ARV_GC_PROPERTY_NODE_TYPE_P_SELECTED:
    case ARV_GC_PROPERTY_NODE_TYPE_P_PORT:
    case ARV_GC_PROPERTY_NODE_TYPE_P_INVALIDATOR:
        // Listings and notifications: following them evaluates nothing. A
        // selector and its selected feature refer to each other this way.
        return false;
    default:
        return type >= ARV_GC_PROPERTY_NODE_TYPE_P_UNKNONW;
    }
}

// Every feature node below parent (entries included) with the nodes its
// evaluation reads.
void CollectReferences(ArvDomNode *parent, ArvGcFeatureNode *owner, Graph &graph)
{
    for (ArvDomNode *child = arv_dom_node_get_first_child(parent); child; child = arv_dom_node_get_next_sibling(child)) {
        if (ARV_IS_GC_FEATURE_NODE(child)) {
            ArvGcFeatureNode *feature = ARV_GC_FEATURE_NODE(child);
            std::vector<ArvGcFeatureNode *> &edges = graph[feature];
            // A StructEntry is read through the register that holds it.
            if (owner && ARV_IS_GC_STRUCT_ENTRY_NODE(child))
                edges.push_back(owner);
            CollectReferences(child, feature, graph);
        } else if (ARV_IS_GC_PROPERTY_NODE(child) && owner) {
            ArvGcPropertyNode *property = ARV_GC_PROPERTY_NODE(child);
            if (!IsEvaluationReference(arv_gc_property_node_get_node_type(property)))
                continue;
            ArvGcNode *linked = arv_gc_property_node_get_linked_node(property);
            if (linked && ARV_IS_GC_FEATURE_NODE(linked))
                graph[owner].push_back(ARV_GC_FEATURE_NODE(linked));
        } else {
            CollectReferences(child, owner, graph);
        }
    }
}

enum VisitState { Unvisited, OnPath, Clean, Cyclic };

// Links of references the interpreter may follow from one node; it
// recurses once per link.
const int kMaxReferenceChain = 1024;

// Marks every node reachable from start: Cyclic when a cycle, or a chain of
// more than kMaxReferenceChain links, can be reached from it, else Clean.
// Depth first with its own stack, so a long reference chain cannot exhaust
// the thread's.
void Visit(ArvGcFeatureNode *start, const Graph &graph, std::map<ArvGcFeatureNode *, VisitState> &state,
           std::map<ArvGcFeatureNode *, int> &links)
{
    struct Frame {
        ArvGcFeatureNode *node;
        const std::vector<ArvGcFeatureNode *> *edges;
        size_t next;
        bool cyclic;
        int links; // the longest chain below the node
    };
    static const std::vector<ArvGcFeatureNode *> none;
    auto open = [&graph, &state](ArvGcFeatureNode *node) {
        state[node] = OnPath;
        auto it = graph.find(node);
        return Frame{node, it == graph.end() ? &none : &it->second, 0, false, 0};
    };
    std::vector<Frame> stack{open(start)};
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.edges->size()) {
            const Frame done = top;
            stack.pop_back();
            const bool cyclic = done.cyclic || done.links > kMaxReferenceChain;
            state[done.node] = cyclic ? Cyclic : Clean;
            links[done.node] = done.links;
            if (!stack.empty()) {
                stack.back().cyclic = stack.back().cyclic || cyclic;
                stack.back().links = std::max(stack.back().links, done.links + 1);
            }
            continue;
        }
        ArvGcFeatureNode *next = (*top.edges)[top.next++];
        auto found = state.find(next);
        const VisitState nextState = found == state.end() ? Unvisited : found->second;
        if (nextState == OnPath || nextState == Cyclic)
            top.cyclic = true;
        else if (nextState == Clean)
            top.links = std::max(top.links, links[next] + 1);
        else
            stack.push_back(open(next));
    }
}

} // namespace

void CNodeMap::FindCycles(ArvDomNode *root) const
{
    Graph graph;
    CollectReferences(root, nullptr, graph);
    std::map<ArvGcFeatureNode *, VisitState> state;
    std::map<ArvGcFeatureNode *, int> links;
    m_cyclic.clear();
    for (const auto &entry : graph) {
        if (!state.count(entry.first))
            Visit(entry.first, graph, state, links);
    }
    for (const auto &entry : state) {
        if (entry.second == Cyclic)
            m_cyclic.insert(entry.first);
    }
}

INode *CNodeMap::GetNode(const gcstring &Name) const
{
    AutoLock lock(m_lock);
    auto it = m_byName.find(Name.toStdString());
    return it == m_byName.end() ? nullptr : it->second;
}

void CNodeMap::GetNodes(NodeList_t &Nodes) const
{
    AutoLock lock(m_lock);
    Nodes.clear();
    for (const auto &node : m_nodes)
        Nodes.push_back(node.get());
}

bool CNodeMap::Connect(IPort *pPort, const gcstring &) const { return Connect(pPort); }

bool CNodeMap::Connect(IPort *pPort) const
{
    if (!pPort)
        return false;
    ArvDevice *device = reinterpret_cast<ArvDevice *>(pPort);
    if (!ARV_IS_DEVICE(device))
        GENAPI_THROW(InvalidArgumentException, "Device '%s': the port is no device", m_deviceName.c_str());
    AutoLock lock(m_lock);
    Build(device);
    ReleaseDevice();
    // Weak: the SDK owns the device. Once it is released, every value call
    // fails with an exception instead of reaching freed memory.
    m_device = device;
    g_object_add_weak_pointer(G_OBJECT(m_device), reinterpret_cast<gpointer *>(&m_device));
    return true;
}

void CNodeMap::RequireDevice(const char *featureName) const
{
    if (!m_device)
        GENAPI_THROW(LogicalErrorException, "Feature '%s': the node map is not connected to a device",
                     featureName ? featureName : "?");
}

} // namespace Internal
} // namespace GenApi_3_0
