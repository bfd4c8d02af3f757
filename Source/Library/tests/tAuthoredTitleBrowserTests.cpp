// The title browser built from the built skin's layouts, theme and strings on
// the recording renderer: the layouts load without complaint and hold every
// control the browser and the screens derived from it look for, with the
// tags the browser reads; the theme has the skins it names.

#include "tTitleBrowserTestSupport.h"

#include "Source/Library/tPageNumberButton.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Core/tUITheme.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <string>
#include <vector>

using namespace TitleBrowserTest;

namespace
{

class tAuthoredTitleBrowserTest : public tTitleBrowserTest
{
protected:
    void SetUp() override
    {
        tTitleBrowserTest::SetUp();
        const std::string app = COMIC_READER_APP_FOLDER;
        tUIManager::mSetAssetsPath(T(app + "/Skins/Midnight"));
        gStringManager.mLoadStrings(T(app + "/Data/Strings.txt"));
        gKvdGlobals.mCreateUITheme();
        gKvdGlobals.mLoadUITheme(tString("res://UIXML/Theme.xml"));
        // As the shell's screen has it.
        fScreen->mSetTheme(gKvdGlobals.mGetUITheme());
        mSetImageSize("res://UI/TitleBrowser/page_digits.png", 130, 48);
        mSetImageSize("res://UIXML/Common/ComicDefaultCover.png", 160, 240);
    }
    void TearDown() override
    {
        tTitleBrowserTest::TearDown();
        gKvdGlobals.mClearUITheme();
    }
};

} // namespace

