#include "UserInterface/TestKit/tUIManagerFixture.h"
#include "tUIToyClasses.h"

#include "UserInterface/Core/tAutoUIBitmapDataWrapper.h"
#include "UserInterface/Core/tUIFontDataWrapper.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using tAttributes = std::vector<std::pair<const char*, const char*>>;
using tFontHelper = tUIPropertyReaderHelper<tFont>;
using tImageHelper = tUIPropertyReaderHelper<tAutoPtr<tUIBitmapData>>;

// Works on a copy so a const tString can be passed. A null character pointer gives "?" rather than
// constructing a std::string from null.
std::string Text(const tString& text)
{
    tString copy(text);
    const char* chars = copy.mCharStr();
    return chars != nullptr ? chars : "?";
}

// The shared value objects exist from the default library's set-up to the
// release of the libraries; each test has its own pair.
class tUIPropertyReaderTest : public tUIManagerTest
{
protected:
    void SetUp() override
    {
        tUIManagerTest::SetUp();
        tFontHelper::mCreateHelper();
        tImageHelper::mCreateHelper();
        tUIManager::mSetAssetsPath(tString("/assets"));
    }
    void TearDown() override
    {
        // Both static pointers are nulled after the delete. mCreateHelper keeps an existing
        // wrapper, so a stale pointer would otherwise reach the next test.
        delete tFontHelper::fDataWrapper;
        tFontHelper::fDataWrapper = nullptr;
        delete tImageHelper::fDataWrapper;
        tImageHelper::fDataWrapper = nullptr;
        tUIManagerTest::TearDown();
    }

    // What the layout loader does with a property element holding one value
    // element: the wrapper cleared again, each attribute set on it as text,
    // then the built value written to the target.
    static void mReadElement(tUIObject* target, const char* property, const char* tag,
                             const tAttributes& attributes)
    {
        tUIProperty* found = target->mGetMetaData()->mGetPropertyByName(tString(property));
        // ASSERT_* in this void helper returns only from the helper, not from the calling test.
        ASSERT_NE(found, nullptr);
        std::unique_ptr<tUIPropertyReader> reader(found->mCreateReader());
        ASSERT_TRUE(reader->mIsTypeSupported(tString(tag)));
        tUIObject* wrapper = reader->mCreateObjectFromTag(tString(tag));
        ASSERT_NE(wrapper, nullptr);
        // The wrapper is shared, so it is cleared first. Without this, values from an earlier
        // element would carry over, such as "Arial" and size 20 into the next element in
        // FontElementWithoutNameGetsTheDefaultFamily.
        wrapper->mGetMetaData()->mClearProperties(wrapper->mGetId(), true);
        for (const auto& [name, value] : attributes)
        {
            tUIProperty* attribute = wrapper->mGetMetaData()->mGetPropertyByName(tString(name));
            ASSERT_NE(attribute, nullptr) << name;
            EXPECT_TRUE(attribute->mSetFromString(wrapper, tString(value))) << name;
        }
        // The tests require mSetValue to report false for a value element; mSetProperty is the
        // call that writes the built value to the target.
        EXPECT_FALSE(reader->mSetValue(target));
        reader->mSetProperty(target);
    }

    static const tFont& mFontOf(const tToyC& target)
    {
        // Reads the stored value through the tFont-typed property named "Font".
        return dynamic_cast<tUITypedProperty<tFont>*>(
                   target.mGetMetaData()->mGetPropertyByName(tString("Font")))
            ->mGetValue(&target);
    }

    static tUIBitmapData* mImageOf(const tToyC& target)
    {
        return dynamic_cast<tUITypedProperty<tAutoPtr<tUIBitmapData>>*>(
                   target.mGetMetaData()->mGetPropertyByName(tString("Image")))
            ->mGetValue(&target)
            .mGetPtr();
    }
};

