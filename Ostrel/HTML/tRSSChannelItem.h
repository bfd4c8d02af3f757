#pragma once

// tRSSChannelItem: one item of an RSS channel. The link is kept as data: whoever
// opens it goes through gLaunchURL, which refuses what it must not open.

#include "StringsAndText/tString.h"

class tRSSChannelItem
{
public:
    tRSSChannelItem() = default;
    tRSSChannelItem(const tString& title, const tString& description, const tString& link)
        : fTitle(title), fDescription(description), fLink(link)
    {
    }

    const tString& mGetTitle() const { return fTitle; }
    const tString& mGetDescription() const { return fDescription; }
    const tString& mGetLink() const { return fLink; }

private:
    tString fTitle;
    tString fDescription;
    tString fLink;
};
