/*
 * Holds one drawn box: four pixel edges matching tTextRect, flags for selection, shadow, caret and
 * atomic state, a copy of the text run, and a run index.
 */
#pragma once

#include "DrawText/tTextRect.h"
#include "DrawText/tTextString.h"

#include <cstdint>

// One box of a drawn line: a piece of text, its shadow, a selection highlight or
// the caret.
class tTextSelectionRect
{
public:
    tTextSelectionRect() = default;
    virtual ~tTextSelectionRect() = default;
    tTextSelectionRect(const tTextSelectionRect&) = default;
    tTextSelectionRect& operator=(const tTextSelectionRect&) = default;

    void mSetTextBox(const tTextString& text, const tTextRect& rect, bool selected, bool shadow,
                     bool atomic);
    uint32_t mTextColor() const;
    uint32_t mSelectedShadowColor() const;
    // mSetTextBox copies these edges from a tTextRect and mRect rebuilds one; mSetTextBox leaves
    // fRunIndex unchanged.
    tTextRect mRect() const { return tTextRect{fLeft, fTop, fRight, fBottom}; }

    long fLeft = 0;
    long fTop = 0;
    long fRight = 0;
    long fBottom = 0;
    bool fSelected = false;
    bool fSelectionBackground = false;
    bool fCaret = false;
    bool fCaretInvisible = false;
    bool fShadow = false;
    bool fAtomic = false;
    bool fHasText = false;
    bool fUnused = false;
    tTextString fText;
    long fRunIndex = 0;
};
