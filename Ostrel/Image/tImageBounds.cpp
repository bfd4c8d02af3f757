/*
 * mGetNonTransparentBoundingRect decides how visibility is judged from three things: whether a
 * mask counts, whether a key colour is set, and the depth. The result is the whole image, a
 * recursive call on a temporary 8-bit image wrapping the mask, a 32-bit in-pixel alpha scan, or a
 * per-depth worker. Each per-depth worker fills a tImageView and hands a visibility test to
 * scanBounds, which does the search and writes the four outputs. mDrawLine plots every point
 * through mSetPixel, which silently drops points outside the image and does nothing unless the
 * image is 24-bit.
 */
#include "Image/tImage.h"

#include "Image/ImageBuffers.h"
#include "Image/ImageKernels.h"

#include <algorithm>
#include <cstdlib>

// The smallest rectangle of an image holding every visible pixel, and drawing
// of single pixels and lines into 24-bit images.

using namespace ImageKernels;

namespace
{

// Scans from the edges inwards and stops at the first visible pixel of each
// scan: the first row holding one from the top, the first from the bottom,
// then, on the rows between, the columns outside the edges found so far. Rows
// are in memory order.
template <class Visible>
void scanBounds(long width, long height, const Visible& visible, long& x, long& y, long& w, long& h)
{
    // Column of the first visible pixel in the half-open range from..to of one row, or -1 when
    // there is none.
    auto first = [&](long row, long from, long to)
    {
        for (long i = from; i < to; ++i)
            if (visible(uint32_t(i), uint32_t(row)))
                return i;
        return -1L;
    };
    // Same as first, but searches from the right end, so it returns the rightmost visible column.
    auto last = [&](long row, long from, long to)
    {
        for (long i = to - 1; i >= from; --i)
            if (visible(uint32_t(i), uint32_t(row)))
                return i;
        return -1L;
    };
    // An image with no visible pixel leaves all four outputs at 0; callers still report success,
    // so a zero width is how an empty result shows.
    x = y = w = h = 0;
    long top = 0, left = -1;
    for (; top < height; ++top)
        if ((left = first(top, 0, width)) >= 0)
            break;
    if (left < 0)
        return;
    // On the top row nothing left of left is visible, so the right edge is searched only from left
    // onwards.
    long right = last(top, left, width);
    long bottom = top;
    // Searches upward and stops at the first row with a visible pixel, only below top; a single
    // visible row leaves bottom equal to top.
    for (long row = height - 1; row > top; --row)
    {
        const long l = first(row, 0, width);
        if (l < 0)
            continue;
        bottom = row;
        left = std::min(left, l);
        right = std::max(right, last(row, l, width));
        break;
    }
    // Middle rows need testing only outside the edges found so far. Example: left 5, right 20; a
    // middle row is tested at columns 0 to 4 and from 21, and a hit at 2 widens left to 2.
    for (long row = top + 1; row < bottom; ++row)
    {
        if (const long l = first(row, 0, left); l >= 0)
            left = l;
        if (const long r = last(row, right + 1, width); r >= 0)
            right = r;
    }
    x = left;
    y = top;
    // Edges are inclusive: left 2 and right 20 give a width of 19.
    w = right - left + 1;
    h = bottom - top + 1;
}

// What a depth-specific scan reads: pixel rows with their stride, the key colour, and an optional
// one-byte-per-pixel mask with its own stride.
struct tImageView
{
    const unsigned char* pixels;
    size_t rowWidth;
    long width, height;
    uint32_t key;
    const unsigned char* mask; // null: no mask test
    size_t maskRowWidth;
};

template <class D>
bool boundsOfDepth(const tImageView& view, long& x, long& y, long& w, long& h)
{
    // A pixel is visible when its value, read through D, is not the key under D's test; with a
    // mask it also needs a nonzero mask byte.
    auto visibleColor = [&](uint32_t i, uint32_t j)
    { return !D::isKey(D::read(view.pixels + j * view.rowWidth, i), view.key); };
    if (view.mask == nullptr)
        scanBounds(view.width, view.height, visibleColor, x, y, w, h);
    else
        scanBounds(
            view.width, view.height,
            [&](uint32_t i, uint32_t j)
            { return view.mask[j * view.maskRowWidth + i] != 0 && visibleColor(i, j); },
            x, y, w, h);
    return true;
}

} // namespace

