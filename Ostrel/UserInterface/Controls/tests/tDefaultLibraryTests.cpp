// The default control library: its tags, renderers and value objects; the
// property tables of its controls; the text forms of every enumeration of the
// toolkit.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tConsoleControl.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tFPSLabel.h"
#include "UserInterface/Controls/tFileViewer.h"
#include "UserInterface/Controls/tGauge.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tJXQMovieControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Controls/tPopupControl.h"
#include "UserInterface/Controls/tRadioButton.h"
#include "UserInterface/Controls/tRepeatingButton.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Controls/tSlider.h"
#include "UserInterface/Controls/tTextBox.h"
#include "UserInterface/Controls/tThumbButton.h"
#include "UserInterface/Controls/tToggleButton.h"
#include "UserInterface/Controls/tToolTipControl.h"
#include "UserInterface/Controls/tTreeView.h"
#include "UserInterface/Controls/tZoomableImageControl.h"
#include "UserInterface/Core/tAutoUIBitmapDataWrapper.h"
#include "UserInterface/Core/tContainerControl.h"
#include "UserInterface/Core/tSimplePanelRenderer.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIFontDataWrapper.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyReaderHelper.h"
#include "UserInterface/Core/tUIPropertyValueConverter.h"
#include "UserInterface/Core/tUIResourceManager.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tDockLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{

// Copies a tString into a std::string for gtest comparisons; a null character pointer becomes an
// empty string, because constructing std::string from null is undefined.
std::string Str(const tString& text)
{
    return text.mCharStr() != nullptr ? std::string(text.mCharStr()) : std::string();
}

// One expected registration of the default library, checked row by row against what the manager
// builds for that tag.
struct tTagRow
{
    const char* fTag;
    // Compared by type_info name against the created object's dynamic type, so a subclass
    // registered under the tag would not match.
    const std::type_info* fClass;
    // Class name of the metadata table; ConsoleControl and ColumnListBoxRow expect tStackLayout's
    // table rather than one of their own.
    const char* fMetaData;
    const char* fParent;
    // Compared with the table's mGetObjectType() converted to int.
    int fKind;
    const char* fRenderer; // "" for a value object
};

