#include "HTML/tRSSFeed.h"

#include "BasicEngine/qdelete.h"
#include "IOInterface/Web/tIOCurlWebFile.h"
#include "IOInterface/tIOBuffer.h"
#include "StringsAndText/qXmlNesting.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace
{

constexpr unsigned long long kDownloadChunk = 2000;
constexpr size_t kTerminatorBytes = 8;

// The text of the first child element of that name; false when there is none.
bool ChildText(const TiXmlElement* parent, const char* name, tString& text)
{
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (child == nullptr)
        return false;
    const char* utf8 = child->GetText();
    // Counted, so that long descriptions are taken whole.
    text.mSetString(reinterpret_cast<const unsigned char*>(utf8 != nullptr ? utf8 : ""),
                    utf8 != nullptr ? static_cast<long>(std::strlen(utf8)) : 0);
    return true;
}

} // namespace

tRSSFeed::tRSSFeed(const tString& address, bool fetchNow) : fAddress(address)
{
    if (fetchNow)
        mUpdateRSSFeedData();
}

tRSSFeed::tRSSFeed(tIOInterface* stream)
{
    if (stream != nullptr && stream->mOpenForRead())
        mParseRSSData(stream);
}

tRSSFeed::~tRSSFeed()
{
    mResetChannelItems();
}

void tRSSFeed::mResetChannelItems()
{
    for (tRSSChannelItem* item : fItems)
        qdelete(item);
    fItems.clear();
}

void tRSSFeed::mUpdateRSSFeedData()
{
    if (fAddress.mIsEmpty())
        return;
    tIOCurlWebFile web(fAddress);
    if (!web.mOpenForRead(false))
        return;
    tIOBuffer memory(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    memory.mOpenForWrite();
    unsigned char chunk[kDownloadChunk];
    bool complete = true;
    for (;;)
    {
        const unsigned long long n = web.mRead(chunk, sizeof chunk);
        if (n == 0)
            break;
        if (memory.mWrite(chunk, n) != n)
        {
            complete = false;
            break;
        }
    }
    // A transfer that failed on the way also ends the reads: its part is not a feed.
    complete = complete && web.mIsOpenForRead();
    memory.mClose();
    if (complete && memory.mOpenForRead())
        mParseRSSData(&memory);
    memory.mClose();
    delete[] memory.mGetBuffer(nullptr);
}

bool tRSSFeed::mParseRSSData(tIOInterface* stream)
{
    if (stream == nullptr || !stream->mIsOpenForRead())
        return false;
    const unsigned long long size = stream->mGetSize();
    if (size == 0 || size >= SIZE_MAX - kTerminatorBytes)
        return false;
    // TinyXML steps over a whole UTF-8 sequence by its first byte, so a sequence cut
    // off by the end of the text takes it up to three bytes past the terminator: the
    // zeros after it keep those steps inside the block.
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + kTerminatorBytes]);
    if (text == nullptr)
        return false;
    unsigned long long got = 0;
    while (got < size)
    {
        const unsigned long long n = stream->mRead(text.get() + got, size - got);
        if (n == 0)
            break;
        got += n;
    }
    std::memset(text.get() + got, 0, kTerminatorBytes);
    if (!qXmlNestingWithin(text.get(), static_cast<size_t>(got), kXmlStepsUTF8))
        return false;

    TiXmlDocument document;
    document.Parse(text.get(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
        return false;
    const TiXmlElement* rss = document.FirstChildElement("rss");
    const TiXmlElement* channel = rss != nullptr ? rss->FirstChildElement("channel") : nullptr;
    if (channel == nullptr)
        return false;

    mResetChannelItems();
    ChildText(channel, "title", fTitle);
    ChildText(channel, "description", fDescription);
    ChildText(channel, "link", fLink);
    for (const TiXmlElement* element = channel->FirstChildElement("item"); element != nullptr;
         element = element->NextSiblingElement())
    {
        tString title;
        tString description;
        tString link;
        ChildText(element, "title", title);
        ChildText(element, "description", description);
        ChildText(element, "link", link);
        fItems.push_back(new tRSSChannelItem(title, description, link));
    }
    return true;
}
