// Copy-out forms, static conversions, small helpers and comparison of tString.

#include "StringsAndText/tString.h"

#include "BasicEngine/qCheck.h"
#include "StringsAndText/qUnicode.h"
#include "StringsAndText/tStringInternal.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace tStringInternal;

namespace
{

// Upper bound on how many units the copy-out forms read from a stored string, whatever room the
// caller's buffer has; the raw same-storage copies do not apply it.
constexpr size_t kMaxSet = size_t(tString::fMaxSetStringLength);

// ---------------------------------------------------------------------------
// Static conversions

// The frame of every static conversion: checks, the null source, the terminator
// and the byte count. body(room, limit) converts and reports units and completeness.
struct tConverted
{
    // Units written into dst. RunConversion writes the terminator at this index, so a body must
    // never report more than the room it was given.
    size_t fUnits;
    // Becomes the conversion's return value: true only when the source was read up to its
    // terminator and nothing was reported lossy.
    bool fComplete;
};

// Frames every static conversion. bytesWritten is zeroed first, so every failing path reports 0.
// The body gets room = size - 1, which keeps one slot for the terminator, and limit = maxChars, or
// SIZE_MAX when maxChars is negative. Example: size 8 with an unsigned short dst gives room 7; if
// the body writes 5 units, dst[5] = 0 and bytesWritten = 10, without the terminator.
template <class D, class Body>
bool RunConversion(bool haveSource, D* dst, long size, long& bytesWritten, long maxChars, Body body)
{
    bytesWritten = 0;
    // Without at least one writable slot there is nowhere to put a terminator, so the call fails
    // before writing to dst.
    Q_CHECK_RETURN(dst != nullptr && size > 0, false);
    // A null source keeps these defaults: dst becomes an empty terminated text and the call
    // returns true.
    tConverted converted{0, true};
    if (haveSource)
        converted = body(size_t(size) - 1, maxChars < 0 ? SIZE_MAX : size_t(maxChars));
    // Written on every path, so dst is terminated even when the body stopped early.
    dst[converted.fUnits] = 0;
    bytesWritten = long(converted.fUnits * sizeof(D));
    return converted.fComplete;
}

// Unit sources (8-bit, UTF-16, wchar_t) into unit targets.
template <class S, class D>
bool ConvertUnits(const S* src, D* dst, long size, long& bytesWritten, long maxChars)
{
    // The body walks source units until limit, the terminator, or a unit that no longer fits. Two
    // slots are asked for only when a 32-bit source value is supplementary and the target is wider
    // than a byte. That value is then written whole or not at all.
    return RunConversion(src != nullptr, dst, size, bytesWritten, maxChars,
                         [&](size_t room, size_t limit)
                         {
                             size_t i = 0;
                             size_t o = 0;
                             bool lossy = false;
                             // i < limit is tested before src[i] is read, so with maxChars set no
                             // source unit at or past the limit is touched.
                             while (i < limit && src[i] != 0)
                             {
                                 const uint32_t v = uint32_t(src[i]);
                                 const size_t units =
                                     sizeof(S) == 4 && sizeof(D) > 1 && qIsSupplementary(v) ? 2 : 1;
                                 // o never exceeds room, so this subtraction cannot wrap.
                                 if (room - o < units)
                                     break;
                                 o += qCopyUnits(src + i, 1, dst + o, lossy);
                                 ++i;
                             }
                             // The loop must have stopped on the terminator, and inside the limit.
                             // Example: "abc" with maxChars 3 stops at i = 3 by the limit, so
                             // reached is false even though all three units were written; maxChars
                             // 4 returns true.
                             const bool reached = i < limit && src[i] == 0;
                             // Any unit that qCopyUnits flagged through lossy also makes the
                             // result false, though the output is still kept.
                             return tConverted{o, reached && !lossy};
                         });
}

// Unit sources into UTF-8.
template <class S>
bool ConvertUnitsToUTF8(const S* src, unsigned char* dst, long size, long& bytesWritten,
                        long maxChars)
{
    return RunConversion(src != nullptr, dst, size, bytesWritten, maxChars,
                         [&](size_t room, size_t limit)
                         {
                             // Every unit takes at least one byte: no more than room + 1
                             // can matter.
                             const size_t bound = std::min(limit, room + 1);
                             // If n reaches bound, the terminator was not seen within it. The
                             // completeness test below relies on that.
                             const size_t n = BoundedLength(src, bound);
                             size_t consumed = 0;
                             bool lossy = false;
                             const size_t o = qEncodeUTF8(src, n, dst, room, &consumed, lossy);
                             // Complete needs three things: every one of the n units was encoded
                             // into room, the source ended before bound (not cut by maxChars or by
                             // room + 1), and nothing was lossy.
                             return tConverted{o, consumed == n && n < bound && !lossy};
                         });
}

// UTF-8 sources into unit targets.
template <class D>
bool ConvertUTF8ToUnits(const unsigned char* src, D* dst, long size, long& bytesWritten,
                        long maxChars)
{
    return RunConversion(src != nullptr, dst, size, bytesWritten, maxChars,
                         [&](size_t room, size_t limit)
                         {
                             // Output units are capped by both maxChars and the room left before
                             // the terminator.
                             const size_t units = std::min(limit, room);
                             // At most three bytes per unit; one more shows whether the
                             // terminator follows.
                             const size_t bound =
                                 units > (SIZE_MAX - 1) / 3 ? SIZE_MAX : 3 * units + 1;
                             // The bound saturates at SIZE_MAX rather than wrapping when units is
                             // very large.
                             const size_t n = BoundedLength(src, bound);
                             // Only the prefix that qScanUTF8 accepts within the unit cap is
                             // decoded. Its byte count also decides completeness.
                             const tUTF8Scan scan = qScanUTF8(src, n, units);
                             const size_t o = qDecodeUTF8(src, scan.fBytes, dst);
                             const bool reached = scan.fBytes == n && n < bound;
                             // For a one-byte target, any decoded value of 256 or more makes the
                             // result false; wider targets need only reach the terminator.
                             return tConverted{o, reached && (sizeof(D) > 1 || scan.fAllBelow256)};
                         });
}

// ---------------------------------------------------------------------------
// Comparison

// Reads units of a zero-terminated text; stays on the terminator.
template <class T>
struct tUnitReader
{
    const T* fText;

