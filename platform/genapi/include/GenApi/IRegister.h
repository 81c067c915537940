/*
 * IRegister: a block of device memory (Register, StringReg).
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_IREGISTER_H
#define GENAPI_IREGISTER_H

#include <GenApi/IValue.h>

namespace GenApi_3_0 {

class IRegister : virtual public IValue {
public:
    // Writes the register from Length bytes, 1 <= Length <= GetLength(); a
    // shorter buffer is padded with zeros to the register's length. Throws
    // AccessException when not writable, InvalidArgumentException for a
    // null buffer or a length outside those bounds.
    virtual void Set(const uint8_t *pBuffer, int64_t Length, bool Verify = true) = 0;
    // Reads the register into Length bytes, same bounds as Set; a shorter
    // buffer receives the first bytes.
    virtual void Get(uint8_t *pBuffer, int64_t Length, bool Verify = false, bool IgnoreCache = false) = 0;
    virtual int64_t GetLength() = 0;
    virtual int64_t GetAddress() = 0;

protected:
    ~IRegister() override = default;
};

} // namespace GenApi_3_0

#endif
