#pragma once

#include "DrawText/tFontManagerBase.h"

// A font manager whose glyphs are boxes of fixed size: every character advances
// half the point size, a line is the point size high with the baseline at three
// quarters. It fits characters by the same extent rule as the real rasteriser.
class tFixedFontManager : public tFontManagerBase
{
public:
    static long Advance(double pointSize) { return long(pointSize) / 2; }
    static long Height(double pointSize) { return long(pointSize); }
    static long Ascent(double pointSize) { return long(pointSize) * 3 / 4; }

    tTextRect mGetRenderedStringRect(long& leftOverhang, long& rightOverhang, long& ascent,
                                     const tTextString& run, long count, unsigned short,
                                     long* maxWidth, long* fitCount) override
    {
        leftOverhang = 0;
        rightOverhang = 0;
        ascent = Ascent(run.mPointSize());
        const long length = run.mGetDisplayedStr().mStrLen();
        if (count < 0 || count > length)
            count = length;
        const long advance = Advance(run.mPointSize());
        ++fMeasuredCharacters;
        long measured = count;
        if (maxWidth && fitCount)
        {
            measured = -1;
            for (long i = 0; i < count; ++i)
                if (i * advance >= *maxWidth)
                {
                    *fitCount = i > 0 ? i - 1 : 0;
                    measured = *fitCount;
                    break;
                }
            if (measured < 0)
            {
                *fitCount = *maxWidth < count * advance ? count - 1 : count;
                measured = *fitCount;
            }
        }
        fMeasuredCharacters += measured;
        return tTextRect{0, 0, measured * advance, Height(run.mPointSize())};
    }

    bool mDrawTexttoBitmap(const tText& text, unsigned char*, long, long, long, long,
                           tTextRect* caretRect) override
    {
        ++fDraws;
        if (caretRect && !text.fLines.empty())
        {
            long w, h, a;
            mGetUncurvedLineSize(w, h, a, text, 0, -1);
            mGetTextSelectionBoxes(0, 0, text, 0, a, caretRect);
        }
        return true;
    }

    long fDraws = 0;
    // Work done by measuring, to see that layout stays linear.
    long fMeasuredCharacters = 0;
};
