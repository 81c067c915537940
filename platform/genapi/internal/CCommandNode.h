/*
 * CCommandNode: ICommand over a Command node.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CCOMMANDNODE_H
#define GENAPI_INTERNAL_CCOMMANDNODE_H

#include "internal/CValueNode.h"

#include <GenApi/ICommand.h>

namespace GenApi_3_0 {
namespace Internal {

class CCommandNode : public CValueNode<ICommand> {
public:
    using CValueNode<ICommand>::CValueNode;

    EInterfaceType GetPrincipalInterfaceType() const override { return intfICommand; }
    void Execute(bool Verify = true) override;
    bool IsDone(bool Verify = true) override;
    GenICam_3_0::gcstring ToString(bool Verify = false, bool IgnoreCache = false) override;
    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
