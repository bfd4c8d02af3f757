// Layout of rich text over one measuring primitive.
//
// Sections:
//   1. Publication, fonts and small helpers
//   2. Line and document sizes, characters that fit
//   3. Wrapping
//   4. Fitting point sizes
//   5. Selection boxes and the caret
//   6. Hit testing
//   7. Text bitmaps

#include "DrawText/tFontManagerBase.h"

#include "Image/Codecs/tBMPImage.h"
#include "Image/PixelLayouts.h"
#include "Image/PixelUtilities.h"
#include "Image/tImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

// Set by the constructor and cleared by the destructor only while it still points at that object,
// so destroying an older manager leaves a newer one published.
tFontManagerBase* theFontManager = nullptr;
// Used as R, the radius in pixels of the inner arc that curved lines are bent along; the outer arc
// of a band h rows high has radius R + h − 1.
const long kCurveTextConst = 648;

namespace
{

// A zero denominator gives 0, so in mGetUncurvedLineSize such a run's lower part becomes minus its
// ascent.
double Spacing(const tFraction& f)
{
    return f.mGetDenominator() == 0 ? 0.0 : double(f.mGetNumerator()) / f.mGetDenominator();
}

// Where the cursor (the selection's end) sits, when the document shows it.
struct tCursorPlace
{
    bool fShown = false;
    long fLine = -1;
    long fRun = -1;
    long fChar = 0;
};

// When the cursor is hidden the default place (fShown false, line −1) is returned, so no line
// matches it.
tCursorPlace LocateCursor(const tText& text)
{
    tCursorPlace place;
    if (!text.mIsCursorShown())
        return place;
    place.fShown = true;
    text.mGetLineStrCharFromCursorPosition(text.fSelection.fEnd, place.fLine, place.fRun,
                                           place.fChar, true);
    return place;
}

// One curved line's band (inside the bitmap) and the scratch pixels, W × H at
// the bitmap's depth, that it is bent from.
struct tCurvedBand
{
    long fLeft = 0, fRight = 0, fTop = 0, fBottom = 0;
    long fGrow = 0; // columns the curve adds on each side
    long fWidth = 0, fHeight = 0, fRowBytes = 0;
    // fRowBytes × fHeight bytes, filled with the background before any row is spread into it.
    std::unique_ptr<unsigned char[]> fPixels;
};

// 0 for the depths that are not bent.
long CurvedBytesPerPixel(long depth)
{
    // Callers return early on 0, so SpreadRow and BendBand only ever see 15, 16, 24 or 32.
    return depth == 15 || depth == 16 ? 2 : depth == 24 ? 3 : depth == 32 ? 4 : 0;
}

// The document's background as one pixel of the depth, as the bitmap was filled.
uint32_t PackedPixel(uint32_t color, long depth)
{
    // One pixel is drawn into a 4-byte buffer (row width 4) and read back as an integer, so the
    // value matches the bitmap's fill exactly; 15 and 16 bits both read it back as 16 bits.
    unsigned char pixel[4] = {};
    gDrawRectangle(pixel, 1, 1, depth, 4, color);
    if (depth == 32)
        return gLoadPixel32(pixel);
    if (depth == 24)
        return gLoadPixel24(pixel);
    return gLoadPixel16(pixel);
}

// Any depth other than 15, 16 or 24 takes the 32-bit path.
void SpreadRow(long depth, unsigned char* target, float start, float length, long targetWidth,
               const unsigned char* source, long count, uint32_t background)
{
    switch (depth)
    {
    case 15:
        gDoHighQuality15BitSlowStretchX(target, start, length, targetWidth, source, count,
                                        background);
        break;
    case 16:
        gDoHighQuality16BitSlowStretchX(target, start, length, targetWidth, source, count,
                                        background);
        break;
    case 24:
        gDoHighQuality24BitSlowStretchX(target, start, length, targetWidth, source, count,
                                        background);
        break;
    default:
        gDoHighQuality32BitSlowStretchX(target, start, length, targetWidth, source, count,
                                        background);
        break;
    }
}

// The band clipped to the bitmap; each of its rows spread into the scratch
// buffer, row k over a span s = k × w ÷ 2R in from both sides, then cleared to
// the background. False for an empty band.
bool SpreadBand(tCurvedBand& band, unsigned char* data, long width, long height, long depth,
                long rowBytes, uint32_t background)
{
    // Clipping comes first, so the rows read and cleared below always lie inside the bitmap.
    band.fLeft = std::max(band.fLeft, 0L);
    band.fRight = std::min(band.fRight, width);
    band.fTop = std::max(band.fTop, 0L);
    band.fBottom = std::min(band.fBottom, height);
    const long w = band.fRight - band.fLeft, h = band.fBottom - band.fTop;
    if (w < 1 || h < 1)
        return false;
    long curvedWidth = w, curvedHeight = h;
    // The scratch buffer is as wide as the curved line; half of the extra width goes on each side
    // (fGrow).
    tFontManagerBase::mCurvedSize(curvedWidth, curvedHeight);
    const long b = CurvedBytesPerPixel(depth);
    band.fGrow = (curvedWidth - w) / 2;
    band.fWidth = curvedWidth;
    // Kept at least h so every flat row has a scratch row to land in.
    band.fHeight = std::max(curvedHeight, h);
    band.fRowBytes = (band.fWidth * b + 3) & ~3L;
    const size_t bytes = size_t(band.fRowBytes) * size_t(band.fHeight);
    // The allocation does not throw: on failure the band is reported empty and the caller drops
    // it, leaving that line flat.
    band.fPixels.reset(new (std::nothrow) unsigned char[bytes]);
    if (!band.fPixels)
        return false;
    gDrawRectangle(band.fPixels.get(), band.fWidth, band.fHeight, depth, band.fRowBytes,
                   background);
    const uint32_t packed = PackedPixel(background, depth);
    const float twiceR = 2.0f * float(kCurveTextConst);
    // Example with w = 400 and R = 648: row 0 spreads over the whole scratch width, row 10 starts
    // s ≈ 3.09 in and spans fWidth − 6.17, so lower rows are squeezed towards the middle as the
    // inner arc is shorter than the outer one.
    for (long k = 0; k < h; ++k)
    {
        unsigned char* row =
            data + size_t(band.fTop + k) * size_t(rowBytes) + size_t(band.fLeft * b);
        const float s = float(k) * float(w) / twiceR;
        SpreadRow(depth, band.fPixels.get() + size_t(k) * size_t(band.fRowBytes), s,
                  float(band.fWidth) - 2.0f * s, band.fWidth, row, w, packed);
        // The flat row is cleared after it is copied, so only the bent copy written later by
        // BendBand remains visible.
        gDrawRectangle(row, w, 1, depth, rowBytes, background);
    }
    return true;
}

// Scratch column j stretched into bitmap column left − g + j from the outer arc
// down to the inner one (outer radius D = R + h − 1), cut at the bitmap's bottom.
// Pixels of the key colour are not copied: white at 15, 16 and 24 bits; at 32
// bits, where white may be ink, the background word itself.
void BendBand(const tCurvedBand& band, unsigned char* data, long width, long height, long depth,
              long rowBytes, uint32_t background)
{
    const long h = band.fBottom - band.fTop;
    const double R = double(kCurveTextConst);
    // At the band's centre column the outer arc sits at fTop and the inner one at fTop + h − 1, so
    // the middle column is copied almost unstretched.
    const double D = R + double(h) - 1;
    // The image wraps only the first h scratch rows, the ones SpreadBand wrote.
    tImage scratch(band.fPixels.get(), (unsigned long)band.fWidth, (unsigned long)h,
                   (unsigned long)depth);
    scratch.mSetRowWidthInBytes((unsigned long)band.fRowBytes);
    scratch.mSetTopDown(true);
    if (depth != 32)
        scratch.mSetTransparentColor(255, 255, 255);
    // Only the 32-bit path stretches a column into this buffer first; it holds at most height
    // pixels since v is never above fTop.
    std::vector<uint32_t> column(depth == 32 ? size_t(height) : 0);
    // The centre of the clipped band, so the arcs are symmetric about the visible part of the
    // line.
    const double centre = double(band.fLeft + band.fRight - 1) / 2;
    // Bitmap column of scratch column 0; the loop covers every scratch column that lands inside
    // the bitmap.
    const long first = band.fLeft - band.fGrow;
    for (long i = std::max(first, 0L); i < std::min(first + band.fWidth, width); ++i)
    {
        const double dx = double(i) - centre;
        // Example with h = 20 (D = 667) and dx = 300: v ≈ fTop + 71.3 and t ≈ fTop + 92.6, so that
        // column covers about 21 rows and is dropped about 71 rows below the top.
        const double v = double(band.fTop) + D - std::sqrt(D * D - dx * dx);
        const double t = double(band.fTop) + D - std::sqrt(R * R - dx * dx);
        // The negated test also skips columns where |dx| exceeds R: the square root is then NaN
        // and both comparisons are false.
        if (!(v < double(height) + 0.5 && v < t))
            continue;
        double rows = t - v, sourceRows = double(h);
        // A column that runs past the bitmap's bottom is cut, and only the matching top part of
        // the source column is used, in proportion to the rows kept.
        if (t > double(height))
        {
            rows = double(height) - v;
            sourceRows = double(h) * (double(height) - v) / (t - v);
        }
        const float sourceX = float(i - first);
        if (depth != 32)
        {
            // Stretches the 1 × sourceRows scratch column into the 1 × rows span at (i, v); white
            // scratch pixels are skipped as transparent.
            scratch.mStretchCopyEx(data, float(i), float(v), 1.0f, float(rows),
                                   (unsigned long)rowBytes, nullptr, sourceX, 0.0f, 1.0f,
                                   float(sourceRows));
            continue;
        }
        // The column's pixels first, then those that are not background.
        const long y0 = long(float(v) + 0.5f);
        const long y1 = std::min(height, long(float(v) + float(rows) + 0.5f));
        // The column is stretched into the one-pixel-wide buffer (row width 4 bytes), then copied
        // by hand so background words are never written over the bitmap.
        if (y1 <= y0 || !scratch.mStretchCopyEx(reinterpret_cast<unsigned char*>(column.data()),
                                                0.0f, 0.0f, 1.0f, float(y1 - y0), 4, nullptr,
                                                sourceX, 0.0f, 1.0f, float(sourceRows)))
            continue;
        for (long y = y0; y < y1; ++y)
            if (column[size_t(y - y0)] != background)
                gStorePixel32(data + size_t(y) * size_t(rowBytes) + size_t(i) * 4,
                              column[size_t(y - y0)]);
    }
}

} // namespace

