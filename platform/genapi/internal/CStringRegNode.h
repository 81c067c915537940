/*
 * CStringRegNode: a StringReg node, usable both as IString and as
 * IRegister (a fixed-length block written whole).
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CSTRINGREGNODE_H
#define GENAPI_INTERNAL_CSTRINGREGNODE_H

#include "internal/CRegisterNode.h"
#include "internal/CStringNode.h"

namespace GenApi_3_0 {
namespace Internal {

class CStringRegNode : public CStringNode, public IRegister {
public:
    using CStringNode::CStringNode;

    void Set(const uint8_t *pBuffer, int64_t Length, bool Verify = true) override;
    void Get(uint8_t *pBuffer, int64_t Length, bool Verify = false, bool IgnoreCache = false) override;
    int64_t GetLength() override;
    int64_t GetAddress() override;
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
