// The reader's page area drawn by the real renderer in a window of the virtual
// X server with the built skin: the shelf filled with library titles by the
// shelf's contents (covers, a missing title's broken cover, the labels), the
// mode popup over it, the bookmarks panel with its note open and the list of
// bookmarks open with its divider.

#include "tFakeReader.h"
#include "tShelfPixelFixture.h"

#include "Application/tEventManager.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Spine/tKvdGlobals.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <memory>
#include <string>

namespace
{

using namespace ShelfPixels;
using namespace ShelfTest;

constexpr int kWidth = 1024;
constexpr int kHeight = 600;

class tShelfContentsPixels : public tShelfPixelFixture
{
protected:
    tShelfContentsPixels() : tShelfPixelFixture(kWidth, kHeight, "shelf contents") {}
    void SetUp() override
    {
        tShelfPixelFixture::SetUp();
        if (IsSkipped())
            return;
        gStringManager.mLoadStrings(tString((mAppFolder() + "/Data/Strings.txt").c_str()));
        gKvdGlobals.mCreateUITheme();
        gKvdGlobals.mLoadUITheme(tString("res://UIXML/Theme.xml"));
        // The application's skin asks for the Mac layout.
        gKvdGlobals.mSetMacLayout(true);
    }
    void TearDown() override
    {
        fPanel.reset();
        fContents.reset();
        fHistory.reset();
        gKvdGlobals.mClearUITheme();
        gKvdGlobals.mSetMacLayout(false);
        tShelfPixelFixture::TearDown();
        fLibrary.reset();
    }

    // The page area as the screen, its shelf at the bottom edge filled with
    // titles (every fourth one missing, the third one open), the popup shown;
    // the panel and the list of bookmarks over the page.
    void mBuild()
    {
        tString path;
        tUIManager::mGetActualPath(tString("res://UIXML/ReaderScreen_Pages.xml"), path);
        tUIXmlSerializer serializer;
        fScreen = serializer.mLoadFromFile(path);
        ASSERT_NE(fScreen, nullptr);
        tUIManager::mSetScreen(fScreen, kWidth, kHeight);
        fShelf = dynamic_cast<tIconBar*>(fScreen->mFindControlByName("Shelf"));
        fArea = fScreen->mFindControlByName("ReaderPages");
        ASSERT_NE(fShelf, nullptr);
        ASSERT_NE(fArea, nullptr);
        tUIManager::mUpdate(1.0);
        const long top = kHeight - fShelf->mGetActualHeight(true);
        fShelf->mSetTop(top);
        fShelf->mSetShownTop(top);
        fShelf->mSetIconSkew(10, 5);

        fLibrary = std::make_unique<tComicBookLibrary>(T(fLibraryFolder.mPath()));
        for (int i = 0; i < 14; ++i)
        {
            auto* title = new tTitleData(T("/comics/t" + std::to_string(i) + ".cbz"),
                                         tTitleData::kTitleTypeFromPath);
            // Two digits: the library keeps its titles in order of their names.
            const std::string name =
                "Title " + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
            title->mAddData(tTitleData::Comic_Title, name.c_str());
            title->mSetLocalCopyPresent(i % 4 != 1);
            fLibrary->mAddTitleToLibraryContents(title);
        }
        fHistory = std::make_unique<tDropDownList>();
        fHistory->mAddItem(tString("Title 03"));
        fHistory->mSelectItem(0L);
        fReader.fShelf = fShelf;
        fReader.fLibrary = fLibrary.get();
        fReader.fHistory = fHistory.get();
        fContents = std::make_unique<tReaderShelf>(&fReader);
        fContents->mMakeShelfLabels();
        fContents->mCreateShelfPopup();
        fContents->mRepopulateShelf(0);
        fShelf->mSetPopupVisibility(kVisibilityVisible);

        fList = new tDropDownList();
        fList->mSetSkin(tString("ShellHistory"));
        fList->mSetLeft(24);
        fList->mSetTop(16);
        fList->mSetWidth(240);
        fList->mSetHeight(26);
        fArea->mAddControl(fList);
        fPanel = std::make_unique<tBookmark>(&fReader, fArea);
        fPanel->mCreate();
        ASSERT_NE(fPanel->mGetBaseControl(), nullptr);
        fPanel->mGetBaseControl()->mSetLeft(kWidth - 340);
        fPanel->mGetBaseControl()->mSetTop(0);
        fPanel->mSetBookmarkDropDown(fList);
        fPanel->mAddNewBookmark(1, 3, tString());
        fPanel->mAddNewBookmark(0, 10, T("The harbour at night"));
        fPanel->mAddNewBookmark(1, 0, tString());
        fPanel->mShowBookmark(true);
        fPanel->mSetNoteVisibility(kVisibilityVisible);
        fPanel->mSetBookmarkName(T("The harbour at night"));
        fPanel->mSetBookmarkNote(T("Second panel: the lighthouse keeper sees the ship."));
        tUIManager::mUpdate(1.5);
        fList->mOpenDropDown();
    }
    const tPixelImage& mDraw()
    {
        return mRoutedFrame(fEvents, 2.0,
                            std::string(OSTREL_TEST_OUTPUT_DIR) + "/tShelfContentsPixels.png");
    }

