/*
 * Tests tUIControl's property table and the setters that stand behind it. It covers the 44 own
 * properties with their type names, flags and defaults, and how setting a value through a setter
 * or by name keeps the member copies and the table in step. It also covers how Width and Height
 * parse keywords and numbers, and how enabled, top-most, visibility, inherited values and tooltips
 * reach parents, the manager and a hook. Helpers read values by name through the metadata (Get,
 * Text), write them from strings (SetText) and search the shared log (Has). The fixture's manager
 * is built with no graphics interface.
 */
#include "UserInterface/Core/tUIContentControl.h"
#include "UserInterface/Core/tUIControlPropertyHandlers.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/TestKit/tRecordingControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using tLog = tRecordingControl::tLog;

template <class T>
T Get(tUIControl* control, const char* name, T fallback = T())
{
    // The read writes into fallback in place, and fallback is returned. When a read does not
    // replace it, the caller gets back what it passed, so rows pass "x" where an empty result must
    // prove that the read took place.
    control->mGetMetaData()->mGetPropertyValue<T>(control, tString(name), fallback);
    return fallback;
}

tUIProperty* Property(tUIControl* control, const char* name)
{
    // This returns null for an unknown name, and Text and SetText dereference the result without a
    // check, so they may be given only names the table holds.
    return control->mGetMetaData()->mGetPropertyByName(tString(name));
}

std::string Text(tUIControl* control, const char* name)
{
    tString text;
    Property(control, name)->mGetAsString(control, text);
    return text.mCharStr();
}

bool SetText(tUIControl* control, const char* name, const char* text)
{
    // The result reports whether the property accepted the string.
    return Property(control, name)->mSetFromString(control, tString(text));
}

