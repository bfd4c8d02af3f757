#pragma once

#include "Files/tIOUtils.h"
#include "StringsAndText/qXmlNesting.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tUIManager.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <string>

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

// Parses at most length bytes, stopping at a NUL, from a copy with zeros after it:
// TinyXML steps over a whole UTF-8 sequence by its first byte, so a sequence cut
// off by the end would take it past a single terminator. A text nested too deeply
// for its recursive reader fails as a parse error does.
inline bool mParse(TiXmlDocument& document, const unsigned char* data, unsigned long long length)
{
    if (data == nullptr || length >= SIZE_MAX - 4)
        return false;
    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t size = static_cast<std::size_t>(length);
    if (!qXmlNestingWithin(text, size, kXmlStepsUTF8))
        return false;
    std::string copy(text, size);
    copy.append(4, '\0');
    document.Parse(copy.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

// The whole file behind a UI path, NUL-terminated (delete[] data); false when
// nothing reads. resolved is the path it was looked up as.
inline bool mReadUIFile(const tString& path, tString& resolved, unsigned char*& data,
                        unsigned long long& size)
{
    tUIManager::mGetActualPath(path, resolved);
    data = nullptr;
    size = 0;
    return !resolved.mIsEmpty() && tIOUtils::mFindAndReadInEntireFile(resolved, data, size, true) &&
           data != nullptr;
}

} // namespace qUIXmlText