    // The unit is widened as unsigned, so a char of 0xE9 reads as 233, not as a negative value.
    // After the end, repeated calls keep returning 0.
    uint32_t mNext()
    {
        const uint32_t v = uint32_t(std::make_unsigned_t<T>(*fText));
        if (v)
            ++fText;
        return v;
    }
};

// Reads the UTF-16 units of zero-terminated UTF-8; a malformed sequence ends it.
struct tUTF8Reader
{
    const unsigned char* fText;
    // The second half of a pair from a four-byte sequence. It is returned by the next call before
    // any more bytes are read.
    uint32_t fPending = 0;

    uint32_t mNext()
    {
        if (fPending)
        {
            const uint32_t v = fPending;
            fPending = 0;
            return v;
        }
        const unsigned char b = fText[0];
        // The terminator, ASCII, and stray continuation bytes 0x80 to 0xBF all come out as single
        // values.
        if (b < 0xC0)
        {
            if (b)
                ++fText;
            return b;
        }
        // The lead byte picks the length: C0 to DF gives 2, E0 to EF gives 3, F0 to F4 gives 4,
        // and anything above F4 is malformed (0).
        size_t length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : b <= 0xF4 ? 4 : 0;
        // Each trailing byte must have its top bit set. The check stops at the first byte below
        // 0x80, so reading never passes the terminator.
        for (size_t k = 1; k < length; ++k)
        {
            if (fText[k] < 0x80)
            {
                length = 0; // also stops at the terminator
                break;
            }
        }
        uint32_t first = 0;
        uint32_t second = 0;
        if (length)
            qUTF8DecodeSequence(fText, first, second);
        // A four-byte sequence is accepted only if its two halves combine to a supplementary
        // value.
        if (length == 4 && !qIsSupplementary(qCombineSurrogates(first, second)))
            length = 0;
        if (length == 0)
        {
            // A malformed sequence returns 0 as though the text had ended, and moves the reader to
            // kEmptyText.
            fText = kEmptyText;
            return 0;
        }
        fText += length;
        fPending = length == 4 ? second : 0;
        return first;
    }
};

// Pulls one value from each reader, up to limit values. The first mismatch returns their signed
// difference ("ab" against "ac" gives 'b' - 'c' = -1). Both readers ending together returns 0.
// Running out of limit also returns 0, so the texts then count as equal over that prefix.
template <class A, class B>
int Compare(A a, B b, size_t limit)
{
    for (size_t i = 0; i < limit; ++i)
    {
        const uint32_t x = a.mNext();
        const uint32_t y = b.mNext();
        if (x != y)
            return int(x) - int(y);
        if (x == 0)
            return 0;
    }
    return 0;
}

// With a negative n, every comparison except the plain char pair stops after this many values.
// Texts that agree for their first 10000 values then compare equal.
constexpr size_t kCompareCap = 10000;

size_t CompareLimit(long n, size_t cap)
{
    // A negative n selects the cap. An n of 0 compares nothing and gives 0.
    return n < 0 ? cap : size_t(n);
}

// Null sorts before any text.
int CompareNull(const void* a, const void* b)
{
    // Only called when at least one side is null, so a == b means both are null.
    return a == b ? 0 : (a ? 1 : -1);
}

// unsigned char texts are UTF-8; char and unsigned short texts are read by unit.
tUTF8Reader ReaderOf(const unsigned char* text)
{
    // As a non-template overload this wins for unsigned char, so those texts take the UTF-8 reader
    // and every other type reads by unit.
    return tUTF8Reader{text};
}

template <class T>
tUnitReader<T> ReaderOf(const T* text)
{
    return tUnitReader<T>{text};
}

template <class A, class B>
int CompareTexts(const A* a, const B* b, long n, size_t cap)
{
    // Nulls are settled before any reader dereferences a pointer.
    if (!a || !b)
        return CompareNull(a, b);
    return Compare(ReaderOf(a), ReaderOf(b), CompareLimit(n, cap));
}

} // namespace