TEST_F(tUIPropertyReaderTest, FontWrapperTable)
{
    tUIMetaData* table = tUIFontDataWrapper::mStaticGetMetaData();
    EXPECT_EQ(Text(table->mGetClassName()), "tUIFontDataWrapper");
    EXPECT_EQ(table->mGetParentMetaData(), tUIDataWrapper::mStaticGetMetaData());
    EXPECT_EQ(table->mGetObjectType(), kObjectTypeDataWrapper);
    tString tag;
    tFontHelper::fDataWrapper->mGetTagNameImpl(tag);
    EXPECT_EQ(Text(tag), "Font");

    struct tRow
    {
        const char* fName;
        const char* fTypeName;
    };
    const tRow rows[] = {
        {"Name", "tString"},  {"Color", "tColor"},       {"Size", "double"},
        {"Bold", "iTruth"},   {"Italic", "iTruth"},      {"Underlined", "iTruth"},
        {"Shadow", "iTruth"}, {"ShadowColor", "tColor"}, {"Style", "tString"},
        {"Case", "eCase"},    {"Tracking", "tFraction"}, {"LineSpacing", "tFraction"}};
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fName);
        // All twelve sit in the Font table itself, so one clear reaches them.
        EXPECT_EQ(table->mGetOwnerOfProperty(tString(row.fName)), table);
        EXPECT_EQ(Text(table->mGetPropertyByName(tString(row.fName))->mGetTypeName()),
                  row.fTypeName);
    }
    // The own-property count equals the twelve rows, so the Font table adds nothing else.
    EXPECT_EQ(table->mGetOwnProperties().size(), std::size(rows));
    // Other objects keep the empty default name.
    tUIDataWrapper other;
    tString name("x");
    // "x" is overwritten, which shows a plain data wrapper reads its Name as empty.
    EXPECT_TRUE(other.mGetMetaData()->mGetPropertyValue(&other, tString("Name"), name));
    EXPECT_TRUE(name.mIsEmpty());
}

TEST_F(tUIPropertyReaderTest, FontElementWithoutAttributesGivesTheDefaultFont)
{
    tToyC target;
    mReadElement(&target, "Font", "Font", {});
    const tFont& font = mFontOf(target);
    EXPECT_TRUE(font == tFont());
    EXPECT_EQ(font.fStyleBits, 0u);
    EXPECT_EQ(Text(font.fFamilyName), "Times New Roman");
    // A value element writes as code.
    EXPECT_EQ(target.mGetMetaData()->mGetPropertyByName(tString("Font"))->mGetValueSource(&target),
              tUIProperty::kValueSourceCode);
}

TEST_F(tUIPropertyReaderTest, FontStyleBitsComeFromTheSwitches)
{
    struct tRow
    {
        tAttributes fAttributes;
        uint32_t fStyleBits;
    };
    // From these rows: Italic gives 0x1, Bold with Underlined gives 0x6, and Shadow gives 0x10;
    // all four together give 0x17 = 0x1 + 0x6 + 0x10. "False" sets no bit.
    const tRow rows[] = {
        {{{"Bold", "True"}, {"Underlined", "True"}}, 0x6},
        {{{"Italic", "True"}}, 0x1},
        {{{"Shadow", "True"}, {"Bold", "False"}}, 0x10},
        {{{"Bold", "True"}, {"Italic", "True"}, {"Underlined", "True"}, {"Shadow", "True"}}, 0x17},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fStyleBits);
        tToyC target;
        mReadElement(&target, "Font", "Font", row.fAttributes);
        EXPECT_EQ(mFontOf(target).fStyleBits, row.fStyleBits);
    }
}

