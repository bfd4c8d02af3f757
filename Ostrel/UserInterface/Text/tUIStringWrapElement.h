#pragma once

#include "UserInterface/Text/tUIWrapElement.h"

#include <memory>

class tFont;
class tString;

// A run of text in one font. A base element owns copies of its text and font;
// a piece covers characters start to start + length - 1 of its source's text.
// A standalone element that wrapping makes (the ellipsis) owns its text too.
class tUIStringWrapElement : public tUIWrapElement
{
public:
    // A base element: the whole text, not yet measured.
    tUIStringWrapElement(const tString& text, const tFont& font, long indent);
    // A piece of the source with its measured size and the source's indent.
    tUIStringWrapElement(tUIStringWrapElement* source, long start, long length, long width,
                         long height);
    ~tUIStringWrapElement() override;

    // Words go to the current line while they fit, the pending text being
    // measured again as each word joins it; a word wider than the width stands
    // alone on its line and overflows it. A line feed always ends a line.
    void mWrap(std::vector<tUIWrapLine*>& lines, tUIGraphicsInterface* gi, long width, long flags,
               unsigned long maxHeight, bool ellipsis) override;
    void mDraw(tUIGraphicsInterface* gi, long x, long y) override;
    long mWrapElementType() const override { return kString; }

    long mGetIndexStart() const { return fIndexStart; }
    long mGetLength() const { return fLength; }
    // Null for pieces.
    const tString* mGetString() const { return fString.get(); }
    const tFont* mGetFont() const { return fFont.get(); }

    // The characters this element shows: its own text, or its share of the
    // source's; empty when it has neither.
    tString mGetText() const;

private:
    // Appends the pending text cut so that it and an ellipsis fit the width.
    void mAppendEllipsis(tUIWrapLine& line, tUIGraphicsInterface& gi, long start, long end,
                         long width, long lineHeight);

    std::unique_ptr<tString> fString;
    std::unique_ptr<tFont> fFont;
    long fIndexStart = 0;
    long fLength = 0;
};
