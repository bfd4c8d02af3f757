#pragma once

#include "UserInterface/Core/UIEnums.h"
#include "UserInterface/Modals/tModalDialog.h"

class tButtonBase;
class tComicBook;
class tDropDownList;
class tEditText;
class tUIControl;
class tUINotifyEventArgs;

// What the bookmarks panel asks of the reading screen.
class tBookmarkHost
{
public:
    virtual ~tBookmarkHost() = default;
    // The open book, or null.
    virtual tComicBook* mGetBook() const = 0;
    virtual void mJumpToBookmarkAt(long chapter, long page) = 0;
    // The bookmark of the page the reader is on.
    virtual void mDeleteBookmark() = 0;
    // The panel's name and note for the page the reader is on.
    virtual void mSaveBookmarkNote() = 0;
    virtual void mRestoreFocusToPageArea() = 0;
};

// The reader's bookmark ribbon with its note panel, and the keeper of the
// reader's drop-down list of bookmarks. The panel is a dialog layout over the
// page area: a name field, a note part that folds away ("BookmarkStack"), and
// buttons to save the note, delete the bookmark and close. The list (not
// owned) holds two fixed entries, a divider when the theme has its skin, and
// one entry per bookmark in ascending tag order, which is chapter, then page:
//
//   tag -2 new bookmark, -3 export, -1 divider (disabled),
//   chapter * 65536 + page for a bookmark (pages to 65535, chapters to 32767)
//
// With the Mac layout the bookmarks come first, then the divider, the export
// entry and the new-bookmark entry; otherwise new, export, divider, bookmarks.
class tBookmark : public tModalDialog
{
public:
    static const tString kBookmarkTemplateFile;
    // Filled by the first panel made, from "Reader_NewBookmark" and
    // "Reader_ExportBookmark".
    static tString kNewItemText;
    static tString kExportText;

    static constexpr long kNewBookmarkTag = -2;
    static constexpr long kExportTag = -3;
    static constexpr long kDividerTag = -1;
    static constexpr long kMaxBookmarkPage = 65535;
    static constexpr long kMaxBookmarkChapter = 32767;
    static constexpr const char* kDividerSkin = "Reader_BookmarkListItemDivider";

    tBookmark(tBookmarkHost* reader, tUIControl* parent);
    ~tBookmark() override;

    void mOnCreated() override;

    // chapter * 65536 + page; -1 for a chapter or page outside the ranges.
    static long ConstructBookmarkTag(long chapter, long page);
    static void ExtractBookmarkIndexes(long tag, long& chapter, long& page);
    // "Ch " + chapter + " - Pg " + (page + 1).
    static void mFormatBookmarkName(unsigned long chapter, unsigned long page, tString& name);

    void mSetBookmarkDropDown(tDropDownList* list);
    tDropDownList* mGetBookmarkDropDown() const { return fBookmarkList; }
    void mAddInitialDropdownItems();
    void mAddDropDownItem(const tString& text, long tag);
    // False when the tag was listed already (a non-empty name renames it) or
    // lies outside the ranges (logged, not listed).
    bool mAddNewBookmark(long chapter, long page, const tString& name);
    bool mUpdateBookmarkName(long chapter, long page, const tString& name);
    bool mChangeDropDownItem(const tString& text, long tag);
    bool mDeleteBookmark(long chapter, long page);
    bool mRemoveDropDownItem(long tag);
    void mDeleteAllBookmarks();

    void mGetBookmarkName(tString& name) const;
    void mGetBookmarkNote(tString& note) const;
    void mSetBookmarkName(const tString& name);
    void mSetBookmarkNote(const tString& note);
    // The reader's current position, unchanged without a book.
    void mGetDefaultBookmarkName(tString& name) const;

    void mShowBookmark(bool withNoteButton);
    void mHideBookmark(bool withNoteButton);
    void mSetNoteVisibility(eVisibility visibility);
    bool mIsNoteVisible() const;
    void mExportBookmarks();

    void mBookmarkDropDownHandler(void* sender, tUINotifyEventArgs* args);
    void mDeleteButtonHandler(void* sender, tUINotifyEventArgs* args);
    void mSaveNoteButtonHandler(void* sender, tUINotifyEventArgs* args);
    void mHideNoteButtonHandler(void* sender, tUINotifyEventArgs* args);
    void mShowNoteButtonHandler(void* sender, tUINotifyEventArgs* args);
    static void mCloseButtonHandler(tModalDialog* dialog, const tString& button, void* data);

    tEditText* mGetNameField() const { return fNameField; }
    tEditText* mGetNoteField() const { return fNoteField; }
    tUIControl* mGetShowNoteButton() const { return fShowNoteButton; }

private:
    // The first entry with the tag, and its index; null when none has it.
    tUIControl* mFindEntry(long tag, unsigned long* index = nullptr) const;
    tUIControl* mFindInPanel(const char* name) const;
    void mSetShowNoteButtonVisibility(bool visible);
    void mRestoreFocus();
    // The list, the parent layout and the panel's own tree belong to the
    // reader's layouts, which may be replaced first: their pointers go then.
    void mForgetControl(tUIControl* control);
    static void mControlDestroyed(tUIControl* control);

    tBookmarkHost* fReader;
    tEditText* fNameField = nullptr;
    tEditText* fNoteField = nullptr;
    tUIControl* fShowNoteButton = nullptr;
    tDropDownList* fBookmarkList = nullptr;
};
