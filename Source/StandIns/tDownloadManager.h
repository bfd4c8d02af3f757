#pragma once

#include "StringsAndText/tString.h"

class tDownloadItem;
class tTitleData;

// Stand-in for the download manager: it keeps the completion callback and
// downloads nothing; the number of downloads it reports running is 0 unless
// set. It has no items: it finds none and makes none.
class tDownloadManager
{
public:
    using tCompletedCallback = void (*)(void* data);

    explicit tDownloadManager(tCompletedCallback completed);
    virtual ~tDownloadManager();

    void mUpdate(double) {}
    long mGetNumOfConcurrentDownloads() const { return fConcurrent; }
    void mSetNumOfConcurrentDownloads(long count) { fConcurrent = count; }
    void mLoadDownloadsListFromDatabase() {}

    tDownloadItem* mGetDownloadItemGivenDownloadID(const tString&) const { return nullptr; }
    tDownloadItem* mCreateDownloadItemFromLibraryTitleData(const tTitleData*) { return nullptr; }
    void mAddDownloadItem(tDownloadItem*) {}
    // Whether the item is queued or downloading; false for null.
    bool mIsQueuedOrDownloading(const tDownloadItem*) const { return false; }

    tCompletedCallback mGetCompletedCallback() const { return fCompleted; }

private:
    tCompletedCallback fCompleted;
    long fConcurrent = 0;
};
