/*
 * Fills a host's icon bar with one icon per item in one of three modes (pages of the current
 * chapter, chapters of the book, or library titles) and keeps only a window of at most
 * kMaxShelfIcons icons around the reading position. mRepopulateShelf switches mode and calls
 * mRebuildIcons, which counts items with mUpdateMaxThumbnails, picks the window with mFirstIconFor
 * and builds each icon with mCreateThumbnail. mUpdateSelectedThumbnails then marks the selected
 * icons and moves the two floating labels onto them; it may rebuild the window, or defer the
 * rebuild while the shelf is hidden. Icon clicks reach mThumbnailEventHandler, which asks the host
 * to change page, chapter or book. Every live shelf sits in a static list so that one
 * control-destroyed watcher can null its pointers to labels and icons the UI deletes.
 */
#include "Source/Reader/tReaderShelf.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tPageDisplay.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <algorithm>
#include <memory>

namespace
{

// Popup buttons of the three modes, by mode.
constexpr const char* kModeButtonNames[] = {
    "ShelfPopup_LibraryButton",
    "ShelfPopup_ChaptersButton",
    "ShelfPopup_PagesButton",
};

bool IsMode(long mode)
{
    // Anything outside the library-to-pages range is rejected, including the -1 that
    // mModeForButtonValue returns for unknown values.
    return mode >= tReaderShelf::kShelfModeLibrary && mode <= tReaderShelf::kShelfModePages;
}

std::vector<tReaderShelf*>& LiveShelves()
{
    // Function-local static list of shelves constructed and not yet destroyed; the single
    // destroyed watcher walks it.
    static std::vector<tReaderShelf*> shelves;
    return shelves;
}

void TakeOffParent(tUIControl* control)
{
    // Only detaches the control from its parent; the caller still decides whether to delete it.
    if (control != nullptr && control->mGetParent() != nullptr)
        control->mGetParent()->mRemoveControl(control);
}

} // namespace

tReaderShelf::tReaderShelf(tReaderShelfHost* host) : fHost(host)
{
    // Registration pairs with the erase in the destructor, so mControlDestroyed only ever reaches
    // shelves that are alive.
    LiveShelves().push_back(this);
    tUIControl::mAddDestroyedWatcher(&tReaderShelf::mControlDestroyed);
}

tReaderShelf::~tReaderShelf()
{
    // Leaving the live list first means no destroyed notification reaches this shelf while its
    // labels are deleted. Only parentless labels are deleted; a label still inserted in an icon
    // belongs to that icon's tree.
    std::erase(LiveShelves(), this);
    for (tLabel* label : {shelfLabel1, shelfLabel2})
        if (label != nullptr && label->mGetParent() == nullptr)
            delete label;
}

void tReaderShelf::mControlDestroyed(tUIControl* control)
{
    // Static entry point for the watcher: every live shelf checks the destroyed control against
    // its own pointers.
    for (tReaderShelf* shelf : LiveShelves())
        shelf->mForgetControl(control);
}

void tReaderShelf::mForgetControl(tUIControl* control)
{
    // Each pointer field is nulled only when it matches, so a shelf untouched by the destroyed
    // control keeps its state.
    if (control == shelfLabel1)
        shelfLabel1 = nullptr;
    if (control == shelfLabel2)
        shelfLabel2 = nullptr;
    if (control == labelledIcon1)
        labelledIcon1 = nullptr;
    if (control == labelledIcon2)
        labelledIcon2 = nullptr;
    // The shelf's tree went without the shelf being cleared (a new layout).
    if (!shelfIcons.empty() &&
        std::find(shelfIcons.begin(), shelfIcons.end(), control) != shelfIcons.end())
    {
        // Once one icon is gone the whole window is stale, so all per-icon state is dropped
        // together and the next rebuild starts from index 0.
        shelfIcons.clear();
        shelfFirstIcon = 0;
        shelfTitles.clear();
        iconsWithThumbnails.clear();
    }
}