// ---------------------------------------------------------------------------
// Copy-out forms

char* tString::mCharStr(int size, char* out, bool& complete) const
{
    // Set before any early return, so a rejected or empty buffer reports incomplete.
    complete = false;
    Q_CHECK_RETURN(out != nullptr, out);
    // With no room for even a terminator, out is returned untouched.
    if (size <= 0)
        return out;
    const size_t room = size_t(size) - 1;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    const unsigned char* buffer = mRaw();
    bool lossy = false;
    size_t o = 0;
    switch (mStorage())
    {
    case kStringEncodingUTF8:
    {
        // Stored UTF-8 is decoded up to min(room, kMaxSet) units. It is complete only if every
        // stored byte was scanned and every value fits in 8 bits.
        const tUTF8Scan scan = qScanUTF8(buffer, fLength, std::min(room, kMaxSet));
        o = qDecodeUTF8(buffer, scan.fBytes, bytes);
        complete = scan.fBytes == fLength && scan.fAllBelow256;
        break;
    }
    case kStringEncodingWide:
    case kStringEncodingUCS4:
    {
        const bool wide = mStorage() == kStringEncodingWide;
        const size_t units = wide ? fLength / 2 : fLength / 4;
        // The copy is capped by the stored units, the room and kMaxSet together.
        const size_t n = std::min({units, room, kMaxSet});
        o = wide ? qCopyUnits(reinterpret_cast<const unsigned short*>(buffer), n, bytes, lossy)
                 : qCopyUnits(reinterpret_cast<const wchar_t*>(buffer), n, bytes, lossy);
        complete = n == units && !lossy;
        break;
    }
    // 8-bit storage is copied raw with memcpy, with no kMaxSet cap.
    default:
        o = std::min<size_t>(fLength, room);
        std::memcpy(bytes, buffer, o);
        // Same as fLength <= room. Example: fLength 5 with size 6 copies 5 bytes plus the
        // terminator and is complete; size 5 copies 4 and is not.
        complete = fLength < size_t(size);
        break;
    }
    // o is at most room, so the terminator stays inside size.
    bytes[o] = 0;
    return out;
}

