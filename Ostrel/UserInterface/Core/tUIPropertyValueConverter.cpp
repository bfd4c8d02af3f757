/*
 * Converts property values to and from text for bool, 32-bit integers, floats, strings, fractions,
 * thicknesses and nine-slice bitmap descriptions. Reading is lenient for integers, thicknesses and
 * nine-slice text, and strict for bool, floating point and fractions. Each mConvertTo that refuses
 * a text leaves out unchanged. The integer readers store 0 for an overflowing text and still
 * return true. Text is walked as UTF-16 units through tUnits.
 */
#include "UserInterface/Core/tUIPropertyValueConverter.h"

#include "StringsAndText/qCountedText.h"

#include <cfloat>
#include <cmath>

namespace
{

// The characters of a text as UTF-16 units; a surrogate pair is two units and
// no unit of one is a digit, so such characters read as 0 digits or refuse.
struct tUnits
{
    explicit tUnits(const tString& text)
        : fLength(text.mStrLen()), fUnits(fLength > 0 ? text.mWideStr() : nullptr)
    {
        // A null buffer is treated as empty, so every loop can rely on fLength alone.
        if (fUnits == nullptr)
            fLength = 0;
    }

    long fLength;
    const unsigned short* fUnits;
};

// The lenient reading of the integer properties over units [begin, end): every
// unit is a digit, one that is not a digit counting as 0. False once the value
// passes limit; it then stays past it, however long the text.
bool ReadLenientDecimal(const unsigned short* units, long begin, long end, uint64_t limit,
                        uint64_t& value)
{
    value = 0;
    for (long i = begin; i < end; ++i)
    {
        // With a non-digit read as 0, "1x2" reads as 102.
        const unsigned digit = qCountedText::DecimalDigit(units[i]);
        value = value * 10 + digit;
        // The check runs after every digit, so value is at most 2^32 before it is multiplied, and
        // value*10 stays far below 64 bits.
        if (value > limit)
            return false;
    }
    return true;
}

uint32_t ReadUnsigned32(const tUnits& text, long begin, long end)
{
    uint64_t value = 0;
    // Overflow gives 0, not a clamped maximum: "4294967296" reads as 0.
    return ReadLenientDecimal(text.fUnits, begin, end, UINT32_MAX, value) ? uint32_t(value) : 0u;
}

tString Decimal(uint32_t value)
{
    tString text;
    text.mSetInt32u(value);
    return text;
}

} // namespace

// bool

bool tUIPropertyValueConverter<bool>::mConvertTo(bool& out, const tString& text)
{
    // Lengths are checked first, so a longer text that starts with the word, such as "Trueish", is
    // refused.
    if (text.mStrLen() == 4 && tString::mStrCmp(text, "True", 4) == 0)
        out = true;
    else if (text.mStrLen() == 5 && tString::mStrCmp(text, "False", 5) == 0)
        out = false;
    else
        return false;
    return true;
}

bool tUIPropertyValueConverter<bool>::mConvertFrom(tString& out, const bool& value)
{
    out = tString(value ? "True" : "False", kStringEncodingChar);
    return true;
}

// int32 and int32u: the string's own readings would wrap in 64 bits first, so
// a long text could land back inside 32 bits; these read to the first overflow.

bool tUIPropertyValueConverter<int32_t>::mConvertTo(int32_t& out, const tString& text)
{
    const tUnits units(text);
    // A leading '-' is the only sign recognised; a '+' is read as a non-digit and so as a 0 digit.
    const bool negative = units.fLength > 0 && units.fUnits[0] == '-';
    // The negative limit is one larger so that INT32_MIN can be read: "-2147483648" gives
    // 2147483648, which is within the limit, and the negation in 64 bits then fits int32.
    const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
    uint64_t value = 0;
    // A lone "-" reads no digits and gives 0.
    if (!ReadLenientDecimal(units.fUnits, negative ? 1 : 0, units.fLength, limit, value))
        out = 0;
    else
        out = negative ? int32_t(-int64_t(value)) : int32_t(value);
    return true;
}

bool tUIPropertyValueConverter<int32_t>::mConvertFrom(tString& out, const int32_t& value)
{
    out.mSetInt32s(value);
    return true;
}

bool tUIPropertyValueConverter<uint32_t>::mConvertTo(uint32_t& out, const tString& text)
{
    const tUnits units(text);
    out = ReadUnsigned32(units, 0, units.fLength);
    return true;
}

bool tUIPropertyValueConverter<uint32_t>::mConvertFrom(tString& out, const uint32_t& value)
{
    out.mSetInt32u(value);
    return true;
}

// float and double: a number too large for the type is refused rather than
// stored as an infinity.

