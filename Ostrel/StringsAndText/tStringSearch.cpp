// Searching, cutting, splitting, replacing, case and XML escaping of tString.

#include "StringsAndText/tString.h"

#include "BasicEngine/qCheck.h"
#include "StringsAndText/qUnicode.h"
#include "StringsAndText/tStringInternal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

using namespace tStringInternal;

// ---------------------------------------------------------------------------
// Walking the text

template <class F>
auto tString::mWithCursor(size_t start, F f) const
{
    // Every branch returns f's result, so f must return the same type for each cursor type it is
    // given.
    const unsigned char* buffer = mRaw();
    switch (mStorage())
    {
    // Char storage has one byte per character, so start serves directly as the index.
    case kStringEncodingChar:
        return f(tArrayCursor<unsigned char>{buffer, fLength, start});
    case kStringEncodingWide:
        return f(tArrayCursor<unsigned short>{reinterpret_cast<const unsigned short*>(buffer),
                                              fLength / 2u, start});
    case kStringEncodingUCS4:
        return f(
            tArrayCursor<wchar_t>{reinterpret_cast<const wchar_t*>(buffer), fLength / 4u, start});
    default:
        break;
    }
    // For UTF-8, mUTF8Offset turns the character index into a byte offset. A buffer-less string
    // starts at offset 0.
    bool midPair = false;
    tUTF8UnitCursor cursor{buffer, fLength};
    cursor.fOffset = fBuffer ? mUTF8Offset(start, 0, 0, &midPair) : 0;
    if (midPair)
        cursor.mNext(); // the first half
    return f(cursor);
}

namespace
{

// Going through the unsigned type stops signed char or wchar_t units from sign-extending, so a
// char of 0xE9 compares as 0xE9 and not 0xFFFFFFE9.
template <class N>
uint32_t UnitOf(N unit)
{
    return uint32_t(std::make_unsigned_t<N>(unit));
}

// Whether the next m units under the cursor are the needle's.
template <class C, class N>
bool MatchesAt(C cursor, const N* needle, size_t m)
{
    // The cursor is taken by value, so a trial match never moves the caller's cursor. The callers
    // then step one unit to try the next start.
    for (size_t k = 0; k < m; ++k)
        if (cursor.mNext() != UnitOf(needle[k]))
            return false;
    return true;
}

// Search texts measured up to limit units: f(units, n), or -1 when the text cannot
// be found (null, empty, longer than limit, malformed UTF-8).
template <class T, class F>
long WithUnitNeedle(const T* text, size_t limit, F f)
{
    if (!text)
        return -1;
    // Reading one unit past limit tells whether the needle is longer than the text without
    // measuring all of it. Example: a text of 3 and the needle "abcd" read 4 units, and 4 > 3
    // gives -1.
    const size_t n = BoundedLength(text, limit + 1);
    if (n == 0 || n > limit)
        return -1;
    return f(text, n);
}

template <class F>
long WithUTF8Needle(const unsigned char* text, size_t limit, F f)
{
    if (!text)
        return -1;
    // A unit takes at most three bytes; one more shows the terminator.
    const size_t bound = 3 * (limit + 1) + 1;
    const size_t n = BoundedLength(text, bound);
    const tUTF8Scan scan = qScanUTF8(text, n, limit + 1);
    // Reaching the bound means no terminator was found in range. A scan that stops short means
    // malformed bytes or more than limit + 1 units.
    if (n == bound || scan.fBytes != n || scan.fUnits == 0 || scan.fUnits > limit)
        return -1;
    std::u16string units(scan.fUnits, u'\0');
    // The needle is decoded to UTF-16 so it compares unit by unit with any storage.
    qDecodeUTF8(text, n, reinterpret_cast<unsigned short*>(units.data()));
    return f(reinterpret_cast<const unsigned short*>(units.data()), units.size());
}

} // namespace

