// The bookmarks panel: the tag, the list's order with and without the Mac
// layout and the divider, renaming and removing entries, the default name,
// the list's choices and the panel's buttons, and a panel without its list or
// fields.

#include "tShelfContentsTestSupport.h"

#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ShelfTest;

// Tests the bookmarks panel against a fake reader. They cover how a chapter and page pack into an
// entry's tag, the order of the drop-down list's entries under both layouts with and without a
// divider skin, adding, renaming and deleting entries, the default name, the fixed Add and Export
// entries, the panel's buttons, and a panel whose layout was never made. SetUp creates each panel
// on the fixture's layout, runs a frame and hands it a fresh list. The list is read back as
// "text@tag" strings, and what the panel asks of the reader comes back through mTakeCalls, which
// also empties the record.
struct tMark
{
    long fChapter;
    long fPage;
};

bool Shown(const tUIControl* control)
{
    // Null counts as not shown, so a part missing from the layout reads as hidden instead of
    // failing.
    return control != nullptr && control->mGetVisibility() == kVisibilityVisible;
}

class Bookmarks : public tShelfContentsTest
{
protected:
    void SetUp() override
    {
        tShelfContentsTest::SetUp();
        // The panel is created and framed before the list is made, because mNewList hands the list
        // straight to the panel.
        fPanel = std::make_unique<tBookmark>(&fReader, fLayout);
        fPanel->mCreate();
        mFrame();
        fList = mNewList();
    }
    void TearDown() override
    {
        fPanel.reset();
        tShelfContentsTest::TearDown();
    }
    // A new list beside the panel, handed to it.
    tDropDownList* mNewList()
    {
        // Placed at 330,20 beside the panel, 200 by 24. Handing it over fills it with the fixed
        // entries: Add and Export, and no divider until a bookmark exists.
        auto* list = mAdd(new tDropDownList(), 330, 20, 200, 24);
        fPanel->mSetBookmarkDropDown(list);
        return list;
    }
    tUIControl* mPart(const char* name) const
    {
        // Parts are found by name under the panel's base control; without a base control every
        // part is null.
        tUIControl* root = fPanel->mGetBaseControl();
        return root != nullptr ? root->mFindControlByName(name) : nullptr;
    }
    // A click in the middle of the panel's button.
    void mClick(const char* name)
    {
        mFrame();
        tUIControl* button = mPart(name);
        ASSERT_NE(button, nullptr) << name;
        const tUIRect rect = Screen(button);
        // A frame before the click brings the layout up to date, and a frame after it lets the
        // click be handled.
        fInput.mClick(int32_t(rect.fLeft + rect.fWidth / 2), int32_t(rect.fTop + rect.fHeight / 2));
        mFrame();
    }
    bool mPanelShown() const { return Shown(fPanel->mGetBaseControl()); }
    bool mNoteShown() const { return Shown(mPart("BookmarkStack")); }
    bool mNoteButtonShown() const { return Shown(fPanel->mGetShowNoteButton()); }
    std::string mName() const
    {
        tString name;
        fPanel->mGetBookmarkName(name);
        return U(name);
    }
    std::string mNote() const
    {
        tString note;
        fPanel->mGetBookmarkNote(note);
        return U(note);
    }
    void mMark(const std::vector<tMark>& marks)
    {
        for (const tMark& mark : marks)
            EXPECT_TRUE(fPanel->mAddNewBookmark(mark.fChapter, mark.fPage, tString()));
    }

    std::unique_ptr<tBookmark> fPanel;
    tDropDownList* fList = nullptr;
};

