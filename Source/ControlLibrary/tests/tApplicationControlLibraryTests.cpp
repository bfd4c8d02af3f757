// The application's control library: each tag from a layout element makes
// the table's class with its property table, "Button" stays the default
// library's, the renderers are shared by name, and both registration orders.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "Source/Library/tPageNumberButton.h"
#include "Source/Library/tPageNumberButtonRenderer.h"
#include "Source/Reader/tIconBar.h"
#include "Source/Reader/tIconBarRenderer.h"
#include "Source/Reader/tIconButton.h"
#include "Source/Reader/tIconButtonRenderer.h"
#include "Source/Reader/tPageDisplay.h"
#include "Source/Reader/tPageDisplayRenderer.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/Spine/tColumnListBoxScrollableContainer.h"
#include "Source/Spine/tCombinedButton.h"
#include "Source/Spine/tComboBox.h"
#include "Source/Spine/tScrollBox.h"
#include "Source/Spine/tScrollingListBox.h"
#include "Source/Spine/tTickerControl.h"
#include "Source/Spine/tTickerControlRenderer.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIResourceManager.h"
#include "UserInterface/Files/tUIXmlSerializer.h"

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

// mCharStr is null for an empty tString; returning "" keeps a null pointer out of the std::string
// constructor.
std::string Text(const tString& text)
{
    return text.mCharStr() != nullptr ? text.mCharStr() : "";
}

} // namespace

class tApplicationLibraryTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        // Once for the program: the environment releases every library at
        // its end, as the program does at shut-down.
        static tUIControlLibrary* const library = gAddApplicationControlLibrary();
        fLibrary = library;
        ASSERT_NE(fLibrary, nullptr);
    }
    // The root of a layout made of one "UserInterface" element around xml.
    std::unique_ptr<tUIControl> mLoad(const std::string& xml)
    {
        // The serializer expects a "UserInterface" root, so each fragment is wrapped in one.
        const std::string text = "<UserInterface>" + xml + "</UserInterface>";
        std::vector<unsigned char> bytes(text.begin(), text.end());
        // The caller owns the control; an unknown tag gives null.
        return std::unique_ptr<tUIControl>(
            fSerializer.mLoadControlFromBuffer(bytes.data(), bytes.size()));
    }

    tUIControlLibrary* fLibrary = nullptr;
    tUIXmlSerializer fSerializer;
};

TEST_F(tApplicationLibraryTest, EachTagMakesItsClassWithItsTable)
{
    // fParent null means the parent table is not checked.
    struct tCase
    {
        const char* fTag;
        const std::type_info& fClass;
        tUIMetaData* fTable;
        tUIMetaData* fParent;
    };
    const tCase cases[] = {
        {"IconBar", typeid(tIconBar), tIconBar::mStaticGetMetaData(),
         tRangedControl::mStaticGetMetaData()},
        {"ZoomBar", typeid(tZoomBar), tZoomBar::mStaticGetMetaData(),
         tUIControl::mStaticGetMetaData()},
        {"ScrollingListBox", typeid(tScrollingListBox), tScrollingListBox::mStaticGetMetaData(),
         tListBox::mStaticGetMetaData()},
        {"PageDisplay", typeid(tPageDisplay), tPageDisplay::mStaticGetMetaData(),
         tUIControl::mStaticGetMetaData()},
        {"Ticker", typeid(tTickerControl), tTickerControl::mStaticGetMetaData(),
         tUIControl::mStaticGetMetaData()},
        {"PageNumberButton", typeid(tPageNumberButton), tPageNumberButton::mStaticGetMetaData(),
         tButton::mStaticGetMetaData()},
        {"ComboBox", typeid(tComboBox), tComboBox::mStaticGetMetaData(),
         tDropDownList::mStaticGetMetaData()},
        {"ColumnListBoxScrollableContainer", typeid(tColumnListBoxScrollableContainer),
         tColumnListBoxScrollableContainer::mStaticGetMetaData(),
         tScrollableContainerControl::mStaticGetMetaData()},
        {"ScrollBox", typeid(tScrollBox), tScrollBox::mStaticGetMetaData(),
         tScrollableContainerControl::mStaticGetMetaData()},
        {"CombinedButton", typeid(tCombinedButton), tCombinedButton::mStaticGetMetaData(),
         tButton::mStaticGetMetaData()},
        // The default library is asked first.
        {"Button", typeid(tButton), tButton::mStaticGetMetaData(), nullptr},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fTag);
        // Each tag alone, as an empty element.
        std::unique_ptr<tUIControl> control = mLoad(std::string("<") + c.fTag + "/>");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(typeid(*control), c.fClass);
        EXPECT_EQ(control->mGetMetaData(), c.fTable);
        // The manager's lookup by tag must give the same table the control reports.
        EXPECT_EQ(tUIManager::mGetMetaData(tString(c.fTag)), c.fTable);
        if (c.fParent != nullptr)
        {
            EXPECT_EQ(c.fTable->mGetParentMetaData(), c.fParent);
        }
        tString tag;
        control->mGetTagNameImpl(tag);
        EXPECT_EQ(Text(tag), c.fTag);
    }
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("NoSuchControl")));
    EXPECT_EQ(mLoad("<NoSuchControl/>"), nullptr);
}

