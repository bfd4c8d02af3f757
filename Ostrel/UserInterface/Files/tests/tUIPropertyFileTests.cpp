/*
 * Tests tUIPropertyFile, which reads lines of the form name|value and sets one named property on
 * the control with that name under a root. The fixture builds a root holding three recording
 * controls plus one control with no parent. Tests read the ChildWithFirstFocus property back as
 * UTF-8 to see which lines took effect. Cases cover line endings, how a line is split, the stop at
 * the first bad line, the cap on text length, and encodings read from a file.
 */
#include "IOInterface/tests/tTestTempFolder.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Files/tUIPropertyFile.h"
#include "UserInterface/TestKit/tRecordingControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

const tString kProperty("ChildWithFirstFocus");

std::string Value(tUIControl* control)
{
    tString text;
    control->mGetMetaData()->mGetPropertyByName(kProperty)->mGetAsString(control, text);
    text.mMakeUTF8Str();
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

// root holds "a", " b" and "c"; "outside" has no parent.
class tUIPropertyFileTest : public ::testing::Test
{
protected:
    tUIManager fManager{nullptr, nullptr, nullptr};
    // Declared before the controls that hold its address, so it is destroyed after them.
    tRecordingControl::tLog fLog;
    std::unique_ptr<tRecordingControl> fRoot{new tRecordingControl("root", &fLog)};
    std::unique_ptr<tRecordingControl> fOutside{new tRecordingControl("outside", &fLog)};
    tUIControl* fA = new tRecordingControl("a", &fLog);
    tUIControl* fB = new tRecordingControl(" b", &fLog);
    tUIControl* fC = new tRecordingControl("c", &fLog);

    void SetUp() override
    {
        fRoot->mAddControl(fA);
        fRoot->mAddControl(fB);
        fRoot->mAddControl(fC);
    }

    // a, " b", c and root, joined by "/".
    std::string mValues()
    {
        return Value(fA) + "/" + Value(fB) + "/" + Value(fC) + "/" + Value(fRoot.get());
    }
};

TEST_F(tUIPropertyFileTest, LinesApplyUntilTheFirstThatFails)
{
    struct tCase
    {
        const char* name;
        std::string text;
        bool result;
        std::string values;
    };
    // Names are not trimmed: the empty-lines case fails because its leading space makes the name "
    // a", which names no control, while " b" matches the control named with that space. A line is
    // split only at its first bar, so the value keeps later bars and trailing spaces.
    const std::vector<tCase> cases = {
        {"LF", "a|one\nc|three\n", true, "one//three/"},
        {"CR LF applies each line once", "a|one\r\nc|three\r\nroot|r", true, "one//three/r"},
        {"lone CR ends a line", "a|one\rc|three", true, "one//three/"},
        {"empty lines skipped", "\n\n a|x\n\n", false, "///"},
        {"name with a leading space", " b|two", true, "/two//"},
        {"second bar in the value", "a|x|y z ", true, "x|y z ///"},
        {"empty value", "a|", true, "///"},
        {"line starting with a bar", "a|one\n|two\nc|three", false, "one///"},
        {"line without a bar", "a|one\nc three\nc|three", false, "one///"},
        {"control outside the root", "a|one\noutside|x\nc|three", false, "one///"},
        {"unknown control", "a|one\nnobody|x\nc|three", false, "one///"},
        {"the root itself", "root|top", true, "///top"},
        {"nothing", "", true, "///"},
        {"text after a NUL ignored", std::string("a|one\n", 6) + std::string(1, '\0') + "c|x", true,
         "one///"},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case first clears the property on all four controls, so the expected values come
        // from that case alone.
        for (tUIControl* control : {fA, fB, fC, static_cast<tUIControl*>(fRoot.get())})
            control->mGetMetaData()->mGetPropertyByName(kProperty)->mSetFromString(control,
                                                                                   tString(""));
        // Each char becomes one 16-bit unit, which is enough here because the texts are ASCII
        // apart from the NUL case.
        std::vector<unsigned short> units(c.text.begin(), c.text.end());
        tUIPropertyFile file;
        EXPECT_EQ(
            file.mParseText(units.data(), static_cast<long>(units.size()), kProperty, fRoot.get()),
            c.result);
        EXPECT_EQ(mValues(), c.values);
    }
}

TEST_F(tUIPropertyFileTest, RefusedValuesAndUnknownPropertiesStopTheFile)
{
    const tString property("HorizontalAlignment");
    auto alignment = [&](tUIControl* control)
    {
        eHorzAlignment value = kHorzAlignmentCenter;
        control->mGetMetaData()->mGetPropertyValue(control, property, value);
        return value;
    };
    const eHorzAlignment before = alignment(fRoot.get());
    tUIPropertyFile file;
    // Only a's line takes effect: the call fails and the root keeps its earlier alignment, so the
    // refused value stopped the file before the last line.
    EXPECT_FALSE(file.mParseString(tString("a|Right\nc|right\nroot|Right"), property, fRoot.get()));
    EXPECT_EQ(alignment(fA), kHorzAlignmentRight);
    EXPECT_EQ(fA->mGetMetaData()->mGetPropertyByName(property)->mGetValueSource(fA),
              tUIProperty::kValueSourceCode);
    EXPECT_EQ(alignment(fRoot.get()), before);

    // These fail up front: a property name the metadata lacks, or no root at all.
    EXPECT_FALSE(file.mParseString(tString("a|1"), tString("NoSuchProperty"), fRoot.get()));
    EXPECT_FALSE(file.mParseString(tString("a|1"), kProperty, nullptr));
}

TEST_F(tUIPropertyFileTest, OnlyTheFirstUnitsOfALongTextAreRead)
{
    // The last line crosses the limit: only its start counts as the value.
    std::string text = "a|";
    // With K as kMaxTextUnits, "a|" plus K-6 x's plus the newline take K-3 units, so "c|b" fills
    // units K-2 to K and the rest of beyond is cut off.
    text.append(static_cast<std::size_t>(tUIPropertyFile::kMaxTextUnits) - 6, 'x');
    text.append("\nc|beyond");
    std::vector<unsigned short> units(text.begin(), text.end());
    tUIPropertyFile file;
    EXPECT_TRUE(
        file.mParseText(units.data(), static_cast<long>(units.size()), kProperty, fRoot.get()));
    EXPECT_EQ(Value(fA).size(), static_cast<std::size_t>(tUIPropertyFile::kMaxTextUnits) - 6);
    EXPECT_EQ(Value(fC), "b");

    // Here the first K units are all newlines, so nothing applies: the call still succeeds and a
    // keeps its value from the previous parse.
    text = std::string(static_cast<std::size_t>(tUIPropertyFile::kMaxTextUnits), '\n') + "a|late";
    units.assign(text.begin(), text.end());
    EXPECT_TRUE(
        file.mParseText(units.data(), static_cast<long>(units.size()), kProperty, fRoot.get()));
    EXPECT_EQ(Value(fA),
              std::string(static_cast<std::size_t>(tUIPropertyFile::kMaxTextUnits) - 6, 'x'));
}

TEST_F(tUIPropertyFileTest, FilesInAnyEncodingWithItsSignature)
{
    tTestTempFolder folder;
    ASSERT_TRUE(folder.mIsValid());
    struct tCase
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Each case encodes a|é and then c|z; the UTF-8 text may begin with EF BB BF, and the UTF-16
    // texts begin with FF FE or FE FF to mark their byte order.
    const std::vector<tCase> cases = {
        {"UTF-8 without a signature", {'a', '|', 0xC3, 0xA9, '\r', '\n', 'c', '|', 'z'}},
        {"UTF-8 with a signature", {0xEF, 0xBB, 0xBF, 'a', '|', 0xC3, 0xA9, '\n', 'c', '|', 'z'}},
        {"UTF-16 LE", {0xFF, 0xFE, 'a', 0, '|', 0, 0xE9, 0, '\n', 0, 'c', 0, '|', 0, 'z', 0}},
        {"UTF-16 BE", {0xFE, 0xFF, 0, 'a', 0, '|', 0, 0xE9, 0, '\n', 0, 'c', 0, '|', 0, 'z'}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.mWriteFile("texts.txt", c.bytes);
        tUIPropertyFile file;
        EXPECT_TRUE(
            file.mParseFile(tString(folder.mPathOf("texts.txt").c_str()), kProperty, fRoot.get()));
        // é arrives as its two UTF-8 bytes and c as z, while b and the root stay empty.
        EXPECT_EQ(mValues(), "\xC3\xA9//z/");
    }
    tUIPropertyFile file;
    // A file that does not exist makes the parse fail.
    EXPECT_FALSE(
        file.mParseFile(tString(folder.mPathOf("missing.txt").c_str()), kProperty, fRoot.get()));
}

} // namespace