unsigned char* tString::mUTF8Str(int size, unsigned char* out, bool& complete) const
{
    complete = false;
    Q_CHECK_RETURN(out != nullptr, out);
    if (size <= 0)
        return out;
    const size_t room = size_t(size) - 1;
    const unsigned char* buffer = mRaw();
    bool lossy = false;
    size_t consumed = 0;
    size_t o = 0;
    switch (mStorage())
    {
    case kStringEncodingUTF8:
        // Whole sequences only.
        o = qScanUTF8(buffer, std::min<size_t>(fLength, room), SIZE_MAX).fBytes;
        std::memcpy(out, buffer, o);
        // Complete only when the cut kept every stored byte.
        complete = o == fLength;
        break;
    case kStringEncodingWide:
    {
        // fLength is in bytes, so it is halved to get UTF-16 units.
        const size_t units = fLength / 2;
        o = qEncodeUTF8(reinterpret_cast<const unsigned short*>(buffer), std::min(units, kMaxSet),
                        out, room, &consumed, lossy);
        complete = consumed == units;
        break;
    }
    case kStringEncodingUCS4:
    {
        const size_t units = fLength / 4;
        o = qEncodeUTF8(reinterpret_cast<const wchar_t*>(buffer), std::min(units, kMaxSet), out,
                        room, &consumed, lossy);
        complete = consumed == units && !lossy;
        break;
    }
    default:
        // Each stored 8-bit byte is encoded as one value; consumed counts input bytes.
        o = qEncodeUTF8(buffer, std::min<size_t>(fLength, kMaxSet), out, room, &consumed, lossy);
        complete = consumed == fLength;
        break;
    }
    out[o] = 0;
    return out;
}

namespace
{

// A cut of n units out of a UTF-16 or UCS-4 text, moved back by one so that it
// does not fall between the two halves of a pair.
size_t KeepPairs(const unsigned char* buffer, uint32_t storage, size_t units, size_t n)
{
    // A cut at 0, or one that keeps the whole text, cannot split a pair.
    if (n == 0 || n >= units)
        return n;
    auto unit = [&](size_t i)
    {
        return storage == kStringEncodingWide
                   ? uint32_t(reinterpret_cast<const unsigned short*>(buffer)[i])
                   : uint32_t(reinterpret_cast<const wchar_t*>(buffer)[i]);
    };
    // Example: n = 3, with unit 2 a high surrogate and unit 3 a low one, returns 2, so the output
    // ends before the pair.
    return qIsHighSurrogate(unit(n - 1)) && qIsLowSurrogate(unit(n)) ? n - 1 : n;
}

// The shared body of the UTF-16 and UCS-4 copy-out forms.
template <class D>
D* CopyOutUnits(const unsigned char* buffer, uint32_t length, uint32_t storage, int size, D* out,
                bool& complete)
{
    complete = false;
    Q_CHECK_RETURN(out != nullptr, out);
    if (size <= 0)
        return out;
    const size_t room = size_t(size) - 1;
    // The storage whose raw units can be copied straight into D.
    constexpr uint32_t kSameStorage = sizeof(D) == 2 ? kStringEncodingWide : kStringEncodingUCS4;
    bool lossy = false;
    size_t o = 0;
    if (storage == kSameStorage)
    {
        const size_t units = length / sizeof(D);
        // Same storage is copied raw with memcpy: no kMaxSet cap, and no lossy check.
        o = KeepPairs(buffer, storage, units, std::min(units, room));
        std::memcpy(out, buffer, o * sizeof(D));
        // The stored units fit entirely only when units <= room.
        complete = units < size_t(size);
    }
    else if (storage == kStringEncodingUTF8)
    {
        const tUTF8Scan scan = qScanUTF8(buffer, length, std::min(room, kMaxSet));
        o = qDecodeUTF8(buffer, scan.fBytes, out);
        // Complete when the scan accepted every stored byte.
        complete = scan.fBytes == length;
    }
    else if (storage == kStringEncodingWide || storage == kStringEncodingUCS4)
    {
        const size_t units = storage == kStringEncodingWide ? length / 2 : length / 4;
        // Converting between UTF-16 and UCS-4 also avoids splitting a pair at the cut.
        const size_t n = KeepPairs(buffer, storage, units, std::min({units, room, kMaxSet}));
        o = storage == kStringEncodingWide
                ? qCopyUnits(reinterpret_cast<const unsigned short*>(buffer), n, out, lossy)
                : qCopyUnits(reinterpret_cast<const wchar_t*>(buffer), n, out, lossy);
        complete = n == units && !lossy;
    }
    else
    {
        // 8-bit storage converts byte by byte. Completeness ignores lossy because every byte value
        // fits in D.
        const size_t n = std::min({size_t(length), room, kMaxSet});
        o = qCopyUnits(buffer, n, out, lossy);
        complete = n == length;
    }
    out[o] = 0;
    return out;
}

} // namespace

