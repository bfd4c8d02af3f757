/*
 * Gives the shelf and bookmark tests a reader that answers each host query from public fields the
 * test sets. It turns each request into one line of text in fCalls, which the test compares and
 * clears through mTakeCalls. BookmarkEntries flattens a drop-down list into "text@tag" strings. An
 * entry that is not an item with a content label is named "divider", and a disabled entry gets "
 * off" appended.
 */
#pragma once

// A reading screen for the shelf's contents and the bookmarks panel that keeps
// its position in fields and writes down what a click or a panel button asks
// of it; the bookmark list's entries as text.

#include "Files/tests/tFilesTestSupport.h"
#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tReaderShelf.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tLabel.h"

#include <string>
#include <utility>
#include <vector>

namespace ShelfTest
{

class tFakeReader : public tReaderShelfHost, public tBookmarkHost
{
public:
    tIconBar* mGetShelf() const override { return fShelf; }
    tComicBook* mGetBook() const override { return fBook; }
    long mGetCurrentChapter() const override { return fChapter; }
    long mGetCurrentPage() const override { return fPage; }
    long mGetPageDirection() const override { return fDirection; }
    // Copies fCenter, which starts as -1,-1 until a test sets it.
    void mGetPagesInCenter(std::pair<long, long>& pages) override { pages = fCenter; }
    tPageDisplay* mGetPageDisplay() const override { return fDisplay; }
    tComicBookLibrary* mGetLibrary() const override { return fLibrary; }
    tDropDownList* mGetHistoryDropDown() const override { return fHistory; }
    bool mIsLoadingPages() const override { return fLoading; }
    // The control is only recorded, and no events are wired to it.
    void mAttachShelfButtonEvents(tUIControl* control) override { fAttached.push_back(control); }
    bool mSetCurrentPage(unsigned long page, long direction) override
    {
        fCalls.push_back("page " + std::to_string(page) + " " + std::to_string(direction));
        // Page changes always report success.
        return true;
    }
    void mWaitForNextPageToFinishLoading() override { fCalls.push_back("wait"); }
    bool mLoadChapter(long chapter, long startPage) override
    {
        fCalls.push_back("chapter " + std::to_string(chapter) + " " + std::to_string(startPage));
        return true;
    }
    bool mLoadComicBook(const tString& path, bool force) override
    {
        fCalls.push_back("open " + U(path) + (force ? " forced" : ""));
        // Opening a book always reports failure, so callers take their failure path.
        return false;
    }
    void mJumpToBookmarkAt(long chapter, long page) override
    {
        fCalls.push_back("jump " + std::to_string(chapter) + " " + std::to_string(page));
    }
    void mDeleteBookmark() override { fCalls.push_back("delete"); }
    void mSaveBookmarkNote() override { fCalls.push_back("save"); }
    void mRestoreFocusToPageArea() override { fCalls.push_back("focus"); }

    std::vector<std::string> mTakeCalls()
    {
        // Swapping leaves fCalls empty, so each take returns only the calls made since the one
        // before.
        std::vector<std::string> calls;
        calls.swap(fCalls);
        return calls;
    }

    tIconBar* fShelf = nullptr;
    tComicBook* fBook = nullptr;
    long fChapter = 0;
    long fPage = 0;
    long fDirection = 0;
    std::pair<long, long> fCenter = {-1, -1};
    tPageDisplay* fDisplay = nullptr;
    tComicBookLibrary* fLibrary = nullptr;
    tDropDownList* fHistory = nullptr;
    bool fLoading = false;
    std::vector<tUIControl*> fAttached;
    std::vector<std::string> fCalls;
};

// "text@tag" per entry, "divider@-1 off" for the divider.
inline std::vector<std::string> BookmarkEntries(const tDropDownList* list)
{
    std::vector<std::string> out;
    for (unsigned long i = 0; i < list->mGetItemCount(); ++i)
    {
        tUIControl* entry = list->mGetItemAt(long(i));
        // The cast gives null for an entry that is not a list item, and that entry is then named
        // the divider.
        auto* item = dynamic_cast<tDropDownListItem*>(entry);
        std::string text = item != nullptr && item->mGetContentLabel() != nullptr
                               ? U(item->mGetContentLabel()->mGetTextDirectly())
                               : "divider";
        text += "@" + std::to_string(entry->mGetTag());
        if (!entry->mIsEnabled())
            text += " off";
        out.push_back(text);
    }
    return out;
}

} // namespace ShelfTest