template <class F>
long tString::mWithNeedle(const tString& text, size_t limit, F f) const
{
    // A string with no buffer can never be found, so the result is -1.
    if (!text.fBuffer)
        return -1;
    long result = -1;
    // Count -1 hands over the whole text. The unit lambda is generic, so it accepts byte, 16-bit
    // and UCS-4 units alike.
    text.mWithText(
        -1,
        [&](const auto* units, size_t n)
        {
            if (n > 0 && n <= limit)
                result = f(units, n);
            // The lambdas always report success; mWithText's own result is not used, and result
            // stays -1 unless f ran.
            return true;
        },
        [&](const unsigned char* utf8, const tUTF8Scan& scan, bool)
        {
            // Only the bytes the scan accepted are decoded; the whole flag is not consulted.
            if (scan.fUnits > 0 && scan.fUnits <= limit)
            {
                std::u16string units(scan.fUnits, u'\0');
                qDecodeUTF8(utf8, scan.fBytes, reinterpret_cast<unsigned short*>(units.data()));
                result = f(reinterpret_cast<const unsigned short*>(units.data()), units.size());
            }
            return true;
        });
    return result;
}

// ---------------------------------------------------------------------------
// Forward search

long tString::mFindUnit(uint32_t c, unsigned long start, long last) const
{
    const size_t length = size_t(mStrLen());
    if (length == 0)
        return -1;
    // last is an inclusive index; -1, or any value past the end, means up to the last character.
    const size_t end = last < 0 ? length - 1 : std::min(size_t(last), length - 1);
    if (start > end)
        return -1;
    return mWithCursor(start,
                       [&](auto cursor)
                       {
                           // p counts characters alongside the cursor. Example: "abcab" searched
                           // for 'b' from index 2 checks 2, 3 and 4 and returns 4.
                           for (size_t p = start; p <= end; ++p)
                               if (cursor.mNext() == c)
                                   return long(p);
                           // The -1L keeps the lambda's two returns the same type, which auto
                           // return deduction requires.
                           return -1L;
                       });
}

template <class N>
long tString::mFindUnits(const N* needle, size_t m, unsigned long start, long last) const
{
    const size_t length = size_t(mStrLen());
    // An empty needle, or one longer than the text, is never found.
    if (m == 0 || m > length)
        return -1;
    // last limits where a match may start, not where it ends. Example: length 10 and m 3 allow
    // starts up to 7; last 5 lowers that to 5.
    size_t lastStart = length - m;
    if (last >= 0)
        lastStart = std::min(lastStart, size_t(last));
    if (start > lastStart)
        return -1;
    return mWithCursor(start,
                       [&](auto cursor)
                       {
                           for (size_t p = start; p <= lastStart; ++p)
                           {
                               // A failed match moves the cursor one unit to the next start, so
                               // each start costs up to m comparisons.
                               if (MatchesAt(cursor, needle, m))
                                   return long(p);
                               cursor.mNext();
                           }
                           return -1L;
                       });
}

long tString::mFindPosition(char c, unsigned long start, long last) const
{
    // Going through unsigned char keeps bytes above 127 from turning into large negative values.
    return mFindUnit((unsigned char)c, start, last);
}

long tString::mFindPosition(unsigned short c, unsigned long start, long last) const
{
    return mFindUnit(c, start, last);
}

long tString::mFindPosition(const char* text, unsigned long start, long last) const
{
    // Bytes of a char needle are compared with the text's units as they are, without decoding them
    // as UTF-8.
    return WithUnitNeedle(reinterpret_cast<const unsigned char*>(text), size_t(mStrLen()),
                          [&](const auto* units, size_t n)
                          { return mFindUnits(units, n, start, last); });
}

long tString::mFindPosition(const unsigned short* text, unsigned long start, long last) const
{
    return WithUnitNeedle(text, size_t(mStrLen()),
                          [&](const auto* units, size_t n)
                          { return mFindUnits(units, n, start, last); });
}

long tString::mFindPosition(const unsigned char* utf8, unsigned long start, long last) const
{
    // A UTF-8 needle is decoded to UTF-16 before the search.
    return WithUTF8Needle(utf8, size_t(mStrLen()),
                          [&](const auto* units, size_t n)
                          { return mFindUnits(units, n, start, last); });
}

long tString::mFindPosition(const tString& text, unsigned long start, long last) const
{
    return mWithNeedle(text, size_t(mStrLen()),
                       [&](const auto* units, size_t n)
                       { return mFindUnits(units, n, start, last); });
}

// ---------------------------------------------------------------------------
// Backward search

