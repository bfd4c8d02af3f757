// The checkout window drawn by the real renderer in a window of the virtual X
// server, over the built skin's shell: the cart tab with three titles, their
// purchase types and the empty rows below them, and the wish-list tab with a
// title selected, its details and the row of tac icons. Each frame is written
// as a PNG.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tCheckoutWindow.h"
#include "Source/Store/tStoreScreen.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

int Distance(uint32_t pixel, uint32_t rgb)
{
    return std::abs(int(pixel >> 24) - int(rgb >> 16)) +
           std::abs(int((pixel >> 16) & 0xFF) - int((rgb >> 8) & 0xFF)) +
           std::abs(int((pixel >> 8) & 0xFF) - int(rgb & 0xFF));
}

tUIRect ScreenRect(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return rect;
}

// Pixels of the rectangle near the colour.
int CountNear(const tPixelImage& frame, const tUIRect& rect, uint32_t rgb, int within)
{
    int count = 0;
    for (long y = rect.fTop; y < rect.fTop + rect.fHeight; ++y)
        for (long x = rect.fLeft; x < rect.fLeft + rect.fWidth; ++x)
            count += Distance(frame.At(int(x), int(y)), rgb) <= within;
    return count;
}

} // namespace

class tCheckoutWindowPixels : public tUIRealDisplayFixture
{
protected:
    tCheckoutWindowPixels() : tUIRealDisplayFixture(1280, 800, "checkout") {}
    void SetUp() override
    {
        fPreviousFont = kDefaultFontName;
        kDefaultFontName = tString(tMainGameLoop::kUIFontFamily);
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped())
            return;
        const std::string app = COMIC_READER_APP_FOLDER;
        for (const char* font : {"Roboto-Medium.ttf", "Roboto-Bold.ttf"})
            mLoadFontFile(app + "/Assets/Fonts/" + font);
        tUIManager::mSetAssetsPath(tString((app + "/Skins/Midnight").c_str()));
        ASSERT_NE(gAddApplicationControlLibrary(), nullptr);
        tUIXmlSerializer serializer;
        tUIScreen* screen = serializer.mLoadFromFile(tString("res://UIShellScreen.xml"));
        ASSERT_NE(screen, nullptr);
        tUIManager::mSetScreen(screen, fWidth, fHeight);
        ASSERT_GT(screen->mGetControlCount(), 0u);
        fStore = std::make_unique<tStoreScreen>(nullptr);
        fWindow = std::make_unique<tCheckoutWindow>(screen->mGetControlAt(0));
        fWindow->mCreate();
        ASSERT_NE(fWindow->mGetBaseControl(), nullptr);
        fWindow->mSetStoreScreen(fStore.get());
    }
    void TearDown() override
    {
        fWindow.reset();
        fStore.reset();
        gKvdGlobals.mRemoveAllTitlesFromCart();
        gKvdGlobals.mRemoveAllTitlesFromWishlist();
        tUIRealDisplayFixture::TearDown();
        kDefaultFontName = fPreviousFont;
    }

    static void mAdd(bool cart, const char* name, const char* publisher, const char* rating,
                     const char* id)
    {
        tTitleData title;
        title.mAddData(tTitleData::Comic_Title, name);
        title.mAddData(tTitleData::PUBLISHER, publisher);
        title.mAddData(tTitleData::ISSUE_Num, "4");
        title.mAddData(tTitleData::WRITER, "Mara Quill");
        title.mAddData(tTitleData::ARTIST, "Teo Vance");
        title.mAddData(tTitleData::Rating, rating);
        title.mAddData(tTitleData::BOOK_PAGEVALE_ID, id);
        if (cart)
            gKvdGlobals.mAddTitleToCart(&title);
        else
            gKvdGlobals.mAddTitleToWishlist(&title);
    }
    // Frames a tenth of a second apart, the window updated after each.
    void mFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            tUIManager::mUpdate(fNow += 0.1);
            fWindow->mUpdate(fNow);
        }
    }
    const tPixelImage& mShot(const std::string& name)
    {
        tUIManager::mUpdate(fNow += 0.01);
        tUIManager::mRender(false, false);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        fGraphics->fFrame.Save(std::string(OSTREL_TEST_OUTPUT_DIR) + "/" + name);
        return fGraphics->fFrame;
    }
    tUIControl* mFind(const char* name)
    {
        return fWindow->mGetBaseControl()->mFindControlByName(tString(name));
    }

    tString fPreviousFont;
    double fNow = 0;
    std::unique_ptr<tStoreScreen> fStore;
    std::unique_ptr<tCheckoutWindow> fWindow;
};

