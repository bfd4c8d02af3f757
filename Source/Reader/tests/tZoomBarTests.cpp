// The zoom bar as a control: its parts from the authored template, its
// property table and resize effect, the skins and stored sizes of its modes,
// showing and hiding with its listeners, and bad input that changes nothing.

#include "tZoomBarTestFixture.h"

#include "Graphics/tUIStretchyBitmapData.h"
#include "IOInterface/tests/tTestTempFolder.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <iterator>
#include <memory>

// The bar comes from the fixture's mBar(), loaded from the authored template; each part is
// asserted non-null before its parent, name or colour is read.
TEST_F(tZoomBarTest, TheTemplateGivesTheBackdropTheBarAndItsContent)
{
    tZoomBar* bar = mBar();
    ASSERT_NE(bar->mGetBackdrop(), nullptr);
    ASSERT_NE(bar->mGetBar(), nullptr);
    ASSERT_NE(bar->mGetContentContainer(), nullptr);
    ASSERT_NE(bar->mGetContent(), nullptr);
    EXPECT_EQ(bar->mGetBackdrop()->mGetParent(), bar);
    EXPECT_TRUE(bar->mGetBar()->mIsDescendantOf(bar->mGetBackdrop()));
    EXPECT_EQ(Text(bar->mGetBar()->mGetName()), "ZoomBar_Layout");
    EXPECT_EQ(gColorText(bar->mGetBackdrop()->mGetColor()), "00000096");
    EXPECT_EQ(gColorText(bar->mGetColor()), "00000000");
    EXPECT_EQ(bar->mGetWidthAutoSizeMode(), kAutoSizeModeFillParent);
    EXPECT_EQ(bar->mGetHeightAutoSizeMode(), kAutoSizeModeFillParent);
    tString text;
    bar->mGetTagNameImpl(text);
    EXPECT_EQ(Text(text), "ZoomBar");
    bar->mGetDefaultRendererName(text);
    EXPECT_EQ(Text(text), "DefaultSimplePanel");
    // Loaded: collapsed until the reader shows it, minimum sizes of 50, and
    // the page-width mode for want of another.
    EXPECT_EQ(bar->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_EQ(bar->minBarWidth, 50);
    EXPECT_EQ(bar->minBarHeight, 50);
    // The template sets no zoom mode, yet the loaded bar reports page width. A bar built but never
    // loaded reports none instead, as the next test shows.
    EXPECT_EQ(bar->mGetZoomMode(), kZoomModePageWidth);
    // The bar starts collapsed, so it must not be taking mouse input yet.
    EXPECT_FALSE(tUIManager::mIsMouseListener(bar));
}

TEST_F(tZoomBarTest, ThePropertyTableAndTheFieldsBeforeLoading)
{
    // One row per property the zoom bar declares itself; fDefault is the text the property gives
    // for a bar that was never loaded, or nullptr where only the typed value is checked.
    struct tRow
    {
        const char* fName;
        const char* fType;
        uint32_t fFlags;
        const char* fDefault;
    };
    const tRow rows[] = {
        {"MinBarWidth", "int32", 12, "0"},
        {"MinBarHeight", "int32", 12, "0"},
        {"MaxBarWidth", "int32", 12, "0"},
        {"MaxBarHeight", "int32", 12, "0"},
        {"BarImage", "tString", 12, ""},
        {"BarImageStretchyOptions", "tUIStretchyBitmapDesc", 4, nullptr},
        {"BarPadding", "tUIThickness", 20, nullptr},
        {"ResizeMouseIncrement", "int32", 12, "20"},
        {"ResizeBarIncrement", "int32", 12, "20"},
        {"ResizeEffect", "eResizeEffect", 12, "Smooth"},
    };
    tUIMetaData* table = tZoomBar::mStaticGetMetaData();
    EXPECT_EQ(table->mGetParentMetaData(), tUIControl::mStaticGetMetaData());
    EXPECT_EQ(Text(table->mGetClassName()), "tZoomBar");
    // The count match means the table declares exactly these ten properties and none beyond them.
    EXPECT_EQ(table->mGetOwnProperties().size(), std::size(rows));
    // A bar that is never loaded, so the table defaults and the raw field values can be compared
    // on the same object.
    const tZoomBar fresh;
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tUIProperty* property = table->mGetPropertyByName(tString(row.fName));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(table->mGetOwnerOfProperty(tString(row.fName)), table);
        EXPECT_EQ(Text(property->mGetTypeName()), row.fType);
        EXPECT_EQ(property->fFlags, row.fFlags);
        tString text;
        // The stretchy options and the padding have no text form checked here; they are read as
        // typed values after the loop.
        if (row.fDefault == nullptr)
            continue;
        EXPECT_TRUE(property->mGetAsString(&fresh, text));
        EXPECT_EQ(Text(text), row.fDefault);
    }
    // These are seeded with values other than the defaults, so the assertions prove the getter
    // wrote into them.
    tUIStretchyBitmapDesc options{1, 2, 3, 4, 5};
    ASSERT_TRUE(table->mGetPropertyValue<tUIStretchyBitmapDesc>(
        &fresh, tString("BarImageStretchyOptions"), options));
    EXPECT_EQ(options, kUIEmptyStretchyDesc);
    tUIThickness padding(9);
    ASSERT_TRUE(table->mGetPropertyValue<tUIThickness>(&fresh, tString("BarPadding"), padding));
    EXPECT_EQ(padding, tUIThickness(0));
    // The fields start where the class puts them, not at the defaults.
    EXPECT_EQ(fresh.minBarWidth, -1);
    EXPECT_EQ(fresh.maxBarWidth, -1);
    EXPECT_EQ(fresh.resizeMouseIncrement, 0);
    EXPECT_EQ(fresh.resizeBarIncrement, 0);
    EXPECT_EQ(fresh.zoomMode, kZoomModeNone);
    EXPECT_EQ(fresh.fitScale, 1.0f);
    EXPECT_EQ(Text(fresh.textureRect), "0,0-0,0");
}