    tEventManager fEvents;
    tFakeReader fReader;
    tTestTempFolder fLibraryFolder;
    std::unique_ptr<tComicBookLibrary> fLibrary;
    std::unique_ptr<tDropDownList> fHistory;
    std::unique_ptr<tReaderShelf> fContents;
    std::unique_ptr<tBookmark> fPanel;
    tUIScreen* fScreen = nullptr;
    tIconBar* fShelf = nullptr;
    tUIControl* fArea = nullptr;
    tDropDownList* fList = nullptr;
};

} // namespace

TEST_F(tShelfContentsPixels, CoversPopupPanelAndList)
{
    mBuild();
    if (HasFatalFailure())
        return;
    const tPixelImage& frame = mDraw();
    ASSERT_EQ(fContents->shelfIcons.size(), 14u);
    EXPECT_EQ(fContents->selectedTitleIndex, 2);

    // A present title's cover is the blue card, a missing one's the grey card
    // with its red mark.
    const tUIRect present = Screen(fContents->shelfIcons[0]);
    const tUIRect missing = Screen(fContents->shelfIcons[1]);
    ASSERT_GT(present.fWidth, 20);
    const tRGBValue card = Channels(
        frame.At(int(present.fLeft + present.fWidth / 8), int(present.fTop + present.fHeight / 3)));
    EXPECT_GT(card.b, card.r + 12) << Text(
        frame.At(int(present.fLeft + present.fWidth / 8), int(present.fTop + present.fHeight / 3)));
    bool red = false;
    for (long y = missing.fTop + missing.fHeight / 2; y < missing.fTop + missing.fHeight; ++y)
    {
        const tRGBValue c = Channels(frame.At(int(missing.fLeft + missing.fWidth / 2), int(y)));
        red = red || (c.r > 170 && c.g < 110 && c.b < 110);
    }
    EXPECT_TRUE(red);

    // The open title's label stands above it.
    ASSERT_NE(fContents->shelfLabel1, nullptr);
    EXPECT_EQ(fContents->shelfLabel1->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(U(fContents->shelfLabel1->mGetTextDirectly()), "Title 03");

    // The popup stands over the shelf, the panel at the top right with its
    // note part open, the list open under its box with the divider.
    const tUIRect popup = Screen(fShelf->mGetPopup());
    EXPECT_LT(popup.fTop + popup.fHeight, Screen(fShelf).fTop + 8);
    EXPECT_GT(popup.fHeight, 100);
    // The mode shown, last and disabled, keeps a bright caption.
    tUIControl* current = fContents->mGetShelfPopupButtonByRank(0);
    ASSERT_NE(current, nullptr);
    const tUIRect button = Screen(current);
    int bright = 0;
    for (long y = button.fTop; y < button.fTop + button.fHeight; ++y)
        for (long x = button.fLeft; x < button.fLeft + button.fWidth; ++x)
        {
            const tRGBValue c = Channels(frame.At(int(x), int(y)));
            bright += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(bright, 20);
    const tUIRect panel = Screen(fPanel->mGetBaseControl());
    EXPECT_EQ(panel.fLeft, kWidth - 340);
    EXPECT_GT(panel.fHeight, 150);
    EXPECT_TRUE(fList->mGetPopupVisibility());
    EXPECT_EQ(fList->mGetItemCount(), 6u);
}
