/*
 * Tests of tFontManagerBase through tFixedFontManager, where a character is half the point size
 * wide and a line the point size high, so every expected extent can be worked out by hand. The
 * tests cover publishing the manager in theFontManager, measuring lines and regions, fitting
 * characters, wrapping, and growing or shrinking point sizes. They also cover selection, caret and
 * hit-test geometry, text bitmaps, and bending curved lines inside pixel buffers. Sized and Doc
 * build one-line documents, WrapInPlace is the line-by-line reference for the document-wide wrap,
 * and tCurveBitmap reads ink back out of bent bitmaps.
 */
#include "TextTestHelpers.h"
#include "tFixedFontManager.h"

#include "Image/Codecs/tBMPImage.h"
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"
#include "UserInterface/Core/tFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A run at 20 pt (10 px per character, 20 px high, baseline 15) with the
// normal line spacing.
tTextString Sized(const char* text, double size = 20, bool bold = false)
{
    tTextString run{tString(text)};
    run.mPointSize(size);
    // Spacing 1/1 is set because the default 0/1 gives a line no height.
    run.mLineSpacing(tFraction(1, 1));
    run.mBold(bold);
    return run;
}

tText Doc(std::initializer_list<tTextString> runs)
{
    tText text;
    text.fLines.push_back(LineOf(runs));
    return text;
}

TEST(tFontManagerBase, PublishesItselfWhileAlive)
{
    {
        tFixedFontManager a;
        EXPECT_EQ(theFontManager, &a);
        {
            tFixedFontManager b;
            EXPECT_EQ(theFontManager, &b);
        }
        // Destroying b clears the global instead of restoring a, so nothing is published
        // afterwards.
        EXPECT_EQ(theFontManager, nullptr);
    }
    tFixedFontManager c;
    {
        tFixedFontManager d;
        // d is no longer the published manager when it is destroyed, so its destructor leaves c in
        // place.
        theFontManager = &c;
    }
    EXPECT_EQ(theFontManager, &c);
}

TEST(tFontManagerBase, BaseLoadsNothingAndUnloadKeepsTheNameSet)
{
    tFixedFontManager fm;
    EXPECT_FALSE(fm.mLoadFont(tString("x.ttf"), false));
    EXPECT_FALSE(fm.mLoadFontAs(nullptr, 0, tString("x")));
    fm.mGetAvailableFonts().insert(tString("A"));
    fm.mGetAvailableFonts().insert(tString("B"));
    // Unloading with true leaves the name in the available set; only unloading with false removes
    // it.
    fm.mUnloadFont(tString("A"), true);
    EXPECT_EQ(fm.mGetAvailableFonts().size(), 2u);
    fm.mUnloadFont(tString("A"), false);
    EXPECT_EQ(fm.mGetAvailableFonts().size(), 1u);
    fm.mUnloadAllFonts(false);
    EXPECT_TRUE(fm.mGetAvailableFonts().empty());
}

TEST(tFontManagerBase, ShadowOffset)
{
    tFixedFontManager fm;
    const struct
    {
        double size;
        long offset;
    } cases[] = {{8, 2}, {16, 2}, {24, 2}, {40, 3}, {56, 4}, {100, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(fm.mCalculateShadowOffset(c.size), c.offset) << c.size;
}

TEST(tFontManagerBase, LineSizes)
{
    tFixedFontManager fm;
    long w, h, a;

    // Default attributes have line spacing 0/1: no height.
    tText plain = Doc({MakeRun("abc")});
    fm.mGetUncurvedLineSize(w, h, a, plain, 0);
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 0);

    tTextAttributes fromFont{tFont()};
    tText font = Doc({tTextString(tString("abc"), fromFont)});
    fm.mGetUncurvedLineSize(w, h, a, font, 0);
    EXPECT_EQ(h, 12);

    // "ab" at 20 pt is 20 px and "cd" at 40 pt is 40 px. The ascent is the larger of 15 and 30.
    // The height adds the 40-pt run's 10 px below its baseline.
    tText mixed = Doc({Sized("ab", 20), Sized("cd", 40)});
    fm.mGetUncurvedLineSize(w, h, a, mixed, 0);
    EXPECT_EQ(w, 20 + 40);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(h, 30 + 10);
    // A count of 3 measures "ab" plus one 40-pt character: 20 + 20.
    fm.mGetUncurvedLineSize(w, h, a, mixed, 0, 3);
    EXPECT_EQ(w, 20 + 20);

    // Double spacing doubles the part below the baseline plus the ascent.
    tTextString spaced = Sized("ab");
    spaced.mLineSpacing(tFraction(2, 1));
    tText twice = Doc({spaced});
    // At 20 pt the ascent is 15 and 5 px lie below the baseline, so doubling 20 gives 40.
    fm.mGetUncurvedLineSize(w, h, a, twice, 0);
    EXPECT_EQ(h, 40);

    tTextString shadowed = Sized("ab", 40);
    shadowed.mShadow(true);
    tText shadow = Doc({shadowed});
    // A 40-pt shadow is offset by 3, as in the ShadowOffset table, and that is added to both the
    // width and the height.
    fm.mGetUncurvedLineSize(w, h, a, shadow, 0);
    EXPECT_EQ(w, 40 + 3);
    EXPECT_EQ(h, 40 + 3);

    // A caret at the end of the last run needs two more pixels.
    tText caret = Doc({Sized("ab")});
    caret.mShowCursor(true);
    caret.fSelection = tTextSelectionRange(2, 2);
    // Two 10-px characters give 20, plus the caret's 2.
    fm.mGetUncurvedLineSize(w, h, a, caret, 0);
    EXPECT_EQ(w, 22);
}

TEST(tFontManagerBase, RegionOfADocument)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("abcd")});
    text.fLines.push_back(LineOf({Sized("ab", 40)}));
    long w, h;
    // Widths take the widest line: "abcd" at 20 pt and "ab" at 40 pt are both 40. Heights add up:
    // 20 + 40.
    EXPECT_EQ(fm.mGetRegionThatWillFitText(w, h, text), 0);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 60);
}

