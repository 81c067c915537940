/*
 * IValue: a node that has a value, readable and writable as text.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_IVALUE_H
#define GENAPI_IVALUE_H

#include <GenApi/INode.h>

namespace GenApi_3_0 {

class IValue : virtual public INode {
public:
    virtual INode *GetNode() = 0;
    // The value as text (an IPv4 or MAC representation shows as such).
    virtual GenICam_3_0::gcstring ToString(bool Verify = false, bool IgnoreCache = false) = 0;
    // Sets the value from text, with the same checks as the typed setter.
    virtual void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) = 0;
    // Values are never cached: every read reaches the device.
    virtual bool IsValueCacheValid() const = 0;

protected:
    ~IValue() override = default;
};

} // namespace GenApi_3_0

#endif
