/*
 * Parses raw HTTP response-header text into blocks, one per response, each holding its status line
 * and its header lines split into values. The constructors and mSetBuffer only store the text in
 * fText. Every query goes through mBlock or mHeaderParse, which fill the mutable cache fBlocks on
 * demand and record in fParsedLength how much text that cache covers. Inside a parse the text is
 * read as UTF-16 units and cut into lines at CR LF; the first line of a block goes to
 * mProtocolParse and the rest go to mLineParse. Queries clamp out-of-range block and line indexes
 * rather than fail.
 */
#include "Source/Store/tHeaderParserHTTP.h"

#include <climits>
#include <cstdint>

const tString tHeaderParserHTTP::fLineEnd("\r\n");

namespace
{

// Turns a byte length into a unit count. A non-positive length gives 0, a remainder is dropped (7
// bytes of 2-byte units give 3), and a count beyond LONG_MAX is held at LONG_MAX so it fits the
// long that mSetBuffer takes.
long CharacterCount(long long length, long long unitBytes)
{
    if (length <= 0)
        return 0;
    const long long count = length / unitBytes;
    return count > LONG_MAX ? LONG_MAX : static_cast<long>(count);
}

// The first index at or after start holding c, or -1.
long Find(const unsigned short* text, long length, long start, unsigned short c)
{
    for (long i = start < 0 ? 0 : start; i < length; ++i)
        if (text[i] == c)
            return i;
    return -1;
}

// The first index at or after start where the text holds what holds, or -1.
long Find(const unsigned short* text, long length, long start, const unsigned short* what,
          long whatLength)
{
    // An empty pattern finds nothing, so an empty status code in mProtocolParse yields no reason
    // phrase.
    if (whatLength <= 0)
        return -1;
    // The bound i + whatLength <= length keeps every compared unit inside the text.
    for (long i = start < 0 ? 0 : start; i + whatLength <= length; ++i)
    {
        long j = 0;
        while (j < whatLength && text[i + j] == what[j])
            ++j;
        if (j == whatLength)
            return i;
    }
    return -1;
}

// Copies the units [from, to) into a string; an empty or reversed range gives an empty string.
tString Units(const unsigned short* text, long from, long to)
{
    tString out;
    if (to > from)
        out.mSetString(text + from, to - from, kStringEncodingWide);
    return out;
}

// A decimal number of at most 32 bits, written with digits only; else 0.
unsigned long StatusCode(const unsigned short* text, long length)
{
    if (length <= 0)
        return 0;
    uint64_t value = 0;
    for (long i = 0; i < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
        // This is checked after every digit. "404" gives 404, while "4294967296" passes the limit
        // at its last digit and gives 0.
        if (value > UINT32_MAX)
            return 0;
    }
    return static_cast<unsigned long>(value);
}

} // namespace

tHeaderParserHTTP::tHeaderParserHTTP(const char* text, long long length)
{
    mSetBuffer(text, CharacterCount(length, 1));
}

tHeaderParserHTTP::tHeaderParserHTTP(const unsigned char* text, long long length)
{
    mSetBuffer(text, CharacterCount(length, 1));
}

tHeaderParserHTTP::tHeaderParserHTTP(const unsigned short* text, long long length)
{
    mSetBuffer(text, CharacterCount(length, 2));
}

tHeaderParserHTTP::tHeaderParserHTTP(const wchar_t* text, long long length)
{
    mSetBuffer(text, CharacterCount(length, 4));
}

void tHeaderParserHTTP::mSetBuffer(const char* text, long length)
{
    // The text is cleared first, so a null pointer or a non-positive length leaves the parser with
    // empty text rather than the previous text.
    fText = tString();
    if (text != nullptr && length > 0)
        fText.mSetString(text, length, kStringEncodingChar);
}

void tHeaderParserHTTP::mSetBuffer(const unsigned char* text, long length)
{
    fText = tString();
    if (text != nullptr && length > 0)
        fText.mSetString(text, length, kStringEncodingUTF8);
}

void tHeaderParserHTTP::mSetBuffer(const unsigned short* text, long length)
{
    fText = tString();
    if (text != nullptr && length > 0)
        fText.mSetString(text, length, kStringEncodingWide);
}

void tHeaderParserHTTP::mSetBuffer(const wchar_t* text, long length)
{
    fText = tString();
    if (text != nullptr && length > 0)
        fText.mSetString(text, length, kStringEncodingUTF8);
}