bool Has(const tLog& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

class tUIControlPropertiesTest : public ::testing::Test
{
protected:
    tUIManager fManager{nullptr, nullptr, nullptr};
    tLog fLog;

    tRecordingControl* mMake(const char* name) { return new tRecordingControl(name, &fLog); }
};

// One expected row of the table. fFlags must equal the property's flags exactly, and fIsDefault
// checks the value that a newly built control reports.
struct tPropertyRow
{
    const char* fName;
    const char* fTypeName;
    uint32_t fFlags;
    std::function<bool(tUIControl*)> fIsDefault;
};

template <class T>
std::function<bool(tUIControl*)> Is(const char* name, T value)
{
    // name and value are copied into the lambda, so the row stays valid after the call that built
    // it returns.
    return [name, value](tUIControl* c) { return Get<T>(c, name) == value; };
}

std::function<bool(tUIControl*)> IsFraction(const char* name, long numerator, long denominator)
{
    return [=](tUIControl* c)
    {
        const tFraction f = Get<tFraction>(c, name);
        // The parts are compared separately, so a value of 2/2 would fail a check for 1/1.
        return f.mGetNumerator() == numerator && f.mGetDenominator() == denominator;
    };
}

std::function<bool(tUIControl*)> IsDefaultFont(const char* name)
{
    return [name](tUIControl* c)
    {
        const tFont font = Get<tFont>(c, name);
        // The default is rebuilt from the named font constants, with an opaque black colour of (0,
        // 0, 0, 255).
        return font == tFont(kDefaultFontName, kDefaultFontSize, tColor(0, 0, 0, 255), 0,
                             kDefaultFontShadowColor, kDefaultFontStyleName, kDefaultFontCase,
                             kDefaultFontTracking, kDefaultFontLineSpacing);
    };
}

std::function<bool(tUIControl*)> IsColor(const char* name, tColor color)
{
    return [=](tUIControl* c)
    { return Get<tColor>(c, name).mGet32BitColor(false) == color.mGet32BitColor(false); };
}

TEST_F(tUIControlPropertiesTest, TheTableHoldsTheFortyFourBaseProperties)
{
    const std::vector<tPropertyRow> rows = {
        {"Left", "int32", 0x14, Is<int32_t>("Left", 0)},
        {"Top", "int32", 0x14, Is<int32_t>("Top", 0)},
        {"Width", "int32u", 0x14, Is<uint32_t>("Width", 0)},
        {"Height", "int32u", 0x14, Is<uint32_t>("Height", 0)},
        {"WidthMin", "int32u", 0x14, Is<uint32_t>("WidthMin", 0)},
        {"HeightMin", "int32u", 0x14, Is<uint32_t>("HeightMin", 0)},
        {"WidthMax", "int32u", 0x14, Is<uint32_t>("WidthMax", 2147483647u)},
        {"HeightMax", "int32u", 0x14, Is<uint32_t>("HeightMax", 2147483647u)},
        {"TopMost", "iTruth", 0x04, Is<bool>("TopMost", false)},
        {"Margin", "tUIThickness", 0x14, Is<tUIThickness>("Margin", tUIThickness())},
        {"Padding", "tUIThickness", 0x14, Is<tUIThickness>("Padding", tUIThickness())},
        {"HorizontalAlignment", "eHorzAlignment", 0x14,
         Is<eHorzAlignment>("HorizontalAlignment", kHorzAlignmentLeft)},
        {"VerticalAlignment", "eVertAlignment", 0x14,
         Is<eVertAlignment>("VerticalAlignment", kVertAlignmentTop)},
        {"WidthAutoSizeMode", "eAutoSizeMode", 0x14,
         Is<eAutoSizeMode>("WidthAutoSizeMode", kAutoSizeModeFitContent)},
        {"HeightAutoSizeMode", "eAutoSizeMode", 0x14,
         Is<eAutoSizeMode>("HeightAutoSizeMode", kAutoSizeModeFitContent)},
        {"WidthScale", "tFraction", 0x14, IsFraction("WidthScale", 1, 1)},
        {"HeightScale", "tFraction", 0x14, IsFraction("HeightScale", 1, 1)},
        {"HorzAlignmentOffset", "int32", 0x14, Is<int32_t>("HorzAlignmentOffset", 0)},
        {"VertAlignmentOffset", "int32", 0x14, Is<int32_t>("VertAlignmentOffset", 0)},
        {"Background", "tAutoUIBitmapData", 0x0C,
         [](tUIControl* c) { return !Get<tAutoPtr<tUIBitmapData>>(c, "Background"); }},
        {"BorderColor", "tColor", 0x0C, IsColor("BorderColor", tColor(0, 0, 0, 255))},
        {"BorderThickness", "tUIThickness", 0x14,
         Is<tUIThickness>("BorderThickness", tUIThickness())},
        {"Color", "tColor", 0x0C, IsColor("Color", tColor(255, 255, 255, 255))},
        {"FocusColor", "tColor", 0x0C, IsColor("FocusColor", tColor(128, 128, 128, 255))},
        {"Enabled", "iTruth", 0x0C, Is<bool>("Enabled", true)},
        {"Font", "tFont", 0x1D, IsDefaultFont("Font")},
        {"DisabledFont", "tFont", 0x1D, IsDefaultFont("DisabledFont")},
        {"RendererName", "tString", 0x0C,
         [](tUIControl* c)
         { return Get<tString>(c, "RendererName", tString("x")).mStrLen() == 0; }},
        {"Skin", "tString", 0x04,
         [](tUIControl* c) { return Get<tString>(c, "Skin", tString("x")).mStrLen() == 0; }},
        {"Visibility", "eVisibility", 0x1D, Is<eVisibility>("Visibility", kVisibilityVisible)},
        {"HitMode", "eHitMode", 0x05, Is<eHitMode>("HitMode", kHitModeAll)},
        {"FocusOnClick", "iTruth", 0x05, Is<bool>("FocusOnClick", true)},
        {"ClippingEnabled", "iTruth", 0x0C, Is<bool>("ClippingEnabled", false)},
        {"HasShadow", "iTruth", 0x0C, Is<bool>("HasShadow", false)},
        {"ShadowDepth", "int32", 0x0C, Is<int32_t>("ShadowDepth", 5)},
        {"ToolTipText", "tString", 0x04,
         [](tUIControl* c) { return Get<tString>(c, "ToolTipText", tString("x")).mStrLen() == 0; }},
        {"CenterBackground", "iTruth", 0x0C, Is<bool>("CenterBackground", false)},
        {"Opacity", "int32u", 0x0C, Is<uint32_t>("Opacity", 255u)},
        {"FilterMode", "eFilterMode", 0x0C, Is<eFilterMode>("FilterMode", kFilterModePoint)},
        {"ChildWithFirstFocus", "tString", 0x00,
         [](tUIControl* c)
         { return Get<tString>(c, "ChildWithFirstFocus", tString("x")).mStrLen() == 0; }},
        {"NextControlWithFocus", "tString", 0x00,
         [](tUIControl* c)
         { return Get<tString>(c, "NextControlWithFocus", tString("x")).mStrLen() == 0; }},
        {"AlphaBlendingEnabled", "iTruth", 0x0C, Is<bool>("AlphaBlendingEnabled", true)},
        {"Tag", "int32", 0x01, Is<int32_t>("Tag", 0)},
        {"Rotation", "float", 0x1C, Is<float>("Rotation", 0.0f)},
    };
    // This guard keeps the loop from silently testing fewer rows than the table's 44 own
    // properties.
    ASSERT_EQ(rows.size(), 44u);

    tRecordingControl control("C", nullptr);
    tUIMetaData* table = tUIControl::mStaticGetMetaData();
    EXPECT_EQ(control.mGetMetaData(), table);
    EXPECT_STREQ(table->mGetClassName().mCharStr(), "tUIControl");
    EXPECT_EQ(table->mGetParentMetaData(), tUIObjectWithParent::mStaticGetMetaData());
    tUIMetaData::tPropertyMap all;
    table->mGetProperties(all);
    // The 45th property is "Name", which comes from the parent metadata. The own list holds only
    // the 44.
    EXPECT_EQ(all.size(), 45u); // and "Name"
    EXPECT_EQ(table->mGetOwnProperties().size(), 44u);

    for (const tPropertyRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        tUIProperty* property = table->mGetPropertyByName(tString(row.fName));
        ASSERT_NE(property, nullptr);
        EXPECT_STREQ(property->mGetTypeName().mCharStr(), row.fTypeName);
        EXPECT_EQ(property->fFlags, row.fFlags);
        EXPECT_EQ(property->mGetDocumentationString().mStrLen(), 0);
        // Each default is checked on the one stack control, which no setter has touched.
        EXPECT_TRUE(row.fIsDefault(&control));
    }
}

TEST_F(tUIControlPropertiesTest, AScreenFillsTheWindowAndIsNeverHitItself)
{
    tUIScreen screen;
    EXPECT_STREQ(screen.mGetMetaData()->mGetClassName().mCharStr(), "tUIScreen");
    EXPECT_EQ(screen.mGetMetaData()->mGetParentMetaData(), tUIContentControl::mStaticGetMetaData());
    // A screen fills its parent in both directions, is hit only through its children and has a
    // fully transparent colour, while a plain control keeps the opaque colour and hit mode All.
    EXPECT_EQ(screen.mGetWidthAutoSizeMode(), kAutoSizeModeFillParent);
    EXPECT_EQ(screen.mGetHeightAutoSizeMode(), kAutoSizeModeFillParent);
    EXPECT_EQ(Get<eAutoSizeMode>(&screen, "HeightAutoSizeMode"), kAutoSizeModeFillParent);
    EXPECT_EQ(screen.mGetHitMode(), kHitModeChildren);
    EXPECT_EQ(screen.mGetColor().mGet32BitColor(false), tColor(0, 0, 0, 0).mGet32BitColor(false));
    EXPECT_EQ(screen.mGetDefaultAutoSizeMode(), kAutoSizeModeFillParent);
    // A screen reports itself as its own screen, which lets children find their skins through it
    // before it is installed.
    EXPECT_EQ(screen.mGetScreen(), &screen);
    tString renderer;
    screen.mGetDefaultRendererName(renderer);
    EXPECT_STREQ(renderer.mCharStr(), "DefaultSimplePanel");
    // The base keeps its own defaults.
    tRecordingControl plain("C", nullptr);
    EXPECT_EQ(plain.mGetColor().mGetAlpha(), 255);
    EXPECT_EQ(Get<eHitMode>(&plain, "HitMode"), kHitModeAll);

    // Children added to a screen that is not installed find their skins through it.
    tRecordingControl* child = mMake("C");
    screen.mAddControl(child);
    EXPECT_TRUE(Has(fLog, "C.skin on a screen"));
    // The skin lookup ran, yet the child does not count as attached to the UI, because this screen
    // was never installed in the manager.
    EXPECT_FALSE(child->mIsAttachedToUI());
}

TEST_F(tUIControlPropertiesTest, SettersKeepTheMirrorsAndTheProperties)
{
    tRecordingControl c("C", nullptr);
    c.mSetLeft(-7);
    c.mSetTop(9);
    c.mSetWidthMin(3);
    c.mSetWidthMax(300);
    c.mSetHeightMin(4);
    c.mSetHeightMax(400);
    c.mSetWidthScale(tFraction(1, 2));
    c.mSetHeightScale(tFraction(3, 4));
    c.mSetHorizontalAlignment(kHorzAlignmentRight);
    c.mSetVerticalAlignment(kVertAlignmentBottom);
    c.mSetMargin(tUIThickness(1, 2, 3, 4));
    c.mSetPadding(tUIThickness(5));
    c.mSetBorderThickness(tUIThickness(2, 1));
    c.mSetHitMode(kHitModeSelf);
    c.mSetFocusOnClick(false);
    c.mSetClippingEnabled(true);
    c.mSetAlphaBlendingEnabled(false);
    c.mSetFilterMode(kFilterModeLinear);
    c.mSetTag(42);
    c.mSetColor(1, 2, 3, 4);
    c.mSetFocusColor(tColor(5, 6, 7, 8));
    c.mSetBorderColor(tColor(9, 10, 11, 12));
    c.mSetChildWithFirstFocus(tString("first"));
    c.mSetNextControlWithFocus(tString("next"));
    c.mSetRendererName(tString("Nothing"));

    EXPECT_EQ(c.mGetLeft(), -7);
    EXPECT_EQ(Get<int32_t>(&c, "Left"), -7);
    EXPECT_EQ(c.mGetTop(), 9);
    EXPECT_EQ(c.mGetWidthMin(), 3u);
    EXPECT_EQ(c.mGetWidthMax(), 300u);
    EXPECT_EQ(c.mGetHeightMin(), 4u);
    EXPECT_EQ(Get<uint32_t>(&c, "HeightMax"), 400u);
    EXPECT_EQ(c.mGetWidthScale().mGetDenominator(), 2);
    EXPECT_EQ(c.mGetHeightScale().mGetNumerator(), 3);
    EXPECT_EQ(c.mGetHorizontalAlignment(), kHorzAlignmentRight);
    EXPECT_EQ(c.mGetVerticalAlignment(), kVertAlignmentBottom);
    EXPECT_EQ(c.mGetMargin(), tUIThickness(1, 2, 3, 4));
    EXPECT_EQ(c.mGetPadding(), tUIThickness(5));
    EXPECT_EQ(c.mGetBorderThickness(), tUIThickness(2, 1));
    EXPECT_EQ(c.mGetHitMode(), kHitModeSelf);
    EXPECT_FALSE(c.mGetFocusOnClick());
    EXPECT_TRUE(c.mIsClippingEnabled());
    EXPECT_FALSE(c.mGetAlphaBlendingEnabled());
    EXPECT_EQ(c.mGetFilterMode(), kFilterModeLinear);
    EXPECT_EQ(c.mGetTag(), 42);
    EXPECT_EQ(c.mGetColor().mGet32BitColor(false), tColor(1, 2, 3, 4).mGet32BitColor(false));
    long packed = 0;
    // The overload taking a long both returns the packed colour and writes it into its argument.
    EXPECT_EQ(c.mGetColor(packed), long(tColor(1, 2, 3, 4).mGet32BitColor(false)));
    EXPECT_EQ(packed, long(tColor(1, 2, 3, 4).mGet32BitColor(false)));
    EXPECT_EQ(c.mGetCurrentOpacity(), 4u); // the Color's alpha, not "Opacity"
    EXPECT_EQ(c.mGetFocusColor().mGetAlpha(), 8);
    EXPECT_EQ(c.mGetBorderColor().mGetAlpha(), 12);
    EXPECT_STREQ(c.mGetChildWithFirstFocus().mCharStr(), "first");
    EXPECT_STREQ(c.mGetNextControlWithFocus().mCharStr(), "next");
    tString name("stale");
    c.mGetRendererName(name);
    EXPECT_STREQ(name.mCharStr(), "Nothing");
    // The name is stored even though no renderer of that name exists, which leaves the renderer
    // pointer null.
    EXPECT_EQ(c.mGetRendererPointer(), nullptr); // no renderer of that name

    // Set by name, the mirrors follow as well.
    c.mGetMetaData()->mSetPropertyValue<uint32_t>(&c, tString("Opacity"), 128u);
    c.mGetMetaData()->mSetPropertyValue<bool>(&c, tString("HasShadow"), true);
    c.mGetMetaData()->mSetPropertyValue<int32_t>(&c, tString("ShadowDepth"), 9);
    c.mGetMetaData()->mSetPropertyValue<int32_t>(&c, tString("HorzAlignmentOffset"), 6);
    c.mGetMetaData()->mSetPropertyValue<float>(&c, tString("Rotation"), 30.0f);
    EXPECT_EQ(c.mGetOpacity(), 128u);
    EXPECT_TRUE(c.mHasShadow());
    EXPECT_EQ(c.mGetShadowDepth(), 9);
    EXPECT_EQ(c.mGetHorzAlignmentOffset(), 6);
    EXPECT_FLOAT_EQ(c.mGetRotation(), 30.0f);
    // Setting Rotation by name stores the angle but leaves corner 1's x at 0.
    EXPECT_FLOAT_EQ(c.mGetCorner(1).x, 0.0f); // corners only through mSetRotation
}

TEST_F(tUIControlPropertiesTest, WidthAndHeightTakeKeywordsAndNumbers)
{
    tRecordingControl c("C", nullptr);
    c.mSetWidth(100);
    EXPECT_EQ(c.mGetWidth(), 100u);
    // An explicit width switches the width mode to None.
    EXPECT_EQ(c.mGetWidthAutoSizeMode(), kAutoSizeModeNone);

    struct tRow
    {
        const char* fText;
        eAutoSizeMode fMode;
        unsigned long fWidth;
        const char* fWrittenBack;
    };
    // Keywords change only the mode and keep the last width of 100. "Auto" becomes the control's
    // default mode, FillParent here. A number sets mode None and the width. Lower-case "auto" is
    // read as a number and gives 0.
    const tRow rows[] = {
        {"Auto", kAutoSizeModeFillParent, 100, "FillParent"}, // keeps the mirror
        {"FitChildren", kAutoSizeModeFitChildren, 100, "FitChildren"},
        {"FitContent", kAutoSizeModeFitContent, 100, "FitContent"},
        {"Uniform", kAutoSizeModeUniform, 100, "Uniform"},
        {"Scale", kAutoSizeModeScale, 100, "Scale"},
        {"FillParent", kAutoSizeModeFillParent, 100, "FillParent"},
        {"120", kAutoSizeModeNone, 120, "120"},
        {"auto", kAutoSizeModeNone, 0, "0"}, // not a keyword: read as a number
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fText);
        EXPECT_TRUE(SetText(&c, "Width", row.fText));
        EXPECT_EQ(c.mGetWidthAutoSizeMode(), row.fMode);
        EXPECT_EQ(c.mGetWidth(), row.fWidth);
        EXPECT_EQ(Text(&c, "Width"), row.fWrittenBack);
    }
    // Past 32 bits a number is refused with a line, the size left as it was.
    struct tRange
    {
        const char* fText;
        bool fRead;
        unsigned long fWidth;
        std::string fLog;
    };
    // The first row takes the largest 32-bit value. Each later row is refused with one stderr
    // line, and the width stays at the 4294967295 it already held.
    const tRange ranges[] = {
        {"4294967295", true, 4294967295ul, ""},
        {"4294967296", false, 4294967295ul, "UI size out of range for Width: \"4294967296\"\n"},
        {"18446744073709551617", false, 4294967295ul,
         "UI size out of range for Width: \"18446744073709551617\"\n"},
    };
    for (const tRange& row : ranges)
    {
        SCOPED_TRACE(row.fText);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SetText(&c, "Width", row.fText), row.fRead);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.fLog);
        EXPECT_EQ(c.mGetWidth(), row.fWidth);
    }

    EXPECT_TRUE(SetText(&c, "Height", "77"));
    EXPECT_EQ(c.mGetHeight(), 77u);
    EXPECT_EQ(Get<uint32_t>(&c, "Height"), 77u);
    EXPECT_EQ(c.mGetHeightAutoSizeMode(), kAutoSizeModeNone);

    // A screen's "Auto" is its own default mode.
    tUIScreen screen;
    // For a screen, "Auto" maps to the screen's own default mode, which is FillParent.
    EXPECT_TRUE(SetText(&screen, "Width", "Auto"));
    EXPECT_EQ(screen.mGetWidthAutoSizeMode(), kAutoSizeModeFillParent);

    // The handler knows only its two names.
    tSizePropertyHandler handler;
    // The handler refuses any other name and matches names case-sensitively. On refusal it leaves
    // the output string as it was.
    EXPECT_FALSE(handler.mReadFromString(&c, tString("Depth"), tString("5")));
    tString out("kept");
    EXPECT_FALSE(handler.mWriteToString(&c, tString("width"), out));
    EXPECT_STREQ(out.mCharStr(), "kept");
}

