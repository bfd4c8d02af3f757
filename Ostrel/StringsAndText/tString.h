#pragma once

// tString: the engine's one string type.
//
// Sections of this header:
//   1. Encodings and the storage model
//   2. Construction, assignment and setting the text
//   3. Reading the text in a given encoding (in place) and copying it out
//   4. Static conversions and small helpers
//   5. Length, character access and capacity
//   6. Appending
//   7. Comparison
//   8. Substrings
//   9. Formatting and numbers
//  10. Search and editing
//
// 1. Encodings and the storage model
//
// A string holds its text in exactly one of four storage encodings at a time and
// converts between them on demand, also through const access: reading a string in
// another form (mCharStr(), mUTF8Str(), mWideStr(), mUCS4Str(), operator[], and
// everything built on them such as comparison and appending another string)
// converts its storage in place. The text never changes; a pointer returned by one
// accessor is valid until the string is next changed or read in another form. A
// string reachable from two threads is therefore locked for reads as well.
//
// Positions and counts are character indices, never byte offsets. Characters are
// UTF-16 units: a character above U+FFFF is a surrogate pair and counts as two
// characters in every storage, so lengths and positions do not change when the
// storage converts:
//   8-bit   one byte per character (Latin-1)
//   UTF-8   one to three bytes per character; a pair is one four-byte sequence
//           (F0..F4 lead), which holds two character positions
//   UTF-16  one unit per character, host byte order
//   UCS-4   one wchar_t per UTF-16 unit: a pair stays two units, so the UCS-4 form
//           of a character above U+FFFF is its surrogate pair (also in text handed
//           to wchar_t interfaces). wchar_t sources that hold such a character as
//           one value are split into the pair
// How UTF-8 is read (lenient two- and three-byte forms, what is malformed) is set
// out in qUnicode.h.
// A UTF-8 operation whose position falls between the two halves of a four-byte
// sequence converts the storage to UTF-16 first. Operations that UCS-4 storage does
// not support directly convert it to UTF-16 first.
//
// Zero-terminated sources passed with a count of -1 are read up to
// fMaxSetStringLength (8192) characters, for UTF-8 sources bytes; counted sources
// are not bound. Whole documents (files, web replies) use the counted forms.
//
// Buffers grow exactly: every growth allocates the request rounded up to a multiple
// of 4 bytes, with no growth factor. The text is always followed by a terminator of
// the storage's unit width (8-bit and UTF-8: two zero bytes where they fit).
//
// Results typed bool on setters and appenders mean complete: the whole source (up
// to its terminator, or the count asked for) was taken and every character could
// be represented in the target. The string is still changed when it is false.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <utility>

enum eStringEncodingTypes : uint32_t
{
    kStringEncodingChar = 1,  // 8-bit, Latin-1
    kStringEncodingUTF8 = 2,  // UTF-8
    kStringEncodingWide = 4,  // UTF-16, host byte order
    kStringEncodingUCS4 = 8,  // 32-bit wchar_t units
    kStringEncodingAuto = 16, // as an argument: the setter chooses; in the flags: always set
};

class tString
{
public:
    // The most characters (UTF-8: bytes) taken from a zero-terminated source given
    // with count -1, and the most written by the converting copy-out forms.
    static constexpr long fMaxSetStringLength = 8192;

    // 2. Construction, assignment and setting the text

    tString() = default;
    // Empty 8-bit string; n > 0 reserves n bytes rounded up to a multiple of 4.
    explicit tString(unsigned long n);
    // One 8-bit character, also the zero character (length 1); buffer of 4 bytes.
    explicit tString(char c);
    // One UTF-16 unit; buffer of 4 bytes.
    explicit tString(unsigned short c);
    // The character stored as UTF-8; the zero character gives the empty string.
    explicit tString(wchar_t c);
    // mSetString(text, -1, encoding). kStringEncodingAuto: 8-bit for 8-bit text,
    // UTF-16 for UTF-16 text, UTF-8 for wchar_t text.
    tString(const char* text, eStringEncodingTypes encoding = kStringEncodingAuto);
    tString(const unsigned short* text, eStringEncodingTypes encoding = kStringEncodingAuto);
    tString(const wchar_t* text, eStringEncodingTypes encoding = kStringEncodingAuto);
    // UTF-8 text. kStringEncodingAuto: 8-bit when the whole text decodes and every
    // character fits in 8 bits, otherwise UTF-16. Other encodings: mSetString.
    tString(const unsigned char* text, eStringEncodingTypes encoding = kStringEncodingAuto);
    tString(const tString& other);
    tString(tString&& other) noexcept;
    // mSubStr(start, count) of the source.
    tString(const tString& source, unsigned long start, unsigned long count);
    virtual ~tString();