TEST(tFontManagerBase, CharactersThatFit)
{
    tFixedFontManager fm;
    const tTextLine line = LineOf({Sized("abc"), Sized("defgh", 20, true)});
    const struct
    {
        long width;
        long fit;
    } cases[] = {{0, 0},  {-5, 0}, {5, 0},  {10, 0}, {15, 1}, {29, 2}, {30, 3},
                 {31, 3}, {35, 3}, {41, 4}, {79, 7}, {80, 8}, {500, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(fm.mNumCharsThatWillFit(c.width, line), c.fit) << c.width;
}

TEST(tFontManagerBase, WrappingAtABlankReplacesIt)
{
    tFixedFontManager fm;
    tText source = Doc({Sized("aaa bbb ccc")});
    tText target;
    std::vector<long> forced = {99};
    // At 45 px four characters (40 px) fit, so each line ends at a blank.
    fm.mWrapText(45, forced, source, target);
    // The list is output only: the stale 99 is dropped, and no break was forced.
    EXPECT_TRUE(forced.empty());
    EXPECT_EQ(Lines(target), "aaa / bbb / ccc");
    // Two blanks became line breaks. The characters drop by two while the cursor positions stay
    // equal, so a break takes one position as the blank did.
    EXPECT_EQ(target.mGetNumCharacters(), source.mGetNumCharacters() - 2);
    EXPECT_EQ(target.mGetLastCursorPos(), source.mGetLastCursorPos());
}

TEST(tFontManagerBase, ForcedBreakAfterExactlyNCharacters)
{
    tFixedFontManager fm;
    tText source = Doc({Sized("abcdefgh")});
    source.fSelection = tTextSelectionRange(2, 6);
    tText target;
    std::vector<long> forced;
    // At 31 px three characters (30 px) fit, and without blanks each line is cut after them.
    fm.mWrapText(31, forced, source, target);
    EXPECT_EQ(Lines(target), "abc / def / gh");
    // Positions count the inserted breaks: 3 after "abc", then 3 + 1 + 3 = 7 after "def". The
    // selection start 2 lies before both breaks and stays; the end 6 lies after both and becomes
    // 8.
    EXPECT_EQ(forced, (std::vector<long>{3, 7}));
    // The selection end after both breaks moves two positions right.
    EXPECT_EQ(target.fSelection, tTextSelectionRange(2, 8));

    // A width narrower than one character still puts one on each line, and no
    // empty line follows the last.
    tText narrow;
    // Each character is 10 px wide against a width of 3.
    fm.mWrapText(3, forced, Doc({Sized("xyz")}), narrow);
    EXPECT_EQ(Lines(narrow), "x / y / z");
}

// The document-wide wrap must give what wrapping line after line in place gives.
void WrapInPlace(tFontManagerBase& fm, long width, std::vector<long>& forced, const tText& source,
                 tText& target)
{
    // Each line is wrapped in place on a copy of the source. The size is re-read every pass, so
    // lines added by mWrapLine are visited too.
    target = source;
    forced.clear();
    for (long line = 0; line < long(target.fLines.size()); ++line)
        fm.mWrapLine(width, forced, target, line);
}

TEST(tFontManagerBase, WrappingTheWholeTextMatchesWrappingLineByLine)
{
    tFixedFontManager fm;
    unsigned seed = 7;
    auto next = [&](unsigned n)
    {
        // A fixed linear congruential sequence, so every run of the test builds the same documents
        // and a failing round can be replayed.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 40; ++round)
    {
        tText source;
        const long lines = 1 + long(next(3));
        for (long l = 0; l < lines; ++l)
        {
            std::string text;
            // Every eighth round builds runs of 4500 to 6499 characters; the rest stay under 80.
            // About one character in seven is a blank.
            const long size = round % 8 == 0 ? 4500 + long(next(2000)) : long(next(80));
            for (long i = 0; i < size; ++i)
                text += next(7) == 0 ? ' ' : char('a' + next(26));
            // Sizes alternate between 20 and 14 pt, and every third round is bold, so the runs
            // differ in advance.
            tTextString run = Sized("", round % 2 ? 20 : 14, round % 3 == 0);
            tString s;
            s.mSetString(text.c_str(), long(text.size()), kStringEncodingChar);
            run.mStr(s);
            tTextLine line(run);
            // Some rounds add a second, bold run with its own blank, so breaks also fall across
            // run boundaries.
            if (round % 4 == 1)
                line.mAppendString(Sized("xy zw", 20, true));
            source.fLines.push_back(line);
        }
        const long last = source.mGetLastCursorPos();
        // Both ends are drawn independently, so the selection may be reversed or empty. It has to
        // be mapped the same way by both wraps.
        source.fSelection =
            tTextSelectionRange(long(next(unsigned(last + 1))), long(next(unsigned(last + 1))));
        const long width = 3 + long(next(300));
        tText fast, slow;
        std::vector<long> fastBreaks, slowBreaks;
        fm.mWrapText(width, fastBreaks, source, fast);
        WrapInPlace(fm, width, slowBreaks, source, slow);
        ASSERT_EQ(fastBreaks, slowBreaks) << round;
        // Whole documents are compared with ==, including runs, attributes and selection. Only the
        // line counts are printed on failure.
        ASSERT_TRUE(fast == slow) << round << ": " << fast.fLines.size() << " lines against "
                                  << slow.fLines.size();
    }
}

TEST(tFontManagerBase, LongTextWrapsInLinearWork)
{
    // Words break at their blanks; a text without blanks (a long address) breaks
    // after the 28 characters that fit 200 pixels.
    const struct
    {
        const char* unit;
        size_t lines;
        size_t forcedBreaks;
    } cases[] = {{"word ", 100000 / 25, 0}, {"x", 100000 / 28 + 1, 100000 / 28}};
    for (const auto& c : cases)
    {
        tFixedFontManager fm;
        std::string text;
        while (text.size() < 100000)
            text += c.unit;
        tTextString run = Sized("", 14);
        tString s;
        s.mSetString(text.c_str(), long(text.size()), kStringEncodingChar);
        run.mStr(s);
        const tText source(run);
        tText wrapped;
        std::vector<long> forced;
        fm.mWrapText(200, forced, source, wrapped);
        EXPECT_EQ(wrapped.fLines.size(), c.lines) << c.unit;
        EXPECT_EQ(forced.size(), c.forcedBreaks) << c.unit;
        // A break either replaces a blank or is forced in. Adding the breaks back to the wrapped
        // characters must therefore give the source characters plus the forced breaks.
        EXPECT_EQ(wrapped.mGetNumCharacters() + long(wrapped.fLines.size()) - 1,
                  source.mGetNumCharacters() + long(forced.size()))
            << c.unit;
        // Every character is measured a bounded number of times.
        EXPECT_LT(fm.fMeasuredCharacters, 20 * 100000) << c.unit;
    }
}

TEST(tFontManagerBase, ShrinkingLeavesAFittingTextAlone)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("abcd")});
    // "abcd" at 20 pt is 40 px by 20, so it already fits and keeps its size.
    fm.mShrinkPointSizeToFit(40, 20, text, 4);
    EXPECT_EQ(text.fLines[0].fStrings[0].mPointSize(), 20);

    fm.mShrinkPointSizeToFit(30, 20, text, 4);
    long w, h;
    fm.mGetRegionThatWillFitText(w, h, text);
    EXPECT_LE(w, 30);
    // 15 pt has an advance of 7, so 28 px fit. 16 pt has an advance of 8, so 32 px do not.
    EXPECT_EQ(text.fLines[0].fStrings[0].mPointSize(), 15);

    tText tiny = Doc({Sized("abcdefghij")});
    // No size fits 5 by 5, so shrinking stops at the minimum given as the last argument.
    fm.mShrinkPointSizeToFit(5, 5, tiny, 6);
    EXPECT_EQ(tiny.fLines[0].fStrings[0].mPointSize(), 6);
}

