/*
 * CPlainNode: a node used only through INode (Category, Port and the
 * other kinds without a value interface).
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CPLAINNODE_H
#define GENAPI_INTERNAL_CPLAINNODE_H

#include "internal/CNodeBase.h"

namespace GenApi_3_0 {
namespace Internal {

class CPlainNode : public CNodeBase {
public:
    CPlainNode(const CNodeMap &map, ArvGcFeatureNode *node, EInterfaceType type)
        : CNodeBase(map, node), m_type(type) {}

    EInterfaceType GetPrincipalInterfaceType() const override { return m_type; }

private:
    EInterfaceType m_type;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
