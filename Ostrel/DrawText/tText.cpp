/*
 * Holds an editable styled document as a vector of lines, each a sequence of attributed runs, and
 * maps between flat cursor positions and (line, run, character) triples. A flat position counts
 * each line's own cursor positions plus one for every break between lines. Every insert and delete
 * goes through mLineStart or mGetLineStrCharFromCursorPosition before it hands a line-relative
 * offset to tTextLine. fFirstLine keeps the look of the first character; most edits refresh it
 * afterwards, and mEnsureLine copies it back in when the document is empty, so new text keeps that
 * look. The selection is a range of flat positions; the cursor-editing methods replace it, insert
 * at its low end and collapse it to the position the insert reports.
 */
#include "DrawText/tText.h"

#include <algorithm>

// Only this constructor also seeds fFirstLine, so an emptied document keeps the given attributes;
// the run constructor leaves fFirstLine untouched.
tText::tText(tString& text, tTextAttributes& attributes) : fBackgroundColor(0xB0B0B0u)
{
    fLines.emplace_back(text, attributes);
    fFirstLine.mSetTextAttributes(attributes);
}

tText::tText(const tTextString& run) : fBackgroundColor(0xB0B0B0u)
{
    fLines.emplace_back(run);
}

tText& tText::operator=(const tText& other)
{
    // Guards self-assignment; the copy below takes exactly the fields that operator== compares.
    if (this == &other)
        return *this;
    fLines = other.fLines;
    fBackgroundColor = other.fBackgroundColor;
    fCursorColor = other.fCursorColor;
    fFlags = other.fFlags;
    fVerticalJustification = other.fVerticalJustification;
    fHorizontalJustification = other.fHorizontalJustification;
    fSelection = other.fSelection;
    fFirstLine = other.fFirstLine;
    return *this;
}

bool tText::operator==(const tText& other) const
{
    return fFlags == other.fFlags && fLines == other.fLines &&
           fBackgroundColor == other.fBackgroundColor && fCursorColor == other.fCursorColor &&
           fFirstLine == other.fFirstLine &&
           fVerticalJustification == other.fVerticalJustification &&
           fHorizontalJustification == other.fHorizontalJustification &&
           fSelection == other.fSelection;
}

tText* tText::mCreateDuplicate() const
{
    // A heap copy made through the copy constructor; the caller owns it and must delete it.
    return new tText(*this);
}

// Positions

long tText::mGetNumCharacters() const
{
    // Counts characters only; unlike mGetLastCursorPos, the breaks between lines add nothing here.
    long n = 0;
    for (const tTextLine& line : fLines)
        n += line.mGetNumCharacters();
    return n;
}

long tText::mGetLastCursorPos() const
{
    if (fLines.empty())
        return 0;
    // Starts with one position per break between lines, so lines of 3 and 5 positions give 1 + 3 +
    // 5 = 9.
    long n = long(fLines.size()) - 1;
    for (const tTextLine& line : fLines)
        n += line.mGetLastCursorPos();
    return n;
}

long tText::mLineStart(long line) const
{
    long pos = line;
    for (long i = 0; i < line; ++i)
        pos += fLines[size_t(i)].mGetLastCursorPos();
    return pos;
}

long tText::mGetCursorPosition(long line, long run, long character) const
{
    // Past-the-end line numbers clamp to the last line; an empty document gives line -1 and so
    // position 0.
    line = std::min(line, long(fLines.size()) - 1);
    if (line < 0)
        return 0;
    return mLineStart(line) + fLines[size_t(line)].mGetCursorPosition(run, character);
}

bool tText::mGetLineStrCharFromCursorPosition(long pos, long& line, long& run, long& character,
                                              bool earlierRun) const
{
    line = 0;
    run = 0;
    character = 0;
    // Positions below 1 map to the start of the first line without asking any line.
    if (pos < 1)
        return true;
    long remaining = pos;
    for (size_t i = 0; i < fLines.size(); ++i)
    {
        long length = 0;
        if (fLines[i].mGetStrCharFromCursorPosition(remaining, run, character, earlierRun, &length))
        {
            line = long(i);
            return true;
        }
        remaining -= length + 1;
    }
    line = 0;
    return false;
}

