#pragma once

// Small helpers the library screen's files share for the texts of their cells.

#include "StringsAndText/tString.h"
#include "UserInterface/Controls/tLabel.h"

namespace qLibraryCells
{

inline bool Same(const tString& a, const tString& b)
{
    return a.mStrLen() == b.mStrLen() && tString::mStrCmp(a, b) == 0;
}

// The text a label shows, written only when it differs; with toolTip the
// text becomes the tooltip while the label trims it.
inline void SetLabel(tUIControl* cell, const tString& text, bool toolTip = false)
{
    auto* label = dynamic_cast<tLabel*>(cell);
    if (label == nullptr)
        return;
    if (!Same(label->mGetText(), text))
        label->mSetText(text);
    if (toolTip)
        label->mSetToolTipText(label->mTextWillBeTrimmed() ? text : tString());
}

} // namespace qLibraryCells