TEST_F(tUIPropertyReaderTest, FontElementGivesEveryField)
{
    tToyC target;
    // "#FF000080" gives alpha 128, and the six-digit "#00FF00" gives alpha 255. Fractions keep
    // their numerator and denominator. With no switches given, the style bits stay 0.
    mReadElement(&target, "Font", "Font",
                 {{"Name", "Arial"},
                  {"Color", "#FF000080"},
                  {"Size", "20.5"},
                  {"ShadowColor", "#00FF00"},
                  {"Style", "Condensed"},
                  {"Case", "Upper"},
                  {"Tracking", "1/2"},
                  {"LineSpacing", "3/2"}});
    const tFont& font = mFontOf(target);
    EXPECT_EQ(Text(font.fFamilyName), "Arial");
    EXPECT_TRUE(font.fColor == tColor(255, 0, 0, 128));
    EXPECT_EQ(font.fSize, 20.5);
    EXPECT_TRUE(font.fShadowColor == tColor(0, 255, 0, 255));
    EXPECT_EQ(Text(font.fStyleName), "Condensed");
    EXPECT_EQ(font.fCase, kCaseUpper);
    EXPECT_EQ(font.fTracking.mGetNumerator(), 1);
    EXPECT_EQ(font.fTracking.mGetDenominator(), 2);
    EXPECT_EQ(font.fLineSpacing.mGetNumerator(), 3);
    EXPECT_EQ(font.fLineSpacing.mGetDenominator(), 2);
    EXPECT_EQ(font.fStyleBits, 0u);
}

// Every element starts from the twelve defaults, the family included.
TEST_F(tUIPropertyReaderTest, FontElementWithoutNameGetsTheDefaultFamily)
{
    tToyC first;
    tToyC second;
    mReadElement(&first, "Font", "Font", {{"Name", "Arial"}, {"Size", "20"}});
    mReadElement(&second, "Font", "Font", {});
    EXPECT_EQ(Text(mFontOf(first).fFamilyName), "Arial");
    EXPECT_EQ(mFontOf(first).fSize, 20.0);
    EXPECT_EQ(Text(mFontOf(second).fFamilyName), "Times New Roman");
    EXPECT_EQ(mFontOf(second).fSize, 12.0);
}

TEST_F(tUIPropertyReaderTest, ReadersKnowOnlyTheirOwnTag)
{
    tToyC target;
    std::unique_ptr<tUIPropertyReader> font(
        target.mGetMetaData()->mGetPropertyByName(tString("Font"))->mCreateReader());
    std::unique_ptr<tUIPropertyReader> image(
        target.mGetMetaData()->mGetPropertyByName(tString("Image"))->mCreateReader());
    // Tag matching is exact: a wrong case, a trailing space, the other reader's tag and the empty
    // tag are all rejected.
    for (const char* tag : {"font", "Image", "Font ", ""})
    {
        SCOPED_TRACE(tag);
        EXPECT_FALSE(font->mIsTypeSupported(tString(tag)));
        EXPECT_EQ(font->mCreateObjectFromTag(tString(tag)), nullptr);
    }
    EXPECT_TRUE(image->mIsTypeSupported(tString("Image")));
    EXPECT_FALSE(image->mIsTypeSupported(tString("Font")));
    EXPECT_EQ(image->mCreateObjectFromTag(tString("image")), nullptr);
    // The image reader hands out the helper's shared wrapper itself.
    EXPECT_EQ(image->mCreateObjectFromTag(tString("Image")), tImageHelper::fDataWrapper);

    // Before the helpers exist there is nothing to fill.
    delete tFontHelper::fDataWrapper;
    tFontHelper::fDataWrapper = nullptr;
    // With the helper deleted, the reader has no wrapper and returns null.
    EXPECT_EQ(font->mCreateObjectFromTag(tString("Font")), nullptr);
    // A second creation keeps the first wrapper.
    tUIObject* created = tFontHelper::mCreateHelper();
    // Creating again returns the existing wrapper; TearDown deletes this one.
    EXPECT_EQ(tFontHelper::mCreateHelper(), created);
}

TEST_F(tUIPropertyReaderTest, ImageWrapperTable)
{
    tUIMetaData* table = tAutoUIBitmapDataWrapper::mStaticGetMetaData();
    EXPECT_EQ(Text(table->mGetClassName()), "tAutoUIBitmapDataWrapper");
    EXPECT_EQ(table->mGetObjectType(), kObjectTypeDataWrapper);
    tString tag;
    tImageHelper::fDataWrapper->mGetTagNameImpl(tag);
    EXPECT_EQ(Text(tag), "Image");
    auto* options = dynamic_cast<tUITypedProperty<tUIStretchyBitmapDesc>*>(
        table->mGetPropertyByName(tString("StretchyOptions")));
    ASSERT_NE(options, nullptr);
    // Options default to the empty description, and the property carries no flags.
    EXPECT_TRUE(options->mGetDefaultValue() == kUIEmptyStretchyDesc);
    EXPECT_EQ(options->fFlags, 0u);
    EXPECT_EQ(Text(table->mGetPropertyByName(tString("Source"))->mGetTypeName()), "tString");
}

