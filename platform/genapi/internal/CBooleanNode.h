/*
 * CBooleanNode: IBoolean over a Boolean node.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CBOOLEANNODE_H
#define GENAPI_INTERNAL_CBOOLEANNODE_H

#include "internal/CValueNode.h"

#include <GenApi/IBoolean.h>

namespace GenApi_3_0 {
namespace Internal {

class CBooleanNode : public CValueNode<IBoolean> {
public:
    using CValueNode<IBoolean>::CValueNode;

    EInterfaceType GetPrincipalInterfaceType() const override { return intfIBoolean; }
    void SetValue(bool Value, bool Verify = true) override;
    bool GetValue(bool Verify = false, bool IgnoreCache = false) const override;
    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