TEST_F(Bookmarks, TheTagHoldsTheChapterAboveSixteenBitsOfPage)
{
    struct tCase
    {
        long fChapter, fPage, fTag;
    };
    // The tag is chapter times 65536 plus page; for example, 2 and 256 give 131072 + 256 = 131328.
    // The largest pair, 32767 and 65535, gives 2147483647. A page past 65535, a chapter past
    // 32767, or any negative part gives -1.
    const tCase cases[] = {
        {0, 0, 0},
        {0, 255, 255},
        {0, 256, 256},
        {1, 0, 65536},
        {1, 3, 65539},
        {2, 256, 131328},
        {32767, 65535, 2147483647},
        {0, 65536, -1},
        {32768, 0, -1},
        {-1, 4, -1},
        {3, -1, -1},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fChapter) + "," + std::to_string(c.fPage));
        EXPECT_EQ(tBookmark::ConstructBookmarkTag(c.fChapter, c.fPage), c.fTag);
        // A tag of -1 marks a rejected pair, so there is nothing to unpack.
        if (c.fTag < 0)
            continue;
        long chapter = -1, page = -1;
        tBookmark::ExtractBookmarkIndexes(c.fTag, chapter, page);
        EXPECT_EQ(chapter, c.fChapter);
        EXPECT_EQ(page, c.fPage);
    }
}

TEST_F(Bookmarks, TheFixedEntriesTextsComeFromTheStrings)
{
    EXPECT_EQ(U(tBookmark::kNewItemText), "Add bookmark");
    EXPECT_EQ(U(tBookmark::kExportText), "Export bookmarks...");
    // No divider until there is a bookmark to divide from.
    EXPECT_EQ(BookmarkEntries(fList),
              (std::vector<std::string>{"Add bookmark@-2", "Export bookmarks...@-3"}));
}

TEST_F(Bookmarks, BookmarksListInChapterAndPageOrderBesideTheFixedEntries)
{
    struct tCase
    {
        bool fMac;
        bool fDividerSkin;
        std::vector<tMark> fMarks;
        std::vector<std::string> fEntries;
    };
    // Outside the Mac layout, Add and Export lead, then the disabled divider at tag -1, then the
    // bookmarks; the Mac layout reverses the whole list. Entry text counts pages from one while
    // the tag keeps the zero-based page, so chapter 1 page 3 reads "Ch 1 - Pg 4" at 65539.
    const tCase cases[] = {
        {false,
         true,
         {{1, 3}, {0, 10}, {1, 0}},
         {"Add bookmark@-2", "Export bookmarks...@-3", "divider@-1 off", "Ch 0 - Pg 11@10",
          "Ch 1 - Pg 1@65536", "Ch 1 - Pg 4@65539"}},
        {true,
         true,
         {{1, 3}, {0, 10}, {1, 0}},
         {"Ch 0 - Pg 11@10", "Ch 1 - Pg 1@65536", "Ch 1 - Pg 4@65539", "divider@-1 off",
          "Export bookmarks...@-3", "Add bookmark@-2"}},
        // Pages past 255 keep their chapters apart.
        {false,
         true,
         {{0, 300}, {2, 256}, {1, 0}, {1, 255}},
         {"Add bookmark@-2", "Export bookmarks...@-3", "divider@-1 off", "Ch 0 - Pg 301@300",
          "Ch 1 - Pg 1@65536", "Ch 1 - Pg 256@65791", "Ch 2 - Pg 257@131328"}},
        {true,
         true,
         {{0, 300}, {2, 256}, {1, 0}, {1, 255}},
         {"Ch 0 - Pg 301@300", "Ch 1 - Pg 1@65536", "Ch 1 - Pg 256@65791", "Ch 2 - Pg 257@131328",
          "divider@-1 off", "Export bookmarks...@-3", "Add bookmark@-2"}},
        // A theme without the divider's skin: no divider, the same order.
        {false,
         false,
         {{1, 3}, {0, 10}, {1, 0}},
         {"Add bookmark@-2", "Export bookmarks...@-3", "Ch 0 - Pg 11@10", "Ch 1 - Pg 1@65536",
          "Ch 1 - Pg 4@65539"}},
        {true,
         false,
         {{1, 3}, {0, 10}, {1, 0}},
         {"Ch 0 - Pg 11@10", "Ch 1 - Pg 1@65536", "Ch 1 - Pg 4@65539", "Export bookmarks...@-3",
          "Add bookmark@-2"}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.fMac ? "Mac" : "other") + (c.fDividerSkin ? "" : ", no skin"));
        gKvdGlobals.mSetMacLayout(c.fMac);
        // Recreating the theme leaves it without the divider's skin. It is not restored inside the
        // loop, which is why the cases with the skin come first.
        if (!c.fDividerSkin)
            gKvdGlobals.mCreateUITheme();
        // A fresh list per case, so its entries follow the layout set for that case.
        tDropDownList* list = mNewList();
        mMark(c.fMarks);
        EXPECT_EQ(BookmarkEntries(list), c.fEntries);
        // Choosing a bookmark jumps to it.
        for (const tMark& mark : c.fMarks)
        {
            const long tag = tBookmark::ConstructBookmarkTag(mark.fChapter, mark.fPage);
            // Selects whichever entry carries the bookmark's tag, and the reader is asked to jump
            // to the zero-based chapter and page.
            for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
                if (list->mGetItemAt(long(i))->mGetTag() == tag)
                    list->mSelectItem(long(i));
            EXPECT_EQ(fReader.mTakeCalls(),
                      (std::vector<std::string>{"jump " + std::to_string(mark.fChapter) + " " +
                                                std::to_string(mark.fPage)}));
        }
    }
}