TEST_F(tZoomBarTest, PropertiesReachTheirFieldsAndTheBar)
{
    // Each setting is applied by name through the property table, the same path a layout takes.
    tZoomBar* bar = mBar(-1);
    tUIMetaData* table = bar->mGetMetaData();
    const struct
    {
        const char* fName;
        const char* fText;
    } settings[] = {
        {"MinBarWidth", "60"},         {"MinBarHeight", "70"},         {"MaxBarWidth", "800"},
        {"MaxBarHeight", "600"},       {"ResizeMouseIncrement", "15"}, {"ResizeBarIncrement", "25"},
        {"ResizeEffect", "Increment"}, {"BarPadding", "4,5,6,7"},
    };
    for (const auto& s : settings)
    {
        SCOPED_TRACE(s.fName);
        ASSERT_TRUE(
            table->mGetPropertyByName(tString(s.fName))->mSetFromString(bar, tString(s.fText)));
    }
    EXPECT_EQ(bar->minBarWidth, 60);
    EXPECT_EQ(bar->minBarHeight, 70);
    EXPECT_EQ(bar->maxBarWidth, 800);
    EXPECT_EQ(bar->maxBarHeight, 600);
    EXPECT_EQ(bar->resizeMouseIncrement, 15);
    EXPECT_EQ(bar->resizeBarIncrement, 25);
    EXPECT_EQ(bar->resizeEffect, kResizeEffectIncrement);
    // Padding set on the zoom bar lands on the inner bar control rather than on the zoom bar
    // itself.
    EXPECT_EQ(bar->mGetBar()->mGetPadding(), tUIThickness(4, 5, 6, 7));
    // The horizontal and vertical frame figures follow from the padding just set to 4,5,6,7.
    EXPECT_EQ(bar->mGetHorizontalFrame(), 8);
    EXPECT_EQ(bar->mGetVerticalFrame(), 12);
}

