/*
 * Exercises tTextLine, a line held as a vector of runs (fStrings) with line-wide attributes and
 * justification. The tests cover cursor mapping, insertion, deletion, splitting, merging and the
 * attribute setters. Each character of a plain run counts as one cursor position and a link run as
 * one step, while a soft line break adds none, so "ab" followed by a link has last position 3. In
 * the expected strings runs are joined by |, a trailing * marks bold, brackets mark a link-like
 * run and <br> a soft line break.
 */
#include "TextTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// An empty run flagged as a soft line break, used to place a break between runs.
tTextString Soft()
{
    tTextString soft{tString("")};
    soft.mSoftLineBreak(true);
    return soft;
}

TEST(tTextLine, NewLineHoldsOneEmptyRun)
{
    // A fresh line is never run-less: it starts with one empty run, is centred, and has last
    // cursor position 0.
    tTextLine line;
    ASSERT_EQ(line.fStrings.size(), 1u);
    EXPECT_TRUE(line.fStrings[0].mGetStr().mIsEmpty());
    EXPECT_EQ(line.fJustification, kTextJustifyCenter);
    EXPECT_EQ(line.mGetLastCursorPos(), 0);

    // A line built from a link run keeps the link on the run but not in fLineAttributes.
    const tTextLine fromLink(Link("abc"));
    EXPECT_TRUE(fromLink.fStrings[0].mHasLink());
    EXPECT_FALSE(fromLink.fLineAttributes.mHasLink());
}

TEST(tTextLine, DeletingEveryRunKeepsOneWithoutNonTextBits)
{
    tTextString first = Link("ab");
    first.mBold(true);
    tTextLine line = LineOf({first, MakeRun("cd")});
    // To -1 means to the line's end. Emptying the line leaves one empty run that keeps the first
    // run's bold but drops its link.
    line.mDeleteStrings(0, -1);
    ASSERT_EQ(line.fStrings.size(), 1u);
    EXPECT_TRUE(line.fStrings[0].mGetStr().mIsEmpty());
    EXPECT_TRUE(line.fStrings[0].mIsBold());
    EXPECT_FALSE(line.fStrings[0].mHasLink());
}

TEST(tTextLine, BoundaryMappingWithAndWithoutEarlierRun)
{
    // The runs are "ab", a soft break and bold "cd". The break takes no cursor position, so
    // position 2 is both the end of run 0 and the start of run 2.
    const tTextLine line = LineOf({MakeRun("ab"), Soft(), MakeRun("cd", true)});
    long run, character, length;
    // With the earlier-run flag true, position 2 maps to run 0 character 2. With false it passes
    // the break and maps to run 2 character 0. The optional length reads 4 here.
    EXPECT_TRUE(line.mGetStrCharFromCursorPosition(2, run, character, true, &length));
    EXPECT_EQ(run, 0);
    EXPECT_EQ(character, 2);
    EXPECT_EQ(length, 4);
    EXPECT_TRUE(line.mGetStrCharFromCursorPosition(2, run, character, false, &length));
    EXPECT_EQ(run, 2);
    EXPECT_EQ(character, 0);
    EXPECT_TRUE(line.mGetStrCharFromCursorPosition(0, run, character, true));
    EXPECT_EQ(run, 0);
    EXPECT_EQ(character, 0);
    EXPECT_TRUE(line.mGetStrCharFromCursorPosition(4, run, character, false, &length));
    EXPECT_EQ(run, 2);
    EXPECT_EQ(character, 2);
    // Position 5 lies past the last position, 4, and fails.
    EXPECT_FALSE(line.mGetStrCharFromCursorPosition(5, run, character, false, &length));

    // Run 2 character 1 is 2 + 1 = 3; run index 9, past the last run, still gives 3 here.
    EXPECT_EQ(line.mGetCursorPosition(2, 1), 3);
    EXPECT_EQ(line.mGetCursorPosition(9, 1), 3);
}

