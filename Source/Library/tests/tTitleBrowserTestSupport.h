/*
 * Test fixture that drives the title browser (tTestDisplay) over a temporary assets folder and a
 * shell of two 1000×600 direct layouts. SetUp points the UI manager's assets path at the test
 * folder, clears the static sort indexes and adds the shell, with fCenter kept as its centre.
 * mBuild writes the layout files and hands off to mMake, which creates, attaches and tiles the
 * display. mTitle and mFill bind titles to library rows and push them into the display's per-tab
 * lists, so they work only after mBuild or mMake. TearDown undoes all of this, display before
 * titles.
 */
#pragma once

// What the title browser's tests on the recording renderer share: the test
// screen over titles bound to rows of the test's own library database, built
// from test layouts (or the authored ones) inside a stand-in shell.

#include "tButtonTestFixture.h"
#include "tTestDisplay.h"

#include "Application/tKeyEvent.h"
#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "Source/Database/tests/tDatabaseTestFixture.h"
#include "Source/Library/tComicDisplayBase.h"
#include "Source/Spine/tComboBox.h"
#include "Source/Spine/tKvdGlobals.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"

#include <memory>
#include <string>
#include <vector>

namespace TitleBrowserTest
{

// The test layouts' sizes, changed by a test before mBuild.
struct tLayoutSizes
{
    // Each size is read only when TestMainLayout runs, so a test must change fSizes before it
    // calls mBuild with an empty main layout.
    long fSearchRowWidth = 700; // the search field's parent
    // Goes into the Left attribute of the TitlePageButtons stack; fPageButtonsWidth goes into its
    // Width.
    long fPageButtonsLeft = 100;
    long fPageButtonsWidth = 600; // ten buttons of 40 + 10 from a left of 100
    // Width of the Titles layout, which holds the TunnelHistory stack that fills it.
    long fTitlesWidth = 1000;     // the breadcrumb trail's parent
};

// The main layout with every control the browser looks for; sizes fixed so
// that the layout's arithmetic can be followed.
inline std::string TestMainLayout(const tLayoutSizes& sizes)
{
    // Turns a size into decimal text, which is spliced between raw-string pieces; with the
    // defaults the search row reads Width="700".
    const auto n = [](long value) { return std::to_string(value); };
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="DisplayBase_Stack" Width="1000" Height="600">
    <StackLayout Name="TabStack" Orientation="Horizontal" Width="FitChildren" Height="30">
      <Button Name="NewTitlesButton" Tag="0" Width="100" Height="30">Zero</Button>
      <Button Name="FullCatalogButton" Tag="1" Width="100" Height="30">One</Button>
      <Button Name="SubscriptionAndWishListButton" Tag="2" Width="100" Height="30">Two</Button>
    </StackLayout>
    <Label Name="DisplayInfoText" Left="400" Width="200" Height="30"/>
    <DropDownList Name="ViewModeDropDown" Left="800" Width="100" Height="24">
      <DropDownListItem>Tiles</DropDownListItem>
      <DropDownListItem>List</DropDownListItem>
      <DropDownListItem>Other</DropDownListItem>
    </DropDownList>
    <DirectLayout Name="DisplayOptionsLayout" Top="30" Width="1000" Height="30">
      <StackLayout Name="SortRow" Orientation="Horizontal" Left="750" Width="250" Height="30">
        <RadioButton Name="SortBy0" Tag="0" GroupName="Sort" Width="50" Height="30"/>
        <RadioButton Name="SortBy1" Tag="1" GroupName="Sort" Width="50" Height="30"/>
        <RadioButton Name="SortBy2" Tag="2" GroupName="Sort" Width="50" Height="30"/>
        <RadioButton Name="SortBy3" Tag="3" GroupName="Sort" Width="50" Height="30"/>
        <RadioButton Name="SortBy4" Tag="4" GroupName="Sort" Width="50" Height="30"/>
      </StackLayout>
      <StackLayout Name="SearchRow" Orientation="Horizontal" Left="0" Width=")" +
           n(sizes.fSearchRowWidth) + R"(" Height="30">
        <ComboBox Name="SearchTerm" Width="250" Height="24" Margin="10,0,10,0"/>
        <Button Name="DoShowOnly" Width="30" Height="24" Margin="5,0,5,0"/>
        <StackLayout Name="DisplayByStack" Orientation="Horizontal" Width="FitChildren"
                     Height="30">
          <RadioButton Name="DisplayByAlpha" Tag="7" GroupName="By" Width="50" Height="30"/>
          <RadioButton Name="DisplayByReleaseDate" Tag="5" GroupName="By" Width="50" Height="30"/>
        </StackLayout>
      </StackLayout>
    </DirectLayout>
    <StackLayout Name="TitlePageButtons" Orientation="Horizontal" Left=")" +
           n(sizes.fPageButtonsLeft) + R"(" Top="560" Width=")" + n(sizes.fPageButtonsWidth) +
           R"(" Height="30"/>
    <DirectLayout Name="Titles" Top="60" Width=")" +
           n(sizes.fTitlesWidth) + R"(" Height="500">
      <DirectLayout Name="AvailableTitles" Width="1000" Height="500"/>
      <DirectLayout Name="ListViewContainer" Top="40" Width="1000" Height="460"
                    Visibility="Collapsed">
        <ColumnListBoxScrollableContainer Name="ListViewScrollBox" Left="10" Width="600"
                                          Height="460">
          <ColumnListBox Name="TitlesColumnListBox" Height="FillParent"
                         HeaderButtonsWithNames=",,Title,300;,,Issue,100;,,Publisher,200;,,Rating,100;,,Status,100"/>
        </ColumnListBoxScrollableContainer>
        <DirectLayout Name="ListViewInfo" Width="300" Height="460" HorizontalAlignment="Right">
          <ImageControl Name="Cover" Source="res://cover.png" Left="50" Top="20"/>
          <StackLayout Name="InformationLayout" Orientation="Vertical" Left="10" Width="280"
                       Height="FillParent">
            <Label Name="Name" Width="280" Height="20"/>
            <Label Name="Description" Width="280" Height="20"/>
          </StackLayout>
        </DirectLayout>
        <Button Name="ListViewInfoTab" Width="20" Height="60" HorizontalAlignment="Right"/>
      </DirectLayout>
      <StackLayout Name="TunnelHistory" Orientation="Horizontal" Width="FillParent" Height="30">
        <Button Name="TunnelHistoryRoot" Width="100" Height="30">All</Button>
      </StackLayout>
    </DirectLayout>
  </DirectLayout>
</UserInterface>
)";
}