bool tImage::mGetNonTransparentBoundingRect(long& x, long& y, long& width, long& height)
{
    // Fails when there are no pixels or gImageBufferBytes reports zero for the height and row
    // width.
    if (gImageBufferBytes(fHeight, mGetRowWidthInBytes()) == 0 || fImageData == nullptr)
        return false;
    // A mask counts only when mHasAlphaMask is true and mUsesPalette is false.
    const bool alpha = mHasAlphaMask() && !mUsesPalette();
    const bool key = fHasTransparentColor;
    // 32-bit pixels carrying their own alpha are judged by that alpha, plus the key colour when
    // one is set.
    if (alpha && fBitDepth == 32 && fContainsAlphaMask)
        return key ? mGetNonTransparentBoundingRectAlpha32Bit(x, y, width, height)
                   : mGetNonTransparentBoundingRectAlphaOnly32Bit(x, y, width, height);
    if (alpha && !key)
    {
        // The mask alone decides: an 8-bit image whose key is 0.
        tImage mask(fAlphaMask, fWidth, fHeight, 8);
        // The temporary image reads rows at the mask's own stride rather than the row width it
        // would otherwise use.
        mask.mSetRowWidthInBytes(fAlphaMaskRowWidth);
        mask.mSetTransparentColor(0ul);
        return mask.mGetNonTransparentBoundingRect(x, y, width, height);
    }
    // Neither alpha nor key: every pixel is visible, so the whole image is the answer without a
    // scan.
    if (!alpha && !key)
    {
        x = y = 0;
        width = fWidth;
        height = fHeight;
        return true;
    }
    using tWorker = bool (tImage::*)(long&, long&, long&, long&);
    // Storage depth picks 8, 24, 32, 4 and 1 bits, while 15 and 16 are told apart by the real
    // depth, since both are stored in 16 bits. Any other depth leaves worker null and the call
    // fails.
    tWorker worker = nullptr;
    if (fBitDepth == 8)
        worker = alpha ? &tImage::mGetNonTransparentBoundingRectAlphaMask8Bit
                       : &tImage::mGetNonTransparentBoundingRect8Bit;
    else if (fRealBitDepth == 15)
        worker = alpha ? &tImage::mGetNonTransparentBoundingRectAlphaMask15Bit
                       : &tImage::mGetNonTransparentBoundingRect15Bit;
    else if (fRealBitDepth == 16)
        worker = alpha ? &tImage::mGetNonTransparentBoundingRectAlphaMask16Bit
                       : &tImage::mGetNonTransparentBoundingRect16Bit;
    else if (fBitDepth == 24)
        worker = alpha ? &tImage::mGetNonTransparentBoundingRectAlphaMask24Bit
                       : &tImage::mGetNonTransparentBoundingRect24Bit;
    else if (fBitDepth == 32)
        worker = alpha ? &tImage::mGetNonTransparentBoundingRectAlphaMask32Bit
                       : &tImage::mGetNonTransparentBoundingRect32Bit;
    else if (fBitDepth == 4)
        worker = alpha ? &tImage::mGetNonTransparentBoundingRectAlphaMask4Bit
                       : &tImage::mGetNonTransparentBoundingRect4Bit;
    else if (fBitDepth == 1)
        worker = alpha ? &tImage::mGetNonTransparentBoundingRectAlphaMask1Bit
                       : &tImage::mGetNonTransparentBoundingRect1Bit;
    if (worker == nullptr)
        return false;
    return (this->*worker)(x, y, width, height);
}

// Each depth gets a plain worker and a masked one; the masked one falls back to the plain one when
// alpha is reported but fAlphaMask is null.
#define Q_BOUNDS_WORKERS(bits, depth)                                                              \
    bool tImage::mGetNonTransparentBoundingRect##bits##Bit(long& x, long& y, long& w, long& h)     \
    {                                                                                              \
        return boundsOfDepth<depth>({fImageData, mGetRowWidthInBytes(), long(fWidth),              \
                                     long(fHeight), fTransparentColor, nullptr, 0},                \
                                    x, y, w, h);                                                   \
    }                                                                                              \
    bool tImage::mGetNonTransparentBoundingRectAlphaMask##bits##Bit(long& x, long& y, long& w,     \
                                                                    long& h)                       \
    {                                                                                              \
        if (fAlphaMask == nullptr)                                                                 \
            return mGetNonTransparentBoundingRect##bits##Bit(x, y, w, h);                          \
        return boundsOfDepth<depth>({fImageData, mGetRowWidthInBytes(), long(fWidth),              \
                                     long(fHeight), fTransparentColor, fAlphaMask,                 \
                                     fAlphaMaskRowWidth},                                          \
                                    x, y, w, h);                                                   \
    }