// Modes

long tReaderShelf::mModeForButtonValue(long value, long mode)
{
    // 30 steps to the next mode, wrapping from pages back to library; 31 steps back, wrapping from
    // library to pages; 32, 33 and 34 map straight to modes 0, 1 and 2. For example, 30 from
    // chapters gives pages, and 31 from chapters gives library.
    switch (value)
    {
    case 30:
        return mode >= kShelfModePages ? kShelfModeLibrary : mode + 1;
    case 31:
        return mode <= kShelfModeLibrary ? kShelfModePages : mode - 1;
    case 32:
    case 33:
    case 34:
        return value - 32;
    default:
        return -1;
    }
}

const char* tReaderShelf::mGetModePrefix(long mode)
{
    // The prefix goes before every icon name in the bar and before the label text, so chapter 3
    // reads "CH 3"; the library gets no prefix.
    switch (mode)
    {
    case kShelfModeChapters:
        return "CH ";
    case kShelfModePages:
        return "PG ";
    default:
        return "";
    }
}

tIconButton* tReaderShelf::mMakeIcon(tIconBar* shelf, long tag)
{
    // The tag is the icon's absolute item index; clicks and selection use it to find the page,
    // chapter or title.
    auto* icon = new tIconButton();
    icon->mSetVerticalAlignment(kVertAlignmentBottom);
    icon->mSetBackgroundCellCountX(1);
    icon->mSetBackgroundCellCountY(1);
    icon->mSetTag(tag);
    // With a null bar the icon still gets built but has no click route to a bar.
    if (shelf != nullptr)
        icon->fClickEvent.mAddHandler<tIconBar>(shelf, &tIconBar::mMouseClickEventHandler);
    icon->mSetShowShadow(true);
    icon->mSetOwnerBar(shelf);
    return icon;
}

void tReaderShelf::mRepopulateShelf(long mode)
{
    // An invalid mode refreshes the current one instead.
    if (!IsMode(mode))
        mode = shelfMode;
    tIconBar* shelf = fHost->mGetShelf();
    // Asking again for the mode already shown does nothing while the bar holds icons, so repeated
    // calls are cheap; an empty bar is always filled.
    if (shelf == nullptr || (mode == shelfMode && shelf->mGetNumberOfIcons() > 0))
        return;
    // The old mode's button must be read before shelfMode is overwritten, or the previous button
    // would stay disabled.
    if (tUIControl* old = mGetShelfPopupButtonByRank(shelfMode))
        old->mSetEnabled(true);
    if (tUIControl* chosen = mGetShelfPopupButtonByRank(mode))
        chosen->mSetEnabled(false);
    shelfMode = mode;
    mRearrangeShelfButtons(mode);
    shelf->mSetIconPrefix(tString(mGetModePrefix(mode)));
    // -1 makes the rebuild centre on the host's current page, chapter or title.
    mRebuildIcons(-1);
}

tUIControl* tReaderShelf::mIconOf(long index) const
{
    // Maps an absolute index to a vector slot: with shelfFirstIcon 40, index 45 is shelfIcons[5].
    return mIsIconIndex(index) ? shelfIcons[size_t(index - shelfFirstIcon)] : nullptr;
}

long tReaderShelf::mFirstIconFor(long index) const
{
    // The window starts half a window before the index and is clamped to fit. With a window of 20
    // and 100 items, index 50 starts at 40, index 5 at 0 and index 95 at 80.
    if (shelfIconCount <= kMaxShelfIcons)
        return 0;
    return std::clamp(index - kMaxShelfIcons / 2, 0L, shelfIconCount - kMaxShelfIcons);
}

void tReaderShelf::mBringUpToDate()
{
    // Acts only when mUpdateSelectedThumbnails deferred a rebuild while the shelf was hidden.
    if (!fIconsBehind || fHost->mGetShelf() == nullptr)
        return;
    std::pair<long, long> pages(-1, -1);
    fHost->mGetPagesInCenter(pages);
    // Clearing the selection lets the rebuild derive it again from the host.
    selectedShelfIndex = -1;
    mRebuildIcons(pages.first);
}

