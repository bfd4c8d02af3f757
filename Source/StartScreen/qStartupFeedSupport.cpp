/*
 * Helpers shared by the start screen's feed records. They turn document values into unescaped
 * text, vet picture names, build URLs and load cached pictures as bitmaps. tKeptFeedBitmap uses
 * qLoadFeedBitmap to keep one bitmap alive while handing callers their own.
 */
#include "Source/StartScreen/qStartupFeedSupport.h"

#include "Files/FileSystem.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tUIManager.h"

#include <cstring>

tString qFeedText(const char* utf8)
{
    tString text;
    // A null value leaves the text empty, and the empty text still passes through the unescaping.
    if (utf8 != nullptr)
        text.mSetString(reinterpret_cast<const unsigned char*>(utf8),
                        static_cast<long>(std::strlen(utf8)));
    gUndoMakeStringXMLCompliant(text);
    return text;
}

bool qIsPlainFeedName(const tString& name)
{
    // Rejects "" and ".". A name such as "a..b" is also refused, because ".." is searched for
    // anywhere in the name, not only as a whole path part.
    if (name.mIsEmpty() || (name.mStrLen() == 1 && name.mGetCharAt(0) == '.'))
        return false;
    return name.mFindPosition('/') < 0 && name.mFindPosition('\\') < 0 &&
           name.mFindPosition("..") < 0;
}

tString qJoinURL(const tString& base, const tString& name)
{
    tString url = base;
    const long length = url.mStrLen();
    // Adds a separator only when base lacks a trailing one. "a/b" with "c.png" gives "a/b/c.png",
    // "a/b/" gives the same, and an empty base gives "/c.png".
    if (length == 0 || url.mGetCharAt(static_cast<unsigned long>(length - 1)) != '/')
        url.mAppendString("/");
    url.mAppendString(name);
    return url;
}

tUIBitmapData* qLoadFeedBitmap(const tString& path)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // The file check comes first, so a missing file yields null without a load attempt.
    if (graphics == nullptr || path.mIsEmpty() || FS_IsAFile(path) != kFSNoErr)
        return nullptr;
    return graphics->mLoadBitmap(path, false);
}

tUIBitmapData* tKeptFeedBitmap::mLoad(const tString& path)
{
    // Only the first successful load is kept; later calls reuse it until mRelease.
    if (fBitmap == nullptr)
        fBitmap = qLoadFeedBitmap(path);
    // Each call then loads a fresh bitmap for the caller, so the kept bitmap and the returned one
    // are distinct objects.
    return fBitmap != nullptr ? qLoadFeedBitmap(path) : nullptr;
}

void tKeptFeedBitmap::mRelease()
{
    // Resetting to null lets a later mLoad load a new kept bitmap, and a second release deletes
    // nothing.
    delete fBitmap;
    fBitmap = nullptr;
}