bool tText::mWithinSelectionRange(long line, long run) const
{
    if (fSelection.mIsEmpty())
        return false;
    const long p = mGetCursorPosition(line, run, 0);
    const long n = fLines[size_t(line)].fStrings[size_t(run)].mGetLastCursorPos();
    // An empty run counts as selected when its single position is; a one-character run needs both
    // of its ends inside the selection.
    if (n == 0)
        return fSelection.mWithinSelectionRange(p);
    if (n == 1)
        return fSelection.mWithinSelectionRange(p) && fSelection.mWithinSelectionRange(p + 1);
    // Some character of the run is selected: a position strictly inside it is.
    const long low = std::max(fSelection.mLow(), p + 1);
    // Example: a run at 10 with 4 positions and selection 13..20 gives low 13 and high 13, so
    // true; selection 14..20 gives 14 > 13, so false.
    const long high = std::min(fSelection.mHigh(), p + n - 1);
    return low <= high;
}

bool tText::mFullyWithinSelectionRange(long line, long run) const
{
    if (fSelection.mIsEmpty())
        return false;
    const long p = mGetCursorPosition(line, run, 0);
    const long n = fLines[size_t(line)].fStrings[size_t(run)].mGetLastCursorPos();
    // Both the run's start and its end position must fall inside the selection, as
    // tTextSelectionRange decides.
    return fSelection.mWithinSelectionRange(p) && fSelection.mWithinSelectionRange(p + n);
}

void tText::mGetAsString(tString& out) const
{
    out = tString("");
    // A single line is copied directly, keeping that line's string width; several lines are joined
    // into a wide string with one "\n" between them.
    if (fLines.size() == 1)
    {
        fLines.front().mGetAsString(out);
        return;
    }
    out.mMakeWideStr();
    // Reserves every character plus one per line, which covers the separators.
    out.mReserve((unsigned long)(mGetNumCharacters() + long(fLines.size())));
    tString line;
    for (size_t i = 0; i < fLines.size(); ++i)
    {
        if (i > 0)
            out.mAppendString("\n", 1);
        fLines[i].mGetAsString(line);
        out.mAppendString(line);
    }
}

void tText::mGetSelectionAsString(tString& out) const
{
    out = tString("");
    if (fSelection.mIsEmpty())
        return;
    tString all;
    mGetAsString(all);
    const long low = fSelection.mLow();
    // Takes high - low characters from low in the joined text, where each line break is the single
    // "\n" that mGetAsString wrote.
    all.mGetSubStr((unsigned long)low, (unsigned long)(fSelection.mHigh() - low), out);
}

void tText::mShowCursor(bool on)
{
    // Sets or clears only the kShowCursor bit, leaving the other flags as they are.
    fFlags = on ? (fFlags | kShowCursor) : (fFlags & ~kShowCursor);
}

void tText::mCursorIsInvisible(bool on)
{
    fFlags = on ? (fFlags | kCursorInvisible) : (fFlags & ~kCursorInvisible);
}

// Attributes

void tText::mSetFirstLineAttributesFromText()
{
    if (fLines.empty())
        return;
    const tTextLine& first = fLines.front();
    // The look of the first character, as text typed at the start would take it.
    tTextAttributes look(first.mGetTextAttributes(0));
    // Only text attributes carry over; the line's justification and curve are copied separately
    // below.
    look.mClearNonTextAttributes();
    fFirstLine.mSetTextAttributes(look);
    fFirstLine.fJustification = first.fJustification;
    fFirstLine.mCurved(first.mIsCurved());
}

// Applies fn to every line and then refreshes fFirstLine, so each whole-document setter keeps the
// empty-document look in step.
template <class Fn>
void tText::mForAllLines(Fn&& fn)
{
    for (tTextLine& line : fLines)
        fn(line);
    mSetFirstLineAttributesFromText();
}

void tText::mSetTextAttributes(const tTextAttributes& attributes)
{
    mForAllLines([&](tTextLine& l) { l.mSetTextAttributes(attributes); });
}

void tText::mSetTextAttributes(long line, const tTextAttributes& attributes)
{
    // line must be a valid index; nothing checks it.
    fLines[size_t(line)].mSetTextAttributes(attributes);
    mSetFirstLineAttributesFromText();
}