TEST_F(tApplicationLibraryTest, TagsStandInTheirRegistrationOrder)
{
    // The tables in the order they were made known, parents among them; the
    // tagged ones are the registered classes.
    std::set<tUIMetaData*> tagged;
    // Collects the table of every tagged object in the library.
    for (auto object = fLibrary->mEnumerateObjects(); object != fLibrary->mEndOfObjects(); ++object)
        tagged.insert(fLibrary->mGetMetaData(object->first));
    std::vector<std::string> classes;
    // Walks every table in registration order, parents included, and keeps only the tagged ones.
    for (auto table = fLibrary->mEnumerateMetaData(); table != fLibrary->mEndOfMetaData(); ++table)
        if (tagged.count(*table) != 0)
            classes.push_back(Text((*table)->mGetClassName()));
    const std::vector<std::string> expected = {
        "tButton", // the shelf's icon, under the push button's table
        "tIconBar",          "tZoomBar",
        "tScrollingListBox", "tPageDisplay",
        "tTickerControl",    "tPageNumberButton",
        "tComboBox",         "tColumnListBoxScrollableContainer",
        "tScrollBox",        "tCombinedButton",
        "tSlideViewer",
    };
    EXPECT_EQ(classes, expected);
}

TEST_F(tApplicationLibraryTest, TheLibrarysOwnButtonIsTheShelfIcon)
{
    // The library's own "Button" makes a tIconButton that still reports tButton's table.
    const std::unique_ptr<tUIObject> object(fLibrary->mCreateObject(tString("Button")));
    auto* icon = dynamic_cast<tIconButton*>(object.get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->mGetMetaData(), tButton::mStaticGetMetaData());
    EXPECT_EQ(fLibrary->mGetMetaData(tString("Button")), tButton::mStaticGetMetaData());
}