long tHeaderParserHTTP::mSkipWhiteSpace(const unsigned short* text, long length, long start)
{
    long i = start < 0 ? 0 : start;
    while (i < length && tString::mIsWhitespace(text[i]))
        ++i;
    return i;
}

void tHeaderParserHTTP::mHeaderParse() const
{
    const long long length = fText.mStrLen();
    // Equal lengths count as the same text, so the cached blocks are kept without looking at the
    // characters.
    if (length == fParsedLength)
        return;
    long start = static_cast<long>(fParsedLength);
    // A shorter text cannot extend the cached parse, so the blocks are dropped and parsing
    // restarts at index 0. A longer text keeps them and goes on at the old length.
    if (length < fParsedLength)
    {
        fBlocks.clear();
        start = 0;
    }
    // This is recorded before the "HTTP" test, so text that fails the test is not examined again
    // until its length changes.
    fParsedLength = length;

    // Read as UTF-16 units, so that every index below is a character index.
    tString units(fText);
    const unsigned short* text = units.mWideStr();
    const long n = static_cast<long>(length);
    // The test needs four units from start. Text shorter than that, or not holding HTTP there,
    // leaves fBlocks as it is.
    if (text == nullptr || start + 4 > n || text[start] != 'H' || text[start + 1] != 'T' ||
        text[start + 2] != 'T' || text[start + 3] != 'P')
        return;

    const unsigned short lineEnd[] = {'\r', '\n'};
    // For "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nA: b\r\n\r\n", the first pass reads one
    // status line and stops after the empty line. The second pass builds a block of two lines, so
    // fBlocks gains two blocks.
    while (start < n)
    {
        tHeaderBody body;
        for (;;)
        {
            const long end = Find(text, n, start, lineEnd, 2);
            if (end > start)
            {
                tHeaderLine line;
                // The first line of every block, not only of the first block, is read as a status
                // line.
                if (body.fLines.empty())
                    mProtocolParse(text + start, end - start, body, line);
                else
                    mLineParse(text + start, end - start, line);
                body.fLines.push_back(std::move(line));
                start = end + 2;
                continue;
            }
            // An empty line ends the block; so does the text's end, where a line
            // without its terminator is left unread.
            start = end == start ? end + 2 : n;
            break;
        }
        // A block is appended even when it has no lines, as when the text ends inside its first
        // line or an empty line comes right away.
        fBlocks.push_back(std::move(body));
    }
}

// For example "HTTP/1.1 404 Not Found". A code that ends the line ("HTTP/1.1 200",
// HTTP/2's "HTTP/2 200") is read as well: a success without a reason phrase is
// still a success.
void tHeaderParserHTTP::mProtocolParse(const unsigned short* line, long length, tHeaderBody& body,
                                       tHeaderLine& out)
{
    // For "HTTP/1.1 404 Not Found", the slash at 4 gives protocol "HTTP" and pos 5. The blank at 8
    // gives version "1.1" and pos 9. The blank at 12 ends code "404", whose first occurrence is at
    // 9, so the reason starts at 13: "Not Found".
    long pos = 0;
    const long slash = Find(line, length, 0, '/');
    // Without a slash past index 0, the protocol stays empty and scanning starts at 0.
    if (slash > 0)
    {
        body.fProtocol = Units(line, 0, slash);
        pos = mSkipWhiteSpace(line, length, slash + 1);
    }
    const long b1 = Find(line, length, pos, ' ');
    if (pos < b1)
    {
        body.fVersion = Units(line, pos, b1);
        pos = mSkipWhiteSpace(line, length, b1 + 1);
    }
    long codeFrom = pos;
    long codeTo = pos;
    const long b2 = Find(line, length, pos, ' ');
    // With no blank after the code, the code runs to the line's end. For "HTTP/2 200" the code is
    // "200", and the reason range starts past the end, so the reason is empty.
    if (pos < b2)
        codeTo = b2;
    else if (b2 < 0 && pos < length)
        codeTo = length;

    // The reason is what follows the first occurrence of the code text and one more
    // character, normally the blank after the code.
    tString reason;
    const long at = Find(line, length, 0, line + codeFrom, codeTo - codeFrom);
    if (at >= 0)
        reason = Units(line, at + (codeTo - codeFrom) + 1, length);

    // A non-numeric or too-large code gives 0 here, while its text is still kept as the third
    // value.
    body.fCode = StatusCode(line + codeFrom, codeTo - codeFrom);
    out.fName = tString("Protocol");
    out.fValues = {body.fProtocol, body.fVersion, Units(line, codeFrom, codeTo), reason};
}

