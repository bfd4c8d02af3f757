#pragma once

#include "MemoryAndData/tAutoPtr.h"
#include "StringsAndText/tString.h"

#include <set>
#include <utility>
#include <vector>

class tButton;
class tComicBook;
class tIconButton;
class tComicBookLibrary;
class tDropDownList;
class tIconBar;
class tImage;
class tLabel;
class tPageDisplay;
class tTitleData;
class tUIBitmapData;
class tUIControl;
class tUINotifyEventArgs;

// What the shelf's contents ask of the reading screen: the position, the
// controls it reads and the operations a click on an icon runs.
class tReaderShelfHost
{
public:
    virtual ~tReaderShelfHost() = default;
    virtual tIconBar* mGetShelf() const = 0;
    // The open book, or null.
    virtual tComicBook* mGetBook() const = 0;
    virtual long mGetCurrentChapter() const = 0;
    virtual long mGetCurrentPage() const = 0;
    // 0 left to right, 1 right to left.
    virtual long mGetPageDirection() const = 0;
    // The page on screen, and its partner or -1.
    virtual void mGetPagesInCenter(std::pair<long, long>& pages) = 0;
    virtual tPageDisplay* mGetPageDisplay() const = 0;
    virtual tComicBookLibrary* mGetLibrary() const = 0;
    virtual tDropDownList* mGetHistoryDropDown() const = 0;
    // Pages of the current chapter are still being loaded.
    virtual bool mIsLoadingPages() const = 0;
    // Wires the popup's buttons to the screen's button handler.
    virtual void mAttachShelfButtonEvents(tUIControl* control) = 0;
    virtual bool mSetCurrentPage(unsigned long page, long direction) = 0;
    virtual void mWaitForNextPageToFinishLoading() = 0;
    virtual bool mLoadChapter(long chapter, long startPage) = 0;
    virtual bool mLoadComicBook(const tString& path, bool force) = 0;
};

// What the reader's shelf shows: the titles of the library (mode 0), the
// chapters of the open book (1) or the pages of the current chapter (2),
// one icon each, whose tag is its index. A book of thousands of pages has
// icons only around what the shelf shows: at most kMaxShelfIcons, centred on
// the selection, and moved with it once it nears either end of them. Only
// what was read shows its
// thumbnail; the rest show the default cover, and a library title whose file
// is missing the broken one. The icons on screen are selected, enlarged and
// named by two labels; the popup holds a button per mode, the current one
// last. Main thread only.
//
// Pictures: an icon owns its thumbnail's texture through its background, so
// a new background or a cleared shelf frees it; the two covers are one
// texture each, shared by every icon that shows them. A page's thumbnail and
// name are read only once the loader has handed the page over (or no load
// runs), as until then the loader may still be writing them; a chapter's
// thumbnail is read under the lock of the thread that may be swapping it.
class tReaderShelf
{
public:
    static constexpr const char* kDefaultThumbnailImage =
        "res://UIXML/Common/ComicDefaultCover.png";
    static constexpr const char* kBrokenThumbnailImage = "res://UIXML/Common/ComicBrokenCover.png";
    static constexpr const char* kShelfLabelSkin = "Reader_ShelfLabel";
    static constexpr const char* kShelfPopupXMLPath = "res://UIXML/ShelfPopup.xml";
    static constexpr const char* kMissingTitleMark = " [MISSING]";
    static constexpr long kDefaultIconLabelTop = -30;
    // The icons made at most: several shelves' widths.
    static constexpr long kMaxShelfIcons = 128;

    enum eShelfMode : long
    {
        kShelfModeLibrary = 0,
        kShelfModeChapters = 1,
        kShelfModePages = 2,
    };

    explicit tReaderShelf(tReaderShelfHost* host);
    // Deletes each label no icon holds; an icon's label goes with its tree.
    ~tReaderShelf();
    tReaderShelf(const tReaderShelf&) = delete;
    tReaderShelf& operator=(const tReaderShelf&) = delete;

    // The mode a shelf button (30 to 34) asks for: next and previous
    // wrapping, then the three modes; -1 for any other value.
    static long mModeForButtonValue(long value, long mode);
    static const char* mGetModePrefix(long mode);
    // A new icon made as the shelf's icons are (bottom-aligned, one
    // background cell, the tag, the shelf's click handler first, a shadow,
    // the shelf its owner); not added yet.
    static tIconButton* mMakeIcon(tIconBar* shelf, long tag);

    void mRepopulateShelf(long mode);
    // The icon of index (a page, chapter or title); null when it has none.
    tUIControl* mIconOf(long index) const;
    // The first index that has an icon, from which the icons run when the
    // mode wants more than kMaxShelfIcons, for an icon wanted at index.
    long mFirstIconFor(long index) const;
    void mCreateThumbnail(unsigned long index);
    long mUpdateMaxThumbnails();
    void mClearShelf();
    void mUpdateSelectedThumbnails();
    // Icons a hidden shelf left behind the reading position made again
    // around it, before it shows.
    void mBringUpToDate();
    void mUpdateThumbnailLabels(tUIControl* first, tUIControl* second);
    void mUpdateLabel(tLabel* label, tButton* previous, tButton* icon);
    long mGetThumbnailIndexOfSelectedBook();
    void mThumbnailEventHandler(void* icon, tUINotifyEventArgs* args);
    void mCreateShelfPopup();
    tUIControl* mGetShelfPopupButtonByRank(long mode);
    void mRearrangeShelfButtons(long mode);
    // The two labels made anew, each deleted first.
    void mMakeShelfLabels();
    // The bytes of the thumbnail textures the icons hold.
    uint64_t mGetHeldTextureBytes() const;

    long shelfMode = kShelfModePages;
    // The icons in index order, from the index shelfFirstIcon on.
    std::vector<tUIControl*> shelfIcons;
    long shelfFirstIcon = 0;
    std::set<long> iconsWithThumbnails;
    tLabel* shelfLabel1 = nullptr;
    tLabel* shelfLabel2 = nullptr;
    tButton* labelledIcon1 = nullptr;
    tButton* labelledIcon2 = nullptr;
    long selectedShelfIndex = -1;
    long selectedTitleIndex = -1;
    long shelfIconCount = 0;
    // The reading position moved past the icons while the shelf was hidden.
    bool fIconsBehind = false;
    // The library's titles as mode 0 was last built (the catalogue never
    // removes one), by icon index.
    std::vector<tTitleData*> shelfTitles;

private:
    // A texture of the image, owned by the pointer; empty without one.
    static tAutoPtr<tUIBitmapData> mTextureOf(tImage* image);
    // The default or the broken cover, loaded once while icons share it.
    tAutoPtr<tUIBitmapData> mCover(bool broken);
    // Whether page of the current chapter has passed from the loader.
    bool mPageIsHandedOver(unsigned long page) const;
    // The thumbnail of a read page, when it can be read.
    tImage* mReadPageThumbnail(unsigned long page) const;
    // The icon's background the texture of the page's thumbnail.
    void mShowPageThumbnail(tUIControl* icon, long page);
    bool mIsIconIndex(long index) const;
    // Steps 3 to 7 of a rebuild: the icons made anew around index (-1: the
    // reading position).
    void mRebuildIcons(long around);
    void mForgetControl(tUIControl* control);
    static void mControlDestroyed(tUIControl* control);

    tReaderShelfHost* fHost;
    tAutoPtr<tUIBitmapData> fDefaultCover;
    tAutoPtr<tUIBitmapData> fBrokenCover;
};
