/*
 * CRegisterNode: IRegister over a Register node; its block transfer is
 * shared with CStringRegNode.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CREGISTERNODE_H
#define GENAPI_INTERNAL_CREGISTERNODE_H

#include "internal/CValueNode.h"

#include <GenApi/IRegister.h>

namespace GenApi_3_0 {
namespace Internal {

// Block transfers of a register node: checks, then reads or writes.
// Called with the node map's lock held.
class CRegisterAccess {
public:
    static void Get(const CNodeBase &node, const char *name, uint8_t *pBuffer, int64_t Length);
    static void Set(const CNodeBase &node, const char *name, const uint8_t *pBuffer, int64_t Length);
    static int64_t GetLength(const CNodeBase &node, const char *name);
    static int64_t GetAddress(const CNodeBase &node, const char *name);
};

class CRegisterNode : public CValueNode<IRegister> {
public:
    using CValueNode<IRegister>::CValueNode;

    EInterfaceType GetPrincipalInterfaceType() const override { return intfIRegister; }
    void Set(const uint8_t *pBuffer, int64_t Length, bool Verify = true) override;
    void Get(uint8_t *pBuffer, int64_t Length, bool Verify = false, bool IgnoreCache = false) override;
    int64_t GetLength() override;
    int64_t GetAddress() override;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
