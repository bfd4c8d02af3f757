// Phase 0 driven through the engine on the headless platform: settings and
// preferences, resource archives, the skin and its manifest, the window and
// the managers, the alerts of a start that cannot go on, bad files; then the
// first frames until the splash has had its time, and the shut-down.

#include "tStartUpFixture.h"

#include "Application/tEventManager.h"
#include "Application/tOtherEvent.h"
#include "Files/tFindFile.h"
#include "Files/tests/tQarWriter.h"
#include "Graphics/tScreenResolution.h"
#include "Graphics/tSurfaceManager.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Sound/tSoundFileManager.h"
#include "Source/Spine/tKvdLoadingScreen.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/tDownloadManager.h"
#include "UserInterface/Modals/tModalManager.h"

#include <functional>
#include <random>

TEST_F(tStartUpTest, WithoutSettingsEveryValueTakesItsDefault)
{
    mWriteApplicationFolder();
    // The table is emptied first, so the five readers checked at the end of this test must have
    // been registered by the start itself.
    tIOUtils::fIOUnarchiveExtensions.clear();
    mStart();

    EXPECT_EQ(mState(), kGameLoopRun);
    EXPECT_TRUE(mAlertTexts().empty());
    EXPECT_EQ(gStr(gKvdGlobals.mGetDefaultSkinName()), "Midnight");
    EXPECT_TRUE(gKvdGlobals.mIsMacLayout());
    ASSERT_NE(gSoundFileManager, nullptr);
    EXPECT_TRUE(gSoundFileManager->mIsThreaded());
    EXPECT_FLOAT_EQ(gSoundFileManager->mGetMasterVolume(), 0.5f);
    EXPECT_NE(gModalManager, nullptr);
    ASSERT_NE(gDownloadManager, nullptr);
    EXPECT_EQ(gDownloadManager->mGetCompletedCallback(), &tUIShell::mHandleCompletedDownloads);
    // No setting names a user web server here, so the stored address must equal the built-in
    // default.
    EXPECT_EQ(gStr(gKvdGlobals.mGetLastIPAddress(tKvdGlobals::kUserWebServer)),
              gStr(kDefaultUsrWebSvr));

    // The window fills the usable area and moves to its origin once.
    EXPECT_EQ(gScreenWidth, kUsableWidth);
    EXPECT_EQ(gScreenHeight, kUsableHeight);
    // The four values are zeroed before the backend getters fill them. They are then compared as
    // one vector, so a failure prints the whole rectangle at once.
    int x = 0, y = 0, width = 0, height = 0;
    fBackend.mGetWindowPosition(x, y);
    fBackend.mGetWindowSize(width, height);
    EXPECT_EQ(std::vector<int>({x, y, width, height}),
              std::vector<int>({kUsableX, kUsableY, kUsableWidth, kUsableHeight}));
    // The default passed is true, so a false result means the start stored the key as false after
    // it moved the window. A later start then leaves the window where it is.
    EXPECT_FALSE(gUserPrefs->mGetPrefsITruth(tString("RepositionWindow"), true));
    // Only the user preferences are written back on exit; the settings are read and never saved.
    EXPECT_TRUE(gUserPrefs->mGetSaveOnExit());
    EXPECT_FALSE(gSettings->mGetSaveOnExit());
    ASSERT_NE(gSurfaceManager, nullptr);
    EXPECT_EQ(gSurfaceManager->mGetSurfaceWidth(), kUsableWidth);
    EXPECT_FALSE(gSurfaceManager->mGetFullScreenState());
    EXPECT_FALSE(gSurfaceManager->mGetBorderlessTopmostState());
    ASSERT_NE(gGraphics, nullptr);
    // Only the low 24 bits of the clear colour must be zero; the top eight bits are masked out of
    // the comparison.
    EXPECT_EQ(gGraphics->mGetClearColorBufferColor() & 0xFFFFFFu, 0u);
    EXPECT_TRUE(fBackend.mAcceptsFileDrops());

    // The splash picture shows in the window, which is shown after the tick.
    EXPECT_TRUE(fBackend.mIsSplashShown());
    EXPECT_EQ(fBackend.mGetSplashWidth(), 64);
    EXPECT_TRUE(fBackend.mIsMainWindowVisible());
    ASSERT_NE(tMainGameLoop::fMainGameLoop, nullptr);
    tKvdLoadingScreen* loading = tMainGameLoop::fMainGameLoop->mGetLoadingScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->mIsRunning());

    // Archive readers by extension, in the table's kinds.
    const struct
    {
        // The expected traits of one registered reader: whether it is always opened by path, and
        // whether it also has a constructor that reads from a stream.
        const char* fExtension;
        bool fAlwaysByPath;
        bool fHasStreamReader;
    } handlers[] = {{"kvd", false, true},
                    {"zip", false, true},
                    {"cbz", false, true},
                    {"cbr", true, false},
                    {"rar", true, false}};
    // Exactly five entries, so the start registers no extension beyond those listed.
    EXPECT_EQ(tIOUtils::fIOUnarchiveExtensions.size(), 5u);
    for (const auto& h : handlers)
    {
        auto found = tIOUtils::fIOUnarchiveExtensions.find(tString(h.fExtension));
        ASSERT_NE(found, tIOUtils::fIOUnarchiveExtensions.end()) << h.fExtension;
        // Every reader has a path constructor. Only the cbr and rar readers lack a stream
        // constructor, and they are the ones marked always by path.
        EXPECT_NE(found->second.fPathConstructor, nullptr);
        EXPECT_EQ(found->second.fAlwaysByPath, h.fAlwaysByPath) << h.fExtension;
        EXPECT_EQ(found->second.fStreamConstructor != nullptr, h.fHasStreamReader) << h.fExtension;
    }
}