TEST(tFontManagerBase, GrowingStepsBackToTheLastSizeThatFit)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("abcd", 10)});
    fm.mSetMaxPointSizeToFit(101, 100, text, 4, 0);
    // 4 characters of size/2 pixels: 50 pt is 100 px wide, 51 pt still 100 px,
    // 52 pt 104 px.
    EXPECT_EQ(text.fLines[0].fStrings[0].mPointSize(), 51);

    tText capped = Doc({Sized("abcd", 10)});
    fm.mSetMaxPointSizeToFit(101, 100, capped, 4, 30);
    // A last argument of 30 caps the growth even though 51 pt would fit.
    EXPECT_EQ(capped.fLines[0].fStrings[0].mPointSize(), 30);

    // A text without extent is left alone instead of growing for ever.
    tTextString nothing = MakeRun("");
    nothing.mPointSize(10);
    tText empty = Doc({nothing});
    fm.mSetMaxPointSizeToFit(100, 100, empty, 4, 0);
    EXPECT_EQ(empty.fLines[0].fStrings[0].mPointSize(), 10);

    // Too big: shrinks until strictly smaller than the box.
    tText big = Doc({Sized("abcd", 60)});
    fm.mSetMaxPointSizeToFit(80, 100, big, 4, 0);
    // At 39 pt the width is 4 × 19 = 76 and the height 39. At 40 pt the width reaches 80, which is
    // not strictly smaller.
    EXPECT_EQ(big.fLines[0].fStrings[0].mPointSize(), 39);
}

