#include "Source/ComicBook/tChapterLoadManager.h"

#include "Source/ComicBook/eChapterLoadStatus.h"
#include "Source/ComicBook/tComicBookChapter.h"

long tChapterLoadManager::fChapterLoadStatus = kChapterLoadSuccess;
bool tChapterLoadManager::fIsDoneLoading = true;
bool tChapterLoadManager::fStopLoadingComic = false;
long tChapterLoadManager::fMaxPages = 0;
long tChapterLoadManager::fWaitingOnPage = -1;
std::vector<long> tChapterLoadManager::fImagesReadyForUI;

tChapterLoadManager::tChapterLoadManager(tReaderScreen* reader, tPageDisplay* pageDisplay,
                                         tIconBar* shelf, long startPage)
    : fPageDisplay(pageDisplay), fShelf(shelf), fReader(reader), fStartPage(startPage)
{
    fChapterLoadStatus = kNothingOpenedYet;
}

tChapterLoadManager::~tChapterLoadManager() = default;

long tChapterLoadManager::mOpenForReading(tComicBookChapter* chapter, long chapterIndex,
                                          long startPage)
{
    fChapter = chapter;
    fStartPage = startPage;
    fChapterIndex = chapterIndex;
    const long result = chapter != nullptr ? chapter->mOpenForReading(this) : kChapterFileNotFound;
    if (result == kChapterLoadSuccess)
        fChapterLoadStatus = kChapterOpenedForLoading;
    else
    {
        fChapterLoadStatus = result;
        fIsDoneLoading = true;
    }
    return result;
}