TEST_F(tStartUpTest, LaterSettingsFilesOverrideEarlierOnes)
{
    struct tCase
    {
        // The volume is written as a whole number and read as a fraction: 10 gives 0.1, 0 gives
        // 0.0 and 250 gives 2.5, so values above 100 are not cut down to 1.0.
        std::vector<std::pair<std::string, std::string>> fFiles; // name, volume
        float fVolume;
    };
    // The order inside each case is only the writing order; the engine decides which file wins.
    // Settings2.ini overrides Settings.ini (0.2). Version.ini at 40 wins over Settings3.ini at 30
    // (0.4). Settings_MacOSX.ini at 15 does not displace Settings2.ini at 20 on this platform.
    const tCase cases[] = {
        {{}, 0.5f},
        {{{"Settings.ini", "10"}}, 0.1f},
        {{{"Settings.ini", "10"}, {"Settings2.ini", "20"}}, 0.2f},
        {{{"Settings2.ini", "20"}, {"Settings_MacOSX.ini", "15"}}, 0.2f},
        {{{"Settings.ini", "10"}, {"Version.ini", "40"}, {"Settings3.ini", "30"}}, 0.4f},
        {{{"Settings.ini", "0"}}, 0.0f},
        {{{"Settings.ini", "250"}}, 2.5f},
    };
    for (const tCase& c : cases)
    {
        // Each case gets a new temporary folder, so no settings file written for an earlier case
        // is present in a later one.
        tTestTempFolder folder;
        mUseApplicationFolder(folder.mPath());
        mWriteApplicationFolder();
        for (const auto& [name, volume] : c.fFiles)
            mWrite(name, gUTF16File({"Volume=" + volume}));
        mStart();
        ASSERT_NE(gSoundFileManager, nullptr);
        EXPECT_FLOAT_EQ(gSoundFileManager->mGetMasterVolume(), c.fVolume)
            << (c.fFiles.empty() ? "none" : c.fFiles.back().first);
        mFinish();
        // Closed without saving and nulled, so no settings object from this case is left for the
        // next case's start.
        gPreferencesManager.mCloseWithoutSavingPrefs(gSettings);
        gSettings = nullptr;
    }
}

