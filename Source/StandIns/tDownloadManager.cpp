/*
 * Builds the download manager, keeping only the completion callback it is given.
 */
#include "Source/StandIns/tDownloadManager.h"

tDownloadManager::tDownloadManager(tCompletedCallback completed) : fCompleted(completed)
{
}

tDownloadManager::~tDownloadManager() = default;
