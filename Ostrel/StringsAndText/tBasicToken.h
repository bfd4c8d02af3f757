/*
 * Makes a token a view of length characters of someone else's text, with a type bitmask, a user
 * value and, on request, a heap copy that the view then points into. mInit measures and copies the
 * text. mAssign and mSetPart free that copy only when the new view lies outside it, so a part cut
 * from a token can keep viewing its buffer. Comparisons and searches against a plain string read
 * at most fLength + 1 of its characters. mSubStr, mSplit and mReverseSplit all end in mSetPart,
 * which makes the part inherit the type and user value.
 */
#pragma once

// The shared shape of tCharToken (8-bit) and tWideCharToken (UTF-16): a view
// of length characters inside somebody else's text, with an optional private
// copy, a type and a user value. Views, comparisons and conversions never
// allocate and never read outside the view.

#include "StringsAndText/qCountedText.h"

#include <cstdint>
#include <cstring>

// Each value is one bit and is tested with &, so one token type can carry several of them at once.
enum eTokenTypes : unsigned long
{
    kTokenUndefined = 1,
    kTokenSeparator = 2,
    kTokenIgnore = 4,
    kTokenIdentifier = 16, // names: white-space trimming and mIsThisIdentifier
};

template <class Derived, class Char>
class tBasicToken
{
public:
    unsigned long mTokenType() const { return fType; }
    const Char* mGetText() const { return fText; }
    long mGetLength() const { return fLength; }
    long mGetUserValue() const { return fUserValue; }

    // Frees the copy; back to the empty state.
    void mClear();

    // min(length, size - 1) characters and a terminator.
    void mCopyToken(Char* out, long size) const;

    // Returns the address of character i, not the character itself. Nothing checks i against the
    // length, so callers keep it within the view.
    const Char* operator[](long i) const { return fText + i; }

    // Identity of the view (type, user value and text pointer), not equal content.
    bool operator==(const Derived& other) const
    {
        return fType == other.fType && fUserValue == other.fUserValue && fText == other.fText;
    }
    // True only for a one-character view holding c, so a longer view that starts with c is not
    // equal to it.
    bool operator==(Char c) const { return fLength == 1 && fText[0] == c; }
    bool operator==(const Char* text) const;
    // Orders by content while == compares identity, so two tokens with the same text in different
    // buffers are neither less than nor equal to each other.
    bool operator<(const Derived& other) const { return mStrCmp(other) < 0; }
    bool operator<(const Char* text) const { return mStrCmp(text) < 0; }
    bool operator>(const Char* text) const { return mStrCmp(text) > 0; }

    int mStrCmp(const Derived& other) const;
    int mStrCmp(const Char* text) const;
    int mStrICmp(const Derived& other) const;
    int mStrICmp(const Char* text) const;
    long mNumCharactersSameI(const Derived& other) const;
    bool mIsThisIdentifier(const Char* text, long length) const;

    // Both finds return the index inside the view, or -1 when c is absent or the view is empty.
    long mFind(Char c) const;
    long mReverseFind(Char c) const;
    long mFind(const Char* text, long from) const;
    long mReverseFind(const Char* text, long from) const;

    int32_t mGetInt32s() const;
    long long mGetInt64s() const;
    uint32_t mGetInt32u() const;
    unsigned long long mGetInt64u() const;
    int32_t mGetInt32sHex() const;
    long long mGetInt64sHex() const;
    uint32_t mGetInt32uHex() const;
    unsigned long long mGetInt64uHex() const;

    void mRemoveFrontEndWhiteSpace();
    void mRemoveBackEndWhiteSpace();
    void mRemoveSurroundingWhiteSpace();

    // Views of part of this token's text, with its type and user value. A
    // negative count runs to a terminator, but never past the view.
    Derived mSubStr(long pos, long count) const;
    Derived mSubStr(long pos) const;
    void mSubStr(Derived& out, long pos, long count) const;

    // At the first (or last) c: left = the characters before it (with c when
    // keep is set), right = those after it. No c: left views the whole token
    // and right is cleared.
    void mSplit(Char c, Derived& left, Derived& right, bool keep) const;
    void mReverseSplit(Char c, Derived& left, Derived& right, bool keep) const;

protected:
    // Protected so that only the derived token can construct it. The derived token also supplies
    // copying, because the base copy constructor is deleted.
    tBasicToken() = default;
    tBasicToken(const Char* text, long length, unsigned long type, long value, bool copy);
    ~tBasicToken() { mFreeCopy(); }
    tBasicToken(const tBasicToken&) = delete;

