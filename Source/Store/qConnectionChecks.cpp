#include "Source/Store/qConnectionChecks.h"

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Store/tHeaderParserHTTP.h"
#include "StringsAndText/qXmlNesting.h"

#include <tinyxml.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace
{

// TinyXML steps over a whole UTF-8 sequence by its lead byte, so a sequence cut off
// by the end of the text takes it up to three bytes past the terminator: zeros
// there keep those steps inside the copy.
constexpr size_t kTerminatorBytes = 4;

tString EightBit(const char* text)
{
    tString out;
    if (text != nullptr)
        out.mSetString(text, static_cast<long>(std::strlen(text)), kStringEncodingChar);
    return out;
}

// The code and reason of an error page's title, "<digits> <reason>".
void ReadTitle(const tString& title, unsigned long& code, tString& reason)
{
    const long length = title.mStrLen();
    long i = 0;
    while (i < length && tString::mIsWhitespace(title.mGetCharAt(static_cast<unsigned long>(i))))
        ++i;
    const long blank = title.mFindPosition(' ', static_cast<unsigned long>(i));
    tString codeText;
    if (blank <= 0)
    {
        codeText = title;
    }
    else
    {
        codeText =
            title.mSubStr(static_cast<unsigned long>(i), static_cast<unsigned long>(blank - i));
        long from = blank;
        while (from < length &&
               tString::mIsWhitespace(title.mGetCharAt(static_cast<unsigned long>(from))))
            ++from;
        reason = title.mSubStr(static_cast<unsigned long>(from));
    }

    const long digits = codeText.mStrLen();
    if (digits == 0)
        return;
    uint64_t value = 0;
    for (long d = 0; d < digits; ++d)
    {
        const unsigned short c = codeText.mGetCharAt(static_cast<unsigned long>(d));
        if (c < '0' || c > '9')
            return;
        value = value * 10 + (c - '0');
        if (value > UINT32_MAX)
            return;
    }
    code = static_cast<unsigned long>(value);
}

// The first text met walking from the body's first child: heading-like elements
// (names holding 'h': h1 to h6, hr, th, …) are stepped over, other nodes entered.
bool ReadMessage(const TiXmlElement* body, tString& message)
{
    for (const TiXmlNode* node = body->FirstChild(); node != nullptr;)
    {
        if (const TiXmlElement* element = node->ToElement())
        {
            tString name = EightBit(element->Value());
            name.mAllAsciiLower();
            node = name.mFindPosition('h') >= 0 ? node->NextSibling() : node->FirstChild();
        }
        else if (const TiXmlText* text = node->ToText())
        {
            message = EightBit(text->Value());
            return true;
        }
        else
        {
            node = node->FirstChild();
        }
    }
    return false;
}

} // namespace

bool gConnectionHeaderError(tIOCurlWebFile& stream, bool& isText, unsigned long& code,
                            tString& reason)
{
    unsigned long long length = 0;
    const char* headers = stream.mGetHeaders(length);
    return gConnectionHeaderError(headers, headers != nullptr ? length : 0, isText, code, reason);
}

bool gConnectionHeaderError(const char* headers, unsigned long long length, bool& isText,
                            unsigned long& code, tString& reason)
{
    isText = false;
    code = 0;
    reason = tString();
    if (headers == nullptr || length == 0)
        return true;
    const long long bytes = length > LLONG_MAX ? LLONG_MAX : static_cast<long long>(length);

    // Header text is UTF-8 by the protocol's practice, but a server may send other
    // bytes in a value: such a text is read as 8-bit rather than cut at that byte.
    unsigned long valid = 0;
    tString::mUTF8StrLen(reinterpret_cast<const unsigned char*>(headers),
                         bytes > LONG_MAX ? LONG_MAX : static_cast<long>(bytes), &valid);
    std::unique_ptr<tHeaderParserHTTP> parser;
    if (valid == length)
        parser = std::make_unique<tHeaderParserHTTP>(
            reinterpret_cast<const unsigned char*>(headers), bytes);
    else
        parser = std::make_unique<tHeaderParserHTTP>(headers, bytes);

    code = parser->mHeaderCode(-1);
    parser->mHeaderValue(0, reason, LONG_MAX, -1);

    long contentType = -1;
    const long lines = parser->mHeaderBodyHeaderCount(-1);
    for (long line = 0; line < lines; ++line)
    {
        tString name;
        parser->mHeaderName(static_cast<unsigned long>(line), name, -1);
        name.mAllAsciiLower();
        if (tString::mStrCmp(name, "content-type") == 0)
            contentType = line;
    }
    if (contentType >= 0)
    {
        tString type;
        parser->mHeaderValue(static_cast<unsigned long>(contentType), type, 0, -1);
        type.mAllAsciiLower();
        isText = type.mFindPosition("text") >= 0;
    }
    return !(code >= 200 && code <= 299);
}

bool gConnectionContentError(const unsigned char* data, unsigned long long length,
                             unsigned long& code, tString& reason, tString& message)
{
    code = 0;
    reason = tString();
    message = tString();
    if (data == nullptr || length == 0 || length > kErrorPageMaxBytes)
        return false;
    const size_t size = static_cast<size_t>(length);
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + kTerminatorBytes]);
    if (text == nullptr)
        return false;
    std::memcpy(text.get(), data, size);
    std::memset(text.get() + size, 0, kTerminatorBytes);
    // A NUL byte inside the data ends the text there.
    const size_t used = std::strlen(text.get());
    if (!qXmlNestingWithin(text.get(), used, kXmlStepsDeclared, kErrorPageMaxNesting))
        return false;

    TiXmlDocument document;
    document.Parse(text.get(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error())
        return false;

    TiXmlElement* html =
        GetSiblingElementWith(document.FirstChildElement(), tString("html"), false);
    TiXmlElement* first = html != nullptr ? html->FirstChildElement() : nullptr;
    TiXmlElement* head = GetSiblingElementWith(first, tString("head"), false);
    TiXmlElement* title =
        head != nullptr ? GetSiblingElementWith(head->FirstChildElement(), tString("title"), false)
                        : nullptr;
    TiXmlElement* body = GetSiblingElementWith(first, tString("body"), false);

    if (title != nullptr && title->FirstChild() != nullptr &&
        title->FirstChild()->ToText() != nullptr)
        ReadTitle(EightBit(title->FirstChild()->ToText()->Value()), code, reason);
    if (body != nullptr)
        ReadMessage(body, message);
    return code != 0 && !message.mIsEmpty();
}
