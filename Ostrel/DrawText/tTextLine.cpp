/*
 * Implements tTextLine, a line of rich text held as a vector of tTextString runs plus line-wide
 * attributes, justification and flags. mGetStrCharFromCursorPosition turns a cursor position into
 * a run index and character offset, and insertion, deletion and splitting all call it before they
 * touch fStrings. An edit first splits a run with mSplitString so the change falls on a run
 * boundary, then inserts or erases whole runs. Most edits finish with
 * mMergeStringsWithSameAttributes, which drops empty runs and joins neighbours of equal look.
 * Removals empty the first run instead of erasing it, and line attributes are set through
 * mSetLineAttributes so they lose their non-text bits.
 */
#include "DrawText/tTextLine.h"

#include <algorithm>

namespace
{

// Soft line breaks stay runs of their own: each one is a break.
bool Joinable(const tTextString& run)
{
    // Atomic runs are never joined either; mMergeStringsWithSameAttributes and mAppendString test
    // both sides with this.
    return !run.mIsAtomic() && !run.mIsSoftLineBreak();
}

// Copies the attributes and strips the non-text bits, giving the form fLineAttributes must hold.
tTextAttributes WithoutNonTextBits(const tTextAttributes& attributes)
{
    tTextAttributes result(attributes);
    result.mClearNonTextAttributes();
    return result;
}

} // namespace

tTextLine::tTextLine()
{
    // Starts with one empty run so the line has a run to index from the start.
    fStrings.emplace_back(tString(""));
}

tTextLine::tTextLine(const tString& text)
{
    // The run has default attributes, as does the default-constructed fLineAttributes.
    fStrings.emplace_back(text);
}

// The run keeps all its attributes; the line's copy of them loses the non-text bits.
tTextLine::tTextLine(const tTextString& run) : fLineAttributes(WithoutNonTextBits(run))
{
    fStrings.push_back(run);
}

tTextLine::tTextLine(const tString& text, const tTextAttributes& attributes)
    : fLineAttributes(WithoutNonTextBits(attributes))
{
    fStrings.emplace_back(text, attributes);
}

tTextLine& tTextLine::operator=(const tTextLine& other)
{
    if (this == &other)
        return *this;
    fJustification = other.fJustification;
    fLineAttributes = other.fLineAttributes;
    fStrings = other.fStrings;
    fFlags = other.fFlags;
    return *this;
}

bool tTextLine::operator==(const tTextLine& other) const
{
    // Lines are equal only when flags, justification, line attributes and every run, both look and
    // text, match.
    return fFlags == other.fFlags && fJustification == other.fJustification &&
           fLineAttributes == other.fLineAttributes && fStrings == other.fStrings;
}

// Queries

long tTextLine::mGetNumCharacters() const
{
    // Sums stored characters; unlike mGetLastCursorPos, an atomic run counts its full text length
    // here.
    long n = 0;
    for (const tTextString& run : fStrings)
        n += run.mGetLength();
    return n;
}

long tTextLine::mGetLastCursorPos() const
{
    // Counts cursor positions: each run adds its span, so an atomic run adds 1 (0 if its text is
    // empty) and a soft line break adds 0.
    long n = 0;
    for (const tTextString& run : fStrings)
        n += run.mGetLastCursorPos();
    return n;
}

long tTextLine::mGetCursorPosition(long run, long character) const
{
    // A run index past the end is clamped to the last run, and the character is added as given.
    // Example: spans 3, 1, 4 with (run 2, character 2) give 3 + 1 + 2 = 6; (run 5, character 0)
    // gives 3 + 1 = 4.
    const long last = long(fStrings.size()) - 1;
    run = std::min(run, last);
    long pos = 0;
    for (long i = 0; i < run; ++i)
        pos += fStrings[size_t(i)].mGetLastCursorPos();
    return pos + character;
}

bool tTextLine::mValidCursorPos(long run, long character) const
{
    // Run indices outside the vector are invalid. An atomic run has exactly two positions, before
    // it (0) and after it (1); other runs allow 0 up to their length.
    if (run < 0 || run >= long(fStrings.size()))
        return false;
    const tTextString& s = fStrings[size_t(run)];
    if (s.mIsAtomic())
        return character == 0 || character == 1;
    return character >= 0 && character <= s.mGetLength();
}

