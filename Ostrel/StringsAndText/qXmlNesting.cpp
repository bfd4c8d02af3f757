#include "StringsAndText/qXmlNesting.h"

#include <algorithm>

namespace
{

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The reader takes every byte from 127 up as a letter.
bool IsNameStart(unsigned char c)
{
    return IsLetter(c) || c == '_' || c >= 127;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

class tScanner
{
public:
    tScanner(const char* text, size_t length, eXmlTextSteps steps, size_t limit)
        : fText(reinterpret_cast<const unsigned char*>(text)),
          fLength(text != nullptr ? length : 0), fLimit(limit), fUTF8(steps == kXmlStepsUTF8),
          fDecided(steps != kXmlStepsDeclared)
    {
        if (!fDecided && mAt("\xEF\xBB\xBF", false))
        {
            fUTF8 = true;
            fDecided = true;
        }
    }

    size_t mRun();

private:
    // Each returns false where the reader gives up on the text: nothing after
    // that point is parsed.
    bool mStartTag();
    bool mEndTag();
    bool mDeclaration();
    bool mAttribute(size_t& valueStart, size_t& valueEnd);
    bool mSkipPast(size_t opening, const char* end);

    bool mAt(const char* s, bool anyCase) const;
    unsigned char mByte(size_t at) const { return at < fLength ? fText[at] : 0; }
    void mSkipSpace();
    void mSkipName()
    {
        while (fAt < fLength && IsNameChar(fText[fAt]))
            ++fAt;
    }
    size_t mStep(unsigned char c) const;
    void mDeeper(size_t depth) { fMax = std::max(fMax, depth); }

    const unsigned char* fText;
    size_t fLength;
    size_t fLimit;
    bool fUTF8;
    bool fDecided;
    size_t fAt = 0;
    size_t fDepth = 0;
    size_t fMax = 0;
};

// Whether text[from, length) starts with s.
bool StartsWith(const unsigned char* text, size_t from, size_t length, const char* s, bool anyCase)
{
    for (; *s != 0; ++s, ++from)
    {
        if (from >= length)
            return false;
        const unsigned char c = text[from];
        const unsigned char want = static_cast<unsigned char>(*s);
        if (anyCase ? Lower(c) != Lower(want) : c != want)
            return false;
    }
    return true;
}

bool tScanner::mAt(const char* s, bool anyCase) const
{
    return StartsWith(fText, fAt, fLength, s, anyCase);
}

// As the reader skips white space; in UTF-8 it also steps over byte order marks.
void tScanner::mSkipSpace()
{
    while (fAt < fLength)
    {
        if (fUTF8 && (mAt("\xEF\xBB\xBF", false) || mAt("\xEF\xBF\xBE", false) ||
                      mAt("\xEF\xBF\xBF", false)))
            fAt += 3;
        else if (IsSpace(fText[fAt]))
            ++fAt;
        else
            break;
    }
}

// The reader steps over a whole UTF-8 sequence by its lead byte, whatever the
// bytes it claims: a '<' or a quote among them is text to it.
size_t tScanner::mStep(unsigned char c) const
{
    if (!fUTF8)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 1;
}

// Past the first end after the opening bytes; unterminated, the rest is skipped.
bool tScanner::mSkipPast(size_t opening, const char* end)
{
    fAt += opening;
    while (fAt < fLength && !mAt(end, false))
        ++fAt;
    if (fAt >= fLength)
        return false;
    while (*end++ != 0)
        ++fAt;
    return true;
}

size_t tScanner::mRun()
{
    while (fAt < fLength && fMax <= fLimit)
    {
        const unsigned char c = fText[fAt];
        if (c != '<')
        {
            fAt += mStep(c);
            continue;
        }
        bool going = true;
        if (fDepth > 0 && mAt("</", false))
            going = mEndTag();
        else if (mAt("<?xml", true))
            going = mDeclaration();
        else if (mAt("<!--", false))
            going = mSkipPast(4, "-->");
        else if (mAt("<![CDATA[", false))
            going = mSkipPast(9, "]]>");
        else if (IsNameStart(mByte(fAt + 1)))
            going = mStartTag();
        else
            going = mSkipPast(1, ">");
        if (!going)
            break;
    }
    return std::min(fMax, fLimit + 1);
}

// The element counts from its '<': the reader holds a level for it while it
// reads the tag, whether or not the tag completes.
bool tScanner::mStartTag()
{
    mDeeper(fDepth + 1);
    ++fAt;
    mSkipName();
    for (;;)
    {
        mSkipSpace();
        if (fAt >= fLength)
            return false;
        if (fText[fAt] == '/')
        {
            if (mByte(fAt + 1) != '>')
                return false;
            fAt += 2;
            return true;
        }
        if (fText[fAt] == '>')
        {
            ++fAt;
            ++fDepth;
            return true;
        }
        size_t start = 0;
        size_t end = 0;
        if (!mAttribute(start, end))
            return false;
    }
}

bool tScanner::mEndTag()
{
    fAt += 2;
    mSkipName();
    mSkipSpace();
    if (mByte(fAt) != '>')
        return false;
    ++fAt;
    --fDepth;
    return true;
}

// name, '=', then a quoted value or one up to white space, '/' or '>'.
bool tScanner::mAttribute(size_t& valueStart, size_t& valueEnd)
{
    if (fAt >= fLength || !IsNameStart(fText[fAt]))
        return false;
    mSkipName();
    mSkipSpace();
    if (mByte(fAt) != '=')
        return false;
    ++fAt;
    mSkipSpace();
    if (fAt >= fLength)
        return false;
    const unsigned char quote = fText[fAt];
    if (quote == '"' || quote == '\'')
    {
        ++fAt;
        const size_t start = fAt;
        while (fAt < fLength && fText[fAt] != quote)
            fAt += mStep(fText[fAt]);
        if (fAt >= fLength)
            return false;
        valueStart = start;
        valueEnd = fAt;
        ++fAt;
        return fAt < fLength;
    }
    const size_t start = fAt;
    while (fAt < fLength && !IsSpace(fText[fAt]) && fText[fAt] != '/' && fText[fAt] != '>')
    {
        if (fText[fAt] == '"' || fText[fAt] == '\'')
            return false;
        ++fAt;
    }
    valueStart = start;
    valueEnd = fAt;
    return fAt < fLength;
}

// The reader knows three attributes of a declaration and steps over anything
// else up to white space or '>', quotes or not.
bool tScanner::mDeclaration()
{
    const bool topLevel = fDepth == 0;
    fAt += 5;
    size_t encodingStart = 0;
    size_t encodingEnd = 0;
    for (;;)
    {
        if (fAt >= fLength)
            return false;
        if (fText[fAt] == '>')
        {
            ++fAt;
            break;
        }
        mSkipSpace();
        const bool encoding = mAt("encoding", true);
        if (encoding || mAt("version", true) || mAt("standalone", true))
        {
            size_t start = 0;
            size_t end = 0;
            if (!mAttribute(start, end))
                return false;
            if (encoding)
            {
                encodingStart = start;
                encodingEnd = end;
            }
        }
        else
        {
            while (fAt < fLength && fText[fAt] != '>' && !IsSpace(fText[fAt]))
                ++fAt;
        }
    }
    if (topLevel && !fDecided)
    {
        // The first declaration of the document decides how the rest is read.
        fDecided = true;
        if (std::find(fText + encodingStart, fText + encodingEnd, '&') != fText + encodingEnd)
        {
            // An entity could spell UTF-8 in a way not compared here.
            fMax = fLimit + 1;
            return false;
        }
        fUTF8 = encodingStart == encodingEnd ||
                StartsWith(fText, encodingStart, encodingEnd, "utf-8", true) ||
                StartsWith(fText, encodingStart, encodingEnd, "utf8", true);
    }
    return true;
}

} // namespace

size_t qXmlNestingDepth(const char* text, size_t length, eXmlTextSteps steps, size_t limit)
{
    tScanner scanner(text, length, steps, limit);
    return scanner.mRun();
}
