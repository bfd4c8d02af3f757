#pragma once

// Stand-in for the download manager: it keeps the completion callback and
// never has anything to download.
class tDownloadManager
{
public:
    using tCompletedCallback = void (*)(void* data);

    explicit tDownloadManager(tCompletedCallback completed);
    virtual ~tDownloadManager();

    void mUpdate(double) {}
    long mGetNumOfConcurrentDownloads() const { return 0; }
    void mLoadDownloadsListFromDatabase() {}

    tCompletedCallback mGetCompletedCallback() const { return fCompleted; }

private:
    tCompletedCallback fCompleted;
};