long tString::mFindUnitReversed(uint32_t c, long n) const
{
    const size_t length = size_t(mStrLen());
    if (length == 0)
        return -1;
    // n at or below 0 searches the whole text; otherwise only the first n characters. The last hit
    // among them is returned, so "abab" searched for 'a' with n 3 gives 2.
    const size_t count = n <= 0 ? length : std::min(size_t(n), length);
    // UTF-8 can only be walked forward, so one pass keeps the last hit instead of placing a cursor
    // at each index.
    if (mStorage() == kStringEncodingUTF8)
    {
        // Forward over the sequences, keeping the last hit.
        return mWithCursor(0,
                           [&](auto cursor)
                           {
                               long found = -1;
                               for (size_t p = 0; p < count; ++p)
                                   if (cursor.mNext() == c)
                                       found = long(p);
                               return found;
                           });
    }
    // Fixed-width storage places a cursor directly at each index, so the scan goes backward and
    // the first hit is the last.
    for (size_t p = count; p-- > 0;)
        if (mWithCursor(p, [](auto cursor) { return cursor.mNext(); }) == c)
            return long(p);
    return -1;
}

template <class N>
long tString::mFindUnitsReversed(const N* needle, size_t m, long from) const
{
    const size_t length = size_t(mStrLen());
    // from is an inclusive latest start; -1 means no limit, and anything lower finds nothing.
    if (m == 0 || m > length || from < -1)
        return -1;
    size_t bound = from == -1 ? length - 1 : std::min(size_t(from), length - 1);
    // A match must fit before the end. Example: length 10 and m 3 give a bound of 7 however large
    // from is.
    bound = std::min(bound, length - m);
    if (mStorage() == kStringEncodingUTF8)
    {
        // UTF-8 is again walked forward once, and each match replaces the previous one.
        return mWithCursor(0,
                           [&](auto cursor)
                           {
                               long found = -1;
                               for (size_t p = 0; p <= bound; ++p)
                               {
                                   if (MatchesAt(cursor, needle, m))
                                       found = long(p);
                                   cursor.mNext();
                               }
                               return found;
                           });
    }
    // The search runs from bound down to 0, so the first match found is the latest start.
    for (size_t p = bound + 1; p-- > 0;)
        if (mWithCursor(p, [&](auto cursor) { return MatchesAt(cursor, needle, m); }))
            return long(p);
    return -1;
}

long tString::mFindPositionReversed(char c, long n) const
{
    return mFindUnitReversed((unsigned char)c, n);
}

long tString::mFindPositionReversed(unsigned short c, long n) const
{
    return mFindUnitReversed(c, n);
}

long tString::mFindPositionReversed(const char* text, long from) const
{
    return WithUnitNeedle(reinterpret_cast<const unsigned char*>(text), size_t(mStrLen()),
                          [&](const auto* units, size_t n)
                          { return mFindUnitsReversed(units, n, from); });
}

long tString::mFindPositionReversed(const unsigned short* text, long from) const
{
    return WithUnitNeedle(text, size_t(mStrLen()),
                          [&](const auto* units, size_t n)
                          { return mFindUnitsReversed(units, n, from); });
}

long tString::mFindPositionReversed(const unsigned char* utf8, long from) const
{
    return WithUTF8Needle(utf8, size_t(mStrLen()),
                          [&](const auto* units, size_t n)
                          { return mFindUnitsReversed(units, n, from); });
}

long tString::mFindPositionReversed(const tString& text, long from) const
{
    return mWithNeedle(text, size_t(mStrLen()),
                       [&](const auto* units, size_t n)
                       { return mFindUnitsReversed(units, n, from); });
}

// ---------------------------------------------------------------------------
// Cutting and substrings

// Byte offset of a character index for cutting; false when the index falls between
// the halves of a pair in UTF-8 storage (the caller converts to UTF-16 and retries).
bool tString::mCutOffset(size_t index, size_t& offset) const
{
    switch (mStorage())
    {
    case kStringEncodingUTF8:
    {
        bool midPair = false;
        offset = mUTF8Offset(index, 0, 0, &midPair);
        return !midPair;
    }
    case kStringEncodingWide:
        // Index and offset are clamped to the stored bytes, so an index past the end cuts at the
        // end.
        offset = std::min<size_t>(2 * index, fLength);
        return true;
    case kStringEncodingUCS4:
        offset = std::min<size_t>(4 * index, fLength);
        return true;
    default:
        offset = std::min<size_t>(index, fLength);
        return true;
    }
}