void tReaderShelf::mRebuildIcons(long around)
{
    // Expects the host's shelf to exist; callers check it first.
    tIconBar* shelf = fHost->mGetShelf();
    // Cleared up front, so a deferred rebuild counts as done even if nothing below gets built.
    fIconsBehind = false;
    const long mode = shelfMode;
    // mClearShelf empties shelfTitles and resets selectedShelfIndex, so it has to run before the
    // count below refills the titles.
    if (shelf->mGetNumberOfIcons() > 0)
        mClearShelf();

    mUpdateMaxThumbnails();
    if (around < 0)
        around = mode == kShelfModePages      ? fHost->mGetCurrentPage()
                 : mode == kShelfModeChapters ? fHost->mGetCurrentChapter()
                                              : std::max(selectedTitleIndex, 0L);
    // mFirstIconFor reads shelfIconCount, which mUpdateMaxThumbnails has just set.
    shelfFirstIcon = mFirstIconFor(around);
    const long end = std::min(shelfIconCount, shelfFirstIcon + kMaxShelfIcons);
    for (long i = shelfFirstIcon; i < end; ++i)
        mCreateThumbnail(static_cast<unsigned long>(i));
    // Still -1 after a clear or an explicit reset, so the selection follows the host's position;
    // in library mode it follows the history list.
    if (selectedShelfIndex == -1)
    {
        if (mode == kShelfModePages)
            selectedShelfIndex = fHost->mGetCurrentPage();
        else if (mode == kShelfModeChapters)
            selectedShelfIndex = fHost->mGetCurrentChapter();
        else
            selectedShelfIndex = mGetThumbnailIndexOfSelectedBook();
    }
    // Page direction 0 keeps pages in index order; any other direction shows them reversed.
    if (mode == kShelfModePages)
        shelf->mSetIconOrder(fHost->mGetPageDirection() == 0 ? kIconOrderAsAdded
                                                             : kIconOrderReversed);
    // Selection runs after all icons exist, because mIconOf can only find icons already pushed.
    mUpdateSelectedThumbnails();
    shelf->mCenterSelectedIcons(false);
}

long tReaderShelf::mUpdateMaxThumbnails()
{
    tComicBook* book = fHost->mGetBook();
    shelfTitles.clear();
    // Pages mode counts the current chapter's pages, and a negative or unknown chapter gives 0.
    if (shelfMode == kShelfModePages && book != nullptr)
    {
        const long chapter = fHost->mGetCurrentChapter();
        const tComicBookChapter* current =
            chapter >= 0 ? book->mGetChapter(static_cast<unsigned long>(chapter)) : nullptr;
        shelfIconCount = current != nullptr ? long(current->mGetNumberOfPages()) : 0;
    }
    else if (shelfMode == kShelfModeChapters && book != nullptr)
        shelfIconCount = long(book->mGetChapterCount());
    else if (shelfMode == kShelfModeLibrary && fHost->mGetLibrary() != nullptr)
    {
        // One copy per rebuild: an import may add titles meanwhile.
        fHost->mGetLibrary()->mCopyTitles(shelfTitles);
        // shelfTitles is the snapshot later lookups index into, so its order defines the library
        // icon order and tags.
        shelfIconCount = long(shelfTitles.size());
    }
    return shelfIconCount;
}

// Icons

tAutoPtr<tUIBitmapData> tReaderShelf::mTextureOf(tImage* image)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // An empty pointer tells callers to fall back to a cover.
    if (image == nullptr || graphics == nullptr)
        return tAutoPtr<tUIBitmapData>();
    // Thumbnails come from the image library, in its byte order.
    return tAutoPtr<tUIBitmapData>(graphics->mCreateTexture(image, true));
}

