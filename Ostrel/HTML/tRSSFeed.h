#pragma once

// tRSSFeed: an RSS 2.0 feed: the channel's title, description and link, and its
// items in document order. It downloads the feed over HTTP (on the calling thread)
// or reads it from a stream. A feed that cannot be fetched or read leaves what the
// feed held before; nothing is reported beyond the result of mParseRSSData.
//
// A feed or its items are used by one thread at a time.

#include "HTML/tRSSChannelItem.h"
#include "IOInterface/tIOInterface.h"
#include "StringsAndText/tString.h"

#include <vector>

class tRSSFeed
{
public:
    // Keeps the address; with fetchNow downloads and reads the feed at once.
    tRSSFeed(const tString& address, bool fetchNow);
    // Reads the stream when it is given and opens for reading. Not owned.
    explicit tRSSFeed(tIOInterface* stream);
    ~tRSSFeed();
    tRSSFeed(const tRSSFeed&) = delete;
    tRSSFeed& operator=(const tRSSFeed&) = delete;

    // Downloads the feed from its address and reads it; nothing without an address.
    void mUpdateRSSFeedData();
    // Reads a whole feed from a stream open for reading. False for no stream, one not
    // open for reading or empty, a text that is not XML, or one without an "rss"
    // element holding a "channel": the feed then keeps its content.
    bool mParseRSSData(tIOInterface* stream);
    void mResetChannelItems();

    const tString& mGetAddress() const { return fAddress; }
    const tString& mGetTitle() const { return fTitle; }
    const tString& mGetDescription() const { return fDescription; }
    const tString& mGetLink() const { return fLink; }
    // Owned by the feed.
    const std::vector<tRSSChannelItem*>& mGetItems() const { return fItems; }

private:
    tString fAddress;
    tString fTitle;
    tString fDescription;
    tString fLink;
    std::vector<tRSSChannelItem*> fItems;
};
