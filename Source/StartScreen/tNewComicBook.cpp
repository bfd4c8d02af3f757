/*
 * Holds one new release's six texts, normalized on entry the way the title record does. Each call
 * for the cover loads it from the application's storefront resources.
 */
#include "Source/StartScreen/tNewComicBook.h"

#include "Graphics/tUIBitmapData.h"
#include "Source/Library/tTitleData.h"
#include "Source/StartScreen/qStartupFeedSupport.h"
#include "StringsAndText/qCStrings.h"
#include "UserInterface/Core/tUIManager.h"

const char* const tNewComicBook::kNewComicBooksAttributeNames[kAttributeCount] = {
    "Comic_Title", "Cover_Name", "PUBLISHER", "ARTIST", "WRITER", "SOLICIT_TEXT"};

void tNewComicBook::mAddData(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    for (int i = 0; i < kAttributeCount; ++i)
    {
        if (qstricmp(name, kNewComicBooksAttributeNames[i]) != 0)
            continue;
        tString& text = fData[i];
        text = qFeedText(value);
        // For example, "Spider Tales" is stored as "SPIDER TALES". Artist and writer lists go
        // through tTitleData's list processing for the matching column.
        if (i == Comic_Title)
            text.mAllAsciiUpper();
        else if (i == ARTIST)
            tTitleData::mProcessRawDBValueList(text, tTitleData::ARTIST);
        else if (i == WRITER)
            tTitleData::mProcessRawDBValueList(text, tTitleData::WRITER);
        return;
    }
}

const tString& tNewComicBook::mGetData(eNewComicBookAttribute attribute) const
{
    static const tString kNone;
    return attribute >= 0 && attribute < kAttributeCount ? fData[attribute] : kNone;
}

tUIBitmapData* tNewComicBook::mGetCoverImage() const
{
    const tString& name = fData[Cover_Name];
    // With no cover name, no path is built and nothing is loaded.
    if (name.mIsEmpty())
        return nullptr;
    tString resource("res://Storefront/");
    resource.mAppendString(name);
    tString path;
    // The resource path is mapped to a real file path before loading; a missing file gives null.
    tUIManager::mGetActualPath(resource, path);
    // Nothing is kept here, unlike the feed records: each call loads a new bitmap for the caller.
    return qLoadFeedBitmap(path);
}