bool tTextLine::mGetStrCharFromCursorPosition(long pos, long& run, long& character, bool earlierRun,
                                              long* lineLength) const
{
    // Outputs start at run 0, character 0.
    run = 0;
    character = 0;
    bool found = false;
    long remaining = pos;
    long total = 0;
    for (size_t i = 0; i < fStrings.size(); ++i)
    {
        const long span = fStrings[i].mGetLastCursorPos();
        if (!found)
        {
            // This is the first run whose span reaches the position. Afterwards remaining is 0 if
            // pos sits at the run's end and negative if it lies inside the run.
            if (remaining <= span)
            {
                run = long(i);
                character = remaining;
                found = true;
            }
            remaining -= span;
        }
        else if (!earlierRun && remaining == 0)
        {
            // A later run starts exactly here: the boundary is its character 0.
            run = long(i);
            // A zero-span run, such as a soft line break or an empty atomic run, leaves remaining
            // at 0, so later runs keep taking the boundary. Example: spans 3, 0, 4 with pos 3 give
            // run 0 char 3, then run 1 char 0, then run 2 char 0 as the result. With earlierRun
            // the result stays run 0, char 3.
            character = 0;
            remaining -= span;
        }
        else if (!lineLength)
        {
            // Without lineLength, the walk stops at the first run after the match that does not
            // take over the boundary.
            return true;
        }
        total += span;
    }
    if (lineLength)
    {
        *lineLength = total;
        // With lineLength, the whole line is summed and the position only has to lie within it.
        return pos <= total;
    }
    return found;
}

const tTextAttributes& tTextLine::mGetTextAttributes(long index) const
{
    // Runs are returned as their tTextAttributes base; the line attributes are the answer only
    // when there are no runs.
    if (fStrings.empty())
        return fLineAttributes;
    return fStrings[size_t(index)];
}

bool tTextLine::mIsEverythingTheSamePointSize(double& size) const
{
    // On true, size ends as the shared size, or 0 with no runs. On false it holds the size of the
    // runs before the first differing one.
    size = 0;
    for (size_t i = 0; i < fStrings.size(); ++i)
    {
        if (i > 0 && fStrings[i].mPointSize() != size)
            return false;
        size = fStrings[i].mPointSize();
    }
    return true;
}

double tTextLine::mGetBiggestPointSize() const
{
    // Starts at 0, so a line without runs gives 0.
    double biggest = 0;
    for (const tTextString& run : fStrings)
        biggest = std::max(biggest, run.mPointSize());
    return biggest;
}

void tTextLine::mGetAsString(tString& out) const
{
    // A single run's text is copied as it is. More runs are joined into a wide string that is
    // reserved up front to the total character count.
    if (fStrings.size() == 1)
    {
        out = fStrings.front().mGetStr();
        return;
    }
    out = tString("");
    out.mMakeWideStr();
    out.mReserve((unsigned long)mGetNumCharacters());
    for (const tTextString& run : fStrings)
        out.mAppendString(run.mGetStr());
}

void tTextLine::mCurved(bool on)
{
    // Only the kLineCurved bit changes; other bits in fFlags stay.
    fFlags = on ? (fFlags | kLineCurved) : (fFlags & ~kLineCurved);
}

// Attributes

void tTextLine::mSetLineAttributes(const tTextAttributes& attributes)
{
    fLineAttributes = attributes;
    // Clearing here keeps line attributes free of non-text bits whatever the caller passes.
    fLineAttributes.mClearNonTextAttributes();
}

void tTextLine::mSetTextAttributes(const tTextAttributes& attributes)
{
    for (tTextString& run : fStrings)
        run.mSetTextAttributes(attributes);
    // Every run gets the full attributes, while the line's copy goes through mSetLineAttributes
    // and loses the non-text bits.
    mSetLineAttributes(attributes);
}

