#pragma once

#include "UserInterface/Text/UITextAlignment.h"
#include "UserInterface/Text/tUIWrapElement.h"

#include <vector>

class tFont;
class tString;
class tUIGraphicsInterface;
class tUIWrapLine;

// Styled text laid out in lines: runs of text, each in its own font and with its
// own indent, and forced line breaks, broken into lines no wider than a width,
// optionally cut to a height with an ellipsis, and drawn aligned in a box. It
// measures and draws only through the graphics interface.
class tUIWrappedText
{
public:
    tUIWrappedText() = default;
    tUIWrappedText(const tUIWrappedText&) = delete;
    tUIWrappedText& operator=(const tUIWrappedText&) = delete;
    ~tUIWrappedText();

    void mAppendString(const tString& text, const tFont& font, long indent);
    // The font decides the height of the break.
    void mAppendNewline(const tFont& font);
    // Takes ownership; null is ignored.
    void mAppendElement(tUIWrapElement* element);
    void mAppendElements(const std::vector<tUIWrapElement*>& elements);
    long mGetBaseElementCount() const { return long(fElements.size()); }

    // Builds the lines afresh and returns the wrapped height. A width of 0 (or
    // too large to overflow) breaks only at line breaks; a height of
    // tUIWrapElement::kNoHeightLimit is no limit. Flags: kPreserveWhitespace.
    long mWrap(unsigned long width, tUIGraphicsInterface* gi, long flags, unsigned long maxHeight,
               bool ellipsis);
    // Draws the lines aligned in the box; lines wider than it stick out.
    void mDraw(tUIGraphicsInterface* gi, long x, long y, eHorzTextAlignment horizontal,
               eVertTextAlignment vertical, long width, long height);

    long mGetWrappedWidth() const { return fWrappedWidth; }
    long mGetWrappedHeight() const { return fWrappedHeight; }
    long mGetWrappedLines() const { return long(fLines.size()); }
    // Null past the end.
    tUIWrapLine* mGetWrappedLine(long index) const;
    // The text of the line's string pieces in order; empty for no such line.
    void mGetTextFromWrappedLine(long index, tString& out) const;

    void mClearWrappedElements();
    void mClearBaseElements();

private:
    std::vector<tUIWrapElement*> fElements;
    std::vector<tUIWrapLine*> fLines;
    long fWrappedWidth = 0;
    long fWrappedHeight = 0;
};
