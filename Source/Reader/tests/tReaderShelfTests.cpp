// What the reader's shelf shows: rebuilding by mode, the icons of pages,
// chapters and library titles with their pictures, names and marks, the
// selection with its two labels, the popup's mode buttons and the clicks.

#include "tShelfContentsTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "Image/tImage.h"
#include "Source/Reader/tPageDisplay.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tPopupControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ShelfTest;

// "cover" for a blank 160 x 240 cover, "thumb" for a thumbnail's texture
// (256 pixels high), "none" without a background.
std::string Picture(const tUIControl* icon)
{
    // No background reads as "none". The 160 x 240 check comes before the height check, so a cover
    // is never taken for a thumbnail. Any other picture that is not 256 high gives "other", which
    // no expected list holds, so an unexpected picture fails the comparison.
    const tUIBitmapData* background = icon->mGetBackground();
    if (background == nullptr)
        return "none";
    if (background->mGetWidth() == 160 && background->mGetHeight() == 240)
        return "cover";
    return background->mGetHeight() == 256 ? "thumb" : "other";
}

std::vector<std::string> Pictures(const tReaderShelf& shelf)
{
    // One entry per icon, in the order of shelfIcons, so the expected lists below are indexed by
    // icon position and not by the order on screen.
    std::vector<std::string> out;
    for (const tUIControl* icon : shelf.shelfIcons)
        out.push_back(Picture(icon));
    return out;
}

std::vector<std::string> Names(const tReaderShelf& shelf)
{
    // The icon names as the shelf set them: one-based page numbers, chapter names, or titles with
    // their mark.
    std::vector<std::string> out;
    for (const tUIControl* icon : shelf.shelfIcons)
        out.push_back(U(icon->mGetName()));
    return out;
}

// Tags of the icons in the order the stack holds them.
std::vector<long> StackTags(const tIconBar& bar)
{
    // Unlike Pictures and Names, this walks the bar's icon stack and not shelfIcons, so it shows
    // the order the bar lays the icons out in.
    std::vector<long> tags;
    tIconBar::tIconStack* stack = bar.mGetIconStack();
    for (auto it = stack->mGetControlIterator(); it != stack->mEndOfControlsIterator(); ++it)
        tags.push_back((*it)->mGetTag());
    return tags;
}

// Builds on tShelfContentsTest, which supplies fReader, fBar and fFolder. fReader records the
// calls the shelf makes, which mTakeCalls later returns.
class ReaderShelf : public tShelfContentsTest
{
protected:
    void SetUp() override
    {
        // The base is set up first because the contents are built over its fReader.
        tShelfContentsTest::SetUp();
        fContents = std::make_unique<tReaderShelf>(&fReader);
        // The labels are made before any rebuild, since the tests dereference shelfLabel1 and
        // shelfLabel2 right after the first mRepopulateShelf.
        fContents->mMakeShelfLabels();
    }
    void TearDown() override
    {
        // The contents go before the base is torn down, while the reader and the bar they point at
        // still exist.
        fContents.reset();
        tShelfContentsTest::TearDown();
    }
    // A library of titles "Title 0", ... whose local copies are there or not.
    void mLibrary(const std::vector<bool>& present)
    {
        // Each call replaces the previous library. Titles are numbered from 0, and title i has the
        // path /comics/title<i>.cbz, which the click test expects to see opened.
        fLibrary = std::make_unique<tComicBookLibrary>(T(fFolder.mPath()));
        for (size_t i = 0; i < present.size(); ++i)
        {
            auto* title = new tTitleData(T("/comics/title" + std::to_string(i) + ".cbz"),
                                         tTitleData::kTitleTypeFromPath);
            title->mAddData(tTitleData::Comic_Title, ("Title " + std::to_string(i)).c_str());
            title->mSetLocalCopyPresent(present[i]);
            fLibrary->mAddTitleToLibraryContents(title);
        }
        // The reader only points at the library; fLibrary keeps it alive until the fixture ends.
        fReader.fLibrary = fLibrary.get();
    }
    void mClick(size_t icon)
    {
        // at() throws on an index past the icons before any event is fired. The click carries no
        // key modifiers.
        tUINotifyEventArgs args(fContents->shelfIcons.at(icon), eKeyModifiers(0));
        static_cast<tButtonBase*>(fContents->shelfIcons[icon])
            ->fClickEvent.mInvoke(fContents->shelfIcons[icon], &args);
    }