void tTextLine::mSetTextAttributes(const tTextAttributes& attributes, long index)
{
    if (index >= 0 && index < long(fStrings.size()))
        fStrings[size_t(index)].mSetTextAttributes(attributes);
    // Only index 0 also updates the line attributes, since those are what a run at the line's
    // start takes. This happens even when no run exists at that index.
    if (index == 0)
        mSetLineAttributes(attributes);
}

template <class Fn>
void tTextLine::mForAllStrings(Fn&& fn)
{
    // Each run is passed as its tTextAttributes base; the line's own attributes get the same
    // change after all runs.
    for (tTextString& run : fStrings)
        fn(static_cast<tTextAttributes&>(run));
    fn(fLineAttributes);
}

void tTextLine::mSetAllStringsBold(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mBold(on); });
}

void tTextLine::mSetAllStringsItalic(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mItalic(on); });
}

void tTextLine::mSetAllStringsShadow(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mShadow(on); });
}

void tTextLine::mSetAllStringsUnderline(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mUnderline(on); });
}

void tTextLine::mSetAllStringsStruckOut(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mStruckOut(on); });
}

void tTextLine::mSetAllStringsDisableKerning(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mDisableKerning(on); });
}

void tTextLine::mSetAllStringsNeverWordWrap(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mNeverWordWrap(on); });
}

void tTextLine::mSetAllStringsNeverModify(bool on)
{
    mForAllStrings([&](tTextAttributes& a) { a.mNeverModify(on); });
}

void tTextLine::mSetAllStringsCase(eCase letterCase)
{
    // Virtual: runs refresh their displayed text.
    mForAllStrings([&](tTextAttributes& a) { a.mCase(letterCase); });
}

void tTextLine::mSetAllStringsPointSize(unsigned long size)
{
    mForAllStrings([&](tTextAttributes& a) { a.mPointSize(double(size)); });
}

void tTextLine::mSetAllStringsColor(unsigned long argb)
{
    mForAllStrings([&](tTextAttributes& a) { a.mColor(argb); });
}

void tTextLine::mSetAllStringsShadowColor(unsigned long argb)
{
    mForAllStrings([&](tTextAttributes& a) { a.mShadowColor(argb); });
}

void tTextLine::mSetAllStringsSelectedColor(unsigned long argb)
{
    mForAllStrings([&](tTextAttributes& a) { a.mSelectedColor(argb); });
}

void tTextLine::mSetAllStringsSelectedBackgroundColor(unsigned long argb)
{
    mForAllStrings([&](tTextAttributes& a) { a.mSelectedBackgroundColor(argb); });
}

void tTextLine::mSetAllStringsFontName(const tString& name)
{
    mForAllStrings([&](tTextAttributes& a) { a.mFontName(name); });
}

void tTextLine::mSetAllStringsFontName(const char* name)
{
    mForAllStrings([&](tTextAttributes& a) { a.mFontName(name); });
}

void tTextLine::mSetAllStringsStyle(const tString& name)
{
    mForAllStrings([&](tTextAttributes& a) { a.mStyle(name); });
}

void tTextLine::mSetAllStringsStyle(const char* name)
{
    mForAllStrings([&](tTextAttributes& a) { a.mStyle(name); });
}

void tTextLine::mReplaceAllCharacters(unsigned short c)
{
    // Only runs change; the line attributes hold no text.
    for (tTextString& run : fStrings)
        run.mReplaceAllCharacters(c);
}

void tTextLine::mConvertFieldValues()
{
    for (tTextString& run : fStrings)
    {
        // A field is converted only when gConvertFieldToTextFunction is set and the run's
        // converted flag is still clear; its text becomes the function's result for that run.
        if (run.mIsField() && !run.mIsFieldConvertedToText() && gConvertFieldToTextFunction)
        {
            run.mStr(gConvertFieldToTextFunction(run));
            run.mFieldConvertedToText(true);
        }
        else
        {
            // Every other run, including a field whose flag was already set, gets the flag cleared
            // while its text stays as it is.
            run.mFieldConvertedToText(false);
        }
    }
}