void tString::mEndStrAt(long index)
{
    // A negative index, a buffer-less string, or an index at or past the end leaves the text
    // unchanged.
    if (index < 0 || !fBuffer || index >= mStrLen())
        return;
    size_t offset = 0;
    // If a UTF-8 string cannot be made UTF-16 for the cut, the text is left as it was.
    if (!mOffsetForCut(size_t(index), offset))
        return;
    // Only the length shrinks and the buffer is kept; mTerminate places the terminator at the new
    // end.
    fLength = uint32_t(offset);
    mTerminate();
}

// The byte offset of character index in the storage; an index between the halves of
// a pair in UTF-8 storage first turns the storage UTF-16 (false if it cannot).
bool tString::mOffsetForCut(size_t index, size_t& offset) const
{
    if (mCutOffset(index, offset))
        return true;
    // Example: in UTF-8, index 1 inside a character outside the Basic Multilingual Plane falls
    // between its two UTF-16 halves. After conversion the cut lands at byte offset 2.
    return mMakeWideStr() && mCutOffset(index, offset);
}

void tString::mEndStrAt(const char* text)
{
    // The text is cut at the first occurrence, dropping the needle and everything after it; with
    // no match it stays unchanged.
    const long p = mFindPosition(text, 0, -1);
    if (p >= 0)
        mEndStrAt(p);
}

void tString::mEndStrAt(const unsigned short* text)
{
    const long p = mFindPosition(text, 0, -1);
    if (p >= 0)
        mEndStrAt(p);
}

void tString::mEndStrAt(const tString& text)
{
    const long p = mFindPosition(text, 0, -1);
    if (p >= 0)
        mEndStrAt(p);
}

void tString::mBeginStrAt(long index)
{
    // An index at or below 0 keeps everything. An index at or past the end empties the string into
    // char storage.
    if (index <= 0)
        return;
    if (index >= mStrLen())
    {
        mSetEmpty(kStringEncodingChar);
        return;
    }
    size_t offset = 0;
    if (!mOffsetForCut(size_t(index), offset))
        return;
    // The ranges overlap, so memmove is needed rather than memcpy.
    std::memmove(fBuffer, fBuffer + offset, fLength - offset);
    fLength = uint32_t(fLength - offset);
    mTerminate();
}

bool tString::mTrim(unsigned long front, unsigned long back)
{
    // UCS-4 storage is converted to UTF-16 first; the result of the conversion is not checked.
    if (mStorage() == kStringEncodingUCS4)
        mMakeWideStr();
    bool done = true;
    if (front > 0)
    {
        // A side that would remove everything is refused and reported as false, while the other
        // side is still applied. Example: "abc" trimmed (1,1) gives "b"; (3,0) leaves "abc" and
        // returns false.
        if (front >= (unsigned long)mStrLen())
            done = false;
        else
            mBeginStrAt(long(front));
    }
    if (back > 0)
    {
        // The length is read again after the front cut.
        const unsigned long length = (unsigned long)mStrLen();
        // UTF-8 storage lets the whole rest go; the others keep at least one.
        const bool refused = mStorage() == kStringEncodingUTF8 ? back > length : back >= length;
        if (refused)
            done = false;
        else
            mEndStrAt(long(length - back));
    }
    return done;
}

template <class D>
bool tString::mCopySubStr(unsigned long start, unsigned long count, D* out) const
{
    // A null out returns false. A start at or past the end also returns false, and out is left
    // untouched.
    Q_CHECK_RETURN(out != nullptr, false);
    const size_t length = size_t(mStrLen());
    if (start >= length)
        return false;
    // count is clamped to the characters left, so out must hold n + 1 elements for the terminator.
    const size_t n = std::min<size_t>(count, length - start);
    mWithCursor(start,
                [&](auto cursor)
                {
                    for (size_t i = 0; i < n; ++i)
                        out[i] = D(cursor.mNext());
                    return 0;
                });
    out[n] = 0;
    return true;
}