std::string Describe(const std::vector<tTextSelectionRect>& boxes)
{
    std::string out;
    for (const tTextSelectionRect& b : boxes)
    {
        if (!out.empty())
            out += ' ';
        // Each box is named by the first of its flags that is set: background, then caret, then
        // shadow.
        out += b.fSelectionBackground ? "bg" : b.fCaret ? "caret" : b.fShadow ? "shadow" : "text";
        // Appended piece by piece: GCC 12 sees a false overlap in chained +.
        if (b.fHasText)
            out.append("'").append(Str(b.fText.mGetStr())).append("'");
        if (b.fSelected)
            out += "+sel";
        out.append("[").append(std::to_string(b.fLeft)).append(",");
        out.append(std::to_string(b.fRight)).append("]");
    }
    return out;
}

TEST(tFontManagerBase, SelectionInsideARunCutsItInThree)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("abcdef")});
    // The end comes before the start, yet characters 2 to 4 are selected. Boxes start at the x of
    // 5 passed in.
    text.fSelection = tTextSelectionRange(4, 2);
    const auto boxes = fm.mGetTextSelectionBoxes(5, 0, text, 0, 15, nullptr);
    EXPECT_EQ(Describe(boxes), "text'ab'[5,25] bg+sel[25,45] text'cd'+sel[25,45] text'ef'[45,65]");
    ASSERT_EQ(boxes.size(), 4u);
    // Selected text is drawn white and the rest black.
    EXPECT_EQ(boxes[2].mTextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(boxes[3].mTextColor(), 0xFF000000u);
}

TEST(tFontManagerBase, AtomicRunsStayWhole)
{
    tFixedFontManager fm;
    tTextString link = Sized("LINK");
    link.mSetLink(3);
    tText text = Doc({Sized("ab"), link, Sized("cd", 20, true)});
    // Positions are a 0–1, b 1–2, the whole link 2–3 and c 3–4. Selecting 1 to 3 therefore takes
    // "b" and all of "LINK" as one box, 40 px wide.
    text.fSelection = tTextSelectionRange(1, 3);
    EXPECT_EQ(Describe(fm.mGetTextSelectionBoxes(0, 0, text, 0, 15, nullptr)),
              "text'a'[0,10] bg+sel[10,20] text'b'+sel[10,20] bg+sel[20,60] text'LINK'+sel[20,60] "
              "text'cd'[60,80]");
    text.fSelection = tTextSelectionRange(3, 4);
    EXPECT_EQ(Describe(fm.mGetTextSelectionBoxes(0, 0, text, 0, 15, nullptr)),
              "text'ab'[0,20] text'LINK'[20,60] bg+sel[60,70] text'c'+sel[60,70] text'd'[70,80]");
}