// 1. Publication, fonts and small helpers

tFontManagerBase::tFontManagerBase()
{
    // Publishes the newest manager through theFontManager.
    theFontManager = this;
}

tFontManagerBase::~tFontManagerBase()
{
    // Only clears the global when it still refers to this object.
    if (theFontManager == this)
        theFontManager = nullptr;
}

std::set<tString>& tFontManagerBase::mGetAvailableFonts()
{
    return fAvailableFonts;
}

// This class loads no fonts itself; each loading call reports failure.
bool tFontManagerBase::mLoadFont(const tString&, bool)
{
    return false;
}

bool tFontManagerBase::mLoadFont(const unsigned char*, unsigned long)
{
    return false;
}

bool tFontManagerBase::mLoadFontAs(const tString&, const tString&, bool)
{
    return false;
}

bool tFontManagerBase::mLoadFontAs(const unsigned char*, unsigned long, const tString&)
{
    return false;
}

// With glyphsOnly set the name stays in the available set, since there are no glyphs here to drop.
void tFontManagerBase::mUnloadFont(const tString& name, bool glyphsOnly)
{
    if (!glyphsOnly)
        fAvailableFonts.erase(name);
}

void tFontManagerBase::mUnloadAllFonts(bool glyphsOnly)
{
    if (!glyphsOnly)
        fAvailableFonts.clear();
}

// A sixteenth of the point size, rounded, but never under 2 pixels: 12 pt gives 1.25 → 1 → 2,
// while 48 pt gives 3.5 → 3.
long tFontManagerBase::mCalculateShadowOffset(double pointSize)
{
    return std::max(2L, long(pointSize * 0.0625 + 0.5));
}

// Returns the last displayed character of the preceding run, used for kerning across runs, but
// only when both runs allow kerning and share point size and font name; otherwise 0, as for the
// first run of a line.
unsigned short tFontManagerBase::mPreviousCharacter(const tTextString* before,
                                                    const tTextString& run)
{
    if (!before)
        return 0;
    const tString& text = before->mGetDisplayedStr();
    const long n = text.mStrLen();
    if (n == 0 || before->mIsKerningDisabled() || run.mIsKerningDisabled() ||
        before->mPointSize() != run.mPointSize() ||
        !gSameText(before->mFontName(), run.mFontName()))
        return 0;
    return text.mGetCharAt((unsigned long)(n - 1));
}

