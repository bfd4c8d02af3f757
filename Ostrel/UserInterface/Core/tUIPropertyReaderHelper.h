#pragma once

#include "Graphics/tUIBitmapData.h"
#include "MemoryAndData/tAutoPtr.h"
#include "UserInterface/Core/tFont.h"

class tAutoUIBitmapDataWrapper;
class tString;
class tUIFontDataWrapper;
class tUIObject;

// What a reader knows of its type's value element: nothing, except for fonts
// and bitmaps, whose elements fill one shared value object each.
template <class T>
class tUIPropertyReaderHelper
{
public:
    virtual ~tUIPropertyReaderHelper() = default;
};

// "Font" elements. The wrapper lives from mCreateHelper until the UI manager
// releases its control libraries; one element is read at a time.
template <>
class tUIPropertyReaderHelper<tFont>
{
public:
    static constexpr const char* kTag = "Font";

    // Creates the wrapper when there is none; returns it.
    static tUIObject* mCreateHelper();
    // The wrapper with its values cleared, for the tag "Font"; else null.
    static tUIObject* mCreateObjectFromTag(const tString& tag);
    // A font from the wrapper's values (an attribute not given reads as the
    // element's default); the style bits come from the four switches alone.
    static void mGetValue(tFont& font);

    static tUIFontDataWrapper* fDataWrapper;
};

// "Image" elements.
template <>
class tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>
{
public:
    static constexpr const char* kTag = "Image";

    static void mCreateHelper();
    static tUIObject* mCreateObjectFromTag(const tString& tag);
    // The bitmap of the wrapper's "Source", resolved as a UI path, nine-slice
    // when "StretchyOptions" was given; null when it does not load. Without a
    // UI manager or graphics interface out stays as it was.
    static void mGetValue(tAutoPtr<tUIBitmapData>& out);

    static tAutoUIBitmapDataWrapper* fDataWrapper;
};
