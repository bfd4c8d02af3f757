/*
 * Exercises typed properties through the toy tables. It covers notifications and value sources on
 * write, precedence between code, layout and skin writers, text parsing and refusal, per-object
 * clearing, duplication, string equality, handler-backed properties and readers. The three writer
 * helpers mimic loaders. LayoutWrite stamps kLayout after trying the text. SkinWrite backs off
 * when code or layout owns the value. CodeWrite uses the typed setter, which marks kCode. The
 * tables are static and shared by every test, while each test builds fresh toy objects.
 */
#include "UserInterface/TestKit/tUIManagerFixture.h"
#include "tUIToyClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const tString kSize("Size");
const tString kTitle("Title");
const tString kRatio("Ratio");
const tString kLevel("Level");

using tSource = tUIProperty::eValueSource;
constexpr tSource kUnset = tUIProperty::kValueSourceUnset;
constexpr tSource kCode = tUIProperty::kValueSourceCode;
constexpr tSource kLayout = tUIProperty::kValueSourceLayout;
constexpr tSource kSkin = tUIProperty::kValueSourceSkin;

// Copies the string before calling mCharStr and shows a null result as "?".
std::string Text(const tString& text)
{
    tString copy(text);
    const char* chars = copy.mCharStr();
    return chars != nullptr ? chars : "?";
}

// What the loaders do with a property found by name.
bool LayoutWrite(tUIProperty* property, tUIObject* obj, const char* text)
{
    // The source becomes kLayout even when the text is refused, as the Flag "yes" case shows.
    const bool accepted = property->mSetFromString(obj, tString(text));
    property->mChangeValueSource(obj, kLayout);
    return accepted;
}

void SkinWrite(tUIProperty* property, tUIObject* obj, const char* text)
{
    // Only an unset or skin source is overwritten. After a control resets the source to kUnset, a
    // skin write wins again.
    const tSource source = property->mGetValueSource(obj);
    if (source == kCode || source == kLayout)
        return;
    property->mSetFromString(obj, tString(text));
    property->mChangeValueSource(obj, kSkin);
}

void CodeWrite(tUIProperty* property, tUIObject* obj, const char* text)
{
    // Only meant for string properties such as Title; the cast result is not checked.
    dynamic_cast<tUITypedProperty<tString>*>(property)->mSetValue(obj, tString(text));
}

tUIProperty* Title()
{
    // Looks Title up through tToyA's table, so it is tToyC's declaration carrying tToyB's default
    // "b".
    return tToyA::mStaticGetMetaData()->mGetPropertyByName(kTitle);
}

using tUITypedPropertyTest = tUIManagerTest;

TEST_F(tUITypedPropertyTest, FirstWriteOfTheDefaultNotifiesWithSourceCode)
{
    tToyA a;
    auto* size = dynamic_cast<tUITypedProperty<uint32_t>*>(
        tToyA::mStaticGetMetaData()->mGetPropertyByName(kSize));
    ASSERT_NE(size, nullptr);
    EXPECT_FALSE(size->mHasValue(&a));
    EXPECT_EQ(size->mGetValueSource(&a), kUnset);

    // 10 equals the default, but there is no stored entry yet, so the write still stores one and
    // notifies twice.
    size->mSetValue(&a, 10u);
    ASSERT_EQ(a.fNotifications.size(), 2u);
    EXPECT_EQ(a.fNotifications[0].fName, "Size");
    EXPECT_FALSE(a.fNotifications[0].fChanged);
    EXPECT_EQ(a.fNotifications[0].fSource, kUnset);
    EXPECT_TRUE(a.fNotifications[1].fChanged);
    EXPECT_EQ(a.fNotifications[1].fSource, kCode);
    EXPECT_TRUE(tToyA::mStaticGetMetaData()->mIsPropertySet(&a, size));

    // Without the notify flag nobody hears of it.
    a.fNotifications.clear();
    tToyA::mStaticGetMetaData()->mSetPropertyValue(&a, tString("Flag"), true);
    EXPECT_TRUE(a.fNotifications.empty());
}

