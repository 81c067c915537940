/*
 * IBoolean: an on/off feature.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_IBOOLEAN_H
#define GENAPI_IBOOLEAN_H

#include <GenApi/IValue.h>

namespace GenApi_3_0 {

class IBoolean : virtual public IValue {
public:
    // Throws AccessException when the node is not writable.
    virtual void SetValue(bool Value, bool Verify = true) = 0;
    // Throws AccessException when the node is not readable.
    virtual bool GetValue(bool Verify = false, bool IgnoreCache = false) const = 0;

protected:
    ~IBoolean() override = default;
};

} // namespace GenApi_3_0

#endif