// The UTF-16 and UCS-4 forms share one body; the out type decides which storage counts as a raw
// copy.
unsigned short* tString::mWideStr(int size, unsigned short* out, bool& complete) const
{
    return CopyOutUnits(mRaw(), fLength, mStorage(), size, out, complete);
}

wchar_t* tString::mUCS4Str(int size, wchar_t* out, bool& complete) const
{
    return CopyOutUnits(mRaw(), fLength, mStorage(), size, out, complete);
}

// ---------------------------------------------------------------------------
// Static conversions

bool tString::mConvertCharToWide(const char* src, unsigned short* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    // Reading char as unsigned char makes bytes above 127 convert as 128 to 255, not as negative
    // values.
    return ConvertUnits(reinterpret_cast<const unsigned char*>(src), dst, size, bytesWritten,
                        maxChars);
}

bool tString::mConvertCharToUCS4(const char* src, wchar_t* dst, long size, long& bytesWritten,
                                 long maxChars)
{
    return ConvertUnits(reinterpret_cast<const unsigned char*>(src), dst, size, bytesWritten,
                        maxChars);
}

// Each source byte is encoded as a value of its own, not passed through as UTF-8.
bool tString::mConvertCharToUTF8(const char* src, unsigned char* dst, long size, long& bytesWritten,
                                 long maxChars)
{
    return ConvertUnitsToUTF8(reinterpret_cast<const unsigned char*>(src), dst, size, bytesWritten,
                              maxChars);
}

bool tString::mConvertWideToChar(const unsigned short* src, char* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    return ConvertUnits(src, reinterpret_cast<unsigned char*>(dst), size, bytesWritten, maxChars);
}

bool tString::mConvertWideToUCS4(const unsigned short* src, wchar_t* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    return ConvertUnits(src, dst, size, bytesWritten, maxChars);
}

bool tString::mConvertWideToUTF8(const unsigned short* src, unsigned char* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    return ConvertUnitsToUTF8(src, dst, size, bytesWritten, maxChars);
}

bool tString::mConvertUCS4ToChar(const wchar_t* src, char* dst, long size, long& bytesWritten,
                                 long maxChars)
{
    return ConvertUnits(src, reinterpret_cast<unsigned char*>(dst), size, bytesWritten, maxChars);
}

bool tString::mConvertUCS4ToWide(const wchar_t* src, unsigned short* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    return ConvertUnits(src, dst, size, bytesWritten, maxChars);
}

bool tString::mConvertUCS4ToUTF8(const wchar_t* src, unsigned char* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    return ConvertUnitsToUTF8(src, dst, size, bytesWritten, maxChars);
}

