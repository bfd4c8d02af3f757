/*
 * Gives the 8-bit token its copying, which re-copies owned text, and lets mSet and mClean reset a
 * token whose new or current view may lie inside its own copy. It also adds digit-only numeric
 * tests, a fixed-point double reader and a one-line trace of the token.
 */
#include "StringsAndText/tCharToken.h"

#include "StringsAndText/gStrFunctions.h"
#include "StringsAndText/tString.h"

tCharToken::tCharToken(const char* text, long length, unsigned long type, long value, bool copy)
    : tBasicToken(text, length, type, value, copy)
{
}

tCharToken::tCharToken(const tCharToken& other) : tBasicToken()
{
    // Makes a private copy only when the other token owns one, so copying a plain view stays a
    // plain view.
    mInit(other.fText, other.fLength, other.fType, other.fUserValue, other.fOwnedText != nullptr);
}

tCharToken& tCharToken::operator=(const tCharToken& other)
{
    // Assignment takes a view of the other's text and never copies it, unlike the copy
    // constructor.
    mAssign(other);
    return *this;
}

void tCharToken::mSet(const char* text, long length, unsigned long type, long value, bool copy)
{
    // The new text may lie in the old copy: it is copied before the old copy
    // goes, and a view of it keeps it.
    char* old = fOwnedText;
    long oldLength = fOwnedLength;
    // The old copy has no terminator, so a text inside it is bounded by the characters left in
    // that copy before mInit counts it.
    bool inOldCopy = text != nullptr && mViewsOwnCopy(text);
    if (inOldCopy)
        length = mCountInOwnCopy(text, length);
    // mInit overwrites fOwnedText without freeing it, so the old pointer is saved first and
    // handled once the new state is built.
    fOwnedText = nullptr;
    fOwnedLength = 0;
    mInit(text, length, type, value, copy);
    // Viewing the old copy without asking for a new one keeps the old copy. In every other case
    // the old copy is freed after any new copy is made.
    if (inOldCopy && !copy)
    {
        fOwnedText = old;
        fOwnedLength = oldLength;
    }
    else
        delete[] old;
}

void tCharToken::mClean()
{
    // A view of the owned copy is emptied before the copy is freed, so the token is never left
    // pointing at freed memory.
    if (mViewsOwnCopy(fText))
    {
        fText = nullptr;
        fLength = 0;
    }
    mFreeCopy();
}

bool tCharToken::mIsInt() const
{
    // An optional leading minus, then at least one character, all decimal digits. Both "" and "-"
    // fail.
    long i = (fLength > 0 && fText[0] == '-') ? 1 : 0;
    if (i >= fLength)
        return false;
    for (; i < fLength; ++i)
        if (!qCountedText::IsDecimalDigit(fText[i]))
            return false;
    return true;
}

bool tCharToken::mIsDouble() const
{
    long i = (fLength > 0 && fText[0] == '-') ? 1 : 0;
    if (i >= fLength)
        return false;
    // At most one point is allowed and a second one fails. A lone "." or "-." passes, since only a
    // second point or a non-digit makes the test fail.
    bool point = false;
    for (; i < fLength; ++i)
    {
        if (fText[i] == '.' && !point)
            point = true;
        else if (!qCountedText::IsDecimalDigit(fText[i]))
            return false;
    }
    return true;
}

double tCharToken::mGetDouble() const
{
    return mReadFixedPoint<double>();
}

void tCharToken::mSetTraceString(tString& out, unsigned long depth) const
{
    out.mSetString("", -1, kStringEncodingChar);
    for (unsigned long i = 0; i <= depth; ++i)
        out.mAppendString("\t", 1);
    // Separator wins over ignore, and ignore over identifier, when several bits are set. A type
    // with none of them prints as undefined.
    const char* kind = (fType & kTokenSeparator)    ? "token (separator): "
                       : (fType & kTokenIgnore)     ? "token (ignore): "
                       : (fType & kTokenIdentifier) ? "token (ident): "
                                                    : nullptr;
    if (kind == nullptr)
    {
        out.mAppendString("token is undefined\r\n", -1);
        return;
    }
    out.mAppendString(kind, -1);
    if (fLength > 0)
        out.mAppendString(fText, fLength);
    out.mAppendString("\r\n", -1);
}

bool gStrIEqual(const tCharToken& token, const char* text, bool trim)
{
    // A length of -1 for text lets gStrEqual measure it. The token side is bounded by the token's
    // length, and trim is passed through.
    return gStrEqual(token.mGetText(), text, token.mGetLength(), -1, true, trim);
}
