#pragma once

// Stand-in for the download manager: it keeps the completion callback and
// downloads nothing; the number of downloads it reports running is 0 unless
// set.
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

    tCompletedCallback mGetCompletedCallback() const { return fCompleted; }

private:
    tCompletedCallback fCompleted;
    long fConcurrent = 0;
};
