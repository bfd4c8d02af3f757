/*
 * Keeps one line's pieces in order, owns them and deletes them with the line. Appending and
 * drawing place each piece by the same rule: it starts at its indent or at the end of what came
 * before, whichever is further right.
 */
#include "UserInterface/Text/tUIWrapLine.h"

#include "UserInterface/Text/tUIWrapElement.h"

#include <algorithm>

tUIWrapLine::~tUIWrapLine()
{
    for (tUIWrapElement* piece : fElements)
        delete piece;
}

void tUIWrapLine::mDraw(tUIGraphicsInterface* gi, long x, long y)
{
    for (tUIWrapElement* piece : fElements)
    {
        x = std::max(x, piece->mGetIndent());
        piece->mDraw(gi, x, y);
        x += piece->mGetWidth();
    }
}

void tUIWrapLine::mAppendElement(tUIWrapElement* piece)
{
    if (piece == nullptr)
        return;
    fElements.push_back(piece);
    // With a line width of 10 and a piece of indent 30 and width 5, the line becomes 35 wide, so
    // the gap up to the indent counts in it.
    fWidth = std::max(fWidth, piece->mGetIndent()) + piece->mGetWidth();
    fHeight = std::max(fHeight, piece->mGetHeight());
}

tUIWrapElement* tUIWrapLine::mGetElement(long index) const
{
    if (index < 0 || index >= mGetElementCount())
        return nullptr;
    return fElements[size_t(index)];
}