TEST_F(tZoomBarTest, TheResizeEffectTakesItsTwoNamesOnly)
{
    tZoomBar bar;
    tUIProperty* property =
        tZoomBar::mStaticGetMetaData()->mGetPropertyByName(tString("ResizeEffect"));
    ASSERT_NE(property, nullptr);
    // Starts from the non-default value, so the refused inputs below can be seen not to reset it.
    EXPECT_TRUE(property->mSetFromString(&bar, tString("Increment")));
    EXPECT_EQ(bar.resizeEffect, kResizeEffectIncrement);
    // Wrong case, an unknown name, empty text, a number and a trailing space are each refused, and
    // the field keeps Increment.
    for (const char* refused : {"increment", "Bouncy", "", "1", "Smooth "})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(property->mSetFromString(&bar, tString(refused)));
        EXPECT_EQ(bar.resizeEffect, kResizeEffectIncrement);
    }
    EXPECT_TRUE(property->mSetFromString(&bar, tString("Smooth")));
    EXPECT_EQ(bar.resizeEffect, kResizeEffectSmooth);

    // The seed text shows that the converter writes its output.
    tString text("unchanged");
    EXPECT_TRUE(
        tUIPropertyValueConverter<eResizeEffect>::mConvertFrom(text, kResizeEffectIncrement));
    EXPECT_EQ(Text(text), "Increment");
    // An effect value outside the two named ones fails and leaves the text as the last successful
    // conversion wrote it.
    EXPECT_FALSE(tUIPropertyValueConverter<eResizeEffect>::mConvertFrom(text, eResizeEffect(7)));
    EXPECT_EQ(Text(text), "Increment");
}

TEST_F(tZoomBarTest, EachModeTakesItsSkinAndFrame)
{
    // The theme knows skins of the registered tags only.
    if (tUIManager::mGetMetaData(tString("ZoomBar")) == nullptr)
    {
        auto* library = new tUIControlLibrary();
        library->mRegisterObject<tZoomBar>();
        tUIManager::mAddControlLibrary(library);
    }
    tUIXmlSerializer loader;
    ASSERT_TRUE(loader.mLoadThemeFile(tString("res://UIXML/Theme.xml"), fScreen));
    // All three skin images are given a 48 by 48 size, so each frame's measured width can be
    // checked against 48.
    mSetImageSize("res://UI/Reader/zoom_bar.png", 48, 48);
    mSetImageSize("res://UI/Reader/zoom_bar_pagewidth.png", 48, 48);
    mSetImageSize("res://UI/Reader/zoom_bar_panel.png", 48, 48);
    tZoomBar* bar = mBar(-1);
    const struct
    {
        eZoomMode fMode;
        const char* fSkin;
        const char* fImage;
    } cases[] = {
        {kZoomModeMagnifier, "Reader_ZoomBar", "res://UI/Reader/zoom_bar.png"},
        {kZoomModePanel, "Reader_ZoomBar_Panel", "res://UI/Reader/zoom_bar_panel.png"},
        {kZoomModeKeep, "Reader_ZoomBar_Panel", "res://UI/Reader/zoom_bar_panel.png"},
        {kZoomModePageWidth, "Reader_ZoomBar_PageWidth", "res://UI/Reader/zoom_bar_pagewidth.png"},
        {kZoomModeNone, "Reader_ZoomBar_PageWidth", "res://UI/Reader/zoom_bar_pagewidth.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fSkin);
        bar->mSetZoomMode(c.fMode);
        EXPECT_EQ(Text(bar->mGetSkin()), c.fSkin);
        EXPECT_EQ(Text(bar->barImagePath), c.fImage);
        // Every skin gives the inner bar the same padding of 10 on each side.
        EXPECT_EQ(bar->mGetBar()->mGetPadding(), tUIThickness(10));
        auto* frame = dynamic_cast<tUIStretchyBitmapData*>(bar->mGetBar()->mGetBackground());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->mGetWidth(), 48u);
        const tUIStretchyBitmapDesc desc = frame->fStretchyDesc;
        EXPECT_EQ(desc.fLeftEdgeWidth, 16u);
        EXPECT_EQ(desc.fBottomEdgeHeight, 16u);
        EXPECT_EQ(desc.fStretchFlags, 0x1Fu);
    }
    // Setting none is stored as the mode, unlike a no-op that would leave page width from the case
    // before.
    EXPECT_EQ(bar->mGetZoomMode(), kZoomModeNone);
}

