/*
 * Exercises tText, a document of tTextLine lines with fFirstLine, fSelection and colours. The
 * tests cover cursor mapping across lines, selection queries, editing at the cursor, and
 * whole-document copies and setters. A line break counts as one cursor position but no character,
 * so lines "ab" and "cd" span positions 0 to 5, and the second line starts at 3. The helpers build
 * documents by pushing lines into fLines directly.
 */
#include "TextTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// Two plain single-run lines, built without the editing calls.
tText TwoLines(const char* a, const char* b)
{
    tText text;
    text.fLines.push_back(LineOf({MakeRun(a)}));
    text.fLines.push_back(LineOf({MakeRun(b)}));
    return text;
}

// The document as text; the tests below show lines joined by a newline.
std::string AsString(const tText& text)
{
    tString s;
    text.mGetAsString(s);
    return Str(s);
}

TEST(tText, Positions)
{
    tText empty;
    EXPECT_EQ(empty.mGetLastCursorPos(), 0);
    EXPECT_EQ(empty.mGetCursorPosition(0, 0, 0), 0);
    // Setting text on an empty document puts the cursor at its end, 5 for "hello".
    empty.mSet(tString("hello"));
    EXPECT_EQ(empty.mGetLastCursorPos(), 5);
    EXPECT_EQ(empty.fSelection, tTextSelectionRange(5, 5));

    const tText two = TwoLines("ab", "cd");
    // The last position is 2 + 1 + 2 = 5, while the break is not one of the 4 characters.
    EXPECT_EQ(two.mGetLastCursorPos(), 5);
    EXPECT_EQ(two.mGetNumCharacters(), 4);
    long line, run, character;
    EXPECT_TRUE(two.mGetLineStrCharFromCursorPosition(2, line, run, character, false));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(character, 2);
    EXPECT_TRUE(two.mGetLineStrCharFromCursorPosition(3, line, run, character, false));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(character, 0);
    EXPECT_EQ(two.mGetCursorPosition(1, 0, 2), 5);
    // On failure the line out-value comes back as 0.
    EXPECT_FALSE(two.mGetLineStrCharFromCursorPosition(6, line, run, character, false));
    EXPECT_EQ(line, 0);
    EXPECT_TRUE(two.mValidCursorPos(5));
    EXPECT_FALSE(two.mValidCursorPos(6));
}

TEST(tText, SelectionTests)
{
    tText text;
    text.fLines.push_back(LineOf({MakeRun("ab"), Link("L"), MakeRun("cdef", true)}));
    text.fSelection = tTextSelectionRange(4, 1); // handled as 1 to 4
    // The run "ab" spans 0 to 2, the link 2 to 3 and "cdef" 3 to 7. Each overlaps 1 to 4, but only
    // the link lies fully within it.
    EXPECT_TRUE(text.mWithinSelectionRange(0, 0));
    EXPECT_TRUE(text.mWithinSelectionRange(0, 1));
    EXPECT_TRUE(text.mWithinSelectionRange(0, 2));
    EXPECT_FALSE(text.mFullyWithinSelectionRange(0, 0));
    EXPECT_TRUE(text.mFullyWithinSelectionRange(0, 1));
    EXPECT_FALSE(text.mFullyWithinSelectionRange(0, 2));
    // A collapsed selection covers no run, and a selection ending at 2 only touches the link,
    // which does not count.
    text.fSelection = tTextSelectionRange(3, 3);
    EXPECT_FALSE(text.mWithinSelectionRange(0, 1));
    text.fSelection = tTextSelectionRange(0, 2);
    EXPECT_FALSE(text.mWithinSelectionRange(0, 1));
    EXPECT_FALSE(text.mWithinSelectionRange(0, 2));

    tText two = TwoLines("ab", "cd");
    two.fSelection = tTextSelectionRange(4, 1);
    tString selected;
    // Positions 1 to 4 take "b", the break as a newline, and "c".
    two.mGetSelectionAsString(selected);
    EXPECT_EQ(Str(selected), "b\nc");
    EXPECT_EQ(AsString(two), "ab\ncd");
}

TEST(tText, LineBreakAtCursorReplacesTheSelection)
{
    tText text;
    text.mSet(tString("abcdef"));
    // Replacing "cd" (2 to 4) with a break leaves the cursor at 3, the start of the new line.
    text.fSelection = tTextSelectionRange(4, 2);
    EXPECT_TRUE(text.mInsertLineBreakAtCursor());
    EXPECT_EQ(AsString(text), "ab\nef");
    EXPECT_EQ(text.fSelection, tTextSelectionRange(3, 3));
}