// Rewriting the same text is a no-op. There is no notification, and the source stays kSkin
// although a code write would otherwise mark kCode.
TEST_F(tUITypedPropertyTest, EqualWriteChangesNothingNotEvenTheSource)
{
    tToyA a;
    SkinWrite(Title(), &a, "skin");
    ASSERT_EQ(Title()->mGetValueSource(&a), kSkin);
    a.fNotifications.clear();
    CodeWrite(Title(), &a, "skin");
    EXPECT_TRUE(a.fNotifications.empty());
    EXPECT_EQ(Title()->mGetValueSource(&a), kSkin);
    // A float compares as a number; a NaN never equals itself.
    tUIMetaData* table = tToyA::mStaticGetMetaData();
    table->mSetPropertyValue(&a, kRatio, 0.0f);
    a.fNotifications.clear();
    table->mSetPropertyValue(&a, kRatio, -0.0f);
    EXPECT_TRUE(a.fNotifications.empty());
    table->mSetPropertyValue(&a, kRatio, std::numeric_limits<float>::quiet_NaN());
    table->mSetPropertyValue(&a, kRatio, std::numeric_limits<float>::quiet_NaN());
    // The count is 4 because 0.0 to -0.0 is silent, while each NaN write differs from the stored
    // value and notifies twice.
    EXPECT_EQ(a.fNotifications.size(), 4u);
}

// Each row writes in order (c: code, l: layout, s: skin) and reads back.
TEST_F(tUITypedPropertyTest, CodeLayoutAndSkinPrecedence)
{
    struct tStep
    {
        char fWho;
        const char* fText;
    };
    struct tRow
    {
        const char* fWhat;
        std::vector<tStep> fSteps;
        const char* fValue;
        tSource fSource;
    };
    const tRow rows[] = {
        {"skin on nothing", {{'s', "s1"}}, "s1", kSkin},
        {"skin over skin", {{'s', "s1"}, {'s', "s2"}}, "s2", kSkin},
        {"skin under code", {{'c', "c1"}, {'s', "s1"}}, "c1", kCode},
        {"skin under layout", {{'l', "l1"}, {'s', "s1"}}, "l1", kLayout},
        {"code over layout", {{'l', "l1"}, {'c', "c1"}}, "c1", kCode},
        {"layout over code", {{'c', "c1"}, {'l', "l1"}}, "l1", kLayout},
        {"code over skin", {{'s', "s1"}, {'c', "c1"}}, "c1", kCode},
        {"layout over skin", {{'s', "s1"}, {'l', "l1"}}, "l1", kLayout},
        {"equal code write keeps the layout source", {{'l', "v"}, {'c', "v"}}, "v", kLayout},
    };
    // A fresh object per row keeps earlier rows' values and sources out of the precedence check.
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        tToyA a;
        for (const tStep& step : row.fSteps)
        {
            if (step.fWho == 'c')
                CodeWrite(Title(), &a, step.fText);
            else if (step.fWho == 'l')
                LayoutWrite(Title(), &a, step.fText);
            else
                SkinWrite(Title(), &a, step.fText);
        }
        tString out;
        EXPECT_TRUE(Title()->mGetAsString(&a, out));
        EXPECT_EQ(Text(out), row.fValue);
        EXPECT_EQ(Title()->mGetValueSource(&a), row.fSource);
    }

    // A skin replaces a value whose source a control reset to 0.
    tToyA a;
    CodeWrite(Title(), &a, "c1");
    Title()->mChangeValueSource(&a, kUnset);
    SkinWrite(Title(), &a, "s1");
    tString out;
    Title()->mGetAsString(&a, out);
    EXPECT_EQ(Text(out), "s1");
}

