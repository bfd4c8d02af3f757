// Reads the input as each of the start screen's feed documents: its remote stamp,
// then featured titles, comic news and new releases. No source is set, so no
// picture is asked for; the checks are the promises the screen relies on: a
// parser's answer is whether it made records, and every picture path it gives
// lies directly inside its kind's cache folder.

#include "FuzzRequire.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "Source/StartScreen/tStartupScreen.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/tScopedLock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct tFuzzScreen
{
    tFuzzScreen()
    {
        // The picture paths lead into a cache folder of the run's own.
        char folder[] = "/tmp/ostrel-feed-fuzz-XXXXXX";
        if (::mkdtemp(folder) != nullptr)
        {
            fCacheHome = folder;
            ::setenv("XDG_CACHE_HOME", folder, 1);
        }
        for (const char* key : {"FeaturedBooksSource", "ComicNewsSource", "SiteNewsFeedURL"})
            fSettings.mSetPrefsString(tString(key), tString());
        gSettings = &fSettings;
        gUserPrefs = &fUserPrefs;
        fScreen = new tStartupScreen(nullptr);
        GetStartupDataSavePath(fFolders[0], tStartupScreen::kFeaturedBooks);
        GetStartupDataSavePath(fFolders[1], tStartupScreen::kComicNews);
    }
    ~tFuzzScreen()
    {
        delete fScreen;
        gSettings = nullptr;
        gUserPrefs = nullptr;
        std::error_code ignored;
        if (!fCacheHome.empty())
            std::filesystem::remove_all(fCacheHome, ignored);
    }
    tFuzzScreen(const tFuzzScreen&) = delete;
    tFuzzScreen& operator=(const tFuzzScreen&) = delete;

    std::string fCacheHome;
    tPreferences fSettings{static_cast<const char*>(nullptr)};
    tPreferences fUserPrefs{static_cast<const char*>(nullptr)};
    tStartupScreen* fScreen = nullptr;
    tString fFolders[2];
};

// Empty, or the folder, one separator and a name without another.
void RequireInside(const tString& path, const tString& folder)
{
    if (path.mIsEmpty())
        return;
    const long length = folder.mStrLen();
    qRequire(!folder.mIsEmpty() && path.mStrLen() > length + 1);
    qRequire(tString::mStrCmp(path.mSubStr(0, static_cast<unsigned long>(length)), folder) == 0);
    const tString name = path.mSubStr(static_cast<unsigned long>(length + 1));
    qRequire(path.mGetCharAt(static_cast<unsigned long>(length)) == '/');
    qRequire(name.mFindPosition('/') < 0 && name.mFindPosition("..") < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tFuzzScreen fuzz;
    tStartupScreen& screen = *fuzz.fScreen;
    const std::string text(reinterpret_cast<const char*>(data), size);

    tString stamp;
    tStartupScreen::mGetCurrentUpdateTime(text.c_str(), stamp);

    const bool featured = screen.mParseFeaturedBooksData(text.c_str());
    const bool news = screen.mParseNewsFeedItemsData(text.c_str());
    const bool releases = screen.mParseNewComicBooksData(text.c_str());
    {
        tScopedLock lock(screen.mGetMutex());
        qRequire(featured == !screen.mGetFeaturedBooks().empty());
        qRequire(news == !screen.mGetNewsFeedItems().empty());
        qRequire(releases == !screen.mGetNewComicBooks().empty());
        for (tFeaturedBook* book : screen.mGetFeaturedBooks())
            RequireInside(book->mGetCoverPath(), fuzz.fFolders[0]);
        for (tNewsFeedItem* item : screen.mGetNewsFeedItems())
            RequireInside(item->mGetImagePath(), fuzz.fFolders[1]);
        for (tNewComicBook* book : screen.mGetNewComicBooks())
            book->mGetData(tNewComicBook::ARTIST);
    }
    // What the main thread does between frames: the stamps written, the replaced
    // records freed.
    screen.mSyncFeedPreferences();
    return 0;
}