// Run maintenance

void tTextLine::mDeleteString(long index)
{
    // Indices outside the vector are ignored.
    if (index < 0 || index >= long(fStrings.size()))
        return;
    if (fStrings.size() > 1)
    {
        fStrings.erase(fStrings.begin() + index);
        return;
    }
    // The last remaining run is emptied and stripped of non-text bits instead of being erased, so
    // the line keeps one run.
    tTextString& only = fStrings.front();
    only.mStr(tString(""));
    only.mClearNonTextAttributes();
}

void tTextLine::mDeleteStrings(long from, long to)
{
    const long count = long(fStrings.size());
    // A negative or too-large end means the end of the vector, and a negative start means the
    // first run. Example: with 4 runs, (0, -1) covers all of them.
    if (to < 0 || to > count)
        to = count;
    from = std::max(from, 0L);
    if (from >= to)
        return;
    // Removing every run leaves run 0, emptied by mDeleteString.
    if (from == 0 && to == count)
    {
        fStrings.erase(fStrings.begin() + 1, fStrings.end());
        mDeleteString(0);
        return;
    }
    fStrings.erase(fStrings.begin() + from, fStrings.begin() + to);
}

void tTextLine::mRemoveSoftLineBreaks()
{
    // Walking backwards keeps the indices of runs not yet visited valid after an erase.
    for (long i = long(fStrings.size()) - 1; i >= 0; --i)
        if (fStrings[size_t(i)].mIsSoftLineBreak())
            mDeleteString(i);
}

void tTextLine::mRemoveEmptyStrings()
{
    // A soft line break has no characters of its own but is not empty.
    auto removable = [](const tTextString& run) {
        // A field converted to text stays even when its text is empty; an atomic run with empty
        // text is removable.
        return run.mGetStr().mIsEmpty() && !run.mIsFieldConvertedToText() &&
               !run.mIsSoftLineBreak();
    };
    const size_t keep = size_t(std::count_if(fStrings.begin(), fStrings.end(),
                                             [&](const tTextString& r) { return !removable(r); }));
    if (keep == fStrings.size())
        return;
    if (keep == 0)
    {
        // Every run is empty: the first one stays, with its attributes.
        fStrings.erase(fStrings.begin() + 1, fStrings.end());
        return;
    }
    // remove_if keeps the remaining runs in their order.
    fStrings.erase(std::remove_if(fStrings.begin(), fStrings.end(), removable), fStrings.end());
}

void tTextLine::mMergeStringsWithSameAttributes()
{
    // Empty runs go first so they cannot sit between, and separate, runs of equal look.
    mRemoveEmptyStrings();
    if (fStrings.size() < 2)
        return;
    // out indexes the last kept run. Kept runs are compacted to the front in place, and the resize
    // cuts the tail.
    size_t out = 0;
    for (size_t i = 1; i < fStrings.size(); ++i)
    {
        tTextString& target = fStrings[out];
        const tTextString& next = fStrings[i];
        if (Joinable(target) && Joinable(next) &&
            static_cast<const tTextAttributes&>(target) ==
                static_cast<const tTextAttributes&>(next))
        {
            // A chain of equal runs is joined with one allocation.
            size_t end = i + 1;
            // Example: runs A"ab", A"c", A"d", B"e". At i = 1 the chain extends to end = 3 with
            // units = 2 + 1 + 1 = 4, run 0 becomes "abcd", and the next pass compares B with it.
            unsigned long units = (unsigned long)(target.mGetLength() + next.mGetLength());
            while (end < fStrings.size() && Joinable(fStrings[end]) &&
                   static_cast<const tTextAttributes&>(fStrings[end]) ==
                       static_cast<const tTextAttributes&>(target))
                units += (unsigned long)(fStrings[end++].mGetLength());
            tString joined(target.mGetStr());
            joined.mReserve(units);
            for (size_t k = i; k < end; ++k)
                joined.mAppendString(fStrings[k].mGetStr());
            // mStr also refreshes the joined run's displayed text.
            target.mStr(joined);
            // The loop's ++i then steps past the last joined run.
            i = end - 1;
            continue;
        }
        ++out;
        // An unjoined run moves into the next kept slot; when no join has happened yet, out equals
        // i and nothing moves.
        if (out != i)
            fStrings[out] = std::move(fStrings[i]);
    }
    // In the example, out ends at 1, leaving "abcd" and "e".
    fStrings.resize(out + 1);
}

