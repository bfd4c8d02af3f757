/*
 * Keeps one bookmark panel per reading screen and the reader's drop-down list of bookmarks in
 * step. Each entry carries a tag, and lookups and insert positions are found by scanning those
 * tags rather than by fixed indexes. The list handler fills the panel and opens it, and the
 * panel's buttons call back into the host. Every live panel is listed, so that one static
 * destroyed-control watcher can clear their pointers to the list, the parent layout and the
 * panel's own tree. mOnCreated must run once the base control exists, or no button is wired and
 * the fields stay null.
 */
#include "Source/Reader/tBookmark.h"

#include "Source/ComicBook/tComicBook.h"
#include "Source/Reader/tBookmarkExport.h"
#include "Source/Spine/tKvdGlobals.h"
#include "StringsAndText/gStrFunctions.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUITheme.h"

#include <algorithm>
#include <cstdio>
#include <vector>

const tString tBookmark::kBookmarkTemplateFile("res://UIXML/BookmarkModal.xml");
tString tBookmark::kNewItemText;
tString tBookmark::kExportText;

namespace
{

void Handled(tUINotifyEventArgs* args)
{
    if (args != nullptr)
        args->mSetHandled(true);
}

void Show(tUIControl* control, bool visible)
{
    if (control != nullptr)
        control->mSetVisibility(visible ? kVisibilityVisible : kVisibilityCollapsed);
}

// A function-local static, so the list exists before the first panel registers, whatever order
// statics start up in.
std::vector<tBookmark*>& LivePanels()
{
    static std::vector<tBookmark*> panels;
    return panels;
}

} // namespace

// kNewItemText and kExportText stay empty until the first panel is built, so the list's fixed
// entries should be added only after that.
tBookmark::tBookmark(tBookmarkHost* reader, tUIControl* parent)
    : tModalDialog(parent, kBookmarkTemplateFile, &tBookmark::mCloseButtonHandler, nullptr, nullptr,
                   nullptr),
      fReader(reader)
{
    mAddCloseButton(tString("BookmarkCloseButton"), tString(), tString());
    if (parent != nullptr)
        parent->mMarkWatched();
    LivePanels().push_back(this);
    tUIControl::mAddDestroyedWatcher(&tBookmark::mControlDestroyed);
    if (kNewItemText.mIsEmpty())
        gStringManager.mGetString(kNewItemText, tString("Reader_NewBookmark"));
    if (kExportText.mIsEmpty())
        gStringManager.mGetString(kExportText, tString("Reader_ExportBookmark"));
}

tBookmark::~tBookmark()
{
    // The list belongs to the reader's layout and may outlive the panel.
    mSetBookmarkDropDown(nullptr);
    // The panel stays in LivePanels while mDestroy tears down its tree, so mControlDestroyed still
    // reaches it and clears fBaseControl and the fields under it.
    mDestroy();
    std::erase(LivePanels(), this);
}

// A single static callback serves every panel: it hands the destroyed control to each live one,
// and each clears only the pointers that match.
void tBookmark::mControlDestroyed(tUIControl* control)
{
    for (tBookmark* panel : LivePanels())
        panel->mForgetControl(control);
}

void tBookmark::mForgetControl(tUIControl* control)
{
    if (control == fBookmarkList)
        fBookmarkList = nullptr;
    if (control == fParentLayout)
        fParentLayout = nullptr;
    // The fields and the show-note button live inside the base control's tree, so they go together
    // with it.
    if (control == fBaseControl)
    {
        fBaseControl = nullptr;
        fNameField = nullptr;
        fNoteField = nullptr;
        fShowNoteButton = nullptr;
    }
}

