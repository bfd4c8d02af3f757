/*
 * Scans a UTF-16 copy of the text for tags written between "<" and ">". Each tag goes to the
 * handler with the text before it and the stack of open tags, and mOnEnd receives the remaining
 * text. An opening tag is pushed after its event, a closing tag pops the top whatever its name,
 * and a closing tag with nothing open is dropped. Tag and attribute names are lower-cased, while
 * values are kept as written. mSetHandler must be called before mParseHTML, which clears the stack
 * at the start.
 */
#include "HTML/tHTMLParser.h"

#include "BasicEngine/qCheck.h"

namespace
{

bool IsSpace(unsigned short c)
{
    return tString::mIsWhitespace(c);
}

size_t SkipSpace(const unsigned short* chars, size_t position, size_t end)
{
    while (position < end && IsSpace(chars[position]))
        ++position;
    return position;
}

} // namespace

tHTMLParser& tHTMLParser::mSetHandler(tHTMLHandler* handler)
{
    fHandler = handler;
    return *this;
}

void tHTMLParser::mParseHTML(const tString& text, long flags)
{
    // A handler must have been set through mSetHandler.
    Q_CHECK_RETURN(fHandler != nullptr);
    // Drops any tags left open by an earlier parse.
    fOpenTags.clear();
    // Parsed as UTF-16, in a copy: reading the caller's string that way would
    // convert its storage.
    const tString wide(text);
    const unsigned short* chars = wide.mWideStr();
    // A null buffer gives length 0, so no tag is read and mOnEnd gets empty text.
    const tSource source{wide, chars, chars != nullptr ? static_cast<size_t>(wide.mStrLen()) : 0};

    // No tag can start after the last ">": the rest is text. Without this bound
    // every "<" there would scan to the end again.
    size_t lastClose = source.fLength;
    // For "a<b>c<d", lastClose is 4, so "<d" stays text.
    while (lastClose > 0 && chars[lastClose - 1] != '>')
        --lastClose;

    size_t position = 0;
    size_t pending = 0;
    bool stop = false;
    while (position < lastClose && !stop)
    {
        tHTMLTag tag;
        tString contents;
        bool closing = false;
        size_t after = 0;
        // A "<" with no later ">", or with an empty name as in "< >", is treated as one character
        // of text.
        if (chars[position] != '<' || !mReadTag(source, position, tag, contents, closing, after))
        {
            ++position;
            continue;
        }
        // Its characters stay in the pending text and reach the handler with the next event.
        if (closing && fOpenTags.empty())
        {
            position = after;
            continue;
        }
        const tString before = mTextBetween(source, pending, position, flags);
        if (closing)
        {
            fHandler->mOnTagClose(tag, fOpenTags, before, stop, contents);
            // When the handler stops, the stack and pending keep their values. mOnEnd then gets
            // the text from the last accepted tag to the end, including the tag that stopped the
            // parse.
            if (!stop)
                fOpenTags.pop_back();
        }
        else
        {
            fHandler->mOnTagOpen(tag, fOpenTags, before, stop, contents);
            if (!stop)
                fOpenTags.push_back(tag);
        }
        if (!stop)
            pending = after;
        position = after;
    }
    // This runs to the full length, not lastClose, so text after the last ">" is included.
    fHandler->mOnEnd(fOpenTags, mTextBetween(source, pending, source.fLength, flags));
}

tString tHTMLParser::mTextBetween(const tSource& source, size_t start, size_t end, long flags)
{
    if (end <= start)
        return tString();
    tString text = source.fText.mSubStr(start, end - start);
    if ((flags & kKeepWhitespace) == 0)
        mCollapseWhitespace(text);
    return text;
}

bool tHTMLParser::mReadTag(const tSource& source, size_t position, tHTMLTag& tag, tString& contents,
                           bool& closing, size_t& after)
{
    // position is at the "<". For "<A href=x>" the contents are "A href=x", the name is "a", and
    // after points just past the ">".
    size_t start = position + 1;
    closing = start < source.fLength && source.fChars[start] == '/';
    if (closing)
        ++start;
    size_t end = 0;
    if (!mReadTagContents(source, start, end))
        return false;
    size_t nameEnd = 0;
    tString name = mReadTagName(source, start, end, nameEnd);
    if (name.mIsEmpty())
        return false;
    tag.mSetName(name.mAllAsciiLower());
    contents = source.fText.mSubStr(start, end - start);
    // Closing tags carry no attributes.
    if (!closing)
        mReadAttributes(source, nameEnd, end, tag);
    after = end + 1;
    return true;
}

