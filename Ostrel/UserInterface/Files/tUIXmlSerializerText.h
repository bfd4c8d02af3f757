#pragma once

#include "Files/tIOUtils.h"
#include "StringsAndText/qXmlNesting.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tUIManager.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// What the XML readers share: TinyXML text as engine strings and back, case-
// blind tag comparison, parsing a buffer that may lack its terminator, and
// reading a file behind a UI path.
namespace qUIXmlText
{

// UTF-8 text of the document; null gives the empty string.
inline tString mFromXml(const char* text)
{
    return tString(reinterpret_cast<const unsigned char*>(text != nullptr ? text : ""));
}

inline std::string mToUTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
}

// ASCII letters only: the tags compared this way are ASCII.
inline bool mEqualsNoCase(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a != 0 && *b != 0; ++a, ++b)
    {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return *a == *b;
}

// A path's text with "." and empty components dropped and ".." folded into the
// component before it, so that two spellings of one file compare equal.
inline std::string mFoldedPath(const tString& path)
{
    const std::string text = mToUTF8(path);
    std::vector<std::string> parts;
    std::size_t start = 0;
    const bool absolute = !text.empty() && text[0] == '/';
    while (start <= text.size())
    {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string folded = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        folded += (i > 0 ? "/" : "") + parts[i];
    return folded;
}

enum eParse
{
    kParsed,
    kParseFailed,
    kParseTooDeep, // nested deeper than TinyXML's recursive reader may go
};

// The zero bytes a file's text is read with: TinyXML steps over a whole UTF-8
// sequence by its first byte, so a sequence cut off by the end would take it past
// a single terminator.
constexpr unsigned kTextZeros = 4;

// Text followed by kTextZeros zero bytes, parsed where it lies up to its first NUL.
inline eParse mParseInPlace(TiXmlDocument& document, const unsigned char* data,
                            unsigned long long length)
{
    if (data == nullptr)
        return kParseFailed;
    const char* text = reinterpret_cast<const char*>(data);
    if (!qXmlNestingWithin(text, static_cast<std::size_t>(length), kXmlStepsUTF8))
        return kParseTooDeep;
    document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
    return document.Error() ? kParseFailed : kParsed;
}

// A caller's buffer, which may lack its terminator: at most length bytes, stopping
// at a NUL, parsed from a copy with the zeros after it.
inline eParse mParse(TiXmlDocument& document, const unsigned char* data, unsigned long long length)
{
    if (data == nullptr || length >= SIZE_MAX - kTextZeros)
        return kParseFailed;
    const char* text = reinterpret_cast<const char*>(data);
    std::string copy(text, static_cast<std::size_t>(length));
    copy.append(kTextZeros, '\0');
    return mParseInPlace(document, reinterpret_cast<const unsigned char*>(copy.data()), length);
}

enum eRead
{
    kRead,
    kReadMissing,
    kReadTooLarge, // size is the file's size; nothing was read
};

// The whole file behind a UI path with kTextZeros zero bytes after it (delete[]
// data); resolved is the path it was looked up as. A file over the documents'
// limit is not read.
inline eRead mReadUIFile(const tString& path, tString& resolved, unsigned char*& data,
                         unsigned long long& size)
{
    tUIManager::mGetActualPath(path, resolved);
    data = nullptr;
    size = 0;
    if (resolved.mIsEmpty())
        return kReadMissing;
    switch (tIOUtils::mFindAndReadWithin(resolved, tIOUtils::kMaxDocumentFileSize, kTextZeros, data,
                                         size))
    {
    case tIOUtils::kBoundedReadDone:
        return kRead;
    case tIOUtils::kBoundedReadTooLarge:
        return kReadTooLarge;
    case tIOUtils::kBoundedReadMissing:
        break;
    }
    return kReadMissing;
}

} // namespace qUIXmlText