TEST_F(Bookmarks, AListedPositionKeepsItsEntryAndANameRenamesIt)
{
    EXPECT_TRUE(fPanel->mAddNewBookmark(1, 2, tString()));
    // Adding a position that is already listed returns false and adds no second entry.
    EXPECT_FALSE(fPanel->mAddNewBookmark(1, 2, tString()));
    EXPECT_EQ(BookmarkEntries(fList).back(), "Ch 1 - Pg 3@65538");
    // Four entries: Add, Export, the divider and the one bookmark.
    EXPECT_EQ(fList->mGetItemCount(), 4u);

    // Index 3 is the bookmark; the jump this asks of the reader is not checked here.
    fList->mSelectItem(3L);
    // A name given for a listed position renames its entry, still returns false, and clears the
    // list's selection.
    EXPECT_FALSE(fPanel->mAddNewBookmark(1, 2, T("Splash")));
    EXPECT_EQ(BookmarkEntries(fList).back(), "Splash@65538");
    EXPECT_EQ(fList->mGetSelectedItem(), nullptr);
    // Renaming a listed position returns true.
    EXPECT_TRUE(fPanel->mUpdateBookmarkName(1, 2, T("Spread")));
    EXPECT_EQ(BookmarkEntries(fList).back(), "Spread@65538");

    // Outside the tag's ranges, or not listed: nothing changes.
    EXPECT_FALSE(fPanel->mAddNewBookmark(0, 65536, tString()));
    EXPECT_FALSE(fPanel->mAddNewBookmark(32768, 0, tString()));
    EXPECT_FALSE(fPanel->mUpdateBookmarkName(4, 4, T("None")));
    EXPECT_FALSE(fPanel->mDeleteBookmark(4, 4));
    EXPECT_FALSE(fPanel->mDeleteBookmark(0, 65536));
    EXPECT_EQ(fList->mGetItemCount(), 4u);
}

TEST_F(Bookmarks, TwoBookmarksWithOneNameAreTwoEntries)
{
    EXPECT_TRUE(fPanel->mAddNewBookmark(0, 7, T("Villain")));
    EXPECT_TRUE(fPanel->mAddNewBookmark(0, 2, T("Villain")));
    // Equal names stay apart because their tags differ; entries are ordered by tag, so page 2
    // comes before page 7.
    EXPECT_EQ(BookmarkEntries(fList),
              (std::vector<std::string>{"Add bookmark@-2", "Export bookmarks...@-3",
                                        "divider@-1 off", "Villain@2", "Villain@7"}));
}

