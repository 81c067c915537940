/*
 * Reads and writes a floating-point feature and reports its bounds and display hints. A write
 * passes the access check, then the NaN and range tests against GetMin and GetMax, and only then
 * reaches the interpreter. Text is parsed first and then takes the same path. SetValue calls the
 * bound getters while holding the node map's lock, so that lock has to be recursive.
 */
#include "internal/CFloatNode.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace GenApi_3_0 {
namespace Internal {

using GenICam_3_0::gcstring;

double CFloatNode::GetValue(bool, bool)
{
    AutoLock lock(Lock());
    CheckReadable();
    GError *error = nullptr;
    const double value = arv_gc_float_get_value(Float(), &error);
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

void CFloatNode::SetValue(double Value, bool)
{
    AutoLock lock(Lock());
    CheckWritable();
    // NaN compares false with both bounds, so without this test it would pass the two range checks
    // below.
    if (std::isnan(Value))
        GENAPI_THROW(OutOfRangeException, "Feature '%s': value is not a number", Name());
    const double min = GetMin();
    const double max = GetMax();
    if (Value < min)
        GENAPI_THROW(OutOfRangeException, "Feature '%s': value %g is below the minimum %g", Name(), Value, min);
    // Positive infinity is refused here even when no maximum is declared, since GetMax then
    // returns the largest finite double.
    if (Value > max)
        GENAPI_THROW(OutOfRangeException, "Feature '%s': value %g is above the maximum %g", Name(), Value, max);
    GError *error = nullptr;
    arv_gc_float_set_value(Float(), Value, &error);
    GENAPI_CHECK_GERROR(error, Name());
}

double CFloatNode::GetMin()
{
    AutoLock lock(Lock());
    RequireDevice();
    GError *error = nullptr;
    const double value = arv_gc_float_get_min(Float(), &error);
    // Computed nodes (SwissKnife) declare no bounds: any value.
    if (error && error->domain == ARV_GC_ERROR && error->code == ARV_GC_ERROR_PROPERTY_NOT_DEFINED) {
        // The error is freed because it is answered with a default instead of being passed on.
        g_clear_error(&error);
        // The negated maximum is the lowest finite double; numeric_limits::min() would be the
        // smallest positive normal value.
        return -std::numeric_limits<double>::max();
    }
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

double CFloatNode::GetMax()
{
    AutoLock lock(Lock());
    RequireDevice();
    GError *error = nullptr;
    const double value = arv_gc_float_get_max(Float(), &error);
    // Computed nodes (SwissKnife) declare no bounds: any value.
    if (error && error->domain == ARV_GC_ERROR && error->code == ARV_GC_ERROR_PROPERTY_NOT_DEFINED) {
        g_clear_error(&error);
        return std::numeric_limits<double>::max();
    }
    GENAPI_CHECK_GERROR(error, Name());
    return value;
}

ERepresentation CFloatNode::GetRepresentation()
{
    AutoLock lock(Lock());
    const int representation = arv_gc_float_get_representation(Float());
    // The cast relies on both enumerations using the same numbers. Anything outside Linear to
    // MACAddress is reported as undefined.
    if (representation < Linear || representation > MACAddress)
        return _UndefinedRepresentation;
    return static_cast<ERepresentation>(representation);
}

gcstring CFloatNode::GetUnit() const
{
    AutoLock lock(Lock());
    return arv_gc_float_get_unit(Float());
}

EDisplayNotation CFloatNode::GetDisplayNotation() const
{
    AutoLock lock(Lock());
    switch (arv_gc_float_get_display_notation(Float())) {
    case ARV_GC_DISPLAY_NOTATION_FIXED: return fnFixed;
    case ARV_GC_DISPLAY_NOTATION_SCIENTIFIC: return fnScientific;
    default: return fnAutomatic;
    }
}

int64_t CFloatNode::GetDisplayPrecision() const
{
    AutoLock lock(Lock());
    return arv_gc_float_get_display_precision(Float());
}

void CFloatNode::FromString(const gcstring &ValueStr, bool Verify)
{
    const char *text = ValueStr.c_str();
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    // The whole text must be consumed: "1.5" passes, while "1.5ms" and an empty text throw. strtod
    // also accepts "nan" and turns "1e999" into infinity; both are left to the checks in SetValue.
    if (end == text || *end != '\0')
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': '%s' is no number", Name(), text);
    SetValue(value, Verify);
}

} // namespace Internal
} // namespace GenApi_3_0