TEST(tFontManagerBase, CaretBoxes)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("abcd")});
    text.mShowCursor(true);
    const struct
    {
        long pos, left, right;
    } cases[] = {{0, 0, 0}, {1, 10, 12}, {3, 30, 32}, {4, 40, 42}};
    for (const auto& c : cases)
    {
        text.fSelection = tTextSelectionRange(c.pos, c.pos);
        tTextRect caret;
        const auto boxes = fm.mGetTextSelectionBoxes(0, 3, text, 0, 15, &caret);
        EXPECT_EQ(caret.fLeft, c.left) << c.pos;
        EXPECT_EQ(caret.fRight, c.right) << c.pos;
        EXPECT_EQ(caret.fTop, 3) << c.pos;
        EXPECT_EQ(caret.fBottom, 23) << c.pos;
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(boxes[0].fCaret);
    }

    // An invisible caret is still reported; a hidden cursor only when asked.
    text.mCursorIsInvisible(true);
    text.fSelection = tTextSelectionRange(2, 2);
    tTextRect caret;
    auto boxes = fm.mGetTextSelectionBoxes(0, 0, text, 0, 15, &caret);
    EXPECT_TRUE(boxes[0].fCaretInvisible);
    text.mShowCursor(false);
    boxes = fm.mGetTextSelectionBoxes(0, 0, text, 0, 15, &caret);
    // With the cursor hidden only the text box remains, but the caret rectangle is still filled
    // because one was asked for.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(caret.fLeft, 20);

    // An empty line still gets a caret.
    tText empty = Doc({Sized("")});
    empty.mShowCursor(true);
    boxes = fm.mGetTextSelectionBoxes(7, 0, empty, 0, 15, &caret);
    ASSERT_EQ(boxes.size(), 1u);
    // On the empty line the caret starts at the x offset 7, is 2 px wide, and takes the 20-pt
    // run's height.
    EXPECT_EQ(caret.fLeft, 7);
    EXPECT_EQ(caret.fRight, 9);
    EXPECT_EQ(caret.fBottom, 20);
}

TEST(tFontManagerBase, HitTests)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("abcd")});
    text.fLines[0].fJustification = kTextJustifyLeft;
    text.fLines.push_back(LineOf({Sized("efgh")}));
    text.fLines[1].fJustification = kTextJustifyLeft;
    const struct
    {
        long x, y, pos;
    } cases[] = {
        {0, 5, 0},   {4, 5, 0},    {5, 5, 1}, // half-way goes to the later position
        {6, 5, 1},   {39, 5, 4},   {500, 5, 4},
        {15, 25, 7}, {-10, 25, 5}, {15, 500, 9}, // below every line: the last position
    };
    for (const auto& c : cases)
        EXPECT_EQ(fm.mCalcLineCharPos(200, 200, 0, 0, text, tUIPoint(c.x, c.y), -2), c.pos)
            << c.x << "," << c.y;
    EXPECT_EQ(fm.mCalcLineCharPos(200, 200, 0, 0, text, tUIPoint(15, 5), 7), 7);

    // Centred lines start half the spare width in.
    text.mHorizontalJustify(kTextJustifyCenter);
    // The 40-px line in 100 px starts at 30. 36 is 6 px in, past the middle of "a".
    EXPECT_EQ(fm.mCalcLineCharPos(100, 200, 0, 0, text, tUIPoint(30, 5), -2), 0);
    EXPECT_EQ(fm.mCalcLineCharPos(100, 200, 0, 0, text, tUIPoint(36, 5), -2), 1);

    tTextString link = Sized("LINK");
    link.mSetLink(1);
    tText linked = Doc({Sized("ab"), link});
    linked.mHorizontalJustify(kTextJustifyLeft);
    // The link is one position spanning 20 to 60. Points before its middle at 40 give 2, and
    // points after it give 3.
    EXPECT_EQ(fm.mCalcLineCharPos(200, 200, 0, 0, linked, tUIPoint(35, 5), -2), 2);
    EXPECT_EQ(fm.mCalcLineCharPos(200, 200, 0, 0, linked, tUIPoint(45, 5), -2), 3);
}

