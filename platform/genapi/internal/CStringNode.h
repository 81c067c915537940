/*
 * CStringNode: IString over a String node or a StringReg node.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CSTRINGNODE_H
#define GENAPI_INTERNAL_CSTRINGNODE_H

#include "internal/CValueNode.h"

#include <GenApi/IString.h>

namespace GenApi_3_0 {
namespace Internal {

class CStringNode : public CValueNode<IString> {
public:
    using CValueNode<IString>::CValueNode;

    EInterfaceType GetPrincipalInterfaceType() const override { return intfIString; }
    void SetValue(const GenICam_3_0::gcstring &Value, bool Verify = true) override;
    GenICam_3_0::gcstring GetValue(bool Verify = false, bool IgnoreCache = false) override;
    int64_t GetMaxLength() override;
    GenICam_3_0::gcstring ToString(bool Verify = false, bool IgnoreCache = false) override;
    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