bool tTextLine::mSplitString(long run, long character)
{
    // Returns false for a bad index, an atomic run, or a split point at either end where there is
    // nothing to split.
    if (run < 0 || run >= long(fStrings.size()))
        return false;
    tTextString& s = fStrings[size_t(run)];
    if (s.mIsAtomic() || character <= 0 || character >= s.mGetLength())
        return false;
    // The tail takes the run's whole look and is built before mEndStrAt cuts the text. Example:
    // "hello" split at 2 gives "he" and "llo".
    tTextString tail(s.mGetStr().mSubStr((unsigned long)(character)), s);
    s.mEndStrAt(character);
    fStrings.insert(fStrings.begin() + run + 1, std::move(tail));
    return true;
}

// Insertion

bool tTextLine::mInsertStrings(const std::vector<tTextString>& runs, long pos)
{
    long run = 0;
    long character = 0;
    // With earlierRun false, a position on a boundary resolves to the later run, so new runs go
    // before it.
    if (!mGetStrCharFromCursorPosition(pos, run, character, false))
        return false;
    // Position 0 of an atomic run is before it; its other position is taken.
    if (fStrings[size_t(run)].mIsAtomic() && character > 0)
        return false;
    // at is the index the new runs take: before an atomic run or a run entered at 0, after a run
    // entered at its end, or after the head when a run is split.
    long at = run;
    const long length = fStrings[size_t(run)].mGetLength();
    if (fStrings[size_t(run)].mIsAtomic())
        at = run;
    else if (character >= length)
    {
        at = run + 1;
    }
    else if (character > 0)
    {
        if (!mSplitString(run, character))
            return false;
        at = run + 1;
    }
    // An empty run list still succeeds once the position is checked.
    if (runs.empty())
        return true;
    fStrings.insert(fStrings.begin() + at, runs.begin(), runs.end());
    // Runs inserted at the front set the look that the line start takes.
    if (at == 0)
        mSetLineAttributes(runs.front());
    mMergeStringsWithSameAttributes();
    return true;
}

bool tTextLine::mInsertString(const tTextString& run, long pos)
{
    return mInsertStrings(std::vector<tTextString>{run}, pos);
}

bool tTextLine::mInsertLine(const tTextLine& line, long pos)
{
    // Only the other line's runs are inserted, not its line attributes, flags or justification.
    return mInsertStrings(line.fStrings, pos);
}

bool tTextLine::mInsertStr(const tString& text, long pos)
{
    long run = 0;
    long character = 0;
    if (!mGetStrCharFromCursorPosition(pos, run, character, false))
        return false;
    tTextString& s = fStrings[size_t(run)];
    if (s.mIsAtomic() && character > 0)
        return false;
    // Text never joins a field, a link or a soft line break: it takes their look
    // in a run of its own.
    auto insertOwnRun = [&](long at, const tTextAttributes& look)
    {
        // The run is built before the insert, so look, which may refer into fStrings, is read
        // before the vector can reallocate.
        tTextString added(text, look);
        added.mClearNonTextAttributes();
        fStrings.insert(fStrings.begin() + at, std::move(added));
        mMergeStringsWithSameAttributes();
        return true;
    };
    // Text at a soft line break goes into a run just after it.
    if (s.mIsSoftLineBreak())
        return insertOwnRun(run + 1, s);
    // At the end of a plain run the text is appended to it directly, with no merge.
    if (!s.mIsAtomic() && character >= s.mGetLength())
    {
        s.mAppendStr(text);
        return true;
    }
    // Inside a run, the run is split and the text goes onto the end of the head.
    if (character > 0)
    {
        if (!mSplitString(run, character))
            return false;
        fStrings[size_t(run)].mAppendStr(text);
        return true;
    }
    // At position 0 of the line, the text goes in front in a run with the first run's look.
    if (run == 0)
        return insertOwnRun(0, fStrings.front());
    // At character 0 of a later run, which may be atomic, the text joins the end of the preceding
    // run unless that run is atomic or a soft line break.
    tTextString& before = fStrings[size_t(run - 1)];
    if (before.mIsAtomic() || before.mIsSoftLineBreak())
        return insertOwnRun(run, tTextAttributes(before));
    before.mAppendStr(text);
    return true;
}

