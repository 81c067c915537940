/*
 * CIntegerNode: IInteger over an Integer, IntReg, MaskedIntReg,
 * IntSwissKnife or IntConverter node.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CINTEGERNODE_H
#define GENAPI_INTERNAL_CINTEGERNODE_H

#include "internal/CValueNode.h"

#include <GenApi/IInteger.h>

namespace GenApi_3_0 {
namespace Internal {

class CIntegerNode : public CValueNode<IInteger> {
public:
    CIntegerNode(const CNodeMap &map, ArvGcFeatureNode *node);

    EInterfaceType GetPrincipalInterfaceType() const override { return intfIInteger; }
    void SetValue(int64_t Value, bool Verify = true) override;
    int64_t GetValue(bool Verify = false, bool IgnoreCache = false) override;
    int64_t GetMin() override;
    int64_t GetMax() override;
    int64_t GetInc() override;
    ERepresentation GetRepresentation() override;
    GenICam_3_0::gcstring GetUnit() const override;
    GenICam_3_0::gcstring ToString(bool Verify = false, bool IgnoreCache = false) override;
    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override;

private:
    ArvGcInteger *Integer() const;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