    // Copies the text exactly (never bound to 8192) in the source's storage form.
    tString& operator=(const tString& other);
    tString& operator=(tString&& other) noexcept;
    // UTF-8 text: 8-bit when every character fits, otherwise UTF-16 (as the UTF-8
    // constructor with kStringEncodingAuto). The assignment for formatted text and
    // for UTF-8 from files and the network.
    tString& operator=(const unsigned char* utf8);

    // Replaces the text. count -1: up to the terminator, at most fMaxSetStringLength
    // characters (UTF-8: bytes); count >= 0: at most count characters (UTF-8: bytes),
    // fewer when the terminator comes first. kStringEncodingAuto chooses 8-bit for
    // 8-bit text, UTF-16 for UTF-8 and UTF-16 text, UTF-8 for wchar_t text. A null
    // source gives the empty string in the target storage and returns true.
    // Characters that do not fit the target keep their low 8 or 16 bits and make the
    // result false; malformed UTF-8 ends the text before the malformed sequence.
    bool mSetString(const char* text, long count = -1,
                    eStringEncodingTypes encoding = kStringEncodingAuto);
    bool mSetString(const unsigned char* utf8, long count = -1,
                    eStringEncodingTypes encoding = kStringEncodingAuto);
    bool mSetString(const unsigned short* text, long count = -1,
                    eStringEncodingTypes encoding = kStringEncodingAuto);
    bool mSetString(const wchar_t* text, long count = -1,
                    eStringEncodingTypes encoding = kStringEncodingAuto);
    // Another string's text as it stands (also past an embedded zero character);
    // count in characters, negative for all of it, never bound to 8192.
    bool mSetString(const tString& other, long count = -1,
                    eStringEncodingTypes encoding = kStringEncodingAuto);

    // 3. Reading the text in a given encoding (in place) and copying it out

    // The text as 8-bit characters, converting the storage when every character is
    // below 256 (UTF-8 storage: only when every byte is ASCII); otherwise null.
    const char* mCharStr() const;
    const unsigned char* mUTF8Str() const;
    const unsigned short* mWideStr() const;
    const wchar_t* mUCS4Str() const;
    // Whether mCharStr() gives the text: UTF-16/UCS-4 every character < 256, UTF-8
    // every byte < 0x80, 8-bit always.
    bool mCanBeCharStr() const;

    // The in-place converters under the accessors; false only when a buffer could
    // not be allocated (the string is then unchanged). mMakeCharStr keeps the low
    // 8 bits of characters that do not fit.
    bool mMakeCharStr() const;
    bool mMakeUTF8Str() const;
    bool mMakeWideStr() const;
    bool mMakeUCS4Str() const;

    // Copy-out forms: write a terminated text of at most size - 1 units into the
    // caller's buffer without changing the string, set complete, return the buffer.
    // A UTF-8 sequence is written only whole, and a cut never falls between the
    // halves of a pair. Converting paths take at most fMaxSetStringLength characters.
    char* mCharStr(int size, char* out, bool& complete) const;
    unsigned char* mUTF8Str(int size, unsigned char* out, bool& complete) const;
    unsigned short* mWideStr(int size, unsigned short* out, bool& complete) const;
    wchar_t* mUCS4Str(int size, wchar_t* out, bool& complete) const;
    wchar_t* mWCHAR_TStr(int size, wchar_t* out, bool& complete) const
    {
        return mUCS4Str(size, out, complete);
    }

    // 4. Static conversions and small helpers