TEST_F(tStartUpTest, ServiceAddressesAndTheDefaultSkinComeFromTheSettings)
{
    mWriteApplicationFolder();
    mWriteManifest("Dusk", "<Manifest><Skin><Layout>windows</Layout></Skin></Manifest>");
    // The delivery server value is written with spaces on both sides. The check below expects it
    // stored trimmed as "assets.example".
    mWrite("Settings.ini", gUTF16File({"UITheme=Dusk", "KvdUsrWebSvr=http://127.0.0.1:9/",
                                       "KvdAsmDelSvr= assets.example "}));
    mStart();
    EXPECT_EQ(mState(), kGameLoopRun);
    EXPECT_EQ(gStr(gKvdGlobals.mGetDefaultSkinName()), "Dusk");
    // The Dusk manifest gives the layout "windows", so the Mac layout flag is off.
    EXPECT_FALSE(gKvdGlobals.mIsMacLayout());
    // The theme chosen in the settings is also stored as the user's current skin.
    EXPECT_EQ(gStr(gUserPrefs->mGetPrefsString(tString("CurrentSkin"), tString())), "Dusk");
    EXPECT_EQ(gStr(gKvdGlobals.mGetLastIPAddress(tKvdGlobals::kAssetDeliveryServer)),
              "assets.example");
    tString url;
    gKvdGlobals.mFormURL(tKvdGlobals::kUserWebServer, tString("kvd/x.cgi"), url);
    EXPECT_EQ(gStr(url), "http://127.0.0.1:9//kvd/x.cgi");
}

TEST_F(tStartUpTest, ArchiveSeriesEndAtTheirFirstGap)
{
    mWriteApplicationFolder();
    // The members below expect only three archives searched. A0 is searched alone, because A1 is
    // missing. The D series is read from D1 and stops at the missing D3, so D1 and D2 are searched
    // while D0 and D4 are not.
    for (const char* name : {"A0", "A2", "D0", "D1", "D2", "D4"})
    {
        tQarWriter archive;
        // Each archive holds one member named after it, so finding that member proves its archive
        // was searched.
        archive.mAdd(std::string("member-") + name + ".txt", name);
        mWrite(std::string("Resources/") + name + ".qar", archive.mBytes());
    }
    mStart();
    EXPECT_EQ(tIOUtils::fZipFilesToSearch.size(), 3u);
    const struct
    {
        const char* fMember;
        bool fFound;
    } members[] = {{"member-A0.txt", true}, {"member-A2.txt", false}, {"member-D0.txt", false},
                   {"member-D1.txt", true}, {"member-D2.txt", true},  {"member-D4.txt", false}};
    for (const auto& m : members)
    {
        tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(tString(m.fMember));
        EXPECT_EQ(stream != nullptr, m.fFound) << m.fMember;
        tIOUtils::mDeleteIOInterface(stream);
    }
    mFinish();
    // The shut-down clears the list of archives to search.
    EXPECT_TRUE(tIOUtils::fZipFilesToSearch.empty());
}