    std::unique_ptr<tReaderShelf> fContents;
    std::unique_ptr<tComicBookLibrary> fLibrary;
};

TEST_F(ReaderShelf, ButtonValuesAndTheArrowsStepThroughTheModesWrapping)
{
    // One case: a button value asked from a current mode, and the mode it should give.
    struct tCase
    {
        long fValue, fMode, fExpected;
    };
    const tCase cases[] = {
        {30, 0, 1},  {30, 1, 2},  {30, 2, 0}, // next; the down arrow and key
        {31, 0, 2},  {31, 1, 0},  {31, 2, 1}, // previous; the up arrow and key
        {32, 2, 0},  {33, 0, 1},  {34, 1, 2}, // the three modes
        {29, 1, -1}, {35, 1, -1},
    };
    // 30 steps forward and 31 back, both wrapping over the three modes, so 31 from 0 gives 2. 32,
    // 33 and 34 choose 0, 1 and 2 whatever the current mode. 29 and 35 lie outside the range and
    // give -1.
    for (const tCase& c : cases)
        EXPECT_EQ(tReaderShelf::mModeForButtonValue(c.fValue, c.fMode), c.fExpected)
            << c.fValue << " from " << c.fMode;
}

TEST_F(ReaderShelf, ARebuildHappensUnlessTheModeShownHasIcons)
{
    auto book = mBook(4);
    ASSERT_NE(book, nullptr);
    // The four-page book shows 4 page icons and 1 chapter icon. The two-title library shows 2
    // title icons.
    fReader.fBook = book.get();
    mLibrary({true, true});
    struct tCase
    {
        long fShown;
        bool fPopulated;
        long fRequested;
        bool fRebuilt;
        long fModeAfter;
        size_t fIcons;
        const char* fPrefix;
    };
    // Asking again for the shown mode, or for -1 or another number outside the modes, keeps a
    // populated shelf as it is. An empty shelf is rebuilt in its shown mode even when the request
    // is outside the modes, as in 0 asked with 3. A real change of mode rebuilds with that mode's
    // icons and prefix.
    const tCase cases[] = {
        {2, true, 2, false, 2, 4, "PG "},  {2, true, 3, false, 2, 4, "PG "},
        {2, true, -1, false, 2, 4, "PG "}, {2, false, 2, true, 2, 4, "PG "},
        {2, true, 1, true, 1, 1, "CH "},   {1, true, 1, false, 1, 1, "CH "},
        {1, true, 0, true, 0, 2, ""},      {0, true, 7, false, 0, 2, ""},
        {0, false, 3, true, 0, 2, ""},     {0, true, 2, true, 2, 4, "PG "},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fShown) + (c.fPopulated ? " shown, " : " empty, ") +
                     std::to_string(c.fRequested) + " asked");
        fContents->mClearShelf();
        // A mode other than the one wanted, so the next call really builds the shelf in fShown.
        fContents->shelfMode = c.fShown == 2 ? 1 : 2;
        fContents->mRepopulateShelf(c.fShown);
        // Clearing after the build leaves fShown as the current mode but with no icons: the
        // empty-shelf case.
        if (!c.fPopulated)
            fContents->mClearShelf();
        // A copy of the icon pointers, to tell a rebuild from a kept shelf by comparing them
        // afterwards.
        const std::vector<tUIControl*> before = fContents->shelfIcons;

        fContents->mRepopulateShelf(c.fRequested);
        EXPECT_EQ(fContents->shelfMode, c.fModeAfter);
        EXPECT_EQ(fContents->shelfIcons.size(), c.fIcons);
        EXPECT_EQ(size_t(fBar->mGetNumberOfIcons()), c.fIcons);
        EXPECT_EQ(fContents->shelfIcons != before, c.fRebuilt);
        EXPECT_EQ(U(fBar->mGetIconPrefix()), c.fPrefix);
    }
}

