/*
 * Declares the editable rich-text document that controls edit and render, along with its vertical
 * justification choices. The text lives in fLines, and a tTextSelectionRange tracks the cursor.
 * Cursor visibility is kept as bits in fFlags. The public groups query positions, restyle runs,
 * insert, delete and copy text, each addressed by document position or by line and run index.
 */
#pragma once

#include "DrawText/tTextLine.h"
#include "DrawText/tTextSelectionRange.h"

#include <vector>

// The explicit int32_t base and explicit values fix both the size of this enum and the number of
// each of its three choices.
enum eTextVerticalJustify : int32_t
{
    kTextJustifyTop = 0,
    kTextJustifyMiddle = 1,
    kTextJustifyBottom = 2,
};

// An editable rich-text document: lines, a selection whose end is the cursor,
// colours for background and caret, and justification. Controls read and write
// the fields directly.
//
// Document positions: each line's cursor positions, plus one for every break
// between two lines. While the document has no lines, the first-line holder keeps
// the look that the next text typed into it takes.
class tText
{
public:
    // These bits of fFlags are read back by mIsCursorShown and mIsCursorInvisible. They are
    // separate bits, so the cursor can be marked shown and invisible at the same time.
    static const uint32_t kShowCursor = 0x40;
    static const uint32_t kCursorInvisible = 0x80;

    tText() = default;
    tText(const tText& other) = default;
    tText(tString& text, tTextAttributes& attributes);
    explicit tText(const tTextString& run);
    // Copy construction is defaulted and copies member-wise, while assignment is declared
    // separately from it.
    tText& operator=(const tText& other);
    bool operator==(const tText& other) const;
    // This is defined as the negation of operator==, so the two operators can never disagree.
    bool operator!=(const tText& other) const { return !(*this == other); }
    tText* mCreateDuplicate() const;

    // Positions
    long mGetNumCharacters() const;
    long mGetLastCursorPos() const;
    // The range is inclusive at both ends, so the last cursor position passes. A negative pos
    // fails before mGetLastCursorPos is called, because && stops at the first false test.
    bool mValidCursorPos(long pos) const { return pos >= 0 && pos <= mGetLastCursorPos(); }
    long mGetCursorPosition(long line, long run, long character) const;
    // The line, run and character come back through the reference parameters, and the bool reports
    // success. earlierRun picks between the run before and the run after a position that falls on
    // a boundary between two runs.
    bool mGetLineStrCharFromCursorPosition(long pos, long& line, long& run, long& character,
                                           bool earlierRun) const;
    bool mWithinSelectionRange(long line, long run) const;
    bool mFullyWithinSelectionRange(long line, long run) const;
    void mGetAsString(tString& out) const;
    void mGetSelectionAsString(tString& out) const;
    // This counts only fLines and not fFirstLine, so a document with no lines reports zero even
    // though the holder keeps attributes.
    long mGetNumLines() const { return long(fLines.size()); }

    // This sets or clears kShowCursor in fFlags, and mCursorIsInvisible does the same with
    // kCursorInvisible.
    void mShowCursor(bool on);
    void mCursorIsInvisible(bool on);
    bool mIsCursorShown() const { return (fFlags & kShowCursor) != 0; }
    bool mIsCursorInvisible() const { return (fFlags & kCursorInvisible) != 0; }