TEST(tTextLine, ValidCursorPositions)
{
    // A link is atomic: run 1 accepts only characters 0 and 1, before or after it. Its three
    // letters still count in mGetNumCharacters, so there are 5 characters but the last position is
    // 2 + 1 = 3.
    const tTextLine line = LineOf({MakeRun("ab"), Link("xyz")});
    EXPECT_TRUE(line.mValidCursorPos(0, 2));
    EXPECT_FALSE(line.mValidCursorPos(0, 3));
    EXPECT_TRUE(line.mValidCursorPos(1, 1));
    EXPECT_FALSE(line.mValidCursorPos(1, 2));
    EXPECT_FALSE(line.mValidCursorPos(2, 0));
    EXPECT_FALSE(line.mValidCursorPos(-1, 0));
    EXPECT_EQ(line.mGetNumCharacters(), 5);
    EXPECT_EQ(line.mGetLastCursorPos(), 3);
}

TEST(tTextLine, InsertingText)
{
    struct
    {
        const char* what;
        tTextLine line;
        long pos;
        bool ok;
        const char* expected;
    } const cases[] = {
        {"before a bold link: a new plain-bold run",
         LineOf({[]
                 {
                     // A run that is both link and bold: text inserted before it takes the bold
                     // but not the link.
                     tTextString r = Link("ln");
                     r.mBold(true);
                     return r;
                 }()}),
         0, true, "x*|[ln]*"},
        {"between bold and italic goes into the bold run",
         LineOf({MakeRun("ab", true), MakeRun("cd")}), 2, true, "abx*|cd"},
        {"inside a run", LineOf({MakeRun("abcd")}), 2, true, "abx|cd"},
        {"at the end", LineOf({MakeRun("ab"), MakeRun("cd", true)}), 4, true, "ab|cdx*"},
        {"inside an atomic run fails", LineOf({MakeRun("ab"), Link("cd")}), 3, false, "ab|[cd]"},
        {"after a trailing link fails", LineOf({MakeRun("ab"), Link("cd")}), 3, false, "ab|[cd]"},
        {"after a link before text: own run", LineOf({Link("cd"), MakeRun("ef", true)}), 1, true,
         "[cd]|x|ef*"},
        {"past the end fails", LineOf({MakeRun("ab")}), 3, false, "ab"},
        {"into an empty line", tTextLine(), 0, true, "x"},
        {"after a soft line break at the end", LineOf({MakeRun("ab"), Soft()}), 2, true,
         "ab|<br>|x"},
    };
    // Each case inserts "x" into a copy of its const line and checks both the return and the runs;
    // a refused insert leaves the runs as they were. At the boundary of two text runs the text
    // joins the earlier run. After a link it gets a plain run of its own, and after a trailing
    // soft break a new run follows the break.
    for (const auto& c : cases)
    {
        tTextLine line = c.line;
        EXPECT_EQ(line.mInsertStr(tString("x"), c.pos), c.ok) << c.what;
        EXPECT_EQ(Runs(line), c.expected) << c.what;
    }
}

TEST(tTextLine, InsertingRunsMergesEqualNeighbours)
{
    // A run with the same look as both neighbours fuses all three into one run.
    tTextLine line = LineOf({MakeRun("ab"), MakeRun("ef")});
    EXPECT_TRUE(line.mInsertString(MakeRun("cd"), 2));
    EXPECT_EQ(Runs(line), "abcdef");

    tTextLine bold = LineOf({MakeRun("ab")});
    // A bold run inserted at position 0 stays apart from the plain run, and the line attributes
    // become bold with it.
    EXPECT_TRUE(bold.mInsertString(MakeRun("X", true), 0));
    EXPECT_EQ(Runs(bold), "X*|ab");
    EXPECT_TRUE(bold.fLineAttributes.mIsBold());

    tTextLine soft = LineOf({MakeRun("abcd")});
    // The break splits "ab" from "cd" yet adds no cursor position, so the last position stays 4.
    EXPECT_TRUE(soft.mInsertSoftLineBreak(2));
    EXPECT_EQ(Runs(soft), "ab|<br>|cd");
    EXPECT_EQ(soft.mGetLastCursorPos(), 4);
    // Removing the breaks leaves "ab" and "cd" as separate runs; only the merge joins them.
    soft.mRemoveSoftLineBreaks();
    soft.mMergeStringsWithSameAttributes();
    EXPECT_EQ(Runs(soft), "abcd");
}

