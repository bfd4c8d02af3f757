#pragma once

// What the start screen's tests share: the content server (LocalServices.py on
// the loopback, one for the test program, its state emptied for each test), a
// HOME and private cache folder of each test's own, settings and preferences in
// memory naming the server, curl's limits shortened, the UI kit's manager with
// an asset folder of the test's own (for "res://" documents and covers), and a
// panel's four controls under a root.

#include "IOInterface/Web/tIOCurlWebFile.h"
#include "IOInterface/tests/tScopedEnvironment.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "Source/StartScreen/tStartupScreen.h"
#include "Source/Store/tests/support/tStoreWebFixture.h"
#include "Source/tests/support/tLocalServices.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "UserInterface/TestKit/tUIManagerFixture.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace StartupTest
{

// Texts to and from UTF-8, as the store's web tests have them.
using StoreWeb::Str;
using StoreWeb::Text;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file below folder, by its path relative to it.
inline std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (!it->is_directory(ignored))
            files.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// One record element of a document from (name, text) values.
using tValues = std::vector<std::pair<std::string, std::string>>;
inline std::string Record(const std::string& element, const tValues& values)
{
    std::string xml = "<" + element + ">";
    for (const auto& [name, text] : values)
        xml += "<" + name + ">" + text + "</" + name + ">";
    return xml + "</" + element + ">";
}

// A feed document: root, its LastUpdate when given, then the records.
inline std::string Document(const std::string& root, const std::string& stamp,
                            const std::vector<std::string>& records)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">";
    if (!stamp.empty())
        xml += "<LastUpdate>" + stamp + "</LastUpdate>";
    for (const std::string& record : records)
        xml += record;
    return xml + "</" + root + ">";
}

inline std::string Featured(const std::string& stamp, const std::vector<std::string>& titles)
{
    std::vector<std::string> records;
    for (const std::string& title : titles)
        records.push_back(Record("Title", {{"TITLE", title}, {"PUBLISHER", "Northwind"}}));
    return Document("Titles", stamp, records);
}

inline std::string News(const std::string& stamp, const std::vector<std::string>& titles)
{
    std::vector<std::string> records;
    for (const std::string& title : titles)
        records.push_back(Record("News", {{"TITLE_-_LEAD", title}, {"TEXT", "Text"}}));
    return Document("NewsFeed", stamp, records);
}

// A small PNG's bytes: enough to stand for a cover (the tests' renderer never
// decodes it).
inline std::string PictureBytes(size_t size = 5000)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    while (bytes.size() < size)
        bytes += static_cast<char>(bytes.size() * 31 % 251);
    return bytes;
}

// The content server for the whole test program.
struct tContentServer
{
    tContentServer()
    {
        tIOCurlWebFile::mInitializeLibrary();
        fRunning = fFolder.mIsValid() && fServer.mStart(fFolder.mPathOf("state"), "Content");
    }
    tTestTempFolder fFolder;
    tLocalServices fServer;
    bool fRunning = false;
};

inline tLocalServices& Server()
{
    static tContentServer server;
    return server.fServer;
}

inline bool ServerRunning()
{
    Server();
    static bool running = Server().mIsRunning();
    return running;
}

// A panel's four controls by prefix under a root the test owns.
struct tPanelControls
{
    explicit tPanelControls(const std::string& prefix = "Test",
                            const std::vector<std::string>& leftOut = {})
    {
        fRoot = std::make_unique<tStackLayout>();
        const auto add = [&](tUIControl* control, const std::string& suffix)
        {
            const std::string name = prefix + suffix;
            for (const std::string& out : leftOut)
                if (out == suffix)
                {
                    delete control;
                    return static_cast<tUIControl*>(nullptr);
                }
            control->mSetName(tString(name.c_str()));
            fRoot->mAddControl(control);
            return control;
        };
        fContent = add(new tStackLayout, "Layout");
        fDownload = add(new tStackLayout, "DownloadLayout");
        fRetry = dynamic_cast<tButton*>(add(new tButton, "DownloadRetryButton"));
        fInfo = dynamic_cast<tLabel*>(add(new tLabel, "DownloadInfoLabel"));
    }