// The 31 tags in their registration order.
const tTagRow kTags[] = {
    {"Button", &typeid(tButton), "tButton", "tButtonBase", 2, "DefaultButton"},
    {"ToggleButton", &typeid(tToggleButton), "tToggleButton", "tButtonBase", 2,
     "DefaultToggleButton"},
    {"CheckBox", &typeid(tCheckBox), "tCheckBox", "tToggleButton", 2, "DefaultCheckBox"},
    {"Label", &typeid(tLabel), "tLabel", "tLabelBase", 1, "DefaultLabel"},
    {"FPSLabel", &typeid(tFPSLabel), "tFPSLabel", "tLabel", 1, "DefaultLabel"},
    {"DirectLayout", &typeid(tDirectLayout), "tDirectLayout", "tUIControl", 0,
     "DefaultSimplePanel"},
    {"StackLayout", &typeid(tStackLayout), "tStackLayout", "tUIControl", 0, "DefaultSimplePanel"},
    {"DockLayout", &typeid(tDockLayout), "tDockLayout", "tUIControl", 0, "DefaultSimplePanel"},
    {"ImageControl", &typeid(tImageControl), "tImageControl", "tUIControl", 1,
     "DefaultImageControl"},
    {"ListBox", &typeid(tListBox), "tListBox", "tUIItemsControl", 4, "DefaultSimplePanel"},
    {"ListBoxItem", &typeid(tListBoxItem), "tListBoxItem", "tUIContentControl", 2,
     "DefaultListBoxItem"},
    {"TextBox", &typeid(tTextBox), "tTextBox", "tUIControl", 1, "DefaultTextBox"},
    {"RadioButton", &typeid(tRadioButton), "tRadioButton", "tToggleButton", 2,
     "DefaultRadioButton"},
    {"Popup", &typeid(tPopupControl), "tPopupControl", "tUIContentControl", 2,
     "DefaultSimplePanel"},
    {"RepeatingButton", &typeid(tRepeatingButton), "tRepeatingButton", "tButtonBase", 2,
     "DefaultButton"},
    {"RichText", &typeid(tRichText), "tRichText", "tLabelBase", 1, "DefaultRichText"},
    {"DropDownList", &typeid(tDropDownList), "tDropDownList", "tUIItemsControl", 4,
     "DefaultSimplePanel"},
    {"DropDownListItem", &typeid(tDropDownListItem), "tDropDownListItem", "tButtonBase", 2,
     "DefaultDropDownListItem"},
    {"JXQMovie", &typeid(tJXQMovieControl), "tJXQMovieControl", "tUIControl", 0,
     "DefaultMovieRenderer"},
    {"EditText", &typeid(tEditText), "tEditText", "tUIControl", 1, "DefaultEditText"},
    {"TreeView", &typeid(tTreeView), "tTreeView", "tStackLayout", 0, "DefaultSimplePanel"},
    {"Gauge", &typeid(tGauge), "tGauge", "tRangedControl", 1, "DefaultGauge"},
    {"ConsoleControl", &typeid(tConsoleControl), "tStackLayout", "tUIControl", 0,
     "DefaultSimplePanel"},
    {"Slider", &typeid(tSlider), "tSlider", "tRangedControl", 1, "DefaultSlider"},
    {"ColumnListBox", &typeid(tColumnListBox), "tColumnListBox", "tUIItemsControl", 4,
     "DefaultSimplePanel"},
    {"ColumnListBoxRow", &typeid(tColumnListBoxRow), "tStackLayout", "tUIControl", 0,
     "DefaultSimplePanel"},
    {"FileViewer", &typeid(tFileViewer), "tFileViewer", "tDirectLayout", 0, "DefaultSimplePanel"},
    {"Image", &typeid(tAutoUIBitmapDataWrapper), "tAutoUIBitmapDataWrapper", "tUIDataWrapper", 5,
     ""},
    {"ZoomableImage", &typeid(tZoomableImageControl), "tZoomableImageControl", "tContainerControl",
     2, "DefaultSimplePanel"},
    {"ScrollableContainer", &typeid(tScrollableContainerControl), "tScrollableContainerControl",
     "tContainerControl", 2, "DefaultSimplePanel"},
    {"ToolTip", &typeid(tToolTipControl), "tToolTipControl", "tPopupControl", 2,
     "DefaultSimplePanel"},
};

// One expected default renderer: the name it is looked up by and its exact class.
struct tRendererRow
{
    const char* fName;
    const std::type_info* fClass;
};

// The 15 renderers in creation (so tracking) order.
const tRendererRow kRenderers[] = {
    {"DefaultSimplePanel", &typeid(tSimplePanelRenderer)},
    {"DefaultButton", &typeid(tButtonRenderer)},
    {"DefaultLabel", &typeid(tLabelRenderer)},
    {"DefaultImageControl", &typeid(tImageControlRenderer)},
    {"DefaultListBoxItem", &typeid(tListBoxItemRenderer)},
    {"DefaultTextBox", &typeid(tTextBoxRenderer)},
    {"DefaultToggleButton", &typeid(tToggleButtonRenderer)},
    {"DefaultCheckBox", &typeid(tCheckBoxRenderer)},
    {"DefaultRadioButton", &typeid(tRadioButtonRenderer)},
    {"DefaultRichText", &typeid(tRichTextRenderer)},
    {"DefaultDropDownListItem", &typeid(tDropDownListItemRenderer)},
    {"DefaultMovieRenderer", &typeid(tJXQMovieRenderer)},
    {"DefaultEditText", &typeid(tEditTextRenderer)},
    {"DefaultGauge", &typeid(tGaugeRenderer)},
    {"DefaultSlider", &typeid(tSliderRenderer)},
};

// A class's own declarations and overrides: name, type name, flags, default
// as text on a fresh object.
struct tPropertyRow
{
    const char* fName;
    const char* fType;
    // Compared exactly unless it holds kInheritedFlags.
    uint32_t fFlags;
    const char* fDefault; // null: not compared here
};

// Every bit set; a row holding this value skips the flag check, which suits overrides that take
// their flags from the inherited property.
constexpr uint32_t kInheritedFlags = ~0u;