TEST(tText, DeletingAcrossLinesJoinsTheEnds)
{
    tText text;
    text.fLines.push_back(LineOf({MakeRun("abcd")}));
    text.fLines.push_back(LineOf({MakeRun("efgh")}));
    text.fLines.push_back(LineOf({MakeRun("ijkl", true)}));
    // The lines start at 0, 5 and 10, so deleting 2 to 12 keeps "ab" and bold "kl", joined into
    // one line with their own looks.
    EXPECT_TRUE(text.mDeleteBlock(2, 12));
    EXPECT_EQ(Lines(text), "ab|kl*");

    tText whole = TwoLines("ab", "cd");
    EXPECT_TRUE(whole.mDeleteBlock(1, 5));
    EXPECT_EQ(Lines(whole), "a");

    tText breakOnly = TwoLines("ab", "cd");
    // Deleting only the break, 2 to 3, joins the lines into a single run.
    EXPECT_TRUE(breakOnly.mDeleteBlock(2, 3));
    EXPECT_EQ(Lines(breakOnly), "abcd");
}

TEST(tText, DeletingCharacters)
{
    tText text;
    text.mSet(tString("abc"));
    // At the end of "abc" there is no next character, so the call fails and nothing changes.
    EXPECT_FALSE(text.mDeleteNextChar());
    EXPECT_TRUE(text.mDeletePreviousChar());
    EXPECT_EQ(AsString(text), "ab");
    EXPECT_EQ(text.fSelection.fEnd, 2);
    text.fSelection = tTextSelectionRange(0, 0);
    EXPECT_FALSE(text.mDeletePreviousChar());
    EXPECT_TRUE(text.mDeleteNextChar());
    EXPECT_EQ(AsString(text), "b");
    text.fSelection = tTextSelectionRange(0, 1);
    // With a non-empty selection the single-character delete refuses; the selection is removed by
    // mDeleteSelectedBlock.
    EXPECT_FALSE(text.mDeleteNextChar());
    EXPECT_TRUE(text.mDeleteSelectedBlock());
    EXPECT_EQ(AsString(text), "");
}

TEST(tText, ClearedDocumentKeepsTheLook)
{
    tText text;
    tTextString bold = MakeRun("bold", true);
    text.mAppendString(bold);
    // Appending the first run also gives fFirstLine its look. mClear empties fLines but keeps
    // fFirstLine, so text inserted afterwards comes out bold.
    EXPECT_TRUE(text.fFirstLine.fLineAttributes.mIsBold());
    text.mClear();
    EXPECT_TRUE(text.fLines.empty());
    text.fSelection = tTextSelectionRange(0, 0);
    EXPECT_TRUE(text.mInsertStrAtCursor(tString("new")));
    EXPECT_EQ(Lines(text), "new*");
    EXPECT_EQ(text.fSelection, tTextSelectionRange(3, 3));
}

TEST(tText, InsertingDocuments)
{
    tText text = TwoLines("abcd", "ef");
    tText inserted = TwoLines("X", "Y");
    long newPos = 0;
    EXPECT_TRUE(text.mInsertText(inserted, 2, &newPos));
    EXPECT_EQ(newPos, 5);
    EXPECT_EQ(AsString(text), "abX\nYcd\nef");

    tText one = TwoLines("abcd", "ef");
    tText word;
    word.mSet(tString("--"));
    EXPECT_TRUE(one.mInsertText(word, 6, &newPos));
    EXPECT_EQ(AsString(one), "abcd\ne--f");
}

TEST(tText, CopiesAndEquality)
{
    tText text = TwoLines("abcd", "efgh");
    tText part;
    // Positions 2 to 7 cover "cd", the break and "ef"; the copy's selection starts collapsed at 0.
    EXPECT_TRUE(text.mCopyText(part, 2, 7));
    EXPECT_EQ(AsString(part), "cd\nef");
    EXPECT_EQ(part.fSelection, tTextSelectionRange(0, 0));

    tText* copy = text.mCreateDuplicate();
    EXPECT_EQ(*copy, text);
    // Equality takes fCursorColor into account.
    copy->fCursorColor = 1;
    EXPECT_NE(*copy, text);
    delete copy;

    tTextLine line;
    EXPECT_TRUE(text.mCopyLine(line, 1, 1, 3));
    EXPECT_EQ(Runs(line), "fg");
}

TEST(tText, AttributeFamilyAndJustification)
{
    tText text = TwoLines("ab", "cd");
    // The bold setter reaches every line and fFirstLine, and justification reaches both in the
    // same way.
    text.mSetAllStringsBold(true);
    EXPECT_EQ(Lines(text), "ab* / cd*");
    EXPECT_TRUE(text.fFirstLine.fLineAttributes.mIsBold());
    text.mHorizontalJustify(kTextJustifyRight);
    EXPECT_EQ(text.fLines[1].fJustification, kTextJustifyRight);
    EXPECT_EQ(text.fFirstLine.fJustification, kTextJustifyRight);
    text.mSetAllStringsPointSize(9);
    double size = 0;
    EXPECT_TRUE(text.mIsEverythingTheSamePointSize(size));
    EXPECT_EQ(size, 9);
    EXPECT_EQ(text.mGetBiggestPointSize(), 9);

    tString s("x");
    tTextAttributes italic;
    italic.mItalic(true);
    // A document built from a string and attributes gets the background checked below, and its
    // first line takes the given look.
    const tText made(s, italic);
    EXPECT_EQ(made.fBackgroundColor, 0xB0B0B0u);
    EXPECT_TRUE(made.fFirstLine.fLineAttributes.mIsItalic());
}

} // namespace