TEST_F(tZoomBarTest, NewOptionsDressTheFrameAgain)
{
    // The fixture records a size for this path, so the stretchy frame can be built without a real
    // file.
    mSetImageSize("frame.png", 30, 30);
    tZoomBar* bar = mBar();
    mSet<tString>(bar, "BarImage", tString("frame.png"));
    // Setting the options after the image rebuilds the frame; the left and bottom edges read back
    // as the 5 and 8 given.
    mSet<tUIStretchyBitmapDesc>(bar, "BarImageStretchyOptions",
                                tUIStretchyBitmapDesc{5, 6, 7, 8, 0x1F});
    auto* frame = dynamic_cast<tUIStretchyBitmapData*>(bar->mGetBar()->mGetBackground());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->fStretchyDesc.fLeftEdgeWidth, 5u);
    EXPECT_EQ(frame->fStretchyDesc.fBottomEdgeHeight, 8u);
    // An empty path leaves the bar without a picture.
    mSet<tString>(bar, "BarImage", tString());
    EXPECT_EQ(bar->mGetBar()->mGetBackground(), nullptr);
}

TEST_F(tZoomBarTest, SizesComeFromTheModesKeysWithinTheLimits)
{
    const struct
    {
        const char* fName;
        eZoomMode fMode;
        const char* fKey;
        // Zero in a stored or settings pair means that key is left unwritten for the case.
        long fStoredW, fStoredH; // 0: none stored
        long fSettingW, fSettingH;
        long fMaxW;
        unsigned long fImageW, fImageH;
        const char* fSize;
    } cases[] = {
        {"nothing stored: 750 by 450", kZoomModeMagnifier, "02", 0, 0, 0, 0, -1, 1200, 900,
         "750x450"},
        {"the settings' default for the mode", kZoomModeMagnifier, "02", 0, 0, 600, 400, -1, 1200,
         900, "600x400"},
        {"stored for the mode", kZoomModeMagnifier, "02", 640, 380, 600, 400, -1, 1200, 900,
         "640x380"},
        {"stored for page width", kZoomModePageWidth, "03", 500, 300, 0, 0, -1, 1200, 900,
         "500x300"},
        {"stored for the panel", kZoomModePanel, "04", 500, 300, 0, 0, -1, 1200, 900, "500x300"},
        {"never larger than the image and its frame", kZoomModeMagnifier, "02", 0, 0, 0, 0, -1, 300,
         200, "320x220"},
        {"never under 50 by 50", kZoomModeMagnifier, "02", 20, 30, 0, 0, -1, 1200, 900, "50x50"},
        {"no maximum: the backdrop", kZoomModeMagnifier, "02", 5000, 5000, 0, 0, -1, 1200, 900,
         "1000x800"},
        {"a maximum of its own", kZoomModeMagnifier, "02", 5000, 5000, 0, 0, 600, 1200, 900,
         "600x800"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        // Fresh stores for each case, placed in the globals the bar reads, so no key written in
        // one case reaches the next.
        tPreferences prefs(static_cast<const char*>(nullptr));
        tPreferences settings(static_cast<const char*>(nullptr));
        gUserPrefs = &prefs;
        gSettings = &settings;
        const std::string key = c.fKey;
        if (c.fStoredW != 0)
        {
            prefs.mSetPrefsInt32s(tString(("ZoomBarWidth" + key).c_str()), c.fStoredW);
            prefs.mSetPrefsInt32s(tString(("ZoomBarHeight" + key).c_str()), c.fStoredH);
        }
        if (c.fSettingW != 0)
        {
            settings.mSetPrefsInt32s(tString(("ZoomBarDefaultWidth" + key).c_str()), c.fSettingW);
            settings.mSetPrefsInt32s(tString(("ZoomBarDefaultHeight" + key).c_str()), c.fSettingH);
        }
        tZoomBar* bar = mBar();
        // -1 means the case leaves MaxBarWidth at its default.
        if (c.fMaxW != -1)
            mSet<int32_t>(bar, "MaxBarWidth", int32_t(c.fMaxW));
        rect2D<long> panel(0, 0, 480, 280);
        bar->mSetImage(mImage(c.fImageW, c.fImageH), &panel);
        bar->mShowBar(c.fMode, &panel);
        mFrame();
        // The panel mode fits the bar to the panel; the size it was given
        // is what the keys said.
        if (c.fMode != kZoomModePanel)
        {
            EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), c.fSize);
        }
        // Re-deriving the size from the keys must give the same result, including in panel mode,
        // where the shown size was the panel's.
        bar->mSetBarToUserPrefSize();
        EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), c.fSize);
        delete bar;
        // The globals point back to the fixture's stores before the locals go out of scope.
        gUserPrefs = &fPrefs;
        gSettings = &fSettings;
    }
}

