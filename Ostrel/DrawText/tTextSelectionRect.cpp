/*
 * Fills a drawn box from a text run and picks its colours by selection state: a selected box uses
 * the run's selected colour and an inverted shadow colour.
 */
#include "DrawText/tTextSelectionRect.h"

void tTextSelectionRect::mSetTextBox(const tTextString& text, const tTextRect& rect, bool selected,
                                     bool shadow, bool atomic)
{
    fText = text;
    fLeft = rect.fLeft;
    fTop = rect.fTop;
    fRight = rect.fRight;
    fBottom = rect.fBottom;
    fSelected = selected;
    fShadow = shadow;
    fAtomic = atomic;
    fHasText = true;
    fSelectionBackground = false;
    fCaret = false;
    fCaretInvisible = false;
    fUnused = false;
}

uint32_t tTextSelectionRect::mTextColor() const
{
    return fSelected ? fText.mSelectedColor() : fText.mColor();
}

uint32_t tTextSelectionRect::mSelectedShadowColor() const
{
    // When selected, the RGB bits are inverted and the alpha bits become all ones; for example,
    // 0x80102030 gives 0xFFEFDFCF.
    return fSelected ? ~(fText.mShadowColor() & 0xFFFFFFu) : fText.mShadowColor();
}