// Checks a class's own property table against rows. The counts must match, so an extra or missing
// declaration fails even when every listed row is found. Defaults are read from the given object,
// so that object must be freshly constructed.
void CheckOwnTable(tUIObject& object, const std::vector<tPropertyRow>& rows)
{
    tUIMetaData* table = object.mGetMetaData();
    SCOPED_TRACE(Str(table->mGetClassName()));
    EXPECT_EQ(table->mGetOwnProperties().size(), rows.size());
    for (const tPropertyRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        auto found = table->mGetOwnProperties().find(tString(row.fName));
        // Returns from this helper, not from the test, before found is dereferenced when the name
        // is absent; the caller goes on with its next class.
        ASSERT_NE(found, table->mGetOwnProperties().end());
        tUIProperty* property = found->second;
        EXPECT_EQ(Str(property->mGetTypeName()), row.fType);
        // An override keeps the inherited property's flags.
        if (row.fFlags != kInheritedFlags)
        {
            EXPECT_EQ(property->fFlags, row.fFlags);
        }
        if (row.fDefault != nullptr)
        {
            tString text;
            // Renders the property's current value on the given object as text.
            property->mGetAsString(&object, text);
            EXPECT_EQ(Str(text), row.fDefault);
        }
    }
}

// An unchanged tButton subclass, registered in a second library to check that creating "Button"
// still yields tButton afterwards.
class tOtherButton : public tButton
{
};

} // namespace

using tDefaultLibraryTest = tButtonTest;

// Walks kTags. Each tag must be a control tag and create an object of exactly the expected class,
// and that object's tag name, metadata table, parent table, kind and default renderer must all
// match its row.
TEST_F(tDefaultLibraryTest, EveryTagMakesItsClassWithItsTableKindAndRenderer)
{
    for (const tTagRow& row : kTags)
    {
        SCOPED_TRACE(row.fTag);
        EXPECT_TRUE(tUIManager::mIsControlTag(tString(row.fTag)));
        std::unique_ptr<tUIObject> object(tUIManager::mCreateObject(tString(row.fTag)));
        ASSERT_NE(object, nullptr);
        // typeid on a dereferenced polymorphic object gives its dynamic type, and the two names
        // are compared as strings.
        EXPECT_EQ(std::string(typeid(*object).name()), row.fClass->name());
        tString tag;
        object->mGetTagNameImpl(tag);
        EXPECT_EQ(Str(tag), row.fTag);
        tUIMetaData* table = tUIManager::mGetMetaData(tString(row.fTag));
        ASSERT_NE(table, nullptr);
        // The table registered under the tag must be the very object the created instance reports,
        // not just one with equal names.
        EXPECT_EQ(table, object->mGetMetaData());
        EXPECT_EQ(Str(table->mGetClassName()), row.fMetaData);
        // Asserting the parent first stops this row before a null parent table is dereferenced.
        ASSERT_NE(table->mGetParentMetaData(), nullptr);
        EXPECT_EQ(Str(table->mGetParentMetaData()->mGetClassName()), row.fParent);
        EXPECT_EQ(int(table->mGetObjectType()), row.fKind);
        // Only controls have a default renderer; the Image value object takes the other branch, so
        // its row must carry an empty renderer name.
        if (auto* control = dynamic_cast<tUIControl*>(object.get()))
        {
            tString renderer;
            control->mGetDefaultRendererName(renderer);
            EXPECT_EQ(Str(renderer), row.fRenderer);
        }
        else
            EXPECT_STREQ(row.fRenderer, "");
    }
    // Tags of classes no layout creates.
    tContainerControl container;
    tLabel label;
    tScrollBar bar;
    tThumbButton thumb;
    tTreeNode node;
    tString tags[5];
    container.mGetTagNameImpl(tags[0]);
    // The qualified call runs tLabelBase's version and bypasses tLabel's override, which gives the
    // base class's tag "LabelBase".
    label.tLabelBase::mGetTagNameImpl(tags[1]);
    bar.mGetTagNameImpl(tags[2]);
    thumb.mGetTagNameImpl(tags[3]);
    node.mGetTagNameImpl(tags[4]);
    const char* names[] = {"Container", "LabelBase", "ScrollBar", "ThumbButton", "TreeNode"};
    for (int i = 0; i < 5; ++i)
    {
        const tString& tag = tags[i];
        EXPECT_EQ(Str(tag), names[i]);
        EXPECT_FALSE(tUIManager::mIsControlTag(tag)) << names[i];
        EXPECT_EQ(tUIManager::mCreateObject(tag), nullptr) << names[i];
    }
    // Pins the row count, so a row dropped from kTags fails here instead of silently checking
    // less.
    EXPECT_EQ(std::size(kTags), 31u);
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("Font")));
    // Tag lookup is case-sensitive: "button" is refused while "Button" is a registered tag.
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("button")));
}