    void mInit(const Char* text, long length, unsigned long type, long value, bool copy);
    void mAssign(const tBasicToken& other);
    void mFreeCopy();
    bool mViewsOwnCopy(const Char* text) const;
    // The count of a text inside the owned copy, which has no terminator.
    long mCountInOwnCopy(const Char* text, long length) const;
    // Makes target a view of [start, start + length) of this token's text. A
    // target that is this token only moves its view: its copy may be viewed.
    void mSetPart(tBasicToken& target, const Char* start, long length) const;
    void mSplitAt(long at, Derived& left, Derived& right, bool keep) const;

    // Integer digits, then after the first '.' digits scaled by powers of the
    // single-precision 0.1, all in Real.
    template <class Real>
    Real mReadFixedPoint() const;

    // Heap copy owned by this token, or null. fText may point into it or into unrelated text.
    Char* fOwnedText = nullptr;
    // Start of the view. It is null for an empty token and is not guaranteed to be terminated.
    const Char* fText = nullptr;
    // Length of the view in characters, not bytes.
    long fLength = 0;
    // Stays -1 until set, and mClear puts it back to -1.
    long fUserValue = -1;
    unsigned long fType = kTokenUndefined;
    // Character count of the owned copy. The copy has no terminator, so this is the only bound on
    // its end.
    long fOwnedLength = 0;
};

