#pragma once

#include <vector>

class tUIGraphicsInterface;
class tUIWrapElement;

// The pieces of one wrapped line, in order and owned, with the line's size.
class tUIWrapLine
{
public:
    tUIWrapLine() = default;
    tUIWrapLine(const tUIWrapLine&) = delete;
    tUIWrapLine& operator=(const tUIWrapLine&) = delete;
    virtual ~tUIWrapLine();

    // Draws the pieces from x to the right; no piece starts left of its indent.
    virtual void mDraw(tUIGraphicsInterface* gi, long x, long y);

    // Takes ownership; null is ignored. The piece starts at its indent or at the
    // end of the line, whichever is further right.
    void mAppendElement(tUIWrapElement* piece);

    long mGetWidth() const { return fWidth; }
    long mGetHeight() const { return fHeight; }
    long mGetElementCount() const { return long(fElements.size()); }
    // Null past the end.
    tUIWrapElement* mGetElement(long index) const;

private:
    std::vector<tUIWrapElement*> fElements;
    long fWidth = 0;
    long fHeight = 0;
};