bool tString::mConvertUTF8ToChar(const unsigned char* src, char* dst, long size, long& bytesWritten,
                                 long maxChars)
{
    // Returns false when any decoded value is 256 or more, since the target is one byte wide.
    return ConvertUTF8ToUnits(src, reinterpret_cast<unsigned char*>(dst), size, bytesWritten,
                              maxChars);
}

bool tString::mConvertUTF8ToWide(const unsigned char* src, unsigned short* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    return ConvertUTF8ToUnits(src, dst, size, bytesWritten, maxChars);
}

bool tString::mConvertUTF8ToUCS4(const unsigned char* src, wchar_t* dst, long size,
                                 long& bytesWritten, long maxChars)
{
    return ConvertUTF8ToUnits(src, dst, size, bytesWritten, maxChars);
}

// ---------------------------------------------------------------------------
// Small helpers

long tString::mUTF8StrLen(const unsigned char* text, long maxBytes, unsigned long* bytesUsed)
{
    size_t bytes = 0;
    size_t units = 0;
    // A null text reports 0 units and 0 bytes.
    if (text)
    {
        // A negative maxBytes leaves the length unbounded.
        const size_t n = BoundedLength(text, maxBytes < 0 ? SIZE_MAX : size_t(maxBytes));
        const tUTF8Scan scan = qScanUTF8(text, n, SIZE_MAX);
        bytes = scan.fBytes;
        units = scan.fUnits;
    }
    // bytesUsed is optional; the scan's byte count goes there when it is given.
    if (bytesUsed)
        *bytesUsed = bytes;
    return long(units);
}

long tString::mCharToUTF8(wchar_t c, unsigned char* out)
{
    Q_CHECK_RETURN(out != nullptr, 0);
    const uint32_t v = uint32_t(c);
    // A supplementary value is encoded whole and its byte count returned. Any other value keeps
    // only its low 16 bits.
    if (qIsSupplementary(v))
        return long(qUTF8EncodeSupplementary(v, out));
    return long(qUTF8EncodeUnit(v & 0xFFFFu, out));
}

bool tString::mCharSameAsUTF8(const unsigned char* text, long n)
{
    // A null text or a non-positive n counts as the same.
    if (!text || n <= 0)
        return true;
    return qAllASCII(text, size_t(n));
}

bool tString::mIsWhitespace(unsigned short c)
{
    // NUL counts as whitespace too, so a scan for whitespace also stops on a terminator.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0;
}

