/*
 * IEnumeration: a feature taking one of a list of named entries.
 *
 * Threads: every call takes the lock of the node's node map (see Synch.h),
 * so calls from several threads are serialised.
 */
#ifndef GENAPI_IENUMERATION_H
#define GENAPI_IENUMERATION_H

#include <GenApi/IEnumEntry.h>

namespace GenApi_3_0 {

class IEnumeration : virtual public IValue {
public:
    // Symbolic names of the entries that are implemented and available now,
    // in description order.
    virtual void GetSymbolics(StringList_t &Symbolics) = 0;
    // Every entry of the description, as IEnumEntry nodes.
    virtual void GetEntries(NodeList_t &Entries) = 0;
    // Selects the entry with this integer value. Throws AccessException when
    // the node is not writable or the entry is not available, and
    // InvalidArgumentException when no entry has the value.
    virtual void SetIntValue(int64_t Value, bool Verify = true) = 0;
    // Throws AccessException when the node is not readable.
    virtual int64_t GetIntValue(bool Verify = false, bool IgnoreCache = false) = 0;
    // Null when no entry has this name or value.
    virtual IEnumEntry *GetEntryByName(const GenICam_3_0::gcstring &Symbolic) = 0;
    virtual IEnumEntry *GetEntry(int64_t IntValue) = 0;
    virtual IEnumEntry *GetCurrentEntry(bool Verify = false, bool IgnoreCache = false) = 0;

protected:
    ~IEnumeration() override = default;
};

} // namespace GenApi_3_0

#endif
