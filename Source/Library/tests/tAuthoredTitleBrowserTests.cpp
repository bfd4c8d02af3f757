// The title browser built from the built skin's layouts, theme and strings on
// the recording renderer: the layouts load without complaint and hold every
// control the browser and the screens derived from it look for, with the
// tags the browser reads; the theme has the skins it names. The store's own
// layouts and skins are checked the same way.

#include "tTitleBrowserTestSupport.h"

#include "Source/Library/tPageNumberButton.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tUISkin.h"
#include "UserInterface/Core/tUITheme.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tStackLayout.h"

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
        // Gives the recording renderer sizes for these two images; the digit strip's 130 is
        // checked on every page button and the cover's 240 is the cover height the list-view test
        // expects.
        mSetImageSize("res://UI/TitleBrowser/page_digits.png", 130, 48);
        mSetImageSize("res://UIXML/Common/ComicDefaultCover.png", 160, 240);
    }
    // The theme made in SetUp is cleared after the base TearDown, so each test starts from a
    // freshly created and loaded theme.
    void TearDown() override
    {
        tTitleBrowserTest::TearDown();
        gKvdGlobals.mClearUITheme();
    }
};

} // namespace

TEST_F(tAuthoredTitleBrowserTest, TheLayoutsLoadWithoutComplaint)
{
    // Each layout gets its own serializer, so an error log names only the file under the trace.
    for (const char* path : {tComicDisplayBase::kMainLayout, tComicDisplayBase::kPageButtonLayout})
    {
        SCOPED_TRACE(path);
        tUIXmlSerializer serializer;
        std::unique_ptr<tUIControl> control(serializer.mLoadControlFromFile(tString(path)));
        EXPECT_NE(control, nullptr);
        std::vector<std::string> log;
        for (const tString& line : serializer.mGetErrorLog())
            log.push_back(U(line));
        // The message after << is only evaluated when the expectation fails, so front() is read
        // only from a non-empty log.
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

TEST_F(tAuthoredTitleBrowserTest, TheMainLayoutHoldsEveryNamedControlWithItsTag)
{
    mMake();
    ASSERT_NE(fDisplay->mGetMainControl(), nullptr);
    // The root of the main layout must carry this name, which shows the browser took the whole
    // layout and not one of its parts.
    EXPECT_EQ(U(fDisplay->mGetMainControl()->mGetName()), "DisplayBase_Stack");
    // Every name must be found anywhere under the main control; a missing one fails on its own and
    // is reported by name.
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
    // These are the tag values the browser reads from each control: 0 to 2 for the tabs, 0 to 4
    // for the sort choices, and 5 and 7 for the two display-by buttons.
    const std::vector<std::pair<const char*, long>> tags = {
        {"NewTitlesButton", 0}, {"FullCatalogButton", 1}, {"SubscriptionAndWishListButton", 2},
        {"SortBy0", 0},         {"SortBy1", 1},           {"SortBy2", 2},
        {"SortBy3", 3},         {"SortBy4", 4},           {"DisplayByReleaseDate", 5},
        {"DisplayByAlpha", 7}};
    for (const auto& [name, tag] : tags)
    {
        auto* control = mFind<tUIControl>(name);
        // ASSERT stops the test before a null control is dereferenced for its tag.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->mGetTag(), tag) << name;
    }
    // The browser's own tab list must hold three buttons, and each button's position in it must
    // equal its tag.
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
    // Six columns; the later column test shows the sixth has an empty label.
    EXPECT_EQ(fDisplay->mGetColumnListBox()->mGetColumnCount(), 6u);
}

TEST_F(tAuthoredTitleBrowserTest, PageButtonsFillTheirRowWithTheDigitStrip)
{
    mMake();
    tUIControl* row = fDisplay->mGetPageButtonContainer();
    ASSERT_NE(row, nullptr);
    // From the row's left of 14 to its width of 560 in steps of 32 + 4.
    EXPECT_EQ(row->mGetControlCount(), 15u);
    // Buttons are numbered from 1 in row order, and all of them share the one name the browser
    // looks them up by.
    for (unsigned long i = 0; i < row->mGetControlCount(); ++i)
    {
        auto* button = dynamic_cast<tPageNumberButton*>(row->mGetControlAt(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(U(button->mGetName()), tComicDisplayBase::kPageButtonName);
        EXPECT_EQ(button->mGetPageNumber(), long(i) + 1);
        ASSERT_NE(button->mGetNumbersBitmap(), nullptr);
        EXPECT_EQ(button->mGetNumbersBitmap()->mGetWidth(), 130u);
    }
    // With 23 titles, switching to another tab and back rebuilds the page buttons for tab 0; the
    // fixture's text form of the row is then compared whole.
    mFillNumbered(23);
    fDisplay->mSwitchToNewTab(1);
    fDisplay->mSwitchToNewTab(0);
    EXPECT_EQ(fDisplay->mPageButtons(), "V*VVhhhhhhhhhhhh");
}

TEST_F(tAuthoredTitleBrowserTest, TheThemeAndTheStringsHaveWhatTheBrowserNames)
{
    // Each skin the browser names is looked up by its control type and name; if either is missing
    // the lookup returns null and the name is reported.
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
    // ASSERT makes sure the strings file loaded both entries before they are compared with what
    // the browser shows.
    ASSERT_TRUE(gStringManager.mGetString(issue, tString("IssueStr")));
    ASSERT_TRUE(gStringManager.mGetString(root, tString("TunnelHistoryRoot")));
    mMake();
    // This is compared after mMake, so the constant is read once the browser has been built.
    EXPECT_EQ(U(tComicDisplayBase::kIssueStr), U(issue));
    EXPECT_EQ(U(mFind<tButton>("TunnelHistoryRoot")->mGetLabel()), U(root));
    // The root button of the tunnel history gets both its label and its skin from what is
    // authored, not from code.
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
    // The cover's height is the 240 given to the default cover image in SetUp.
    EXPECT_EQ(cover->mGetActualHeight(true), 240);
    // The information layout's top is in the box's coordinates: the cover's bottom less the box's
    // top, less 10; for example, with a cover top of 50 and a box top of 20 it is 50 + 240 - 20 -
    // 10 = 260.
    EXPECT_EQ(information->mGetTop(),
              cover->mGetActualTop(true) + 240 - box->mGetActualTop(true) - 10);
    // Item 1 of the view-mode list is the list view; the frame lays it out so that all 23 titles
    // are rows.
    mFind<tDropDownList>("ViewModeDropDown")->mSelectItem(1L);
    mFrame();
    EXPECT_EQ(fDisplay->mRows().size(), 23u);
    // The list beside the box, within the room the box leaves.
    tUIControl* scroll = mFind<tUIControl>("ListViewScrollBox");
    EXPECT_LE(scroll->mGetActualLeft(true) + scroll->mGetActualWidth(true),
              box->mGetActualLeft(true));
    // Over 400 wide shows the list takes the room beside the box rather than collapsing.
    EXPECT_GT(scroll->mGetActualWidth(true), 400);
}

// The store's layouts on the same skin: each loads without complaint and holds
// the controls the store screen looks for, of the kinds it takes them as and
// with the tags its handlers read; every skin they name is in the theme.
namespace
{

// The kinds of control a store layout entry is checked against; kAny only requires that the
// control exists.
enum class eKind
{
    kAny,
    kLabel,
    kButton,
    kToggle,
    kCheck,
    kImage,
    kStack,
    kRichText,
};

// A null control fails every kind, because dynamic_cast of null gives null, so a missing control
// always fails the check.
bool IsKind(tUIControl* control, eKind kind)
{
    switch (kind)
    {
    case eKind::kAny:
        return control != nullptr;
    case eKind::kLabel:
        return dynamic_cast<tLabel*>(control) != nullptr;
    case eKind::kButton:
        return dynamic_cast<tButton*>(control) != nullptr;
    // A check box does not count as a plain toggle even if it casts to tToggleButton, so the two
    // kinds are told apart.
    case eKind::kToggle:
        return dynamic_cast<tToggleButton*>(control) != nullptr &&
               dynamic_cast<tCheckBox*>(control) == nullptr;
    case eKind::kCheck:
        return dynamic_cast<tCheckBox*>(control) != nullptr;
    case eKind::kImage:
        return dynamic_cast<tImageControl*>(control) != nullptr;
    case eKind::kStack:
        return dynamic_cast<tStackLayout*>(control) != nullptr;
    case eKind::kRichText:
        return dynamic_cast<tRichText*>(control) != nullptr;
    }
    // Reached only for a value outside the listed kinds.
    return false;
}

// One control a store layout must hold: its name, its kind, and its tag, where -1 skips the tag
// check.
struct tNamed
{
    const char* fName;
    eKind fKind;
    long fTag; // -1: any
};

// A store layout's file and the controls that must be found in it; an empty list means the file is
// only checked to load without errors and to name no missing skins.
struct tStoreLayout
{
    const char* fPath;
    std::vector<tNamed> fControls;
};

// Built once on first call and shared by every caller as a const reference.
const std::vector<tStoreLayout>& StoreLayouts()
{
    static const std::vector<tStoreLayout> layouts = {
        {"res://UIXML/StoreScreen_FeaturedTitles.xml", {}},
        {"res://UIXML/StoreScreen_TopCenter.xml", {}},
        {"res://UIXML/StoreScreen_TopRight.xml",
         {{"HelpButton", eKind::kButton, 5},
          {"FeaturedTitlesButton", eKind::kButton, 3},
          {"CheckoutButton", eKind::kButton, 4},
          {"WishlistButton", eKind::kButton, 2}}},
        {"res://UIXML/StoreScreen_SmallTitleBox_v2.xml",
         {{"Cover", eKind::kImage, -1},
          {"Name", eKind::kLabel, -1},
          {"PublisherCode", eKind::kButton, -1},
          {"IssueNumber", eKind::kLabel, -1},
          {"TitleRating", eKind::kImage, -1},
          {"Price", eKind::kLabel, -1},
          {"AssociatedIconsStack", eKind::kStack, -1}}},
        {"res://UIXML/StoreScreen_ListViewInfoBoxButtons.xml",
         {{"BuyButton", eKind::kToggle, 0},
          {"WishlistCheckBox", eKind::kCheck, 1},
          {"PreviewButton", eKind::kButton, 2},
          {"Price", eKind::kLabel, -1},
          {"TitleRating", eKind::kImage, -1},
          {"WriterList", eKind::kLabel, -1},
          {"ArtistList", eKind::kLabel, -1}}},
        {"res://UIXML/StoreScreen_RollOverLayout.xml",
         {{"Store_ActivateButton", eKind::kButton, 5}, {"BuyButton", eKind::kToggle, 0}}},
        {"res://UIXML/StoreScreen_BigTitleBox_v2.xml",
         {{"BigTitleBox", eKind::kAny, -1},
          {"Store_CloseButton", eKind::kButton, 5},
          {"RightStack", eKind::kStack, -1},
          {"BottomStack", eKind::kStack, -1},
          {"LeftBottomStack", eKind::kStack, -1},
          {"Name", eKind::kLabel, -1},
          {"Publisher", eKind::kLabel, -1},
          {"PublisherCode", eKind::kButton, -1},
          {"IssueNumber", eKind::kLabel, -1},
          {"Cover", eKind::kImage, -1},
          {"Description", eKind::kRichText, -1},
          {"Genres", eKind::kLabel, -1},
          {"TitleRating", eKind::kImage, -1},
          {"Price", eKind::kLabel, -1},
          {"WishlistCheckBox", eKind::kCheck, 1},
          {"WriterList", eKind::kLabel, -1},
          {"ArtistList", eKind::kLabel, -1},
          {"AssociatedIconsStack", eKind::kStack, -1},
          {"BuyButton", eKind::kToggle, 0},
          {"PreviewButton", eKind::kButton, 2}}},
        {"res://UIXML/StoreScreen_PreviewWindow_v2.xml",
         {{"PreviewImage", eKind::kImage, -1},
          {"LeftPreviewButton", eKind::kButton, 3},
          {"RightPreviewButton", eKind::kButton, 4},
          {"PreviewCounter", eKind::kLabel, -1},
          {"ClosePreviewWindow", eKind::kButton, -1},
          {"TitleButtons", eKind::kAny, -1}}},
    };
    return layouts;
}

// The skins a control and its children name that the theme lacks.
void MissingSkins(tUIControl* control, tUITheme* theme, std::vector<std::string>& missing)
{
    // A control with no skin is not looked up; a named skin is checked against the theme under the
    // control's XML tag name, and the check then recurses through every child depth first.
    const tString skin = control->mGetSkin();
    if (!skin.mIsEmpty())
    {
        tString type;
        control->mGetTagNameImpl(type);
        if (theme->mGetSkinByName(type, skin) == nullptr)
            missing.push_back(U(type) + " " + U(skin));
    }
    for (unsigned long i = 0; i < control->mGetControlCount(); ++i)
        MissingSkins(control->mGetControlAt(i), theme, missing);
}

// Uses EXPECT, not ASSERT, so the control is still returned when the log has errors; the caller
// decides whether a null result stops the test.
std::unique_ptr<tUIControl> LoadQuietly(const char* path)
{
    tUIXmlSerializer serializer;
    std::unique_ptr<tUIControl> control(serializer.mLoadControlFromFile(tString(path)));
    std::vector<std::string> log;
    for (const tString& line : serializer.mGetErrorLog())
        log.push_back(U(line));
    EXPECT_TRUE(log.empty()) << log.front();
    return control;
}

} // namespace

TEST_F(tAuthoredTitleBrowserTest, TheStoreLayoutsHoldTheNamedControlsOfTheirKindsAndTheirSkins)
{
    tUITheme* theme = gKvdGlobals.mGetUITheme();
    ASSERT_NE(theme, nullptr);
    for (const tStoreLayout& layout : StoreLayouts())
    {
        SCOPED_TRACE(layout.fPath);
        std::unique_ptr<tUIControl> root = LoadQuietly(layout.fPath);
        ASSERT_NE(root, nullptr);
        for (const tNamed& named : layout.fControls)
        {
            // The root itself is compared by name first, so an entry can name the layout's root as
            // well as a control below it.
            tUIControl* control = U(root->mGetName()) == named.fName
                                      ? root.get()
                                      : root->mFindControlByName(tString(named.fName));
            EXPECT_TRUE(IsKind(control, named.fKind)) << named.fName;
            // The tag is only read when the control was found and the entry does not use -1.
            if (control != nullptr && named.fTag >= 0)
            {
                EXPECT_EQ(control->mGetTag(), named.fTag) << named.fName;
            }
        }
        std::vector<std::string> missing;
        MissingSkins(root.get(), theme, missing);
        // All skins missing from one layout are gathered first, so the first one reported comes
        // from a complete walk.
        EXPECT_TRUE(missing.empty()) << missing.front();
    }
}

TEST_F(tAuthoredTitleBrowserTest, TheStoreBoxesMeasureAsTheScreenMeasuresThem)
{
    // A tile in the proportion of the store's grid; the big box at its full
    // size although its layout starts collapsed; covers of a fixed size, which
    // the roll-over takes as its width.
    std::unique_ptr<tUIControl> tile = LoadQuietly("res://UIXML/StoreScreen_SmallTitleBox_v2.xml");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->mGetActualWidth(true), 196);
    EXPECT_EQ(tile->mGetActualHeight(true), 300);
    std::unique_ptr<tUIControl> layout = LoadQuietly("res://UIXML/StoreScreen_BigTitleBox_v2.xml");
    ASSERT_NE(layout, nullptr);
    // The layout as loaded is collapsed, yet the box inside it already measures 600 by 380.
    EXPECT_EQ(layout->mGetVisibility(), kVisibilityCollapsed);
    tUIControl* big = layout->mFindControlByName(tString("BigTitleBox"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->mGetActualWidth(true), 600);
    EXPECT_EQ(big->mGetActualHeight(true), 380);
    for (tUIControl* box : {tile.get(), big})
    {
        auto* cover = dynamic_cast<tImageControl*>(box->mFindControlByName(tString("Cover")));
        ASSERT_NE(cover, nullptr);
        // The big box is shown through its layout root because it is a child of that layout; it is
        // removed again afterwards so the next box is measured alone.
        fLayout->mAddControl(box == big ? layout.get() : box);
        mFrame();
        // After a frame the cover is still not auto-sized in width and has a positive width, so
        // its fixed size holds.
        EXPECT_EQ(cover->mGetWidthAutoSizeMode(), kAutoSizeModeNone);
        EXPECT_GT(cover->mGetActualWidth(true), 0);
        fLayout->mRemoveControl(box == big ? layout.get() : box);
    }
    // The roll-over, put onto a tile's cover and given its width as the
    // screen does, lies over the cover's foot.
    std::unique_ptr<tUIControl> roll = LoadQuietly("res://UIXML/StoreScreen_RollOverLayout.xml");
    ASSERT_NE(roll, nullptr);
    tUIControl* cover = tile->mFindControlByName(tString("Cover"));
    fLayout->mAddControl(tile.get());
    // The tile must be laid out before its cover's width is read for the roll-over.
    mFrame();
    roll->mSetWidth(static_cast<unsigned long>(cover->mGetActualWidth(true)));
    // Released so that the unique_ptr no longer deletes the roll-over once it is a child of the
    // cover.
    tUIControl* rollOver = roll.release();
    cover->mAddControl(rollOver);
    mFrame();
    tUIRect coverRect, rollRect;
    cover->mGetControlScreenRect(coverRect);
    rollOver->mGetControlScreenRect(rollRect);
    EXPECT_EQ(rollRect.fLeft, coverRect.fLeft);
    EXPECT_EQ(rollRect.fWidth, coverRect.fWidth);
    // The bottoms line up and the top lies below the cover's middle; for a cover 240 high at 0 the
    // roll-over ends at 240 and starts below 120.
    EXPECT_EQ(rollRect.fTop + rollRect.fHeight, coverRect.fTop + coverRect.fHeight);
    EXPECT_GT(rollRect.fTop, coverRect.fTop + coverRect.fHeight / 2);
    fLayout->mRemoveControl(tile.get());
    // The preview window starts collapsed, so that a window put into the
    // information box shows nothing until a preview is asked for.
    std::unique_ptr<tUIControl> preview = LoadQuietly("res://UIXML/StoreScreen_PreviewWindow_v2.xml");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->mGetVisibility(), kVisibilityCollapsed);
}

TEST_F(tAuthoredTitleBrowserTest, EachScreensListSkinNamesItsColumnsAndTheStoreHasItsRatings)
{
    mMake();
    tColumnListBox* list = fDisplay->mGetColumnListBox();
    ASSERT_NE(list, nullptr);
    // The labels are re-read on each call, so each comparison sees the current columns.
    auto labels = [&]
    {
        std::vector<std::string> out;
        for (unsigned long i = 0; i < list->mGetColumnCount(); ++i)
            out.push_back(U(list->mGetColumnButtonAt(i)->mGetLabel()));
        return out;
    };
    const std::vector<std::string> library = {"Title", "Issue", "Publisher",
                                              "Rating", "Status", ""};
    EXPECT_EQ(labels(), library);
    // The library's list skin keeps them; the store's names its own eight once
    // the layout's are cleared.
    list->mSetSkin(tString("Library_TitlesColumnListBox"));
    EXPECT_EQ(labels(), library);
    fDisplay->mSetColumnListBoxSkinWithItsColumns(tString("Store_TitlesColumnListBox"));
    EXPECT_EQ(labels(), (std::vector<std::string>{"Title", "Issue", "Publisher", "Rating", "Price",
                                                  "", "Cart", "Owned"}));
    // Its headers are taken as the layout's were: tagged with their column and
    // in the headers' skin.
    for (unsigned long i = 0; i < list->mGetColumnCount(); ++i)
    {
        tButton* header = list->mGetColumnButtonAt(i);
        EXPECT_EQ(header->mGetTag(), static_cast<long>(i));
        EXPECT_EQ(U(header->mGetSkin()), "DisplayBase_ColumnHeader");
    }
    // Set again, as a theme replaced at run time sets it, it stays eight.
    list->mApplySkin(false, nullptr);
    EXPECT_EQ(list->mGetColumnCount(), 8u);

    // The rating skins follow the prefix that the big box's rating control
    // names, in both skins; the prefix alone shows no picture.
    std::unique_ptr<tUIControl> big = LoadQuietly("res://UIXML/StoreScreen_BigTitleBox_v2.xml");
    ASSERT_NE(big, nullptr);
    tUIControl* rating = big->mFindControlByName(tString("TitleRating"));
    ASSERT_NE(rating, nullptr);
    // The big box's rating control names the prefix; the six rating skins are the prefix with each
    // rating value added.
    const std::string prefix = U(rating->mGetSkin());
    EXPECT_FALSE(prefix.empty());
    const std::string app = COMIC_READER_APP_FOLDER;
    for (const char* skin : {"Midnight", "Daylight"})
    {
        SCOPED_TRACE(skin);
        tUIManager::mSetAssetsPath(T(app + "/Skins/" + skin));
        gKvdGlobals.mLoadUITheme(tString("res://UIXML/Theme.xml"));
        tUITheme* theme = gKvdGlobals.mGetUITheme();
        ASSERT_NE(theme, nullptr);
        std::vector<std::pair<std::string, std::string>> skins = {
            {"Button", "Store_TabButton0"},
            {"Button", "Store_TabButton1"},
            {"Button", "Store_TabButton2"},
            {"Label", "Store_InfoText"},
            {"ColumnListBox", "Store_TitlesColumnListBox"},
            {"ToggleButton", "BlankSquareToggleButton"},
            {"Label", "BlankSquareLabel"},
            {"ImageControl", "Store_StatusIcon"},
            {"ImageControl", prefix}};
        // Each rating value is appended to the prefix to give the skin name that must exist.
        for (const char* value : {"E", "C-7", "C-13", "C-17", "MA", "AO"})
            skins.push_back({"ImageControl", prefix + value});
        for (const auto& [type, name] : skins)
            EXPECT_NE(theme->mGetSkinByName(T(type), T(name)), nullptr) << name;
        // Each rating's skin shows a picture of its own.
        for (const char* value : {"E", "C-7", "C-13", "C-17", "MA", "AO"})
        {
            const tUISkin* rated = theme->mGetSkinByName(tString("ImageControl"), T(prefix + value));
            ASSERT_NE(rated, nullptr) << value;
            // A rating skin passes when any of its properties is named Source.
            bool source = false;
            for (unsigned long i = 0; i < rated->mGetPropertyCount(); ++i)
                source = source || U(rated->mGetProperty(i)->mGetName()) == "Source";
            EXPECT_TRUE(source) << value;
        }
    }
}