TEST_F(tUIControlPropertiesTest, ASecondEqualWidthDoesNothing)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    parent->mAddControl(child);
    // Turning on layout logging for the parent lets a child's size change show up as "P.layout".
    parent->fLogLayout = true;
    child->mSetWidth(100);
    EXPECT_EQ(child->mGetWidthAutoSizeMode(), kAutoSizeModeNone);
    EXPECT_TRUE(Has(fLog, "P.layout"));
    fLog.clear();
    // Setting the same width again leaves the log empty, so an equal value neither lays out the
    // parent nor records anything else.
    child->mSetWidth(100);
    EXPECT_TRUE(fLog.empty());
    child->mSetSize(100, 50);
    EXPECT_EQ(child->mGetHeight(), 50u);
    delete parent;
}

TEST_F(tUIControlPropertiesTest, EnabledReadsAndWritesTheOwnFlag)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    parent->mAddControl(child);

    // Only the exact spellings are accepted: "true" and "FALSE" are refused and leave the own flag
    // true, while "False" is accepted.
    EXPECT_FALSE(SetText(child, "Enabled", "true"));
    EXPECT_FALSE(SetText(child, "Enabled", "FALSE"));
    EXPECT_TRUE(child->mGetOwnEnabled());
    EXPECT_TRUE(SetText(child, "Enabled", "False"));
    EXPECT_FALSE(child->mGetOwnEnabled());
    EXPECT_EQ(Text(child, "Enabled"), "False");

    parent->mSetEnabled(false);
    child->mSetEnabled(true);
    // The property reports the child's own flag, which is true, while mIsEnabled also takes the
    // disabled parent into account.
    EXPECT_TRUE(Get<bool>(child, "Enabled"));
    EXPECT_FALSE(child->mIsEnabled());
    parent->mSetEnabled(true);
    EXPECT_TRUE(child->mIsEnabled());

    // An unchanged value invalidates nothing.
    child->mClearRenderingInvalid();
    child->mSetEnabled(true);
    EXPECT_FALSE(child->mIsRenderingInvalid());
    child->mSetEnabled(false);
    EXPECT_TRUE(child->mIsRenderingInvalid());
    delete parent;
}