// The bool text is case-sensitive: only "True" is accepted, and "true", "TRUE" and "yes" are
// refused. A refused text creates no entry and sends no notification, while an accepted one marks
// kCode. Float text tolerates surrounding spaces and is written back with six decimals, so " 1.5 "
// reads back as "1.500000".
TEST_F(tUITypedPropertyTest, RefusedTextKeepsValueAndSource)
{
    tToyA a;
    tUIProperty* flag = tToyA::mStaticGetMetaData()->mGetPropertyByName(tString("Flag"));
    tUIProperty* ratio = tToyA::mStaticGetMetaData()->mGetPropertyByName(kRatio);
    EXPECT_FALSE(flag->mSetFromString(&a, tString("true")));
    EXPECT_FALSE(flag->mHasValue(&a));
    EXPECT_TRUE(flag->mSetFromString(&a, tString("True")));
    EXPECT_EQ(flag->mGetValueSource(&a), kCode);
    EXPECT_FALSE(flag->mSetFromString(&a, tString("TRUE")));
    // The layout loader still marks the value as its own.
    EXPECT_FALSE(LayoutWrite(flag, &a, "yes"));
    EXPECT_EQ(flag->mGetValueSource(&a), kLayout);
    tString out;
    EXPECT_TRUE(flag->mGetAsString(&a, out));
    EXPECT_EQ(Text(out), "True");

    a.fNotifications.clear();
    EXPECT_FALSE(ratio->mSetFromString(&a, tString("1.5x")));
    EXPECT_TRUE(a.fNotifications.empty());
    EXPECT_FALSE(ratio->mHasValue(&a));
    EXPECT_TRUE(ratio->mSetFromString(&a, tString(" 1.5 ")));
    EXPECT_TRUE(ratio->mGetAsString(&a, out));
    EXPECT_EQ(Text(out), "1.500000");

    // A source change without a value creates none.
    tToyA other;
    ratio->mChangeValueSource(&other, kSkin);
    EXPECT_FALSE(ratio->mHasValue(&other));
    EXPECT_EQ(ratio->mGetValueSource(&other), kUnset);
}

// Values are cleared by object id. Repeating a clear, or clearing id 0 when nothing is stored, is
// harmless, and another object's value is untouched. After a clear, mGetValue falls back to the
// default 10.
TEST_F(tUITypedPropertyTest, ClearingDropsValuesWithoutNotifying)
{
    tUIMetaData* table = tToyA::mStaticGetMetaData();
    auto* size = dynamic_cast<tUITypedProperty<uint32_t>*>(table->mGetPropertyByName(kSize));
    tToyA a;
    tToyA b;
    size->mSetValue(&a, 1u);
    size->mSetValue(&b, 2u);
    a.fNotifications.clear();

    size->mClearValue(a.mGetId());
    size->mClearValue(a.mGetId());
    EXPECT_FALSE(size->mHasValue(&a));
    EXPECT_EQ(size->mGetValue(&a), 10u);
    EXPECT_EQ(size->mGetValue(&b), 2u);
    EXPECT_TRUE(a.fNotifications.empty());

    // After an insertion the same id clears again.
    size->mSetValue(&a, 5u);
    size->mClearValue(a.mGetId());
    EXPECT_FALSE(size->mHasValue(&a));
    size->mClearValue(0);

    // The table clears its own properties, or the whole chain.
    table->mSetPropertyValue(&a, tString("Label"), tString("x"));
    table->mSetPropertyValue(&a, kSize, 6u);
    // false clears only the table's own properties (tToyA's Label). true walks the whole chain and
    // also clears tToyC's Size.
    table->mClearProperties(a.mGetId(), false);
    EXPECT_FALSE(table->mIsPropertySet(&a, tString("Label")));
    EXPECT_TRUE(table->mIsPropertySet(&a, kSize));
    table->mClearProperties(a.mGetId(), true);
    EXPECT_FALSE(table->mIsPropertySet(&a, kSize));

    size->mSetValue(&a, 7u);
    // Called on tToyC's table, this drops the stored Size of both a and b.
    tToyC::mStaticGetMetaData()->mClearScreenProperties();
    EXPECT_FALSE(size->mHasValue(&a));
    EXPECT_FALSE(size->mHasValue(&b));
}

// The copy keeps name, flags, type name and the overridden default "b", but no per-object values.
TEST_F(tUITypedPropertyTest, DuplicateHasTheDescriptionAndNoValues)
{
    tToyA a;
    auto* title = dynamic_cast<tUITypedProperty<tString>*>(Title());
    title->mSetValue(&a, tString("v"));
    std::unique_ptr<tUIProperty> copy(title->mDuplicateProperty());
    auto* typed = dynamic_cast<tUITypedProperty<tString>*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(Text(typed->fName), "Title");
    EXPECT_EQ(typed->fFlags, title->fFlags);
    EXPECT_EQ(Text(typed->mGetTypeName()), "tString");
    EXPECT_EQ(Text(typed->mGetDefaultValue()), "b");
    EXPECT_FALSE(typed->mHasValue(&a));
}

