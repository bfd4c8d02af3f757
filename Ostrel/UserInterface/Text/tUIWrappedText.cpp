/*
 * Holds the base elements a caller appends and the lines a wrap builds from them, and draws those
 * lines aligned in a box. A wrap drops the old lines and starts one empty line. Each base element
 * in turn then cuts itself into pieces on the lines, and the heights are summed and the widest
 * line taken. Pieces refer back to base elements, so the lines are always deleted before the
 * elements.
 */
#include "UserInterface/Text/tUIWrappedText.h"

#include "StringsAndText/tString.h"
#include "UserInterface/Text/tUINewlineWrapElement.h"
#include "UserInterface/Text/tUIStringWrapElement.h"
#include "UserInterface/Text/tUIWrapLine.h"

#include <algorithm>

tUIWrappedText::~tUIWrappedText()
{
    mClearBaseElements();
}

void tUIWrappedText::mAppendString(const tString& text, const tFont& font, long indent)
{
    fElements.push_back(new tUIStringWrapElement(text, font, indent));
}

void tUIWrappedText::mAppendNewline(const tFont& font)
{
    fElements.push_back(new tUINewlineWrapElement(font));
}

void tUIWrappedText::mAppendElement(tUIWrapElement* element)
{
    if (element != nullptr)
        fElements.push_back(element);
}

void tUIWrappedText::mAppendElements(const std::vector<tUIWrapElement*>& elements)
{
    for (tUIWrapElement* element : elements)
        mAppendElement(element);
}

long tUIWrappedText::mWrap(unsigned long width, tUIGraphicsInterface* gi, long flags,
                           unsigned long maxHeight, bool ellipsis)
{
    mClearWrappedElements();
    // With no graphics interface nothing can be measured: the lines stay empty and the height is
    // 0.
    if (gi == nullptr)
        return 0;
    fLines.push_back(new tUIWrapLine);
    // Any width from kNoWidthLimit up is passed on as 0, which elements take as no limit; below it
    // the unsigned width fits a long.
    const long elementWidth =
        width >= static_cast<unsigned long>(tUIWrapElement::kNoWidthLimit) ? 0 : long(width);
    for (tUIWrapElement* element : fElements)
        element->mWrap(fLines, gi, elementWidth, flags, maxHeight, ellipsis);

    // A last line that shows nothing goes, and so does the height it would add.
    if (!fLines.empty() && fLines.back()->mGetWidth() == 0)
    {
        delete fLines.back();
        fLines.pop_back();
    }
    for (const tUIWrapLine* line : fLines)
    {
        // The lines stack, so their heights add up; both totals started at 0 in the clear above.
        fWrappedHeight += line->mGetHeight();
        fWrappedWidth = std::max(fWrappedWidth, line->mGetWidth());
    }
    return fWrappedHeight;
}

void tUIWrappedText::mDraw(tUIGraphicsInterface* gi, long x, long y, eHorzTextAlignment horizontal,
                           eVertTextAlignment vertical, long width, long height)
{
    if (gi == nullptr)
        return;
    // Middle centres the text in the box: a box of 100 and text of 40 move y down by 30. Any value
    // other than top or middle aligns the bottom. Text taller than the box gets a negative offset
    // and starts above it.
    if (vertical == kVertTextAlignmentMiddle)
        y += (height - fWrappedHeight) / 2;
    else if (vertical != kVertTextAlignmentTop)
        y += height - fWrappedHeight;
    for (tUIWrapLine* line : fLines)
    {
        long left = x;
        // Each line is aligned on its own width, not the widest one's; any value other than center
        // or left aligns right.
        if (horizontal == kHorzTextAlignmentCenter)
            left += (width - line->mGetWidth()) / 2;
        else if (horizontal != kHorzTextAlignmentLeft)
            left += width - line->mGetWidth();
        line->mDraw(gi, left, y);
        y += line->mGetHeight();
    }
}

tUIWrapLine* tUIWrappedText::mGetWrappedLine(long index) const
{
    if (index < 0 || index >= mGetWrappedLines())
        return nullptr;
    return fLines[size_t(index)];
}

void tUIWrappedText::mGetTextFromWrappedLine(long index, tString& out) const
{
    out = tString();
    const tUIWrapLine* line = mGetWrappedLine(index);
    if (line == nullptr)
        return;
    // Only string pieces carry text, so line-break pieces add nothing to the line's text.
    for (long i = 0; i < line->mGetElementCount(); ++i)
        if (const auto* piece = dynamic_cast<const tUIStringWrapElement*>(line->mGetElement(i)))
            out.mAppendString(piece->mGetText());
}

void tUIWrappedText::mClearWrappedElements()
{
    for (tUIWrapLine* line : fLines)
        delete line;
    fLines.clear();
    fWrappedWidth = 0;
    fWrappedHeight = 0;
}

void tUIWrappedText::mClearBaseElements()
{
    // Lines first: their pieces refer to the base elements.
    mClearWrappedElements();
    for (tUIWrapElement* element : fElements)
        delete element;
    fElements.clear();
}
