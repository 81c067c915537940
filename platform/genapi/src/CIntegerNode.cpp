/*
 * Reads and writes an integer feature, reports its bounds and increment, and converts it to and
 * from text. A write is tested against the access mode, the minimum, the maximum and the
 * increment, in that order, before the interpreter is called. Text output follows the node's
 * representation, while text input is parsed as a plain C integer and handed to SetValue. Methods
 * call each other under the node map's lock, so that lock has to be recursive.
 */
#include "internal/CIntegerNode.h"

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdlib>

namespace GenApi_3_0 {
namespace Internal {

using GenICam_3_0::gcstring;

CIntegerNode::CIntegerNode(const CNodeMap &map, ArvGcFeatureNode *node) : CValueNode<IInteger>(map, node) {}

ArvGcInteger *CIntegerNode::Integer() const { return ARV_GC_INTEGER(ArvNode()); }

int64_t CIntegerNode::GetValue(bool, bool)
{
    AutoLock lock(Lock());
    CheckReadable();
    GError *error = nullptr;
    const int64_t value = arv_gc_integer_get_value(Integer(), &error);
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

void CIntegerNode::SetValue(int64_t Value, bool)
{
    AutoLock lock(Lock());
    CheckWritable();
    // The interpreter checks the range only; the increment is checked
    // here, as a value off the increment would be silently adjusted or
    // refused by the device.
    const int64_t min = GetMin();
    const int64_t max = GetMax();
    if (Value < min)
        GENAPI_THROW(OutOfRangeException, "Feature '%s': value %" PRId64 " is below the minimum %" PRId64, Name(),
                     Value, min);
    if (Value > max)
        GENAPI_THROW(OutOfRangeException, "Feature '%s': value %" PRId64 " is above the maximum %" PRId64, Name(),
                     Value, max);
    const int64_t inc = GetInc();
    // Steps count from the minimum, not from zero. With minimum 10 and increment 4, 18 passes
    // because 8 % 4 is 0, while 16 is refused because 6 % 4 is 2. An increment of 1 allows every
    // value in range, so the test is skipped.
    if (inc > 1 && (Value - min) % inc != 0)
        GENAPI_THROW(OutOfRangeException,
                     "Feature '%s': value %" PRId64 " is not the minimum %" PRId64 " plus a multiple of the increment %" PRId64,
                     Name(), Value, min, inc);
    GError *error = nullptr;
    arv_gc_integer_set_value(Integer(), Value, &error);
    GENAPI_CHECK_GERROR(error, Name());
}

int64_t CIntegerNode::GetMin()
{
    AutoLock lock(Lock());
    RequireDevice();
    GError *error = nullptr;
    const int64_t value = arv_gc_integer_get_min(Integer(), &error);
    // Computed nodes (IntSwissKnife) declare no bounds: any value.
    if (error && error->domain == ARV_GC_ERROR && error->code == ARV_GC_ERROR_PROPERTY_NOT_DEFINED) {
        // Freed and cleared because a missing bound is answered with the widest limit instead of
        // an exception; other errors go on to the check below.
        g_clear_error(&error);
        return INT64_MIN;
    }
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

int64_t CIntegerNode::GetMax()
{
    AutoLock lock(Lock());
    RequireDevice();
    GError *error = nullptr;
    const int64_t value = arv_gc_integer_get_max(Integer(), &error);
    // Computed nodes (IntSwissKnife) declare no bounds: any value.
    if (error && error->domain == ARV_GC_ERROR && error->code == ARV_GC_ERROR_PROPERTY_NOT_DEFINED) {
        g_clear_error(&error);
        return INT64_MAX;
    }
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

int64_t CIntegerNode::GetInc()
{
    AutoLock lock(Lock());
    RequireDevice();
    GError *error = nullptr;
    const int64_t value = arv_gc_integer_get_inc(Integer(), &error);
    // Some node kinds (StructEntry) have no increment property at all: the
    // increment is then 1.
    if (error && error->domain == ARV_GC_ERROR && error->code == ARV_GC_ERROR_PROPERTY_NOT_DEFINED) {
        g_clear_error(&error);
        return 1;
    }
    GENAPI_CHECK_GERROR(error, Name());
    // A zero or negative increment is raised to 1, so callers can divide by the result.
    return value < 1 ? 1 : value;
}

ERepresentation CIntegerNode::GetRepresentation()
{
    AutoLock lock(Lock());
    const int representation = arv_gc_integer_get_representation(Integer());
    // Only numbers from Linear to MACAddress are cast, which relies on both enumerations numbering
    // them alike; others become undefined.
    if (representation < Linear || representation > MACAddress)
        return _UndefinedRepresentation;
    return static_cast<ERepresentation>(representation);
}

gcstring CIntegerNode::GetUnit() const
{
    AutoLock lock(Lock());
    return arv_gc_integer_get_unit(Integer());
}

gcstring CIntegerNode::ToString(bool Verify, bool IgnoreCache)
{
    AutoLock lock(Lock());
    const int64_t value = GetValue(Verify, IgnoreCache);
    switch (GetRepresentation()) {
    case IPV4Address:
        // The highest of the four low bytes comes first: 0xC0A80001 gives 192.168.0.1. The masks
        // drop higher bits, including copies of the sign bit from the shift.
        return Format("%u.%u.%u.%u", unsigned(value >> 24 & 0xff), unsigned(value >> 16 & 0xff),
                      unsigned(value >> 8 & 0xff), unsigned(value & 0xff));
    case MACAddress:
        // Six low bytes, highest first, each padded to two digits: 0x001122334455 gives
        // 00:11:22:33:44:55.
        return Format("%02x:%02x:%02x:%02x:%02x:%02x", unsigned(value >> 40 & 0xff), unsigned(value >> 32 & 0xff),
                      unsigned(value >> 24 & 0xff), unsigned(value >> 16 & 0xff), unsigned(value >> 8 & 0xff),
                      unsigned(value & 0xff));
    case HexNumber:
        return Format("0x%" PRIX64, value);
    default:
        return Format("%" PRId64, value);
    }
}

void CIntegerNode::FromString(const gcstring &ValueStr, bool Verify)
{
    const char *text = ValueStr.c_str();
    char *end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would make
    // a good number look bad.
    errno = 0;
    // Base 0 takes the base from the prefix: "31" and "0x1F" both give 31, and "010" gives 8.
    const long long value = std::strtoll(text, &end, 0);
    // Refuses a text without digits, one with trailing characters such as "12px", and a number
    // outside the long long range, which strtoll would clamp to the nearest limit.
    if (end == text || *end != '\0' || errno == ERANGE)
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': '%s' is no integer", Name(), text);
    SetValue(value, Verify);
}

} // namespace Internal
} // namespace GenApi_3_0
