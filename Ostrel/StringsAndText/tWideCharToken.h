#pragma once

// A view of a run of UTF-16 characters inside somebody else's text (see
// tBasicToken). Copies are always views, which keeps map insertions cheap:
// a copy of a token that owns its text must not outlive it.

#include "StringsAndText/tBasicToken.h"

class tWideCharToken : public tBasicToken<tWideCharToken, unsigned short>
{
public:
    tWideCharToken() = default;
    // A negative length measures text up to its terminator; with copy the
    // token owns a copy of the characters.
    tWideCharToken(const unsigned short* text, long length, unsigned long type = kTokenUndefined,
                   long value = -1, bool copy = false);
    tWideCharToken(const tWideCharToken& other);
    tWideCharToken& operator=(const tWideCharToken& other);
    ~tWideCharToken() = default;

    // Points the view at text (a negative length measures it); type, user value
    // and any owned copy stay.
    void mResetBuffer(const unsigned short* text, long length);

    float mGetFloat() const;
};

bool gStrIEqual(const tWideCharToken& token, const unsigned short* text, bool trim);
