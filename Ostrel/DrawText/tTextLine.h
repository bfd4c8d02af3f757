#pragma once

#include "DrawText/tTextString.h"

#include <vector>

enum eTextHorizontalJustify : int32_t
{
    kTextJustifyLeft = 0,
    kTextJustifyCenter = 1,
    kTextJustifyRight = 2,
};

// One line of rich text: runs in order, the line's justification, its own
// attributes (what a run at its start takes; always without the non-text bits)
// and a curved flag. Its operations never leave it without a run.
//
// Positions are line cursor positions: each run spans mGetLastCursorPos() of them.
class tTextLine
{
public:
    static const uint32_t kLineCurved = 0x1;

    tTextLine();
    explicit tTextLine(const tString& text);
    explicit tTextLine(const tTextString& run);
    tTextLine(const tString& text, const tTextAttributes& attributes);
    tTextLine(const tTextLine& other) = default;
    tTextLine(tTextLine&& other) noexcept = default;
    tTextLine& operator=(const tTextLine& other);
    tTextLine& operator=(tTextLine&& other) noexcept = default;
    virtual ~tTextLine() = default;

    bool operator==(const tTextLine& other) const;
    bool operator!=(const tTextLine& other) const { return !(*this == other); }

    // Queries
    long mGetNumCharacters() const;
    long mGetLastCursorPos() const;
    long mGetCursorPosition(long run, long character) const;
    bool mValidCursorPos(long run, long character) const;
    // earlierRun: a position on a run boundary belongs to the run that ends there;
    // otherwise to the (last) run that starts there. With lineLength all runs are
    // walked and the result says whether the position lies in the line.
    bool mGetStrCharFromCursorPosition(long pos, long& run, long& character, bool earlierRun,
                                       long* lineLength = nullptr) const;
    const tTextAttributes& mGetTextAttributes(long index) const;
    bool mIsEverythingTheSamePointSize(double& size) const;
    double mGetBiggestPointSize() const;
    void mGetAsString(tString& out) const;
    void mCurved(bool on);
    bool mIsCurved() const { return (fFlags & kLineCurved) != 0; }
    long mGetNumStrings() const { return long(fStrings.size()); }

    // Attributes
    void mSetTextAttributes(const tTextAttributes& attributes);
    void mSetTextAttributes(const tTextAttributes& attributes, long index);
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
    void mReplaceAllCharacters(unsigned short c);
    void mConvertFieldValues();

    // Run maintenance
    void mDeleteString(long index);
    void mDeleteStrings(long from, long to = -1);
    void mRemoveSoftLineBreaks();
    void mRemoveEmptyStrings();
    void mMergeStringsWithSameAttributes();
    bool mSplitString(long run, long character);

    // Insertion; false, changing nothing, on a position outside the line or on an
    // atomic run.
    bool mInsertString(const tTextString& run, long pos);
    bool mInsertLine(const tTextLine& line, long pos);
    bool mInsertStr(const tString& text, long pos);
    bool mInsertSoftLineBreak(long pos);

    // Appending
    void mAppendStr(const tString& text);
    void mAppendString(const tTextString& run);
    void mAppendLine(const tTextLine& other);

    // Cutting
    bool mDeleteBlock(long from, long to = -1);
    bool mCopyLine(tTextLine& target, long from, long to) const;
    bool mSplitLine(long run, long character, tTextLine& target);

    eTextHorizontalJustify fJustification = kTextJustifyCenter;
    tTextAttributes fLineAttributes;
    std::vector<tTextString> fStrings;
    uint32_t fFlags = 0;

private:
    template <class Fn>
    void mForAllStrings(Fn&& fn);
    bool mInsertStrings(const std::vector<tTextString>& runs, long pos);
    void mSetLineAttributes(const tTextAttributes& attributes);
};
