#pragma once

// Layout arithmetic: sizes and positions are 32-bit signed, thickness sides
// are stored unsigned and taken as signed, and every sum is formed in 64 bits
// and brought back into the 32-bit range, so that extreme values give extreme
// rects instead of overflowing.

#include "MathAndNumbers/tFraction.h"

#include <cstdint>

inline int32_t qLayoutClamp(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

// A thickness side or an unsigned size property as the signed count it stands for.
inline int64_t qLayoutSigned(uint32_t value)
{
    return int32_t(value);
}

// A double truncated towards zero into the 32-bit range; not-a-number is 0.
inline int64_t qLayoutTruncate(double value)
{
    if (!(value == value))
        return 0;
    if (value >= double(INT32_MAX))
        return INT32_MAX;
    if (value <= double(INT32_MIN))
        return INT32_MIN;
    return int64_t(value);
}

// value × (numerator / denominator) in double precision, truncated. A fraction
// without a value (denominator 0) scales nothing.
inline int64_t qLayoutScale(int64_t value, const tFraction& scale)
{
    if (scale.mGetDenominator() == 0)
        return qLayoutClamp(value);
    const double factor = double(scale.mGetNumerator()) / double(scale.mGetDenominator());
    return qLayoutTruncate(double(value) * factor);
}