// 2. Line and document sizes, characters that fit

void tFontManagerBase::mGetUncurvedLineSize(long& width, long& height, long& ascent,
                                            const tText& text, long line, long count)
{
    // count limits how many characters are measured: −1 measures every run, 0 measures nothing,
    // and a positive count is spent run by run, stopping inside the run where it ends.
    width = 0;
    height = 0;
    ascent = 0;
    const tTextLine& l = text.fLines[size_t(line)];
    const tCursorPlace cursor = LocateCursor(text);

    long advances = 0;
    long maxLower = 0;
    bool anyLower = false;
    long firstLeft = 0;
    long lastRight = 0;
    const tTextString* lastMeasured = nullptr;
    const tTextString* before = nullptr;
    for (size_t k = 0; k < l.fStrings.size(); ++k)
    {
        if (count == 0)
            break;
        const tTextString& run = l.fStrings[k];
        const long length = run.mGetDisplayedStr().mStrLen();
        long limit = -1;
        bool stop = false;
        // A run shorter than or equal to the remaining count is measured whole; if the count is
        // used up exactly, it becomes 0 and the next run ends the loop.
        if (count > 0 && count < length)
        {
            limit = count;
            stop = true;
        }
        else if (count > 0)
        {
            count -= length;
        }
        long lo = 0, ro = 0, a = 0;
        const tTextRect r = mGetRenderedStringRect(
            lo, ro, a, run, limit, mPreviousCharacter(before, run), nullptr, nullptr);
        if (k == 0)
            firstLeft = lo;
        // Only the first run's left overhang and the last measured run's right overhang widen the
        // line; between runs only advances count.
        lastRight = ro;
        advances += r.fRight;
        ascent = std::max(ascent, a);
        // The part below the baseline: the run's height scaled by its line spacing, minus its
        // ascent. The line's height is then the largest ascent plus the largest lower part, e.g.
        // ascent 16 with lower 8 and ascent 24 with lower 6 give 24 + 8 = 32.
        long lower = long((r.fBottom - r.fTop) * Spacing(run.mLineSpacing())) - a;
        // Only the line's last run adds its shadow below.
        if (k + 1 == l.fStrings.size() && run.mHasShadow())
            lower += mCalculateShadowOffset(run.mPointSize());
        // The first run's value is taken even when negative, so the maximum does not start from 0.
        maxLower = anyLower ? std::max(maxLower, lower) : lower;
        anyLower = true;
        lastMeasured = &run;
        before = &run;
        if (stop)
            break;
    }
    width = advances + firstLeft + lastRight;
    if (lastMeasured && lastMeasured->mHasShadow())
        width += mCalculateShadowOffset(lastMeasured->mPointSize());
    // Room for a 2-pixel caret that sits after the line's last run.
    if (cursor.fShown && cursor.fLine == line && cursor.fRun == long(l.fStrings.size()) - 1)
        width += 2;
    height = ascent + maxLower;
}

// A curved line is bent after the document was drawn flat: each row of its
// band is spread into a scratch buffer (the top row over the whole curved width,
// lower rows over narrower spans), and each scratch column is then stretched into
// the bitmap between two concentric arcs centred below the line.
void tFontManagerBase::mCurveText(unsigned char* data, long width, long height, long bitDepth,
                                  long rowBytes, const std::vector<long>& lineRects,
                                  const tText& text)
{
    // lineRects holds four values per line (left, right, top, bottom); lines without a full set
    // are not curved.
    if (data == nullptr || CurvedBytesPerPixel(bitDepth) == 0)
        return;
    // Every band is spread before any is bent, so each band reads the flat drawing; a bent column
    // can reach below its band's bottom into the next line's band.
    std::vector<tCurvedBand> bands;
    for (size_t i = 0; i < text.fLines.size() && 4 * i + 3 < lineRects.size(); ++i)
    {
        if (!text.fLines[i].mIsCurved())
            continue;
        tCurvedBand band;
        band.fLeft = lineRects[4 * i];
        band.fRight = lineRects[4 * i + 1];
        band.fTop = lineRects[4 * i + 2];
        band.fBottom = lineRects[4 * i + 3];
        if (SpreadBand(band, data, width, height, bitDepth, rowBytes, text.fBackgroundColor))
            bands.push_back(std::move(band));
    }
    for (const tCurvedBand& band : bands)
        BendBand(band, data, width, height, bitDepth, rowBytes, text.fBackgroundColor);
}

// The single-line form of mCurveText, with the band given directly.
void tFontManagerBase::mCurveTextLine(const tText& text, unsigned char* data, long width,
                                      long height, long left, long right, long top, long bottom,
                                      long bitDepth, long rowBytes)
{
    if (data == nullptr || CurvedBytesPerPixel(bitDepth) == 0)
        return;
    tCurvedBand band;
    band.fLeft = left;
    band.fRight = right;
    band.fTop = top;
    band.fBottom = bottom;
    if (SpreadBand(band, data, width, height, bitDepth, rowBytes, text.fBackgroundColor))
        BendBand(band, data, width, height, bitDepth, rowBytes, text.fBackgroundColor);
}

// Example with width 400 and height 20: D = 667, e = long(400 × 19/648) + 1 = 12, g = 6, m =
// −205.5, sag = long(667 − 614.55 + 0.5 − 20) = 32, so the line becomes 412 × 52.
void tFontManagerBase::mCurvedSize(long& width, long& height)
{
    const double R = double(kCurveTextConst);
    const double D = R + double(height) - 1;
    // e is the extra width the outer arc needs over the inner one for the same angle; half of it,
    // g, is added on each side.
    const long e = long(double(width) * (D / R - 1)) + 1;
    const long g = e / 2;
    const double m = -double(g) - double(width - 1) * 0.5;
    // How far the inner arc, at the leftmost grown column, lies below the flat line's height.
    const long sag = long(D - std::sqrt(R * R - m * m) + 0.5 - double(height));
    width += 2 * g;
    height += sag;
}