TEST(tTextLine, Appending)
{
    tTextLine line = LineOf({MakeRun("ab")});
    // Equal plain runs merge on append, but link runs never do, not even two equal ones.
    line.mAppendString(MakeRun("cd"));
    EXPECT_EQ(Runs(line), "abcd");
    line.mAppendString(Link("L"));
    line.mAppendString(Link("L"));
    EXPECT_EQ(Runs(line), "abcd|[L]|[L]");
    // Plain text appended after a link gets a run of its own without the link.
    line.mAppendStr(tString("e"));
    EXPECT_EQ(Runs(line), "abcd|[L]|[L]|e");
    EXPECT_FALSE(line.fStrings.back().mHasLink());

    tTextLine other = LineOf({MakeRun("x", true), MakeRun("y")});
    // Appended runs keep their boundaries where the looks differ: plain e, bold x, plain y.
    line.mAppendLine(other);
    EXPECT_EQ(Runs(line), "abcd|[L]|[L]|e|x*|y");
}

TEST(tTextLine, RemoveEmptyAndMerge)
{
    tTextLine only = LineOf({MakeRun("")});
    // A line's last run is kept even when empty, so the line never drops below one run.
    only.mRemoveEmptyStrings();
    EXPECT_EQ(only.fStrings.size(), 1u);

    tTextString converted{tString("")};
    converted.mFieldConvertedToText(true);
    // The plain empty run vanishes into its neighbour, and the empty converted-field run stays
    // apart and shows as []. The equal plain runs b and c merge, the two links stay separate and
    // the two bold runs merge.
    tTextLine line = LineOf({MakeRun("a"), MakeRun(""), converted, MakeRun("b"), MakeRun("c"),
                             Link("d"), Link("e"), MakeRun("f", true), MakeRun("g", true)});
    line.mMergeStringsWithSameAttributes();
    EXPECT_EQ(Runs(line), "a|[]|bc|[d]|[e]|fg*");
}

TEST(tTextLine, SplittingRuns)
{
    tTextLine line = LineOf({MakeRun("abcd"), Link("xy")});
    // A split must fall strictly inside a plain run: characters 0 and 4 of "abcd" are its edges,
    // run 1 is a link and run 2 does not exist.
    EXPECT_FALSE(line.mSplitString(0, 0));
    EXPECT_FALSE(line.mSplitString(0, 4));
    EXPECT_FALSE(line.mSplitString(1, 1));
    EXPECT_FALSE(line.mSplitString(2, 1));
    // Splitting run 0 after one character gives "a" and "bcd".
    EXPECT_TRUE(line.mSplitString(0, 1));
    EXPECT_EQ(Runs(line), "a|bcd|[xy]");
}

TEST(tTextLine, DeletingBlocks)
{
    struct
    {
        const char* what;
        tTextLine line;
        // In "ab|[L]|cd" the positions are a 0, b 1, 2 before the link, 3 after it and 5 at the
        // end. Deleting 1 to 4 removes b, the link and c, leaving "ad". A block 1 to 3 that ends
        // right after the link is refused and leaves the line unchanged. Deleting everything keeps
        // run 0's bold on one empty run.
        long from, to;
        bool ok;
        const char* expected;
    } const cases[] = {
        {"inside one run", LineOf({MakeRun("abcdef")}), 1, 3, true, "adef"},
        {"across runs", LineOf({MakeRun("abc"), MakeRun("def", true)}), 2, 4, true, "ab|ef*"},
        {"to the end", LineOf({MakeRun("abc"), MakeRun("def", true)}), 1, -1, true, "a"},
        {"everything keeps run 0's look", LineOf({MakeRun("abc", true), MakeRun("def")}), 0, 6,
         true, "*"},
        {"over a link in the middle", LineOf({MakeRun("ab"), Link("L"), MakeRun("cd")}), 1, 4, true,
         "ad"},
        {"ending right after a link fails", LineOf({MakeRun("ab"), Link("L"), MakeRun("cd")}), 1, 3,
         false, "ab|[L]|cd"},
        {"empty block", LineOf({MakeRun("ab")}), 1, 1, true, "ab"},
    };
    for (const auto& c : cases)
    {
        tTextLine line = c.line;
        EXPECT_EQ(line.mDeleteBlock(c.from, c.to), c.ok) << c.what;
        EXPECT_EQ(Runs(line), c.expected) << c.what;
    }
}

