#pragma once

// The store screen in the program: the main game loop on the headless
// platform with the recording renderer, an application folder that links to
// the built one, and the local store servers with a catalogue of the test's
// size. The skin's store layouts are the built ones; a layout the skin does
// not ship yet is stood in for by a small one of the test's own with every
// control the screen names, so that the screen can be exercised whole.

#include "Source/Reader/tests/tReaderScreenTestFixture.h"

#include "Application/tMouseEvent.h"
#include "Source/Library/tLibraryScreen.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tDownloadManager.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreScreen.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Core/tUIScreen.h"
#include "support/tStoreWebFixture.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace StoreScreenTest
{

namespace fs = std::filesystem;

// Installed as the factory's fCreate in SetUp: the store and library ids get their own screens,
// and every other id goes to the reader tests' factory.
inline tKvdScreen* MakeScreen(tMainGameLoop* loop, long id)
{
    if (id == tMainGameLoop::kStoreScreen)
        return new tStoreScreen(loop);
    if (id == tMainGameLoop::kLibraryScreen)
        return new tLibraryScreen(loop);
    return ReaderTest::MakeReader(loop, id);
}

// Layouts standing in for those the skin lacks, by file name.
inline const std::map<std::string, std::string>& StandInLayouts()
{
    // Built once on first call, so the returned reference stays valid for the whole test program.
    // The keys are compared with file names in each skin's UIXML folder, and the control names
    // inside must match the names the screen looks up; BuyButton, WishlistCheckBox and
    // PreviewButton appear in more than one layout.
    static const std::map<std::string, std::string> layouts = {
        {"StoreScreen_SmallTitleBox_v2.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="Store_SmallTitleBox" Width="150" Height="270" Margin="0,0,4,6">
    <ImageControl Name="Cover" Source="res://UIXML/Common/ComicDefaultCover.png"
                  Width="128" Height="196"/>
    <StackLayout Orientation="Vertical" Top="200" Width="150" Height="70">
      <Label Name="Name" Width="150" Height="16" TrimText="True"/>
      <Button Name="PublisherCode" Width="40" Height="16"/>
      <Label Name="IssueNumber" Width="60" Height="16"/>
      <ImageControl Name="TitleRating"/>
      <Label Name="Price" Width="60" Height="16"/>
    </StackLayout>
  </DirectLayout>
</UserInterface>
)"},
        {"StoreScreen_RollOverLayout.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="Store_RollOver" Top="150" Width="128" Height="40">
    <Button Name="Store_ActivateButton" Width="60" Height="30">More</Button>
    <ToggleButton Name="BuyButton" Left="64" Width="60" Height="30">Buy</ToggleButton>
  </DirectLayout>
</UserInterface>
)"},
        {"StoreScreen_BigTitleBox_v2.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="Store_BigTitleBoxLayout" Width="FillParent" Height="FillParent">
    <DirectLayout Name="BigTitleBox" Width="520" Height="400" Color="#202020FF">
      <ImageControl Name="Cover" Source="res://UIXML/Common/ComicDefaultCover.png"
                    Left="16" Top="40" Width="128" Height="196"/>
      <Button Name="Store_CloseButton" Left="480" Top="4" Width="32" Height="24">X</Button>
      <StackLayout Name="RightStack" Orientation="Vertical" Left="160" Top="40" Width="340"
                   Height="200">
        <Label Name="Name" Width="340" Height="20"/>
        <Button Name="Publisher" Width="200" Height="20"/>
        <Label Name="IssueNumber" Width="100" Height="20"/>
        <ImageControl Name="TitleRating" Skin="TitleRating"/>
        <Label Name="Price" Width="100" Height="20"/>
        <ToggleButton Name="BuyButton" Width="140" Height="24">Add to Cart</ToggleButton>
        <CheckBox Name="WishlistCheckBox" Width="140" Height="20"/>
        <Button Name="PreviewButton" Width="140" Height="24">Preview</Button>
      </StackLayout>
      <StackLayout Name="LeftBottomStack" Orientation="Vertical" Left="16" Top="244"
                   Width="140" Height="140">
        <Label Name="Genres" Width="140" Height="20"/>
        <StackLayout Name="AssociatedIconsStack" Orientation="Horizontal" Width="140"
                     Height="20">
          <Button Width="20" Height="20"/>
          <Button Width="20" Height="20"/>
        </StackLayout>
      </StackLayout>
      <StackLayout Name="BottomStack" Orientation="Vertical" Left="160" Top="244" Width="340"
                   Height="140">
        <Label Name="WriterList" Width="340" Height="20"/>
        <Label Name="ArtistList" Width="340" Height="20"/>
        <Label Name="Description" Width="340" Height="60"/>
      </StackLayout>
    </DirectLayout>
  </DirectLayout>
</UserInterface>
)"},
        {"StoreScreen_PreviewWindow_v2.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="Store_PreviewWindow" Width="500" Height="600"
                HorizontalAlignment="Center" Color="#101010FF">
    <ImageControl Name="PreviewImage" Width="480" Height="520" Left="10" Top="10"/>
    <StackLayout Orientation="Horizontal" Top="540" Width="FitChildren" Height="30"
                 HorizontalAlignment="Center">
      <Button Name="LeftPreviewButton" Width="40" Height="30">&lt;</Button>
      <Label Name="PreviewCounter" Width="80" Height="30"/>
      <Button Name="RightPreviewButton" Width="40" Height="30">&gt;</Button>
      <Button Name="ClosePreviewWindow" Width="60" Height="30">Close</Button>
    </StackLayout>
  </DirectLayout>
</UserInterface>
)"},
        {"StoreScreen_TopRight.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <StackLayout Orientation="Horizontal" Width="FitChildren" Height="30">
    <Button Name="FeaturedTitlesButton" Width="60" Height="30">Featured</Button>
    <Button Name="WishlistButton" Width="60" Height="30">Wishes</Button>
    <Button Name="CheckoutButton" Width="60" Height="30">Checkout</Button>
    <Button Name="HelpButton" Width="30" Height="30">?</Button>
  </StackLayout>
</UserInterface>
)"},
        {"StoreScreen_TopCenter.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <Label Name="Store_Heading" Width="200" Height="30">Store</Label>
</UserInterface>
)"},
        {"StoreScreen_ListViewInfoBoxButtons.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <StackLayout Orientation="Horizontal" Top="400" Width="FitChildren" Height="30">
    <ToggleButton Name="BuyButton" Width="80" Height="24">Buy</ToggleButton>
    <CheckBox Name="WishlistCheckBox" Width="24" Height="24"/>
    <Button Name="PreviewButton" Width="80" Height="24">Preview</Button>
  </StackLayout>
</UserInterface>
)"},
        {"StoreScreen_FeaturedTitles.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="FeaturedTitlesWindow" Width="600" Height="400"
                HorizontalAlignment="Center" VerticalAlignment="Middle" Color="#202020FF">
    <Label Width="300" Height="30">Featured titles</Label>
  </DirectLayout>
</UserInterface>
)"},
    };
    // Callers only read the map, and it is shared by every skin and every test.
    return layouts;
}

// An application folder of links into the built one; its skin's layout
// folder a real one, so that layouts may be left out or stood in for.
inline void LinkApplicationFolder(const std::string& built, const std::string& folder,
                                  const std::vector<std::string>& leftOut)
{
    // The target folder should be fresh, because fs::create_symlink throws when a link of that
    // name already exists, so a second call on the same folder fails.
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
    {
        const std::string name = entry.path().filename().string();
        // Skins is rebuilt below as real folders, and build-system entries (names starting with
        // CMake or containing .cmake) are not linked at all; rfind with position 0 is a prefix
        // test.
        if (name == "Skins" || name.rfind("CMake", 0) == 0 ||
            name.find(".cmake") != std::string::npos)
            continue;
        fs::create_symlink(entry.path(), fs::path(folder) / name);
    }
    // Each skin becomes a real folder rather than a link, so its UIXML contents can differ from
    // the built skin without touching the build.
    for (const fs::directory_entry& skin : fs::directory_iterator(fs::path(built) / "Skins"))
    {
        const fs::path to = fs::path(folder) / "Skins" / skin.path().filename();
        fs::create_directories(to);
        // Everything in the skin except UIXML is linked as it stands, so resources keep pointing
        // at the built files.
        for (const fs::directory_entry& entry : fs::directory_iterator(skin.path()))
            if (entry.path().filename() != "UIXML")
                fs::create_symlink(entry.path(), to / entry.path().filename());
        if (!fs::exists(skin.path() / "UIXML"))
            continue;
        fs::create_directories(to / "UIXML");
        for (const fs::directory_entry& entry : fs::directory_iterator(skin.path() / "UIXML"))
        {
            const std::string name = entry.path().filename().string();
            if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end())
                fs::create_symlink(entry.path(), to / "UIXML" / name);
        }
        for (const auto& [name, text] : StandInLayouts())
            if (!fs::exists(to / "UIXML" / name) &&
                std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end())
            {
                // Binary mode writes the raw string text unchanged.
                std::ofstream out(to / "UIXML" / name, std::ios::binary);
                out << text;
            }
    }
}