// The cart tab: three titles with their rating badges and purchase types, the
// totals beside the list and empty rows filling it below; then the wish-list
// tab with its second title selected, the details and the tac icons.
TEST_F(tCheckoutWindowPixels, TheCartAndTheWishlistOverTheShell)
{
    mAdd(true, "Skyward Couriers", "Dark Ink", "E", "book-1");
    mAdd(true, "Ninth Harbor Nights", "Lantern Press", "C-13", "book-2");
    mAdd(true, "Clockwork Orchard", "Dark Ink", "MA", "book-3");
    fWindow->mShowWindow(true);
    mFrames(3);
    ASSERT_GT(fWindow->mGetRows().size(), 3u);
    fWindow->mGetRows()[0]->mGetTypeList()->mSelectItem(tString("Special"));
    fWindow->mGetRows()[1]->mGetTypeList()->mSelectItem(tString("Subscription"));
    mFrames(2);
    const tPixelImage& cart = mShot("tCheckoutWindow-cart.png");
    // The panel's ground, the first row's green "E" badge and the empty
    // rows' alternating ground below the titles.
    const tUIRect panel = ScreenRect(mFind("CheckoutWindowPanel"));
    EXPECT_LE(Distance(cart.At(int(panel.fLeft + 6), int(panel.fTop + panel.fHeight / 2)), 0x1C2230),
              6);
    EXPECT_GT(CountNear(cart, ScreenRect(fWindow->mGetRows()[0]->mGetRatingImage()), 0x3F9B76, 24),
              100);
    tCheckoutListBoxRow* empty = fWindow->mGetRows().back();
    EXPECT_EQ(empty->mGetTitle(), nullptr);
    const tUIRect emptyRect = ScreenRect(empty->mGetRowControl());
    EXPECT_EQ(CountNear(cart, emptyRect, 0xE6EDF3, 40), 0) << "an empty row shows no text";
    EXPECT_EQ(dynamic_cast<tLabel*>(mFind("Checkout_ChargeTotalLabel"))->mGetText().mGetInt32s(),
              9);

    mAdd(false, "Lanterns of Vey", "Lantern Press", "C-7", "book-4");
    mAdd(false, "The Paper Tide", "Dark Ink", "AO", "book-5");
    fWindow->mInvalidateListBoxData(false, false);
    dynamic_cast<tRadioButton*>(mFind("Checkout_WishlistTabRadioButton"))->mCheck();
    mFrames(3);
    fWindow->mGetListBox()->mSelectRow(fWindow->mGetRows()[1]->mGetRowControl(), true);
    mFrames(2);
    const tPixelImage& wishlist = mShot("tCheckoutWindow-wishlist.png");
    ASSERT_GT(fWindow->mGetTacIcons().size(), 3u);
    EXPECT_GT(CountNear(wishlist, ScreenRect(mFind("Checkout_WishlistTacIconLayout")), 0x3D62C9, 30),
              20 * int(fWindow->mGetTacIcons().size()));
    // The selected row in the selection colour, the default cover picture's frame.
    EXPECT_GT(CountNear(wishlist, ScreenRect(fWindow->mGetRows()[1]->mGetRowControl()), 0x25385E, 8),
              500);
    EXPECT_GT(CountNear(wishlist, ScreenRect(mFind("Checkout_WishlistPreviewImage")), 0x131922, 6),
              1000);
}