    // Attributes
    void mSetFirstLineAttributesFromText();
    // The three overloads narrow their reach step by step: the whole text, one line, or one run
    // within a line.
    void mSetTextAttributes(const tTextAttributes& attributes);
    void mSetTextAttributes(long line, const tTextAttributes& attributes);
    void mSetTextAttributes(long line, long run, const tTextAttributes& attributes);
    const tTextAttributes& mGetTextAttributes(long line, long run) const;
    void mSetAllStringsBold(bool on);
    void mSetAllStringsItalic(bool on);
    void mSetAllStringsShadow(bool on);
    void mSetAllStringsUnderline(bool on);
    void mSetAllStringsStruckOut(bool on);
    void mSetAllStringsDisableKerning(bool on);
    void mSetAllStringsNeverWordWrap(bool on);
    void mSetAllStringsNeverModify(bool on);
    void mSetAllStringsCase(eCase letterCase);
    void mSetAllStringsPointSize(unsigned long size);
    void mSetAllStringsColor(unsigned long argb);
    void mSetAllStringsShadowColor(unsigned long argb);
    void mSetAllStringsSelectedColor(unsigned long argb);
    void mSetAllStringsSelectedBackgroundColor(unsigned long argb);
    void mSetAllStringsFontName(const tString& name);
    void mSetAllStringsFontName(const char* name);
    void mSetAllStringsStyle(const tString& name);
    void mSetAllStringsStyle(const char* name);
    void mHorizontalJustify(eTextHorizontalJustify justification);
    bool mIsEverythingTheSamePointSize(double& size) const;
    double mGetBiggestPointSize() const;
    void mMergeStringsWithSameAttributes();
    void mRemoveEmptyStrings();
    void mConvertFieldValues();
    void mReplaceAllCharacters(unsigned short c);
    void mCurveLine(long line, bool curved);

    // Editing at positions
    bool mInsertStr(const tString& text, long pos, long* newPos = nullptr);
    bool mInsertString(const tTextString& run, long pos, long* newPos = nullptr);
    bool mInsertSoftLineBreak(long pos, long* newPos = nullptr);
    bool mInsertLineBreak(long pos, long* newPos = nullptr);
    bool mInsertText(const tText& text, long pos, long* newPos = nullptr);
    void mAppendString(const tTextString& run);
    void mAppendStr(const tString& text);
    void mAppendLine(const tTextLine& line);
    void mAppendLines(const std::vector<tTextLine>& lines);
    void mInsertTextLine(const tTextLine& line, long index);
    void mInsertTextLines(const std::vector<tTextLine>& lines, long index);
    void mSet(const tString& text);
    void mSet(const tTextLine& line);

    // Deleting
    bool mDeleteBlock(long from, long to = -1);
    bool mDeleteSelectedBlock();
    bool mDeleteNextChar();
    bool mDeletePreviousChar();
    void mDeleteLine(long index);
    void mDeleteLines(long from, long to = -1);
    void mClear();
    void mDeleteString(long line, long run);
    void mDeleteStrings(long fromLine, long fromRun, long toLine = -1, long toRun = -1);

    // Editing at the cursor
    bool mInsertStrAtCursor(const tString& text);
    bool mInsertTextAtCursor(const tText& text);
    bool mInsertLineBreakAtCursor();

    // Copies
    bool mCopyText(tText& target, long from, long to = -1) const;
    bool mCopyLine(tTextLine& target, long line, long from, long to) const;

    // The document's lines, in display order. Every line and run index used by the methods above
    // refers into this vector.
    std::vector<tTextLine> fLines;
    // The initializer zeroes every bit, including the top byte.
    uint32_t fBackgroundColor = 0;
    // Only the top byte is set by default. Under the ARGB layout that tTextAttributes uses for its
    // colours, that is opaque black.
    uint32_t fCursorColor = 0xFF000000u;
    uint32_t fFlags = 0;
    // By default new text sits at the top and is centred horizontally.
    eTextVerticalJustify fVerticalJustification = kTextJustifyTop;
    eTextHorizontalJustify fHorizontalJustification = kTextJustifyCenter;
    // The cursor is the end of this range, so moving the cursor means changing its end.
    tTextSelectionRange fSelection;
    tTextLine fFirstLine;

private:
    // These private helpers support the public members. mLineStart gives the document position at
    // which a line's first cursor position lies.
    void mEnsureLine();
    long mLineStart(long line) const;
    template <class Fn>
    void mForAllLines(Fn&& fn);
    template <class Fn>
    bool mInsertAtCursor(Fn&& insert);
};
