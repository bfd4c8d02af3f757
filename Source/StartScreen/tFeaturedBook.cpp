/*
 * Holds one featured title's six texts, matched to element names in any case, and hands out its
 * cover through the kept bitmap.
 */
#include "Source/StartScreen/tFeaturedBook.h"

#include "Source/StartScreen/qStartupFeedSupport.h"
#include "StringsAndText/qCStrings.h"

const char* const tFeaturedBook::kFeaturedBooksAttributeNames[kAttributeCount] = {
    "TITLE", "IMAGE", "TEXT", "PUBLISHER", "WRITER", "ARTIST"};

void tFeaturedBook::mAddData(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    // The first matching name wins; for example, "writer" fills WRITER. A repeated element
    // overwrites the earlier value.
    for (int i = 0; i < kAttributeCount; ++i)
        if (qstricmp(name, kFeaturedBooksAttributeNames[i]) == 0)
        {
            fData[i] = qFeedText(value);
            return;
        }
}

// Out-of-range attributes get a shared empty string.
const tString& tFeaturedBook::mGetData(eAttribute attribute) const
{
    static const tString kNone;
    return attribute >= 0 && attribute < kAttributeCount ? fData[attribute] : kNone;
}

// An empty cover path reaches qLoadFeedBitmap, which returns null.
tUIBitmapData* tFeaturedBook::mGetCoverImage()
{
    return fBitmap.mLoad(fCoverPath);
}