void tBookmark::mOnCreated()
{
    // Without a base control, no button is wired and the three field pointers stay null, which
    // turns the getters, setters and list handler into no-ops.
    if (fBaseControl == nullptr)
        return;
    const struct
    {
        const char* name;
        void (tBookmark::*handler)(void*, tUINotifyEventArgs*);
    } buttons[] = {
        {"DeleteButton", &tBookmark::mDeleteButtonHandler},
        {"SaveNoteButton", &tBookmark::mSaveNoteButtonHandler},
        {"HideNoteButton", &tBookmark::mHideNoteButtonHandler},
        {"ShowNoteButton", &tBookmark::mShowNoteButtonHandler},
    };
    // A missing control, or one that is not a button, is skipped without an error.
    for (const auto& button : buttons)
        if (auto* control = dynamic_cast<tButtonBase*>(mFindInPanel(button.name)))
            control->fClickEvent.mAddHandler<tBookmark>(this, button.handler);
    fShowNoteButton = mFindInPanel("ShowNoteButton");
    fNameField = dynamic_cast<tEditText*>(mFindInPanel("BookmarkNameEditText"));
    fNoteField = dynamic_cast<tEditText*>(mFindInPanel("BookmarkNoteEditText"));
    fBaseControl->mMarkWatched();
    fBaseControl->mSetColor(tColor(0, 0, 0, 0));
    fBaseControl->mSetEnabled(true);
    fBaseControl->mSetTopMost(false);
    mAttachToUI();
}

// Tags

long tBookmark::ConstructBookmarkTag(long chapter, long page)
{
    // An out-of-range value returns -1, the divider's tag, which callers treat as "not listable"
    // because it is negative.
    if (chapter < 0 || chapter > kMaxBookmarkChapter || page < 0 || page > kMaxBookmarkPage)
        return kDividerTag;
    // For example, chapter 3 and page 10 give 3 * 65536 + 10 = 196618.
    return chapter * (kMaxBookmarkPage + 1) + page;
}

void tBookmark::ExtractBookmarkIndexes(long tag, long& chapter, long& page)
{
    // This inverts the packing: 196618 >> 16 = 3 and 196618 & 65535 = 10.
    chapter = tag >> 16;
    page = tag & kMaxBookmarkPage;
}

void tBookmark::mFormatBookmarkName(unsigned long chapter, unsigned long page, tString& name)
{
    name = tString("Ch ");
    name.mAppendInt32u(chapter, 1, tString());
    name.mAppendString(tString(" - Pg "), -1);
    // The chapter is shown as is and the page one-based, so chapter 0, page 0 gives "Ch 0 - Pg 1".
    name.mAppendInt32u(page + 1, 1, tString());
}

// The list

void tBookmark::mSetBookmarkDropDown(tDropDownList* list)
{
    // The handler comes off the old list first, so a list that is replaced stops calling into this
    // panel.
    if (fBookmarkList != nullptr)
        fBookmarkList->fSelectedItemChangedEvent.mRemoveHandler<tBookmark>(
            this, &tBookmark::mBookmarkDropDownHandler);
    // A null list leaves fBookmarkList pointing at the old list.
    if (list == nullptr)
        return;
    fBookmarkList = list;
    list->mMarkWatched();
    list->fSelectedItemChangedEvent.mAddHandler<tBookmark>(this,
                                                           &tBookmark::mBookmarkDropDownHandler);
    // Each list set here gets the two fixed entries added again, so it should arrive empty.
    mAddInitialDropdownItems();
}

void tBookmark::mAddInitialDropdownItems()
{
    mAddDropDownItem(kNewItemText, kNewBookmarkTag);
    mAddDropDownItem(kExportText, kExportTag);
}