void tFontManagerBase::mGetCurvedLineSize(long& width, long& height, const tText& text, long line)
{
    // An out-of-range line leaves width and height untouched.
    if (line < 0 || line >= long(text.fLines.size()))
        return;
    long ascent = 0;
    mGetUncurvedLineSize(width, height, ascent, text, line, -1);
    if (text.fLines[size_t(line)].mIsCurved() && height > 0)
        mCurvedSize(width, height);
}

// How many rows the inner arc lies below the flat line's bottom at column x: with width 400 and
// height 20 it is 0 at the centre and 32 at x = 0.
long tFontManagerBase::mGetCurvedShift(long x, long width, long height, const tTextLine& line)
{
    if (!line.mIsCurved() || height < 1)
        return 0;
    const double R = double(kCurveTextConst);
    const double D = R + double(height) - 1;
    const long g = (long(double(width) * (D / R - 1)) + 1) / 2;
    // x is taken in curved coordinates, shifted by g back to the flat line's columns.
    const long xc = std::min(x - g, width + g);
    const double d = double(xc) - double(width - 1) * 0.5;
    return long(D - std::sqrt(R * R - d * d) + 0.5 - double(height));
}

// Heights of all lines are summed flat; a curved line also widens, and its extra depth is measured
// from the running total, since it hangs below its own line. The deepest such bottom is returned
// (0 with no curved line).
long tFontManagerBase::mGetRegionThatWillFitText(long& width, long& height, const tText& text)
{
    width = 0;
    height = 0;
    long deepest = 0;
    for (size_t i = 0; i < text.fLines.size(); ++i)
    {
        long w = 0, h = 0, a = 0;
        mGetUncurvedLineSize(w, h, a, text, long(i), -1);
        height += h;
        if (text.fLines[i].mIsCurved() && h > 0)
        {
            long cw = w, ch = h;
            mCurvedSize(cw, ch);
            w = cw;
            deepest = std::max(deepest, height + (ch - h));
        }
        width = std::max(width, w);
    }
    height = std::max(height, deepest);
    return deepest;
}

long tFontManagerBase::mNumCharsThatWillFit(long width, const tTextLine& line)
{
    // Treats the line's last run as its end, so its right overhang and shadow also have to fit.
    return mCountCharsThatFit(width, line, true);
}

long tFontManagerBase::mCountCharsThatFit(long width, const tTextLine& line, bool lastRunEndsLine)
{
    // No width holds no characters.
    if (width < 1)
        return 0;
    long used = 0;
    long count = 0;
    const tTextString* before = nullptr;
    for (size_t k = 0; k < line.fStrings.size(); ++k)
    {
        const tTextString& run = line.fStrings[k];
        long maxWidth = width - used;
        long fit = 0;
        long lo = 0, ro = 0, a = 0;
        // The measurer is told the width still free and reports in fit how many of the run's
        // characters fit in it.
        const tTextRect r = mGetRenderedStringRect(
            lo, ro, a, run, -1, mPreviousCharacter(before, run), &maxWidth, &fit);
        before = &run;
        const bool last = lastRunEndsLine && k + 1 == line.fStrings.size();
        if (fit > 0)
        {
            used += r.fRight;
            // The line's first run also pays for its left overhang.
            if (k == 0)
                used += lo;
            if (last)
            {
                used += ro;
                if (run.mHasShadow())
                    used += mCalculateShadowOffset(run.mPointSize());
            }
        }
        // Overhangs and shadow are added after the measurer's answer, so if they push the line
        // past the width one character is given back.
        if (used > width && fit > 0)
            --fit;
        const long length = run.mGetDisplayedStr().mStrLen();
        // A fully fitting run, including an empty one (0 == 0), lets the next run be tried; a
        // partial one ends the count.
        if (fit == length)
        {
            count += length;
            continue;
        }
        count += fit;
        break;
    }
    return count;
}

// 3. Wrapping

void tFontManagerBase::mWrapLine(long width, std::vector<long>& forcedBreaks, tText& text,
                                 long line)
{
    const tTextLine& l = text.fLines[size_t(line)];
    // Nothing is done when every character already fits.
    const long n = mNumCharsThatWillFit(width, l);
    if (n >= l.mGetLastCursorPos())
        return;
    // mBreakLine moves text.fSelection to place the break, so the caller's selection is kept
    // aside, shifted for a forced break, and put back.
    tTextSelectionRange selection = text.fSelection;
    mBreakLine(n, forcedBreaks, text, line, 0, selection);
    text.fSelection = selection;
}

void tFontManagerBase::mBreakLine(long n, std::vector<long>& forcedBreaks, tText& text, long line,
                                  long positionOffset, tTextSelectionRange& selection)
{
    // At least one character stays on each line, so wrapping always moves forward even when not
    // even one character fits the width.
    n = std::max(n, 1L);
    // A break after the last character would only add an empty line.
    if (n >= text.fLines[size_t(line)].mGetLastCursorPos())
        return;
    // The first n + 1 characters as plain text, searched backwards for a blank.
    long found = -1;
    {
        // n + 1 characters are gathered so a blank just after the last fitting character can also
        // become the break.
        std::vector<unsigned short> head;
        head.reserve(size_t(n) + 1);
        for (const tTextString& run : text.fLines[size_t(line)].fStrings)
        {
            const tString& s = run.mGetStr();
            const long length = s.mStrLen();
            const unsigned short* units = length > 0 ? s.mWideStr() : nullptr;
            for (long i = 0; i < length && long(head.size()) < n + 1; ++i)
                head.push_back(units[i]);
            if (long(head.size()) >= n + 1)
                break;
        }
        for (long k = long(head.size()) - 1; k >= 0; --k)
            if (head[size_t(k)] == 0x20 || head[size_t(k)] == 0x09)
            {
                found = k;
                break;
            }
    }
    const long p = text.mGetCursorPosition(line, 0, 0);
    // Example: "hello world foo" with n = 8 gathers "hello wor", finds the blank at 5 and splits
    // into "hello" and "world foo".
    if (found >= 0)
    {
        // The blank becomes the break: positions do not move.
        text.fSelection = tTextSelectionRange(p + found, p + found + 1);
        text.mInsertLineBreakAtCursor();
        return;
    }
    // With no blank the break goes after character n and adds a position; it is recorded in
    // whole-document terms (plus positionOffset), and selection ends at or after it move one on.
    const long b = p + n;
    forcedBreaks.push_back(b + positionOffset);
    if (selection.fStart >= b + positionOffset)
        ++selection.fStart;
    if (selection.fEnd >= b + positionOffset)
        ++selection.fEnd;
    text.fSelection = tTextSelectionRange(b, b);
    text.mInsertLineBreakAtCursor();
}

