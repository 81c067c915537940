/*
 * ICommand: a feature that starts an action on the device.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_ICOMMAND_H
#define GENAPI_ICOMMAND_H

#include <GenApi/IValue.h>

namespace GenApi_3_0 {

class ICommand : virtual public IValue {
public:
    // Writes the command value. Throws AccessException when the node is not
    // writable (not available, locked, read only).
    virtual void Execute(bool Verify = true) = 0;
    // True once the device has finished the command, i.e. its value no
    // longer reads as the command value. A command whose value cannot be
    // read back (write-only) counts as done.
    virtual bool IsDone(bool Verify = true) = 0;

protected:
    ~ICommand() override = default;
};

} // namespace GenApi_3_0

#endif
