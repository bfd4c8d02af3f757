#pragma once

class tComicBookPage;

// What the chapter loader hands loaded pages to: the reader's page display,
// seen from the book model without linking the reader.
class tPageReceiver
{
public:
    virtual ~tPageReceiver() = default;

    // Takes a loaded page in as page index of the chapter (interface thread).
    virtual void mAddPage(tComicBookPage* page, unsigned long index) = 0;
    // Stops the receiver's caching thread and returns once it has ended.
    virtual void mWaitForCacheThread() = 0;
    // The page the reader shows, or startPage before anything is laid out.
    virtual long mGetFocusPage(long startPage) const = 0;
};