// Each line is wrapped in a document of its own, so positions never walk the
// lines already made. A line of one long plain run is fed in windows: the fit
// and the break only ever look at the first characters, and the rest joins the
// tail unchanged, so a long text wraps in time proportional to its length.
void tFontManagerBase::mWrapText(long width, std::vector<long>& forcedBreaks, const tText& source,
                                 tText& target)
{
    // Characters of a long run loaded into the working line at a time.
    static const long kWindow = 4096;
    // The target keeps the source's document settings; its lines are rebuilt below.
    target = source;
    target.fLines.clear();
    forcedBreaks.clear();
    tTextSelectionRange selection = source.fSelection;
    long offset = 0;
    bool changed = false;
    for (const tTextLine& line : source.fLines)
    {
        const tTextString* only = line.fStrings.size() == 1 ? &line.fStrings.front() : nullptr;
        const long length = only ? only->mGetLength() : 0;
        // Only a line of a single, non-atomic, non-soft-break run longer than one window is fed
        // piecewise; any other line is wrapped whole.
        const bool windowed =
            only && !only->mIsAtomic() && !only->mIsSoftLineBreak() && length > kWindow;
        tText scratch;
        scratch.fLines.push_back(line);
        // pending counts the run's characters already in scratch; feed appends more, never past
        // the run's length.
        long pending = length;
        if (windowed)
        {
            scratch.fLines[0].fStrings[0].mStr(only->mGetStr().mSubStr(0, (unsigned long)kWindow));
            pending = kWindow;
        }
        auto feed = [&](long count)
        {
            count = std::min(count, length - pending);
            scratch.fLines[0].fStrings[0].mAppendStr(
                only->mGetStr().mSubStr((unsigned long)pending, (unsigned long)count));
            pending += count;
        };
        for (;;)
        {
            tTextLine& current = scratch.fLines[0];
            long n = mCountCharsThatFit(width, current, true);
            // More is loaded until the fit ends at least three characters short of the loaded
            // text, so the fit is limited by the width and not by the window's end, and the
            // break's look-ahead reads real characters. Each feed adds at least as much as is
            // loaded, e.g. 4096 → 8192.
            while (windowed && pending < length && n > current.mGetNumCharacters() - 3)
            {
                feed(std::max(kWindow, current.mGetNumCharacters()));
                n = mCountCharsThatFit(width, current, true);
            }
            const long rest = windowed ? length - pending : 0;
            // The unloaded rest counts as not fitting, so a windowed line stops only when the
            // whole run fits.
            if (n >= current.mGetLastCursorPos() + rest)
                break;
            mBreakLine(n, forcedBreaks, scratch, 0, offset, selection);
            // A break that did not split the line ends the loop, so it cannot repeat forever.
            if (scratch.fLines.size() < 2)
                break;
            changed = true;
            // The finished line's positions plus one for its line break, keeping offset at the
            // next line's first position in the whole document.
            offset += scratch.fLines[0].mGetLastCursorPos() + 1;
            target.fLines.push_back(std::move(scratch.fLines[0]));
            scratch.fLines.erase(scratch.fLines.begin());
            // Keeps at least half a window loaded behind the break so the next fit has text to
            // measure.
            if (windowed && pending < length && scratch.fLines[0].mGetNumCharacters() < kWindow / 2)
                feed(kWindow);
        }
        if (windowed && pending < length)
            feed(length - pending);
        offset += scratch.fLines[0].mGetLastCursorPos() + 1;
        target.fLines.push_back(std::move(scratch.fLines[0]));
    }
    // The selection was shifted for every forced break, in document-wide positions.
    target.fSelection = selection;
    if (changed)
        target.mSetFirstLineAttributesFromText();
}

// 4. Fitting point sizes

namespace
{

// Visits every run of every line by index, passing its line and run indices so the callback can
// change it through SetRunSize.
template <class Fn>
void ForEachRun(tText& text, Fn&& fn)
{
    for (long l = 0; l < long(text.fLines.size()); ++l)
        for (long r = 0; r < long(text.fLines[size_t(l)].fStrings.size()); ++r)
            fn(l, r, text.fLines[size_t(l)].fStrings[size_t(r)]);
}

// Changes only the point size, keeping the run's other attributes.
void SetRunSize(tText& text, long line, long run, double size)
{
    tTextAttributes attributes(text.fLines[size_t(line)].fStrings[size_t(run)]);
    attributes.mPointSize(size);
    text.mSetTextAttributes(line, run, attributes);
}

// The scale that fits both sides; a side measured as 0 or less sets no limit. Example: box 200 ×
// 100 and text 400 × 50 give min(0.5, 2) = 0.5.
float FitRatio(long width, long height, long w, long h)
{
    const float byWidth = w > 0 ? float(width) / float(w) : 1e30f;
    const float byHeight = h > 0 ? float(height) / float(h) : 1e30f;
    return std::min(byWidth, byHeight);
}

} // namespace

void tFontManagerBase::mStepPointSizesDown(tText& text, double minSize, bool& allAtMinimum)
{
    allAtMinimum = true;
    ForEachRun(text,
               [&](long l, long r, const tTextString& run)
               {
                   const double size = run.mPointSize();
                   // Whole sizes drop one point and fractional ones drop to their floor: 12 → 11,
                   // 12.5 → 12.
                   double next = size == std::floor(size) ? size - 1 : std::floor(size);
                   // allAtMinimum stays true only if every run was clamped to minSize; a text
                   // without runs reports true.
                   if (next <= minSize)
                       next = minSize;
                   else
                       allAtMinimum = false;
                   SetRunSize(text, l, r, next);
               });
}

void tFontManagerBase::mShrinkPointSizeToFit(long width, long height, tText& text, double minSize)
{
    long w = 0, h = 0;
    mGetRegionThatWillFitText(w, h, text);
    // A text that already fits keeps its sizes.
    if (w <= width && h <= height)
        return;
    const float ratio = FitRatio(width, height, w, h);
    // Each size is scaled and cut to whole points, never under minSize: 24 pt with ratio 0.5 gives
    // 12 pt. Stepping down then covers what the linear scale misses.
    ForEachRun(
        text, [&](long l, long r, const tTextString& run)
        { SetRunSize(text, l, r, std::max(minSize, double(long(ratio * run.mPointSize())))); });
    mGetRegionThatWillFitText(w, h, text);
    bool allAtMinimum = false;
    while ((w > width || h > height) && !allAtMinimum)
    {
        mStepPointSizesDown(text, minSize, allAtMinimum);
        mGetRegionThatWillFitText(w, h, text);
    }
}

