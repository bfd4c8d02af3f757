#pragma once

// tCheckoutWindow: the window in which the user looks over the cart and the
// wish list and places the order. Two tabs share one column list box whose
// rows (tCheckoutListBoxRow) show one title each; cart rows carry a purchase
// type and a price and the cart tab its totals, the wish-list tab the details
// of the selected title. Placing the order hands each cart title to the
// download manager, empties the cart and says how many downloads began.
//
// The lists are the globals' cart and wish list; the store screen changes
// them and tells the window, which refills its rows at its next update (the
// shell updates it while it shows). The store screen links itself to the
// window; without it nothing is listed, moved, removed or ordered.
//
// Main thread only. The shell makes the one window and deletes it.

#include "StringsAndText/tString.h"
#include "UserInterface/Modals/tModalDialog.h"

#include <cstdint>
#include <map>
#include <vector>

class tButton;
class tCheckBox;
class tColumnListBox;
class tColumnListBoxRow;
class tDropDownList;
class tImageControl;
class tLabel;
class tRadioButton;
class tStoreScreen;
class tTitleData;
class tUIBitmapData;
class tUIControl;
class tUINotifyEventArgs;

// The list box's columns.
enum eCartInfo : int32_t
{
    kCartInfoTitle = 0,
    kCartInfoRating = 1,
    kCartInfoPublisher = 2,
    kCartInfoPurchaseType = 3,
    kCartInfoPrice = 4,
};

// Each column's header text, built on first use and never changed.
const std::map<eCartInfo, tString>& gCartInfo();

enum eCheckoutTab : int32_t
{
    kCheckoutTabNone = -1,
    kCheckoutTabCart = 0,
    kCheckoutTabWishlist = 1,
};

// One row of the list: its row control (owned) with the controls found in
// it, and the title it shows (an entry of the cart or wish list, not owned;
// null for an empty row).
class tCheckoutListBoxRow
{
public:
    static const char* const kLayoutFile;

    tCheckoutListBoxRow();
    virtual ~tCheckoutListBoxRow();
    tCheckoutListBoxRow(const tCheckoutListBoxRow&) = delete;
    tCheckoutListBoxRow& operator=(const tCheckoutListBoxRow&) = delete;

    // Shows the title, or empties the row for null. A title's type list is
    // filled anew, so its purchase type goes back to the first.
    void mSetTitleData(tTitleData* title);
    // The row no longer refers to its title (the list it came from changed);
    // its controls keep showing it until it is refilled.
    void mForgetTitle() { fTitle = nullptr; }
    void mInitializeTypeDropDownList();
    // The label's text and the price it stands for (0 for an empty text).
    void mSetPriceLabel(const tString& text);
    void mOnSelectionChanged(void* sender, tUINotifyEventArgs* args);

    tTitleData* mGetTitle() const { return fTitle; }
    tColumnListBoxRow* mGetRowControl() const { return fRowControl; }
    tCheckBox* mGetCheckBox() const { return fCheckBox; }
    tDropDownList* mGetTypeList() const { return fTypeList; }
    tImageControl* mGetRatingImage() const { return fRatingImage; }
    tButton* mGetPreviewButton() const { return fPreviewButton; }
    tLabel* mGetTitleLabel() const { return fTitleLabel; }
    tLabel* mGetPublisherLabel() const { return fPublisherLabel; }
    tLabel* mGetPriceLabel() const { return fPriceLabel; }
    tUIControl* mGetPriceLayout() const { return fPriceLayout; }
    int32_t mGetPrice() const { return fPrice; }

private:
    tTitleData* fTitle = nullptr;
    tColumnListBoxRow* fRowControl = nullptr;
    tCheckBox* fCheckBox = nullptr;
    tDropDownList* fTypeList = nullptr;
    tImageControl* fRatingImage = nullptr;
    tButton* fPreviewButton = nullptr;
    tLabel* fTitleLabel = nullptr;
    tLabel* fPublisherLabel = nullptr;
    tLabel* fPriceLabel = nullptr;
    tUIControl* fPriceLayout = nullptr;
    tString fRatingSkinBase;
    int32_t fPrice = 0;
};

class tCheckoutWindow : public tModalDialog
{
public:
    static const char* const kLayoutFile;
    static const char* const kHeaderButtonLayoutFile;
    // Purchase types in the order offered, with the price each sets.
    struct tPurchaseType
    {
        const char* fName;
        int32_t fPrice;
    };
    static const tPurchaseType kPurchaseTypes[3];

    explicit tCheckoutWindow(tUIControl* parent);
    ~tCheckoutWindow() override;

    void mUpdate(double frameTime) override;
    void mOnCreated() override;
    void mOnActivated() override;
    void mOnDestroyed() override;

    void mShowWindow(bool show);
    // True while shown, and before the window is made.
    bool mIsVisible() const;
    // Which list changed (true the cart), and whether to refill whatever is
    // shown: the rows are refilled at the next update when the changed list
    // is the one shown, or when forced.
    void mInvalidateListBoxData(bool cart, bool force);
    void mRemoveAllTitlesFromListBox();
    void mSetStoreScreen(tStoreScreen* screen) { fStoreScreen = screen; }
    tStoreScreen* mGetStoreScreen() const { return fStoreScreen; }