TEST_F(tApplicationLibraryTest, RenderersAreFoundByNameAndShared)
{
    tUIRenderer* ticker = tUIManager::mGetRendererByName(tString("DefaultTickerControl"));
    tUIRenderer* page = tUIManager::mGetRendererByName(tString("DefaultPageNumberButton"));
    tUIRenderer* pages = tUIManager::mGetRendererByName(tString("DefaultPageDisplay"));
    EXPECT_NE(dynamic_cast<tTickerControlRenderer*>(ticker), nullptr);
    EXPECT_NE(dynamic_cast<tPageDisplayRenderer*>(pages), nullptr);
    EXPECT_NE(dynamic_cast<tPageNumberButtonRenderer*>(page), nullptr);
    EXPECT_EQ(dynamic_cast<tTickerControlRenderer*>(page), nullptr);
    tUIRenderer* shelf = tUIManager::mGetRendererByName(tString("DefaultIconBar"));
    tUIRenderer* icon = tUIManager::mGetRendererByName(tString("DefaultIconButton"));
    EXPECT_NE(dynamic_cast<tIconBarRenderer*>(shelf), nullptr);
    EXPECT_NE(dynamic_cast<tIconButtonRenderer*>(icon), nullptr);

    struct tCase
    {
        const char* fXml;
        tUIRenderer* fRenderer;
    };
    // A RendererName attribute overrides the class default: a Ticker naming DefaultPageDisplay
    // gets the page display's renderer.
    const tCase cases[] = {
        {"<Ticker/>", ticker},
        {"<Ticker RendererName='DefaultTickerControl'/>", ticker},
        {"<PageNumberButton/>", page},
        {"<Button RendererName='DefaultPageNumberButton'/>", page},
        {"<PageDisplay Width='40' Height='30'/>", pages},
        {"<Ticker RendererName='DefaultPageDisplay'/>", pages},
        {"<IconBar/>", shelf},
        {"<IconBar RendererName='DefaultIconBar'/>", shelf},
    };
    std::vector<std::unique_ptr<tUIControl>> controls;
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fXml);
        controls.push_back(mLoad(c.fXml));
        ASSERT_NE(controls.back(), nullptr);
        fLayout->mAddControl(controls.back().get());
        // The renderer is checked after a frame with the control in the layout.
        mFrame();
        EXPECT_EQ(controls.back()->mGetRenderer(), c.fRenderer);
    }
    // Tracked in their registration order, so freed with the manager.
    tUIResourceManager* resources = tUIManager::mGetResources();
    ASSERT_NE(resources->mFindResource(page), resources->mEndOfResources());
    ASSERT_NE(resources->mFindResource(ticker), resources->mEndOfResources());
    ASSERT_NE(resources->mFindResource(pages), resources->mEndOfResources());
    ASSERT_NE(resources->mFindResource(shelf), resources->mEndOfResources());
    ASSERT_NE(resources->mFindResource(icon), resources->mEndOfResources());
    // The number of resources from a renderer to the end; one tracked earlier has more after it.
    const auto left = [resources](tUIRenderer* renderer)
    { return std::distance(resources->mFindResource(renderer), resources->mEndOfResources()); };
    // Gives the order shelf, icon, pages, page, ticker, the order Track was called in.
    EXPECT_GT(left(shelf), left(icon));
    EXPECT_GT(left(icon), left(pages));
    EXPECT_GT(left(pages), left(page));
    EXPECT_GT(left(page), left(ticker));
    // Removed from the layout before the vector destroys the controls.
    for (const std::unique_ptr<tUIControl>& control : controls)
        fLayout->mRemoveControl(control.get());
}

TEST_F(tApplicationLibraryTest, APageNumberButtonDrawsAsAPushButton)
{
    std::unique_ptr<tUIControl> page = mLoad("<PageNumberButton Width='64' Height='32'/>");
    std::unique_ptr<tUIControl> push = mLoad("<Button Width='64' Height='32'/>");
    fLayout->mAddControl(page.get());
    fLayout->mAddControl(push.get());
    mFrame();
    const std::vector<tDrawCall> pageCalls = mRender(page.get());
    ASSERT_FALSE(pageCalls.empty());
    const std::vector<tDrawCall> pushCalls = mRender(push.get());
    // The two must draw the same calls, compared one by one by kind, rectangle and bitmap.
    ASSERT_EQ(pageCalls.size(), pushCalls.size());
    for (std::size_t i = 0; i < pageCalls.size(); ++i)
    {
        EXPECT_EQ(pageCalls[i].fKind, pushCalls[i].fKind);
        EXPECT_EQ(gRectText(pageCalls[i].fRect), gRectText(pushCalls[i].fRect));
        EXPECT_EQ(pageCalls[i].fBitmap, pushCalls[i].fBitmap);
    }
    fLayout->mRemoveControl(page.get());
    fLayout->mRemoveControl(push.get());
}