void tText::mSetTextAttributes(long line, long run, const tTextAttributes& attributes)
{
    fLines[size_t(line)].mSetTextAttributes(attributes, run);
    mSetFirstLineAttributesFromText();
}

const tTextAttributes& tText::mGetTextAttributes(long line, long run) const
{
    // An empty document answers with fFirstLine's attributes, the look new text will take, and
    // ignores line and run.
    if (fLines.empty())
        return fFirstLine.fLineAttributes;
    return fLines[size_t(line)].mGetTextAttributes(run);
}

void tText::mSetAllStringsBold(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsBold(on); });
}

void tText::mSetAllStringsItalic(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsItalic(on); });
}

void tText::mSetAllStringsShadow(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsShadow(on); });
}

void tText::mSetAllStringsUnderline(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsUnderline(on); });
}

void tText::mSetAllStringsStruckOut(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsStruckOut(on); });
}

void tText::mSetAllStringsDisableKerning(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsDisableKerning(on); });
}

void tText::mSetAllStringsNeverWordWrap(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsNeverWordWrap(on); });
}

void tText::mSetAllStringsNeverModify(bool on)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsNeverModify(on); });
}

void tText::mSetAllStringsCase(eCase letterCase)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsCase(letterCase); });
}

void tText::mSetAllStringsPointSize(unsigned long size)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsPointSize(size); });
}

void tText::mSetAllStringsColor(unsigned long argb)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsColor(argb); });
}

void tText::mSetAllStringsShadowColor(unsigned long argb)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsShadowColor(argb); });
}

void tText::mSetAllStringsSelectedColor(unsigned long argb)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsSelectedColor(argb); });
}

void tText::mSetAllStringsSelectedBackgroundColor(unsigned long argb)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsSelectedBackgroundColor(argb); });
}

void tText::mSetAllStringsFontName(const tString& name)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsFontName(name); });
}

void tText::mSetAllStringsFontName(const char* name)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsFontName(name); });
}

void tText::mSetAllStringsStyle(const tString& name)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsStyle(name); });
}

void tText::mSetAllStringsStyle(const char* name)
{
    mForAllLines([&](tTextLine& l) { l.mSetAllStringsStyle(name); });
}

void tText::mHorizontalJustify(eTextHorizontalJustify justification)
{
    // Stored both on the document and on every line.
    fHorizontalJustification = justification;
    mForAllLines([&](tTextLine& l) { l.fJustification = justification; });
}

bool tText::mIsEverythingTheSamePointSize(double& size) const
{
    // size ends as the common size, or 0 with true when there are no runs; on a mismatch it holds
    // the size shared up to that point.
    size = 0;
    bool any = false;
    for (const tTextLine& line : fLines)
        for (const tTextString& run : line.fStrings)
        {
            if (any && run.mPointSize() != size)
                return false;
            size = run.mPointSize();
            any = true;
        }
    return true;
}

double tText::mGetBiggestPointSize() const
{
    double biggest = 0;
    for (const tTextLine& line : fLines)
        biggest = std::max(biggest, line.mGetBiggestPointSize());
    return biggest;
}

void tText::mMergeStringsWithSameAttributes()
{
    for (tTextLine& line : fLines)
        line.mMergeStringsWithSameAttributes();
}

void tText::mRemoveEmptyStrings()
{
    for (tTextLine& line : fLines)
        line.mRemoveEmptyStrings();
}

void tText::mConvertFieldValues()
{
    for (tTextLine& line : fLines)
        line.mConvertFieldValues();
}

void tText::mReplaceAllCharacters(unsigned short c)
{
    for (tTextLine& line : fLines)
        line.mReplaceAllCharacters(c);
}

void tText::mCurveLine(long line, bool curved)
{
    fLines[size_t(line)].mCurved(curved);
}

// Editing at positions

void tText::mEnsureLine()
{
    // Text typed into an emptied document keeps the look it had.
    if (fLines.empty())
        fLines.push_back(fFirstLine);
}