bool tTextLine::mInsertSoftLineBreak(long pos)
{
    long run = 0;
    long character = 0;
    if (!mGetStrCharFromCursorPosition(pos, run, character, false))
        return false;
    // The position is resolved here only to pick the run whose look the break copies;
    // mInsertString resolves it again.
    tTextString soft(tString(""), fStrings[size_t(run)]);
    soft.mClearNonTextAttributes();
    // The break has empty text and, with this flag set, spans 0 cursor positions.
    soft.mSoftLineBreak(true);
    return mInsertString(soft, pos);
}

// Appending

void tTextLine::mAppendStr(const tString& text)
{
    if (fStrings.empty())
    {
        // With no runs, the text gets the line attributes.
        fStrings.emplace_back(text, fLineAttributes);
    }
    else if (fStrings.back().mIsAtomic())
    {
        // After an atomic run, the text goes into a new run with that run's look minus the
        // non-text bits.
        tTextString added(text, fStrings.back());
        added.mClearNonTextAttributes();
        fStrings.push_back(std::move(added));
    }
    else
    {
        fStrings.back().mAppendStr(text);
    }
    // The merge also removes any empty runs left behind.
    mMergeStringsWithSameAttributes();
}

void tTextLine::mAppendString(const tTextString& run)
{
    if (fStrings.empty())
    {
        fStrings.push_back(run);
        // A first run also sets the line attributes.
        mSetLineAttributes(run);
        return;
    }
    if (run.mIsAtomic())
    {
        // Atomic runs are added as they are, with no merge.
        fStrings.push_back(run);
        return;
    }
    const tTextString& last = fStrings.back();
    if (!Joinable(last) || !Joinable(run) ||
        static_cast<const tTextAttributes&>(last) != static_cast<const tTextAttributes&>(run))
    {
        // A run of another look, or one that cannot join, is added, and the merge then also drops
        // empty runs.
        fStrings.push_back(run);
        mMergeStringsWithSameAttributes();
        return;
    }
    // With the same look on both sides, only the text is added to the last run.
    fStrings.back().mAppendStr(run.mGetStr());
}

void tTextLine::mAppendLine(const tTextLine& other)
{
    for (const tTextString& run : other.fStrings)
        mAppendString(run);
    // If the other line had no runs either, its line attributes are taken.
    if (fStrings.empty())
        fLineAttributes = other.fLineAttributes;
    mMergeStringsWithSameAttributes();
}

// Cutting

