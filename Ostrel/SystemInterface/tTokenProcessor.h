#pragma once

#include <cstdint>
#include <vector>

// Works on 8-bit buffers that the caller owns: splits a buffer into tokens in
// place by writing a NUL over each separator, and copies a source buffer to a
// destination while replacing search strings.
class tTokenProcessor
{
public:
    // Longest search or replacement string taken from a NUL-terminated text
    // whose length is given as negative.
    static constexpr long kMaxStringLength = 8096;

    tTokenProcessor() = default;
    tTokenProcessor(const tTokenProcessor&) = delete;
    tTokenProcessor& operator=(const tTokenProcessor&) = delete;

    void mSetSrcBuffer(char* buffer, long length);
    void mSetDestBuffer(char* buffer, long length);
    // One buffer as source and destination, for tokenizing in place.
    void mSetSrcAndDestBuffer(char* buffer, long length);

    // The next token of the destination buffer and its length. A token that a
    // separator ends is terminated by the NUL written over the separator. The
    // text after the last separator is the last token; it ends at the end of the
    // buffer and is terminated only if the buffer holds a NUL there, so callers
    // go by the length. Null with length -1 when nothing is left.
    const char* mGetNextToken(char separator, long& length);
    // The same, ended by any of several separators.
    const char* mGetNextToken(const std::vector<char>& separators, long& length);

    // A negative length takes the text up to its NUL, at most kMaxStringLength
    // characters; a null text is empty unless a positive length is given, which
    // fails.
    bool mAddSearchAndReplaceString(const char* search, const char* replacement, long searchLength,
                                    long replacementLength);

    // Copies the rest of the source to the destination, replacing search strings
    // (tried in the order they were added; the first empty one replaces every
    // byte that nothing before it matched). Never writes past the destination:
    // returns the replacements made, or -1 when the result does not fit, in which
    // case the destination holds the part that did and the cursors stay where the
    // copy stopped.
    long mDoGlobalSearchAndReplace();
    // The same into a vector, which is given the whole result.
    long mDoGlobalSearchAndReplace(std::vector<char>& destination);
    // Bytes written to the destination buffer so far.
    long mGetDestUsed() const;

    void mClearSearchAndReplaceStrings();
    void mClear();
    void mReserve(long pairs);

private:
    struct tReplacement
    {
        std::vector<char> search;
        std::vector<char> replacement;
    };

    template <class tWriter>
    long mReplaceInto(tWriter&& write);
    template <class tIsSeparator>
    const char* mNextToken(tIsSeparator&& isSeparator, long& length);

    char* fSrc = nullptr;
    int32_t fSrcLength = 0;
    char* fDest = nullptr;
    int32_t fDestLength = 0;
    char* fSrcCursor = nullptr;
    char* fDestCursor = nullptr;
    char* fTokenStart = nullptr;
    char* fScanCursor = nullptr;
    std::vector<tReplacement> fReplacements;
};
