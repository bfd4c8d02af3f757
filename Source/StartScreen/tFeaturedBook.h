#pragma once

// tFeaturedBook: one featured store title of the start screen's slider, from
// "FeaturedBooks.xml": six texts by element name, the local path of its cover
// in the feed's cache folder, and the one bitmap reference it keeps while the
// screen shows it.

#include "Source/StartScreen/qStartupFeedSupport.h"
#include "StringsAndText/tString.h"

#include <cstdint>

class tUIBitmapData;

class tFeaturedBook
{
public:
    enum eAttribute : int32_t
    {
        TITLE = 0,
        IMAGE = 1,
        TEXT = 2,
        PUBLISHER = 3,
        WRITER = 4,
        ARTIST = 5,
        kAttributeCount = 6,
    };
    // The element of each attribute, by index.
    static const char* const kFeaturedBooksAttributeNames[kAttributeCount];

    tFeaturedBook() = default;
    tFeaturedBook(const tFeaturedBook&) = delete;
    tFeaturedBook& operator=(const tFeaturedBook&) = delete;

    // One value element (UTF-8 text, null for none) by its name in any case; the
    // value is stored with XML escaping undone once more. Other names do nothing.
    void mAddData(const char* name, const char* value);
    const tString& mGetData(eAttribute attribute) const;

    // Where the cover lies; empty when IMAGE names no plain file.
    void mSetCoverPath(const tString& path) { fCoverPath = path; }
    const tString& mGetCoverPath() const { return fCoverPath; }

    // Main thread. Keeps one bitmap of the cover (so its texture stays decoded)
    // and returns another, owned by the caller; null without a cover file or a
    // graphics interface.
    tUIBitmapData* mGetCoverImage();
    // Main thread: lets go of the kept bitmap; the next mGetCoverImage loads it.
    void mReleaseBitmap() { fBitmap.mRelease(); }
    bool mHoldsBitmap() const { return fBitmap.mHolds(); }

private:
    tString fData[kAttributeCount];
    tString fCoverPath;
    tKeptFeedBitmap fBitmap;
};