// Each default renderer resolves by name to its exact class and is tracked by the resource
// manager, each one directly after the previous row's renderer.
TEST_F(tDefaultLibraryTest, RenderersByNameInTheirTrackedOrder)
{
    EXPECT_EQ(std::size(kRenderers), 15u);
    tUIResourceManager* resources = tUIManager::mGetResources();
    ASSERT_NE(resources, nullptr);
    // Starts at the end iterator as a marker that no renderer has been seen yet, so the first row
    // skips the adjacency check.
    auto tracked = resources->mEndOfResources();
    for (const tRendererRow& row : kRenderers)
    {
        SCOPED_TRACE(row.fName);
        tUIRenderer* renderer = tUIManager::mGetRendererByName(tString(row.fName));
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(std::string(typeid(*renderer).name()), row.fClass->name());
        // Each renderer must be tracked at all before its place in the order is checked.
        auto at = resources->mFindResource(renderer);
        ASSERT_NE(at, resources->mEndOfResources());
        if (tracked != resources->mEndOfResources())
        {
            // Each one tracked right after the one before.
            ++tracked;
            EXPECT_EQ(tracked, at);
        }
        // Remembers this renderer's position for the next row's comparison.
        tracked = at;
    }
}

// A library added after the default one cannot take over its tags. Calling the default library's
// creation again changes nothing that can be seen by name: existing renderers, reader helpers,
// classes and metadata stay, while the new renderers are only tracked.
TEST_F(tDefaultLibraryTest, TheFirstLibraryWinsAndASecondCallAddsOneBehindIt)
{
    // The reader helpers' data wrappers are captured before the second call, to show that the call
    // does not replace them.
    tUIObject* fontHelper = tUIPropertyReaderHelper<tFont>::fDataWrapper;
    tUIObject* imageHelper = tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::fDataWrapper;
    ASSERT_NE(fontHelper, nullptr);
    ASSERT_NE(imageHelper, nullptr);
    tUIRenderer* slider = tUIManager::mGetRendererByName(tString("DefaultSlider"));
    // With N resources tracked here, the second call must leave N plus the 15 rows of kRenderers.
    const std::size_t resourceCount = tUIManager::mGetResources()->mGetResourceCount();

    // Passed to the manager and not deleted by the test.
    auto* application = new tUIControlLibrary();
    application->mRegisterObject<tOtherButton>();
    tUIManager::mAddControlLibrary(application);
    std::unique_ptr<tUIObject> button(tUIManager::mCreateObject(tString("Button")));
    // The tOtherButton registration did not change what "Button" creates.
    EXPECT_EQ(std::string(typeid(*button).name()), typeid(tButton).name());

    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    // The new renderers are refused by name but tracked, freed with the manager.
    EXPECT_EQ(tUIManager::mGetRendererByName(tString("DefaultSlider")), slider);
    EXPECT_EQ(tUIManager::mGetResources()->mGetResourceCount(),
              resourceCount + std::size(kRenderers));
    EXPECT_EQ(tUIPropertyReaderHelper<tFont>::fDataWrapper, fontHelper);
    EXPECT_EQ(tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>::fDataWrapper, imageHelper);
    std::unique_ptr<tUIObject> again(tUIManager::mCreateObject(tString("Slider")));
    EXPECT_NE(dynamic_cast<tSlider*>(again.get()), nullptr);
    // The Slider tag still maps to tSlider's static table after the second call.
    EXPECT_EQ(tUIManager::mGetMetaData(tString("Slider")), tSlider::mStaticGetMetaData());
}