TEST(tFontManagerBase, CurvedSizes)
{
    long w = 100, h = 20;
    // Curving 100 by 20 widens it to 102 and never lowers the height.
    tFontManagerBase::mCurvedSize(w, h);
    EXPECT_EQ(w, 102);
    const long sag = h - 20;
    EXPECT_GE(sag, 0);

    tFixedFontManager fm;
    tTextLine line;
    EXPECT_EQ(fm.mGetCurvedShift(50, 100, 20, line), 0);
    line.mCurved(true);
    EXPECT_EQ(fm.mGetCurvedShift(50, 100, 20, line), 0);
    EXPECT_EQ(fm.mGetCurvedShift(0, 100, 0, line), 0);
    const long end = fm.mGetCurvedShift(0, 100, 20, line);
    EXPECT_EQ(fm.mGetCurvedShift(100, 100, 20, line), end);
    // The shift is the same at both ends of the width, 0 at its middle, and larger outside it.
    EXPECT_GT(fm.mGetCurvedShift(-200, 100, 20, line), end);

    tText text = Doc({Sized("abcdefghij")});
    text.mCurveLine(0, true);
    long cw, ch;
    fm.mGetCurvedLineSize(cw, ch, text, 0);
    long fw = 100, fh = 20;
    tFontManagerBase::mCurvedSize(fw, fh);
    // Ten 20-pt characters make a flat 100 by 20 line. The curved line and the region report the
    // mCurvedSize of that.
    EXPECT_EQ(cw, fw);
    EXPECT_EQ(ch, fh);
    long rw, rh;
    fm.mGetRegionThatWillFitText(rw, rh, text);
    EXPECT_EQ(rw, fw);
    EXPECT_EQ(rh, fh);
}

TEST(tFontManagerBase, TextBitmaps)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("abc")});
    text.fBackgroundColor = 0x11223344;
    long w = 0, h = 0;
    // An 8-bit depth gives no bitmap and draws nothing.
    EXPECT_EQ(fm.mCreateTextBitmap(text, w, h, 8, nullptr), nullptr);
    EXPECT_EQ(fm.fDraws, 0);
    unsigned char* pixels = fm.mCreateTextBitmap(text, w, h, 32, nullptr);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(fm.fDraws, 1);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(pixels);
    EXPECT_EQ(words[0], 0x11223344u);
    EXPECT_EQ(words[30 * 20 - 1], 0x11223344u);
    delete[] pixels;

    unsigned char* rgb = fm.mCreateTextBitmap(text, w, h, 24, nullptr);
    EXPECT_EQ(rgb[0], 0x44);
    // The 24-bit pixel stores the colour's low byte first: 0x44, then 0x33, then 0x22.
    EXPECT_EQ(rgb[2], 0x22);
    delete[] rgb;

    // The image owns its 32-bit pixels, alpha in the fourth byte.
    std::unique_ptr<tBMPImage> image(fm.mCreateBMPImage(text, nullptr));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mGetWidth(), 30u);
    EXPECT_EQ(image->mGetHeight(), 20u);
    EXPECT_EQ(image->mGetBitDepth(), 32u);
    EXPECT_EQ(image->mGetRowWidthInBytes(), 30u * 4);
    EXPECT_TRUE(image->m32BitImageContainsAlphaMask());
    EXPECT_TRUE(image->mDeleteFullImageDataOnExit());
    EXPECT_TRUE(image->mGetTopDown());
    const uint32_t* imageWords = reinterpret_cast<const uint32_t*>(image->mGetFullImage());
    EXPECT_EQ(imageWords[0], 0x11223344u);
    EXPECT_EQ(imageWords[30 * 20 - 1], 0x11223344u);
}