bool tUIPropertyValueConverter<double>::mConvertTo(double& out, const tString& text)
{
    bool ok = false;
    const double value = text.mStrToDouble(ok);
    // Besides malformed text, this refuses a NaN as well as an infinity.
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool tUIPropertyValueConverter<double>::mConvertFrom(tString& out, const double& value)
{
    out.mSetDouble(value, 0, 0);
    return true;
}

bool tUIPropertyValueConverter<float>::mConvertTo(float& out, const tString& text)
{
    double value = 0;
    // The value is checked as a double first, so 1e39, which is finite as a double, is refused
    // instead of becoming a float infinity.
    if (!tUIPropertyValueConverter<double>::mConvertTo(value, text) || std::fabs(value) > FLT_MAX)
        return false;
    out = float(value);
    return true;
}

bool tUIPropertyValueConverter<float>::mConvertFrom(tString& out, const float& value)
{
    out.mSetDouble(double(value), 0, 0);
    return true;
}

// tString

bool tUIPropertyValueConverter<tString>::mConvertTo(tString& out, const tString& text)
{
    out = text;
    return true;
}

bool tUIPropertyValueConverter<tString>::mConvertFrom(tString& out, const tString& value)
{
    out = value;
    return true;
}

// tFraction

bool tUIPropertyValueConverter<tFraction>::mConvertTo(tFraction& out, const tString& text)
{
    tFraction value(0, 1);
    // Acceptance rests only on the denominator after mSetString; out changes only when that
    // denominator is nonzero.
    value.mSetString(text);
    if (value.mGetDenominator() == 0)
        return false;
    out = value;
    return true;
}

bool tUIPropertyValueConverter<tFraction>::mConvertFrom(tString& out, const tFraction& value)
{
    // A zero-denominator fraction has no text form, so out is not written and false is returned.
    if (value.mGetDenominator() == 0)
        return false;
    out = value.mGetString(true);
    return true;
}

// tUIThickness

bool tUIPropertyValueConverter<tUIThickness>::mConvertTo(tUIThickness& out, const tString& text)
{
    const tUnits units(text);
    long commas[3] = {};
    long commaCount = 0;
    // The first pass checks the whole text: only digits, blanks and commas, keeping each comma's
    // position for the split.
    for (long i = 0; i < units.fLength; ++i)
    {
        const unsigned short c = units.fUnits[i];
        if (c == ',')
        {
            // A fourth comma refuses at once; exactly two commas are refused after the scan.
            if (commaCount == 3)
                return false;
            commas[commaCount++] = i;
        }
        else if (!qCountedText::IsDecimalDigit(c) && c != ' ')
            return false;
    }
    // A blank before a number does no harm; inside or after one it is a 0 digit.
    auto part = [&](long begin, long end)
    {
        // Only leading blanks are skipped, so " 1 2" reads as 102 and "5 " reads as 50.
        while (begin < end && units.fUnits[begin] == ' ')
            ++begin;
        return ReadUnsigned32(units, begin, end);
    };
    // One number is passed alone, two as a pair and four in order; an empty text reads as a single
    // 0.
    if (commaCount == 0)
        out = tUIThickness(part(0, units.fLength));
    else if (commaCount == 1)
        out = tUIThickness(part(0, commas[0]), part(commas[0] + 1, units.fLength));
    else if (commaCount == 3)
        out = tUIThickness(part(0, commas[0]), part(commas[0] + 1, commas[1]),
                           part(commas[1] + 1, commas[2]), part(commas[2] + 1, units.fLength));
    else
        return false;
    return true;
}

bool tUIPropertyValueConverter<tUIThickness>::mConvertFrom(tString& out, const tUIThickness& value)
{
    tString text = Decimal(value.fLeft);
    // Writes one, two or four numbers: "5" when all sides match, "5,3" when left equals right and
    // top equals bottom, otherwise left, top, right and bottom.
    if (value.fLeft == value.fTop && value.fLeft == value.fRight && value.fLeft == value.fBottom)
    {
        out = text;
        return true;
    }
    text.mAppendString(",");
    text.mAppendInt32u(value.fTop);
    if (value.fLeft != value.fRight || value.fTop != value.fBottom)
    {
        text.mAppendString(",");
        text.mAppendInt32u(value.fRight);
        text.mAppendString(",");
        text.mAppendInt32u(value.fBottom);
    }
    out = text;
    return true;
}

// tUIStretchyBitmapDesc

namespace
{

// Ties a token letter to the desc field it sizes and to the flag bit it sets in both seen and
// fStretchFlags.
struct tStretchyPart
{
    char fLetter;
    uint32_t tUIStretchyBitmapDesc::*fSize; // null for the body
    uint32_t fFlag;
};

// mConvertFrom writes the tokens in this order, starting with 'l'; 'c' alone has no size field.
constexpr tStretchyPart kStretchyParts[] = {
    {'l', &tUIStretchyBitmapDesc::fLeftEdgeWidth, tUIStretchyBitmapDesc::kStretchLeftEdge},
    {'t', &tUIStretchyBitmapDesc::fTopEdgeHeight, tUIStretchyBitmapDesc::kStretchTopEdge},
    {'r', &tUIStretchyBitmapDesc::fRightEdgeWidth, tUIStretchyBitmapDesc::kStretchRightEdge},
    {'b', &tUIStretchyBitmapDesc::fBottomEdgeHeight, tUIStretchyBitmapDesc::kStretchBottomEdge},
    {'c', nullptr, tUIStretchyBitmapDesc::kStretchBody},
};

// One token of units [begin, end) into desc; false for a malformed token.
bool ReadStretchyToken(const unsigned short* units, long begin, long end,
                       tUIStretchyBitmapDesc& desc, uint32_t& seen)
{
    if (begin == end)
        return false;
    const tStretchyPart* part = nullptr;
    for (const tStretchyPart& candidate : kStretchyParts)
        if (units[begin] == candidate.fLetter)
            part = &candidate;
    // An unknown letter, or a letter already read in an earlier token, fails the token.
    if (part == nullptr || (seen & part->fFlag) != 0)
        return false;
    long number = begin + 1;
    bool stretched = false;
    // An optional 's' marks the part as stretched and 't' leaves it unstretched; with neither, the
    // digits start right after the letter. "ls12" stretches the left edge at width 12, and "tt5"
    // sets the top edge to 5 without stretching.
    if (number < end && (units[number] == 's' || units[number] == 't'))
    {
        stretched = units[number] == 's';
        ++number;
    }
    uint64_t size = 0;
    for (long i = number; i < end; ++i)
    {
        // An edge wider than 32 bits is as malformed as a letter in the number.
        if (!qCountedText::IsDecimalDigit(units[i]) || part->fSize == nullptr)
            return false;
        size = size * 10 + unsigned(units[i] - '0');
        if (size > UINT32_MAX)
            return false;
    }
    // Nothing is written until the whole token has been read, so a failing token leaves desc as
    // the earlier tokens set it.
    seen |= part->fFlag;
    if (part->fSize != nullptr)
        desc.*(part->fSize) = uint32_t(size);
    if (stretched)
        desc.fStretchFlags |= part->fFlag;
    return true;
}

} // namespace

bool tUIPropertyValueConverter<tUIStretchyBitmapDesc>::mConvertTo(tUIStretchyBitmapDesc& out,
                                                                  const tString& text)
{
    // The text is lowercased so letters match kStretchyParts in either case; mConvertFrom writes
    // them in uppercase.
    tString lower = text;
    lower.mAllAsciiLower();
    const tUnits units(lower);
    // Parts that the text does not mention keep the values of kUIEmptyStretchyDesc.
    tUIStretchyBitmapDesc desc = kUIEmptyStretchyDesc;
    uint32_t seen = 0;
    long begin = 0;
    while (begin < units.fLength)
    {
        long end = begin;
        while (end < units.fLength && units.fUnits[end] != ' ')
            ++end;
        // The first malformed token ends parsing without refusing the text: the parts read so far
        // are kept and true is returned. Two blanks in a row make an empty token, which ends
        // parsing too.
        if (!ReadStretchyToken(units.fUnits, begin, end, desc, seen))
            break;
        begin = end + 1;
    }
    out = desc;
    return true;
}

bool tUIPropertyValueConverter<tUIStretchyBitmapDesc>::mConvertFrom(
    tString& out, const tUIStretchyBitmapDesc& value)
{
    // The value is mapped from the graphics form first, so the graphics empty description is
    // written as the text of the UI empty one.
    const tUIStretchyBitmapDesc desc = gUIStretchyDescFromGraphics(value);
    tString text;
    for (const tStretchyPart& part : kStretchyParts)
    {
        if (part.fLetter != 'l')
            text.mAppendString(" ");
        // Each token is the uppercase letter, then S or T, then the size except for the body, as
        // in "LS4 TT0 RT4 BT0 CS".
        text.mAppendString(tString(char(part.fLetter - 'a' + 'A')));
        text.mAppendString((desc.fStretchFlags & part.fFlag) != 0 ? "S" : "T");
        if (part.fSize != nullptr)
            text.mAppendInt32u(desc.*(part.fSize));
    }
    out = text;
    return true;
}

tUIStretchyBitmapDesc gUIStretchyDescToGraphics(const tUIStretchyBitmapDesc& desc)
{
    // The two empty descriptions map onto each other, and every other value passes through
    // unchanged in both directions.
    return desc == kUIEmptyStretchyDesc ? kEmptyStretchyDesc : desc;
}

tUIStretchyBitmapDesc gUIStretchyDescFromGraphics(const tUIStretchyBitmapDesc& desc)
{
    return desc == kEmptyStretchyDesc ? kUIEmptyStretchyDesc : desc;
}