bool tText::mInsertStr(const tString& text, long pos, long* newPos)
{
    // An empty document first gets a copy of fFirstLine, so the lookup below has a line to land
    // in.
    mEnsureLine();
    long line, run, character;
    // Only the line is used here; tTextLine works out run and character again from the
    // line-relative offset pos - mLineStart(line).
    mGetLineStrCharFromCursorPosition(pos, line, run, character, false);
    // newPos counts one cursor position per character of text.
    if (newPos)
        *newPos = pos + text.mStrLen();
    mSetFirstLineAttributesFromText();
    const bool ok = fLines[size_t(line)].mInsertStr(text, pos - mLineStart(line));
    mSetFirstLineAttributesFromText();
    return ok;
}

bool tText::mInsertString(const tTextString& run, long pos, long* newPos)
{
    // When the document is empty, the run's attributes go into fFirstLine first, so the line
    // mEnsureLine creates has the run's look.
    if (fLines.empty())
        fFirstLine.mSetTextAttributes(run);
    mEnsureLine();
    long line, r, character;
    mGetLineStrCharFromCursorPosition(pos, line, r, character, false);
    // Advances by the run's own cursor positions rather than by a character count.
    if (newPos)
        *newPos = pos + run.mGetLastCursorPos();
    mSetFirstLineAttributesFromText();
    const bool ok = fLines[size_t(line)].mInsertString(run, pos - mLineStart(line));
    mSetFirstLineAttributesFromText();
    return ok;
}

bool tText::mInsertSoftLineBreak(long pos, long* newPos)
{
    mEnsureLine();
    long line, run, character;
    mGetLineStrCharFromCursorPosition(pos, line, run, character, false);
    if (newPos)
        *newPos = pos;
    const bool ok = fLines[size_t(line)].mInsertSoftLineBreak(pos - mLineStart(line));
    mSetFirstLineAttributesFromText();
    return ok;
}

bool tText::mInsertLineBreak(long pos, long* newPos)
{
    mEnsureLine();
    long line, run, character;
    mGetLineStrCharFromCursorPosition(pos, line, run, character, false);
    // The line is cut at the run and character that pos maps to, and the tail becomes a new line
    // right after it; the break adds one position, so newPos is pos + 1.
    tTextLine tail;
    fLines[size_t(line)].mSplitLine(run, character, tail);
    fLines.insert(fLines.begin() + line + 1, std::move(tail));
    if (newPos)
        *newPos = pos + 1;
    mSetFirstLineAttributesFromText();
    return true;
}

bool tText::mInsertText(const tText& text, long pos, long* newPos)
{
    // Reported even when text is empty; then nothing is inserted and newPos equals pos.
    if (newPos)
        *newPos = pos + text.mGetLastCursorPos();
    if (text.fLines.empty())
        return true;
    mEnsureLine();
    long line, run, character;
    mGetLineStrCharFromCursorPosition(pos, line, run, character, false);
    bool ok = true;
    // A one-line text merges into the current line at the line-relative offset.
    if (text.fLines.size() == 1)
    {
        ok = fLines[size_t(line)].mInsertLine(text.fLines.front(), pos - mLineStart(line));
    }
    else
    {
        // Several lines: the head keeps the part before pos plus the first inserted line, the
        // middle lines go in whole, and the tail rejoins the last inserted line; inserting X, Y, Z
        // into ab|cd gives abX, Y, Zcd.
        tTextLine tail;
        fLines[size_t(line)].mSplitLine(run, character, tail);
        fLines[size_t(line)].mAppendLine(text.fLines.front());
        fLines.insert(fLines.begin() + line + 1, text.fLines.begin() + 1, text.fLines.end());
        // After the insert above, line + size - 1 is the last inserted line.
        fLines[size_t(line) + text.fLines.size() - 1].mAppendLine(tail);
    }
    mSetFirstLineAttributesFromText();
    return ok;
}

void tText::mAppendString(const tTextString& run)
{
    mEnsureLine();
    fLines.back().mAppendString(run);
    mSetFirstLineAttributesFromText();
}

void tText::mAppendStr(const tString& text)
{
    mEnsureLine();
    fLines.back().mAppendStr(text);
}

void tText::mAppendLine(const tTextLine& line)
{
    fLines.push_back(line);
    mSetFirstLineAttributesFromText();
}