// Own property tables of the library's controls: names, type names, flags and text defaults on
// fresh objects. Flags appear in decimal or in hex, so 20 and 0x14 are the same value.
TEST_F(tDefaultLibraryTest, TablesOfTheLibrarysControls)
{
    tSlider slider;
    CheckOwnTable(slider, {{"Source", "tString", 20, ""}});
    tTextBox box;
    CheckOwnTable(box, {
                           {"Text", "tString", 20, ""},
                           {"InputType", "eTextBoxFilterType", 12, "None"},
                           {"HighlightColor", "tColor", 12, "Blue"},
                           {"BackspaceEnabled", "iTruth", 5, "True"},
                           {"TextHidden", "iTruth", 5, "False"},
                           {"InputSizeLimit", "int32", 0, "-1"},
                           {"InvalidCharacters", "tString", 4, ""},
                           {"TextXOffset", "int32", 12, "0"},
                           {"TextYOffset", "int32", 12, "0"},
                           // Overridden defaults of inherited properties.
                           {"BorderColor", "tColor", 12, "Black"},
                           {"BorderThickness", "tUIThickness", 20, "1"},
                           {"Color", "tColor", 12, "White"},
                           {"ClippingEnabled", "iTruth", 12, "True"},
                       });
    // The table names Text as the text box's default property.
    EXPECT_EQ(Str(box.mGetMetaData()->mGetDefaultProperty()->mGetName()), "Text");
    // The overridden BorderThickness default "1" reaches the object as a left edge of 1.
    EXPECT_EQ(box.mGetBorderThickness().fLeft, 1);
    // The overridden ClippingEnabled default True also reaches the object itself.
    EXPECT_TRUE(box.mIsClippingEnabled());
    tZoomableImageControl zoom;
    CheckOwnTable(zoom, {
                            {"FileName", "tString", 12, ""},
                            {"ZoomLevel", "int32u", 12, "100"},
                            {"LowerLeftLongitude", "int32u", 12, "0"},
                            {"LowerLeftLatitude", "int32u", 12, "0"},
                            {"DeltaLongitude", "int32u", 12, "0"},
                            {"DeltaLatitude", "int32u", 12, "0"},
                        });
    EXPECT_EQ(zoom.mGetZoomLevel(), 0);
    tTreeView view;
    // An empty list means the class declares and overrides nothing, so its own-property count must
    // be zero.
    CheckOwnTable(view, {});
    // Short name for the sentinel that skips the flag check on overrides.
    constexpr uint32_t kSame = kInheritedFlags;
    tLabel label;
    CheckOwnTable(label, {});
    // tLabel has no own properties, yet its table reports Text as the default property.
    EXPECT_EQ(Str(label.mGetMetaData()->mGetDefaultProperty()->mGetName()), "Text");
    tFPSLabel fps;
    CheckOwnTable(fps, {});
    tRichText rich;
    // Rich text adds PreserveWhitespace and overrides WidthAutoSizeMode to None while keeping the
    // inherited flags.
    CheckOwnTable(rich, {{"PreserveWhitespace", "iTruth", 0x14, "False"},
                         {"WidthAutoSizeMode", "eAutoSizeMode", kSame, "None"}});
    tRepeatingButton repeating;
    // Repeating buttons add Interval and Delay and override five inherited defaults, ClickOnPress
    // among them.
    CheckOwnTable(repeating, {{"Interval", "int32u", 0x4, "500"},
                              {"Delay", "int32u", 0x4, "0"},
                              {"ClickOnPress", "iTruth", kSame, "True"},
                              {"Color", "tColor", kSame, "#E0E0E0FF"},
                              {"Padding", "tUIThickness", kSame, "4"},
                              {"HorizontalContentAlignment", "eHorzAlignment", kSame, "Center"},
                              {"VerticalContentAlignment", "eVertAlignment", kSame, "Middle"}});
    tCheckBox check;
    CheckOwnTable(check, {{"CheckBoxImage", "tAutoUIBitmapData", 0x14, ""},
                          {"Background", "tAutoUIBitmapData", kSame, ""},
                          {"Color", "tColor", kSame, "Transparent"},
                          {"HorizontalContentAlignment", "eHorzAlignment", kSame, "Left"}});
    tRadioButton radio;
    CheckOwnTable(radio, {{"GroupName", "tString", 0x4, ""},
                          {"RadioButtonImage", "tAutoUIBitmapData", 0x14, ""},
                          {"Background", "tAutoUIBitmapData", kSame, ""},
                          {"Color", "tColor", kSame, "Transparent"},
                          {"HorizontalContentAlignment", "eHorzAlignment", kSame, "Left"},
                          {"IsSticky", "iTruth", kSame, "True"}});
    tGauge gauge;
    CheckOwnTable(gauge, {{"Source", "tString", 0x14, ""},
                          {"StretchyOptions", "tUIStretchyBitmapDesc", 0xC, "LT0 TT0 RT0 BT0 CT"},
                          {"FitToBitmap", "iTruth", 0xC, "False"}});
    tJXQMovieControl movie;
    // The movie control adds nothing and only overrides HitMode's default to None.
    CheckOwnTable(movie, {{"HitMode", "eHitMode", kSame, "None"}});

    // The list, drop-down and file controls (fonts compared elsewhere).
    tListBox list;
    CheckOwnTable(list, {{"SelectionMode", "eSelectionMode", 0x4, "Single"},
                         {"SelectedItemIndex", "int32", 0xC, "-1"},
                         {"HighlightColor", "tColor", 0xC, "Blue"},
                         {"HighlightFont", "tFont", 0x1C, nullptr},
                         {"HorizontalScrollBarVisibility", "eScrollBarVisibility", 0x1C, "Never"},
                         {"VerticalScrollBarVisibility", "eScrollBarVisibility", 0x1C, "AsNeeded"},
                         {"BorderColor", "tColor", kSame, "Black"},
                         {"BorderThickness", "tUIThickness", kSame, "1"},
                         {"Color", "tColor", kSame, "White"},
                         {"ClippingEnabled", "iTruth", kSame, "True"}});
    tListBoxItem item;
    CheckOwnTable(item, {{"Selected", "iTruth", 0xC, "False"},
                         {"ClippingEnabled", "iTruth", kSame, "True"},
                         {"WidthAutoSizeMode", "eAutoSizeMode", kSame, "FillParent"},
                         {"HeightAutoSizeMode", "eAutoSizeMode", kSame, "FitChildren"}});
    tColumnListBox columns;
    // Colours and thicknesses with a null default are not compared here, only their type names and
    // flags.
    CheckOwnTable(columns, {{"HeaderButtons", "tString", 0x1C, ""},
                            {"CornerImage", "tString", 0x1C, ""},
                            {"SelectionColor", "tColor", 0x1C, nullptr},
                            {"ColumnColorA", "tColor", 0x1C, "White"},
                            {"ColumnColorB", "tColor", 0x1C, nullptr},
                            {"UseColumnColors", "iTruth", 0x1C, "True"},
                            {"AlternatingRowColor", "tColor", 0x1C, nullptr},
                            {"BackgroundColor", "tColor", 0x1C, nullptr},
                            {"AscendingImage", "tString", 0x1C, ""},
                            {"DescendingImage", "tString", 0x1C, ""},
                            {"HeaderButtonsWithNames", "tString", 0x1C, ""},
                            {"RowBackgroundImage", "tAutoUIBitmapData", 0x1C, ""},
                            {"RowBackgroundImageAlt", "tAutoUIBitmapData", 0x1C, ""},
                            {"ContainerBorderThickness", "tUIThickness", 0x1C, nullptr},
                            {"ContainerBorderColor", "tColor", 0xC, "Black"}});
    tDropDownList drop;
    // Its constructor sets its own border and colour over these defaults.
    CheckOwnTable(drop, {{"BorderColor", "tColor", kSame, "Black"},
                         {"BorderThickness", "tUIThickness", kSame, nullptr},
                         {"Color", "tColor", kSame, nullptr},
                         {"ButtonBackgroundSource", "tString", 0x1C, ""},
                         {"HighlightColor", "tColor", 0xC, nullptr},
                         {"HighlightFont", "tFont", 0xC, nullptr},
                         {"InitialSelection", "int32", 0xC, "-1"},
                         {"Text", "tString", 0xC, ""},
                         {"TextBoxBorderThickness", "tUIThickness", 0x1C, "1"},
                         {"TextBoxBorderColor", "tColor", 0x1C, "Black"},
                         {"TextBoxColor", "tColor", 0x1C, "White"},
                         {"PopupBorderThickness", "tUIThickness", 0x1C, "1"},
                         {"PopupBorderColor", "tColor", 0xC, "Black"},
                         {"PopupColor", "tColor", 0xC, "White"},
                         {"PopupHasShadow", "iTruth", 0xC, "True"},
                         {"PopupShadowDepth", "int32", 0xC, "5"},
                         {"MaxPopupHeight", "int32", 0x1C, "-1"},
                         {"HorizontalTextAlignment", "eHorzTextAlignment", 0xC, "Left"},
                         {"HorizontalTextOffset", "int32", 0x1C, "2"},
                         {"DisplayPopupAbove", "iTruth", 0x4, "False"}});
    tFileViewer files;
    // ExtensionFilter has flags 0, the only row of this table with no flag bits set.
    CheckOwnTable(files, {{"DirectoryIconSource", "tString", 0x1C, ""},
                          {"FileIconSource", "tString", 0x1C, ""},
                          {"HeaderButtonBackgroundSource", "tString", 0x1C, ""},
                          {"HeaderButtonStretchyDesc", "tUIStretchyBitmapDesc", 0x1C, nullptr},
                          {"LeftHeaderBackgroundSource", "tString", 0x1C, ""},
                          {"LeftHeaderStretchyDesc", "tUIStretchyBitmapDesc", 0x1C, nullptr},
                          {"ListBoxCornerImageSource", "tString", 0x1C, ""},
                          {"UpButtonBackgroundSource", "tString", 0x1C, ""},
                          {"ExtensionFilter", "tString", 0, ""},
                          {"AscendingSortImageSource", "tString", 0x4, ""},
                          {"DescendingSortImageSource", "tString", 0x4, ""}});
    tTreeNode node;
    // Tree nodes declare and override nothing, like tTreeView.
    CheckOwnTable(node, {});
}

