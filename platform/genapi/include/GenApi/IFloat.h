/*
 * IFloat: a floating-point feature with minimum and maximum.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_IFLOAT_H
#define GENAPI_IFLOAT_H

#include <GenApi/IValue.h>

namespace GenApi_3_0 {

class IFloat : virtual public IValue {
public:
    // Refuses, by throwing, a node that is not writable (AccessException)
    // and a value outside [minimum, maximum] (OutOfRangeException); nothing
    // is written then.
    virtual void SetValue(double Value, bool Verify = true) = 0;
    // Throws AccessException when the node is not readable.
    virtual double GetValue(bool Verify = false, bool IgnoreCache = false) = 0;
    virtual double GetMin() = 0;
    virtual double GetMax() = 0;
    virtual ERepresentation GetRepresentation() = 0;
    virtual GenICam_3_0::gcstring GetUnit() const = 0;
    virtual EDisplayNotation GetDisplayNotation() const = 0;
    virtual int64_t GetDisplayPrecision() const = 0;

protected:
    ~IFloat() override = default;
};

} // namespace GenApi_3_0

#endif
