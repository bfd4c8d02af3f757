/*
 * Implements the UTF-16 token on top of tBasicToken. The main constructor passes everything to the
 * base, and the copy constructor shares the other token's character pointer instead of copying the
 * characters. mResetBuffer re-points the view and measures its length in one of three ways.
 */
#include "StringsAndText/tWideCharToken.h"

#include "StringsAndText/gStrFunctions.h"

tWideCharToken::tWideCharToken(const unsigned short* text, long length, unsigned long type,
                               long value, bool copy)
    : tBasicToken(text, length, type, value, copy)
{
}

tWideCharToken::tWideCharToken(const tWideCharToken& other) : tBasicToken()
{
    fText = other.fText;
    fLength = other.fLength;
    fUserValue = other.fUserValue;
    fType = other.fType;
}

tWideCharToken& tWideCharToken::operator=(const tWideCharToken& other)
{
    mAssign(other);
    return *this;
}

void tWideCharToken::mResetBuffer(const unsigned short* text, long length)
{
    // A null text gives length 0, whatever length says.
    fLength = text == nullptr       ? 0
              : mViewsOwnCopy(text) ? mCountInOwnCopy(text, length)
                                    : qCountedText::Count(text, length);
    fText = text;
}

float tWideCharToken::mGetFloat() const
{
    return mReadFixedPoint<float>();
}

bool gStrIEqual(const tWideCharToken& token, const unsigned short* text, bool trim)
{
    return gStrEqual(token.mGetText(), text, token.mGetLength(), -1, true, trim);
}