template <class Derived, class Char>
tBasicToken<Derived, Char>::tBasicToken(const Char* text, long length, unsigned long type,
                                        long value, bool copy)
{
    mInit(text, length, type, value, copy);
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mInit(const Char* text, long length, unsigned long type,
                                       long value, bool copy)
{
    fType = type;
    fUserValue = value;
    // Count decides the length, which includes the case of a negative length. A null text always
    // gives an empty view whatever length says.
    fLength = text == nullptr ? 0 : qCountedText::Count(text, length);
    fText = text;
    // An empty or null text gets no copy even when copy is requested, so fOwnedText stays null.
    if (copy && text != nullptr && fLength > 0)
    {
        // Exactly fLength characters with no slot for a terminator, so a copied view is not
        // terminated.
        fOwnedText = new Char[fLength];
        std::memcpy(fOwnedText, text, sizeof(Char) * fLength);
        fOwnedLength = fLength;
        fText = fOwnedText;
    }
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mFreeCopy()
{
    delete[] fOwnedText;
    fOwnedText = nullptr;
    fOwnedLength = 0;
}

template <class Derived, class Char>
bool tBasicToken<Derived, Char>::mViewsOwnCopy(const Char* text) const
{
    // Compared as addresses: text may belong to an unrelated buffer.
    auto at = reinterpret_cast<uintptr_t>(text);
    auto begin = reinterpret_cast<uintptr_t>(fOwnedText);
    // The end bound is inclusive: with a four-character copy at A, addresses A through A + 4 count
    // as inside, so an empty view at the end of the copy still keeps it alive.
    return fOwnedText != nullptr && at >= begin && at <= begin + sizeof(Char) * fOwnedLength;
}

template <class Derived, class Char>
long tBasicToken<Derived, Char>::mCountInOwnCopy(const Char* text, long length) const
{
    // Characters left from text to the end of the copy. For example, a copy of 6 with text at
    // offset 2 gives a room of 4.
    long room = static_cast<long>(fOwnedText + fOwnedLength - text);
    if (length < 0)
        return qCountedText::Measure(text, room);
    // An explicit length is cut to the room, so a count of 10 at offset 2 of a six-character copy
    // becomes 4.
    return length < room ? length : room;
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mAssign(const tBasicToken& other)
{
    // Assigning to itself must return early, or the copy that the view points into could be freed.
    if (&other == this)
        return;
    // Keep the copy when the other token views it (a part of this token).
    if (!mViewsOwnCopy(other.fText))
        mFreeCopy();
    // This token becomes a view of the other's text with no copy of its own, even when the other
    // owns one, so it must not outlive the other's buffer.
    fText = other.fText;
    fLength = other.fLength;
    fUserValue = other.fUserValue;
    fType = other.fType;
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mClear()
{
    mFreeCopy();
    fText = nullptr;
    fLength = 0;
    fUserValue = -1;
    fType = kTokenUndefined;
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mCopyToken(Char* out, long size) const
{
    if (out == nullptr || size <= 0)
        return;
    // Leaves room for the terminator. With size 4 and a length of 10, three characters are written
    // and out[3] becomes 0.
    long n = fLength < size - 1 ? fLength : size - 1;
    for (long i = 0; i < n; ++i)
        out[i] = fText[i];
    out[n] = 0;
}

template <class Derived, class Char>
bool tBasicToken<Derived, Char>::operator==(const Char* text) const
{
    // Measuring at most fLength + 1 characters is enough to tell a longer text from an equal one:
    // token "ab" against "abc" measures 3, which is not 2, so they differ without reading further.
    long length = qCountedText::Measure(text, fLength + 1);
    return length == fLength && qCountedText::Matches(fText, text, fLength, false);
}

template <class Derived, class Char>
int tBasicToken<Derived, Char>::mStrCmp(const Derived& other) const
{
    return qCountedText::Compare(fText, fLength, other.fText, other.fLength, false);
}

template <class Derived, class Char>
int tBasicToken<Derived, Char>::mStrCmp(const Char* text) const
{
    // The plain string is bounded the same way, so a text longer than the token is read no further
    // than one character past the token's length.
    return qCountedText::Compare(fText, fLength, text, qCountedText::Measure(text, fLength + 1),
                                 false);
}

template <class Derived, class Char>
int tBasicToken<Derived, Char>::mStrICmp(const Derived& other) const
{
    return qCountedText::Compare(fText, fLength, other.fText, other.fLength, true);
}

template <class Derived, class Char>
int tBasicToken<Derived, Char>::mStrICmp(const Char* text) const
{
    return qCountedText::Compare(fText, fLength, text, qCountedText::Measure(text, fLength + 1),
                                 true);
}

template <class Derived, class Char>
long tBasicToken<Derived, Char>::mNumCharactersSameI(const Derived& other) const
{
    return qCountedText::CommonPrefixFolded(fText, fLength, other.fText, other.fLength);
}

template <class Derived, class Char>
bool tBasicToken<Derived, Char>::mIsThisIdentifier(const Char* text, long length) const
{
    // Only tokens whose type has the identifier bit can match. Any other type, or an empty token,
    // answers false.
    if ((fType & kTokenIdentifier) == 0 || fText == nullptr || fLength <= 0 || text == nullptr)
        return false;
    // A text that counts to zero characters, or to more characters than the untrimmed token, can
    // never match.
    length = qCountedText::Count(text, length);
    if (length == 0 || length > fLength)
        return false;
    const Char* start = fText;
    long n = fLength;
    qCountedText::TrimSpaceAndTab(start, n, true, true);
    return n == length && qCountedText::Matches(start, text, length, true);
}

template <class Derived, class Char>
long tBasicToken<Derived, Char>::mFind(Char c) const
{
    for (long i = 0; i < fLength; ++i)
        if (fText[i] == c)
            return i;
    return -1;
}

template <class Derived, class Char>
long tBasicToken<Derived, Char>::mReverseFind(Char c) const
{
    for (long i = fLength - 1; i >= 0; --i)
        if (fText[i] == c)
            return i;
    return -1;
}

template <class Derived, class Char>
long tBasicToken<Derived, Char>::mFind(const Char* text, long from) const
{
    // The searched-for text is bounded at fLength + 1 characters, like the comparisons. The result
    // comes from qCountedText::Find starting at from.
    return qCountedText::Find(fText, fLength, text, qCountedText::Measure(text, fLength + 1), from);
}

template <class Derived, class Char>
long tBasicToken<Derived, Char>::mReverseFind(const Char* text, long from) const
{
    return qCountedText::ReverseFind(fText, fLength, text, qCountedText::Measure(text, fLength + 1),
                                     from);
}

template <class Derived, class Char>
int32_t tBasicToken<Derived, Char>::mGetInt32s() const
{
    // The first flag asks for signed parsing and the second for hexadecimal. The value is read
    // into the unsigned type of the same width and then cast, which keeps the bit pattern.
    return static_cast<int32_t>(qCountedText::ReadInteger<uint32_t>(fText, fLength, true, false));
}

template <class Derived, class Char>
long long tBasicToken<Derived, Char>::mGetInt64s() const
{
    return static_cast<long long>(
        qCountedText::ReadInteger<unsigned long long>(fText, fLength, true, false));
}

template <class Derived, class Char>
uint32_t tBasicToken<Derived, Char>::mGetInt32u() const
{
    return qCountedText::ReadInteger<uint32_t>(fText, fLength, false, false);
}

template <class Derived, class Char>
unsigned long long tBasicToken<Derived, Char>::mGetInt64u() const
{
    return qCountedText::ReadInteger<unsigned long long>(fText, fLength, false, false);
}

template <class Derived, class Char>
int32_t tBasicToken<Derived, Char>::mGetInt32sHex() const
{
    return static_cast<int32_t>(qCountedText::ReadInteger<uint32_t>(fText, fLength, true, true));
}

template <class Derived, class Char>
long long tBasicToken<Derived, Char>::mGetInt64sHex() const
{
    return static_cast<long long>(
        qCountedText::ReadInteger<unsigned long long>(fText, fLength, true, true));
}

template <class Derived, class Char>
uint32_t tBasicToken<Derived, Char>::mGetInt32uHex() const
{
    return qCountedText::ReadInteger<uint32_t>(fText, fLength, false, true);
}

template <class Derived, class Char>
unsigned long long tBasicToken<Derived, Char>::mGetInt64uHex() const
{
    return qCountedText::ReadInteger<unsigned long long>(fText, fLength, false, true);
}

template <class Derived, class Char>
template <class Real>
Real tBasicToken<Derived, Char>::mReadFixedPoint() const
{
    // The single-precision 0.1, as the number files were written with.
    const Real tenth = static_cast<Real>(0.1f);
    long i = 0;
    // For "-1.25" the minus sets negative and parsing starts at index 1. The integer loop gives 1,
    // then 2 and 5 add 2×tenth and 5×tenth², giving about 1.25 before the sign is applied.
    bool negative = fLength > 0 && fText[0] == Char('-');
    if (negative)
        i = 1;
    Real value = 0;
    for (; i < fLength && fText[i] != Char('.'); ++i)
        value = value * 10 + static_cast<Real>(qCountedText::DecimalDigit(fText[i]));
    Real scale = tenth;
    // The ++i steps over the point. With no point, i already equals fLength, so it moves past the
    // end and the loop does not run.
    for (++i; i < fLength; ++i)
    {
        // A later point is skipped rather than ending the number, so "1.2.5" reads like "1.25".
        if (fText[i] == Char('.'))
            continue;
        value += static_cast<Real>(qCountedText::DecimalDigit(fText[i])) * scale;
        scale *= tenth;
    }
    return negative ? -value : value;
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mRemoveFrontEndWhiteSpace()
{
    // Only identifier tokens are trimmed. Trimming moves fText forward and shortens fLength, and
    // it leaves any owned copy in place.
    if (fType & kTokenIdentifier)
        qCountedText::TrimSpaceAndTab(fText, fLength, true, false);
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mRemoveBackEndWhiteSpace()
{
    if (fType & kTokenIdentifier)
        qCountedText::TrimSpaceAndTab(fText, fLength, false, true);
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mRemoveSurroundingWhiteSpace()
{
    mRemoveFrontEndWhiteSpace();
    mRemoveBackEndWhiteSpace();
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mSetPart(tBasicToken& target, const Char* start, long length) const
{
    // A target other than this frees its own copy unless start lies inside it. A target that is
    // this token frees nothing.
    if (&target != this && !target.mViewsOwnCopy(start))
        target.mFreeCopy();
    // A zero or negative length gives a null, empty view rather than a pointer with no characters.
    target.fText = length > 0 ? start : nullptr;
    target.fLength = length > 0 ? length : 0;
    // The part takes this token's type and user value, whatever the target held before.
    target.fType = fType;
    target.fUserValue = fUserValue;
}

template <class Derived, class Char>
Derived tBasicToken<Derived, Char>::mSubStr(long pos, long count) const
{
    Derived part;
    mSubStr(part, pos, count);
    return part;
}

template <class Derived, class Char>
Derived tBasicToken<Derived, Char>::mSubStr(long pos) const
{
    // A negative pos makes the count larger than the room, and the clamping in the three-argument
    // form brings it back.
    return mSubStr(pos, fLength - pos);
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mSubStr(Derived& out, long pos, long count) const
{
    // Positions outside the view are brought back to it.
    if (pos < 0)
        pos = 0;
    if (pos > fLength)
        pos = fLength;
    long room = fLength - pos;
    // A negative count measures up to a terminator within the room. For view "ab\0cd" at pos 0,
    // this gives 2 rather than 5.
    if (count < 0)
        count = qCountedText::Measure(fText + pos, room);
    if (count > room)
        count = room;
    mSetPart(out, fText + pos, count);
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mSplitAt(long at, Derived& left, Derived& right, bool keep) const
{
    // The parts are taken from copies of the view: left or right may be this.
    const Char* text = fText;
    long length = fLength;
    if (at < 0)
    {
        // When left is this token, it already views the whole text and is left alone.
        if (&left != this)
            mSetPart(left, text, length);
        if (&right == this)
        {
            // Only the view goes: left may still view this token's copy.
            right.fText = nullptr;
            right.fLength = 0;
            right.fType = kTokenUndefined;
            right.fUserValue = -1;
        }
        else
            right.mClear();
        return;
    }
    // With "key=val", '=' is at 3: left gets "key", or "key=" when keep is set, and right starts
    // at 4 with length 3, "val". A separator at the last index gives an empty right.
    mSetPart(left, text, keep ? at + 1 : at);
    mSetPart(right, text + at + 1, length - at - 1);
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mSplit(Char c, Derived& left, Derived& right, bool keep) const
{
    mSplitAt(mFind(c), left, right, keep);
}

template <class Derived, class Char>
void tBasicToken<Derived, Char>::mReverseSplit(Char c, Derived& left, Derived& right,
                                               bool keep) const
{
    mSplitAt(mReverseFind(c), left, right, keep);
}