namespace
{

// One enumeration by its written names, in the order of their values from 0,
// with the other names it reads: each name read and written back, near misses
// refused with the value kept, and no text for the value past the last.
template <class E>
void CheckEnumeration(const char* type, std::vector<const char*> names, bool takesEmpty,
                      std::vector<std::pair<const char*, int>> alsoRead = {})
{
    using tConverter = tUIPropertyValueConverter<E>;
    SCOPED_TRACE(type);
    EXPECT_STREQ(tUIValueTraits<E>::kTypeName, type);
    // The last named value is the marker that a refused read must leave untouched; for
    // eHorzAlignment's three names it is E(2), Right.
    const E kept = E(names.size() - 1);
    for (size_t i = 0; i < names.size(); ++i)
        alsoRead.emplace_back(names[i], int(i));
    for (const auto& [name, number] : alsoRead)
    {
        SCOPED_TRACE(name);
        // Each read starts from the marker, so a read that succeeds without storing anything shows
        // up for every name except the last.
        E value = kept;
        EXPECT_TRUE(tConverter::mConvertTo(value, tString(name)));
        EXPECT_EQ(int(value), number);
        std::string lower = name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        value = kept;
        // Names are read case-sensitively: a lower-case copy must be refused. This is checked only
        // when lowering changes the name, as when "Left" becomes "left".
        if (lower != name)
        {
            EXPECT_FALSE(tConverter::mConvertTo(value, tString(lower.c_str())));
        }
        // A trailing space is refused too, and neither refusal may touch the value that was reset
        // to kept.
        EXPECT_FALSE(tConverter::mConvertTo(value, tString((std::string(name) + " ").c_str())));
        EXPECT_EQ(value, kept);
    }
    // Writing each value from 0 gives its written name; an extra name such as "UniformNormal"
    // reads as 5 but is written back as "UniformFillNormal".
    for (size_t i = 0; i < names.size(); ++i)
    {
        tString written;
        E value = E(i);
        EXPECT_TRUE(tConverter::mConvertFrom(written, value));
        EXPECT_EQ(Str(written), names[i]);
    }
    // One past the last value has no text: the write fails and leaves the string's earlier
    // contents in place.
    tString written("unchanged");
    E past = E(names.size());
    EXPECT_FALSE(tConverter::mConvertFrom(written, past));
    EXPECT_EQ(Str(written), "unchanged");
    E value = kept;
    // Empty text reads as value 0 only where takesEmpty is set; elsewhere it is refused and the
    // marker stays.
    EXPECT_EQ(tConverter::mConvertTo(value, tString()), takesEmpty);
    EXPECT_EQ(value, takesEmpty ? E(0) : kept);
    // None of the enumerations checked below list "Nonsense" or "Stretch", so both must be
    // refused.
    EXPECT_FALSE(tConverter::mConvertTo(value, tString("Nonsense")));
    EXPECT_FALSE(tConverter::mConvertTo(value, tString("Stretch")));
}

} // namespace