bool tTextLine::mDeleteBlock(long from, long to)
{
    // A negative end means the end of the line, and the ends may come in either order.
    if (to < 0)
        to = mGetLastCursorPos();
    // An empty range deletes nothing and succeeds.
    if (from == to)
        return true;
    if (from > to)
        std::swap(from, to);

    long startRun = 0;
    long startChar = 0;
    if (!mGetStrCharFromCursorPosition(from, startRun, startChar, false))
        return false;
    {
        const tTextString& s = fStrings[size_t(startRun)];
        // The start is moved onto a run boundary. A run entered in its middle is split and the
        // block starts at its tail; after an atomic run or at a run's end, the block starts at the
        // next run.
        if (startChar > 0 && !s.mIsAtomic() && startChar < s.mGetLength())
        {
            if (!mSplitString(startRun, startChar))
                return false;
            ++startRun;
        }
        else if (startChar > 0)
        {
            ++startRun;
        }
    }

    long endRun = 0;
    long endChar = 0;
    // With earlierRun true, an end on a boundary belongs to the run that ends there, so the next
    // run is untouched. An end on an atomic run fails, and the merge rejoins any split made for
    // the start.
    if (!mGetStrCharFromCursorPosition(to, endRun, endChar, true) ||
        endRun >= long(fStrings.size()) || fStrings[size_t(endRun)].mIsAtomic())
    {
        mMergeStringsWithSameAttributes();
        return false;
    }
    long blockEnd = endRun;
    const long endLength = fStrings[size_t(endRun)].mGetLength();
    // Ending at a run's end takes the whole run; ending in its middle splits the run and takes the
    // head; at character 0 the run is kept.
    if (endChar >= endLength)
    {
        blockEnd = endRun + 1;
    }
    else if (endChar > 0)
    {
        if (!mSplitString(endRun, endChar))
        {
            mMergeStringsWithSameAttributes();
            return false;
        }
        blockEnd = endRun + 1;
    }

    // Example: runs "abc" and "de" of one look with range 1..4. The start split gives "a", "bc",
    // "de", and the end splits "de" at 1. Runs 1 and 2 are then erased, and the merge leaves "ae".
    if (blockEnd > startRun)
    {
        if (startRun == 0)
        {
            // Run 0 is emptied rather than erased, so its look survives.
            fStrings.erase(fStrings.begin() + 1, fStrings.begin() + blockEnd);
            fStrings.front().mStr(tString(""));
            fStrings.front().mClearNonTextAttributes();
        }
        else
        {
            fStrings.erase(fStrings.begin() + startRun, fStrings.begin() + blockEnd);
        }
    }
    mMergeStringsWithSameAttributes();
    return true;
}

bool tTextLine::mCopyLine(tTextLine& target, long from, long to) const
{
    // The whole line is copied, then the part after to and the part before from are cut. The tail
    // goes first so from still names the same text.
    target = *this;
    const bool tail = target.mDeleteBlock(to < 0 ? target.mGetLastCursorPos() : to, -1);
    const bool head = target.mDeleteBlock(0, from);
    // true only if both cuts succeeded.
    return tail && head;
}

bool tTextLine::mSplitLine(long run, long character, tTextLine& target)
{
    // target is reduced to one emptied run before anything moves into it.
    target.mDeleteStrings(0, -1);
    if (run < 0)
    {
        // A negative run moves the whole line into target and empties this one.
        target = *this;
        mDeleteStrings(0, -1);
        return true;
    }
    target.fFlags = fFlags;
    target.fJustification = fJustification;

    const long count = long(fStrings.size());
    // A split at or past the end of the last run, or on a final atomic run, moves nothing.
    const bool atEnd = run >= count ||
                       (run == count - 1 &&
                        (character >= fStrings.back().mGetLength() || fStrings.back().mIsAtomic()));
    if (atEnd)
    {
        // Then target's run and line attributes only take the last run's look, minus the non-text
        // bits.
        const tTextAttributes look = WithoutNonTextBits(fStrings.back());
        target.mSetTextAttributes(look);
        return true;
    }

    long firstMoved = run;
    tTextString& s = fStrings[size_t(run)];
    // Splitting inside a plain run sends its tail to target first, and target's attributes take
    // that run's look.
    if (character > 0 && character < s.mGetLength() && !s.mIsAtomic())
    {
        const tTextAttributes look(s);
        target.mAppendString(tTextString(s.mGetStr().mSubStr((unsigned long)(character)), look));
        target.mSetTextAttributes(look);
        s.mEndStrAt(character);
        firstMoved = run + 1;
    }
    else if (character > 0)
    {
        // After an atomic run or at a run's end, moving starts with the next run.
        firstMoved = run + 1;
    }
    for (long i = firstMoved; i < count; ++i)
        target.mAppendString(fStrings[size_t(i)]);
    // If every run moved, this line keeps run 0, emptied.
    if (firstMoved == 0)
    {
        fStrings.erase(fStrings.begin() + 1, fStrings.end());
        mDeleteString(0);
    }
    else
    {
        fStrings.erase(fStrings.begin() + firstMoved, fStrings.end());
    }
    return true;
}
