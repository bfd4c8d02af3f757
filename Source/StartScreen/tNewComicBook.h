#pragma once

// tNewComicBook: one new release of "res://Storefront/NewReleases.xml", a
// resource of the application: six texts by element name, the names of the
// title record's columns. Its cover is a resource too.

#include "StringsAndText/tString.h"

#include <cstdint>

class tUIBitmapData;

class tNewComicBook
{
public:
    enum eNewComicBookAttribute : int32_t
    {
        Comic_Title = 0,
        Cover_Name = 1,
        PUBLISHER = 2,
        ARTIST = 3,
        WRITER = 4,
        SOLICIT_TEXT = 5,
        kAttributeCount = 6,
    };
    static const char* const kNewComicBooksAttributeNames[kAttributeCount];

    // One value element (UTF-8, null for none) by its name in any case, stored
    // with XML escaping undone once more; the title in ASCII capitals, artists and
    // writers in the title record's display form ("; " between names).
    void mAddData(const char* name, const char* value);
    const tString& mGetData(eNewComicBookAttribute attribute) const;

    // Main thread: "res://Storefront/" and Cover_Name, owned by the caller; null
    // for an empty Cover_Name, a missing file or no graphics interface.
    tUIBitmapData* mGetCoverImage() const;

private:
    tString fData[kAttributeCount];
};
