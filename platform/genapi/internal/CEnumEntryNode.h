/*
 * CEnumEntryNode: IEnumEntry over one EnumEntry of an enumeration.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CENUMENTRYNODE_H
#define GENAPI_INTERNAL_CENUMENTRYNODE_H

#include "internal/CValueNode.h"

#include <GenApi/IEnumEntry.h>

namespace GenApi_3_0 {
namespace Internal {

class CEnumEntryNode : public CValueNode<IEnumEntry> {
public:
    using CValueNode<IEnumEntry>::CValueNode;

    EInterfaceType GetPrincipalInterfaceType() const override { return intfIEnumEntry; }
    int64_t GetValue() override;
    GenICam_3_0::gcstring GetSymbolic() const override;
    GenICam_3_0::gcstring ToString(bool Verify = false, bool IgnoreCache = false) override;
    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
