#include "SystemInterface/Settings/tStringManager.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "StringsAndText/TextScanning.h"
#include "StringsAndText/tWideCharToken.h"

#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

tStringManager gStringManager;

namespace
{

constexpr char16_t kEquals = u'=';
constexpr char16_t kBar = u'|';
constexpr char16_t kQuote = u'"';
constexpr char16_t kSolidus = u'/';
constexpr char16_t kTilde = u'~';
constexpr char16_t kSpace = u' ';
constexpr char16_t kTab = u'\t';

std::u16string qUnitsOf(const tWideCharToken& token)
{
    const auto* units = reinterpret_cast<const char16_t*>(token.mGetText());
    return units != nullptr ? std::u16string(units, static_cast<size_t>(token.mGetLength()))
                            : std::u16string();
}

} // namespace

tStringManager::~tStringManager()
{
    mClearStrings();
}

bool tStringManager::mLoadStrings(const tString& path)
{
    // Through the resource lookup: the file index, the resource archives, the disk.
    tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(path);
    if (stream == nullptr)
        return false;
    // A table too large is refused as a missing one is: lookups give their ids.
    const bool fits = gDocumentFileFits(*stream, path, "String table");
    if (fits)
        mLoadStringsFromOpenFile(stream);
    tIOUtils::mDeleteIOInterface(stream);
    return fits;
}

void tStringManager::mLoadStringsFromOpenFile(tIOInterface* stream)
{
    // Little-endian unless the mark is FE FF; the first unit is the mark.
    std::u16string text;
    if (!tIOUtils::mReadMarkedUTF16(stream, false, text) || text.empty())
        return;
    std::unique_lock lock(fLock);
    mParse(text.data(), text.size());
}

void tStringManager::mParse(const char16_t* text, size_t n)
{
    size_t resume = 0;
    while (resume < n)
    {
        size_t separator = resume;
        while (separator < n && text[separator] != kEquals && text[separator] != kBar)
            ++separator;
        if (separator == n)
            return;
        const size_t keyStart = qLineStart(text, resume, separator);
        if (keyStart == separator)
            return; // an empty key ends the file

        const char16_t first = text[keyStart];
        if (first == kSpace || first == kTab ||
            (separator - keyStart >= 2 && first == kSolidus && text[keyStart + 1] == kSolidus))
        {
            resume = qLineEnd(text, separator, n) + 1;
            continue;
        }

        size_t valueStart = separator + 1;
        while (valueStart < n && text[valueStart] == kSpace)
            ++valueStart;
        size_t valueEnd = valueStart;
        const char16_t delimiter = valueStart < n ? text[valueStart] : 0;
        if (delimiter == kQuote || delimiter == kSolidus || delimiter == kTilde ||
            delimiter == kBar)
        {
            ++valueStart;
            valueEnd = valueStart;
            // {"} inside a quoted value does not end it.
            while (valueEnd < n && (text[valueEnd] != delimiter ||
                                    (delimiter == kQuote && text[valueEnd - 1] == u'{' &&
                                     valueEnd + 1 < n && text[valueEnd + 1] == u'}')))
                ++valueEnd;
            resume = valueEnd + 1;
        }
        else
        {
            // A plain value cannot start with a quote (that is the delimited
            // form), so there are no surrounding quotes to take off.
            valueEnd = qLineEnd(text, valueStart, n);
            resume = valueEnd + 1;
        }

        std::u16string key(text + keyStart, separator - keyStart);
        std::u16string value(text + valueStart, valueEnd - valueStart);
        if (text[separator] == kEquals)
            mSet(std::move(key), std::move(value));
        else
            mAdd(std::move(key), std::move(value));
    }
}

void tStringManager::mSet(std::u16string key, std::u16string value)
{
    fEntries.erase(key);
    fEntries.emplace(std::move(key), std::move(value));
}

void tStringManager::mAdd(std::u16string key, std::u16string value)
{
    // Equal keys keep the order in which their values came.
    fEntries.emplace_hint(fEntries.upper_bound(key), std::move(key), std::move(value));
    fSeveralValues = true;
}

uint32_t tStringManager::mRandom()
{
    // splitmix64 over an atomic counter: no lock, and every thread gets its own draw.
    uint64_t z = fRandomState.fetch_add(0x9E3779B97F4A7C15ULL, std::memory_order_relaxed) +
                 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 33);
}

bool tStringManager::mGetString(tString& result, const tString& id)
{
    // A copy, so that reading the id as UTF-16 leaves the caller's string alone.
    const tString copy(id);
    const unsigned short* units = copy.mWideStr();
    long start = 0;
    long end = copy.mStrLen();
    while (start < end && tString::mIsWhitespace(units[start]))
        ++start;
    while (end > start && tString::mIsWhitespace(units[end - 1]))
        --end;
    const std::u16string key(reinterpret_cast<const char16_t*>(units) + start,
                             static_cast<size_t>(end - start));

    std::shared_lock lock(fLock);
    const auto [first, last] = fEntries.equal_range(key);
    if (first == last)
        return false;
    auto chosen = first;
    if (fSeveralValues)
    {
        const auto n = static_cast<uint64_t>(std::distance(first, last));
        if (n > 1)
            std::advance(chosen, static_cast<long>((uint64_t(mRandom()) * n) >> 31));
    }
    result.mSetString(reinterpret_cast<const unsigned short*>(chosen->second.data()),
                      static_cast<long>(chosen->second.size()), kStringEncodingWide);
    return true;
}

void tStringManager::mSetStringsString(tWideCharToken& key, tWideCharToken& value)
{
    std::unique_lock lock(fLock);
    mSet(qUnitsOf(key), qUnitsOf(value));
}

void tStringManager::mAddStringsString(tWideCharToken& key, tWideCharToken& value)
{
    std::unique_lock lock(fLock);
    mAdd(qUnitsOf(key), qUnitsOf(value));
}

void tStringManager::mClearStrings()
{
    std::unique_lock lock(fLock);
    fEntries.clear();
    fSeveralValues = false;
}
