#pragma once

#include <vector>

class tUIGraphicsInterface;
class tUIWrapLine;

// One element of a wrapped text. A base element is what the caller appends;
// wrapping cuts it into pieces, which refer back to it through their source and
// are arranged in lines.
//
// The indent is the smallest x, in the coordinates given to mDraw, at which the
// element is drawn; for a line's width it counts from the line's start.
class tUIWrapElement
{
public:
    enum eType : long
    {
        kNewline = 0,
        kString = 1,
    };

    // Widths from this one up cannot overflow a line, as 0 cannot.
    static constexpr long kNoWidthLimit = 2147483647;
    static constexpr unsigned long kNoHeightLimit = 4294967295ul;
    // Bit 0 of the flags: keep whitespace as it stands.
    static constexpr long kPreserveWhitespace = 1;

    static bool mIsWidthLimited(long width) { return width > 0 && width < kNoWidthLimit; }

    tUIWrapElement(const tUIWrapElement&) = delete;
    tUIWrapElement& operator=(const tUIWrapElement&) = delete;

    // Cuts this base element into pieces appended to the lines, the last line
    // being the current one (one is started when there is none).
    virtual void mWrap(std::vector<tUIWrapLine*>& lines, tUIGraphicsInterface* gi, long width,
                       long flags, unsigned long maxHeight, bool ellipsis) = 0;
    // Draws a piece with its left and top at (x, y).
    virtual void mDraw(tUIGraphicsInterface* gi, long x, long y) = 0;
    virtual ~tUIWrapElement() = default;
    virtual long mWrapElementType() const = 0;

    long mGetWidth() const { return fWidth; }
    long mGetHeight() const { return fHeight; }
    long mGetIndent() const { return fIndent; }
    // The base element a piece was cut from; null for base elements.
    tUIWrapElement* mGetSource() const { return fSource; }

protected:
    tUIWrapElement(long width, long height, long indent, tUIWrapElement* source)
        : fWidth(width), fHeight(height), fIndent(indent), fSource(source)
    {
    }

    long fWidth;
    long fHeight;
    long fIndent;
    tUIWrapElement* fSource;
};