TEST_F(tUIControlPropertiesTest, TopMostRegistersOnceAndOffTouchesNothingWhenItWasOff)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    parent->mAddControl(child);
    parent->fLogLayout = true;
    // This is a reference to the manager's live list, so it shows each change without being
    // fetched again.
    const auto& topMost = fManager.mGetTopMostControls();

    fLog.clear();
    // Turning top-most off when it was already off neither lays out the parent nor touches the
    // list.
    child->mSetTopMost(false);
    EXPECT_FALSE(Has(fLog, "P.layout"));
    EXPECT_TRUE(topMost.empty());

    child->mSetTopMost(true);
    // The repeated call registers nothing new, so the list holds the child once.
    child->mSetTopMost(true);
    EXPECT_EQ(topMost, (std::vector<tUIControl*>{child}));
    EXPECT_TRUE(Has(fLog, "P.layout"));
    EXPECT_TRUE(child->mIsTopMost());

    fLog.clear();
    child->mSetTopMost(false);
    EXPECT_TRUE(topMost.empty());
    EXPECT_TRUE(Has(fLog, "P.layout"));

    // A top-most control re-registers when added, and leaves when removed.
    child->mSetTopMost(true);
    // Removal takes a top-most child off the list, re-adding puts it back, and deleting the parent
    // leaves the list empty.
    parent->mRemoveControl(child);
    EXPECT_TRUE(topMost.empty());
    parent->mAddControl(child);
    EXPECT_EQ(topMost.size(), 1u);
    delete parent;
    EXPECT_TRUE(topMost.empty());
}

