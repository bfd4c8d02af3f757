#include "IOInterface/qNativePath.h"

#include "StringsAndText/qUnicode.h"

#include <cstdint>
#include <cstring>

namespace
{

// The characters that stand for single bytes, U+F780 to U+F7FF, are the
// three bytes EF 9E 80 to EF 9F BF.
constexpr unsigned char kEscapeLead = 0xEF;
constexpr uint32_t kEscapeBase = 0xF700;

bool IsEscape(uint32_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

} // namespace

std::string qNativePathBytes(const tString& path)
{
    // A copy converts, so the caller's storage stays as it is.
    tString copy(path);
    const unsigned char* text = copy.mUTF8Str();
    if (text == nullptr)
        return std::string();
    const size_t size = copy.mGetByteLength();
    if (std::memchr(text, kEscapeLead, size) == nullptr)
        return std::string(reinterpret_cast<const char*>(text), size);
    std::string bytes;
    bytes.reserve(size);
    for (size_t i = 0; i < size;)
    {
        uint32_t c = 0;
        const size_t n = text[i] == kEscapeLead ? qWellFormedUTF8(text + i, size - i, c) : 0;
        if (n == 3 && IsEscape(c))
            bytes.push_back(static_cast<char>(c - kEscapeBase));
        else
            bytes.append(reinterpret_cast<const char*>(text + i), n == 3 ? 3 : 1);
        i += n == 3 ? 3 : 1;
    }
    return bytes;
}

tString qPathFromNativeBytes(const char* bytes, long count)
{
    tString path;
    if (bytes == nullptr)
        return path;
    // Counted: a native path is not bound to the zero-terminated source limit.
    const size_t n = count < 0 ? std::strlen(bytes) : static_cast<size_t>(count);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    std::string text;
    text.reserve(n);
    for (size_t i = 0; i < n;)
    {
        uint32_t c = 0;
        const size_t length = qWellFormedUTF8(s + i, n - i, c);
        if (length > 0 && !IsEscape(c))
        {
            text.append(bytes + i, length);
            i += length;
            continue;
        }
        // A byte of no character, or of a character that stands for a byte.
        const uint32_t escape = kEscapeBase + s[i];
        text.push_back(static_cast<char>(0xE0 | (escape >> 12)));
        text.push_back(static_cast<char>(0x80 | ((escape >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (escape & 0x3F)));
        ++i;
    }
    path.mSetString(reinterpret_cast<const unsigned char*>(text.data()), long(text.size()),
                    kStringEncodingAuto);
    return path;
}
