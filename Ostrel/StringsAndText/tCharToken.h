#pragma once

// A view of a run of 8-bit characters inside somebody else's text (see
// tBasicToken). Copying a token that owns its text copies the text.

#include "StringsAndText/tBasicToken.h"

class tString;

class tCharToken : public tBasicToken<tCharToken, char>
{
public:
    tCharToken() = default;
    // A negative length measures text up to its terminator (at most 8096
    // characters); with copy the token owns a copy of the characters.
    tCharToken(const char* text, long length, unsigned long type = kTokenUndefined, long value = -1,
               bool copy = false);
    tCharToken(const tCharToken& other);
    tCharToken& operator=(const tCharToken& other);
    ~tCharToken() { mClean(); }

    void mSet(const char* text, long length, unsigned long type = kTokenUndefined, long value = -1,
              bool copy = false);
    // Frees the owned copy (a view of it becomes empty).
    void mClean();

    bool mIsInt() const;
    bool mIsDouble() const;
    double mGetDouble() const;

    // depth + 1 tabs, the kind of token, its characters and a line break.
    void mSetTraceString(tString& out, unsigned long depth) const;
};

bool gStrIEqual(const tCharToken& token, const char* text, bool trim);
