#pragma once

#include "DrawText/tText.h"
#include "DrawText/tTextRect.h"
#include "DrawText/tTextSelectionRect.h"
#include "UserInterface/Core/tUIPoint.h"

#include <set>
#include <vector>

class tBMPImage;
class tFontManagerBase;

// The published font manager: set by every constructor, cleared by the
// destructor of the manager it points to.
extern tFontManagerBase* theFontManager;
// Inner radius, in pixels, of the arc a curved line is bent along.
extern const long kCurveTextConst;

// The text engine: every layout question about a rich-text document, answered
// from one measuring primitive that a rasteriser supplies
// (mGetRenderedStringRect), and drawing through mDrawTexttoBitmap.
//
// Coordinates are bitmap pixels, x to the right and y downwards; a line's height
// is measured from its top.
class tFontManagerBase
{
public:
    tFontManagerBase();
    tFontManagerBase(const tFontManagerBase&) = delete;
    tFontManagerBase& operator=(const tFontManagerBase&) = delete;

    // Bends the curved lines of a drawn bitmap; lineRects holds left, right, top
    // and bottom of each line's band.
    virtual void mCurveText(unsigned char* data, long width, long height, long bitDepth,
                            long rowBytes, const std::vector<long>& lineRects, const tText& text);
    virtual void mCurveTextLine(const tText& text, unsigned char* data, long width, long height,
                                long left, long right, long top, long bottom, long bitDepth,
                                long rowBytes);
    virtual long mCalculateShadowOffset(double pointSize);
    virtual long mGetCurvedShift(long x, long width, long height, const tTextLine& line);
    virtual std::vector<tTextSelectionRect> mGetTextSelectionBoxes(long x, long y,
                                                                   const tText& text, long line,
                                                                   long lineAscent,
                                                                   tTextRect* caretRect);
    virtual void mWrapLine(long width, std::vector<long>& forcedBreaks, tText& text, long line);
    virtual ~tFontManagerBase();
    virtual void mSetMaxPointSizeToFit(long width, long height, tText& text, double minSize,
                                       double maxSize);
    virtual void mShrinkPointSizeToFit(long width, long height, tText& text, double minSize);
    virtual std::set<tString>& mGetAvailableFonts();
    virtual bool mLoadFont(const tString& path, bool unused);
    virtual bool mLoadFont(const unsigned char* data, unsigned long size);
    virtual bool mLoadFontAs(const tString& path, const tString& name, bool unused);
    virtual bool mLoadFontAs(const unsigned char* data, unsigned long size, const tString& name);
    virtual void mUnloadFont(const tString& name, bool glyphsOnly);
    virtual void mUnloadAllFonts(bool glyphsOnly);
    // Returns the deepest point reached by a curved line (0 without one).
    virtual long mGetRegionThatWillFitText(long& width, long& height, const tText& text);
    // Measures the first count characters (-1: all) of a run's displayed text:
    // {kerning offset before the first character, 0, advance rounded up, line
    // height}, with the ink's overhangs and the ascent. previousChar is the
    // character before the run for kerning, or 0. With maxWidth and fitCount it
    // also tells how many leading characters stay within maxWidth.
    virtual tTextRect mGetRenderedStringRect(long& leftOverhang, long& rightOverhang, long& ascent,
                                             const tTextString& run, long count,
                                             unsigned short previousChar, long* maxWidth,
                                             long* fitCount) = 0;
    virtual void mGetCurvedLineSize(long& width, long& height, const tText& text, long line);
    virtual void mGetUncurvedLineSize(long& width, long& height, long& ascent, const tText& text,
                                      long line, long count = -1);
    virtual void mWrapText(long width, std::vector<long>& forcedBreaks, const tText& source,
                           tText& target);
    virtual long mNumCharsThatWillFit(long width, const tTextLine& line);
    virtual bool mDrawTexttoBitmap(const tText& text, unsigned char* data, long width, long height,
                                   long bitDepth, long rowBytes, tTextRect* caretRect) = 0;
    virtual long mCalcLineCharPos(long boxWidth, long boxHeight, long x, long y, const tText& text,
                                  const tUIPoint& point, long line);

    // A new pixel buffer (owned by the caller, new[]) of the document's region,
    // filled with its background and drawn; null for depths other than 15, 16, 24
    // and 32.
    unsigned char* mCreateTextBitmap(const tText& text, long& width, long& height, long bitDepth,
                                     tTextRect* caretRect);
    // The 32-bit text bitmap as a new image owned by the caller, which owns the
    // pixels and carries alpha in their fourth byte.
    tBMPImage* mCreateBMPImage(const tText& text, tTextRect* caretRect);

    // The character before run k of a line for kerning, or 0.
    static unsigned short mPreviousCharacter(const tTextString* before, const tTextString& run);
    // Width and height a curved line of the given flat size takes.
    static void mCurvedSize(long& width, long& height);

protected:
    // mNumCharsThatWillFit with the last run counted as the line's last (its
    // right overhang and shadow count) only when lastRunEndsLine.
    long mCountCharsThatFit(long width, const tTextLine& line, bool lastRunEndsLine);
    // The break of mWrapLine once the fitting count n is known.
    void mBreakLine(long n, std::vector<long>& forcedBreaks, tText& text, long line,
                    long positionOffset, tTextSelectionRange& selection);

private:
    void mStepPointSizesDown(tText& text, double minSize, bool& allAtMinimum);

    std::set<tString> fAvailableFonts;
};