// A later start, the window where the window system put it: off each edge of
// the usable area, or on a display smaller than the window, it is moved (and
// shrunk) to lie wholly inside; a window inside already stays where it is.
TEST_F(tStartUpTest, OnALaterStartTheWindowLiesInsideTheUsableArea)
{
    struct tRect
    {
        int fX, fY, fWidth, fHeight;
    };
    const struct
    {
        const char* fWhat;
        tRect fUsable;
        int fTop, fSide; // the frame's borders: title bar, each other side
        int fX, fY;      // where the window system put the drawing area
        // The expected drawing area afterwards. With borders, the frame is placed at the usable
        // origin and fitted inside it. For 1280 x 1024 with a 30 title bar and 4 at each side: x =
        // 4, y = 30, width = 1280 − 2·4 = 1272, height = 1024 − 30 − 4 = 990. On the 640 x 480
        // display the same sums give 632 x 446.
        tRect fShown;
    } cases[] = {
        {"inside", {40, 24, 1400, 870}, 0, 0, 40, 24, {40, 24, 1400, 870}},
        {"off the left", {40, 24, 1400, 870}, 0, 0, -300, 24, {40, 24, 1400, 870}},
        {"off the right", {40, 24, 1400, 870}, 0, 0, 240, 24, {40, 24, 1400, 870}},
        {"off the top", {40, 24, 1400, 870}, 0, 0, 40, -212, {40, 24, 1400, 870}},
        {"off the bottom", {40, 24, 1400, 870}, 0, 0, 40, 212, {40, 24, 1400, 870}},
        {"with borders", {0, 0, 1280, 1024}, 30, 4, 240, 212, {4, 30, 1272, 990}},
        {"a smaller display", {0, 0, 640, 480}, 30, 4, 900, 700, {4, 30, 632, 446}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        mWriteApplicationFolder();
        // With RepositionWindow off, the start counts as a later one and keeps the position the
        // backend reports. The first test shows this key set to off after a first start.
        mWriteUserPrefs({"RepositionWindow=0"});
        fBackend.mSetUsableBounds(c.fUsable.fX, c.fUsable.fY, c.fUsable.fWidth,
                                  c.fUsable.fHeight);
        // The title bar height is given for the top, and the same side width for each of the other
        // three edges.
        fBackend.mSetWindowBorders(c.fTop, c.fSide, c.fSide, c.fSide);
        fBackend.mSetWindowPosition(c.fX, c.fY);
        mStart();
        ASSERT_EQ(mState(), kGameLoopRun);
        tRect shown{};
        fBackend.mGetWindowPosition(shown.fX, shown.fY);
        fBackend.mGetWindowSize(shown.fWidth, shown.fHeight);
        EXPECT_EQ(std::vector<int>({shown.fX, shown.fY, shown.fWidth, shown.fHeight}),
                  std::vector<int>(
                      {c.fShown.fX, c.fShown.fY, c.fShown.fWidth, c.fShown.fHeight}));
        mFinish();
        // Both stores are closed without saving and nulled, so nothing from this case is written
        // back and the next case starts with neither store open.
        for (tPreferences** store : {&gSettings, &gUserPrefs})
        {
            gPreferencesManager.mCloseWithoutSavingPrefs(*store);
            *store = nullptr;
        }
    }
}

TEST_F(tStartUpTest, AMissingSkinFallsBackToTheDefaultWrittenBackToThePreferences)
{
    mWriteApplicationFolder();
    // StartApplicationMode=1 is the preference checked below as a borderless, topmost window.
    mWriteUserPrefs({"CurrentSkin=Vanished", "RepositionWindow=0", "StartApplicationMode=1"});
    mStart();
    EXPECT_EQ(mState(), kGameLoopRun);
    EXPECT_TRUE(mAlertTexts().empty());
    EXPECT_EQ(gStr(gUserPrefs->mGetPrefsString(tString("CurrentSkin"), tString())), "Midnight");
    EXPECT_TRUE(gKvdGlobals.mIsMacLayout());
    // Borderless as the preference asks.
    EXPECT_TRUE(gSurfaceManager->mGetBorderlessTopmostState());

    // Written when the program ends.
    mFinish();
    ASSERT_TRUE(gPreferencesManager.mSavePrefs(gUserPrefs));
    // The saved file is read into a fresh object, so the check sees what reached the file and not
    // the value held in memory.
    tPreferences saved(tString(fUserPrefsPath.c_str()));
    EXPECT_EQ(gStr(saved.mGetPrefsString(tString("CurrentSkin"), tString())), "Midnight");
}

TEST_F(tStartUpTest, WithoutAnySkinTwoAlertsEndTheStartAndNoWindowShows)
{
    mWriteApplicationFolder();
    std::filesystem::remove_all(mPath("Skins"));
    mWriteUserPrefs({"CurrentSkin=Vanished"});
    mStart();
    EXPECT_EQ(mState(), kGameLoopShutDown);
    // Both alerts are raised in this order. The start stops before the window is shown and before
    // any surface manager is made.
    EXPECT_EQ(mAlertTexts(),
              (std::vector<std::string>{"No skins | The skin folder is empty.",
                                        "Skin unusable | The manifest is missing."}));
    EXPECT_TRUE(tMainGameLoop::fMainGameLoop->mGetQuitConfirmed());
    EXPECT_FALSE(fBackend.mIsMainWindowVisible());
    EXPECT_EQ(gSurfaceManager, nullptr);
    // After the shut-down frames run, the controller has terminated and the window is still
    // hidden.
    mTickToTheEnd();
    EXPECT_TRUE(OstrelController::mShared().mIsTerminated());
    EXPECT_FALSE(fBackend.mIsMainWindowVisible());
}

TEST_F(tStartUpTest, TheManifestChoosesTheLayoutOrStopsTheStart)
{
    std::string wide = "<Manifest><Skin><Name>Wide</Name>";
    // Filler items are added until the text passes 1 MiB, then a Layout is placed at its end. A
    // manifest of this size is still read to the end.
    while (wide.size() < 1024 * 1024)
        wide += "<Item Name=\"filler\" Value=\"0123456789\"/>";
    wide += "<Layout>Mac</Layout></Skin></Manifest>";
    std::string deep;
    // Only opening Skin tags, past 1 MiB, with nothing closed. This is expected to fail like a
    // broken file.
    while (deep.size() < 1024 * 1024)
        deep += "<Skin>";
    const char* kMissing = "Skin unusable | The manifest is missing.";
    const char* kIncorrect = "Skin unusable | The manifest is wrong.";
    struct tCase
    {
        const char* fName;
        std::string fXML;
        const char* fAlert; // null: the start goes on
        bool fMac;
    };
    // Layout is matched without regard to case. It may sit at any depth inside Skin, and the root
    // element's name does not matter. Text that cannot be parsed gives "missing". Parsed text
    // without a Layout element inside a Skin element gives "wrong".
    const tCase cases[] = {
        {"MAC", "<Manifest><Skin><Layout>MAC</Layout></Skin></Manifest>", nullptr, true},
        {"windows", "<Manifest><Skin><Layout>windows</Layout></Skin></Manifest>", nullptr, false},
        {"empty layout", "<Manifest><Skin><Layout/></Skin></Manifest>", nullptr, false},
        {"nested", "<Manifest><Skin><Info><Layout>mac</Layout></Info></Skin></Manifest>", nullptr,
         true},
        {"after a sibling", "<M><Skin><Name>n</Name><Other><Layout>mac</Layout></Other></Skin></M>",
         nullptr, true},
        {"1 MB", wide, nullptr, true},
        {"no Skin", "<Manifest><Layout>mac</Layout></Manifest>", kIncorrect, false},
        {"childless Skin", "<Manifest><Skin>mac</Skin><Layout>mac</Layout></Manifest>", kIncorrect,
         false},
        {"Layout beside Skin",
         "<Manifest><Skin><Name>n</Name></Skin><Layout>mac</Layout></Manifest>", kIncorrect, false},
        {"broken", "<Manifest><Skin><Layout>mac</Layout>", kMissing, false},
        {"1 MB deep", deep, kMissing, false},
        {"empty file", "", kMissing, false},
    };
    for (const tCase& c : cases)
    {
        tTestTempFolder folder;
        mUseApplicationFolder(folder.mPath());
        mWriteApplicationFolder();
        mWriteManifest("Midnight", c.fXML);
        // The flag is set opposite to the expected result, so a start that never sets it fails the
        // check.
        gKvdGlobals.mSetMacLayout(!c.fMac);
        // Alerts are counted before the start, so only the alerts this case raises are compared,
        // whatever earlier cases left.
        const size_t alertsBefore = mAlertTexts().size();
        mStart();
        const std::vector<std::string> alerts = mAlertTexts();
        if (c.fAlert == nullptr)
        {
            EXPECT_EQ(mState(), kGameLoopRun) << c.fName;
            EXPECT_EQ(alerts.size(), alertsBefore) << c.fName;
            EXPECT_EQ(gKvdGlobals.mIsMacLayout(), c.fMac) << c.fName;
        }
        else
        {
            EXPECT_EQ(mState(), kGameLoopShutDown) << c.fName;
            ASSERT_EQ(alerts.size(), alertsBefore + 1) << c.fName;
            EXPECT_EQ(alerts.back(), c.fAlert) << c.fName;
        }
        mFinish();
    }
}

TEST_F(tStartUpTest, AUserDataFolderThatCannotBeMadeIsReportedAndTheStartGoesOn)
{
    mWriteApplicationFolder();
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    // A plain file is written where the configuration folder's parent should be, so no folder can
    // be created under blocker/config.
    mWrite("blocker", std::string("a file where a folder should be"));
    setenv("XDG_CONFIG_HOME", mPath("blocker/config").c_str(), 1);
    // The failure is confirmed before the start, so the alert below can only come from this
    // blocked path.
    EXPECT_FALSE(gKvdGlobals.mMakeUserDataFolder());
    mStart();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Once the variable is restored, the folder can be made again, which shows that only the
    // blocker caused the failure.
    EXPECT_TRUE(gKvdGlobals.mMakeUserDataFolder());

    EXPECT_EQ(mState(), kGameLoopRun);
    // The alert has an empty title and names the full path that was tried. It does not stop the
    // start, and the window still shows.
    EXPECT_EQ(mAlertTexts(), (std::vector<std::string>{" | Warning: Unable to create the path " +
                                                       mPath("blocker/config/PageVale/")}));
    EXPECT_TRUE(fBackend.mIsMainWindowVisible());
    mFinish();
    gPreferencesManager.mCloseWithoutSavingPrefs(gUserPrefs);
    gUserPrefs = nullptr;
}

TEST_F(tStartUpTest, BadFilesGetDefaultsOrTheirIdsButNeverStopTheStart)
{
    // A fixed seed gives the same noise bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::vector<unsigned char> noise(4096);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    // A file that would set a value, one byte past the 16 MiB a document may take.
    const auto tooLarge = [](const std::string& line)
    {
        std::vector<unsigned char> bytes = gUTF16File({line});
        // One byte is added per pass, alternating between the two values, until the size reaches
        // exactly (16 << 20) + 1 = 16,777,217 bytes.
        for (std::size_t i = 0; bytes.size() < (std::size_t(16) << 20) + 1; ++i)
            bytes.push_back(i % 2 == 0 ? 0x0A : 0x00);
        return bytes;
    };
    struct tCase
    {
        const char* fName;
        std::function<void()> fSpoil;
        // Whether the splash picture should be on screen after the start. The start itself must go
        // on in every case.
        bool fSplashShows;
    };
    const tCase cases[] = {
        {"settings of random bytes", [&] { mWrite("Settings.ini", noise); }, true},
        {"settings over 16 MiB", [&] { mWrite("Settings.ini", tooLarge("Refused=read")); }, true},
        {"a string table over 16 MiB",
         [&] { mWrite("Data/Strings.txt", tooLarge("Dialog_OKButton=OK")); }, true},
        {"settings that are only a mark", [&] { mWrite("Settings.ini", std::string("\xFF\xFE")); },
         true},
        {"splash picture of random bytes", [&] { mWrite("Assets/StartupSplashImage.png", noise); },
         false},
        {"cut splash picture",
         [&]
         {
             unsigned char* bytes = nullptr;
             unsigned long long size = 0;
             // Reads the picture the fixture wrote and writes back only its first half, giving a
             // file that starts correctly but is cut short.
             ASSERT_TRUE(tIOUtils::mReadInEntireFile(
                 tString(mPath("Assets/StartupSplashImage.png").c_str()), bytes, size));
             mWrite("Assets/StartupSplashImage.png",
                    std::vector<unsigned char>(bytes, bytes + size / 2));
             delete[] bytes;
         },
         false},
        {"no splash picture",
         [&] { std::filesystem::remove(mPath("Assets/StartupSplashImage.png")); }, false},
    };
    for (const tCase& c : cases)
    {
        tTestTempFolder folder;
        mUseApplicationFolder(folder.mPath());
        mWriteApplicationFolder();
        c.fSpoil();
        // The splash is dismissed before each start, so the shown state comes from this case alone
        // and not from the previous one.
        fBackend.mDismissSplash();
        mStart();
        EXPECT_EQ(mState(), kGameLoopRun) << c.fName;
        EXPECT_EQ(fBackend.mIsSplashShown(), c.fSplashShows) << c.fName;
        ASSERT_NE(tMainGameLoop::fMainGameLoop, nullptr);
        ASSERT_NE(tMainGameLoop::fMainGameLoop->mGetLoadingScreen(), nullptr);
        EXPECT_TRUE(tMainGameLoop::fMainGameLoop->mGetLoadingScreen()->mIsRunning()) << c.fName;
        ASSERT_NE(gSettings, nullptr);
        // "Refused" is only written inside the oversized settings file. The default coming back
        // shows that file was not read at all. In the other cases the key is absent anyway.
        EXPECT_STREQ(gSettings->mGetPrefsString("Refused", "default").mCharStr(), "default")
            << c.fName;
        mFinish();
        gPreferencesManager.mCloseWithoutSavingPrefs(gSettings);
        gSettings = nullptr;
    }
}

TEST_F(tStartUpTest, AStringTableNotInUtf16LeavesTheAlertsTheirIds)
{
    mWriteApplicationFolder();
    // The table is written as 8-bit text. It is not taken as a string table, so each alert below
    // shows its title id and text id instead of text.
    mWrite("Data/Strings.txt", std::string("StartupError_TitleSkinDirectoryEmpty=No skins\n"));
    std::filesystem::remove_all(mPath("Skins"));
    mStart();
    EXPECT_EQ(mState(), kGameLoopShutDown);
    EXPECT_EQ(mAlertTexts(), (std::vector<std::string>{"StartupError_TitleSkinDirectoryEmpty | "
                                                       "StartupError_SkinDirectoryEmpty",
                                                       "StartupError_SkinManifestFileMissing | "
                                                       "OptionsDialog_ErrorManifestMissing"}));
}

TEST_F(tStartUpTest, TheSplashClosesOnceItsTimeHasPassedSinceTheFirstFrame)
{
    mWriteApplicationFolder();
    // Sets the splash to stay for 2 seconds.
    mWrite("Settings.ini", gUTF16File({"StartupSplashVisibleTime=2.000000"}));
    fBackend.mSetClock(0);
    mStart();
    // The first frame comes at 0.5, so the splash may close at 0.5 + 2.0 = 2.5. At 2.49 only 1.99
    // seconds have passed since that frame, and the start at clock 0 does not count.
    mTick(0.5);
    EXPECT_TRUE(fBackend.mIsSplashShown());
    mTick(2.49);
    EXPECT_TRUE(fBackend.mIsSplashShown());
    EXPECT_NE(tMainGameLoop::fMainGameLoop->mGetLoadingScreen(), nullptr);
    mTick(2.5);
    EXPECT_FALSE(fBackend.mIsSplashShown());
    // The loading screen is removed together with the splash, and its shared instance is cleared
    // as well.
    EXPECT_EQ(tMainGameLoop::fMainGameLoop->mGetLoadingScreen(), nullptr);
    EXPECT_EQ(tKvdLoadingScreen::mGetInstance(), nullptr);
    EXPECT_TRUE(fBackend.mIsMainWindowVisible());
    EXPECT_EQ(mState(), kGameLoopRun);
}

TEST_F(tStartUpTest, AQuitEventEndsTheFramesAndTheShutDownDeletesWhatTheStartMade)
{
    mWriteApplicationFolder();
    mStart();
    mTick(0.1);
    EXPECT_EQ(mState(), kGameLoopRun);
    // The event is handed to the event manager; the check after the next frame expects it handled
    // and released there.
    auto* quit = new tOtherEvent;
    quit->fType = kOtherEventQuit;
    ASSERT_TRUE(gEventManager->mAddMessage(quit));
    mTick(0.2);
    EXPECT_EQ(mState(), kGameLoopShutDown);
    // Every event of the frame was handled and released.
    EXPECT_EQ(gEventManager->mScanEventsBegin(), nullptr);
    mTick(0.3);
    mTickToTheEnd();
    // After the last shut-down frame, the loop object is gone and each global the start created is
    // null again.
    EXPECT_EQ(tMainGameLoop::fMainGameLoop, nullptr);
    for (const void* global :
         {static_cast<const void*>(gFindFile), static_cast<const void*>(gModalManager),
          static_cast<const void*>(gDownloadManager), static_cast<const void*>(gSoundFileManager),
          static_cast<const void*>(gGraphics), static_cast<const void*>(gSurfaceManager)})
        EXPECT_EQ(global, nullptr);
    EXPECT_FALSE(fBackend.mIsSplashShown());
}

TEST_F(tStartUpTest, AFileToOpenIsNoToolModeAndShowsTheWindowWithoutTheSplashPicture)
{
    mWriteApplicationFolder();
    // The start is given a file to open. The window shows at once without the splash picture,
    // while the loading screen keeps running.
    mStart({mPath("book.cbz")});
    EXPECT_EQ(mState(), kGameLoopRun);
    EXPECT_TRUE(fBackend.mIsMainWindowVisible());
    // The book's first page comes first; the loading screen still runs its passes.
    EXPECT_FALSE(fBackend.mIsSplashShown());
    ASSERT_NE(tMainGameLoop::fMainGameLoop->mGetLoadingScreen(), nullptr);
    EXPECT_TRUE(tMainGameLoop::fMainGameLoop->mGetLoadingScreen()->mIsRunning());
}

TEST(MainGameLoopDisplayMode, TheCurrentSizeStaysElse1024By768ElseTheLargest)
{
    using tList = std::vector<tScreenResolution>;
    struct tCase
    {
        const char* fName;
        tList fModes;
        // A default-constructed resolution means the current 1400 x 870 size stays.
        tScreenResolution fChosen;
    };
    // The current size wins wherever it is listed, and 1024 x 768 wins over any larger mode.
    // Otherwise the expected choices fit a score of width × height × refresh. For example,
    // 1280·1024·100 = 131,072,000 beats 1600·1200·60 = 115,200,000, which beats 1280·1024·85 =
    // 111,411,200. An equal score, such as 1600·1000 against 2000·800, keeps the earlier mode.
    const tCase cases[] = {
        {"none", {}, {}},
        {"current listed", {{1280, 1024, 60, 32}, {1400, 870, 60, 32}}, {}},
        {"current after 1024 x 768", {{1024, 768, 60, 32}, {1400, 870, 60, 32}}, {}},
        {"1024 x 768 beats larger",
         {{1600, 1200, 85, 32}, {1024, 768, 60, 32}, {1920, 1080, 60, 32}},
         {1024, 768, 60, 32}},
        {"largest score",
         {{1280, 1024, 60, 32}, {1600, 1200, 60, 32}, {1280, 1024, 85, 32}},
         {1600, 1200, 60, 32}},
        {"tie to the earlier", {{1600, 1000, 60, 32}, {2000, 800, 60, 32}}, {1600, 1000, 60, 32}},
        {"refresh counts", {{1280, 1024, 100, 32}, {1600, 1200, 60, 32}}, {1280, 1024, 100, 32}},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(tMainGameLoop::mChooseDisplayMode(c.fModes, 1400, 870), c.fChosen) << c.fName;
}