tAutoPtr<tUIBitmapData> tReaderShelf::mCover(bool broken)
{
    // One bitmap per kind is loaded lazily, cached in the member and shared by every icon that
    // uses it; the broken cover is for titles that are not present.
    tAutoPtr<tUIBitmapData>& cover = broken ? fBrokenCover : fDefaultCover;
    const char* path = broken ? kBrokenThumbnailImage : kDefaultThumbnailImage;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (cover.mGetPtr() == nullptr && graphics != nullptr)
    {
        tString resolved;
        tUIManager::mGetActualPath(tString(path), resolved);
        cover = tAutoPtr<tUIBitmapData>(graphics->mLoadBitmap(resolved, false));
    }
    return cover;
}

bool tReaderShelf::mPageIsHandedOver(unsigned long page) const
{
    // When the host is not loading, every page counts as handed over.
    if (!fHost->mIsLoadingPages())
        return true;
    tPageDisplay* display = fHost->mGetPageDisplay();
    if (display == nullptr)
        return false;
    // The display's page slots are read under its mutex; a page counts only once its slot is
    // filled.
    tScopedLock lock(display->mutex);
    return page < display->pages.size() && display->pages[page] != nullptr;
}

tImage* tReaderShelf::mReadPageThumbnail(unsigned long page) const
{
    tComicBook* book = fHost->mGetBook();
    const long chapter = fHost->mGetCurrentChapter();
    // Returns null for a missing book, a negative chapter or a page not yet handed over, which
    // leaves the icon showing a cover.
    if (book == nullptr || chapter < 0 || !mPageIsHandedOver(page))
        return nullptr;
    const tComicBookChapter* current = book->mGetChapter(static_cast<unsigned long>(chapter));
    return current != nullptr ? current->mGetPageThumbnail(page) : nullptr;
}

bool tReaderShelf::mIsIconIndex(long index) const
{
    // True only for indices inside the built window. A negative index fails the first test, so the
    // unsigned cast never sees it.
    return index >= shelfFirstIcon && static_cast<size_t>(index - shelfFirstIcon) < shelfIcons.size();
}

