/*
 * Offers a string feature's raw register as bytes: each method holds the node's lock while the
 * shared CRegisterAccess function checks and transfers, so the length and padding rules match
 * those of CRegisterNode.
 */
#include "internal/CStringRegNode.h"

namespace GenApi_3_0 {
namespace Internal {

void CStringRegNode::Set(const uint8_t *pBuffer, int64_t Length, bool)
{
    AutoLock lock(Lock());
    CRegisterAccess::Set(*this, Name(), pBuffer, Length);
}

void CStringRegNode::Get(uint8_t *pBuffer, int64_t Length, bool, bool)
{
    AutoLock lock(Lock());
    CRegisterAccess::Get(*this, Name(), pBuffer, Length);
}

int64_t CStringRegNode::GetLength()
{
    AutoLock lock(Lock());
    return CRegisterAccess::GetLength(*this, Name());
}

int64_t CStringRegNode::GetAddress()
{
    AutoLock lock(Lock());
    return CRegisterAccess::GetAddress(*this, Name());
}

} // namespace Internal
} // namespace GenApi_3_0