TEST_F(ReaderShelf, OnlyPagesReadOrOnScreenShowTheirThumbnails)
{
    auto book = mBook(6);
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    // Page 4, zero-based, is on screen and so gets a thumbnail although it was never read. Its
    // name is "5", because names are one-based.
    fReader.fPage = 4;
    fReader.fCenter = {4, -1};
    fContents->mRepopulateShelf(2);
    EXPECT_EQ(Pictures(*fContents),
              (std::vector<std::string>{"cover", "cover", "cover", "cover", "thumb", "cover"}));
    EXPECT_EQ(fContents->iconsWithThumbnails, (std::set<long>{4}));
    EXPECT_EQ(Names(*fContents), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    // Read earlier: a later rebuild shows them.
    book->mSetCurrentContext(0, 1);
    book->mSetCurrentContext(0, 2);
    // The shelf is cleared first, because asking for the mode already shown with icons present
    // would not rebuild.
    fContents->mClearShelf();
    fContents->mRepopulateShelf(2);
    EXPECT_EQ(Pictures(*fContents),
              (std::vector<std::string>{"cover", "thumb", "thumb", "cover", "thumb", "cover"}));
    EXPECT_EQ(fContents->iconsWithThumbnails, (std::set<long>{1, 2, 4}));
}

TEST_F(ReaderShelf, WhileTheLoaderRunsOnlyPagesHandedOverAreRead)
{
    auto book = mBook(4);
    ASSERT_NE(book, nullptr);
    // Every page is marked as read. The loader flag below still limits thumbnails to page 2, the
    // only page handed to the display.
    for (unsigned long page = 0; page < 4; ++page)
        book->mSetCurrentContext(0, page);
    tPageDisplay display;
    display.mAddPage(book->mGetChapter(0)->mGetPage(2), 2);
    fReader.fBook = book.get();
    fReader.fDisplay = &display;
    fReader.fLoading = true;
    fContents->mRepopulateShelf(2);
    EXPECT_EQ(Pictures(*fContents), (std::vector<std::string>{"cover", "cover", "thumb", "cover"}));
    display.mClearAllImages();
}

TEST_F(ReaderShelf, BookmarkedPagesWearTheirMark)
{
    auto book = mBook(5);
    ASSERT_NE(book, nullptr);
    // Bookmarks are set by zero-based page, so icons 1 and 3 carry the mark.
    book->mSetBookmark(1, true);
    book->mSetBookmark(3, true);
    fReader.fBook = book.get();
    fContents->mRepopulateShelf(2);
    std::vector<bool> marks;
    for (tUIControl* icon : fContents->shelfIcons)
        marks.push_back(static_cast<tIconButton*>(icon)->mIsBookmarked());
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(ReaderShelf, RightToLeftRunsThePageIconsTheOtherWay)
{
    auto book = mBook(4);
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    // Direction 1 reverses the order in the stack. The tags stay page indices, so the first page's
    // icon comes last.
    fReader.fDirection = 1;
    fContents->mRepopulateShelf(2);
    EXPECT_EQ(StackTags(*fBar), (std::vector<long>{3, 2, 1, 0}));
    fReader.fDirection = 0;
    // Cleared so that the same-mode request rebuilds in the new direction.
    fContents->mClearShelf();
    fContents->mRepopulateShelf(2);
    EXPECT_EQ(StackTags(*fBar), (std::vector<long>{0, 1, 2, 3}));
}

TEST_F(ReaderShelf, AChapterShowsItsThumbnailWhenThatChapterWasRead)
{
    tPictureBook book(fFolder.mPathOf("parts.cbz"), 4);
    fReader.fBook = &book;
    fReader.fChapter = 0;
    // Chapters 1 and 3 read in an earlier run; the current one is not.
    book.mSetCurrentContext(1, 0);
    book.mSetCurrentContext(3, 2);
    fContents->mRepopulateShelf(1);
    EXPECT_EQ(Pictures(*fContents), (std::vector<std::string>{"cover", "thumb", "cover", "thumb"}));
    EXPECT_EQ(Names(*fContents),
              (std::vector<std::string>{"Part 1", "Part 2", "Part 3", "Part 4"}));
    // In chapter mode the selection is the reader's fChapter, here 0.
    EXPECT_EQ(fContents->selectedShelfIndex, 0);
    EXPECT_EQ(fBar->mGetSelectedIcons(), (std::vector<tUIControl*>{fContents->shelfIcons[0]}));
}

TEST_F(ReaderShelf, LibraryTitlesPresentMissingAndNoLibrary)
{
    // Without a library (and without a book) the library mode stays empty.
    fContents->mRepopulateShelf(0);
    EXPECT_TRUE(fContents->shelfIcons.empty());

    mLibrary({true, false, true});
    fContents->mClearShelf();
    // Any mode other than 0, so the request below counts as a change of mode.
    fContents->shelfMode = 2;
    fContents->mRepopulateShelf(0);
    EXPECT_EQ(Pictures(*fContents), (std::vector<std::string>{"cover", "cover", "cover"}));
    // A title without a local copy gets " [MISSING]" after its name and a cover picture of its
    // own.
    EXPECT_EQ(Names(*fContents),
              (std::vector<std::string>{"Title 0", "Title 1 [MISSING]", "Title 2"}));
    // The broken cover is another picture than the default one.
    EXPECT_NE(fContents->shelfIcons[1]->mGetBackground(),
              fContents->shelfIcons[0]->mGetBackground());
    EXPECT_EQ(fContents->shelfIcons[0]->mGetBackground(),
              fContents->shelfIcons[2]->mGetBackground());

    // A click on a missing title makes no call and leaves the selection at -1. A click on a
    // present title opens its path and selects its icon.
    mClick(1);
    EXPECT_TRUE(fReader.mTakeCalls().empty());
    EXPECT_EQ(fContents->selectedTitleIndex, -1);
    mClick(2);
    EXPECT_EQ(fReader.mTakeCalls(), (std::vector<std::string>{"open /comics/title2.cbz"}));
    EXPECT_EQ(fContents->selectedTitleIndex, 2);
    EXPECT_EQ(fBar->mGetSelectedIcons(), (std::vector<tUIControl*>{fContents->shelfIcons[2]}));
}

TEST_F(ReaderShelf, TheHistorysNewestBookSelectsItsTitle)
{
    mLibrary({true, true, true});
    auto* history = mAdd(new tDropDownList(), 0, 0, 200, 20);
    // Item 0 ("Title 2") is the newest and item 1 ("Title 0") the older.
    for (const char* name : {"Title 2", "Title 0"})
        history->mAddItem(tString(name));
    fReader.fHistory = history;
    // No selection: the index kept stays.
    fContents->mRepopulateShelf(0);
    EXPECT_EQ(fContents->selectedTitleIndex, -1);
    EXPECT_EQ(fContents->mGetThumbnailIndexOfSelectedBook(), -1);

    // Selecting the older item sets selectedTitleIndex to its title, 0.
    // mGetThumbnailIndexOfSelectedBook still looks up item 0 and finds title 2.
    history->mSelectItem(1L);
    fContents->mClearShelf();
    fContents->shelfMode = 2;
    fContents->mRepopulateShelf(0);
    // Made while the icons are: the selected item's title.
    EXPECT_EQ(fContents->selectedTitleIndex, 0);
    // Found again: the title of the newest item.
    EXPECT_EQ(fContents->mGetThumbnailIndexOfSelectedBook(), 2);
}

TEST_F(ReaderShelf, OneOrTwoPagesOnScreenAreEnlargedAndLabelled)
{
    auto book = mBook(6);
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    fReader.fPage = 2;
    fReader.fCenter = {2, -1};
    // Page 2 is the only page on screen, so it alone is selected, and only the first label is
    // used.
    fContents->mRepopulateShelf(2);
    tUIControl* third = fContents->shelfIcons[2];
    tUIControl* fourth = fContents->shelfIcons[3];
    EXPECT_EQ(fBar->mGetSelectedIcons(), (std::vector<tUIControl*>{third}));
    // A frame runs the layout, so the icon's size reflects the enlargement given to selected
    // icons.
    mFrame();
    EXPECT_EQ(SizeText(third), SizeText(fBar->mGetSelectedIconSize()));
    ASSERT_NE(fContents->shelfLabel1, nullptr);
    EXPECT_EQ(U(fContents->shelfLabel1->mGetText()), "PG 3");
    EXPECT_EQ(fContents->shelfLabel1->mGetParent(), third);
    EXPECT_EQ(third->mGetControlAt(0), fContents->shelfLabel1);
    EXPECT_EQ(fContents->shelfLabel1->mGetVisibility(), kVisibilityVisible);
    // The label is the icon's first child and sits at the default top. Its text is the bar's "PG "
    // prefix with the one-based page number.
    EXPECT_EQ(long(fContents->shelfLabel1->mGetTop()), tReaderShelf::kDefaultIconLabelTop);
    EXPECT_EQ(fContents->shelfLabel2->mGetVisibility(), kVisibilityCollapsed);

    // Two pages on screen (3 and 4) select two icons and move both labels. The third icon is left
    // with no children.
    fReader.fCenter = {3, 4};
    fContents->mUpdateSelectedThumbnails();
    tUIControl* fifth = fContents->shelfIcons[4];
    EXPECT_EQ(fBar->mGetSelectedIcons(), (std::vector<tUIControl*>{fourth, fifth}));
    EXPECT_EQ(U(fContents->shelfLabel1->mGetText()), "PG 4");
    EXPECT_EQ(U(fContents->shelfLabel2->mGetText()), "PG 5");
    EXPECT_EQ(fContents->shelfLabel1->mGetParent(), fourth);
    EXPECT_EQ(fContents->shelfLabel2->mGetParent(), fifth);
    EXPECT_EQ(fContents->labelledIcon1, fourth);
    EXPECT_EQ(fContents->labelledIcon2, fifth);
    EXPECT_EQ(third->mGetControlCount(), 0u);
    // The pages on screen show their pictures, unread or not.
    EXPECT_EQ(Pictures(*fContents),
              (std::vector<std::string>{"cover", "cover", "thumb", "thumb", "thumb", "cover"}));
    mFrame();
    for (tUIControl* icon : {fourth, fifth})
        EXPECT_EQ(SizeText(icon), SizeText(fBar->mGetSelectedIconSize()));
}

TEST_F(ReaderShelf, ClearingTakesTheLabelsOffAndTheScreenFreesThemOnce)
{
    auto book = mBook(3);
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    fReader.fCenter = {0, 1};
    // Pages 0 and 1 are on screen, so both labels hang on icons before the clear.
    fContents->mRepopulateShelf(2);
    ASSERT_NE(fContents->shelfLabel2->mGetParent(), nullptr);
    // Clearing detaches both labels and resets the labelled icons, the selection, the thumbnail
    // set and the bar's icons.
    fContents->mClearShelf();
    EXPECT_EQ(fContents->shelfLabel1->mGetParent(), nullptr);
    EXPECT_EQ(fContents->shelfLabel2->mGetParent(), nullptr);
    EXPECT_EQ(fContents->labelledIcon1, nullptr);
    EXPECT_EQ(fContents->selectedShelfIndex, -1);
    EXPECT_TRUE(fContents->iconsWithThumbnails.empty());
    EXPECT_EQ(fBar->mGetNumberOfIcons(), 0);

    // One label on an icon, the other on none: the shelf's tree frees the
    // first, the contents the second (the sanitizer counts both).
    fReader.fCenter = {1, -1};
    fContents->mRepopulateShelf(2);
    ASSERT_NE(fContents->shelfLabel1->mGetParent(), nullptr);
    ASSERT_EQ(fContents->shelfLabel2->mGetParent(), nullptr);
    // The contents go first, freeing the detached second label. Clearing the bar then frees the
    // first label along with its icon.
    fContents.reset();
    fBar->mClearAllIcons();

    // The other order: the icons go first, then the contents.
    fContents = std::make_unique<tReaderShelf>(&fReader);
    // Rebuilt to test the other order; shelfLabel2 again hangs on no icon, since only page 1 is on
    // screen.
    fContents->mMakeShelfLabels();
    fContents->mRepopulateShelf(2);
    // Clearing the bar's icons first leaves the contents with a null first label and no icons.
    fBar->mClearAllIcons();
    EXPECT_EQ(fContents->shelfLabel1, nullptr);
    EXPECT_TRUE(fContents->shelfIcons.empty());
    // The labels are made again so that the teardown finds the contents complete.
    fContents->mMakeShelfLabels();
}

TEST_F(ReaderShelf, ModesZeroAndOneSelectTheChosenIcon)
{
    tPictureBook book(fFolder.mPathOf("parts.cbz"), 3);
    fReader.fBook = &book;
    fReader.fChapter = 1;
    // In chapter mode the reader's chapter 1 is selected. Its label joins the "CH " prefix with
    // the chapter name.
    fContents->mRepopulateShelf(1);
    EXPECT_EQ(fBar->mGetSelectedIcons(), (std::vector<tUIControl*>{fContents->shelfIcons[1]}));
    EXPECT_EQ(U(fContents->shelfLabel1->mGetText()), "CH Part 2");

    mLibrary({true, true});
    // A stale selection set by hand. Rebuilding in a new mode resets it to -1, and with no history
    // nothing is selected.
    fContents->selectedShelfIndex = 1;
    fContents->mRepopulateShelf(0);
    // A rebuild in a new mode starts from no selection, and none is found.
    EXPECT_EQ(fContents->selectedShelfIndex, -1);
    EXPECT_TRUE(fBar->mGetSelectedIcons().empty());
    // Clicking a present title selects it and moves the first label there.
    mClick(1);
    EXPECT_EQ(fBar->mGetSelectedIcons(), (std::vector<tUIControl*>{fContents->shelfIcons[1]}));
    EXPECT_EQ(U(fContents->shelfLabel1->mGetText()), "Title 1");
}

TEST_F(ReaderShelf, ClicksShowAPageOrLoadAnotherChapter)
{
    tPictureBook book(fFolder.mPathOf("parts.cbz"), 3);
    fReader.fBook = &book;
    fReader.fChapter = 1;
    fContents->mRepopulateShelf(2);
    ASSERT_EQ(fContents->shelfIcons.size(), 3u);
    // In page mode a click asks the reader for that page, here "page 2 0", and selects the icon.
    mClick(2);
    EXPECT_EQ(fReader.mTakeCalls(), (std::vector<std::string>{"page 2 0"}));
    EXPECT_EQ(fContents->selectedShelfIndex, 2);

    fContents->mRepopulateShelf(1);
    // Clicking the current chapter asks for nothing. Another chapter makes the reader wait first
    // and then load that chapter.
    mClick(1); // the current chapter
    EXPECT_TRUE(fReader.mTakeCalls().empty());
    mClick(2);
    EXPECT_EQ(fReader.mTakeCalls(), (std::vector<std::string>{"wait", "chapter 2 0"}));
    EXPECT_EQ(fContents->selectedShelfIndex, 2);
    EXPECT_EQ(fBar->mGetSelectedIcons(), (std::vector<tUIControl*>{fContents->shelfIcons[2]}));
}

TEST_F(ReaderShelf, ThePopupPutsTheCurrentModeLastAtFullStrength)
{
    fContents->mCreateShelfPopup();
    tPopupControl* popup = fBar->mGetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(fReader.fAttached, (std::vector<tUIControl*>{popup}));
    struct tCase
    {
        long fMode;
        std::vector<std::string> fOrder;
        std::vector<unsigned long> fOpacities;
    };
    // For mode m, the order of buttons is ranks m+1, m+2, m, wrapping. The current mode's button
    // comes last at full opacity 255, after 63 and 127. Rank 0 is the library, 1 the chapters, 2
    // the pages.
    const tCase cases[] = {
        {0,
         {"ShelfPopup_ChaptersButton", "ShelfPopup_PagesButton", "ShelfPopup_LibraryButton"},
         {63, 127, 255}},
        {1,
         {"ShelfPopup_PagesButton", "ShelfPopup_LibraryButton", "ShelfPopup_ChaptersButton"},
         {63, 127, 255}},
        {2,
         {"ShelfPopup_LibraryButton", "ShelfPopup_ChaptersButton", "ShelfPopup_PagesButton"},
         {63, 127, 255}},
    };
    for (const tCase& c : cases)
    {
        fContents->mRearrangeShelfButtons(c.fMode);
        // The button of rank fMode leads to the container that holds all three mode buttons.
        tUIControl* modes = fContents->mGetShelfPopupButtonByRank(c.fMode)->mGetParent();
        ASSERT_EQ(modes->mGetControlCount(), 3u);
        std::vector<std::string> order;
        std::vector<unsigned long> opacities;
        for (unsigned long i = 0; i < 3; ++i)
        {
            order.push_back(U(modes->mGetControlAt(i)->mGetName()));
            opacities.push_back(modes->mGetControlAt(i)->mGetOpacity());
        }
        EXPECT_EQ(order, c.fOrder) << c.fMode;
        EXPECT_EQ(opacities, c.fOpacities) << c.fMode;
    }
    // Only ranks 0 to 2 have buttons; any other rank gives null.
    EXPECT_EQ(fContents->mGetShelfPopupButtonByRank(3), nullptr);
    EXPECT_EQ(fContents->mGetShelfPopupButtonByRank(-1), nullptr);

    // A rebuild disables the new mode's button and enables the old one's.
    auto book = mBook(2);
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    // The rebuild disables the button of its own mode. Rebuilding in mode 2 enables mode 1's
    // button again and disables mode 2's.
    fContents->mRepopulateShelf(1);
    EXPECT_FALSE(fContents->mGetShelfPopupButtonByRank(1)->mGetOwnEnabled());
    fContents->mRepopulateShelf(2);
    EXPECT_TRUE(fContents->mGetShelfPopupButtonByRank(1)->mGetOwnEnabled());
    EXPECT_FALSE(fContents->mGetShelfPopupButtonByRank(2)->mGetOwnEnabled());

    // Made again: the old popup goes.
    fContents->mCreateShelfPopup();
    EXPECT_NE(fBar->mGetPopup(), nullptr);
}

TEST_F(ReaderShelf, WithoutAShelfNothingHappens)
{
    auto book = mBook(2);
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    fReader.fShelf = nullptr;
    // With fShelf null, every call here is a no-op. shelfMode keeps 2, since the request for mode
    // 1 never changed it.
    fContents->mRepopulateShelf(1);
    fContents->mCreateShelfPopup();
    fContents->mUpdateSelectedThumbnails();
    fContents->mClearShelf();
    EXPECT_TRUE(fContents->shelfIcons.empty());
    EXPECT_EQ(fContents->shelfMode, 2);
    EXPECT_EQ(fBar->mGetNumberOfIcons(), 0);
}

} // namespace

TEST_F(ReaderShelf, ABookOfThousandsOfPagesHasIconsOnlyAroundThePageOnScreen)
{
    // 20,000 tiny pages, none loaded: only the icons near the reading
    // position are made, and they follow it once it nears their ends.
    ComicTest::tMembers members;
    // Numbering names from 100000 gives them all six digits, so their text order matches the page
    // order.
    const auto picture = ComicTest::PngPage(2, 3);
    for (int i = 0; i < 20000; ++i)
        members.push_back({"p" + std::to_string(100000 + i) + ".png", picture});
    const std::string path = fFolder.mPathOf("many.cbz");
    ASSERT_TRUE(ComicTest::WriteComic(path, members));
    std::unique_ptr<tComicBook> book(ComicTest::OpenBook(path));
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    constexpr long kMax = tReaderShelf::kMaxShelfIcons;
    struct tCase
    {
        long fPage;      // shown next
        long fFirstIcon; // then the first page with an icon
    };
    // The window holds kMax icons and stays put while the page is no more than kMax/2 + kMax/4
    // from its first page. One page further, it is rebuilt with the page in the middle: the first
    // icon is that page minus kMax/2, which gives kMax/4 + 1. Near the end the window is held back
    // to 20000 - kMax, so it never runs past the last page.
    const tCase cases[] = {
        {0, 0},
        {kMax / 2 + kMax / 4, 0},               // within a quarter: the same icons
        {kMax / 2 + kMax / 4 + 1, kMax / 4 + 1}, // past it: made again around the page
        {10000, 10000 - kMax / 2},
        {19999, 20000 - kMax},
    };
    fReader.fPage = 0;
    fReader.fCenter = {0, -1};
    fContents->mRepopulateShelf(2);
    for (const tCase& c : cases)
    {
        fReader.fPage = c.fPage;
        fReader.fCenter = {c.fPage, -1};
        // Updating the selection alone is what moves the window here; no explicit rebuild is
        // called.
        fContents->mUpdateSelectedThumbnails();
        EXPECT_EQ(fContents->shelfFirstIcon, c.fFirstIcon) << c.fPage;
        EXPECT_EQ(long(fContents->shelfIcons.size()), kMax) << c.fPage;
        EXPECT_EQ(fReader.fShelf->mGetNumberOfIcons(), kMax) << c.fPage;
        ASSERT_NE(fContents->mIconOf(c.fPage), nullptr) << c.fPage;
        EXPECT_EQ(fContents->mIconOf(c.fPage)->mGetTag(), c.fPage);
        EXPECT_TRUE(fReader.fShelf->mIsSelectedIcon(fContents->mIconOf(c.fPage))) << c.fPage;
        // mIconOf returns null for pages just outside the window on either side.
        EXPECT_EQ(fContents->mIconOf(c.fFirstIcon - 1), nullptr);
        EXPECT_EQ(fContents->mIconOf(c.fFirstIcon + kMax), nullptr);
    }
}

TEST_F(ReaderShelf, AHiddenShelfMakesItsIconsAgainOnlyWhenItShows)
{
    ComicTest::tMembers members;
    const auto picture = ComicTest::PngPage(2, 3);
    for (int i = 0; i < 1000; ++i)
        members.push_back({"p" + std::to_string(100000 + i) + ".png", picture});
    const std::string path = fFolder.mPathOf("hidden.cbz");
    ASSERT_TRUE(ComicTest::WriteComic(path, members));
    std::unique_ptr<tComicBook> book(ComicTest::OpenBook(path));
    ASSERT_NE(book, nullptr);
    fReader.fBook = book.get();
    constexpr long kMax = tReaderShelf::kMaxShelfIcons;
    fReader.fPage = 0;
    fReader.fCenter = {0, -1};
    fContents->mRepopulateShelf(2);
    // Once the shelf is marked hidden, selection updates leave the icons where they were.
    fReader.fShelf->mMarkHidden();
    // Read far past the icons while the shelf is hidden: they stay.
    for (long page : {kMax, 2 * kMax, 500L})
    {
        fReader.fPage = page;
        fReader.fCenter = {page, -1};
        fContents->mUpdateSelectedThumbnails();
        EXPECT_EQ(fContents->shelfFirstIcon, 0) << page;
        EXPECT_EQ(fContents->mIconOf(page), nullptr) << page;
    }
    // Shown, it shows the icons around the page, the page's selected.
    fContents->mBringUpToDate();
    EXPECT_EQ(fContents->shelfFirstIcon, 500 - kMax / 2);
    ASSERT_NE(fContents->mIconOf(500), nullptr);
    EXPECT_TRUE(fReader.fShelf->mIsSelectedIcon(fContents->mIconOf(500)));
    const long first = fContents->shelfFirstIcon;
    fContents->mBringUpToDate();
    EXPECT_EQ(fContents->shelfFirstIcon, first) << "up to date: nothing made again";
}