void tReaderShelf::mCreateThumbnail(unsigned long index)
{
    tIconBar* shelf = fHost->mGetShelf();
    tComicBook* book = fHost->mGetBook();
    tComicBookLibrary* library = fHost->mGetLibrary();
    if (shelf == nullptr || (book == nullptr && shelfMode != kShelfModeLibrary) ||
        (shelfMode == kShelfModeLibrary && library == nullptr))
        return;
    // The chapter is fetched in every mode but used only for pages; in chapters mode it marks
    // which chapter may still be loading.
    const long chapterIndex = fHost->mGetCurrentChapter();
    tComicBookChapter* chapter = book != nullptr && chapterIndex >= 0
                                     ? book->mGetChapter(static_cast<unsigned long>(chapterIndex))
                                     : nullptr;

    tIconButton* icon = mMakeIcon(shelf, long(index));
    // Each icon has two click handlers: the bar's, added in mMakeIcon, and the shelf's.
    icon->fClickEvent.mAddHandler<tReaderShelf>(this, &tReaderShelf::mThumbnailEventHandler);
    icon->mMarkWatched();

    tAutoPtr<tUIBitmapData> texture;
    tString name;
    tTitleData* title = nullptr;
    bool missing = false;
    if (shelfMode == kShelfModePages && chapter != nullptr)
    {
        const bool isPage = index < chapter->mGetNumberOfPages();
        const bool readable = isPage && mPageIsHandedOver(index);
        // A real thumbnail needs the page's read status to pass; otherwise the icon keeps a cover.
        if (isPage && book->mCheckReadStatus(static_cast<unsigned long>(chapterIndex), long(index)))
            texture = mTextureOf(mReadPageThumbnail(index));
        icon->mSetBookmarked(chapter->mIsBookmarked(index));
        // Until the loader hands a page over, its name is the one every page
        // starts with.
        const tComicBookPage* page = readable ? chapter->mGetPage(index) : nullptr;
        if (page != nullptr)
            name = page->mGetName();
        else if (isPage)
            name.mSetInt64u(index + 1);
    }
    else if (shelfMode == kShelfModeChapters && book != nullptr)
    {
        if (tComicBookChapter* shown = book->mGetChapter(index))
        {
            // The current chapter's own pages may still be arriving; its
            // thumbnail can be its first page's.
            const bool mayRead = long(index) != chapterIndex || mPageIsHandedOver(0);
            if (mayRead && book->mCheckReadStatus(index, -1))
                shown->mWithChapterThumbnail([&](tImage* thumbnail)
                                             { texture = mTextureOf(thumbnail); });
            name = shown->mGetTitle();
        }
    }
    else if (shelfMode == kShelfModeLibrary && library != nullptr && index < shelfTitles.size())
    {
        title = shelfTitles[index];
        name = title->mGetData(tTitleData::Comic_Title);
        // A title that is not present gets the missing mark on its name and the broken cover
        // below.
        if (tTitleData::mGetTitleState(title) != tTitleData::kTitlePresent)
        {
            missing = true;
            name.mAppendString(tString(kMissingTitleMark), -1);
        }
        tDropDownList* history = fHost->mGetHistoryDropDown();
        const tString& titleName = title->mGetData(tTitleData::Comic_Title);
        // Only the first title whose history item is the selected one becomes selectedTitleIndex,
        // and only while it is unset.
        if (selectedTitleIndex == -1 && history != nullptr &&
            history->mGetSelectedItem() != nullptr &&
            history->mGetItemGivenText(titleName) == history->mGetSelectedItem())
            selectedTitleIndex = long(index);
    }

    // iconsWithThumbnails holds only icons with a real thumbnail, never covers; the byte count and
    // mShowPageThumbnail rely on that.
    if (texture.mGetPtr() != nullptr)
    {
        icon->mSetBackground(texture);
        iconsWithThumbnails.insert(long(index));
    }
    else
        icon->mSetBackground(mCover(missing));
    icon->mSetName(name);
    shelf->mAddIcon(icon);
    // Icons are pushed in index order from shelfFirstIcon, which the subtraction in mIconOf
    // depends on.
    shelfIcons.push_back(icon);
}

void tReaderShelf::mClearShelf()
{
    // Labels live inside icons, so they come off first; that keeps them out of the icons' children
    // when the bar clears them.
    for (tLabel* label : {shelfLabel1, shelfLabel2})
        TakeOffParent(label);
    labelledIcon1 = nullptr;
    labelledIcon2 = nullptr;
    selectedShelfIndex = -1;
    shelfIcons.clear();
    shelfFirstIcon = 0;
    shelfTitles.clear();
    iconsWithThumbnails.clear();
    // The bar's icons and this shelf's vector are cleared together, so mIsIconIndex cannot return
    // an icon the bar no longer holds.
    if (tIconBar* shelf = fHost->mGetShelf())
        shelf->mClearAllIcons();
    // The covers go with the last icons that showed them.
    fDefaultCover = tAutoPtr<tUIBitmapData>();
    fBrokenCover = tAutoPtr<tUIBitmapData>();
}

uint64_t tReaderShelf::mGetHeldTextureBytes() const
{
    uint64_t held = 0;
    // Counts only icons with real thumbnails, at 4 bytes per texel; a 128 by 192 texture adds
    // 98304 bytes.
    for (long tag : iconsWithThumbnails)
        if (const tUIControl* icon = mIconOf(tag))
            if (const tUIBitmapData* texture = icon->mGetBackground())
                held += uint64_t(texture->mGetTextureWidth()) * texture->mGetTextureHeight() * 4;
    return held;
}

// Selection and labels

