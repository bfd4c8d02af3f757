/*
 * Keeps pointers into caller-owned source and destination buffers, and a list of
 * search/replacement pairs copied into owned vectors. Tokenizing moves a scan cursor through the
 * destination, writing NUL over separators. Search-and-replace moves the source cursor and hands
 * its output to a writer that fills either the destination buffer or a vector. Cursors persist
 * between calls and are reset by setting a buffer or by mClear.
 */
#include "SystemInterface/tTokenProcessor.h"

#include "BasicEngine/qCheck.h"

#include <cstring>
#include <limits>

namespace
{

bool IsUsableBuffer(const char* buffer, long length)
{
    // Lengths must fit the int32_t fields they are stored in, and a null buffer is accepted only
    // as an empty one.
    return length >= 0 && length <= std::numeric_limits<int32_t>::max() &&
           (buffer != nullptr || length == 0);
}

bool CopyString(const char* text, long length, std::vector<char>& into)
{
    if (text == nullptr)
    {
        into.clear();
        return length <= 0;
    }
    if (length < 0)
        length = static_cast<long>(strnlen(text, tTokenProcessor::kMaxStringLength));
    into.assign(text, text + length);
    return true;
}

} // namespace

void tTokenProcessor::mSetSrcBuffer(char* buffer, long length)
{
    Q_CHECK_RETURN(IsUsableBuffer(buffer, length));
    fSrc = buffer;
    fSrcLength = static_cast<int32_t>(length);
    fSrcCursor = buffer;
}

void tTokenProcessor::mSetDestBuffer(char* buffer, long length)
{
    Q_CHECK_RETURN(IsUsableBuffer(buffer, length));
    fDest = buffer;
    fDestLength = static_cast<int32_t>(length);
    fDestCursor = buffer;
    fTokenStart = buffer;
    fScanCursor = buffer;
}

void tTokenProcessor::mSetSrcAndDestBuffer(char* buffer, long length)
{
    mSetSrcBuffer(buffer, length);
    mSetDestBuffer(buffer, length);
}

template <class tIsSeparator>
const char* tTokenProcessor::mNextToken(tIsSeparator&& isSeparator, long& length)
{
    char* const end = fDest + fDestLength;
    if (fScanCursor == nullptr || fScanCursor >= end)
    {
        length = -1;
        return nullptr;
    }
    fTokenStart = fScanCursor;
    char* scan = fScanCursor;
    // Trace "a,,b" (length 4) split on ',': tokens "a" (1), "" (0), "b" (1), then null with -1. A
    // trailing separator yields no empty last token, because the scan then sits at the end.
    while (scan < end && !isSeparator(*scan))
        ++scan;
    length = scan - fTokenStart;
    // A token that runs to the buffer's end gets no NUL, since writing one would go past the
    // buffer.
    if (scan < end)
    {
        *scan = 0;
        ++scan;
    }
    fScanCursor = scan;
    return fTokenStart;
}

const char* tTokenProcessor::mGetNextToken(char separator, long& length)
{
    return mNextToken([separator](char c) { return c == separator; }, length);
}

const char* tTokenProcessor::mGetNextToken(const std::vector<char>& separators, long& length)
{
    // Indexing by unsigned char keeps bytes above 127, which are negative as char, inside the
    // 256-entry table; the table is rebuilt on every call.
    bool isSeparator[256] = {};
    for (char c : separators)
        isSeparator[static_cast<unsigned char>(c)] = true;
    return mNextToken([&isSeparator](char c) { return isSeparator[static_cast<unsigned char>(c)]; },
                      length);
}

bool tTokenProcessor::mAddSearchAndReplaceString(const char* search, const char* replacement,
                                                 long searchLength, long replacementLength)
{
    tReplacement pair;
    if (!CopyString(search, searchLength, pair.search) ||
        !CopyString(replacement, replacementLength, pair.replacement))
        return false;
    // A pair is stored only when both strings copied, so a failing call leaves the list unchanged.
    fReplacements.push_back(std::move(pair));
    return true;
}

// The copy itself; write(bytes, count) stores output and answers false when it
// has no room, which stops the copy before the source position that needed it.
template <class tWriter>
long tTokenProcessor::mReplaceInto(tWriter&& write)
{
    if (fSrcCursor == nullptr)
        return 0;
    const char* const end = fSrc + fSrcLength;
    long replacements = 0;
    while (fSrcCursor < end)
    {
        const long left = end - fSrcCursor;
        const tReplacement* match = nullptr;
        for (const tReplacement& pair : fReplacements)
        {
            const long size = static_cast<long>(pair.search.size());
            // The first-byte comparison rejects most pairs before memcmp; an empty search matches
            // at any position.
            if (size == 0 || (size <= left && pair.search[0] == *fSrcCursor &&
                              std::memcmp(pair.search.data(), fSrcCursor, size) == 0))
            {
                match = &pair;
                break;
            }
        }
        if (match == nullptr)
        {
            // Returning before the cursor moves leaves fSrcCursor on the byte whose output did not
            // fit.
            if (!write(fSrcCursor, 1))
                return -1;
            ++fSrcCursor;
            continue;
        }
        const long replacementSize = static_cast<long>(match->replacement.size());
        // An empty replacement writes nothing, so deleting text never fails for lack of room.
        // Example: pairs ("ab"→"X") then (""→"") turn "abc" into "X" with 2 replacements.
        if (replacementSize > 0 && !write(match->replacement.data(), replacementSize))
            return -1;
        // The catch-all consumes the byte it stands in for.
        fSrcCursor += match->search.empty() ? 1 : match->search.size();
        ++replacements;
    }
    return replacements;
}

long tTokenProcessor::mDoGlobalSearchAndReplace()
{
    char* const destEnd = fDest + fDestLength;
    return mReplaceInto(
        [this, destEnd](const char* bytes, long count)
        {
            // Each write is all or nothing: a replacement that only partly fits is not written.
            // With no destination set, every write fails.
            if (fDestCursor == nullptr || destEnd - fDestCursor < count)
                return false;
            std::memcpy(fDestCursor, bytes, count);
            fDestCursor += count;
            return true;
        });
}

long tTokenProcessor::mDoGlobalSearchAndReplace(std::vector<char>& destination)
{
    destination.clear();
    return mReplaceInto(
        [&destination](const char* bytes, long count)
        {
            destination.insert(destination.end(), bytes, bytes + count);
            return true;
        });
}

long tTokenProcessor::mGetDestUsed() const
{
    return fDestCursor - fDest;
}

void tTokenProcessor::mClearSearchAndReplaceStrings()
{
    fReplacements.clear();
}

void tTokenProcessor::mClear()
{
    fSrc = nullptr;
    fSrcLength = 0;
    fDest = nullptr;
    fDestLength = 0;
    fSrcCursor = nullptr;
    fDestCursor = nullptr;
    fTokenStart = nullptr;
    fScanCursor = nullptr;
    mClearSearchAndReplaceStrings();
}

void tTokenProcessor::mReserve(long pairs)
{
    if (pairs > 0)
        fReplacements.reserve(static_cast<size_t>(pairs));
}