    // Each converts up to maxChars source characters (negative: no limit) or the
    // source's terminator, whichever comes first, writes at most size - 1 units
    // and a terminator, stores the bytes written (terminator excluded) and returns
    // true when the terminator was reached and no character had to be narrowed.
    // maxChars counts units for 8-bit, UTF-16 and wchar_t sources and characters
    // for UTF-8 sources (a four-byte sequence is two). The UTF-8 encoders stop
    // before a sequence that would not fit with the terminator.
    static bool mConvertCharToWide(const char* src, unsigned short* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertCharToUCS4(const char* src, wchar_t* dst, long size, long& bytesWritten,
                                   long maxChars);
    static bool mConvertCharToUTF8(const char* src, unsigned char* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertWideToChar(const unsigned short* src, char* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertWideToUCS4(const unsigned short* src, wchar_t* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertWideToUTF8(const unsigned short* src, unsigned char* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertUCS4ToChar(const wchar_t* src, char* dst, long size, long& bytesWritten,
                                   long maxChars);
    static bool mConvertUCS4ToWide(const wchar_t* src, unsigned short* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertUCS4ToUTF8(const wchar_t* src, unsigned char* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertUTF8ToChar(const unsigned char* src, char* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertUTF8ToWide(const unsigned char* src, unsigned short* dst, long size,
                                   long& bytesWritten, long maxChars);
    static bool mConvertUTF8ToUCS4(const unsigned char* src, wchar_t* dst, long size,
                                   long& bytesWritten, long maxChars);

    // Characters (a four-byte sequence counts two) of the valid UTF-8 run within
    // maxBytes (negative: up to the terminator); stores its bytes in *bytesUsed.
    static long mUTF8StrLen(const unsigned char* text, long maxBytes,
                            unsigned long* bytesUsed = nullptr);
    // Writes c as UTF-8 (1 to 3 bytes; 4 for U+10000..U+10FFFF, so out holds 4)
    // and returns the length.
    static long mCharToUTF8(wchar_t c, unsigned char* out);
    // True when none of the first n bytes is >= 0x80.
    static bool mCharSameAsUTF8(const unsigned char* text, long n);
    // Space, tab, line feed, carriage return and the zero character.
    static bool mIsWhitespace(unsigned short c);
    // '0'..'9' give 0..9; every other character gives 0.
    static int mCharToDigit(char c);
    static int mCharToDigit(unsigned short c);

    // 5. Length, character access and capacity

    // Characters of the text.
    long mStrLen() const;
    // Bytes the text would take as UTF-8 (UCS-4 storage: its byte length, an upper
    // bound); 0 for the empty string.
    unsigned long mGetUTF8Size() const;
    // Byte offset of a character index in the current storage. UTF-8 walks from
    // startByte, which must start the sequence of character startIndex, and stops
    // at the length; the second half of a four-byte sequence gives that sequence's
    // offset.
    unsigned long mGetIndexOfCharAt(unsigned long index, unsigned long startByte = 0,
                                    unsigned long startIndex = 0) const;
    // The character's 16-bit value; 0 at or past the end.
    unsigned short mGetCharAt(unsigned long index) const;
    // Replaces one character; nothing at or past the end. 8-bit storage turns
    // UTF-16 for c >= 256; UTF-8 storage resizes the character's sequence.
    void mSetCharAt(unsigned long index, unsigned short c);
    void mSetCharAt(unsigned long index, char c);
    // Converts the storage to UTF-16 and gives the unit at index clamped to
    // 0 .. mStrLen() (the count gives the terminator).
    unsigned short& operator[](long index);
    const unsigned short& operator[](long index) const;
    // This string and its character count: the end of a loop over operator[].
    std::pair<const tString*, long> end() const { return {this, mStrLen()}; }

    // A request equal to the capacity is true; smaller is false and changes nothing;
    // larger allocates n rounded up to a multiple of 4 and keeps the text. False
    // when the allocation fails (the old buffer stays).
    bool mReserveBytes(unsigned long n);
    // mReserveBytes(2n + 2) for UTF-16 storage, mReserveBytes(n + 1) otherwise.
    bool mReserve(unsigned long n);

    // The storage as it is at the moment (these never convert).
    eStringEncodingTypes mGetEncoding() const
    {
        return eStringEncodingTypes(fEncoding & kStorageMask);
    }
    // The flags: the storage encoding and the automatic-encoding bit (always set).
    uint32_t mGetEncodingFlags() const { return fEncoding; }
    // Bytes of text in the buffer, terminator excluded.
    unsigned long mGetByteLength() const { return fLength; }
    unsigned long mGetCapacity() const { return fCapacity; }
    bool mIsEmpty() const { return fLength == 0; }

    // 6. Appending (same count rules as mSetString)

    // 8-bit text. 8-bit storage: bytes; UTF-8: bytes >= 0x80 as two bytes; UTF-16:
    // widened.
    bool mAppendString(const char* text, long count = -1);
    // UTF-16 text. 8-bit storage turns UTF-16 first when a unit is above 255.
    bool mAppendString(const unsigned short* text, long count = -1);
    // UTF-8 text (count in bytes). 8-bit storage turns UTF-16 first when the text
    // holds a multi-byte character; UTF-8 storage takes the bytes unchanged.
    bool mAppendString(const unsigned char* utf8, long count = -1);
    // Another string (a negative count appends all of it, never bound to 8192).
    bool mAppendString(const tString& other, long count = -1);
    // A copy with 8-bit text or one UTF-16 unit appended.
    tString operator+(const char* text) const;
    tString operator+(unsigned short c) const;

    // 7. Comparison
    //
    // 0 for equal, otherwise the difference of the first unequal characters (left
    // minus right, as unsigned values). A count n >= 1 compares at most n
    // characters; a negative count compares up to the terminator, at most 10000
    // characters, except 8-bit against 8-bit, which has no cap. A count of 0 gives
    // 0. UTF-8 text is compared by its decoded characters (a pair as its two
    // units), so every storage orders alike. A null pointer sorts before any text.
    static int mStrCmp(const char* a, const char* b, long n = -1);
    static int mStrCmp(const unsigned char* a, const unsigned char* b, long n = -1);
    static int mStrCmp(const unsigned short* a, const unsigned short* b, long n = -1);
    static int mStrCmp(const unsigned short* a, const char* b, long n = -1);
    static int mStrCmp(const unsigned char* a, const char* b, long n = -1);
    static int mStrCmp(const unsigned short* a, const unsigned char* b, long n = -1);
    // String against text, by the string's storage (8-bit through mCharStr(),
    // UTF-16 through mWideStr(), otherwise mUTF8Str()); the sign means string
    // minus text.
    static int mStrCmp(const tString& a, const char* b, long n = -1);
    static int mStrCmp(const tString& a, const unsigned short* b, long n = -1);
    static int mStrCmp(const tString& a, const unsigned char* b, long n = -1);
    // By the right string's storage, then the form above; case-sensitive.
    static int mStrCmp(const tString& a, const tString& b, long n = -1);

    // The order of every sorted container keyed by tString: unsigned bytes when
    // both are 8-bit, otherwise mStrCmp(*this, other, -1) < 0. No case folding.
    bool operator<(const tString& other) const;
    // Exactly one character, equal to c.
    bool operator==(unsigned short c) const;
    // Exactly one character whose value is c as an unsigned byte (UTF-8 storage:
    // only ASCII characters can match).
    bool operator==(char c) const;

    // 8. Substrings

    // out is emptied first (keeping its storage form); false when start is at or
    // past the end. Otherwise out receives up to count characters from start:
    // 8-bit and UTF-16 sources give out the same storage; a UTF-8 source appends
    // into out's own storage (8-bit out turns UTF-16 when a character needs it).
    bool mGetSubStr(unsigned long start, unsigned long count, tString& out) const;
    bool mGetSubStr(unsigned long start, tString& out) const;
    // The same as a new string that starts as an empty 8-bit string.
    tString mSubStr(unsigned long start, unsigned long count) const;
    tString mSubStr(unsigned long start) const;

    // 9. Formatting and numbers
    //
    // printf-style formatting into a buffer of size characters (terminator
    // included); longer output is cut to size - 1 characters. A failed allocation
    // leaves the string unchanged. The char form takes a C library format whose %s
    // arguments are 8-bit or UTF-8 and stores the result as operator=(const
    // unsigned char*) does (8-bit when every character fits, else UTF-16). The
    // unsigned short form widens its UTF-16 format (at most 8096 units) and, like
    // the wchar_t form, formats with vswprintf (%ls takes mUCS4Str() of a string)
    // and stores the result as UTF-8.
    template <class T>
    tString& mStringPrintf(unsigned long size, const T* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        mVStringPrintf<T>(size, format, arguments);
        va_end(arguments);
        return *this;
    }
    template <class T>
    tString& mVStringPrintf(unsigned long size, const T* format, va_list arguments);
    // A null format changes nothing; an 8-bit format goes through the char form,
    // any other through the wchar_t form.
    tString& mStringPrintf(unsigned long size, const tString* format, ...);

    // Decimal integers with at least minDigits digits (zero-padded; a value of 0
    // gives minDigits zeros and no separators, a minimum of 0 the empty text) and,
    // when separator is not empty, the separator before every three digits counted
    // from the right; a '-' in front of negative values. Hexadecimal forms write
    // upper-case digits without separators. The text is 8-bit unless the separator
    // needs UTF-16. The 32-bit forms widen the value. The append forms append the
    // same text. minDigits above fMaxSetStringLength counts as that.
    tString& mSetInt64s(long long value, long minDigits = 1,
                        const tString& separator = fNoSeparator);
    tString& mSetInt32s(int32_t value, long minDigits = 1, const tString& separator = fNoSeparator);
    tString& mSetInt64u(unsigned long long value, long minDigits = 1,
                        const tString& separator = fNoSeparator);
    tString& mSetInt32u(uint32_t value, long minDigits = 1,
                        const tString& separator = fNoSeparator);
    tString& mSetInt64sHex(long long value, long minDigits = 1);
    tString& mSetInt32sHex(int32_t value, long minDigits = 1);
    tString& mSetInt64uHex(unsigned long long value, long minDigits = 1);
    tString& mSetInt32uHex(uint32_t value, long minDigits = 1);
    tString& mAppendInt64s(long long value, long minDigits = 1,
                           const tString& separator = fNoSeparator);
    tString& mAppendInt32s(int32_t value, long minDigits = 1,
                           const tString& separator = fNoSeparator);
    tString& mAppendInt64u(unsigned long long value, long minDigits = 1,
                           const tString& separator = fNoSeparator);
    tString& mAppendInt32u(uint32_t value, long minDigits = 1,
                           const tString& separator = fNoSeparator);
    tString& mAppendInt64sHex(long long value, long minDigits = 1);
    tString& mAppendInt32sHex(int32_t value, long minDigits = 1);
    tString& mAppendInt64uHex(unsigned long long value, long minDigits = 1);
    tString& mAppendInt32uHex(uint32_t value, long minDigits = 1);

    // Fixed-point text as 8-bit: width > 0 and precision > 0 print "%8.2f"-style,
    // width alone "%5.f" (no decimals), precision alone "%.2f", neither "%f".
    tString& mSetDouble(double value, long width, long precision);
    tString& mAppendDouble(double value, long width, long precision);

    // Lenient integer readers: one character per position (its low 8 bits);
    // '0'..'9' count by value and every other character as a 0 digit, so "12a4"
    // reads 1204 and mGetInt32u("-1") reads 1. The signed forms take a leading '-'.
    // 64-bit arithmetic wraps; the 32-bit forms give 0 when the value does not fit.
    // Hexadecimal forms take 0-9, A-F and a-f, so a "0x" prefix reads as two zero
    // digits; digits beyond the sixteenth from the right fall off the top. The
    // empty string reads 0.
    long long mGetInt64s() const;
    int32_t mGetInt32s() const;
    unsigned long long mGetInt64u() const;
    uint32_t mGetInt32u() const;
    long long mGetInt64sHex() const;
    int32_t mGetInt32sHex() const;
    unsigned long long mGetInt64uHex() const;
    uint32_t mGetInt32uHex() const;

    // A decimal number with optional sign, fraction and exponent (E or e not after
    // a letter); spaces around it are skipped. Other characters are skipped and
    // make ok false, as do the empty text and an exponent letter with nothing after
    // it. Reads through operator[], so the storage becomes UTF-16.
    double mStrToDouble(bool& ok) const;
    double mStrToDouble() const;

    // 10. Search and editing
    //
    // Positions are character indices; a last position of -1 (or beyond the end)
    // means the end; results are -1 when nothing is found. A char is its unsigned
    // byte value, an unsigned short a UTF-16 unit; search texts given as char are
    // 8-bit, as unsigned short UTF-16, as unsigned char UTF-8, and a tString search
    // text is read in its own storage. Texts compare character by character
    // whatever the two storages. An empty or null search text, one longer than the
    // string and malformed UTF-8 are never found.

    // The first position p, start <= p <= last, holding c.
    long mFindPosition(char c, unsigned long start = 0, long last = -1) const;
    long mFindPosition(unsigned short c, unsigned long start = 0, long last = -1) const;
    // The first match starting at p, start <= p <= last and p <= length - text length.
    long mFindPosition(const char* text, unsigned long start = 0, long last = -1) const;
    long mFindPosition(const unsigned short* text, unsigned long start = 0, long last = -1) const;
    long mFindPosition(const unsigned char* utf8, unsigned long start = 0, long last = -1) const;
    long mFindPosition(const tString& text, unsigned long start = 0, long last = -1) const;
    // The last position holding c among the first n characters (n <= 0: all).
    long mFindPositionReversed(char c, long n = -1) const;
    long mFindPositionReversed(unsigned short c, long n = -1) const;
    // The last match starting at or before min(from, length - text length); from -1
    // or beyond the end: length - 1; any other negative bound finds nothing.
    long mFindPositionReversed(const char* text, long from = -1) const;
    long mFindPositionReversed(const unsigned short* text, long from = -1) const;
    long mFindPositionReversed(const unsigned char* utf8, long from = -1) const;
    long mFindPositionReversed(const tString& text, long from = -1) const;

    // Keeps the characters before index; an index at or past the end (or negative)
    // changes nothing.
    void mEndStrAt(long index);
    // So that mEndStrAt(0) is the index form, not a null text.
    void mEndStrAt(int index) { mEndStrAt(long(index)); }
    // Cuts at the first occurrence of the text; not found: unchanged.
    void mEndStrAt(const char* text);
    void mEndStrAt(const unsigned short* text);
    void mEndStrAt(const tString& text);
    // Drops the characters before index: 0 or negative changes nothing, at or past
    // the end leaves the empty 8-bit string.
    void mBeginStrAt(long index);
    // Removes front characters at the start (refused when front is not smaller than
    // the length), then back characters at the end of the rest (refused when back is
    // not smaller than what is left; in UTF-8 storage only when it is larger, so all
    // may go). True when every part asked for (a count above 0) was done.
    bool mTrim(unsigned long front, unsigned long back);
    // Copies up to count characters and a terminator into a buffer of count + 1
    // units (8-bit: low 8 bits kept); false, buffer untouched, when start is at or
    // past the end.
    bool mGetSubStr(unsigned long start, unsigned long count, char* out) const;
    bool mGetSubStr(unsigned long start, unsigned long count, unsigned short* out) const;

    // At the first c: left gets what comes before it (and c when keep), right what
    // comes after. No c: left a copy of the whole, right empty. left and right may be
    // this string; nothing happens when they are the same object.
    void mSplit(unsigned short c, tString& left, tString& right, bool keep) const;
    // The same at the last c.
    void mReverseSplit(unsigned short c, tString& left, tString& right, bool keep) const;
    // Returns the characters before the first c and removes them and c from this
    // string; no c: returns the empty string and changes nothing.
    tString mSplit(unsigned short c);
    // Returns the characters after the last c and cuts this string before that c;
    // no c: returns the empty string and changes nothing.
    tString mReverseSplit(unsigned short c);

    // Replaces the characters start..end (inclusive; end negative or past the end:
    // the last character) with with; false and unchanged when end < start.
    bool mReplace(unsigned long start, long end, const tString& with);
    // Replaces every occurrence of find that starts in [start, end] and returns how
    // many; searching goes on after each inserted text. end -1 follows the string as
    // it grows; an explicit end stays where it is. reserveFirst with a longer with
    // reserves the final size first when there are at least two. An empty find
    // replaces nothing; -1 when the string has no buffer yet.
    long mReplace(bool reserveFirst, const tString& find, const tString& with,
                  unsigned long start = 0, long end = -1);

    // Reverses the characters in place; a surrogate pair stays in order.
    void mReverse();
    // 'A'..'Z' to 'a'..'z' (or back); every other character stays.
    tString& mAllAsciiLower();
    tString& mAllAsciiUpper();

private:
    static constexpr uint32_t kStorageMask = 0xF;
    static const tString fNoSeparator;

    struct tWriteTarget
    {
        unsigned char* fBuffer;
        uint32_t fCapacity;
    };

    uint32_t mStorage() const { return fEncoding & kStorageMask; }
    void mSetStorage(uint32_t storage) const { fEncoding = storage | kStringEncodingAuto; }
    const unsigned char* mRaw() const;
    void mTerminate() const;
    bool mSetEmpty(uint32_t storage) const;
    bool mPrepareWrite(unsigned long long bytes, const void* source, tWriteTarget& out) const;
    void mCommitWrite(const tWriteTarget& target, unsigned long long length,
                      uint32_t storage) const;
    void mAdopt(unsigned char* buffer, uint32_t capacity, unsigned long long length,
                uint32_t storage) const;
    bool mGrow(unsigned long long bytes);
    bool mWidenInPlace(uint32_t unitBytes) const;
    template <class S, class D>
    void mNarrowInPlace(uint32_t storage) const;
    template <class D>
    bool mDecodeIntoNewBuffer(unsigned long long capacity, uint32_t storage) const;
    size_t mUTF8Offset(size_t index, size_t startByte, size_t startIndex, bool* midPair) const;
    void mEmptyKeepingStorage();
    template <class T>
    static int mCompareWith(const tString& a, const T* b, long n);

    // Calls units(text, n) with the first count characters (negative: all) of the
    // text in its own storage, or utf8(text, scan, whole) for UTF-8 storage.
    template <class UnitsFn, class UTF8Fn>
    bool mWithText(long count, UnitsFn&& units, UTF8Fn&& utf8) const;
    template <class S>
    bool mStoreUnits(const S* text, size_t n, uint32_t storage, bool whole);
    bool mStoreUTF8(const unsigned char* text, size_t bytes, size_t units, bool below256,
                    uint32_t storage, bool whole);
    template <class S>
    bool mAppendUnits(const S* text, size_t n, bool whole);
    bool mAppendUTF8Run(const unsigned char* text, size_t bytes, size_t units, bool toWide,
                        bool whole);
    void mSetUTF8Auto(const unsigned char* text);

    template <class F>
    auto mWithCursor(size_t start, F f) const;
    template <class F>
    long mWithNeedle(const tString& text, size_t limit, F f) const;
    long mFindUnit(uint32_t c, unsigned long start, long last) const;
    template <class N>
    long mFindUnits(const N* needle, size_t m, unsigned long start, long last) const;
    long mFindUnitReversed(uint32_t c, long n) const;
    template <class N>
    long mFindUnitsReversed(const N* needle, size_t m, long from) const;
    bool mCutOffset(size_t index, size_t& offset) const;
    bool mOffsetForCut(size_t index, size_t& offset) const;
    template <class D>
    bool mCopySubStr(unsigned long start, unsigned long count, D* out) const;
    void mSplitAt(long position, tString& left, tString& right, bool keep) const;
    void mChangeAsciiCase(uint32_t from, int delta);
    unsigned long long mReadInteger(bool takesSign, unsigned base) const;

    mutable unsigned char* fBuffer = nullptr;
    mutable uint32_t fCapacity = 0;
    mutable uint32_t fLength = 0;
    mutable uint32_t fEncoding = kStringEncodingChar | kStringEncodingAuto;
};

// A new string: a copy of the left with the right appended.
tString operator+(const tString& left, const tString& right);

// The formatting forms, one per format type.
template <>
tString& tString::mVStringPrintf<char>(unsigned long size, const char* format, va_list arguments);
template <>
tString& tString::mVStringPrintf<unsigned short>(unsigned long size, const unsigned short* format,
                                                 va_list arguments);
template <>
tString& tString::mVStringPrintf<wchar_t>(unsigned long size, const wchar_t* format,
                                          va_list arguments);

// Escapes & ' < > and the double quote as XML entities, the ampersand first.
void gMakeStringXMLCompliant(tString& text);
// Turns &apos; &lt; &gt; &quot; and, last, &amp; back into their characters.
void gUndoMakeStringXMLCompliant(tString& text);