void tBookmark::mAddDropDownItem(const tString& text, long tag)
{
    tDropDownList* list = fBookmarkList;
    if (list == nullptr)
        return;
    const bool mac = gKvdGlobals.mIsMacLayout();
    const tUITheme* theme = gKvdGlobals.mGetUITheme();
    // A count of exactly 2 means only the fixed entries are listed, so the divider is added
    // together with the first bookmark. After mDeleteAllBookmarks it comes back with the next
    // bookmark.
    if (list->mGetItemCount() == 2 && theme != nullptr &&
        theme->mGetSkinByName(tString("ImageControl"), tString(kDividerSkin)) != nullptr)
        if (auto* divider =
                dynamic_cast<tUIControl*>(tUIManager::mCreateObject(tString("ImageControl"))))
        {
            divider->mSetSkin(tString(kDividerSkin));
            // Without the Mac layout it goes after new and export. With it, it goes at the front,
            // so the bookmarks inserted before it later end up above it.
            const unsigned long at = mac ? 0 : 2;
            list->mInsertItemAt(divider, at);
            const unsigned long count = list->mGetItemCount();
            if (count > 2)
                if (tUIControl* entry = list->mGetItemAt(long(at < count ? at : count - 1)))
                {
                    // A negative tag keeps the divider among the fixed entries for the scan below.
                    // Disabling it makes it unselectable.
                    entry->mSetTag(kDividerTag);
                    entry->mSetEnabled(false);
                }
        }

    // Bookmarks go among the bookmarks, found by their tags rather than by
    // fixed places, so that a list without its divider keeps its order too:
    // after the fixed entries, or with the Mac layout before the first of
    // them.
    const unsigned long count = list->mGetItemCount();
    unsigned long at = 0;
    // Tags are never negative for bookmarks, so this skips the fixed entries and the divider. On
    // the empty list, new goes at 0; export, tag -3, is placed after new's -2.
    if (!mac)
        while (at < count && list->mGetItemAt(long(at))->mGetTag() < 0)
            ++at;
    for (; at < count; ++at)
    {
        const long entryTag = list->mGetItemAt(long(at))->mGetTag();
        // With the Mac layout the scan stops at the first negative tag. Export (-3) lands before
        // new (-2), and a bookmark lands after any smaller tag but before the divider.
        if (entryTag > tag || (mac && entryTag < 0))
            break;
    }
    list->mInsertItemAt(text, at);
    if (tUIControl* entry = list->mGetItemAt(long(at)))
        entry->mSetTag(tag);
}

bool tBookmark::mAddNewBookmark(long chapter, long page, const tString& name)
{
    if (fBookmarkList == nullptr)
        return false;
    const long tag = ConstructBookmarkTag(chapter, page);
    // This covers only the -1 returned for an out-of-range chapter or page.
    if (tag < 0)
    {
        std::fprintf(stderr,
                     "ComicReader: no list entry for the bookmark on chapter %ld, page %ld\n",
                     chapter, page);
        return false;
    }
    // A repeat add never creates a second entry. An empty name leaves the existing text alone.
    if (mFindEntry(tag) != nullptr)
    {
        if (!name.mIsEmpty())
            mChangeDropDownItem(name, tag);
        return false;
    }
    tString text = name;
    // An empty name falls back to the "Ch x - Pg y" label.
    if (text.mIsEmpty())
        mFormatBookmarkName(static_cast<unsigned long>(chapter), static_cast<unsigned long>(page),
                            text);
    mAddDropDownItem(text, tag);
    return true;
}

bool tBookmark::mUpdateBookmarkName(long chapter, long page, const tString& name)
{
    const long tag = ConstructBookmarkTag(chapter, page);
    return tag >= 0 && mChangeDropDownItem(name, tag);
}

bool tBookmark::mChangeDropDownItem(const tString& text, long tag)
{
    auto* entry = dynamic_cast<tDropDownListItem*>(mFindEntry(tag));
    if (entry == nullptr)
        return false;
    entry->mSetText(text);
    // fBookmarkList is not null here, because mFindEntry returns null without a list.
    if (entry == fBookmarkList->mGetSelectedItem())
        fBookmarkList->mSelectItem(static_cast<tDropDownListItem*>(nullptr));
    return true;
}