// Runs the helper over each enumeration with its names in value order; only the two text-justify
// enumerations and eTextBoxFilterType accept empty text.
TEST(tEnumerationNames, EveryEnumerationOfTheToolkit)
{
    CheckEnumeration<eAutoSizeMode>(
        "eAutoSizeMode", {"None", "FitContent", "FitChildren", "FillParent", "Uniform", "Scale"},
        false);
    CheckEnumeration<eHorzAlignment>("eHorzAlignment", {"Left", "Center", "Right"}, false);
    CheckEnumeration<eVertAlignment>("eVertAlignment", {"Top", "Middle", "Bottom"}, false);
    CheckEnumeration<eVisibility>("eVisibility", {"Visible", "Hidden", "Collapsed"}, false);
    CheckEnumeration<eHitMode>("eHitMode", {"None", "Self", "Children", "All"}, false);
    CheckEnumeration<eFilterMode>("eFilterMode", {"Point", "Linear", "Anisotropic"}, false);
    CheckEnumeration<eCase>("eCase", {"Normal", "Upper", "Lower"}, false);
    CheckEnumeration<eDock>("eDock", {"Left", "Top", "Right", "Bottom"}, false);
    CheckEnumeration<eOrientation>("eOrientation", {"Horizontal", "Vertical"}, false);
    // eStretchMode also reads "UniformNormal" as 5, the value it writes as "UniformFillNormal".
    CheckEnumeration<eStretchMode>("eStretchMode",
                                   {"None", "Fill", "Uniform", "UniformFill", "FillNormal",
                                    "UniformFillNormal", "SubregionFillNormal"},
                                   false, {{"UniformNormal", 5}});
    CheckEnumeration<eTextVerticalJustify>("eTextVerticalJustify", {"Top", "Center", "Bottom"},
                                           true);
    CheckEnumeration<eTextHorizontalJustify>("eTextHorizontalJustify", {"Left", "Center", "Right"},
                                             true);
    CheckEnumeration<eSelectionMode>("eSelectionMode", {"Single", "Extended", "Multiple"}, false);
    CheckEnumeration<eVertTextAlignment>("eVertTextAlignment", {"Top", "Middle", "Bottom"}, false);
    CheckEnumeration<eHorzTextAlignment>("eHorzTextAlignment",
                                         {"Left", "Center", "Right", "Justify"}, false);
    CheckEnumeration<eLocation>(
        "eLocation",
        {"Bottom", "Right", "Top", "Left", "Center", "ScreenPos", "TargetPos", "MousePos"}, false);
    CheckEnumeration<eOverflowAdjustment>("eOverflowAdjustment", {"Nudge", "Flip"}, false);
    CheckEnumeration<eScrollBarVisibility>("eScrollBarVisibility", {"Always", "AsNeeded", "Never"},
                                           false);
    CheckEnumeration<eToggleState>("eToggleState", {"Unchecked", "Checked", "Indeterminate"},
                                   false);
    CheckEnumeration<eTextBoxFilterType>("eTextBoxFilterType", {"None", "Numeric", "Custom"}, true);

    double number = 0;
    // The double converter skips surrounding spaces when reading and writes six decimal places, so
    // 12.5 comes back as "12.500000".
    EXPECT_TRUE(tUIPropertyValueConverter<double>::mConvertTo(number, tString(" 12.5 ")));
    tString written;
    tUIPropertyValueConverter<double>::mConvertFrom(written, number);
    EXPECT_EQ(Str(written), "12.500000");
    number = 3;
    // A unit suffix such as "pt" makes the read fail and leaves the earlier value 3 in place.
    EXPECT_FALSE(tUIPropertyValueConverter<double>::mConvertTo(number, tString("12pt")));
    EXPECT_EQ(number, 3);
}
