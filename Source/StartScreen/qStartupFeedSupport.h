#pragma once

// What the start screen's records and feeds share: the texts of document values,
// the names of pictures a server gives, and the bitmaps of cached pictures.

#include "StringsAndText/tString.h"

class tUIBitmapData;

// A document value (UTF-8 from the XML reader; null is empty) with XML escaping
// undone once more: the feeds escape their texts twice.
tString qFeedText(const char* utf8);

// Whether a picture name a document gives may be joined onto a cache folder: not
// empty, not "." and holding no '/', '\\' or "..", so that it stays inside.
bool qIsPlainFeedName(const tString& name);

// base and name as one URL, one '/' between them.
tString qJoinURL(const tString& base, const tString& name);

// Main thread: the picture at path through the UI's graphics interface, owned by
// the caller; null for an empty path, no file there or no graphics interface.
tUIBitmapData* qLoadFeedBitmap(const tString& path);

// The one bitmap a record keeps of its picture while the screen shows it, so
// that the picture's texture stays decoded. Main thread.
class tKeptFeedBitmap
{
public:
    tKeptFeedBitmap() = default;
    ~tKeptFeedBitmap() { mRelease(); }
    tKeptFeedBitmap(const tKeptFeedBitmap&) = delete;
    tKeptFeedBitmap& operator=(const tKeptFeedBitmap&) = delete;

    // Keeps a bitmap of the picture and returns another, owned by the caller;
    // null when the picture does not load.
    tUIBitmapData* mLoad(const tString& path);
    void mRelease();
    bool mHolds() const { return fBitmap != nullptr; }

private:
    tUIBitmapData* fBitmap = nullptr;
};