bool tBookmark::mDeleteBookmark(long chapter, long page)
{
    const long tag = ConstructBookmarkTag(chapter, page);
    return tag >= 0 && mRemoveDropDownItem(tag);
}

bool tBookmark::mRemoveDropDownItem(long tag)
{
    tUIControl* entry = mFindEntry(tag);
    if (entry == nullptr)
        return false;
    if (entry == fBookmarkList->mGetSelectedItem())
        fBookmarkList->mSelectItem(static_cast<tDropDownListItem*>(nullptr));
    // The base-class removal is called by qualification, and the panel then deletes the entry
    // itself.
    fBookmarkList->tUIItemsControl::mRemoveItem(entry);
    delete entry;
    return true;
}

void tBookmark::mDeleteAllBookmarks()
{
    if (fBookmarkList == nullptr)
        return;
    // Clearing removes the fixed entries and the divider too, so the fixed two are added back. The
    // divider returns with the next bookmark added.
    fBookmarkList->mClearItems();
    mAddInitialDropdownItems();
}

tUIControl* tBookmark::mFindEntry(long tag, unsigned long* index) const
{
    if (fBookmarkList == nullptr)
        return nullptr;
    const unsigned long count = fBookmarkList->mGetItemCount();
    // This is a linear scan, and the first match wins.
    for (unsigned long i = 0; i < count; ++i)
        if (tUIControl* entry = fBookmarkList->mGetItemAt(long(i));
            entry != nullptr && entry->mGetTag() == tag)
        {
            if (index != nullptr)
                *index = i;
            return entry;
        }
    return nullptr;
}

// The fields

void tBookmark::mGetBookmarkName(tString& name) const
{
    if (fNameField != nullptr)
        name = fNameField->mGetTextAsString();
}

void tBookmark::mGetBookmarkNote(tString& note) const
{
    if (fNoteField != nullptr)
        note = fNoteField->mGetTextAsString();
}

void tBookmark::mSetBookmarkName(const tString& name)
{
    if (fNameField != nullptr)
        fNameField->mSetTextAsString(name);
}

void tBookmark::mSetBookmarkNote(const tString& note)
{
    if (fNoteField != nullptr)
        fNoteField->mSetTextAsString(note);
}

void tBookmark::mGetDefaultBookmarkName(tString& name) const
{
    const tComicBook* book = fReader != nullptr ? fReader->mGetBook() : nullptr;
    // Without a host or a book, name keeps whatever it held.
    if (book != nullptr)
        mFormatBookmarkName(book->mGetCurrentChapterIndex(), book->mGetCurrentPageIndex(), name);
}

// The panel

tUIControl* tBookmark::mFindInPanel(const char* name) const
{
    return fBaseControl != nullptr ? fBaseControl->mFindControlByName(name) : nullptr;
}

void tBookmark::mSetShowNoteButtonVisibility(bool visible)
{
    Show(fShowNoteButton, visible);
}

void tBookmark::mRestoreFocus()
{
    if (fReader != nullptr)
        fReader->mRestoreFocusToPageArea();
}

void tBookmark::mShowBookmark(bool withNoteButton)
{
    if (fBaseControl != nullptr)
    {
        fBaseControl->mSetVisibility(kVisibilityVisible);
        fBaseControl->mSetTopMost(false);
    }
    // The panel opens with its note part folded away.
    Show(mFindInPanel("BookmarkStack"), false);
    mSetShowNoteButtonVisibility(withNoteButton);
    mRestoreFocus();
}

void tBookmark::mHideBookmark(bool withNoteButton)
{
    Show(fBaseControl, false);
    mSetShowNoteButtonVisibility(withNoteButton);
    mRestoreFocus();
}

void tBookmark::mSetNoteVisibility(eVisibility visibility)
{
    if (tUIControl* note = mFindInPanel("BookmarkStack"))
        note->mSetVisibility(visibility);
    // Showing the note moves focus into it, while folding it returns keys to the page area.
    // Showing with no note field changes no focus.
    if (visibility == kVisibilityVisible && fNoteField != nullptr)
        tUIManager::mSetFocus(fNoteField);
    else if (visibility != kVisibilityVisible)
        mRestoreFocus();
}