int tString::mCharToDigit(char c)
{
    // Non-digits give 0, exactly as '0' does, so callers cannot tell the two apart.
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

int tString::mCharToDigit(unsigned short c)
{
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// ---------------------------------------------------------------------------
// Comparison

int tString::mStrCmp(const char* a, const char* b, long n)
{
    // Plain char texts get no cap: with a negative n they compare all the way to the terminator.
    return CompareTexts(a, b, n, SIZE_MAX);
}

int tString::mStrCmp(const unsigned char* a, const unsigned char* b, long n)
{
    // Texts of other kinds stop at kCompareCap when n is negative.
    return CompareTexts(a, b, n, kCompareCap);
}

int tString::mStrCmp(const unsigned short* a, const unsigned short* b, long n)
{
    return CompareTexts(a, b, n, kCompareCap);
}

int tString::mStrCmp(const unsigned short* a, const char* b, long n)
{
    return CompareTexts(a, b, n, kCompareCap);
}

int tString::mStrCmp(const unsigned char* a, const char* b, long n)
{
    return CompareTexts(a, b, n, kCompareCap);
}

int tString::mStrCmp(const unsigned short* a, const unsigned char* b, long n)
{
    return CompareTexts(a, b, n, kCompareCap);
}

// By the string's storage, read in that form; any pair of forms compares directly.
template <class T>
int tString::mCompareWith(const tString& a, const T* b, long n)
{
    switch (a.mStorage())
    {
    // 8-bit storage is read raw by unit. The cap is lifted only when b is plain char too.
    case kStringEncodingChar:
        return CompareTexts(reinterpret_cast<const char*>(a.mRaw()), b, n,
                            std::is_same_v<T, char> ? SIZE_MAX : kCompareCap);
    case kStringEncodingWide:
        return CompareTexts(a.mWideStr(), b, n, kCompareCap);
    // Storage other than 8-bit or UTF-16 goes through mUTF8Str() and is read by the UTF-8 reader.
    default:
        return CompareTexts(a.mUTF8Str(), b, n, kCompareCap);
    }
}

int tString::mStrCmp(const tString& a, const char* b, long n)
{
    return mCompareWith(a, b, n);
}

int tString::mStrCmp(const tString& a, const unsigned short* b, long n)
{
    return mCompareWith(a, b, n);
}

int tString::mStrCmp(const tString& a, const unsigned char* b, long n)
{
    return mCompareWith(a, b, n);
}

int tString::mStrCmp(const tString& a, const tString& b, long n)
{
    // Comparing an object with itself returns 0 without reading anything.
    if (&a == &b)
        return 0;
    // b is passed in its own form; UCS-4 goes through mUTF8Str() first.
    switch (b.mStorage())
    {
    case kStringEncodingChar:
        return mStrCmp(a, reinterpret_cast<const char*>(b.mRaw()), n);
    case kStringEncodingWide:
        return mStrCmp(a, reinterpret_cast<const unsigned short*>(b.mRaw()), n);
    case kStringEncodingUTF8:
        return mStrCmp(a, b.mRaw(), n);
    default:
        return mStrCmp(a, b.mUTF8Str(), n);
    }
}

bool tString::operator<(const tString& other) const
{
    // Two 8-bit strings take a bytewise loop with no cap, comparing as unsigned bytes. Example:
    // "ab" < "abc" is true, since a's terminator 0 meets 'c'.
    if (mStorage() == kStringEncodingChar && other.mStorage() == kStringEncodingChar)
    {
        const unsigned char* a = mRaw();
        const unsigned char* b = other.mRaw();
        while (*a && *a == *b)
        {
            ++a;
            ++b;
        }
        return *a < *b;
    }
    // All other pairs pass a negative n, so kCompareCap applies.
    return mStrCmp(*this, other, -1) < 0;
}

bool tString::operator==(unsigned short c) const
{
    const unsigned char* buffer = mRaw();
    switch (mStorage())
    {
    case kStringEncodingChar:
        // A one-unit string is recognised by its byte length: 1 for 8-bit, 2 for UTF-16, 4 for
        // UCS-4. An 8-bit string never matches c above 255.
        return fLength == 1 && buffer[0] == c;
    case kStringEncodingWide:
        return fLength == 2 && reinterpret_cast<const unsigned short*>(buffer)[0] == c;
    case kStringEncodingUCS4:
        return fLength == 4 && uint32_t(reinterpret_cast<const wchar_t*>(buffer)[0]) == c;
    default:
    {
        // UTF-8 storage encodes c and needs the stored bytes to match that encoding exactly,
        // length included.
        unsigned char encoded[3];
        const size_t size = qUTF8EncodeUnit(c, encoded);
        return fLength == size && std::memcmp(buffer, encoded, size) == 0;
    }
    }
}

bool tString::operator==(char c) const
{
    // Going through unsigned char makes 0xE9 compare as 233.
    const uint32_t value = (unsigned char)c;
    const unsigned char* buffer = mRaw();
    switch (mStorage())
    {
    case kStringEncodingWide:
        return fLength == 2 && reinterpret_cast<const unsigned short*>(buffer)[0] == value;
    case kStringEncodingUCS4:
        return fLength == 4 && uint32_t(reinterpret_cast<const wchar_t*>(buffer)[0]) == value;
    default:
        // 8-bit: one byte. UTF-8: one byte too, so only ASCII can match.
        return fLength == 1 && buffer[0] == value;
    }
}
