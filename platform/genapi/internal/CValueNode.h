/*
 * CValueNode: a node wrapper that implements one value interface I; the
 * text conversions default to the interpreter's own.
 *
 * Threads: each call takes the node map's lock.
 */
#ifndef GENAPI_INTERNAL_CVALUENODE_H
#define GENAPI_INTERNAL_CVALUENODE_H

#include "internal/CNodeBase.h"
#include "internal/ErrorUtil.h"

#include <GenApi/IValue.h>

namespace GenApi_3_0 {
namespace Internal {

template <class I>
class CValueNode : public CNodeBase, public I {
public:
    using CNodeBase::CNodeBase;

    INode *GetNode() override { return this; }

    GenICam_3_0::gcstring ToString(bool Verify = false, bool IgnoreCache = false) override
    {
        (void)Verify;
        (void)IgnoreCache;
        AutoLock lock(Lock());
        CheckReadable();
        GError *error = nullptr;
        const char *text = arv_gc_feature_node_get_value_as_string(ArvNode(), &error);
        GENAPI_CHECK_GERROR(error, Name());
        return text;
    }

    void FromString(const GenICam_3_0::gcstring &ValueStr, bool Verify = true) override
    {
        (void)Verify;
        AutoLock lock(Lock());
        CheckWritable();
        GError *error = nullptr;
        arv_gc_feature_node_set_value_from_string(ArvNode(), ValueStr.c_str(), &error);
        GENAPI_CHECK_GERROR(error, Name());
    }

    // Nothing is cached: every read reaches the device.
    bool IsValueCacheValid() const override { return false; }
};

} // namespace Internal
} // namespace GenApi_3_0

#endif
