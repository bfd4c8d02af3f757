// Reads the input (as UTF-8) with the text form of every UI value type. What a
// form accepts it must write, and the written text must read back as the same
// value and write again as the same text.

#include "FuzzRequire.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include <cstddef>
#include <cstdint>

namespace
{

template <typename T>
bool Same(const T& a, const T& b)
{
    return a == b;
}

template <>
bool Same<tFraction>(const tFraction& a, const tFraction& b)
{
    return a.mGetNumerator() == b.mGetNumerator() && a.mGetDenominator() == b.mGetDenominator();
}

template <>
bool Same<tUIThickness>(const tUIThickness& a, const tUIThickness& b)
{
    return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
}

template <>
bool Same<tString>(const tString& a, const tString& b)
{
    return a.mStrLen() == b.mStrLen() && tString::mStrCmp(a, b) == 0;
}

template <typename T>
void RoundTrip(const tString& text)
{
    using tConverter = tUIPropertyValueConverter<T>;
    T value{};
    if (!tConverter::mConvertTo(value, text))
        return;
    tString written;
    qRequire(tConverter::mConvertFrom(written, value));
    T again{};
    qRequire(tConverter::mConvertTo(again, written));
    qRequire(Same(again, value));
    tString rewritten;
    qRequire(tConverter::mConvertFrom(rewritten, again));
    qRequire(Same(rewritten, written));
}

// Numbers written with six decimals need not read back exactly.
template <typename T>
void ReadAndWrite(const tString& text)
{
    T value{};
    if (tUIPropertyValueConverter<T>::mConvertTo(value, text))
    {
        tString written;
        qRequire(tUIPropertyValueConverter<T>::mConvertFrom(written, value));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tString text;
    text.mSetString(data, static_cast<long>(size));
    RoundTrip<bool>(text);
    RoundTrip<int32_t>(text);
    RoundTrip<uint32_t>(text);
    RoundTrip<tString>(text);
    RoundTrip<tColor>(text);
    RoundTrip<tFraction>(text);
    RoundTrip<tUIThickness>(text);
    RoundTrip<tUIStretchyBitmapDesc>(text);
    RoundTrip<eAutoSizeMode>(text);
    RoundTrip<eHorzAlignment>(text);
    RoundTrip<eVertAlignment>(text);
    RoundTrip<eVisibility>(text);
    RoundTrip<eHitMode>(text);
    RoundTrip<eFilterMode>(text);
    RoundTrip<eCase>(text);
    RoundTrip<eTextHorizontalJustify>(text);
    RoundTrip<eTextVerticalJustify>(text);
    ReadAndWrite<float>(text);
    ReadAndWrite<double>(text);
    return 0;
}