    void mOnControlClick(void* sender, tUINotifyEventArgs* args);
    void mOnValueChanged(void* sender, tUINotifyEventArgs* args);
    void mOnSelectionChanged(void* sender, tUINotifyEventArgs* args);
    void mOnRowSelectionStateChanged(void* sender, tUINotifyEventArgs* args);
    void mOnSizeChanged(void* sender, tUINotifyEventArgs* args);

    // State, for the shell and the tests.
    eCheckoutTab mGetCurrentTab() const { return fCurrentTab; }
    int32_t mGetTickedCount() const { return fTickedCount; }
    bool mIsListDirty() const { return fListDirty; }
    const std::vector<tCheckoutListBoxRow*>& mGetRows() const { return fRows; }
    const std::vector<tImageControl*>& mGetTacIcons() const { return fTacIcons; }
    tButton* mGetHeaderButton(eCartInfo column) const;
    tColumnListBox* mGetListBox() const { return fListBox; }
    tUIBitmapData* mGetDefaultPreviewBitmap() const { return fDefaultPreviewBitmap; }

    // The download-start dialog's text for a number of started downloads:
    // the format's first "%d" takes the number, its next "%s" "title" or
    // "titles"; at most 64 characters.
    static tString mFormatDownloadStarted(const tString& format, int32_t started);

    // Internal steps, public for the tests.
    void mSetColumnListboxWidths();
    void mSetColumnListBoxRowCount();
    void mAddEmptyRowToListBox();
    // (unsigned long)-1 the last row.
    void mRemoveRowFromListBox(unsigned long index);
    void mUpdateColumnListBox();
    void mClearColumnListBoxData();
    void mSwitchToTab(eCheckoutTab tab);
    void mUpdateTotal();
    void mUpdateWishlistLayoutDisplay(tTitleData* title);
    void mUpdateTacIconCount();
    void mClearSelection();
    void mRemoveSelectedTitles();
    void mMoveSelectedTitles();
    void mFinishOrder();
    // 1 started, 0 already in the download list, -1 not started.
    int mDownloadPurchasedItem(tCheckoutListBoxRow* row);
    bool mIsItemInDownloadsList(tCheckoutListBoxRow* row);
    void mShowDownloadStartDialog(const tString& text);
    tCheckoutListBoxRow* mGetCheckoutRow(tColumnListBoxRow* control) const;
    tCheckoutListBoxRow* mGetSelectedCheckoutRow() const;

private:
    void mFindControlsByName();
    void mRegisterEventHandlers();
    void mInitializeColumnListBox();
    tButton* mLoadHeaderButton();
    void mUpdateTabButtonLabels();
    void mShowPurchaseTypeHeader(bool show);
    void mUpdateCartTotal();
    void mUpdatePromotionTotal();
    void mUpdateRedeemedCodeTotal();
    void mSelectRow(tCheckBox* checkBox);
    void mAddTacIcon();
    void mRemoveTacIcon();
    void mUpdateConfirmButton();
    tUIBitmapData* mLoadDefaultPreviewBitmap();
    // The ticked rows' titles, with the rows forgotten and unticked: what
    // the store screen then changes cannot leave a row on a deleted title.
    std::vector<tTitleData*> mTakeTickedTitles();
    const std::vector<tTitleData*>* mShownTitles() const;

    std::map<eCartInfo, tButton*> fHeaderButtons;
    std::vector<tCheckoutListBoxRow*> fRows;
    std::vector<tImageControl*> fTacIcons;
    tUIBitmapData* fDefaultPreviewBitmap = nullptr;
    tStoreScreen* fStoreScreen = nullptr;

    tColumnListBox* fListBox = nullptr;
    tRadioButton* fCartTabButton = nullptr;
    tRadioButton* fWishlistTabButton = nullptr;
    tButton* fCloseButton = nullptr;
    tButton* fMoveToButton = nullptr;
    tButton* fRemoveFromButton = nullptr;
    tButton* fConfirmOrderButton = nullptr;
    tButton* fRedeemCodeButton = nullptr;
    tButton* fAddComicBlocksButton = nullptr;
    tLabel* fMoveToLabel = nullptr;
    tLabel* fRemoveFromLabel = nullptr;
    tLabel* fCartTotalLabel = nullptr;
    tLabel* fPromotionTotalLabel = nullptr;
    tLabel* fCodeTotalLabel = nullptr;
    tLabel* fChargeTotalLabel = nullptr;
    tUIControl* fCheckoutDataLayout = nullptr;
    tUIControl* fWishlistDataLayout = nullptr;
    tLabel* fWishlistTitleLabel = nullptr;
    tLabel* fWishlistIssueLabel = nullptr;
    tLabel* fWishlistPublisherLabel = nullptr;
    tLabel* fWishlistWriterLabel = nullptr;
    tLabel* fWishlistArtistLabel = nullptr;
    tImageControl* fWishlistPreviewImage = nullptr;
    tUIControl* fWishlistTacIconLayout = nullptr;

    eCheckoutTab fCurrentTab = kCheckoutTabNone;
    int32_t fTickedCount = 0;
    int32_t fCartTotal = 0;
    bool fListDirty = false;
    bool fListSizeChanged = false;
    bool fWishlistSizeChanged = false;
};