    std::unique_ptr<tStackLayout> fRoot;
    tUIControl* fContent = nullptr;
    tUIControl* fDownload = nullptr;
    tButton* fRetry = nullptr;
    tLabel* fInfo = nullptr;
};

// Each of the screen's three panels under one root.
struct tScreenControls
{
    tScreenControls()
    {
        fRoot = std::make_unique<tStackLayout>();
        for (const char* prefix : {"SlideViewer", "ComicNews", "NewComics"})
        {
            auto* panel = new tPanelControls(prefix);
            // The controls move over to the common root.
            while (panel->fRoot->mGetControlCount() > 0)
            {
                tUIControl* control = panel->fRoot->mGetControlAt(0);
                panel->fRoot->mRemoveControl(control);
                fRoot->mAddControl(control);
            }
            delete panel;
        }
    }
    std::unique_ptr<tStackLayout> fRoot;
};

} // namespace StartupTest

class tStartupFeedTest : public tUIManagerTest
{
protected:
    void SetUp() override
    {
        tUIManagerTest::SetUp();
        ASSERT_TRUE(StartupTest::ServerRunning()) << "the content server did not start";
        ASSERT_TRUE(fFolder.mIsValid());
        StartupTest::Server().mClearState();
        fEnvironment.mSet("HOME", fFolder.mPathOf("home"));
        fEnvironment.mSet("XDG_CACHE_HOME", fFolder.mPathOf("cache"));
        std::filesystem::create_directories(fFolder.mPathOf("home"));
        std::filesystem::create_directories(fFolder.mPathOf("assets"));
        tUIManager::mSetAssetsPath(tString(fFolder.mPathOf("assets").c_str()));

        fCurlSettings = tIOCurlWebFile::mGetSettings();
        tIOCurlWebFileSettings quick = fCurlSettings;
        quick.fConnectTimeoutSeconds = 2;
        quick.fLowSpeedSeconds = 1;
        quick.fLowSpeedBytesPerSecond = 1;
        tIOCurlWebFile::mSetSettings(quick);

        fSettingsBefore = gSettings;
        fUserPrefsBefore = gUserPrefs;
        gSettings = &fSettings;
        gUserPrefs = &fUserPrefs;
        mUseSources("");
        mSet("SiteNewsFeedURL", mAddress("feed.php"));
        gSetErrorConnectionMsg(0, tString(), tString());
    }

