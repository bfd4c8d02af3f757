#pragma once

// The zoom bar's arithmetic, apart from the control: sizes, the part of the
// source image shown, the texture's part, the bar's place, the panel move,
// clicks and resizing steps. Rectangles are left, top, right, bottom with
// right and bottom outside. Every division by a size that can be zero is
// guarded, and no NaN or infinite float reaches an integer.

#include "MathAndNumbers/rect2D.h"
#include "Source/Reader/eResizeEffect.h"
#include "Source/Reader/eZoomMode.h"
#include "UserInterface/Core/tUIPoint.h"
#include "UserInterface/Core/tUIThickness.h"

namespace qZoomBarGeometry
{

using tRect = rect2D<long>;

// x + 0.5 with the fraction cut off; 0 for NaN, held within 32 bits.
long mRound(double x);
// The fraction cut off (as int() does), with the same guards.
long mWhole(double x);

inline long mWidth(const tRect& rect)
{
    return rect.right - rect.left;
}
inline long mHeight(const tRect& rect)
{
    return rect.bottom - rect.top;
}

// The bar's frame: horizontally both borders and twice the left padding,
// vertically both paddings and both borders.
long mHorizontalFrame(const tUIThickness& border, const tUIThickness& padding);
long mVerticalFrame(const tUIThickness& border, const tUIThickness& padding);

// The largest bar side: maxBar (the backdrop's side when -1), with an image
// at most its side plus the frame.
long mLargestSide(long maxBar, long backdrop, bool hasImage, long imageSide, long frame);
// The side a wanted one gets: itself up to the largest (at least the
// minimum), else the largest.
long mBarSide(long wanted, long largest, long minimum);

// The bar's size on screen for one drawing and what the content area gets.
struct tOnScreenSize
{
    long barWidth = 0;
    long barHeight = 0;
    bool scaledToFit = false;
    float fitScale = 1.0f;
    long scaledWidth = 0;
    long scaledHeight = 0;
    long contentWidth = 0;
    long contentHeight = 0;
};
// largest: the largest sides; bar: the bar's size now; shown: the size of
// what is shown (the panel in the panel mode, else the image), negative
// sides counting as 0; frame: the two frames.
tOnScreenSize mOnScreenSize(eZoomMode mode, long largestWidth, long largestHeight, long barWidth,
                            long barHeight, long shownWidth, long shownHeight, long frameWidth,
                            long frameHeight);

// An image of width by height fitted into the area, centred, left and top at
// least 0; a side of 0 gives a scale of 0.
tRect mFitIntoArea(long areaLeft, long areaTop, long areaWidth, long areaHeight, long width,
                   long height);

// What one drawing shows: the part of the source image, the bar's centre in
// the zoom bar's coordinates, and the page-width mode's scroll state.
struct tView
{
    tRect visible;
    tUIPoint centre;
    float scrollPosition = 0.0f;
    float scrollStep = 0.0f;
};
// The view for an image of width by height whose unzoomed pages lie at page
// (zoom bar coordinates). False, and view unchanged, when there is nothing
// to show: no image, a page span of 0 in the magnifier, or a content area or
// fit scale that cannot show a row.
bool mViewToDraw(eZoomMode mode, const tRect& page, long width, long height, long contentWidth,
                 long contentHeight, float fitScale, tView& view);

// The visible part kept inside an image of width by height.
tRect mClampToImage(const tRect& visible, long width, long height);
// Whether a texture holding textureRect serves visible: visible lies inside
// it, it has the wanted size (the visible size within the image), and a
// texture scaled in software was scaled to the content size asked now.
bool mTextureServes(const tRect& visible, const tRect& textureRect, long width, long height,
                    bool softwareScaled, long contentWidth, long contentHeight, long lastWidth,
                    long lastHeight);
// The part a new texture holds: the visible part's wanted size, moved inside
// the image.
tRect mTextureRectFor(const tRect& visible, long width, long height);

// The bar's top-left corner in the backdrop: centred in the page-width mode,
// else around centre; kept inside the backdrop (0 when it does not fit).
tUIPoint mBarPosition(eZoomMode mode, const tUIPoint& centre, long barWidth, long barHeight,
                      long backdropWidth, long backdropHeight);

// The panel move after t of d seconds: f = (t / d) to the power 1/4 between
// start and target; done (and the target) when t is outside [0, d] or d is
// not above 0.
tRect mPanelStep(const tRect& start, const tRect& target, double t, double d, bool& done);

// A point (x, y) of the content area in source pixels; false outside the
// content or without a content area.
bool mContentToImage(long x, long y, long contentWidth, long contentHeight, const tRect& visible,
                     long& imageX, long& imageY);

// One side of a resize by mouse: the new side for the pointer at position.
// "Smooth" follows the pointer from the anchor; "Increment" (with a positive
// mouse increment) moves by barIncrement whenever the pointer has moved a
// mouse increment less one, or a multiple more, from the anchor, which then
// moves to the pointer. An increment of 0 or below resizes as "Smooth".
long mResizeSide(eResizeEffect effect, long mouseIncrement, long barIncrement, long position,
                 long& anchor, long startSide, long currentSide);

} // namespace qZoomBarGeometry