void tFontManagerBase::mSetMaxPointSizeToFit(long width, long height, tText& text, double minSize,
                                             double maxSize)
{
    long w = 0, h = 0;
    mGetRegionThatWillFitText(w, h, text);
    // Nothing to measure grows without end: leave such a text as it is.
    if (w <= 0 && h <= 0)
        return;
    // A maxSize of 0 or less means no upper bound.
    const bool bounded = maxSize > 0;
    auto clampSize = [&](double size)
    {
        size = std::max(minSize, size);
        return bounded ? std::min(maxSize, size) : size;
    };
    // The ratio may exceed 1 here, so the first scaling can also grow the text.
    const float ratio = FitRatio(width, height, w, h);
    ForEachRun(text, [&](long l, long r, const tTextString& run)
               { SetRunSize(text, l, r, clampSize(double(long(ratio * run.mPointSize())))); });
    mGetRegionThatWillFitText(w, h, text);

    // The growing loop is entered only when the text is strictly inside the box on both sides;
    // each pass raises every run one whole point and keeps the last sizes that still fitted.
    if (w < width && h < height)
    {
        for (;;)
        {
            std::vector<double> remembered;
            bool allAtMaximum = true;
            ForEachRun(text,
                       [&](long l, long r, const tTextString& run)
                       {
                           const double whole = std::floor(run.mPointSize());
                           remembered.push_back(whole);
                           double next = whole + 1;
                           if (bounded && next >= maxSize)
                               next = maxSize;
                           else
                               allAtMaximum = false;
                           SetRunSize(text, l, r, next);
                       });
            mGetRegionThatWillFitText(w, h, text);
            // Overflow restores the whole sizes of the pass before and stops.
            if (w > width || h > height)
            {
                size_t i = 0;
                ForEachRun(text, [&](long l, long r, const tTextString&)
                           { SetRunSize(text, l, r, remembered[i++]); });
                return;
            }
            // Stops once every run is at maxSize, or when there are no runs.
            if (allAtMaximum || remembered.empty())
                return;
        }
    }
    bool allAtMinimum = false;
    // Reached only when the scaled text touches or passes the box; stepping continues until it is
    // strictly inside on both sides or every run is at minSize.
    while ((w >= width || h >= height) && !allAtMinimum)
    {
        mStepPointSizesDown(text, minSize, allAtMinimum);
        mGetRegionThatWillFitText(w, h, text);
    }
}

// 5. Selection boxes and the caret

namespace
{

struct tPiece
{
    tTextString fText;
    bool fSelected = false;
    bool fAtomic = false;
    long fRunIndex = 0;
    // fText is a copy of the run, or of the part cut from it, and fRunIndex is that run's index in
    // the line.
    long fCaretChar = -1; // the caret's character inside the piece, or -1
};

} // namespace