bool tHTMLParser::mReadTagContents(const tSource& source, size_t start, size_t& end)
{
    // Finds the first ">" from start and returns false when none is left.
    for (end = start; end < source.fLength; ++end)
        if (source.fChars[end] == '>')
            return true;
    return false;
}

tString tHTMLParser::mReadTagName(const tSource& source, size_t start, size_t end, size_t& nameEnd)
{
    // Leading spaces are skipped, and the name runs to the next space or the end of the contents.
    // So a "/" or "=" with no space before it stays part of the name.
    const size_t first = SkipSpace(source.fChars, start, end);
    nameEnd = first;
    while (nameEnd < end && !IsSpace(source.fChars[nameEnd]))
        ++nameEnd;
    return source.fText.mSubStr(first, nameEnd - first);
}

void tHTMLParser::mReadAttributes(const tSource& source, size_t start, size_t end, tHTMLTag& tag)
{
    size_t position = start;
    for (;;)
    {
        // For `checked value = "a b" /` this adds checked with an empty value and value as "a b",
        // and it drops the lone "/".
        position = SkipSpace(source.fChars, position, end);
        if (position >= end)
            return;
        tString name = mReadAttributeName(source, position, end);
        if (name.mIsEmpty())
        {
            // A stray "=": skipped.
            ++position;
            continue;
        }
        position = SkipSpace(source.fChars, position, end);
        tString value;
        if (mSkipAssignmentOperator(source, position, end))
            value = mReadAttributeValue(source, position, end);
        // The solidus of a tag written as self-closing is not an attribute.
        if (!(name.mStrLen() == 1 && name.mGetCharAt(0) == '/'))
            tag.mAddAttribute(name.mAllAsciiLower(), value);
    }
}

tString tHTMLParser::mReadAttributeName(const tSource& source, size_t& position, size_t end)
{
    const size_t first = position;
    while (position < end && !IsSpace(source.fChars[position]) && source.fChars[position] != '=')
        ++position;
    return source.fText.mSubStr(first, position - first);
}

bool tHTMLParser::mSkipAssignmentOperator(const tSource& source, size_t& position, size_t end)
{
    if (position >= end || source.fChars[position] != '=')
        return false;
    position = SkipSpace(source.fChars, position + 1, end);
    return true;
}

tString tHTMLParser::mReadAttributeValue(const tSource& source, size_t& position, size_t end)
{
    // Only double quotes delimit a value. An unclosed quote runs to the end of the contents, and
    // single quotes stay part of an unquoted value.
    if (position < end && source.fChars[position] == '"')
    {
        const size_t first = position + 1;
        size_t close = first;
        while (close < end && source.fChars[close] != '"')
            ++close;
        position = close < end ? close + 1 : end;
        return source.fText.mSubStr(first, close - first);
    }
    const size_t first = position;
    // An unquoted value ends at the first white space.
    while (position < end && !IsSpace(source.fChars[position]))
        ++position;
    return source.fText.mSubStr(first, position - first);
}

void tHTMLParser::mCollapseWhitespace(tString& text)
{
    // Each run of white space becomes one space. A run at the very end is dropped unless it is
    // already a single " ". So "a \n b\t" becomes "a b", and "a  b " becomes "a b ".
    const long length = text.mStrLen();
    const unsigned short* chars = text.mWideStr();
    if (chars == nullptr || length <= 0)
        return;
    std::vector<unsigned short> out;
    out.reserve(static_cast<size_t>(length));
    bool changed = false;
    long position = 0;
    while (position < length)
    {
        if (!IsSpace(chars[position]))
        {
            out.push_back(chars[position++]);
            continue;
        }
        const long first = position;
        while (position < length && IsSpace(chars[position]))
            ++position;
        // A lone " " needs no change, so the string is rewritten only when some run differs from
        // that.
        const bool single = position - first == 1 && chars[first] == ' ';
        if (position == length && !single)
        {
            changed = true;
            continue;
        }
        changed = changed || !single;
        out.push_back(' ');
    }
    if (changed)
        text.mSetString(out.data(), static_cast<long>(out.size()), kStringEncodingWide);
}