TEST(tTextLine, SplitAndCopyLines)
{
    tTextLine line = LineOf({MakeRun("abc"), MakeRun("def", true)});
    tTextLine tail;
    // Splitting at run 0 character 1 leaves "a" and moves the rest to the tail, whose line
    // attributes come out plain.
    EXPECT_TRUE(line.mSplitLine(0, 1, tail));
    EXPECT_EQ(Runs(line), "a");
    EXPECT_EQ(Runs(tail), "bc|def*");
    EXPECT_FALSE(tail.fLineAttributes.mIsBold());

    tTextLine atEnd = LineOf({MakeRun("abc", true)});
    tTextLine empty;
    // Splitting at the very end leaves the line intact and gives the tail one empty bold run with
    // bold line attributes.
    EXPECT_TRUE(atEnd.mSplitLine(0, 3, empty));
    EXPECT_EQ(Runs(atEnd), "abc*");
    EXPECT_EQ(Runs(empty), "*");
    EXPECT_TRUE(empty.fLineAttributes.mIsBold());

    tTextLine whole = LineOf({MakeRun("abc")});
    tTextLine moved;
    // Splitting before the first character moves every run out and leaves the source with no
    // visible text.
    EXPECT_TRUE(whole.mSplitLine(0, 0, moved));
    EXPECT_EQ(Runs(whole), "");
    EXPECT_EQ(Runs(moved), "abc");

    tTextLine source = LineOf({MakeRun("abc"), MakeRun("def", true)});
    tTextLine copy;
    // Copying positions 1 to 5 takes "bc" from the plain run and "de" from the bold one, keeping
    // the run boundary.
    EXPECT_TRUE(source.mCopyLine(copy, 1, 5));
    EXPECT_EQ(Runs(copy), "bc|de*");
}

TEST(tTextLine, SetAllStringsReachesRunsAndLineAttributes)
{
    tTextLine line = LineOf({MakeRun("a", true), MakeRun("b", true)});
    line.fLineAttributes.mBold(true);
    // The setter reaches every run and fLineAttributes as well.
    line.mSetAllStringsBold(false);
    EXPECT_FALSE(line.fStrings[0].mIsBold());
    EXPECT_FALSE(line.fStrings[1].mIsBold());
    EXPECT_FALSE(line.fLineAttributes.mIsBold());

    line.mSetAllStringsCase(kCaseUpper);
    EXPECT_EQ(Str(line.fStrings[0].mGetDisplayedStr()), "A");
    line.mSetAllStringsPointSize(20);
    double size = 0;
    // With every run at 20 points the check succeeds and reports 20. One run at 30 breaks it, and
    // 30 becomes the biggest size.
    EXPECT_TRUE(line.mIsEverythingTheSamePointSize(size));
    EXPECT_EQ(size, 20);
    line.fStrings[1].mPointSize(30);
    EXPECT_FALSE(line.mIsEverythingTheSamePointSize(size));
    EXPECT_EQ(line.mGetBiggestPointSize(), 30);
}

// Returns "42" for any field, so a converted value can be told apart from the field's name.
const tString& ShowField(const tTextString&)
{
    static const tString text("42");
    return text;
}

TEST(tTextLine, FieldConversion)
{
    tTextString field{tString("name")};
    field.mField(true);
    tTextLine line = LineOf({field, MakeRun("x")});
    // With no converter set, conversion keeps the field's name and its field flag.
    line.mConvertFieldValues();
    EXPECT_EQ(Str(line.fStrings[0].mGetStr()), "name");
    EXPECT_TRUE(line.fStrings[0].mIsField());

    gConvertFieldToTextFunction = ShowField;
    line.mConvertFieldValues();
    // The global is reset before the checks so that later tests run without a converter.
    gConvertFieldToTextFunction = nullptr;
    EXPECT_EQ(Str(line.fStrings[0].mGetStr()), "42");
    EXPECT_TRUE(line.fStrings[0].mIsFieldConvertedToText());
}

} // namespace