std::vector<tTextSelectionRect> tFontManagerBase::mGetTextSelectionBoxes(long x, long y,
                                                                         const tText& text,
                                                                         long line, long lineAscent,
                                                                         tTextRect* caretRect)
{
    std::vector<tTextSelectionRect> boxes;
    const tTextLine& l = text.fLines[size_t(line)];
    const tTextSelectionRange& selection = text.fSelection;

    long startLine, startRun, startChar, endLine, endRun, endChar;
    // The low end is located with false and the high end and the caret with true, as the last
    // argument of mGetLineStrCharFromCursorPosition.
    text.mGetLineStrCharFromCursorPosition(selection.mLow(), startLine, startRun, startChar, false);
    text.mGetLineStrCharFromCursorPosition(selection.mHigh(), endLine, endRun, endChar, true);
    long caretLine, caretRun, caretChar;
    text.mGetLineStrCharFromCursorPosition(selection.fEnd, caretLine, caretRun, caretChar, true);
    // A caret is drawn only for an empty selection on this line; with caretRect it is still
    // located when a selection is showing.
    const bool caretShown = text.mIsCursorShown() && selection.mIsEmpty() && caretLine == line;
    const bool caretTracked = caretShown || (caretRect && caretLine == line);

    // Pieces of runs with their selected state.
    std::vector<tPiece> pieces;
    bool caretPlaced = false;
    for (long k = 0; k < long(l.fStrings.size()); ++k)
    {
        const tTextString& run = l.fStrings[size_t(k)];
        const long length = run.mGetDisplayedStr().mStrLen();
        const bool atomic = run.mIsAtomic();
        // Runs without displayed characters get no piece; a caret on one is placed after the loop.
        const bool caretHere = caretTracked && caretRun == k;
        if (length == 0)
            continue;
        // Adds the characters [from, to) of the run as a piece; an empty range adds nothing.
        auto add = [&](long from, long to, bool selected)
        {
            if (to <= from)
                return;
            tPiece piece;
            piece.fText = run;
            if (from > 0 || to < length)
            {
                piece.fText.mStr(
                    run.mGetStr().mSubStr((unsigned long)from, (unsigned long)(to - from)));
            }
            piece.fSelected = selected;
            piece.fAtomic = atomic;
            piece.fRunIndex = k;
            // A caret at a boundary goes to the piece ending there, since the first match wins; an
            // atomic run takes a caret at any character.
            if (caretHere && !caretPlaced && caretChar >= from && (caretChar <= to || atomic))
            {
                piece.fCaretChar = caretChar - from;
                caretPlaced = true;
            }
            pieces.push_back(std::move(piece));
        };
        if (!text.mWithinSelectionRange(line, k))
        {
            add(0, length, false);
            continue;
        }
        const bool startsHere = startLine == line && startRun == k;
        if (atomic)
        {
            // An atomic run is selected as a whole unless the selection starts inside it.
            add(0, length, !(startsHere && startChar != 0));
            continue;
        }
        if (text.mFullyWithinSelectionRange(line, k))
        {
            add(0, length, true);
            continue;
        }
        // A partly selected run is cut into unselected, selected and unselected pieces, any of
        // which may be empty.
        const long from = startsHere ? startChar : 0;
        const long to = (endLine == line && endRun == k) ? endChar : length;
        add(0, from, false);
        add(from, to, true);
        add(to, length, false);
    }
    // A caret on a run without characters goes to the piece that follows.
    if (caretTracked && !caretPlaced && !pieces.empty())
    {
        for (tPiece& piece : pieces)
            if (piece.fRunIndex > caretRun)
            {
                piece.fCaretChar = 0;
                caretPlaced = true;
                break;
            }
        if (!caretPlaced)
        {
            pieces.back().fCaretChar = pieces.back().fText.mGetDisplayedStr().mStrLen();
            caretPlaced = true;
        }
    }

    if (pieces.empty())
    {
        if (!caretTracked)
            return boxes;
        // With no pieces, the caret is sized from an empty string in the line's first attributes,
        // so its height still follows the line.
        const tTextString empty(tString(""), l.mGetTextAttributes(0));
        long lo = 0, ro = 0, a = 0;
        const tTextRect r = mGetRenderedStringRect(lo, ro, a, empty, -1, 0, nullptr, nullptr);
        tTextSelectionRect caret;
        caret.fLeft = std::max(0L, x + r.fLeft);
        caret.fRight = caret.fLeft + 2;
        caret.fTop = y + (lineAscent - a) + r.fTop;
        caret.fBottom = y + (lineAscent - a) + r.fBottom;
        caret.fCaret = true;
        caret.fCaretInvisible = text.mIsCursorInvisible();
        if (caretRect)
            *caretRect = caret.mRect();
        if (caretShown)
            boxes.push_back(caret);
        return boxes;
    }

    // pen is where the next piece starts; it moves by each piece's advance without its right
    // overhang.
    long pen = x;
    const tTextString* before = nullptr;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const tPiece& piece = pieces[i];
        const bool first = i == 0;
        const bool last = i + 1 == pieces.size();
        const unsigned short previous = mPreviousCharacter(before, piece.fText);
        before = &piece.fText;
        long lo = 0, ro = 0, a = 0;
        const tTextRect r =
            mGetRenderedStringRect(lo, ro, a, piece.fText, -1, previous, nullptr, nullptr);
        // Only the first piece is moved right by its left overhang, matching the line width from
        // mGetUncurvedLineSize.
        const long shift = first ? lo : 0;
        const long unshiftedLeft = pen + r.fLeft;
        tTextRect box;
        box.fLeft = unshiftedLeft + shift;
        box.fRight = pen + r.fRight + shift;
        // Pieces with a smaller ascent are lowered so all share the line's baseline.
        box.fTop = y + r.fTop + (lineAscent - a);
        box.fBottom = y + r.fBottom + (lineAscent - a);
        // Only the last piece's right edge includes its right overhang.
        const long edge = box.fRight + (last ? ro : 0);
        const long shadow =
            piece.fText.mHasShadow() ? mCalculateShadowOffset(piece.fText.mPointSize()) : 0;

        if (piece.fSelected)
        {
            tTextSelectionRect highlight;
            highlight.fText = piece.fText;
            highlight.fRunIndex = piece.fRunIndex;
            highlight.fLeft = unshiftedLeft;
            // A highlight always reaches the piece's right overhang and its shadow, so no gap
            // shows between selected pieces.
            highlight.fRight = edge + (last ? 0 : ro) + shadow;
            highlight.fTop = box.fTop;
            highlight.fBottom = box.fBottom + shadow;
            highlight.fSelected = true;
            highlight.fSelectionBackground = true;
            highlight.fAtomic = piece.fAtomic;
            boxes.push_back(highlight);
        }
        if (piece.fCaretChar >= 0)
        {
            const long length = piece.fText.mGetDisplayedStr().mStrLen();
            const long c = piece.fCaretChar;
            tTextSelectionRect caret;
            caret.fTop = box.fTop;
            caret.fBottom = box.fBottom;
            // A caret inside a piece sits at the width of its first c characters, measured with
            // the same kerning neighbour.
            if (!piece.fAtomic && c > 0 && c < length)
            {
                long plo = 0, pro = 0, pa = 0;
                const tTextRect pr = mGetRenderedStringRect(plo, pro, pa, piece.fText, c, previous,
                                                            nullptr, nullptr);
                caret.fLeft = pen + pr.fRight + shift;
            }
            else if (c == 0)
            {
                // A caret at a piece's start is the 2 pixels left of it, never past x = 0.
                caret.fLeft = std::max(0L, unshiftedLeft - 2);
                caret.fRight = unshiftedLeft;
            }
            else if (last)
            {
                caret.fLeft = edge;
            }
            else
            {
                // A caret at the end of a piece that is not last sits in the piece's final 2
                // pixels.
                caret.fLeft = box.fRight - 2;
            }
            if (c != 0)
                caret.fRight = caret.fLeft + 2;
            caret.fCaret = true;
            caret.fCaretInvisible = text.mIsCursorInvisible();
            caret.fRunIndex = piece.fRunIndex;
            if (caretRect)
                *caretRect = caret.mRect();
            if (caretShown)
                boxes.push_back(caret);
        }
        // The text box covers the right overhang so nothing drawn from it is cut.
        box.fRight += ro;
        if (piece.fText.mHasShadow())
        {
            // The shadow copy is shifted by the shadow offset on both axes and is added before the
            // text box.
            tTextRect moved{box.fLeft + shadow, box.fTop + shadow, box.fRight + shadow,
                            box.fBottom + shadow};
            tTextSelectionRect shadowBox;
            shadowBox.mSetTextBox(piece.fText, moved, piece.fSelected, true, piece.fAtomic);
            shadowBox.fRunIndex = piece.fRunIndex;
            boxes.push_back(shadowBox);
        }
        tTextSelectionRect textBox;
        textBox.mSetTextBox(piece.fText, box, piece.fSelected, false, piece.fAtomic);
        textBox.fRunIndex = piece.fRunIndex;
        boxes.push_back(textBox);
        pen = edge;
    }
    return boxes;
}

// 6. Hit testing