Q_BOUNDS_WORKERS(1, tDepth1)
Q_BOUNDS_WORKERS(4, tDepth4)
Q_BOUNDS_WORKERS(8, tDepth8)
Q_BOUNDS_WORKERS(15, tDepth15)
Q_BOUNDS_WORKERS(16, tDepth16)
Q_BOUNDS_WORKERS(24, tDepth24)
Q_BOUNDS_WORKERS(32, tDepth32)
#undef Q_BOUNDS_WORKERS

bool tImage::mGetNonTransparentBoundingRectAlpha32Bit(long& x, long& y, long& w, long& h)
{
    const unsigned char* pixels = fImageData;
    const size_t rowWidth = mGetRowWidthInBytes();
    const uint32_t key = fTransparentColor;
    scanBounds(
        long(fWidth), long(fHeight),
        [&](uint32_t i, uint32_t j)
        {
            // The top byte of the loaded value is the alpha; a pixel counts only when it is
            // nonzero and the colour is not the key.
            const uint32_t v = tDepth32::read(pixels + j * rowWidth, i);
            return (v >> 24) != 0 && !tDepth32::isKey(v, key);
        },
        x, y, w, h);
    return true;
}

bool tImage::mGetNonTransparentBoundingRectAlphaOnly32Bit(long& x, long& y, long& w, long& h)
{
    const unsigned char* pixels = fImageData;
    const size_t rowWidth = mGetRowWidthInBytes();
    scanBounds(
        long(fWidth), long(fHeight),
        [&](uint32_t i, uint32_t j) { return pixels[j * rowWidth + size_t(i) * 4 + 3] != 0; }, x, y,
        w, h);
    return true;
}

bool tImage::mSetPixel(long x, long y, unsigned char red, unsigned char green, unsigned char blue)
{
    if (x < 0 || y < 0 || x >= long(fWidth) || y >= long(fHeight) || fBitDepth != 24 ||
        fImageData == nullptr)
        return false;
    // Pixels are 3 bytes in blue, green, red order; e.g. x 2, y 1 with a 32-byte row writes bytes
    // 38 to 40.
    unsigned char* p = fImageData + size_t(y) * mGetRowWidthInBytes() + size_t(x) * 3;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    return true;
}

bool tImage::mDrawLine(long x0, long y0, long x1, long y1, unsigned char red, unsigned char green,
                       unsigned char blue)
{
    // mSetPixel's result is ignored, so points off the image are skipped and mDrawLine reports
    // success even on an image it cannot draw into.
    auto plot = [&](long x, long y) { mSetPixel(x, y, red, green, blue); };
    const long sx = x1 >= x0 ? 1 : -1;
    const long sy = y1 >= y0 ? 1 : -1;
    // Horizontal and vertical lines step one pixel at a time and include both ends; equal end
    // points plot a single pixel.
    if (y0 == y1)
    {
        for (long x = x0;; x += sx)
        {
            plot(x, y0);
            if (x == x1)
                break;
        }
        return true;
    }
    if (x0 == x1)
    {
        for (long y = y0;; y += sy)
        {
            plot(x0, y);
            if (y == y1)
                break;
        }
        return true;
    }
    // Bresenham along the longer axis.
    const long dx = std::labs(x1 - x0), dy = std::labs(y1 - y0);
    long x = x0, y = y0;
    plot(x, y);
    if (dx >= dy)
    {
        // Example, (0,0) to (4,2): dx 4, dy 2, error starts at 0; the steps plot (1,1) with error
        // -4, (2,1) with 0, (3,2) with -4, then (4,2).
        long error = 2 * dy - dx;
        while (x != x1)
        {
            x += sx;
            if (error >= 0)
            {
                y += sy;
                error += 2 * (dy - dx);
            }
            else
            {
                error += 2 * dy;
            }
            plot(x, y);
        }
    }
    else
    {
        long error = 2 * dx - dy;
        while (y != y1)
        {
            y += sy;
            if (error >= 0)
            {
                x += sx;
                error += 2 * (dx - dy);
            }
            else
            {
                error += 2 * dx;
            }
            plot(x, y);
        }
    }
    return true;
}