void tText::mAppendLines(const std::vector<tTextLine>& lines)
{
    fLines.insert(fLines.end(), lines.begin(), lines.end());
    mSetFirstLineAttributesFromText();
}

void tText::mInsertTextLine(const tTextLine& line, long index)
{
    // Out-of-range indexes are clamped into 0..size, so they insert at the front or at the end.
    index = std::clamp(index, 0L, long(fLines.size()));
    fLines.insert(fLines.begin() + index, line);
    mSetFirstLineAttributesFromText();
}

void tText::mInsertTextLines(const std::vector<tTextLine>& lines, long index)
{
    index = std::clamp(index, 0L, long(fLines.size()));
    fLines.insert(fLines.begin() + index, lines.begin(), lines.end());
}

void tText::mSet(const tString& text)
{
    // After clearing, mAppendStr starts from a fresh copy of fFirstLine, so the new text takes the
    // current first-line look; the caret then goes to the end with nothing selected.
    fLines.clear();
    mAppendStr(text);
    mSetFirstLineAttributesFromText();
    const long last = mGetLastCursorPos();
    fSelection = tTextSelectionRange(last, last);
}

void tText::mSet(const tTextLine& line)
{
    // Replaces all lines with a copy of line and puts the caret at the end.
    fLines.clear();
    mAppendLine(line);
    const long last = mGetLastCursorPos();
    fSelection = tTextSelectionRange(last, last);
}

// Deleting

bool tText::mDeleteBlock(long from, long to)
{
    // A negative to means the end of the document; reversed bounds are swapped, and equal bounds
    // or an empty document delete nothing.
    if (to < 0)
        to = mGetLastCursorPos();
    if (from == to)
        return true;
    if (from > to)
        std::swap(from, to);
    if (fLines.empty())
        return true;
    long fromLine, fromRun, fromChar, toLine, toRun, toChar;
    mGetLineStrCharFromCursorPosition(from, fromLine, fromRun, fromChar, false);
    mGetLineStrCharFromCursorPosition(to, toLine, toRun, toChar, false);
    const long fromStart = mLineStart(fromLine);
    // When both ends fall in one line, the delete happens there with line-relative offsets.
    if (fromLine >= toLine)
    {
        fLines[size_t(fromLine)].mDeleteBlock(from - fromStart, to - fromStart);
        mSetFirstLineAttributesFromText();
        return true;
    }
    const long toStart = mLineStart(toLine);
    tTextLine& last = fLines[size_t(toLine)];
    // keepRest is true when the block ends before the end of the last line, whose remainder must
    // then join the first line; when the block reaches that end, the whole last line goes and the
    // break after it survives.
    const bool keepRest = to - toStart < last.mGetLastCursorPos();
    if (keepRest)
        last.mDeleteBlock(0, to - toStart);
    // Erases the lines strictly between the two ends, plus the last line when nothing of it
    // remains; the first line then loses everything from from on.
    fLines.erase(fLines.begin() + fromLine + 1, fLines.begin() + toLine + (keepRest ? 0 : 1));
    fLines[size_t(fromLine)].mDeleteBlock(from - fromStart, -1);
    if (keepRest)
    {
        // The kept remainder now sits right after fromLine. Example: abc, de, fgh with from 2 and
        // to 8 leaves ab and gh, which are joined into abgh.
        fLines[size_t(fromLine)].mAppendLine(fLines[size_t(fromLine) + 1]);
        fLines.erase(fLines.begin() + fromLine + 1);
    }
    mSetFirstLineAttributesFromText();
    return true;
}

bool tText::mDeleteSelectedBlock()
{
    if (fSelection.mIsEmpty())
        return false;
    const long low = fSelection.mLow();
    // The caret collapses to the low end of the deleted block.
    mDeleteBlock(low, fSelection.mHigh());
    fSelection = tTextSelectionRange(low, low);
    return true;
}

bool tText::mDeleteNextChar()
{
    // Works only with a collapsed selection and a caret before the end; the caret stays put as the
    // next character moves up to it.
    if (!fSelection.mIsEmpty() || fSelection.fEnd >= mGetLastCursorPos())
        return false;
    return mDeleteBlock(fSelection.fEnd, fSelection.fEnd + 1);
}