void tReaderShelf::mShowPageThumbnail(tUIControl* icon, long page)
{
    // Upgrades a selected page's cover to its real thumbnail once the page is available; icons
    // that already have one are skipped.
    if (fHost->mGetBook() == nullptr || iconsWithThumbnails.count(page) != 0)
        return;
    tAutoPtr<tUIBitmapData> texture =
        mTextureOf(mReadPageThumbnail(static_cast<unsigned long>(page)));
    if (texture.mGetPtr() == nullptr)
        return;
    icon->mSetBackground(texture);
    iconsWithThumbnails.insert(page);
}

// Selection follows the host's centre pages in pages mode and selectedShelfIndex in the other
// modes; labels are then moved onto the first and second selected icons.
void tReaderShelf::mUpdateSelectedThumbnails()
{
    tIconBar* shelf = fHost->mGetShelf();
    if (shelf == nullptr)
        return;
    shelf->mClearSelectedIcons();
    tUIControl* first = nullptr;
    tUIControl* second = nullptr;
    if (shelfMode == kShelfModePages)
    {
        std::pair<long, long> pages(-1, -1);
        fHost->mGetPagesInCenter(pages);
        // Icons run out a quarter of them before the reading position: they
        // are made again around it.
        if (pages.first >= 0 && !shelfIcons.empty() &&
            std::labs(mFirstIconFor(pages.first) - shelfFirstIcon) > kMaxShelfIcons / 4)
        {
            // Hidden, they are made when it shows: a key held through a long
            // book would otherwise make them all again every few pages.
            if (shelf->mGetShelfState() == tIconBar::kShelfHidden)
            {
                fIconsBehind = true;
                return;
            }
            selectedShelfIndex = -1;
            // The rebuild calls back into this method, which then finds the window in place and
            // marks the selection.
            mRebuildIcons(pages.first);
            return;
        }
        if (mIsIconIndex(pages.first))
        {
            first = mIconOf(pages.first);
            shelf->mAddSelectedIcon(first);
            mShowPageThumbnail(first, pages.first);
        }
        // A second page of -1 means only one page is centred.
        if (pages.second != -1 && mIsIconIndex(pages.second))
        {
            second = mIconOf(pages.second);
            shelf->mAddSelectedIcon(second);
            mShowPageThumbnail(second, pages.second);
        }
    }
    else if (mIsIconIndex(selectedShelfIndex))
    {
        first = mIconOf(selectedShelfIndex);
        shelf->mAddSelectedIcon(first);
    }
    shelf->mEnlargeSelectedIcons();
    mUpdateThumbnailLabels(first, second);
}

void tReaderShelf::mUpdateThumbnailLabels(tUIControl* first, tUIControl* second)
{
    auto* firstButton = dynamic_cast<tButton*>(first);
    // Labels move only when the first selection is a button and both labels exist; otherwise they
    // stay where they were.
    if (firstButton == nullptr || shelfLabel1 == nullptr || shelfLabel2 == nullptr)
        return;
    mUpdateLabel(shelfLabel1, labelledIcon1, firstButton);
    labelledIcon1 = firstButton;
    if (second == nullptr)
        shelfLabel2->mSetVisibility(kVisibilityCollapsed);
    else if (auto* secondButton = dynamic_cast<tButton*>(second))
    {
        mUpdateLabel(shelfLabel2, labelledIcon2, secondButton);
        labelledIcon2 = secondButton;
    }
}

void tReaderShelf::mUpdateLabel(tLabel* label, tButton* previous, tButton* icon)
{
    tIconBar* shelf = fHost->mGetShelf();
    if (shelf == nullptr || label == nullptr || icon == nullptr)
        return;
    // Label text is the bar's prefix plus the icon's name, such as "PG " and "12" giving "PG 12".
    tString text = shelf->mGetIconPrefix();
    text.mAppendString(icon->mGetName(), -1);
    label->mSetText(text);
    label->mSetVisibility(kVisibilityVisible);
    label->mSetTop(kDefaultIconLabelTop);
    // The label leaves its previous icon only if it is still a child there.
    if (previous != nullptr && label->mGetParent() == previous)
        previous->mRemoveControl(label);
    // Taken off any other parent on the way.
    icon->mInsertControlAt(label, 0);
}