    void TearDown() override
    {
        fScreen.reset();
        EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(60));
        tDownloadPanelControls::fCreateThread = qCreateThread;
        gSettings = fSettingsBefore;
        gUserPrefs = fUserPrefsBefore;
        gSetErrorConnectionMsg(0, tString(), tString());
        tIOCurlWebFile::mSetSettings(fCurlSettings);
        tUIManagerTest::TearDown();
    }

    static std::string mAddress(const std::string& path)
    {
        return StartupTest::Server().mAddress() + "/" + path;
    }
    void mSet(const char* key, const std::string& value)
    {
        fSettings.mSetPrefsString(tString(key), StartupTest::Text(value));
    }
    // Both sources at the server's content folder behind the scenario segments.
    void mUseSources(const std::string& scenarios)
    {
        const std::string base =
            mAddress((scenarios.empty() ? "" : scenarios + "/") + "KVD_Content/");
        mSet("FeaturedBooksSource", base);
        mSet("ComicNewsSource", base);
    }
    void mSetStamp(const char* key, const std::string& stamp)
    {
        fUserPrefs.mSetPrefsString(tString(key), StartupTest::Text(stamp));
    }
    std::string mStamp(const char* key)
    {
        return StartupTest::Str(fUserPrefs.mGetPrefsString(tString(key), tString("none")));
    }

    // The screen, made once the settings say what the test wants.
    tStartupScreen& mScreen()
    {
        if (fScreen == nullptr)
            fScreen = std::make_unique<tStartupScreen>(nullptr);
        return *fScreen;
    }

    // The content server's file.
    void mServe(const std::string& name, const std::string& bytes)
    {
        StartupTest::Server().mWriteFile("KVD_Content/" + name, bytes);
    }
    size_t mRequests(const std::string& path) { return StartupTest::Server().mRequestCount(path); }
    size_t mAllRequests() { return StartupTest::Server().mRequests().size(); }

    std::string mCacheRoot() const { return fFolder.mPathOf("cache/PageVale"); }
    std::string mCacheFolder(tStartupScreen::eStartupData kind) const
    {
        return mCacheRoot() +
               (kind == tStartupScreen::kFeaturedBooks ? "/FeaturedBooks" : "/ComicNews");
    }
    std::string mCachePath(tStartupScreen::eStartupData kind) const
    {
        return mCacheFolder(kind) +
               (kind == tStartupScreen::kFeaturedBooks ? "/FeaturedBooks.xml" : "/ComicNews.xml");
    }
    void mWriteCache(tStartupScreen::eStartupData kind, const std::string& bytes)
    {
        StartupTest::WriteFile(mCachePath(kind), bytes);
    }

    std::vector<std::string> mFeaturedTitles()
    {
        std::vector<std::string> titles;
        tScopedLock lock(mScreen().mGetMutex());
        for (tFeaturedBook* book : mScreen().mGetFeaturedBooks())
            titles.push_back(StartupTest::Str(book->mGetData(tFeaturedBook::TITLE)));
        return titles;
    }
    std::vector<std::string> mNewsTitles()
    {
        std::vector<std::string> titles;
        tScopedLock lock(mScreen().mGetMutex());
        for (tNewsFeedItem* item : mScreen().mGetNewsFeedItems())
            titles.push_back(StartupTest::Str(item->mGetTitle()));
        return titles;
    }

    // Frames of the panels (with the preferences synced first, as the screen
    // does) until none has a worker running; false when one still runs after a
    // minute.
    bool mRunPanels()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;)
        {
            mScreen().mSyncFeedPreferences();
            bool running = false;
            for (int kind = 0; kind < 3; ++kind)
                if (tDownloadPanelControls* panel =
                        mScreen().mGetDownloadPanel(tStartupScreen::eStartupData(kind)))
                {
                    panel->mUpdate();
                    running = running || panel->mIsDownloadThreadRunning();
                }
            if (!running)
            {
                // A worker lowers its panel's flag just before it leaves the
                // count of running workers.
                if (!tMainGameLoop::mGetWorkers().mWaitForNone(60))
                    return false;
                // The layouts the workers left, applied.
                mScreen().mSyncFeedPreferences();
                for (int kind = 0; kind < 3; ++kind)
                    if (tDownloadPanelControls* panel =
                            mScreen().mGetDownloadPanel(tStartupScreen::eStartupData(kind)))
                        panel->mUpdate();
                return true;
            }
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The screen's panels over controls of their own, which outlive the screen
    // as a layout tree outlives its panels.
    StartupTest::tScreenControls& mMakePanels()
    {
        fControls = std::make_unique<StartupTest::tScreenControls>();
        mScreen().mCreateDownloadPanels(fControls->fRoot.get());
        return *fControls;
    }
    tDownloadPanelControls::eDownloadPanelLayout mLayout(tStartupScreen::eStartupData kind)
    {
        tDownloadPanelControls* panel = mScreen().mGetDownloadPanel(kind);
        return panel != nullptr ? panel->mGetCurLayout() : tDownloadPanelControls::kLayoutNone;
    }

    tTestTempFolder fFolder;
    tScopedEnvironment fEnvironment;
    tPreferences fSettings{static_cast<const char*>(nullptr)};
    tPreferences fUserPrefs{static_cast<const char*>(nullptr)};
    tPreferences* fSettingsBefore = nullptr;
    tPreferences* fUserPrefsBefore = nullptr;
    tIOCurlWebFileSettings fCurlSettings;
    std::unique_ptr<StartupTest::tScreenControls> fControls;
    std::unique_ptr<tStartupScreen> fScreen;
};
