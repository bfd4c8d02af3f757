// Formatting into tString, integer and fixed-point writing, and the number readers.

#include "StringsAndText/tString.h"

#include "BasicEngine/qCheck.h"
#include "BasicEngine/qdelete.h"
#include "StringsAndText/qUnicode.h"
#include "StringsAndText/tStringInternal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <new>
#include <string>

using namespace tStringInternal;

namespace
{

// Formats into a temporary of size wide characters and stores the result as UTF-8.
// Output that does not fit is cut as the char form cuts it.
void StoreWideFormat(tString& out, unsigned long size, const wchar_t* format, va_list arguments)
{
    // A zero size leaves no room even for a terminator, so nothing is formatted and a null source
    // goes to mSetString in UTF-8 storage.
    if (size == 0)
    {
        out.mSetString(static_cast<const wchar_t*>(nullptr), -1, kStringEncodingUTF8);
        return;
    }
    // If the allocation fails, out keeps its previous text unchanged.
    auto* buffer = new (std::nothrow) wchar_t[size];
    if (!buffer)
        return;
    // Pre-terminating and then forcing a zero into the last slot keeps wcslen inside the size
    // units, whatever vswprintf leaves behind when it fails or the output does not fit.
    buffer[0] = 0;
    vswprintf(buffer, size, format, arguments);
    buffer[size - 1] = 0;
    // The length is passed explicitly, so the fMaxSetStringLength bound that count -1 would apply
    // does not cut long output.
    out.mSetString(buffer, long(wcslen(buffer)), kStringEncodingUTF8);
    qdelete(buffer, true);
}

// The digits of a magnitude, most significant first, with the separator before
// every three digits counted from the right.
void WriteInteger(tString& out, unsigned long long magnitude, bool negative, long minDigits,
                  unsigned base, const tString* separator)
{
    // The separator is used only in base 10 and only when it is non-empty, so the hexadecimal
    // writers never insert one.
    std::u16string sep;
    if (separator && base == 10 && separator->mStrLen() > 0)
    {
        // One extra unit leaves room for the terminator mWideStr writes; the complete flag is not
        // checked.
        sep.resize(size_t(separator->mStrLen()) + 1);
        bool complete = false;
        separator->mWideStr(int(sep.size()), reinterpret_cast<unsigned short*>(sep.data()),
                            complete);
        // The string shrinks to the units written before the first zero.
        sep.resize(std::char_traits<char16_t>::length(sep.c_str()));
    }
    // Negative minDigits means no padding; very large requests are capped at fMaxSetStringLength
    // digits.
    const size_t minimum = size_t(std::clamp(minDigits, 0L, long(tString::fMaxSetStringLength)));
    std::u16string text; // built from the right
    // A zero magnitude gives exactly minimum zeros, without separators or sign, so 0 with
    // minDigits 0 is an empty string and with minDigits 3 it is "000".
    if (magnitude == 0)
    {
        text.assign(minimum, u'0');
    }
    else
    {
        static const char kDigits[] = "0123456789ABCDEF";
        // Low digits come first, and the loop goes on while digits remain or padding is still
        // owed. Example: 1234567 with "," gives 7,6,5, then the separator before 4 (j=3) and
        // before 1 (j=6), which reverses to "1,234,567". Padding zeros get separators too, so 5
        // with minDigits 4 gives "0,005".
        for (size_t j = 0; magnitude != 0 || j < minimum; ++j)
        {
            // The separator is pushed backwards so that the final reversal restores its order.
            if (!sep.empty() && j > 0 && j % 3 == 0)
                text.append(sep.rbegin(), sep.rend());
            text.push_back(char16_t(kDigits[magnitude % base]));
            magnitude /= base;
        }
        // The sign goes after the most significant digit so that the reversal puts it first; -255
        // in hexadecimal becomes "-FF", not a two's complement form.
        if (negative)
            text.push_back(u'-');
    }
    std::reverse(text.begin(), text.end());
    const auto* units = reinterpret_cast<const unsigned short*>(text.c_str());
    // Char storage is used when every unit, separator included, is below 256; otherwise wide
    // storage is used.
    const bool wide = !AllBelow256(units, text.size());
    out.mSetString(units, long(text.size()), wide ? kStringEncodingWide : kStringEncodingChar);
}

// Subtracting from 0 in unsigned arithmetic gives the absolute value even for the smallest long
// long (9223372036854775808), where negating the signed value would overflow.
unsigned long long Magnitude(long long value)
{
    return value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
}

// The characters of the text as their low 8 bits, one per position, whatever the
// storage; UCS-4 storage is read like UTF-16.
template <class F>
void ForEachLowByte(const unsigned char* buffer, uint32_t length, uint32_t storage, F f)
{
    // Every case calls f once per unit. Wide and UCS-4 units are cut to their low byte, so a unit
    // of 0x0131 reads as 0x31, the digit '1'.
    switch (storage)
    {
    case kStringEncodingChar:
        for (uint32_t i = 0; i < length; ++i)
            f(buffer[i]);
        break;
    case kStringEncodingWide:
        for (uint32_t i = 0; i < length / 2; ++i)
            f((unsigned char)reinterpret_cast<const unsigned short*>(buffer)[i]);
        break;
    case kStringEncodingUCS4:
        for (uint32_t i = 0; i < length / 4; ++i)
            f((unsigned char)reinterpret_cast<const wchar_t*>(buffer)[i]);
        break;
    // UTF-8 storage is walked with tUTF8UnitCursor until it reports the end, and the low byte of
    // each value from mNext is passed on.
    default:
    {
        tUTF8UnitCursor cursor{buffer, length};
        while (!cursor.mAtEnd())
            f((unsigned char)cursor.mNext());
        break;
    }
    }
}

// Both letter cases count. Any other character reads as 0, so "1G" in hexadecimal gives 0x10.
int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Formatting

template <>
tString& tString::mVStringPrintf<char>(unsigned long size, const char* format, va_list arguments)
{
    // A null format fails the check and leaves the string unchanged.
    Q_CHECK_RETURN(format != nullptr, *this);
    if (size == 0)
    {
        mSetString(static_cast<const char*>(nullptr), -1, kStringEncodingChar);
        return *this;
    }
    // If the allocation fails, the string keeps its old text.
    auto* buffer = new (std::nothrow) char[size];
    if (!buffer)
        return *this;
    buffer[0] = 0;
    // vsnprintf returns the length the full output would have, so a result at or above size means
    // the output was cut. A negative result stores nothing.
    const int written = vsnprintf(buffer, size, format, arguments);
    if (written >= 0)
    {
        // The length is known, so long output is not bound to fMaxSetStringLength.
        const size_t length = std::min<size_t>(size_t(written), size - 1);
        const auto* utf8 = reinterpret_cast<const unsigned char*>(buffer);
        // Cutting at size - 1 bytes can split a UTF-8 sequence. The scan then accepts fewer bytes
        // than length and whole becomes false. Example: size 8 and 12 bytes of output give length
        // 7.
        const tUTF8Scan scan = qScanUTF8(utf8, length, SIZE_MAX);
        const bool whole = scan.fBytes == length;
        // Char storage is chosen only for complete text whose units all fit in a byte; anything
        // else is stored wide.
        mStoreUTF8(utf8, scan.fBytes, scan.fUnits, scan.fAllBelow256,
                   whole && scan.fAllBelow256 ? kStringEncodingChar : uint32_t(kStringEncodingWide),
                   whole);
    }
    qdelete(buffer, true);
    return *this;
}

template <>
tString& tString::mVStringPrintf<wchar_t>(unsigned long size, const wchar_t* format,
                                          va_list arguments)
{
    Q_CHECK_RETURN(format != nullptr, *this);
    StoreWideFormat(*this, size, format, arguments);
    return *this;
}

template <>
tString& tString::mVStringPrintf<unsigned short>(unsigned long size, const unsigned short* format,
                                                 va_list arguments)
{
    // Each 16-bit unit is copied into its own wchar_t, so a surrogate pair stays two separate
    // values. A format longer than 8096 units is read only up to that length.
    Q_CHECK_RETURN(format != nullptr, *this);
    // The format is widened to the C library's wide characters, at most 8096 units.
    const size_t units = BoundedLength(format, 8096);
    std::wstring wide(format, format + units);
    StoreWideFormat(*this, size, wide.c_str(), arguments);
    return *this;
}

tString& tString::mStringPrintf(unsigned long size, const tString* format, ...)
{
    // A null format returns before va_start, so the arguments are never read.
    if (!format)
        return *this;
    va_list arguments;
    va_start(arguments, format);
    // A char format is passed straight through. Any other storage is converted to UCS-4 with one
    // extra unit for the terminator.
    if (format->mStorage() == kStringEncodingChar)
    {
        mVStringPrintf<char>(size, format->mCharStr(), arguments);
    }
    else
    {
        std::wstring wide(size_t(format->mStrLen()) + 1, L'\0');
        bool complete = false;
        format->mUCS4Str(int(wide.size()), wide.data(), complete);
        mVStringPrintf<wchar_t>(size, wide.c_str(), arguments);
    }
    // The argument list is used for exactly one formatting call before va_end.
    va_end(arguments);
    return *this;
}

// ---------------------------------------------------------------------------
// Integers

tString& tString::mSetInt64s(long long value, long minDigits, const tString& separator)
{
    // The sign and magnitude are handed over separately, so the digit writer works the same way
    // for every signed and unsigned form.
    WriteInteger(*this, Magnitude(value), value < 0, minDigits, 10, &separator);
    return *this;
}

tString& tString::mSetInt32s(int32_t value, long minDigits, const tString& separator)
{
    // The value is widened to 64 bits, so the output matches the 64-bit form.
    return mSetInt64s(value, minDigits, separator);
}

tString& tString::mSetInt64u(unsigned long long value, long minDigits, const tString& separator)
{
    WriteInteger(*this, value, false, minDigits, 10, &separator);
    return *this;
}

tString& tString::mSetInt32u(uint32_t value, long minDigits, const tString& separator)
{
    return mSetInt64u(value, minDigits, separator);
}

tString& tString::mSetInt64sHex(long long value, long minDigits)
{
    // Signed hexadecimal prints a sign and magnitude, so -255 gives "-FF".
    WriteInteger(*this, Magnitude(value), value < 0, minDigits, 16, nullptr);
    return *this;
}

tString& tString::mSetInt32sHex(int32_t value, long minDigits)
{
    return mSetInt64sHex(value, minDigits);
}

tString& tString::mSetInt64uHex(unsigned long long value, long minDigits)
{
    WriteInteger(*this, value, false, minDigits, 16, nullptr);
    return *this;
}

tString& tString::mSetInt32uHex(uint32_t value, long minDigits)
{
    return mSetInt64uHex(value, minDigits);
}

tString& tString::mAppendInt64s(long long value, long minDigits, const tString& separator)
{
    // The number is formatted into a temporary with the setter's rules, then appended whole.
    mAppendString(tString().mSetInt64s(value, minDigits, separator), -1);
    return *this;
}

tString& tString::mAppendInt32s(int32_t value, long minDigits, const tString& separator)
{
    return mAppendInt64s(value, minDigits, separator);
}

tString& tString::mAppendInt64u(unsigned long long value, long minDigits, const tString& separator)
{
    mAppendString(tString().mSetInt64u(value, minDigits, separator), -1);
    return *this;
}

tString& tString::mAppendInt32u(uint32_t value, long minDigits, const tString& separator)
{
    return mAppendInt64u(value, minDigits, separator);
}

tString& tString::mAppendInt64sHex(long long value, long minDigits)
{
    mAppendString(tString().mSetInt64sHex(value, minDigits), -1);
    return *this;
}

tString& tString::mAppendInt32sHex(int32_t value, long minDigits)
{
    return mAppendInt64sHex(value, minDigits);
}

tString& tString::mAppendInt64uHex(unsigned long long value, long minDigits)
{
    mAppendString(tString().mSetInt64uHex(value, minDigits), -1);
    return *this;
}

tString& tString::mAppendInt32uHex(uint32_t value, long minDigits)
{
    return mAppendInt64uHex(value, minDigits);
}

// ---------------------------------------------------------------------------
// Fixed-point numbers

tString& tString::mSetDouble(double value, long width, long precision)
{
    // "%" width "." precision "f" and its shorter cases; room for any long.
    char format[64];
    // Example: width 8 and precision 2 give "%8.2f". A width alone gives "%8.f", which prints no
    // decimals. A precision alone gives "%.3f" for precision 3. Neither gives "%f" with its
    // default of six decimals.
    if (width > 0 && precision > 0)
        snprintf(format, sizeof(format), "%s%ld%s%ld%s", "%", width, ".", precision, "f");
    else if (width > 0)
        snprintf(format, sizeof(format), "%s%ld%s", "%", width, ".f");
    else if (precision > 0)
        snprintf(format, sizeof(format), "%s%ld%s", "%.", precision, "f");
    else
        snprintf(format, sizeof(format), "%s", "%f");
    // snprintf cuts output beyond 255 characters, which %f can reach for very large values such as
    // 1e300.
    char text[256];
    snprintf(text, sizeof(text), format, value);
    mSetString(text, -1, kStringEncodingChar);
    return *this;
}

tString& tString::mAppendDouble(double value, long width, long precision)
{
    mAppendString(tString().mSetDouble(value, width, precision), -1);
    return *this;
}

// ---------------------------------------------------------------------------
// Reading numbers

// The lenient reader under all the integer forms: each character one digit (other
// characters count 0), an optional leading '-' for the signed forms, keeping the low
// 64 bits. Reading hexadecimal from the left this way is the same as reading from the
// last character backwards with each digit shifted 4 bits further.
unsigned long long tString::mReadInteger(bool takesSign, unsigned base) const
{
    // value is unsigned, so digits beyond 64 bits wrap modulo 2^64 instead of overflowing.
    unsigned long long value = 0;
    bool negative = false;
    bool first = true;
    ForEachLowByte(mRaw(), fLength, mStorage(),
                   [&](unsigned char c)
                   {
                       // A minus sign is taken only as the first character and only by the signed
                       // forms. A '-' anywhere else goes through the digit conversion like any
                       // other character.
                       if (first && takesSign && c == '-')
                           negative = true;
                       else
                           value = value * base +
                                   unsigned(base == 16 ? HexDigit(c) : mCharToDigit(char(c)));
                       first = false;
                   });
    // Negation is unsigned: "-1A" in hexadecimal reads 26 and returns 2^64 - 26, which the signed
    // callers cast to -26.
    return negative ? 0ull - value : value;
}

namespace
{

// Values outside the 32-bit range become 0 rather than being clamped, so 3000000000 gives 0.
int32_t FitInt32(long long value)
{
    return value >= INT32_MIN && value <= INT32_MAX ? int32_t(value) : 0;
}

uint32_t FitUint32(unsigned long long value)
{
    return value <= UINT32_MAX ? uint32_t(value) : 0;
}

} // namespace

long long tString::mGetInt64s() const
{
    // The cast reinterprets the low 64 bits, turning a wrapped negation back into a negative
    // number.
    return (long long)mReadInteger(true, 10);
}

int32_t tString::mGetInt32s() const
{
    return FitInt32(mGetInt64s());
}

unsigned long long tString::mGetInt64u() const
{
    return mReadInteger(false, 10);
}

uint32_t tString::mGetInt32u() const
{
    return FitUint32(mGetInt64u());
}

long long tString::mGetInt64sHex() const
{
    return (long long)mReadInteger(true, 16);
}

int32_t tString::mGetInt32sHex() const
{
    return FitInt32(mGetInt64sHex());
}

unsigned long long tString::mGetInt64uHex() const
{
    return mReadInteger(false, 16);
}

uint32_t tString::mGetInt32uHex() const
{
    return FitUint32(mGetInt64uHex());
}

namespace
{

bool IsDigit(unsigned short c)
{
    return c >= '0' && c <= '9';
}

// The value is checked before std::isalpha because isalpha accepts only values that fit in an
// unsigned char, or EOF.
bool IsLetter(unsigned short c)
{
    return c < 256 && std::isalpha(c);
}

// Digits of [begin, end) read from the last backwards with place values 1, 10, ...;
// other characters are skipped without using up a place value.
double ReadIntegerBackwards(const unsigned short* s, size_t begin, size_t end, bool& ok)
{
    // Example: "1x2" gives 2*1 + 1*10 = 12 and sets ok false. An empty range returns 0 and leaves
    // ok alone.
    double value = 0;
    double place = 1;
    for (size_t i = end; i-- > begin;)
    {
        if (!IsDigit(s[i]))
        {
            // ok is only ever lowered here, so the caller must start it at true.
            ok = false;
            continue;
        }
        value += (s[i] - '0') * place;
        place *= 10;
    }
    return value;
}

} // namespace

double tString::mStrToDouble(bool& ok) const
{
    ok = true;
    const long length = mStrLen();
    // An empty text returns 0 with ok false.
    if (length == 0)
    {
        ok = false;
        return 0;
    }
    // The text is read as 16-bit units through operator[].
    const unsigned short* s = &(*this)[0];
    size_t begin = 0;
    size_t end = size_t(length);
    // Only ASCII spaces are trimmed; tabs and other blanks remain and later fail the digit checks.
    while (begin < end && s[begin] == ' ')
        ++begin;
    while (end > begin && s[end - 1] == ' ')
        --end;
    if (begin == end)
    {
        ok = false;
        return 0;
    }
    bool negative = false;
    size_t digits = begin;
    // A leading '-' may be followed by '+', so "-+5" reads -5.
    if (s[digits] == '-')
    {
        negative = true;
        ++digits;
    }
    if (digits < end && s[digits] == '+')
        ++digits;

    // The exponent letter: the first E or e that does not follow a letter.
    size_t exponent = end;
    // The search starts at begin and stops at the first E or e that is neither first nor after a
    // letter. An earlier e that follows a letter lowers ok, but the search goes on.
    for (size_t i = begin; i < end; ++i)
    {
        if (s[i] != 'E' && s[i] != 'e')
            continue;
        if (i == begin || IsLetter(s[i - 1]))
        {
            ok = false;
            continue;
        }
        exponent = i;
        break;
    }
    size_t point = end;
    for (size_t i = digits; i < end; ++i)
    {
        if (s[i] == '.')
        {
            point = i;
            break;
        }
    }

    // Integer digits end at the point, or at the exponent letter when there is no point.
    const size_t integerEnd = point < end ? point : exponent;
    double value = ReadIntegerBackwards(s, digits, integerEnd, ok);
    if (point < end)
    {
        const size_t fractionEnd = exponent > point ? exponent : end;
        // Each fraction digit gets a place value ten times smaller. Example: "2.25" gives 2 +
        // 2*0.1 + 5*0.01, with rounding from the repeated 0.1 products.
        double place = 0.1;
        for (size_t i = point + 1; i < fractionEnd; ++i)
        {
            if (!IsDigit(s[i]))
            {
                ok = false;
                continue;
            }
            value += (s[i] - '0') * place;
            place *= 0.1;
        }
    }
    if (exponent < end)
    {
        size_t i = exponent + 1;
        // A trailing exponent letter, as in "3e", sets ok false and returns the mantissa with its
        // sign.
        if (i == end)
        {
            ok = false;
            return negative ? -value : value;
        }
        bool down = false;
        if (s[i] == '+' || s[i] == '-')
        {
            down = s[i] == '-';
            ++i;
        }
        const double times = ReadIntegerBackwards(s, i, end, ok);
        // The exponent is applied by repeated multiplication. Example: "1.5e3" gives 1.5*10*10*10
        // = 1500. The sign is applied only at the end, so the loop's guards see a value that is
        // not negative.
        const double factor = down ? 0.1 : 10;
        // Once the value is 0 or infinite more steps change nothing.
        for (double k = 0; k < times && value != 0 && value < HUGE_VAL; ++k)
            value *= factor;
    }
    return negative ? -value : value;
}

double tString::mStrToDouble() const
{
    // This overload discards the success flag.
    bool ok = false;
    return mStrToDouble(ok);
}
