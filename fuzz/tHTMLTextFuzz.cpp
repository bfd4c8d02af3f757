// Tokenizes the input (as UTF-8) in both white-space modes, checking that the
// events agree with the stack of open tags, and reads it as an RSS feed.

#include "FuzzRequire.h"
#include "HTML/tHTMLParser.h"
#include "HTML/tRSSFeed.h"
#include "IOInterface/tIOBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

// Returns true at the first character in 'A'..'Z'; other capitals, such as accented ones, are not
// counted.
bool HasUpperCaseASCII(const tString& text)
{
    for (long i = 0; i < text.mStrLen(); ++i)
    {
        const unsigned short c = text.mGetCharAt(static_cast<unsigned long>(i));
        if (c >= 'A' && c <= 'Z')
            return true;
    }
    return false;
}

// Keeps its own count of open tags and stops at the tag named "stop".
class tCheckingHandler : public tHTMLHandler
{
public:
    void mOnTagOpen(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags,
                    const tString& /*text*/, bool& stop, const tString& /*contents*/) override
    {
        // The check runs before the count goes up, so the stack passed with an open event must not
        // yet hold the tag being opened.
        mCheck(tag, openTags);
        // A tag named "stop" is left out of the count, so mOnEnd expects the parser not to push it
        // either.
        stop = mStops(tag);
        if (!stop)
            ++fOpen;
    }
    void mOnTagClose(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags,
                     const tString& /*text*/, bool& stop, const tString& /*contents*/) override
    {
        mCheck(tag, openTags);
        // The stack handed to a close event still holds the closing tag: after "<a>" fOpen is 1,
        // and "</a>" arrives with one entry.
        qRequire(!openTags.empty());
        stop = mStops(tag);
        if (!stop)
            --fOpen;
    }
    void mOnEnd(const std::vector<tHTMLTag>& openTags, const tString& /*text*/) override
    {
        // The end must come exactly once; after it, any further event fails mCheck.
        qRequire(!fEnded && openTags.size() == fOpen);
        fEnded = true;
    }

    size_t fOpen = 0;
    bool fEnded = false;

private:
    void mCheck(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags)
    {
        qRequire(!fEnded && openTags.size() == fOpen);
        qRequire(!tag.mGetName().mIsEmpty() && !HasUpperCaseASCII(tag.mGetName()));
        for (const auto& [name, value] : tag.mGetAttributes())
            qRequire(!name.mIsEmpty() && !HasUpperCaseASCII(name));
    }
    static bool mStops(const tHTMLTag& tag)
    {
        return tString::mStrCmp(tag.mGetName(), "stop") == 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tString text;
    text.mSetString(data, static_cast<long>(size));
    for (const long flags : {0L, tHTMLParser::kKeepWhitespace})
    {
        // Each flag value gets a fresh handler and parser, so counts from one pass never carry
        // into the other.
        tCheckingHandler handler;
        tHTMLParser parser;
        parser.mSetHandler(&handler).mParseHTML(text, flags);
        // The end must be reported even when a stop tag halted the parse.
        qRequire(handler.fEnded);
    }

    // tIOBuffer takes a non-const pointer, so the feed reads from its own copy of the bytes.
    std::vector<unsigned char> bytes(data, data + size);
    tIOBuffer stream(bytes.data(), bytes.size());
    tRSSFeed feed(&stream);
    for (const tRSSChannelItem* item : feed.mGetItems())
        qRequire(item != nullptr);
    return 0;
}
