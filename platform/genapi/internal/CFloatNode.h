/*
 * CFloatNode: IFloat over a Float, FloatReg, SwissKnife or Converter node.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CFLOATNODE_H
#define GENAPI_INTERNAL_CFLOATNODE_H

#include "internal/CValueNode.h"

#include <GenApi/IFloat.h>

namespace GenApi_3_0 {
namespace Internal {

class CFloatNode : public CValueNode<IFloat> {
public:
    using CValueNode<IFloat>::CValueNode;

    EInterfaceType GetPrincipalInterfaceType() const override { return intfIFloat; }
    void SetValue(double Value, bool Verify = true) override;
    double GetValue(bool Verify = false, bool IgnoreCache = false) override;
    double GetMin() override;
    double GetMax() override;
    ERepresentation GetRepresentation() override;
    GenICam_3_0::gcstring GetUnit() const override;
    EDisplayNotation GetDisplayNotation() const override;
    int64_t GetDisplayPrecision() const override;
    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override;

private:
    ArvGcFloat *Float() const { return ARV_GC_FLOAT(ArvNode()); }
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
