#pragma once

// tHeaderParserHTTP: splits the raw response-header text of an HTTP transfer into
// response blocks (interim replies before the final one), each with its status
// line and header lines, and answers questions about them by index.
//
// The parse is lazy: constructing the parser or replacing its text only stores the
// text; the first query parses it, and later queries reuse the result until the
// text's length changes. A longer text goes on at the old end (appending blocks), a
// shorter one is parsed again from its start. A parser belongs to one thread: its
// const queries fill that cache.
//
// Only CR LF ends a line. A block starts only where the text (or a continued
// parse) starts with "HTTP", ends at an empty line, and the next block follows it
// without that test; a last line without CR LF belongs to no block. Line 0 of a
// block is its status line, named "Protocol", with the values protocol, version,
// code text and reason phrase; a header line is named by the text before its
// first colon and split into values at the first of ';', ',' and ' ' that occurs
// in it. A block index below 0 or past the last means the last block.

#include "StringsAndText/tString.h"

#include <vector>

class tHeaderParserHTTP
{
public:
    struct tHeaderLine
    {
        tString fName;
        std::vector<tString> fValues;
    };

    struct tHeaderBody
    {
        // The status line's text before its slash ("HTTP") and after it ("1.1").
        tString fProtocol;
        tString fVersion;
        // 0 when absent or not a number.
        unsigned long fCode = 0;
        std::vector<tHeaderLine> fLines;
    };

    // The only line terminator recognised.
    static const tString fLineEnd;

    // Lengths in bytes: 8-bit text, UTF-8, UTF-16 (length / 2 units) and 4-byte
    // characters (length / 4, stored as UTF-8).
    tHeaderParserHTTP(const char* text, long long length);
    tHeaderParserHTTP(const unsigned char* text, long long length);
    tHeaderParserHTTP(const unsigned short* text, long long length);
    tHeaderParserHTTP(const wchar_t* text, long long length);

    // Replace the text; lengths in characters (code units). Nothing is parsed.
    void mSetBuffer(const char* text, long length);
    void mSetBuffer(const unsigned char* text, long length);
    void mSetBuffer(const unsigned short* text, long length);
    void mSetBuffer(const wchar_t* text, long length);

    long mHeaderBodyCount() const;
    // Lines of the block, the status line included.
    long mHeaderBodyHeaderCount(long block) const;
    unsigned long mHeaderCode(long block) const;
    // A line index past the block's last line means its last line.
    void mHeaderName(unsigned long line, tString& name, long block) const;
    // 0 when the line index is past the last line.
    long mHeaderValueCount(unsigned long line, long block) const;
    // Empties value, then: false without blocks or for a line index past the last
    // line; a value index past the last value gives the last, a negative one all
    // values joined by one blank.
    bool mHeaderValue(unsigned long line, tString& value, long valueIndex, long block) const;

private:
    void mHeaderParse() const;
    const tHeaderBody* mBlock(long block) const;
    static void mProtocolParse(const unsigned short* line, long length, tHeaderBody& body,
                               tHeaderLine& out);
    static void mLineParse(const unsigned short* line, long length, tHeaderLine& out);
    // The first index at or after start that is not whitespace, or the length.
    static long mSkipWhiteSpace(const unsigned short* text, long length, long start);

    mutable long long fParsedLength = 0;
    mutable std::vector<tHeaderBody> fBlocks;
    tString fText;
};