bool tText::mDeletePreviousChar()
{
    if (!fSelection.mIsEmpty() || fSelection.fEnd <= 0)
        return false;
    // Deletes the character before the caret and moves the caret back one.
    const long pos = fSelection.fEnd;
    mDeleteBlock(pos - 1, pos);
    fSelection = tTextSelectionRange(pos - 1, pos - 1);
    return true;
}

void tText::mDeleteLine(long index)
{
    if (index < 0 || index >= long(fLines.size()))
        return;
    fLines.erase(fLines.begin() + index);
    mSetFirstLineAttributesFromText();
}

void tText::mDeleteLines(long from, long to)
{
    const long count = long(fLines.size());
    // A to outside 0..count, negative included, means the end; lines from to to - 1 are erased.
    if (to < 0 || to > count)
        to = count;
    from = std::max(from, 0L);
    if (from >= to)
        return;
    fLines.erase(fLines.begin() + from, fLines.begin() + to);
    mSetFirstLineAttributesFromText();
}

void tText::mClear()
{
    // Only the lines go; fFirstLine and the selection are kept, so the next insert takes the last
    // look.
    fLines.clear();
}

void tText::mDeleteString(long line, long run)
{
    fLines[size_t(line)].mDeleteString(run);
    mSetFirstLineAttributesFromText();
}

void tText::mDeleteStrings(long fromLine, long fromRun, long toLine, long toRun)
{
    if (fLines.empty())
        return;
    // A negative toLine means the last line.
    if (toLine < 0)
        toLine = long(fLines.size()) - 1;
    if (fromLine == toLine)
    {
        fLines[size_t(fromLine)].mDeleteStrings(fromRun, toRun);
        mSetFirstLineAttributesFromText();
        return;
    }
    // Reversed line ranges delete nothing.
    if (fromLine > toLine)
        return;
    // The first line keeps the runs before fromRun. A negative toRun drops the whole last line;
    // otherwise that line loses its leading runs up to toRun and stays a separate line, because
    // this method joins no lines.
    fLines[size_t(fromLine)].mDeleteStrings(fromRun, -1);
    const bool wholeLast = toRun < 0;
    if (!wholeLast)
        fLines[size_t(toLine)].mDeleteStrings(0, toRun);
    fLines.erase(fLines.begin() + fromLine + 1, fLines.begin() + toLine + (wholeLast ? 1 : 0));
    mSetFirstLineAttributesFromText();
}

// Editing at the cursor

template <class Fn>
bool tText::mInsertAtCursor(Fn&& insert)
{
    // A non-empty selection is deleted first, so the insert replaces it; insert then runs at the
    // low end and the caret collapses to the position it reports.
    if (!fSelection.mIsEmpty() && !mDeleteSelectedBlock())
        return false;
    const long pos = fSelection.mLow();
    long newPos = pos;
    const bool ok = insert(pos, &newPos);
    fSelection = tTextSelectionRange(newPos, newPos);
    return ok;
}

bool tText::mInsertStrAtCursor(const tString& text)
{
    return mInsertAtCursor([&](long pos, long* newPos) { return mInsertStr(text, pos, newPos); });
}

bool tText::mInsertTextAtCursor(const tText& text)
{
    return mInsertAtCursor([&](long pos, long* newPos) { return mInsertText(text, pos, newPos); });
}

bool tText::mInsertLineBreakAtCursor()
{
    return mInsertAtCursor([&](long pos, long* newPos) { return mInsertLineBreak(pos, newPos); });
}

// Copies

bool tText::mCopyText(tText& target, long from, long to) const
{
    // Copies everything, then trims the tail before the head so that to still points at the same
    // place; a to below 0 or past the end keeps the end, and a from of 0 or less keeps the start.
    target = *this;
    const long last = target.mGetLastCursorPos();
    if (to >= 0 && to < last)
        target.mDeleteBlock(to, last);
    if (from > 0)
        target.mDeleteBlock(0, from);
    target.fSelection = tTextSelectionRange(0, 0);
    return true;
}

bool tText::mCopyLine(tTextLine& target, long line, long from, long to) const
{
    // line must be a valid index; tTextLine::mCopyLine decides how from and to are read.
    return fLines[size_t(line)].mCopyLine(target, from, to);
}