bool tBookmark::mIsNoteVisible() const
{
    const tUIControl* note = mFindInPanel("BookmarkStack");
    // A panel without a note part counts as showing it, so mShowNoteButtonHandler then asks it to
    // collapse.
    return note == nullptr || note->mGetVisibility() == kVisibilityVisible;
}

void tBookmark::mExportBookmarks()
{
    if (fReader != nullptr)
        tBookmarkExport::mStart(fReader->mGetBook());
}

// Handlers

void tBookmark::mBookmarkDropDownHandler(void*, tUINotifyEventArgs* args)
{
    Handled(args);
    tDropDownList* list = fBookmarkList;
    // Without the note field or the show-note button, no selection does anything.
    if (list == nullptr || fNoteField == nullptr || fShowNoteButton == nullptr)
        return;
    const tDropDownListItem* entry = list->mGetSelectedItem();
    if (entry == nullptr)
        return;
    const long tag = entry->mGetTag();
    // Export clears the selection and does not open the panel.
    if (tag == kExportTag)
    {
        list->mSelectItem(static_cast<tDropDownListItem*>(nullptr));
        mExportBookmarks();
        return;
    }
    // The selection is cleared so that choosing "new" again fires again. The panel gets the
    // current position as name and an empty note.
    if (tag == kNewBookmarkTag)
    {
        tString name;
        mGetDefaultBookmarkName(name);
        mSetBookmarkName(name);
        mSetBookmarkNote(tString());
        list->mSelectItem(static_cast<tDropDownListItem*>(nullptr));
    }
    else if (tag >= 0)
    {
        // The bookmark entry stays selected. The host jumps, and the panel then opens.
        long chapter = 0, page = 0;
        ExtractBookmarkIndexes(tag, chapter, page);
        if (fReader != nullptr)
            fReader->mJumpToBookmarkAt(chapter, page);
    }
    else
        return;
    // The divider and any other negative tag return before this point. Otherwise the panel opens
    // with its note shown, and the list is hidden in its place.
    Show(fBaseControl, true);
    mSetNoteVisibility(kVisibilityVisible);
    mSetShowNoteButtonVisibility(true);
    list->mSetVisibility(kVisibilityCollapsed);
}

void tBookmark::mDeleteButtonHandler(void*, tUINotifyEventArgs* args)
{
    Handled(args);
    // The host deletes the bookmark of the current page, and the panel then closes with its
    // show-note button hidden.
    if (fReader != nullptr)
        fReader->mDeleteBookmark();
    mHideBookmark(false);
    Show(fBookmarkList, true);
}

void tBookmark::mSaveNoteButtonHandler(void*, tUINotifyEventArgs* args)
{
    Handled(args);
    if (fReader != nullptr)
        fReader->mSaveBookmarkNote();
    Show(fBookmarkList, true);
    // The note is kept: keys go back to turning pages.
    mRestoreFocus();
}

void tBookmark::mHideNoteButtonHandler(void*, tUINotifyEventArgs* args)
{
    Handled(args);
    mSetNoteVisibility(kVisibilityCollapsed);
}

void tBookmark::mShowNoteButtonHandler(void*, tUINotifyEventArgs* args)
{
    Handled(args);
    mSetNoteVisibility(mIsNoteVisible() ? kVisibilityCollapsed : kVisibilityVisible);
}

void tBookmark::mCloseButtonHandler(tModalDialog* dialog, const tString&, void*)
{
    // This is a static handler, so it finds its panel through the dialog and ignores any dialog
    // that is not a bookmark panel.
    if (auto* panel = dynamic_cast<tBookmark*>(dialog))
        panel->mHideBookmark(false);
}