TEST_F(Bookmarks, RemovingOneEntryOrAll)
{
    mMark({{0, 1}, {0, 2}, {3, 0}});
    // Index 4 is chapter 0 page 2, the entry that is about to be deleted; its jump call is dropped
    // on the next line.
    fList->mSelectItem(4L);
    fReader.mTakeCalls();
    // Deleting the selected entry clears the selection.
    EXPECT_TRUE(fPanel->mDeleteBookmark(0, 2));
    EXPECT_EQ(fList->mGetSelectedItem(), nullptr);
    EXPECT_EQ(BookmarkEntries(fList),
              (std::vector<std::string>{"Add bookmark@-2", "Export bookmarks...@-3",
                                        "divider@-1 off", "Ch 0 - Pg 2@1", "Ch 3 - Pg 1@196608"}));
    fPanel->mDeleteAllBookmarks();
    // The divider goes with the last bookmark.
    EXPECT_EQ(BookmarkEntries(fList),
              (std::vector<std::string>{"Add bookmark@-2", "Export bookmarks...@-3"}));
    mMark({{1, 1}});
    // The first new bookmark brings the divider back: Add, Export, divider and the entry.
    EXPECT_EQ(BookmarkEntries(fList).size(), 4u);
}

TEST_F(Bookmarks, TheDefaultNameIsTheReadersPositionWithPagesFromOne)
{
    // Without a book the name is left as it was.
    tString name = T("kept");
    // The fake reader has no book yet, so the name is left untouched.
    fPanel->mGetDefaultBookmarkName(name);
    EXPECT_EQ(U(name), "kept");

    tPictureBook book(fFolder.mPathOf("parts.cbz"), 3, 6);
    fReader.fBook = &book;
    book.mSetCurrentContext(2, 4);
    // The book's current chapter 2 and page 4 give "Ch 2 - Pg 5", and the tag is 2 times 65536
    // plus 4, which is 131076.
    fPanel->mGetDefaultBookmarkName(name);
    EXPECT_EQ(U(name), "Ch 2 - Pg 5");
    EXPECT_TRUE(fPanel->mAddNewBookmark(2, 4, tString()));
    EXPECT_EQ(BookmarkEntries(fList).back(), "Ch 2 - Pg 5@131076");
}

