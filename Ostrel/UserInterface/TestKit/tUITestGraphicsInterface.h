#pragma once

#include "Graphics/tests/support/tRecordingGraphicsInterface.h"
#include "UserInterface/Core/tUISize.h"

#include <map>
#include <string>
#include <vector>

// The recording renderer as UI tests see it: text has fixed metrics instead of
// a font, and bitmaps have only a size.
//
// Text is 8 pixels a character and 16 a line, lines split at line feeds; an
// empty text is one line high. Drawn text is one line of the log when its group
// is submitted:
//   text "TEXT" at X,Y WxH font "FAMILY" SIZE style BITS color RRGGBBAA +TX+TY
// with the text's characters (line feeds as \n) placed in the rectangle by the
// justifications, as the real renderer places its text bitmap.
//
// A path given a size loads as a blank texture of that size (with the asked
// nine-slice description); every other path fails to load. Each load is noted in
// fBitmapLoads as "bitmap PATH" or "stretchy PATH LEFT TOP RIGHT BOTTOM flags HEX".
class tUITestGraphicsInterface : public tRecordingGraphicsInterface
{
public:
    explicit tUITestGraphicsInterface(long width = 640, long height = 480);

    long mGetStringWidth(const tString& text, const tFont& font, long start, long length) override;
    long mGetStringHeight(const tString& text, const tFont& font, long start, long length) override;
    tUISize mGetStringSize(const tString& text, const tFont& font, long start,
                           long length) override;
    void mDrawText(const tString& text, const tFont& font, const tUIRect& rect,
                   eTextHorizontalJustify horizontal, eTextVerticalJustify vertical,
                   bool splitLines, long start, long length, void* user) override;

    tUIBitmapData* mLoadBitmap(const tString& path, bool unused) override;
    tUIBitmapData* mLoadStretchyBitmap(const tString& path, const tUIStretchyBitmapDesc& desc,
                                       bool unused) override;

    // The size of the bitmap at path from now on.
    void mSetBitmapSize(const tString& path, unsigned long width, unsigned long height);

    // The fixed metrics of characters [start, start + length) (-1: to the end).
    static tUISize mFixedSize(const tString& text, long start, long length, bool splitLines);

    static constexpr long kCharacterWidth = 8;
    static constexpr long kLineHeight = 16;

    // Calls of the three measuring operations, and the characters they measured.
    long fMeasureCalls = 0;
    long fMeasuredCharacters = 0;
    std::vector<std::string> fBitmapLoads;

private:
    tUIBitmapData* mBlankTexture(const tString& path, const tUIStretchyBitmapDesc& desc);
    void mCountMeasure(const tString& text, long start, long length);

    std::map<std::string, tUISize> fBitmapSizes;
};