void tHeaderParserHTTP::mLineParse(const unsigned short* line, long length, tHeaderLine& out)
{
    // For "Content-Type: text/html; charset=utf-8", the colon at 12 gives the name "Content-Type".
    // ';' is the delimiter, so the values are "text/html" and "charset=utf-8", with the blank
    // after ';' skipped.
    long pos = 0;
    const long colon = Find(line, length, 0, ':');
    // A line with no colon, or one starting with a colon, keeps an empty name, and all its text
    // goes into values.
    if (colon > 0)
    {
        out.fName = Units(line, 0, colon);
        pos = mSkipWhiteSpace(line, length, colon + 1);
    }

    // One delimiter for the whole line: the first kind that occurs anywhere in it.
    unsigned short delimiter = 0;
    // The search covers the name too, and the blank after the colon counts. "Server: nginx" picks
    // ' ' and gives the single value "nginx"; "Date: Tue, 01 Jan" picks ',' and gives "Tue" and
    // "01 Jan".
    for (const unsigned short candidate : {u';', u',', u' '})
        if (Find(line, length, 0, candidate) >= 0)
        {
            delimiter = candidate;
            break;
        }
    if (delimiter == 0)
    {
        out.fValues.push_back(Units(line, pos, length));
        return;
    }
    // A trailing delimiter moves pos to the length and ends the loop, so "X: a;" gives only "a".
    while (pos < length)
    {
        const long next = Find(line, length, pos, delimiter);
        if (next <= 0)
        {
            out.fValues.push_back(Units(line, pos, length));
            break;
        }
        out.fValues.push_back(Units(line, pos, next));
        pos = mSkipWhiteSpace(line, length, next + 1);
    }
}

const tHeaderParserHTTP::tHeaderBody* tHeaderParserHTTP::mBlock(long block) const
{
    // Every query parses first, so the first query after a change in length pays for the parse.
    mHeaderParse();
    if (fBlocks.empty())
        return nullptr;
    if (block < 0 || static_cast<unsigned long>(block) >= fBlocks.size())
        return &fBlocks.back();
    return &fBlocks[static_cast<size_t>(block)];
}

long tHeaderParserHTTP::mHeaderBodyCount() const
{
    mHeaderParse();
    return static_cast<long>(fBlocks.size());
}

long tHeaderParserHTTP::mHeaderBodyHeaderCount(long block) const
{
    const tHeaderBody* body = mBlock(block);
    return body != nullptr ? static_cast<long>(body->fLines.size()) : 0;
}

unsigned long tHeaderParserHTTP::mHeaderCode(long block) const
{
    const tHeaderBody* body = mBlock(block);
    return body != nullptr ? body->fCode : 0;
}

void tHeaderParserHTTP::mHeaderName(unsigned long line, tString& name, long block) const
{
    name = tString();
    const tHeaderBody* body = mBlock(block);
    if (body == nullptr || body->fLines.empty())
        return;
    // Clamped to the last line, so any index past the end names the last line.
    const size_t index = line < body->fLines.size() ? line : body->fLines.size() - 1;
    name = body->fLines[index].fName;
}

long tHeaderParserHTTP::mHeaderValueCount(unsigned long line, long block) const
{
    const tHeaderBody* body = mBlock(block);
    // Unlike mHeaderName, an index past the last line is not clamped here.
    if (body == nullptr || line >= body->fLines.size())
        return 0;
    return static_cast<long>(body->fLines[line].fValues.size());
}

bool tHeaderParserHTTP::mHeaderValue(unsigned long line, tString& value, long valueIndex,
                                     long block) const
{
    value = tString();
    const tHeaderBody* body = mBlock(block);
    if (body == nullptr || line >= body->fLines.size())
        return false;
    const std::vector<tString>& values = body->fLines[line].fValues;
    // A line without values reports success with value left empty.
    if (values.empty())
        return true;
    if (valueIndex >= 0)
    {
        const size_t index =
            static_cast<unsigned long>(valueIndex) < values.size() ? valueIndex : values.size() - 1;
        value = values[index];
        return true;
    }
    // A negative value index joins all values with single blanks; "text/html" and "charset=utf-8"
    // give "text/html charset=utf-8".
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            value.mAppendString(" ");
        value.mAppendString(values[i]);
    }
    return true;
}