// A bitmap of one depth filled with a background, with ink told apart by its
// blue channel: nearer to the ink's than to the background's.
struct tCurveBitmap
{
    tCurveBitmap(long depth, long width, long height, uint32_t background, uint32_t ink)
        : fDepth(depth), fWidth(width), fHeight(height), fBackground(background), fInk(ink)
    {
        // Bytes per pixel: 32 and 24 bits are 4 and 3; 15 and 16 bits are 2.
        const long bytes = depth == 32 ? 4 : depth == 24 ? 3 : 2;
        // Rows are padded to a multiple of 4 bytes, so 5 pixels at 3 bytes take 16.
        fRowBytes = (width * bytes + 3) & ~3L;
        // Exactly the rows, so a write below the bitmap is caught.
        fPixels.resize(size_t(fRowBytes * height));
        gDrawRectangle(fPixels.data(), width, height, depth, fRowBytes, background);
    }
    void InkRow(long y, long left, long right)
    {
        gDrawRectangle(Row(y) + left * Bytes(), right - left, 1, fDepth, fRowBytes, fInk);
    }
    unsigned char* Row(long y) { return fPixels.data() + y * fRowBytes; }
    long Bytes() const { return fDepth == 32 ? 4 : fDepth == 24 ? 3 : 2; }
    long Blue(long x, long y) const
    {
        const unsigned char* p = fPixels.data() + y * fRowBytes + x * Bytes();
        if (fDepth == 32)
            return long(p[0]) * long(p[3]) / 255; // over black
        if (fDepth == 24)
            return p[0];
        // At 15 and 16 bits, blue is the low five bits scaled to 0–255.
        return long(gLoadPixel16(p) & 31) * 255 / 31;
    }
    bool Inked(long x, long y) const
    {
        // At 32 bits the background is transparent and reads as 0 blue, while ink reads as its own
        // blue. At other depths ink is black on white.
        const long ink = fDepth == 32 ? long(fInk & 0xFF) : 0;
        const long back = fDepth == 32 ? 0 : 255;
        return std::abs(Blue(x, y) - ink) < std::abs(Blue(x, y) - back);
    }
    // The first and last inked rows of a column, -1 without ink.
    long FirstInk(long x) const
    {
        for (long y = 0; y < fHeight; ++y)
            if (Inked(x, y))
                return y;
        return -1;
    }
    long LastInk(long x) const
    {
        for (long y = fHeight - 1; y >= 0; --y)
            if (Inked(x, y))
                return y;
        return -1;
    }
    long InkRows(long x) const
    {
        long n = 0;
        for (long y = 0; y < fHeight; ++y)
            n += Inked(x, y);
        return n;
    }

    long fDepth, fWidth, fHeight, fRowBytes = 0;
    uint32_t fBackground, fInk;
    std::vector<unsigned char> fPixels;
};

struct tCurveDepth
{
    long depth;
    uint32_t background, ink;
};
// White backgrounds where the key colour is white; at 32 bits text ink over
// transparent pixels.
const tCurveDepth kCurveDepths[] = {{15, 0xFFFFFF, 0x000000},
                                    {16, 0xFFFFFF, 0x000000},
                                    {24, 0xFFFFFF, 0x000000},
                                    {32, 0x00000000, 0xFF2040C0}};

// A line 300 wide and 60 high, its top and bottom rows inked, at the top of
// a bitmap of the curved width, bent.
tCurveBitmap BentLine(const tCurveDepth& c, long height)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("x")});
    text.fBackgroundColor = c.background;
    tCurveBitmap bitmap(c.depth, 328, height, c.background, c.ink);
    bitmap.InkRow(0, 14, 314);
    bitmap.InkRow(59, 14, 314);
    // The band covers columns 14 to 314 and rows 0 to 60 of a bitmap 328 wide, the curved width of
    // 300.
    fm.mCurveTextLine(text, bitmap.fPixels.data(), 328, height, 14, 314, 0, 60, c.depth,
                      bitmap.fRowBytes);
    return bitmap;
}

// The line of BentLine (D = 707, curved 328 wide, 14 columns more on each
// side): the top row follows the outer arc down from the centre, the bottom
// row the inner arc, narrower, below the band.
TEST(tFontManagerBase, ACurvedLineBendsIntoAnArch)
{
    for (const tCurveDepth& c : kCurveDepths)
    {
        SCOPED_TRACE(c.depth);
        const tCurveBitmap bitmap = BentLine(c, 100);

        // Centre: the top stays, the band's 60 rows fill 59.
        EXPECT_EQ(bitmap.FirstInk(163), 0);
        EXPECT_EQ(bitmap.FirstInk(164), 0);
        EXPECT_NEAR(bitmap.LastInk(164), 58, 1);
        // The ends: the top row spread to the curved width, 19 rows down
        // (707 - sqrt(707² - 163.5²)); the bottom row does not reach so far out.
        for (long x : {0L, 327L})
        {
            EXPECT_EQ(bitmap.FirstInk(x), 19) << x;
            EXPECT_EQ(bitmap.InkRows(x), 1) << x;
        }
        // The band's first column: outer arc at 16, inner arc at 76.
        EXPECT_EQ(bitmap.FirstInk(14), 16);
        EXPECT_NEAR(bitmap.LastInk(14), 75, 1);
        // Where the band was, the top row is gone off the arch.
        EXPECT_FALSE(bitmap.Inked(20, 0));
        long previous = 0;
        for (long x = 164; x < 328; ++x)
        {
            const double dx = double(x) - 163.5;
            // The outer arc's depth at dx from the centre, rounded to the nearest row.
            const long arc = long(707 - std::sqrt(707.0 * 707 - dx * dx) + 0.5);
            EXPECT_NEAR(bitmap.FirstInk(x), arc, 1) << x;
            // Going out from the centre, the top row never rises again.
            EXPECT_GE(bitmap.FirstInk(x), previous) << x;
            previous = bitmap.FirstInk(x);
        }
    }
}

