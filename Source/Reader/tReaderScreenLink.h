#pragma once

// What the shelf's contents and the bookmarks panel ask of the reading
// screen, answered by the screen: its shelf, book, position and page display,
// and the loads, page changes and bookmark edits they start.

#include "Source/Reader/tBookmark.h"
#include "Source/Reader/tReaderShelf.h"

class tReaderScreen;

class tReaderScreenLink : public tReaderShelfHost, public tBookmarkHost
{
public:
    explicit tReaderScreenLink(tReaderScreen& screen) : fScreen(screen) {}

    tIconBar* mGetShelf() const override;
    tComicBook* mGetBook() const override;
    long mGetCurrentChapter() const override;
    long mGetCurrentPage() const override;
    long mGetPageDirection() const override;
    void mGetPagesInCenter(std::pair<long, long>& pages) override;
    tPageDisplay* mGetPageDisplay() const override;
    tComicBookLibrary* mGetLibrary() const override;
    tDropDownList* mGetHistoryDropDown() const override;
    bool mIsLoadingPages() const override;
    void mAttachShelfButtonEvents(tUIControl* control) override;
    bool mSetCurrentPage(unsigned long page, long direction) override;
    void mWaitForNextPageToFinishLoading() override;
    bool mLoadChapter(long chapter, long startPage) override;
    bool mLoadComicBook(const tString& path, bool force) override;

    void mJumpToBookmarkAt(long chapter, long page) override;
    void mDeleteBookmark() override;
    void mSaveBookmarkNote() override;
    void mRestoreFocusToPageArea() override;

private:
    tReaderScreen& fScreen;
};