TEST_F(tUIControlPropertiesTest, CollapsingClearsEveryAncestorsChildrenSize)
{
    tRecordingControl* top = mMake("T");
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    top->mAddControl(parent);
    parent->mAddControl(child);
    auto validate = [&]
    {
        top->mSetChildrenSizeValid(true);
        parent->mSetChildrenSizeValid(true);
    };
    struct tRow
    {
        eVisibility fTo;
        bool fCleared;
    };
    // Rows run in order from visible. Hidden to collapsed and collapsed to visible both clear the
    // children size of parent and top, while a change to hidden from visible clears neither.
    const tRow rows[] = {
        {kVisibilityHidden, false},   // visible to hidden
        {kVisibilityCollapsed, true}, // to collapsed
        {kVisibilityVisible, true},   // from collapsed
        {kVisibilityHidden, false},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(int(row.fTo));
        // Both flags are set valid before each row, so a cleared flag can come only from that
        // row's change.
        validate();
        child->mSetVisibility(row.fTo);
        EXPECT_EQ(child->mGetVisibility(), row.fTo);
        EXPECT_EQ(!top->mIsChildrenSizeValid(), row.fCleared);
        EXPECT_EQ(!parent->mIsChildrenSizeValid(), row.fCleared);
    }
    delete top;
}