TEST(tFontManagerBase, ACurvedLineCutOffAtTheBottomIsBentOverItsVisibleRows)
{
    for (const tCurveDepth& c : kCurveDepths)
    {
        SCOPED_TRACE(c.depth);
        // The band fills the bitmap: its ends bend past the last row.
        const tCurveBitmap bitmap = BentLine(c, 60);
        EXPECT_EQ(bitmap.FirstInk(0), 19);
        EXPECT_EQ(bitmap.FirstInk(14), 16);
        // With only 60 rows, the bottom row's bent position falls below the bitmap and is not
        // written.
        EXPECT_EQ(bitmap.InkRows(14), 1) << "the bottom row would land below the bitmap";
        EXPECT_NEAR(bitmap.LastInk(164), 58, 1);
    }
}

TEST(tFontManagerBase, OnlyCurvedLinesOfADocumentAreBent)
{
    tFixedFontManager fm;
    tText text = Doc({Sized("x")});
    text.fLines.push_back(LineOf({Sized("y")}));
    text.fBackgroundColor = 0;
    // Four values per line: left, right, top and bottom of that line's band.
    const std::vector<long> bands = {14, 314, 0, 60, 14, 314, 60, 120};
    tCurveBitmap bitmap(32, 328, 200, 0, 0xFF2040C0);
    bitmap.InkRow(0, 14, 314);
    bitmap.InkRow(60, 14, 314);
    const std::vector<unsigned char> flat = bitmap.fPixels;
    fm.mCurveText(bitmap.fPixels.data(), 328, 200, 32, bitmap.fRowBytes, bands, text);
    EXPECT_EQ(bitmap.fPixels, flat) << "no line is curved";
    fm.mCurveText(bitmap.fPixels.data(), 328, 200, 8, bitmap.fRowBytes, bands, text);
    EXPECT_EQ(bitmap.fPixels, flat) << "8 bits are not bent";

    text.mCurveLine(1, true);
    // Only the second line is curved: the first line's top row stays flat on columns 14 to 313.
    fm.mCurveText(bitmap.fPixels.data(), 328, 200, 32, bitmap.fRowBytes, bands, text);
    for (long x = 14; x < 314; ++x)
        ASSERT_TRUE(bitmap.Inked(x, 0)) << x;
    EXPECT_FALSE(bitmap.Inked(13, 0));
    EXPECT_EQ(bitmap.FirstInk(164), 0);
    EXPECT_EQ(bitmap.LastInk(164), 60);
    // The second band's top row is bent down 19 rows at the ends, as in BentLine, starting from
    // row 60.
    EXPECT_EQ(bitmap.LastInk(0), 60 + 19);
}

// Spans walked in 32nds: partly covered pixels at the ends take the background.
TEST(tFontManagerBase, RowsSpreadIntoSpansWithTheBackgroundAtTheirEnds)
{
    const unsigned char source[2 * 3] = {0, 0, 0, 255, 255, 255};
    unsigned char row[5 * 3];
    std::memset(row, 7, sizeof(row));
    // Two source pixels over 3 pixels from 0.5, each 1.5 wide: pixel 0 half
    // background, half black; 1 black; 2 white; 3 half white, half background;
    // 4 outside the span.
    gDoHighQuality24BitSlowStretchX(row, 0.5f, 3.0f, 5, source, 2, 0x808080);
    const int expected[5] = {0x40, 0, 0xFF, 0xC0, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(row[3 * i], expected[i], 1) << i;

    const uint16_t white15 = 0x7FFF, black15 = 0;
    uint16_t words[2] = {white15, black15};
    uint16_t out[3] = {1, 1, 1};
    gDoHighQuality15BitSlowStretchX(reinterpret_cast<unsigned char*>(out), 0.0f, 2.0f, 2,
                                    reinterpret_cast<const unsigned char*>(words), 2, 0);
    EXPECT_EQ(out[0], white15);
    EXPECT_EQ(out[1], black15);
    // Only two target pixels are written, so the third keeps its 1.
    EXPECT_EQ(out[2], 1) << "past the target's width";
}

} // namespace
