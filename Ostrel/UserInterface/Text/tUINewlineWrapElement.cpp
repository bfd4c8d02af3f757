/*
 * Puts a forced break into wrapped text. The base element keeps a copy of its font; wrapping
 * appends a fontless, zero-width piece one font line high to the current line, then opens a new
 * line for whatever follows.
 */
#include "UserInterface/Text/tUINewlineWrapElement.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Text/tUIWrapLine.h"

#include <algorithm>

tUINewlineWrapElement::tUINewlineWrapElement(const tFont& font)
    : tUIWrapElement(0, 0, 0, nullptr), fFont(std::make_unique<tFont>(font))
{
}

tUINewlineWrapElement::tUINewlineWrapElement(tUINewlineWrapElement* source, long height)
    : tUIWrapElement(0, height, source != nullptr ? source->mGetIndent() : 0, source)
{
}

tUINewlineWrapElement::~tUINewlineWrapElement() = default;

void tUINewlineWrapElement::mWrap(std::vector<tUIWrapLine*>& lines, tUIGraphicsInterface* gi, long,
                                  long, unsigned long, bool)
{
    // Pieces carry no font, so only a base element wraps.
    if (!fFont || gi == nullptr)
        return;
    if (lines.empty())
        lines.push_back(new tUIWrapLine);
    // An empty string's height gives one line's height, with negative results clamped to 0.
    const long height = std::max(gi->mGetStringHeight(tString(), *fFont, 0, -1), 0L);
    lines.back()->mAppendElement(new tUINewlineWrapElement(this, height));
    lines.push_back(new tUIWrapLine);
}