TEST_F(tUIControlPropertiesTest, InheritedPropertiesReadTheParentWhenUnset)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    parent->mAddControl(child);

    tFont font;
    font.fSize = 31;
    parent->mSetFont(font);
    parent->mSetVisibility(kVisibilityHidden);
    parent->mSetHitMode(kHitModeNone);
    parent->mSetFocusOnClick(false);
    parent->mSetTag(7);

    tFont read;
    child->mGetFont(read);
    EXPECT_EQ(read.fSize, 31);
    EXPECT_EQ(Get<eVisibility>(child, "Visibility"), kVisibilityHidden);
    EXPECT_EQ(Get<eHitMode>(child, "HitMode"), kHitModeNone);
    // The fallback of true makes false the proof that the child read its parent's value.
    EXPECT_FALSE(Get<bool>(child, "FocusOnClick", true));
    EXPECT_EQ(child->mGetTag(), 7);
    // Not inherited: the child's own default.
    parent->mSetColor(tColor(1, 2, 3, 4));
    // Colour is not inherited, so the child keeps its own opaque default alpha of 255 rather than
    // the parent's 4.
    EXPECT_EQ(child->mGetColor().mGetAlpha(), 255);

    // A value the child sets itself wins over the inherited one.
    child->mSetTag(8);
    EXPECT_EQ(child->mGetTag(), 8);
    delete parent;
}