bool tString::mGetSubStr(unsigned long start, unsigned long count, char* out) const
{
    return mCopySubStr(start, count, reinterpret_cast<unsigned char*>(out));
}

bool tString::mGetSubStr(unsigned long start, unsigned long count, unsigned short* out) const
{
    return mCopySubStr(start, count, out);
}

// ---------------------------------------------------------------------------
// Splitting

void tString::mSplitAt(long p, tString& left, tString& right, bool keep) const
{
    // Without a position, the whole text goes to left and right is emptied.
    if (p < 0)
    {
        // Both parts are built before either output is assigned, so left or right may be this very
        // string.
        tString whole(*this);
        left = std::move(whole);
        right = tString();
        return;
    }
    // keep leaves the separator at the end of left; right never includes it. Example: "key=val"
    // split at '=' gives "key" and "val".
    tString before = mSubStr(0, keep ? p + 1 : p);
    tString after = mSubStr(p + 1);
    left = std::move(before);
    right = std::move(after);
}

void tString::mSplit(unsigned short c, tString& left, tString& right, bool keep) const
{
    // When both outputs are the same object, nothing is written.
    if (&left != &right)
        mSplitAt(mFindPosition(c, 0, -1), left, right, keep);
}

void tString::mReverseSplit(unsigned short c, tString& left, tString& right, bool keep) const
{
    if (&left != &right)
        mSplitAt(mFindPositionReversed(c, -1), left, right, keep);
}

tString tString::mSplit(unsigned short c)
{
    // Example: "a,b,c" returns "a" and leaves "b,c". Without the character it returns an empty
    // string and leaves the text alone.
    const long p = mFindPosition(c, 0, -1);
    if (p < 0)
        return tString();
    tString front = mSubStr(0, p);
    mBeginStrAt(p + 1);
    return front;
}

tString tString::mReverseSplit(unsigned short c)
{
    // This returns the text after the last occurrence and cuts the string at that occurrence.
    const long p = mFindPositionReversed(c, -1);
    if (p < 0)
        return tString();
    tString back = mSubStr(p + 1);
    mEndStrAt(p);
    return back;
}

// ---------------------------------------------------------------------------
// Replacing and other edits

bool tString::mReplace(unsigned long start, long end, const tString& with)
{
    // Replacing a string with itself goes through a copy, because the text changes during the
    // edit.
    if (&with == this)
    {
        const tString copy(with);
        return mReplace(start, end, copy);
    }
    const long length = mStrLen();
    // end is inclusive; a negative end, or one past the text, means the last character.
    const long last = end < 0 || end >= length ? length - 1 : end;
    if (last < 0 || (unsigned long)last < start)
        return false;
    // The tail is saved before the cut. Example: "hello" with (1, 3, "EY") keeps "o", cuts to "h"
    // and appends to get "hEYo".
    const tString tail = mSubStr(last + 1);
    mEndStrAt(long(start));
    mAppendString(with, -1);
    mAppendString(tail, -1);
    return true;
}

long tString::mReplace(bool reserveFirst, const tString& find, const tString& with,
                       unsigned long start, long end)
{
    if (!fBuffer)
        return -1;
    if (&find == this || &with == this)
    {
        const tString findCopy(find);
        const tString withCopy(with);
        return mReplace(reserveFirst, findCopy, withCopy, start, end);
    }
    const long findLength = find.mStrLen();
    // An empty find replaces nothing and returns 0.
    if (findLength == 0)
        return 0;
    const long withLength = with.mStrLen();
    // When the text grows, occurrences are first counted without overlap so the buffer can be
    // reserved once; a single occurrence does not reserve.
    if (reserveFirst && withLength > findLength)
    {
        long occurrences = 0;
        for (long p = mFindPosition(find, start, end); p >= 0;
             p = mFindPosition(find, (unsigned long)(p + findLength), end))
            ++occurrences;
        if (occurrences >= 2)
            mReserve((unsigned long)(mStrLen() + occurrences * (withLength - findLength)));
    }
    long replaced = 0;
    // Each search resumes after the inserted text, so replacement text is never matched again.
    // Example: "aa" with "a" replaced by "aa" gives "aaaa" and returns 2.
    for (long p = mFindPosition(find, start, end); p >= 0;
         p = mFindPosition(find, (unsigned long)(p + withLength), end))
    {
        mReplace((unsigned long)p, p + findLength - 1, with);
        ++replaced;
    }
    return replaced;
}