void tReaderShelf::mMakeShelfLabels()
{
    // Both labels are replaced on every call; each starts collapsed and without a parent until
    // mUpdateLabel places it.
    for (tLabel** label : {&shelfLabel1, &shelfLabel2})
    {
        if (*label != nullptr)
        {
            // The field is cleared before the delete, so a destroyed notification for the old
            // label matches nothing.
            tLabel* old = *label;
            *label = nullptr;
            TakeOffParent(old);
            delete old;
        }
        auto* made = new tLabel();
        made->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitContent);
        made->mSetHorizontalTextAlignment(kHorzTextAlignmentCenter);
        made->mSetVisibility(kVisibilityCollapsed);
        made->mSetSkin(tString(kShelfLabelSkin));
        made->mMarkWatched();
        *label = made;
    }
    // The new labels sit on no icon yet, so the previous icons are forgotten.
    labelledIcon1 = nullptr;
    labelledIcon2 = nullptr;
}

long tReaderShelf::mGetThumbnailIndexOfSelectedBook()
{
    tDropDownList* history = fHost->mGetHistoryDropDown();
    tComicBookLibrary* library = fHost->mGetLibrary();
    // Without a history selection, a library or a history list, the index found while building
    // icons is kept.
    if (history == nullptr || history->mGetSelectedItem() == nullptr || library == nullptr)
        return selectedTitleIndex;
    // Item 0 of the history list is taken as the newest book; the title whose history item is that
    // one gives the index.
    const tUIControl* newest = history->mGetItemAt(0);
    for (size_t i = 0; i < shelfTitles.size(); ++i)
    {
        const tDropDownListItem* item =
            history->mGetItemGivenText(shelfTitles[i]->mGetData(tTitleData::Comic_Title));
        if (item != nullptr && item == newest)
            return long(i);
    }
    return selectedTitleIndex;
}

// Clicks

void tReaderShelf::mThumbnailEventHandler(void* sender, tUINotifyEventArgs*)
{
    // The sender's tag is the absolute item index. Pages mode only moves to the page; chapters
    // mode loads another chapter; library mode loads a present title. Every path ends by
    // refreshing the selection.
    auto* icon = static_cast<tUIControl*>(sender);
    if (icon == nullptr)
        return;
    const long tag = icon->mGetTag();
    tComicBook* book = fHost->mGetBook();
    if (shelfMode == kShelfModePages)
    {
        selectedShelfIndex = tag;
        const long chapterIndex = fHost->mGetCurrentChapter();
        const tComicBookChapter* chapter =
            book != nullptr && chapterIndex >= 0
                ? book->mGetChapter(static_cast<unsigned long>(chapterIndex))
                : nullptr;
        // Tags outside the chapter's pages change the selection but not the page.
        if (chapter != nullptr && tag >= 0 &&
            static_cast<unsigned long>(tag) < chapter->mGetNumberOfPages())
            fHost->mSetCurrentPage(static_cast<unsigned long>(tag), 0);
    }
    else if (shelfMode == kShelfModeChapters)
    {
        selectedShelfIndex = tag;
        if (book != nullptr && tag >= 0 &&
            static_cast<unsigned long>(tag) < book->mGetChapterCount() &&
            tag != fHost->mGetCurrentChapter())
        {
            // Clicking the current chapter only moves the selection; any other chapter waits for
            // the pending page before loading.
            fHost->mWaitForNextPageToFinishLoading();
            fHost->mLoadChapter(tag, 0);
        }
    }
    else
    {
        const auto at = std::find(shelfIcons.begin(), shelfIcons.end(), icon);
        // The title comes from the icon's position in the window plus shelfFirstIcon, which equals
        // the tag while the window is intact.
        const size_t place = size_t(at - shelfIcons.begin() + shelfFirstIcon);
        tTitleData* title = place < shelfTitles.size() ? shelfTitles[place] : nullptr;
        // Titles that are not present are neither selected nor loaded.
        if (tTitleData::mGetTitleState(title) == tTitleData::kTitlePresent)
        {
            selectedShelfIndex = tag;
            selectedTitleIndex = tag;
            tString path;
            if (tComicBookLibrary* library = fHost->mGetLibrary())
                library->mGetPathToLocalComicBook(title, path);
            // An empty path leaves the selection changed but loads nothing.
            if (!path.mIsEmpty())
                fHost->mLoadComicBook(path, false);
        }
    }
    mUpdateSelectedThumbnails();
}