TEST_F(tUIControlPropertiesTest, OtherReactions)
{
    tRecordingControl* parent = mMake("P");
    tRecordingControl* child = mMake("C");
    parent->mAddControl(child);
    parent->fLogLayout = true;

    fLog.clear();
    child->mSetMargin(tUIThickness(3));
    EXPECT_TRUE(Has(fLog, "P.layout"));

    fLog.clear();
    child->mSetSkin(tString("Fancy"));
    EXPECT_TRUE(Has(fLog, "C.skin"));
    EXPECT_STREQ(child->mGetSkin().mCharStr(), "Fancy");

    child->mSetContentSizeValid(true);
    // Clearing the background also clears the valid content size.
    child->mSetBackground(static_cast<tUIBitmapData*>(nullptr));
    EXPECT_FALSE(child->mIsContentSizeValid());

    // "TextColor" belongs to text controls: nothing here.
    child->mSetTextColor(10, 20, 30, 40);
    EXPECT_FALSE(child->mGetTextColor().mIsSet());

    // Names no table holds and values of another type change nothing.
    child->mGetMetaData()->mSetPropertyValue<int32_t>(child, tString("NoSuchName"), 1);
    // Width is stored as an unsigned 32-bit value, so a write of a signed 32-bit value is ignored
    // and the width stays 0.
    child->mGetMetaData()->mSetPropertyValue<int32_t>(child, tString("Width"), 5);
    EXPECT_EQ(child->mGetWidth(), 0u);

    child->mSetWidth(10);
    child->mSetHeight(20);
    child->mSetRotation(90.0f);
    EXPECT_FLOAT_EQ(child->mGetRotation(), 90.0f);
    // Top-left (-5, -10) turned a quarter about the centre lands at (15, 5).
    EXPECT_NEAR(child->mGetCorner(0).x, 15.0f, 1e-4);
    EXPECT_NEAR(child->mGetCorner(0).y, 5.0f, 1e-4);
    // The same quarter turn, taking (x, y) to (-y, x) about the centre (5, 10), takes the offset
    // (5, 10) to (-10, 5), which puts corner 3 at (-5, 15).
    EXPECT_NEAR(child->mGetCorner(3).x, -5.0f, 1e-4);
    EXPECT_NEAR(child->mGetCorner(3).y, 15.0f, 1e-4);
    delete parent;
}