TEST_F(tApplicationLibraryTest, LayoutsReachTheControlsProperties)
{
    // One layout setting non-default properties on each application control, to check each
    // attribute reaches its field.
    std::unique_ptr<tUIControl> root =
        mLoad("<DirectLayout Width='400' Height='300'>"
              "<Ticker Name='ticker' ScrollRate='60' DelayTime='2' Loop='False'/>"
              "<ScrollingListBox Name='plain' AutoScroll='False' NumOfItemsToScroll='2' "
              "ScrollBarWidth='12' AutoScrollRate='30' UserScrollRate='300' DelayTime='4'>"
              "<ScrollingListBox.Font><Font Size='21'/></ScrollingListBox.Font></ScrollingListBox>"
              "<ScrollingListBox Name='given'>"
              "<ScrollingListBox.Font><Font Size='21'/></ScrollingListBox.Font>"
              "<ScrollingListBox.HighlightFont><Font Size='9'/></ScrollingListBox.HighlightFont>"
              "</ScrollingListBox>"
              "<CombinedButton Name='icon' PartnerButtonName='caption' HighlightPartner='False' "
              "OnPartnerDown='False'/>"
              "<Button Name='caption'/>"
              "<ColumnListBoxScrollableContainer Name='columns' AutoSizeScrollBox='True' "
              "PaddingInsideParent='10'><ColumnListBox/></ColumnListBoxScrollableContainer>"
              "<ComboBox Name='combo' Text='Search'/>"
              "<PageDisplay Name='pages' VisibleSideImagePixels='40' SideImageScale='0.5' "
              "SideImageTint='#204060FF' MaxCenterPageSpeed='900' CenterSpeedFactor='1.5' "
              "BookmarkLeft='-7' FilterMode='Point'/>"
              "</DirectLayout>");
    ASSERT_NE(root, nullptr);
    auto* ticker = dynamic_cast<tTickerControl*>(root->mFindControlByName("ticker"));
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->mGetScrollRate(), 60);
    EXPECT_EQ(ticker->mGetDelayTime(), 2);
    EXPECT_FALSE(ticker->mGetLoopFlag());

    auto* plain = dynamic_cast<tScrollingListBox*>(root->mFindControlByName("plain"));
    auto* given = dynamic_cast<tScrollingListBox*>(root->mFindControlByName("given"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(given, nullptr);
    EXPECT_FALSE(plain->mGetAutoScroll());
    EXPECT_EQ(plain->mGetNumOfItemsToScroll(), 2);
    EXPECT_EQ(plain->mGetAutoScrollRate(), 30);
    EXPECT_EQ(plain->mGetUserScrollRate(), 300);
    EXPECT_EQ(plain->mGetDelayTime(), 4);
    // ScrollBarWidth sets the thumb's width.
    EXPECT_EQ(plain->mGetThumb()->mGetWidth(), 12u);
    // Without "HighlightFont" the selected items take the list's own font.
    tFont font;
    plain->mGetHighlightFont(font);
    EXPECT_DOUBLE_EQ(font.fSize, 21);
    EXPECT_FALSE(plain->mWasHighlightFontGiven());
    given->mGetHighlightFont(font);
    EXPECT_DOUBLE_EQ(font.fSize, 9);
    EXPECT_TRUE(given->mWasHighlightFontGiven());

    auto* icon = dynamic_cast<tCombinedButton*>(root->mFindControlByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Text(icon->mGetPartnerName()), "caption");
    EXPECT_FALSE(icon->mGetHighlightPartner());
    EXPECT_FALSE(icon->mGetOnPartnerDown());

    auto* columns =
        dynamic_cast<tColumnListBoxScrollableContainer*>(root->mFindControlByName("columns"));
    ASSERT_NE(columns, nullptr);
    EXPECT_TRUE(columns->mGetAutoSize());
    // A single PaddingInsideParent value reaches the top edge.
    EXPECT_EQ(columns->mGetPaddingInsideParent().fTop, 10);
    // The list placed inside is taken over when loading ends.
    EXPECT_NE(columns->mGetColumnListBox(), nullptr);

    auto* combo = dynamic_cast<tComboBox*>(root->mFindControlByName("combo"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Text(combo->mGetEditText()->mGetTextAsString()), "Search");
    // The popup starts hidden.
    EXPECT_FALSE(combo->mGetPopupVisibility());

    // Values over the defaults, in the fields the display works from.
    auto* pages = dynamic_cast<tPageDisplay*>(root->mFindControlByName("pages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->visibleSideImagePixels, 40u);
    EXPECT_FLOAT_EQ(pages->sideImageScale, 0.5f);
    EXPECT_EQ(pages->sideImageTint, tColor(0x20, 0x40, 0x60, 0xFF));
    EXPECT_EQ(pages->maxCenterPageSpeed, 900u);
    EXPECT_FLOAT_EQ(pages->centerSpeedFactor, 1.5f);
    // Not given in the layout, so it keeps its default of 700.
    EXPECT_EQ(pages->pageMoveSpeed, 700u);
    EXPECT_EQ(pages->mGetBookmarkLeftPosition(), -7);
    // Not given either, so zero.
    EXPECT_EQ(pages->mGetBookmarkTopPosition(), 0);
    EXPECT_EQ(pages->mGetFilterMode(), kFilterModePoint);

    // Laid out and run for a while on the screen.
    tUIControl* layout = root.release();
    fLayout->mAddControl(layout);
    for (int i = 1; i <= 20; ++i)
        mFrameAt(fNow + 0.1);
    // The partner is found by the name "caption" once both controls sit in the running layout.
    EXPECT_EQ(static_cast<tUIControl*>(icon->mGetPartner()), layout->mFindControlByName("caption"));
}
