// The formatted edit control's range form: values as doubles and the
// checks against a range.
#include "hedit/hedit_format.h"
#include "hedit/hedit_format_internal.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using namespace hedit_format_detail;

// ============================================================================
// Range form
// ============================================================================

int HEditValueToDouble(double* out, const void* value, char cls, char type)
{
    // Both outputs of this function are all or nothing: *out is written only just before returning
    // 1, so a caller keeps its preset value on failure.
    if (!out || !value)
        return 0;
    if (HEditIsNumberClass(cls))
    {
        double x;
        if (!LoadNumber(value, type, x))
            return 0;
        *out = x;
        return 1;
    }
    // Dates become a day number by way of HEditDateTime, so the different storage types can be
    // compared on one scale.
    if (HEditIsDateClass(cls))
    {
        HEditDateTime dt;
        if (!HEditValueToDateTime(value, type, dt))
            return 0;
        *out = HEditDateTimeToDayNumber(dt);
        return 1;
    }
    return 0;
}

int HEditDoubleToValue(double in, void* value, char cls, char type)
{
    if (!value)
        return 0;
    if (HEditIsNumberClass(cls))
        return StoreNumber(in, value, type) ? 1 : 0;
    if (HEditIsDateClass(cls))
    {
        // The reverse goes through the same HEditDateTime; a failure to store it as the given type
        // is returned as 0.
        HEditDateTime dt;
        HEditDayNumberToDateTime(in, dt);
        return HEditDateTimeToValue(dt, value, type) ? 1 : 0;
    }
    return 0;
}