long tFontManagerBase::mCalcLineCharPos(long boxWidth, long boxHeight, long x, long y,
                                        const tText& text, const tUIPoint& point, long line)
{
    // A document without lines maps any point to its last cursor position.
    if (text.fLines.empty())
        return text.mGetLastCursorPos();
    const long lineCount = long(text.fLines.size());
    // line −2 asks for the line under point.fY; the lines are placed as vertical justification
    // places them.
    if (line == -2)
    {
        std::vector<long> heights(static_cast<size_t>(lineCount));
        long total = 0;
        for (long i = 0; i < lineCount; ++i)
        {
            long w = 0, a = 0;
            mGetUncurvedLineSize(w, heights[size_t(i)], a, text, i, -1);
            total += heights[size_t(i)];
        }
        long top = 0;
        if (text.fVerticalJustification == kTextJustifyBottom)
            top = boxHeight - total;
        else if (text.fVerticalJustification == kTextJustifyMiddle)
            top = (boxHeight - total) / 2;
        line = -1;
        for (long i = 0; i < lineCount && line < 0; ++i)
        {
            long bottom = top + heights[size_t(i)];
            const tTextLine& l = text.fLines[size_t(i)];
            // A curved line reaches lower by its shift at the point's column, clamped to the
            // line's width.
            if (l.mIsCurved())
            {
                long w = 0, h = 0, a = 0;
                mGetUncurvedLineSize(w, h, a, text, i, -1);
                bottom +=
                    mGetCurvedShift(std::clamp(long(point.fX), 0L, std::max(0L, w - 1)), w, h, l);
            }
            // The first line whose bottom is below the point is chosen; a point below every line
            // maps to the end of the document.
            if (bottom > point.fY)
                line = i;
            top += heights[size_t(i)];
        }
        if (line < 0)
            return text.mGetLastCursorPos();
    }
    // Any other line value is clamped to a valid line.
    line = std::clamp(line, 0L, lineCount - 1);

    long w = 0, h = 0, ascent = 0;
    mGetUncurvedLineSize(w, h, ascent, text, line, -1);
    const tTextLine& l = text.fLines[size_t(line)];
    long left = 0;
    if (l.fJustification == kTextJustifyCenter)
        left = (boxWidth - w) / 2;
    else if (l.fJustification == kTextJustifyRight)
        left = boxWidth - w;
    // Boxes are laid out as drawing lays them out, shifted by the line's horizontal justification.
    const std::vector<tTextSelectionRect> boxes =
        mGetTextSelectionBoxes(x + left, y, text, line, ascent, nullptr);

    long counted = 0;
    long countedRun = -1;
    const tTextString* before = nullptr;
    for (const tTextSelectionRect& box : boxes)
    {
        // Only text boxes are hit; shadow copies and boxes without text are skipped.
        if (!box.fHasText || box.fShadow)
            continue;
        // counted is the number of characters into the current run, over all its pieces, and
        // restarts when the run changes.
        if (box.fRunIndex != countedRun)
        {
            counted = 0;
            countedRun = box.fRunIndex;
        }
        const long length = box.fText.mGetDisplayedStr().mStrLen();
        if (box.fRight > point.fX)
        {
            long character = length;
            if (box.fAtomic)
            {
                // An atomic box is hit before or after it, whichever half the point is in.
                character = (point.fX - box.fLeft < box.fRight - point.fX) ? 0 : 1;
            }
            else
            {
                const unsigned short previous = mPreviousCharacter(before, box.fText);
                long previousEdge = box.fLeft;
                for (long m = 1; m <= length; ++m)
                {
                    long lo = 0, ro = 0, a = 0;
                    const tTextRect r =
                        mGetRenderedStringRect(lo, ro, a, box.fText, m, previous, nullptr, nullptr);
                    const long edge = box.fLeft + r.fRight;
                    if (edge > point.fX)
                    {
                        // The nearer of the two character edges wins: with edges at 10 and 18 and
                        // the point at 13, the caret goes before the character.
                        character = (point.fX - previousEdge < edge - point.fX) ? m - 1 : m;
                        break;
                    }
                    previousEdge = edge;
                }
            }
            return text.mGetCursorPosition(line, box.fRunIndex, counted + character);
        }
        counted += box.fAtomic ? 1 : length;
        before = &box.fText;
    }
    // A point right of every box maps to the end of the line.
    return text.mGetCursorPosition(line, 0, 0) + l.mGetLastCursorPos();
}

// 7. Text bitmaps

unsigned char* tFontManagerBase::mCreateTextBitmap(const tText& text, long& width, long& height,
                                                   long bitDepth, tTextRect* caretRect)
{
    long bytesPerPixel = 0;
    switch (bitDepth)
    {
    case 15:
    case 16:
        bytesPerPixel = 2;
        break;
    case 24:
        bytesPerPixel = 3;
        break;
    case 32:
        bytesPerPixel = 4;
        break;
    default:
        return nullptr;
    }
    // The bitmap is sized to hold every line, curved ones included; negative sizes become 0.
    mGetRegionThatWillFitText(width, height, text);
    width = std::max(width, 0L);
    height = std::max(height, 0L);
    // Rows are padded to 4 bytes: 13 pixels at 24 bits take 39 bytes, stored in 40.
    const long rowBytes = (bytesPerPixel * width + 3) & ~3L;
    const size_t bytes = size_t(rowBytes) * size_t(height);
    // At least one byte, so a zero-sized text still returns a buffer; the caller owns it and frees
    // it with delete[].
    unsigned char* data = new unsigned char[std::max<size_t>(bytes, 1)];
    // 32-bit rows have no padding, so the fill below reaches every byte.
    if (bytesPerPixel != 4 || bytes == 0)
        std::memset(data, 0, std::max<size_t>(bytes, 1));
    gDrawRectangle(data, width, height, bitDepth, rowBytes, text.fBackgroundColor);
    // 15-bit bitmaps are drawn with the 16-bit routines.
    mDrawTexttoBitmap(text, data, width, height, bitDepth == 15 ? 16 : bitDepth, rowBytes,
                      caretRect);
    return data;
}

tBMPImage* tFontManagerBase::mCreateBMPImage(const tText& text, tTextRect* caretRect)
{
    long width = 0, height = 0;
    // The image is always 32 bits deep.
    unsigned char* pixels = mCreateTextBitmap(text, width, height, 32, caretRect);
    if (!pixels)
        return nullptr;
    auto* image = new tBMPImage(pixels, (unsigned long)width, (unsigned long)height, 32);
    // The image takes the pixel buffer and deletes it on exit, so it must not be freed here.
    image->mSetDeleteFullImageDataOnExit(true);
    image->m32BitImageContainsAlphaMask(true);
    return image;
}