TEST_F(tZoomBarTest, ShowingAndHidingTakeTheListenersAlong)
{
    tZoomBar* bar = mBar();
    bar->mSetImage(mImage(2000, 3000), nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    mFrame();
    EXPECT_EQ(bar->mGetVisibility(), kVisibilityVisible);
    EXPECT_EQ(bar->mGetZoomMode(), kZoomModeMagnifier);
    EXPECT_TRUE(tUIManager::mIsMouseListener(bar));
    EXPECT_TRUE(tUIManager::mIsKeyboardListener(bar));
    // Nothing is stored, so a 2000x3000 image is shown at the 750x450 fallback.
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "750x450");

    // Shown again in its mode while visible: nothing happens.
    bar->mGetBar()->mSetSize(300, 200);
    bar->mShowBar(kZoomModeKeep, nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "300x200");

    bar->mHideBar();
    mFrame();
    EXPECT_EQ(bar->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_FALSE(tUIManager::mIsMouseListener(bar));
    EXPECT_FALSE(tUIManager::mIsKeyboardListener(bar));
    // A second hide on a collapsed bar must be harmless.
    bar->mHideBar();

    // Shown in another mode: that mode's skin and size; taken out of the
    // tree: no listener.
    bar->mShowBar(kZoomModePageWidth, nullptr);
    EXPECT_EQ(bar->mGetZoomMode(), kZoomModePageWidth);
    EXPECT_TRUE(tUIManager::mIsMouseListener(bar));
    // Leaving the tree drops both listeners even though the bar stays visible, and adding it back
    // restores the mouse listener.
    fArea->mRemoveControl(bar);
    EXPECT_FALSE(tUIManager::mIsMouseListener(bar));
    EXPECT_FALSE(tUIManager::mIsKeyboardListener(bar));
    fArea->mAddControl(bar);
    EXPECT_TRUE(tUIManager::mIsMouseListener(bar));
    // Hidden counts as not shown as well, not only collapsed.
    bar->mSetVisibility(kVisibilityHidden);
    EXPECT_FALSE(tUIManager::mIsMouseListener(bar));
}

TEST_F(tZoomBarTest, AReopenedBarMeasuresItsStoredSizeAgain)
{
    // Sized while the page area had no size yet, as a layout being loaded is.
    fArea->mSetSize(0, 0);
    mFrame();
    tZoomBar* bar = mBar();
    bar->mSetZoomMode(kZoomModeMagnifier);
    // With the page area at zero size, the bar measures 0x0.
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "0x0");
    fArea->mSetSize(kAreaWidth, kAreaHeight);
    mFrame();
    bar->mSetImage(mImage(2000, 3000), nullptr);
    // Keep after the area gets its size measures again, reaching the 750x450 fallback.
    bar->mShowBar(kZoomModeKeep, nullptr);
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "750x450");
    // 750 less the 20 of frame leaves 730 for the content.
    EXPECT_EQ(bar->contentWidth, 730);

    // A small image narrows the bar; the next, shown after a hide, has the
    // stored size again.
    bar->mHideBar();
    bar->mSetImage(mImage(300, 200), nullptr);
    bar->mShowBar(kZoomModeKeep, nullptr);
    // 300x200 plus the 20 of frame each way gives 320x220.
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "320x220");
    bar->mHideBar();
    bar->mSetImage(mImage(2000, 3000), nullptr);
    bar->mShowBar(kZoomModeKeep, nullptr);
    // The next large image returns to 750x450 rather than keeping the narrowed size.
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "750x450");
}

