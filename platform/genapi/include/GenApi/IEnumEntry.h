/*
 * IEnumEntry: one entry of an enumeration (symbolic name and integer value).
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_IENUMENTRY_H
#define GENAPI_IENUMENTRY_H

#include <GenApi/IValue.h>

namespace GenApi_3_0 {

class IEnumEntry : virtual public IValue {
public:
    virtual int64_t GetValue() = 0;
    virtual GenICam_3_0::gcstring GetSymbolic() const = 0;

protected:
    ~IEnumEntry() override = default;
};

} // namespace GenApi_3_0

#endif