// Extends the reader screen fixture, whose temp folder fFolder and clock fNow it shares, with the
// local store servers and helpers for driving and inspecting the store screen.
class tStoreScreenTest : public tReaderScreenTest
{
protected:
    void SetUp() override
    {
        // The store's cache and the library's documents of this test alone.
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        {
            // An unset variable is recorded as an empty string, which TearDown treats as "unset"
            // and removes.
            const char* value = getenv(name);
            fPreviousEnvironment[name] = value != nullptr ? value : "";
        }
        // Both are set before the base SetUp runs, so anything it starts already sees the test's
        // own folders.
        setenv("XDG_CACHE_HOME", fFolder.mPathOf("cache").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", fFolder.mPathOf("documents").c_str(), 1);
        tReaderScreenTest::SetUp();
        // A fatal failure here skips the test body; the servers start on the first call to
        // Servers() and keep running across tests.
        ASSERT_TRUE(StoreWeb::Servers().fRunning) << "the local store servers did not start";
        // Server state persists between tests, so it is cleared and then rebuilt with the one
        // account mStartProgram logs in with and a catalogue of 1000 titles.
        StoreWeb::Users().mClearState();
        StoreWeb::Users().mAddAccount("reader", "Secret99");
        StoreWeb::Users().mSetCatalogue(1000);
        // With this factory, changing to kStoreScreen creates a tStoreScreen through MakeScreen.
        tMainGameLoop::tScreenFactory factory;
        factory.fCreate = MakeScreen;
        factory.fLoadComicBook = ReaderTest::LoadIntoReader;
        factory.fOpenFileForReading = ReaderTest::OpenInReader;
        tMainGameLoop::mSetScreenFactory(factory);
        // The stamp is static, so it survives between tests unless reset here and again in
        // TearDown.
        tStoreScreen::fLastCatalogueStamp = 0;
    }
    void TearDown() override
    {
        // Workers are given time to finish before the globals and the program are torn down under
        // them.
        EXPECT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        // The account may be null when the test never started the program.
        if (gKvdGlobals.mGetAccount() != nullptr)
        {
            // The account, cart, wish list and fGoToWishlist live in globals that outlive the
            // test, so they are emptied for the next one.
            gKvdGlobals.mGetAccount()->mSetUserName(tString());
            gKvdGlobals.mGetAccount()->mSetPassword(tString());
        }
        gKvdGlobals.mRemoveAllTitlesFromCart();
        gKvdGlobals.mRemoveAllTitlesFromWishlist();
        gKvdGlobals.fGoToWishlist = false;
        tReaderScreenTest::TearDown();
        // The environment is restored last, after the base TearDown has finished with the test's
        // folders.
        tStoreScreen::fLastCatalogueStamp = 0;
        for (const auto& [name, value] : fPreviousEnvironment)
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
    }

    // The program up on an application folder of links, the layouts named
    // left out; logged in on the local servers.
    void mStartProgram(const std::vector<std::string>& leftOut = {})
    {
        // Links are made under the test's temp folder, so each test gets its own application
        // folder and leftOut applies to it alone.
        const std::string folder = fFolder.mPathOf("app");
        LinkApplicationFolder(COMIC_READER_APP_FOLDER, folder, leftOut);
        mUseApplicationFolder(folder);
        mStartReader();
        // Points the globals at the local servers without scenario segments; the credentials match
        // the account SetUp created.
        StoreWeb::UseServers();
        gKvdGlobals.mGetAccount()->mSetUserName(tString("reader"));
        gKvdGlobals.mGetAccount()->mSetPassword(tString("Secret99"));
        mLoop().mMarkLoggedIn();
    }

    // The store shown, the first page of the tab loaded.
    void mShowStore(long tab = tStoreScreen::kCatalogueTab)
    {
        // One frame after the change lets the screen start before a tab is chosen.
        ASSERT_TRUE(mLoop().mChangeScreens(tMainGameLoop::kStoreScreen));
        mTick(fNow += 0.02);
        mStore().mSwitchToNewTab((unsigned long)tab);
        // Ready means the tab has records and, in tile view, the first tile carries data; list
        // view needs only the records.
        ASSERT_TRUE(mFramesUntil(
            [this, tab]
            {
                return !mStore().mGetTab(tab).empty() &&
                       (mStore().mGetViewMode() != tComicDisplayBase::kViewModeTiles ||
                        (mTile(0) != nullptr && mTile(0)->fUserData != nullptr));
            }))
            << "the catalogue never showed";
        // Lets covers and late titles arrive before the test looks.
        mSettle();
    }
    // Frames 20 ms apart on the clock until done holds; false when it never
    // did within a minute.
    bool mFramesUntil(const std::function<bool()>& done)
    {
        // The limit is 20 seconds of wall-clock time, while each frame adds only 20 ms to the
        // simulated clock.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            mTick(fNow += 0.02);
            // The 1 ms sleep gives worker threads time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until the workers are done and nothing more has arrived.
    void mSettle()
    {
        // At most 50 rounds; when arrivals never stop, it returns after the last one without
        // failing.
        for (int i = 0; i < 50; ++i)
        {
            // ASSERT in a void helper returns from it, and the calling test continues with its own
            // checks.
            ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
            mTick(fNow += 0.02);
            if (!mStore().mTitlesArrivedRaised() && !mStore().mCoversArrivedRaised())
                return;
        }
    }

    tStoreScreen& mStore()
    {
        // Assumes the store screen exists; the cast yields its tStoreScreen.
        return *dynamic_cast<tStoreScreen*>(mLoop().mGetScreen(tMainGameLoop::kStoreScreen));
    }
    tUIControl* mTile(unsigned long index)
    {
        // Yields null when there is no tile container, so callers can check before use.
        tUIControl* tiles = mStore().mGetTileContainer();
        return tiles != nullptr ? tiles->mGetControlAt(index) : nullptr;
    }
    // The store's own tree is searched first, then the whole UI screen, for controls placed
    // outside the main control.
    tUIControl* mFind(const char* name)
    {
        if (tUIControl* main = mStore().mGetMainControl())
            if (tUIControl* found = main->mFindControlByName(tString(name)))
                return found;
        tUIScreen* screen = tUIManager::mGetScreen();
        return screen != nullptr ? screen->mFindControlByName(tString(name)) : nullptr;
    }
    // Maps each variable's name to its value before SetUp, with an empty string meaning it was
    // unset.
    std::map<std::string, std::string> fPreviousEnvironment;
    // A null box, a missing name or a control of another type all give null.
    template <class T>
    static T* mIn(tUIControl* box, const char* name)
    {
        return box != nullptr ? dynamic_cast<T*>(box->mFindControlByName(tString(name))) : nullptr;
    }
    static std::string mText(tUIControl* box, const char* name)
    {
        tUIControl* control = box != nullptr ? box->mFindControlByName(tString(name)) : nullptr;
        if (auto* label = dynamic_cast<tLabel*>(control))
            return gStr(label->mGetText());
        if (auto* button = dynamic_cast<tButtonBase*>(control))
            return gStr(button->mGetLabel());
        return "<none>";
    }

    // The mouse moved to the point, one frame later.
    void mMoveTo(long x, long y)
    {
        // The input's time is fNow in milliseconds, so the move lines up with the frame that
        // follows.
        tUITestInput input(*gEventManager);
        input.mSetTime(fNow * 1000);
        input.mMouseMove(int32_t(x), int32_t(y));
        mTick(fNow += 0.02);
    }
    // The middle of a tile's cover.
    void mMoveOverTile(unsigned long index)
    {
        // Aims half across and a third down the cover: a 128 by 196 cover at (10, 20) gives the
        // point (74, 85).
        tUIControl* cover = mIn<tUIControl>(mTile(index), "Cover");
        ASSERT_NE(cover, nullptr);
        tUIRect rect;
        cover->mGetControlScreenRect(rect);
        mMoveTo(rect.fLeft + rect.fWidth / 2, rect.fTop + rect.fHeight / 3);
    }
    // The recording renderer gives a picture at the path this size.
    static void mPictureSize(const std::string& path, unsigned long width = 400,
                             unsigned long height = 600)
    {
        // Does nothing unless the recording renderer is in use; the size defaults to 400 by 600.
        if (auto* graphics = dynamic_cast<tUITestGraphicsInterface*>(gGraphics))
            graphics->mSetBitmapSize(tString(path.c_str()), width, height);
    }
    // A point of the store above its tiles.
    void mMoveOffTiles()
    {
        // Five pixels in from the tile container's left edge and five above its top, which is off
        // every tile; assumes the container exists.
        const tUIRect tiles = [this]
        {
            tUIRect rect;
            mStore().mGetTileContainer()->mGetControlScreenRect(rect);
            return rect;
        }();
        mMoveTo(tiles.fLeft + 5, tiles.fTop - 5);
    }
    // Calls mOnClick directly instead of sending mouse events, so hit-testing and the enabled
    // state are not involved.
    void mClickOn(tUIControl* control)
    {
        auto* button = dynamic_cast<tButtonBase*>(control);
        ASSERT_NE(button, nullptr);
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
    }
    // Frames at 60 a second for the seconds.
    void mRunFor(double seconds) { mRunTo(fNow + seconds); }

    // The roll-over shown over the tile under the mouse, at rest.
    void mHoverUntilRollOver(unsigned long index)
    {
        // Allows 0.8 seconds of frames for the roll-over to appear and fade in fully (opacity 255)
        // over the hovered tile.
        mMoveOverTile(index);
        mRunFor(0.8);
        ASSERT_EQ(mStore().mGetTileUnderMouse(), long(index));
        ASSERT_NE(mStore().mGetRollOver(), nullptr);
        ASSERT_EQ(mStore().mGetRollOver()->mGetOpacity(), 255u);
    }
};

} // namespace StoreScreenTest
