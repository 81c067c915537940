/*
 * IString: a text feature (String or StringReg).
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_ISTRING_H
#define GENAPI_ISTRING_H

#include <GenApi/IValue.h>

namespace GenApi_3_0 {

class IString : virtual public IValue {
public:
    // Throws AccessException when not writable and OutOfRangeException when
    // the text is longer than GetMaxLength().
    virtual void SetValue(const GenICam_3_0::gcstring &Value, bool Verify = true) = 0;
    // Throws AccessException when the node is not readable.
    virtual GenICam_3_0::gcstring GetValue(bool Verify = false, bool IgnoreCache = false) = 0;
    virtual int64_t GetMaxLength() = 0;

protected:
    ~IString() override = default;
};

} // namespace GenApi_3_0

#endif