// Tips of the tests: recording controls named after their text.
class tTestToolTips : public tUIToolTipHook
{
public:
    // Each tip is a recording control named after its text that counts its own destruction in
    // fDestroyed. The hook keeps both the tip and the control it serves.
    tUIControl* mCreateToolTip(tUIControl* target, const tString& text) override
    {
        auto* tip = new tRecordingControl(text.mCharStr(), nullptr, &fDestroyed);
        fTips.push_back(tip);
        fTargets.push_back(target);
        return tip;
    }
    bool mIsToolTip(const tUIControl* control) const override
    {
        return std::find(fTips.begin(), fTips.end(), control) != fTips.end();
    }
    // A release removes the tip from fTips and counts it, while its destruction is counted
    // separately through fDestroyed.
    void mReleaseToolTip(tUIControl* tip) override
    {
        std::erase(fTips, tip);
        ++fReleased;
    }

    std::vector<tUIControl*> fTips;
    std::vector<tUIControl*> fTargets;
    int fReleased = 0;
    int fDestroyed = 0;
};

TEST_F(tUIControlPropertiesTest, ToolTipTextKeepsOneTipThroughTheHook)
{
    tRecordingControl* control = mMake("C");
    control->mAddControl(mMake("other"));

    // Without a hook the text is only stored.
    control->mSetToolTipText(tString("stored"));
    // Without a hook, no tip control is added, so the only child is still "other".
    EXPECT_EQ(control->mGetControlCount(), 1u);
    tString text("stale");
    control->mGetToolTipText(text);
    EXPECT_STREQ(text.mCharStr(), "stored");

    tTestToolTips tips;
    tUIToolTipHook::mSetHook(&tips);
    control->mSetToolTipText(tString("first"));
    control->mSetToolTipText(tString("second"));
    // Setting new text replaces the tip, so one tip remains as the second child, named "second".
    // The first tip was released once and destroyed once.
    ASSERT_EQ(control->mGetControlCount(), 2u);
    EXPECT_STREQ(control->mGetControlAt(1)->mGetName().mCharStr(), "second");
    EXPECT_EQ(tips.fTargets.back(), control);
    EXPECT_EQ(tips.fReleased, 1);
    EXPECT_EQ(tips.fDestroyed, 1);

    // Empty text removes the tip and destroys it, so the count drops back to 1 and the hook no
    // longer lists any tip.
    control->mSetToolTipText(tString());
    EXPECT_EQ(control->mGetControlCount(), 1u);
    EXPECT_EQ(tips.fDestroyed, 2);
    EXPECT_TRUE(tips.fTips.empty());

    control->mSetToolTipText(tString("last"));
    delete control; // the tip goes with its target
    EXPECT_EQ(tips.fDestroyed, 3);
    // The hook points at a local object that goes out of scope when this test ends, so it is
    // cleared before that happens.
    tUIToolTipHook::mSetHook(nullptr);
}

} // namespace