// One page button, 40 wide with a right margin of 10.
inline std::string TestPageButtonLayout()
{
    // The PageNumberButton is the one element in the file; with the main layout's defaults, ten
    // copies fill the 600-wide page-button stack exactly.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <PageNumberButton Name="TitlePageButton" Width="40" Height="30" Margin="0,0,10,0"/>
</UserInterface>
)";
}

// Each test gets a fresh fHome folder, a fresh shell in fLayout and no display until mBuild or
// mMake is called.
class tTitleBrowserTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        ASSERT_TRUE(fHome.mIsValid());
        // A function-local static, so the application control library is added only on the first
        // SetUp in the process, and later tests reuse the pointer.
        static tUIControlLibrary* const library = gAddApplicationControlLibrary();
        ASSERT_NE(library, nullptr);
        // The previous assets path is saved so TearDown can put it back after the test folder is
        // gone.
        tUIManager::mGetAssetsPath(fOldAssets);
        tUIManager::mSetAssetsPath(T(fFolder.mPathOf("assets")));
        // Static, so without this a sort choice left by an earlier test would carry into this one;
        // TearDown clears it again.
        tComicDisplayBase::gSortIndexes.clear();

        // A stand-in for the application's shell, its centre filling the screen.
        tUIManager::mSetScreen(fScreen, 1000, 600);
        // The shell and its centre match the 1000×600 screen so that the browser's layout
        // arithmetic starts from known sizes.
        fLayout->mSetSize(1000, 600);
        auto* shell = new tDirectLayout();
        shell->mSetName(tString("UIShell"));
        shell->mSetSize(1000, 600);
        fCenter = new tDirectLayout();
        fCenter->mSetName(tString("Shell_Center"));
        fCenter->mSetSize(1000, 600);
        shell->mAddControl(fCenter);
        fLayout->mAddControl(shell);
        // One frame runs before any test step, so the shell has been through a frame before the
        // browser is built.
        mFrame();
    }

    void TearDown() override
    {
        // Detached first, while the display and its controls still exist, then destroyed.
        if (fDisplay != nullptr)
            fDisplay->mOnDetachFromUI();
        fDisplay.reset();
        // The titles go only after the display is gone, since its fTitleLists hold these same raw
        // pointers.
        for (tTitleData* title : fTitles)
            delete title;
        fTitles.clear();
        // Releases the library that the bound titles' database rows came from, so the next test
        // starts without one.
        gKvdGlobals.mClearLibrary();
        tComicDisplayBase::gSortIndexes.clear();
        tUIManager::mSetAssetsPath(fOldAssets);
        tButtonTest::TearDown();
    }

    // The test layouts into the assets folder (a null text leaves a file out),
    // then the browser built and attached, its tiles made.
    void mBuild(const char* mainLayout = "", const char* pageButtonLayout = "",
                unsigned long tabs = 3)
    {
        // A null pointer writes no file; an empty string writes the test layout built from fSizes;
        // any other text is written as it stands. For example, mBuild(nullptr) writes only the
        // page-button file.
        if (mainLayout != nullptr)
            fFolder.mWriteFile("assets/UIXML/ComicDisplayBase_Main.xml",
                               *mainLayout != 0 ? std::string(mainLayout) : TestMainLayout(fSizes));
        if (pageButtonLayout != nullptr)
            fFolder.mWriteFile("assets/UIXML/ComicDisplayBase_PageButton.xml",
                               *pageButtonLayout != 0 ? std::string(pageButtonLayout)
                                                      : TestPageButtonLayout());
        // Tab count passes through unchanged; the default of 3 matches the three tab buttons in
        // TestMainLayout.
        mMake(tabs);
    }

    // The browser made, built, attached and its tiles made.
    void mMake(unsigned long tabs = 3)
    {
        // Replacing fDisplay destroys any earlier display without detaching it, so mMake is meant
        // for a fixture that has none yet.
        fDisplay = std::make_unique<tTestDisplay>(tabs);
        fDisplay->mCreate();
        fDisplay->mOnAttachToUI();
        // A frame after attaching and another after drawing the tiles, so each step's layout has
        // settled before the next step or the test looks at it.
        mFrame();
        fDisplay->mDrawTiles();
        mFrame();
    }

    // A title bound to a new row of the library table with these columns.
    tTitleData* mTitle(const tFields& fields)
    {
        // Recorded in fTitles so that TearDown deletes it; the caller must not delete it.
        tTitleData* title = BoundTitle(fields);
        fTitles.push_back(title);
        return title;
    }

    // Titles named by the texts, into a tab's list.
    std::vector<tTitleData*> mFill(const std::vector<tFields>& titles, unsigned long tab = 0)
    {
        std::vector<tTitleData*> made;
        for (const tFields& fields : titles)
            made.push_back(mTitle(fields));
        // Indexes fTitleLists directly, so fDisplay must exist and tab must be a valid list; new
        // titles go after any already in that list.
        auto& list = fDisplay->fTitleLists[tab];
        list.insert(list.end(), made.begin(), made.end());
        return made;
    }

    // n titles named "T00", "T01", ... into tab 0.
    void mFillNumbered(int n)
    {
        // The zero padding keeps text order equal to number order below 100: i=3 gives "T03", i=12
        // gives "T12".
        std::vector<tFields> titles;
        for (int i = 0; i < n; ++i)
            titles.push_back(
                {{"Comic_Title", std::string(i < 10 ? "T0" : "T") + std::to_string(i)}});
        mFill(titles);
    }

    // Gives nullptr when there is no main control, no control of that name, or one of another
    // type, since dynamic_cast of a null or mismatched pointer yields null.
    template <class T>
    T* mFind(const char* name)
    {
        return dynamic_cast<T*>(fDisplay->mGetMainControl() != nullptr
                                    ? fDisplay->mGetMainControl()->mFindControlByName(name)
                                    : nullptr);
    }

    // A gtest ASSERT in a void helper fails the test and returns from the helper only; the caller
    // carries on.
    void mClick(tUIControl* control)
    {
        ASSERT_NE(control, nullptr);
        auto* button = dynamic_cast<tButtonBase*>(control);
        ASSERT_NE(button, nullptr);
        // No modifier keys, and mOnClick is called directly, so hit testing, visibility and
        // enabled state play no part.
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        button->mOnClick(&args);
    }
    void mClick(const char* name) { mClick(mFind<tUIControl>(name)); }

    // An engine key pressed on a control.
    void mKey(tUIControl* control, uint32_t code)
    {
        // A key-down with engine translation, routed through the display's own key handler with
        // the control given as the source.
        tKeyEvent key;
        key.fType = kKeyEventDown;
        key.fTranslation = kKeyTranslationEngine;
        key.fValue = code;
        tUIKeyEventArgs args(control, key);
        fDisplay->mHandleKeyDownEvent(control, &args);
    }

    // Text typed into the search entry, then the search run.
    void mType(const std::string& text)
    {
        // Sets the text only; no search runs until mSearch clicks DoShowOnly.
        fDisplay->mGetSearchTextEntry()->mSetTextAsString(T(text));
    }
    void mSearch(const std::string& text)
    {
        mType(text);
        mClick("DoShowOnly");
    }

    // The labels of the breadcrumbs after the root, "(c)" after a collapsed one.
    std::vector<std::string> mTrail() const
    {
        // Starts at child 1 so the root button is skipped. A child that is not a tButton reads
        // "?". For example, root, "A", then a collapsed "B" gives {"A", "B(c)"}.
        std::vector<std::string> labels;
        tUIControl* trail = fDisplay->mGetTunnelHistory();
        // An absent trail gives an empty list, not a failure.
        for (unsigned long i = 1; trail != nullptr && i < trail->mGetControlCount(); ++i)
        {
            auto* crumb = dynamic_cast<tButton*>(trail->mGetControlAt(i));
            std::string label = crumb != nullptr ? U(crumb->mGetLabel()) : "?";
            if (crumb != nullptr && crumb->mGetVisibility() == kVisibilityCollapsed)
                label += "(c)";
            labels.push_back(label);
        }
        return labels;
    }

    tTestHome fHome;
    // Initialised from fHome, which is declared above it and so is built first; moving either line
    // would bind the reference to an unbuilt object.
    const tTestTempFolder& fFolder = fHome.mFolder();
    tString fOldAssets;
    tLayoutSizes fSizes;
    // Not owned here; it was added to the shell in SetUp.
    tDirectLayout* fCenter = nullptr;
    std::unique_ptr<tTestDisplay> fDisplay;
    // Owned raw pointers, deleted one by one in TearDown.
    std::vector<tTitleData*> fTitles;
};

} // namespace TitleBrowserTest