// Font and Image have no text form. Setting is refused even for empty text. Getting returns false
// and still empties out, replacing "old".
TEST_F(tUITypedPropertyTest, TextlessTypesRefuseEveryText)
{
    tToyA a;
    for (const char* name : {"Font", "Image"})
    {
        SCOPED_TRACE(name);
        tUIProperty* property = tToyA::mStaticGetMetaData()->mGetPropertyByName(tString(name));
        EXPECT_FALSE(property->mSetFromString(&a, tString("")));
        EXPECT_FALSE(property->mSetFromString(&a, tString("Arial")));
        EXPECT_FALSE(property->mHasValue(&a));
        tString out("old");
        EXPECT_FALSE(property->mGetAsString(&a, out));
        EXPECT_TRUE(out.mIsEmpty());
    }
}

// Strings compare character by character whatever their storage.
TEST_F(tUITypedPropertyTest, StringWritesCompareByCharacters)
{
    tToyA a;
    auto* title = dynamic_cast<tUITypedProperty<tString>*>(Title());
    title->mSetValue(&a, tString("abc"));
    a.fNotifications.clear();
    // The same three characters in wide storage compare equal to the stored narrow "abc", so no
    // notification.
    const unsigned short wide[] = {'a', 'b', 'c', 0};
    title->mSetValue(&a, tString(wide));
    EXPECT_TRUE(a.fNotifications.empty());
    title->mSetValue(&a, tString("abC"));
    EXPECT_EQ(a.fNotifications.size(), 2u);
    // A NUL inside the text is a character like any other.
    tString first("ab");
    first.mAppendString(tString('\0'));
    tString second(first);
    first.mAppendString("x");
    second.mAppendString("y");
    // The length of 4 counts the embedded NUL. The two strings differ only after it, and that
    // difference still notifies.
    ASSERT_EQ(first.mStrLen(), 4);
    title->mSetValue(&a, first);
    a.fNotifications.clear();
    title->mSetValue(&a, second);
    EXPECT_EQ(a.fNotifications.size(), 2u);

    // Long texts compare to their last character, in any storage.
    std::string longText(100000, 'x');
    tString utf8;
    utf8.mSetString(reinterpret_cast<const unsigned char*>(longText.c_str()), 100000,
                    kStringEncodingUTF8);
    tString wideCopy(utf8);
    // Forces UTF-16 storage so the same long text is compared across two storage forms.
    ASSERT_TRUE(wideCopy.mMakeWideStr());
    longText.back() = 'y';
    tString changed;
    changed.mSetString(reinterpret_cast<const unsigned char*>(longText.c_str()), 100000,
                       kStringEncodingUTF8);
    ASSERT_EQ(utf8.mStrLen(), 100000);
    title->mSetValue(&a, utf8);
    a.fNotifications.clear();
    title->mSetValue(&a, wideCopy);
    EXPECT_TRUE(a.fNotifications.empty());
    title->mSetValue(&a, changed);
    EXPECT_EQ(a.fNotifications.size(), 2u);

    // A character above U+FFFF is the same character in UTF-8 and UTF-16.
    const unsigned char clef[] = {'a', 0xF0, 0x9D, 0x84, 0x9E, 0};
    tString beyond(clef, kStringEncodingUTF8);
    tString beyondWide(beyond);
    ASSERT_TRUE(beyondWide.mMakeWideStr());
    title->mSetValue(&a, beyond);
    a.fNotifications.clear();
    title->mSetValue(&a, beyondWide);
    EXPECT_TRUE(a.fNotifications.empty());
    // Setting the same text through mSetFromString is also treated as an equal write.
    EXPECT_TRUE(Title()->mSetFromString(&a, beyond));
    EXPECT_TRUE(a.fNotifications.empty());
}