TEST_F(Bookmarks, TheNewEntryOpensAnEmptyNoteNamedForThePosition)
{
    tPictureBook book(fFolder.mPathOf("parts.cbz"), 3, 6);
    fReader.fBook = &book;
    book.mSetCurrentContext(2, 4);
    fPanel->mSetBookmarkName(T("old name"));
    fPanel->mSetBookmarkNote(T("old note"));
    EXPECT_FALSE(mPanelShown());

    // Index 0 is the Add entry. Choosing it replaces the old name with the default, empties the
    // note, opens the panel with its note, collapses the list, focuses the note field and asks
    // nothing of the reader.
    fList->mSelectItem(0L);
    EXPECT_EQ(mName(), "Ch 2 - Pg 5");
    EXPECT_EQ(mNote(), "");
    EXPECT_EQ(fList->mGetSelectedItem(), nullptr);
    EXPECT_TRUE(mPanelShown());
    EXPECT_TRUE(mNoteShown());
    EXPECT_TRUE(mNoteButtonShown());
    EXPECT_EQ(fList->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_TRUE(tUIManager::mHasFocus(fPanel->mGetNoteField()));
    EXPECT_TRUE(fReader.mTakeCalls().empty());
}

TEST_F(Bookmarks, TheExportEntryLeavesThePanelAsItWas)
{
    for (bool shown : {false, true})
    {
        if (shown)
            fPanel->mShowBookmark(false);
        fReader.mTakeCalls();
        const std::vector<bool> before = {mPanelShown(), mNoteShown(), mNoteButtonShown()};
        // Index 1 is Export. Choosing it clears the selection and changes no visibility, whether
        // or not the panel was open.
        fList->mSelectItem(1L);
        EXPECT_EQ(fList->mGetSelectedItem(), nullptr);
        EXPECT_EQ((std::vector<bool>{mPanelShown(), mNoteShown(), mNoteButtonShown()}), before);
        EXPECT_EQ(mPanelShown(), shown);
        EXPECT_EQ(fList->mGetVisibility(), kVisibilityVisible);
        EXPECT_TRUE(fReader.mTakeCalls().empty());
    }
}

TEST_F(Bookmarks, ThePanelsButtonsFoldTheNoteSaveDeleteAndClose)
{
    struct tStep
    {
        const char* fAction;
        std::vector<std::string> fCalls;
        bool fPanel, fNote, fNoteButton, fList;
    };
    // Each step lists the reader calls it expects and whether the panel, the note stack, the note
    // button and the list are shown. ShowNoteButton toggles the note: opening asks nothing, and
    // closing gives focus back to the page area. Delete hides the panel and the note button, while
    // the note stack keeps its own visibility.
    const tStep steps[] = {
        {"show with note button", {"focus"}, true, false, true, true},
        {"ShowNoteButton", {}, true, true, true, true},
        {"ShowNoteButton", {"focus"}, true, false, true, true},
        {"ShowNoteButton", {}, true, true, true, true},
        {"HideNoteButton", {"focus"}, true, false, true, true},
        {"ShowNoteButton", {}, true, true, true, true},
        {"SaveNoteButton", {"save", "focus"}, true, true, true, true},
        {"DeleteButton", {"delete", "focus"}, false, true, false, true},
        {"show", {"focus"}, true, false, false, true},
        {"BookmarkCloseButton", {"focus"}, false, false, false, true},
        {"hide with note button", {"focus"}, false, false, true, true},
    };
    for (const tStep& step : steps)
    {
        SCOPED_TRACE(step.fAction);
        const std::string action = step.fAction;
        if (action == "show with note button" || action == "show")
            fPanel->mShowBookmark(action != "show");
        else if (action == "hide with note button")
            fPanel->mHideBookmark(true);
        else
        {
            // The list is collapsed first, as the Add entry leaves it, and Delete shows it again.
            if (action == "DeleteButton")
                fList->mSetVisibility(kVisibilityCollapsed);
            mClick(step.fAction);
        }
        // The reader calls come in order, and each recorded call is cleared for the next step.
        EXPECT_EQ(fReader.mTakeCalls(), step.fCalls);
        EXPECT_EQ(mPanelShown(), step.fPanel);
        EXPECT_EQ(mNoteShown(), step.fNote);
        EXPECT_EQ(mNoteButtonShown(), step.fNoteButton);
        EXPECT_EQ(Shown(fList), step.fList);
    }
}

TEST_F(Bookmarks, WithoutItsListOrFieldsThePanelDoesNothing)
{
    // A panel whose layout was never made: no fields, no panel.
    tBookmark bare(&fReader, fLayout);
    tString text = T("kept");
    bare.mSetBookmarkName(T("name"));
    // Neither read finds a field to read from, so the text keeps its value.
    bare.mGetBookmarkName(text);
    bare.mGetBookmarkNote(text);
    EXPECT_EQ(U(text), "kept");
    // Without a layout the note reads as visible.
    EXPECT_TRUE(bare.mIsNoteVisible());
    EXPECT_FALSE(bare.mAddNewBookmark(0, 1, tString()));
    EXPECT_FALSE(bare.mDeleteBookmark(0, 1));
    EXPECT_FALSE(bare.mUpdateBookmarkName(0, 1, T("x")));
    bare.mDeleteAllBookmarks();
    // With a list but without the fields, a choice only clears nothing.
    tDropDownList* list = mAdd(new tDropDownList(), 330, 80, 200, 24);
    bare.mSetBookmarkDropDown(list);
    // A bare panel given a list handles the Add choice without showing anything, collapsing the
    // list or calling the reader.
    list->mSelectItem(0L);
    EXPECT_EQ(list->mGetVisibility(), kVisibilityVisible);
    EXPECT_TRUE(fReader.mTakeCalls().empty());

    // The list goes with the reader's layout before the panel.
    fLayout->mRemoveControl(fList);
    // After the list is removed from the layout and deleted, the panel's pointer reads null.
    delete fList;
    EXPECT_EQ(fPanel->mGetBookmarkDropDown(), nullptr);
    fPanel->mAddNewBookmark(0, 3, tString());
    // With no list left, there is no entry to delete.
    EXPECT_FALSE(fPanel->mDeleteBookmark(0, 3));
}

} // namespace