TEST_F(tZoomBarTest, WithoutItsTemplateTheBarIsInert)
{
    // An empty folder as the assets path means the bar's template cannot be found when it finishes
    // loading.
    tTestTempFolder empty;
    tUIManager::mSetAssetsPath(tString(empty.mPath().c_str()));
    auto* bar = new tZoomBar();
    fArea->mAddControl(bar);
    bar->mFinishedLoading();
    EXPECT_EQ(bar->mGetBackdrop(), nullptr);
    EXPECT_EQ(bar->mGetBar(), nullptr);
    EXPECT_EQ(bar->mGetControlCount(), 0u);
    // With no parts, the image is refused and showing keeps the bar collapsed with no listener.
    bar->mSetImage(mImage(200, 100), nullptr);
    EXPECT_EQ(bar->sourceImage.mGetPtr(), nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    EXPECT_EQ(bar->mGetVisibility(), kVisibilityCollapsed);
    EXPECT_FALSE(tUIManager::mIsMouseListener(bar));
    EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "0x0");
    // Resizing, redrawing, a device change, a control-drag and a zoom key must all do nothing; the
    // empty texture log shows no texture was made.
    bar->mPerformResize(100, 100);
    bar->mRedraw();
    bar->mDeviceChanged();
    mMoveMouse(50, 50, kModifierLeftControl);
    mKey(kEngineKeyNumpadPlus);
    EXPECT_TRUE(mTextureLog().empty());
}

TEST_F(tZoomBarTest, BadImagesChangeNothingAndTinyOnesShow)
{
    tZoomBar* bar = mBar();
    // A null pointer, an image with no size, a 0x0 image and a 40x30 image without pixels are all
    // refused, so sourceImage stays null.
    bar->mSetImage(tAutoPtr<tImage>(), nullptr);
    EXPECT_EQ(bar->sourceImage.mGetPtr(), nullptr);
    bar->mSetImage(tAutoPtr<tImage>(new tImage()), nullptr);
    bar->mSetImage(tAutoPtr<tImage>(new tImage(0, 0, 24)), nullptr);
    bar->mSetImage(tAutoPtr<tImage>(new tImage(40, 30, 24)), nullptr); // no pixels
    EXPECT_EQ(bar->sourceImage.mGetPtr(), nullptr);
    bar->mShowBar(kZoomModeMagnifier, nullptr);
    // With no image, showing and moving the mouse make no texture.
    mMoveMouse(300, 300);
    EXPECT_TRUE(mTextureLog().empty());

    const tAutoPtr<tImage> dot = mImage(1, 1);
    // A 1x1 image in each mode gives 1 plus 20 of frame, 21x21, below the 50 minimum; the image
    // limit wins here.
    for (eZoomMode mode : {kZoomModeMagnifier, kZoomModePageWidth, kZoomModePanel})
    {
        SCOPED_TRACE(mode);
        rect2D<long> whole(0, 0, 1, 1);
        bar->mSetImage(dot, &whole);
        bar->mShowBar(mode, &whole);
        mMoveMouse(200, 200);
        EXPECT_EQ(SizeText(bar->mGetCurrentBarSize()), "21x21");
        EXPECT_EQ(bar->contentWidth, 1);
        EXPECT_EQ(Text(bar->visibleRect), "0,0-1,1");
        // The content shows the single pixel, its whole 1x1 region.
        EXPECT_EQ(Subregion(bar->mGetContent()), "0,0 1x1");
    }
    // Kept by the bar while it is shown.
    EXPECT_EQ(bar->sourceImage.mGetPtr(), dot.mGetPtr());
}

TEST_F(tZoomBarTest, TheMenuFileIsACollapsedPopupOfThreeTaggedEntries)
{
    tUIXmlSerializer loader;
    std::unique_ptr<tUIControl> root(
        loader.mLoadControlFromFile(tString("res://UIXML/ZoomBarMenu.xml")));
    auto* menu = dynamic_cast<tPopupControl*>(root.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->mGetVisibility(), kVisibilityCollapsed);
    const char* labels[] = {"Magnifier", "Fit width", "Panel by panel"};
    // Entry tags run 1 to 3 and match the number in each name; labels[tag - 1] gives the expected
    // text.
    for (long tag = 1; tag <= 3; ++tag)
    {
        SCOPED_TRACE(tag);
        const std::string index = std::to_string(tag);
        auto* entry = dynamic_cast<tStackLayout*>(
            menu->mFindControlByName(("Reader_ZoomBarMenu_" + index).c_str()));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->mGetTag(), tag);
        auto* label = dynamic_cast<tLabel*>(
            menu->mFindControlByName(("Reader_ZoomBarButton" + index).c_str()));
        ASSERT_NE(label, nullptr);
        // Each label must sit inside its own entry.
        EXPECT_TRUE(label->mIsDescendantOf(entry));
        EXPECT_EQ(Text(label->mGetTextDirectly()), labels[tag - 1]);
    }
}