// The popup

void tReaderShelf::mCreateShelfPopup()
{
    tIconBar* shelf = fHost->mGetShelf();
    if (shelf == nullptr)
        return;
    // The previous popup is detached and deleted before the new one loads; a failed load leaves
    // the shelf without a popup.
    delete shelf->mSetPopup(nullptr);
    tUIXmlSerializer serializer;
    std::unique_ptr<tUIControl> loaded(
        serializer.mLoadControlFromFile(tString(kShelfPopupXMLPath)));
    // The unique_ptr owns the loaded tree until its root proves to be a popup; any other root is
    // deleted.
    auto* popup = dynamic_cast<tPopupControl*>(loaded.get());
    if (popup == nullptr)
        return;
    // Ownership passes to the shelf only after release, so the popup is not deleted twice.
    loaded.release();
    shelf->mSetPopup(popup);
    fHost->mAttachShelfButtonEvents(popup);
    // Button events are attached before the buttons are reordered and dimmed for the current mode.
    mRearrangeShelfButtons(shelfMode);
}

tUIControl* tReaderShelf::mGetShelfPopupButtonByRank(long mode)
{
    // Modes above pages give null, and a negative mode gives an empty name and null.
    if (mode > kShelfModePages)
        return nullptr;
    const tString name(mode >= 0 ? kModeButtonNames[mode] : "");
    if (name.mIsEmpty())
        return nullptr;
    // A global name search comes first; the popup's own tree is the fallback when that finds
    // nothing.
    if (tUIManager::mGetUIManager() != nullptr)
        if (tUIControl* found = tUIManager::mFindControlByName(name))
            return found;
    tIconBar* shelf = fHost->mGetShelf();
    tPopupControl* popup = shelf != nullptr ? shelf->mGetPopup() : nullptr;
    return popup != nullptr ? popup->mFindControlByName(name) : nullptr;
}

void tReaderShelf::mRearrangeShelfButtons(long mode)
{
    tUIControl* current = mGetShelfPopupButtonByRank(mode);
    tUIControl* parent = current != nullptr ? current->mGetParent() : nullptr;
    // Without the current mode's button and its parent, nothing is rearranged.
    if (parent == nullptr)
        return;
    // Full strength for the mode shown, a quarter for the next, half for the other.
    const struct
    {
        long mode;
        unsigned long opacity;
    } order[] = {{(mode + 1) % 3, 63}, {(mode + 2) % 3, 127}, {mode, 255}};
    for (const auto& step : order)
    {
        tUIControl* button = mGetShelfPopupButtonByRank(step.mode);
        // Buttons under a different parent are neither moved nor dimmed.
        if (button == nullptr || button->mGetParent() != parent)
            continue;
        // Removing and re-adding a button moves it to the end of its parent's children, in the
        // order of the table.
        parent->mRemoveControl(button);
        parent->mAddControl(button);
        // Only buttons with fewer than two background cells get the opacity.
        if (auto* withCells = dynamic_cast<tButtonBase*>(button);
            withCells != nullptr && withCells->mGetBackgroundCellCountX() < 2)
            button->mSetOpacity(step.opacity, 0.0f);
    }
}
