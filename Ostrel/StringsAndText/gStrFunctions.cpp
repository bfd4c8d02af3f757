/*
 * Compares and searches counted 8-bit and UTF-16 texts with one template per operation, each
 * exported as a pair of overloads that only fix the character type. Each template first rejects a
 * null text, then turns both given lengths into real counts with Count, so trimming and matching
 * work on spans. The last functions work on tString instead, comparing substrings with
 * tString::mStrCmp or converting a copy to UTF-8.
 */
#include "StringsAndText/gStrFunctions.h"

#include "StringsAndText/qCountedText.h"
#include "StringsAndText/tString.h"

using namespace qCountedText;

namespace
{

// An empty b never equals anything, not even an empty a. Testing lengths before trimming is enough
// to reject early, since trimming only shortens a; afterwards the lengths must agree exactly, so "
// ab " with trim equals "ab" but " abc" does not.
template <class Char>
bool Equal(const Char* a, const Char* b, long lengthA, long lengthB, bool ignoreCase, bool trim)
{
    if (a == nullptr || b == nullptr)
        return false;
    lengthA = Count(a, lengthA);
    lengthB = Count(b, lengthB);
    if (lengthB == 0 || lengthB > lengthA)
        return false;
    if (trim)
        TrimSpaceAndTab(a, lengthA, true, true);
    return lengthA == lengthB && Matches(a, b, lengthB, ignoreCase);
}

template <class Char>
const Char* FindIn(const Char* text, const Char* search, long textLength, long searchLength,
                   bool last)
{
    if (text == nullptr || search == nullptr)
        return nullptr;
    textLength = Count(text, textLength);
    searchLength = Count(search, searchLength);
    // A found index becomes a pointer into text itself, so the caller can read on from the match;
    // a negative index becomes null.
    long p = last ? ReverseFind(text, textLength, search, searchLength, textLength)
                  : Find(text, textLength, search, searchLength, 0);
    return p < 0 ? nullptr : text + p;
}

template <class Char>
const Char* StartsWith(const Char* text, const Char* prefix, long textLength, long prefixLength,
                       bool skipLeadingSpace, bool wholeWord)
{
    if (text == nullptr || prefix == nullptr)
        return nullptr;
    textLength = Count(text, textLength);
    prefixLength = Count(prefix, prefixLength);
    if (prefixLength == 0 || prefixLength > textLength)
        return nullptr;
    if (skipLeadingSpace)
        TrimSpaceAndTab(text, textLength, true, false);
    // Skipping leading space may have shortened the text, so the length test is repeated. With
    // text "  ab cd" and prefix "ab", the match starts after the two spaces, a space follows it
    // and the pointer to 'a' is returned; prefix "a" with wholeWord fails on the 'b'.
    if (prefixLength > textLength || !Matches(text, prefix, prefixLength, false))
        return nullptr;
    if (wholeWord && prefixLength < textLength && !IsSpaceOrTab(text[prefixLength]))
        return nullptr;
    return text;
}

template <class Char>
const Char* EndsWith(const Char* text, const Char* suffix, long textLength, long suffixLength,
                     bool ignoreTrailingSpace)
{
    if (text == nullptr || suffix == nullptr)
        return nullptr;
    textLength = Count(text, textLength);
    suffixLength = Count(suffix, suffixLength);
    if (suffixLength == 0 || suffixLength > textLength)
        return nullptr;
    if (ignoreTrailingSpace)
        TrimSpaceAndTab(text, textLength, false, true);
    if (suffixLength > textLength)
        return nullptr;
    // The suffix is matched at the end of the possibly shortened span: for "abc  " and "bc" with
    // ignoreTrailingSpace the length drops from 5 to 3 and start is text + 1.
    const Char* start = text + textLength - suffixLength;
    return Matches(start, suffix, suffixLength, false) ? start : nullptr;
}

} // namespace

bool gStrEqual(const char* a, const char* b, long lengthA, long lengthB, bool ignoreCase, bool trim)
{
    return Equal(a, b, lengthA, lengthB, ignoreCase, trim);
}

bool gStrEqual(const unsigned short* a, const unsigned short* b, long lengthA, long lengthB,
               bool ignoreCase, bool trim)
{
    return Equal(a, b, lengthA, lengthB, ignoreCase, trim);
}

bool gStrIEqual(const char* a, const char* b, bool trim)
{
    return Equal(a, b, -1, -1, true, trim);
}

bool gStrIEqual(const unsigned short* a, const unsigned short* b, bool trim)
{
    return Equal(a, b, -1, -1, true, trim);
}

const char* gStrFind(const char* text, const char* search, long textLength, long searchLength)
{
    return FindIn(text, search, textLength, searchLength, false);
}

const unsigned short* gStrFind(const unsigned short* text, const unsigned short* search,
                               long textLength, long searchLength)
{
    return FindIn(text, search, textLength, searchLength, false);
}

const char* gStrRightFind(const char* text, const char* search, long textLength, long searchLength)
{
    return FindIn(text, search, textLength, searchLength, true);
}

const unsigned short* gStrRightFind(const unsigned short* text, const unsigned short* search,
                                    long textLength, long searchLength)
{
    return FindIn(text, search, textLength, searchLength, true);
}

const char* gStrStartsWith(const char* text, const char* prefix, long textLength, long prefixLength,
                           bool skipLeadingSpace, bool wholeWord)
{
    return StartsWith(text, prefix, textLength, prefixLength, skipLeadingSpace, wholeWord);
}

const unsigned short* gStrStartsWith(const unsigned short* text, const unsigned short* prefix,
                                     long textLength, long prefixLength, bool skipLeadingSpace,
                                     bool wholeWord)
{
    return StartsWith(text, prefix, textLength, prefixLength, skipLeadingSpace, wholeWord);
}

const char* gStrEndsWith(const char* text, const char* suffix, long textLength, long suffixLength,
                         bool ignoreTrailingSpace)
{
    return EndsWith(text, suffix, textLength, suffixLength, ignoreTrailingSpace);
}

const unsigned short* gStrEndsWith(const unsigned short* text, const unsigned short* suffix,
                                   long textLength, long suffixLength, bool ignoreTrailingSpace)
{
    return EndsWith(text, suffix, textLength, suffixLength, ignoreTrailingSpace);
}

long gWideStrLen(const unsigned short* text)
{
    return Measure(text, -1);
}

bool gStringBeginsWith(const tString& text, const tString& start)
{
    const long m = start.mStrLen();
    // The length test keeps mSubStr within the text.
    return m <= text.mStrLen() &&
           tString::mStrCmp(text.mSubStr(0, static_cast<unsigned long>(m)), start) == 0;
}

bool gStringEndsWith(const tString& text, const tString& ending)
{
    const long n = text.mStrLen();
    const long m = ending.mStrLen();
    // For "page10" and "10", n is 6 and m is 2, so the substring from index 4 is compared.
    return m <= n && tString::mStrCmp(text.mSubStr(static_cast<unsigned long>(n - m)), ending) == 0;
}

std::string gStringUTF8(const tString& text)
{
    // mUTF8Str is called on a local copy so the caller's string keeps its storage; the returned
    // bytes belong to that copy, which outlives the std::string built from them.
    const tString copy(text);
    const unsigned char* utf8 = copy.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}
