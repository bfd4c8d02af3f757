#pragma once

// tHTMLParser: splits a text with HTML-like tags into events for a tHTMLHandler:
// a tag opened, a tag closed, the end, each with the plain text before it. The
// parser knows no tag names; it only keeps the stack of open tags.
//
// A "<" starts a tag when a ">" follows and the text between them (after the
// solidus of a closing tag) starts, past any white space, with a name; any other
// "<" is text. Names arrive in lower case. A closing tag pops the innermost open
// tag whatever its name; one with no tag open is skipped, and its text stays with
// the text delivered by the next event. An opening tag's attributes are read as
// name, an optional "=" and a value: the text between double quotes, or up to the
// next white space.

#include "HTML/tHTMLHandler.h"
#include "HTML/tHTMLTag.h"
#include "StringsAndText/tString.h"

#include <cstddef>
#include <vector>

class tHTMLParser
{
public:
    // Flag bit 0: the text handed to the handler keeps its white space as it is.
    static constexpr long kKeepWhitespace = 1;

    tHTMLParser() = default;

    // Not owned. Returns the parser.
    tHTMLParser& mSetHandler(tHTMLHandler* handler);
    // Parses one whole text; a handler must be set. The stack starts empty.
    void mParseHTML(const tString& text, long flags);

    // Every run of white space (space, tab, LF, CR, NUL) becomes one space; a run at
    // the very end is removed unless it is a single space.
    static void mCollapseWhitespace(tString& text);

private:
    // A view of the text being parsed, in UTF-16 units.
    struct tSource
    {
        const tString& fText;
        const unsigned short* fChars;
        size_t fLength;
    };

    // Reads the tag whose "<" is at position; false when it is text. after is the
    // position past its ">".
    static bool mReadTag(const tSource& source, size_t position, tHTMLTag& tag, tString& contents,
                         bool& closing, size_t& after);
    // The characters up to the next ">", from start; false without one.
    static bool mReadTagContents(const tSource& source, size_t start, size_t& end);
    // The first run of non-white-space characters in [start, end); its end in nameEnd.
    static tString mReadTagName(const tSource& source, size_t start, size_t end, size_t& nameEnd);
    static void mReadAttributes(const tSource& source, size_t start, size_t end, tHTMLTag& tag);
    static tString mReadAttributeName(const tSource& source, size_t& position, size_t end);
    static bool mSkipAssignmentOperator(const tSource& source, size_t& position, size_t end);
    static tString mReadAttributeValue(const tSource& source, size_t& position, size_t end);

    static tString mTextBetween(const tSource& source, size_t start, size_t end, long flags);

    std::vector<tHTMLTag> fOpenTags;
    tHTMLHandler* fHandler = nullptr;
};
