#pragma once

#include "UserInterface/Text/tUIWrapElement.h"

#include <memory>

class tFont;

// A forced line break. Its font decides the height of the line it ends.
class tUINewlineWrapElement : public tUIWrapElement
{
public:
    // A base element holding a copy of the font.
    explicit tUINewlineWrapElement(const tFont& font);
    // A piece of the source: no width, the source's indent.
    tUINewlineWrapElement(tUINewlineWrapElement* source, long height);
    ~tUINewlineWrapElement() override;

    void mWrap(std::vector<tUIWrapLine*>& lines, tUIGraphicsInterface* gi, long width, long flags,
               unsigned long maxHeight, bool ellipsis) override;
    // A break shows nothing.
    void mDraw(tUIGraphicsInterface*, long, long) override {}
    long mWrapElementType() const override { return kNewline; }

    // Null for pieces.
    const tFont* mGetFont() const { return fFont.get(); }

private:
    std::unique_ptr<tFont> fFont;
};