// Level's value lives in fLevel. Its entry only records the source. Equality is checked
// differently by path: text equal to fLevel is accepted without an entry, while a typed write with
// no entry always writes and notifies. Even a refused text like "-2" notifies twice and marks
// kCode while fLevel stays 8. Clearing drops the entry only and leaves fLevel at 12.
TEST_F(tUITypedPropertyTest, HandlerPropertyKeepsItsValueInTheObject)
{
    tUIMetaData* table = tToyA::mStaticGetMetaData();
    tUIProperty* level = table->mGetPropertyByName(kLevel);
    ASSERT_NE(dynamic_cast<tUIPropertyWithHandler<uint32_t>*>(level), nullptr);
    EXPECT_EQ(Text(level->mGetTypeName()), "int32u");
    tToyA a;

    // The text it already shows: accepted, nothing written, nobody told.
    EXPECT_TRUE(level->mSetFromString(&a, tString("3")));
    EXPECT_TRUE(a.fNotifications.empty());
    EXPECT_FALSE(level->mHasValue(&a));

    // Without an entry even the value the object holds is written.
    table->mSetPropertyValue(&a, kLevel, 3u);
    EXPECT_EQ(a.fNotifications.size(), 2u);
    EXPECT_EQ(level->mGetValueSource(&a), kCode);
    table->mSetPropertyValue(&a, kLevel, 3u);
    EXPECT_EQ(a.fNotifications.size(), 2u);

    table->mSetPropertyValue(&a, kLevel, 8u);
    EXPECT_EQ(a.fLevel, 8u);
    uint32_t out = 0;
    EXPECT_TRUE(table->mGetPropertyValue(&a, kLevel, out));
    EXPECT_EQ(out, 8u);

    // A refused text still counts as a code write.
    level->mChangeValueSource(&a, kSkin);
    a.fNotifications.clear();
    EXPECT_FALSE(level->mSetFromString(&a, tString("-2")));
    EXPECT_EQ(a.fNotifications.size(), 2u);
    EXPECT_EQ(level->mGetValueSource(&a), kCode);
    EXPECT_EQ(a.fLevel, 8u);
    EXPECT_TRUE(level->mSetFromString(&a, tString("12")));
    tString text;
    EXPECT_TRUE(level->mGetAsString(&a, text));
    EXPECT_EQ(Text(text), "12");

    // Clearing forgets the source only.
    level->mClearValue(a.mGetId());
    EXPECT_FALSE(level->mHasValue(&a));
    EXPECT_EQ(a.fLevel, 12u);

    // No default override for a handler property: no copy remains.
    std::unique_ptr<tUIProperty> copy(level->mDuplicateProperty());
    EXPECT_NE(dynamic_cast<tUIPropertyWithHandler<uint32_t>*>(copy.get()), nullptr);
    EXPECT_EQ(Text(copy->fName), "Level");
}

// A reader of a string or uint32 property supports no element tags and builds no objects.
// mSetProperty writes a default-constructed value and marks kCode: an empty Title, and 0 in
// fLevel.
TEST_F(tUITypedPropertyTest, ReadersOfTypesWithoutElements)
{
    tToyA a;
    std::unique_ptr<tUIPropertyReader> reader(Title()->mCreateReader());
    EXPECT_EQ(reader->fProperty, Title());
    EXPECT_FALSE(reader->mIsTypeSupported(tString("Font")));
    EXPECT_EQ(reader->mCreateObjectFromTag(tString("Font")), nullptr);
    EXPECT_FALSE(reader->mSetValue(&a));
    // Writing its value writes a default string.
    reader->mSetProperty(&a);
    EXPECT_EQ(Title()->mGetValueSource(&a), kCode);
    EXPECT_TRUE(dynamic_cast<tUITypedProperty<tString>*>(Title())->mGetValue(&a).mIsEmpty());

    std::unique_ptr<tUIPropertyReader> levelReader(
        tToyA::mStaticGetMetaData()->mGetPropertyByName(kLevel)->mCreateReader());
    EXPECT_FALSE(levelReader->mIsTypeSupported(tString("Image")));
    levelReader->mSetProperty(&a);
    EXPECT_EQ(a.fLevel, 0u);
    // A reader of another property's type is ignored.
    reader->fProperty = tToyA::mStaticGetMetaData()->mGetPropertyByName(kLevel);
    reader->mSetProperty(&a);
    EXPECT_EQ(a.fLevel, 0u);
}

} // namespace
