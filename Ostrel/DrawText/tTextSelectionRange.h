#pragma once

#include <algorithm>

// A selection in document cursor positions; the end is the cursor. The start may
// be larger than the end.
class tTextSelectionRange
{
public:
    tTextSelectionRange() = default;
    tTextSelectionRange(long start, long end) : fStart(start), fEnd(end) {}
    virtual ~tTextSelectionRange() = default;
    tTextSelectionRange(const tTextSelectionRange&) = default;
    tTextSelectionRange& operator=(const tTextSelectionRange&) = default;

    bool operator==(const tTextSelectionRange& other) const
    {
        return fStart == other.fStart && fEnd == other.fEnd;
    }
    bool operator!=(const tTextSelectionRange& other) const { return !(*this == other); }

    bool mIsEmpty() const { return fStart == fEnd; }
    long mLow() const { return std::min(fStart, fEnd); }
    long mHigh() const { return std::max(fStart, fEnd); }
    // Both ends included; an empty selection holds nothing.
    bool mWithinSelectionRange(const long& pos) const
    {
        return !mIsEmpty() && mLow() <= pos && pos <= mHigh();
    }

    long fStart = 0;
    long fEnd = 0;
};
