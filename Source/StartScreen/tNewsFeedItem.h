#pragma once

// tNewsFeedItem: one comic news item of "ComicNews.xml": its title, its text,
// the local path of its image in the feed's cache folder, its other-news
// entries, and the one bitmap reference it keeps while the screen shows it.

#include "Source/StartScreen/qStartupFeedSupport.h"
#include "StringsAndText/tString.h"

#include <vector>

class tUIBitmapData;

class tNewsFeedItem
{
public:
    tNewsFeedItem() = default;
    tNewsFeedItem(const tNewsFeedItem&) = delete;
    tNewsFeedItem& operator=(const tNewsFeedItem&) = delete;

    void mSetTitle(const tString& title) { fTitle = title; }
    const tString& mGetTitle() const { return fTitle; }
    void mSetText(const tString& text) { fText = text; }
    const tString& mGetText() const { return fText; }
    void mAddOtherNews(const tString& text) { fOtherNews.push_back(text); }
    const std::vector<tString>& mGetOtherNews() const { return fOtherNews; }
    // Empty when IMAGE names no plain file.
    void mSetImagePath(const tString& path) { fImagePath = path; }
    const tString& mGetImagePath() const { return fImagePath; }

    // Main thread, as tFeaturedBook::mGetCoverImage: null when the image path is
    // empty or no file lies there.
    tUIBitmapData* mGetImage();
    void mReleaseBitmap() { fBitmap.mRelease(); }
    bool mHoldsBitmap() const { return fBitmap.mHolds(); }

private:
    tString fTitle;
    tString fText;
    tString fImagePath;
    std::vector<tString> fOtherNews;
    tKeptFeedBitmap fBitmap;
};