TEST_F(tAuthoredTitleBrowserTest, TheLayoutsLoadWithoutComplaint)
{
    for (const char* path : {tComicDisplayBase::kMainLayout, tComicDisplayBase::kPageButtonLayout})
    {
        SCOPED_TRACE(path);
        tUIXmlSerializer serializer;
        std::unique_ptr<tUIControl> control(serializer.mLoadControlFromFile(tString(path)));
        EXPECT_NE(control, nullptr);
        std::vector<std::string> log;
        for (const tString& line : serializer.mGetErrorLog())
            log.push_back(U(line));
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

TEST_F(tAuthoredTitleBrowserTest, TheMainLayoutHoldsEveryNamedControlWithItsTag)
{
    mMake();
    ASSERT_NE(fDisplay->mGetMainControl(), nullptr);
    EXPECT_EQ(U(fDisplay->mGetMainControl()->mGetName()), "DisplayBase_Stack");
    for (const char* name : {"TabStack",          "DisplayInfoText",
                             "ViewModeDropDown",  "DisplayOptionsLayout",
                             "SortBy0",           "SortBy1",
                             "SortBy2",           "SortBy3",
                             "SortBy4",           "SearchTerm",
                             "DoShowOnly",        "DisplayByStack",
                             "DisplayByAlpha",    "DisplayByReleaseDate",
                             "TitlePageButtons",  "Titles",
                             "AvailableTitles",   "ListViewContainer",
                             "ListViewScrollBox", "TitlesColumnListBox",
                             "ListViewInfo",      "Cover",
                             "InformationLayout", "Description",
                             "ListViewInfoTab",   "TunnelHistory",
                             "TunnelHistoryRoot"})
        EXPECT_NE(mFind<tUIControl>(name), nullptr) << name;
    const std::vector<std::pair<const char*, long>> tags = {
        {"NewTitlesButton", 0}, {"FullCatalogButton", 1}, {"SubscriptionAndWishListButton", 2},
        {"SortBy0", 0},         {"SortBy1", 1},           {"SortBy2", 2},
        {"SortBy3", 3},         {"SortBy4", 4},           {"DisplayByReleaseDate", 5},
        {"DisplayByAlpha", 7}};
    for (const auto& [name, tag] : tags)
    {
        auto* control = mFind<tUIControl>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->mGetTag(), tag) << name;
    }
    ASSERT_EQ(fDisplay->fTabButtons.size(), 3u);
    for (long i = 0; i < 3; ++i)
        EXPECT_EQ(fDisplay->fTabButtons[std::size_t(i)]->mGetTag(), i);
    // The parts the browser takes, with their types.
    EXPECT_NE(fDisplay->mGetTileContainer(), nullptr);
    EXPECT_NE(fDisplay->mGetColumnListBox(), nullptr);
    EXPECT_NE(fDisplay->mGetListViewInfoBox(), nullptr);
    EXPECT_NE(fDisplay->mGetSearchTextEntry(), nullptr);
    EXPECT_NE(fDisplay->mGetTunnelHistory(), nullptr);
    EXPECT_NE(fDisplay->mGetDefaultCover(), nullptr);
    EXPECT_EQ(fDisplay->mGetColumnListBox()->mGetColumnCount(), 6u);
}

TEST_F(tAuthoredTitleBrowserTest, PageButtonsFillTheirRowWithTheDigitStrip)
{
    mMake();
    tUIControl* row = fDisplay->mGetPageButtonContainer();
    ASSERT_NE(row, nullptr);
    // From the row's left of 14 to its width of 560 in steps of 32 + 4.
    EXPECT_EQ(row->mGetControlCount(), 15u);
    for (unsigned long i = 0; i < row->mGetControlCount(); ++i)
    {
        auto* button = dynamic_cast<tPageNumberButton*>(row->mGetControlAt(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(U(button->mGetName()), tComicDisplayBase::kPageButtonName);
        EXPECT_EQ(button->mGetPageNumber(), long(i) + 1);
        ASSERT_NE(button->mGetNumbersBitmap(), nullptr);
        EXPECT_EQ(button->mGetNumbersBitmap()->mGetWidth(), 130u);
    }
    mFillNumbered(23);
    fDisplay->mSwitchToNewTab(1);
    fDisplay->mSwitchToNewTab(0);
    EXPECT_EQ(fDisplay->mPageButtons(), "V*VVhhhhhhhhhhhh");
}

TEST_F(tAuthoredTitleBrowserTest, TheThemeAndTheStringsHaveWhatTheBrowserNames)
{
    tUITheme* theme = gKvdGlobals.mGetUITheme();
    ASSERT_NE(theme, nullptr);
    const std::vector<std::pair<const char*, const char*>> skins = {
        {"Label", tComicDisplayBase::kLabelCellSelectedSkin},
        {"Label", tComicDisplayBase::kLabelCellNotSelectedSkin},
        {"Label", tComicDisplayBase::kLabelCellLeftSkin},
        {"Label", tComicDisplayBase::kLabelCellCenterSkin},
        {"ImageControl", tComicDisplayBase::kImageCellSkin},
        {"Button", tComicDisplayBase::kTunnelHistoryItemSkin}};
    for (const auto& [type, name] : skins)
        EXPECT_NE(theme->mGetSkinByName(tString(type), tString(name)), nullptr) << name;

    tString issue, root;
    ASSERT_TRUE(gStringManager.mGetString(issue, tString("IssueStr")));
    ASSERT_TRUE(gStringManager.mGetString(root, tString("TunnelHistoryRoot")));
    mMake();
    EXPECT_EQ(U(tComicDisplayBase::kIssueStr), U(issue));
    EXPECT_EQ(U(mFind<tButton>("TunnelHistoryRoot")->mGetLabel()), U(root));
    EXPECT_EQ(U(mFind<tButton>("TunnelHistoryRoot")->mGetSkin()), "DisplayBase_TunnelHistoryRoot");
}

TEST_F(tAuthoredTitleBrowserTest, TheListViewPlacesTheInformationUnderTheCover)
{
    mMake();
    mFillNumbered(23);
    fDisplay->mSwitchToNewTab(0);
    tUIControl* box = fDisplay->mGetListViewInfoBox();
    tUIControl* cover = mFind<tUIControl>("Cover");
    tUIControl* information = mFind<tUIControl>("InformationLayout");
    EXPECT_EQ(cover->mGetActualHeight(true), 240);
    EXPECT_EQ(information->mGetTop(),
              cover->mGetActualTop(true) + 240 - box->mGetActualTop(true) - 10);
    mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
    mFrame();
    EXPECT_EQ(fDisplay->mRows().size(), 23u);
    // The list beside the box, within the room the box leaves.
    tUIControl* scroll = mFind<tUIControl>("ListViewScrollBox");
    EXPECT_LE(scroll->mGetActualLeft(true) + scroll->mGetActualWidth(true),
              box->mGetActualLeft(true));
    EXPECT_GT(scroll->mGetActualWidth(true), 400);
}