namespace
{

// Reverses units, then puts each pair back in order.
template <class T>
void ReverseUnits(T* units, size_t n)
{
    // After reversal each pair reads low then high, and the swap restores it. Example: H L x
    // becomes x L H, then x H L.
    std::reverse(units, units + n);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        if (qIsLowSurrogate(uint32_t(units[i])) && qIsHighSurrogate(uint32_t(units[i + 1])))
        {
            std::swap(units[i], units[i + 1]);
            // The step past the swapped pair keeps its low half from being paired with the next
            // unit.
            ++i;
        }
    }
}

template <class T>
void ChangeAsciiCase(T* units, size_t n, uint32_t from, int delta)
{
    for (size_t i = 0; i < n; ++i)
    {
        const uint32_t u = uint32_t(units[i]);
        // Only the 26 units from from onward change, shifted by delta (plus or minus 32 for the
        // callers below).
        if (u >= from && u < from + 26)
            units[i] = T(int(u) + delta);
    }
}

} // namespace

void tString::mReverse()
{
    if (!fBuffer)
        return;
    // UTF-8 becomes UTF-16 first, because reversing raw bytes would scramble multi-byte sequences.
    // If the conversion fails, the text stays unchanged.
    if (mStorage() == kStringEncodingUTF8 && !mMakeWideStr())
        return;
    switch (mStorage())
    {
    case kStringEncodingWide:
        ReverseUnits(reinterpret_cast<unsigned short*>(fBuffer), fLength / 2);
        break;
    case kStringEncodingUCS4:
        ReverseUnits(reinterpret_cast<wchar_t*>(fBuffer), fLength / 4);
        break;
    default:
        std::reverse(fBuffer, fBuffer + fLength);
        break;
    }
}

// ASCII letters are single bytes in UTF-8 too, so 8-bit and UTF-8 change byte-wise.
void tString::mChangeAsciiCase(uint32_t from, int delta)
{
    if (!fBuffer)
        return;
    switch (mStorage())
    {
    case kStringEncodingWide:
        ChangeAsciiCase(reinterpret_cast<unsigned short*>(fBuffer), fLength / 2, from, delta);
        break;
    case kStringEncodingUCS4:
        ChangeAsciiCase(reinterpret_cast<wchar_t*>(fBuffer), fLength / 4, from, delta);
        break;
    default:
        ChangeAsciiCase(fBuffer, fLength, from, delta);
        break;
    }
}

tString& tString::mAllAsciiLower()
{
    mChangeAsciiCase('A', 'a' - 'A');
    return *this;
}

tString& tString::mAllAsciiUpper()
{
    mChangeAsciiCase('a', 'A' - 'a');
    return *this;
}

// ---------------------------------------------------------------------------
// XML escaping

namespace
{

void ReplaceAll(tString& text, const char* find, const char* with)
{
    // reserveFirst is true, so each escape that grows the text reserves room once when it matches
    // twice or more.
    text.mReplace(true, tString(find, kStringEncodingChar), tString(with, kStringEncodingChar), 0,
                  -1);
}

} // namespace

void gMakeStringXMLCompliant(tString& text)
{
    // Ampersands go first so the ones added by the later entities are not escaped again: "<"
    // becomes "&lt;", not "&amp;lt;".
    ReplaceAll(text, "&", "&amp;");
    ReplaceAll(text, "'", "&apos;");
    ReplaceAll(text, "<", "&lt;");
    ReplaceAll(text, ">", "&gt;");
    ReplaceAll(text, "\"", "&quot;");
}

void gUndoMakeStringXMLCompliant(tString& text)
{
    // "&amp;" goes last so that "&amp;lt;" turns back into "&lt;" rather than "<".
    ReplaceAll(text, "&apos;", "'");
    ReplaceAll(text, "&lt;", "<");
    ReplaceAll(text, "&gt;", ">");
    ReplaceAll(text, "&quot;", "\"");
    ReplaceAll(text, "&amp;", "&");
}