TEST_F(tUIPropertyReaderTest, ImageElementLoadsPlainOrNineSliceBitmaps)
{
    // The test graphics reports 4 x 3 for this path and records each load as a string, which the
    // rows compare.
    mGraphics().mSetBitmapSize(tString("/assets/img/a.png"), 4, 3);
    struct tRow
    {
        const char* fWhat;
        tAttributes fAttributes;
        const char* fLoad;
        bool fLoaded;
    };
    // A plain source loads with "bitmap <path>". Given options load with "stretchy <path>",
    // followed by the four numbers in the order shown and the flags. A path with no registered
    // size is still loaded, but gives no bitmap.
    const tRow rows[] = {
        {"plain", {{"Source", "res://img/a.png"}}, "bitmap /assets/img/a.png", true},
        {"nine-slice",
         {{"Source", "res://img/a.png"}, {"StretchyOptions", "LS10 TT4 RS10 BT4 CS"}},
         "stretchy /assets/img/a.png 10 4 10 4 flags B",
         true},
        // Given but empty: the graphics layer's empty description.
        {"empty options",
         {{"Source", "res://img/a.png"}, {"StretchyOptions", ""}},
         "stretchy /assets/img/a.png 0 0 0 0 flags FFFFFFFF",
         true},
        {"missing file", {{"Source", "res://img/none.png"}}, "bitmap /assets/img/none.png", false},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        mGraphics().fBitmapLoads.clear();
        tToyC target;
        mReadElement(&target, "Image", "Image", row.fAttributes);
        // Exactly one load per element.
        EXPECT_EQ(mGraphics().fBitmapLoads, std::vector<std::string>{row.fLoad});
        tUIBitmapData* bitmap = mImageOf(target);
        ASSERT_EQ(bitmap != nullptr, row.fLoaded);
        if (bitmap != nullptr)
        {
            EXPECT_EQ(bitmap->mGetWidth(), 4u);
            EXPECT_EQ(bitmap->mGetHeight(), 3u);
        }
    }
}

TEST_F(tUIPropertyReaderTest, ImageHelperLeavesOutAloneWithoutManagerOrGraphics)
{
    mGraphics().mSetBitmapSize(tString("/assets/a.png"), 2, 2);
    tToyC target;
    mReadElement(&target, "Image", "Image", {{"Source", "res://a.png"}});
    tAutoPtr<tUIBitmapData> kept = dynamic_cast<tUITypedProperty<tAutoPtr<tUIBitmapData>>*>(
                                       target.mGetMetaData()->mGetPropertyByName(tString("Image")))
                                       ->mGetValue(&target);
    ASSERT_NE(kept.mGetPtr(), nullptr);

    mGraphics().fBitmapLoads.clear();
    tAutoPtr<tUIBitmapData> out = kept;
    tUIManager::mSetUIManager(nullptr);
    // With no manager set, mGetValue leaves out as it was.
    tImageHelper::mGetValue(out);
    EXPECT_EQ(out.mGetPtr(), kept.mGetPtr());

    // A manager built without graphics also leaves out unchanged and loads nothing.
    tUIManager withoutGraphics(nullptr, nullptr, nullptr);
    tUIManager::mSetUIManager(&withoutGraphics);
    tImageHelper::mGetValue(out);
    EXPECT_EQ(out.mGetPtr(), kept.mGetPtr());
    // Restores the fixture's manager before the test ends, for its teardown.
    tUIManager::mSetUIManager(mManager());
    EXPECT_TRUE(mGraphics().fBitmapLoads.empty());
}

} // namespace
