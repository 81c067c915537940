/*
 * IInteger: a 64-bit integer feature with minimum, maximum and increment.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_IINTEGER_H
#define GENAPI_IINTEGER_H

#include <GenApi/IValue.h>

namespace GenApi_3_0 {

class IInteger : virtual public IValue {
public:
    // Refuses, by throwing, a node that is not writable (AccessException)
    // and a value below the minimum, above the maximum or off the increment
    // (OutOfRangeException); nothing is written then.
    virtual void SetValue(int64_t Value, bool Verify = true) = 0;
    // Throws AccessException when the node is not readable.
    virtual int64_t GetValue(bool Verify = false, bool IgnoreCache = false) = 0;
    virtual int64_t GetMin() = 0;
    virtual int64_t GetMax() = 0;
    virtual int64_t GetInc() = 0;
    virtual ERepresentation GetRepresentation() = 0;
    virtual GenICam_3_0::gcstring GetUnit() const = 0;

protected:
    ~IInteger() override = default;
};

} // namespace GenApi_3_0

#endif
