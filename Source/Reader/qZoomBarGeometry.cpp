#include "Source/Reader/qZoomBarGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qZoomBarGeometry
{

namespace
{

constexpr double kLowest = double(std::numeric_limits<int32_t>::min());
constexpr double kHighest = double(std::numeric_limits<int32_t>::max());

long Held(double x)
{
    if (std::isnan(x))
        return 0;
    return long(std::clamp(x, kLowest, kHighest));
}

// "Clamped to [low, 1 - low]" as the bar does it: 1 - low when above that,
// else at least low. A view a rounding taller than the image (low past one
// half) stays in the middle instead of flipping between the two bounds.
double ClampFraction(double value, double low)
{
    if (low >= 0.5)
        return 0.5;
    if (value > 1.0 - low)
        return 1.0 - low;
    return std::max(low, value);
}

} // namespace

long mRound(double x)
{
    return Held(std::trunc(x + 0.5));
}

long mWhole(double x)
{
    return Held(std::trunc(x));
}

long mHorizontalFrame(const tUIThickness& border, const tUIThickness& padding)
{
    return long(border.fLeft) + long(border.fRight) + 2 * long(padding.fLeft);
}

long mVerticalFrame(const tUIThickness& border, const tUIThickness& padding)
{
    return long(padding.fTop) + long(padding.fBottom) + long(border.fTop) + long(border.fBottom);
}

long mLargestSide(long maxBar, long backdrop, bool hasImage, long imageSide, long frame)
{
    long largest = maxBar == -1 ? backdrop : maxBar;
    if (hasImage)
        largest = std::min(largest, imageSide + frame);
    return largest;
}

long mBarSide(long wanted, long largest, long minimum)
{
    if (wanted <= largest)
        return std::max(wanted, minimum);
    return largest;
}

tOnScreenSize mOnScreenSize(eZoomMode mode, long largestWidth, long largestHeight, long barWidth,
                            long barHeight, long shownWidth, long shownHeight, long frameWidth,
                            long frameHeight)
{
    tOnScreenSize size;
    long b = std::max(0L, shownWidth);
    long c = std::max(0L, shownHeight);
    long wantedWidth = 0, wantedHeight = 0;
    if (mode == kZoomModePageWidth)
        largestWidth = barWidth;
    if (mode != kZoomModePageWidth && mode != kZoomModePanel)
    {
        barWidth = std::min(barWidth, largestWidth);
        barHeight = std::min(barHeight, largestHeight);
        wantedWidth = b + frameWidth;
        wantedHeight = c + frameHeight;
    }
    else
    {
        // A side of 0 that still does not fit leaves no scale at all (0):
        // nothing is drawn then.
        double across = 1.0, down = 1.0;
        if (largestWidth < b + frameWidth)
        {
            size.scaledToFit = true;
            across = b > 0 ? double(largestWidth - frameWidth) / double(b) : 0.0;
        }
        if (mode == kZoomModePanel && largestHeight < c + frameHeight)
        {
            size.scaledToFit = true;
            down = c > 0 ? double(largestHeight - frameHeight) / double(c) : 0.0;
        }
        size.fitScale = float(std::min(across, down));
        c = mRound(double(size.fitScale) * double(c));
        b = mRound(double(size.fitScale) * double(b));
        size.scaledWidth = b;
        size.scaledHeight = c;
        barWidth = std::max(barWidth, b + frameWidth);
        if (mode == kZoomModePanel)
            barHeight = std::max(barHeight, c + frameHeight);
        barHeight = std::min(barHeight, largestHeight);
        wantedWidth = b + frameWidth;
        wantedHeight = c + frameHeight;
    }
    size.barWidth = std::min(barWidth, wantedWidth);
    size.barHeight = std::min(barHeight, wantedHeight);
    size.contentWidth = size.barWidth - frameWidth;
    size.contentHeight = size.barHeight - frameHeight;
    return size;
}

tRect mFitIntoArea(long areaLeft, long areaTop, long areaWidth, long areaHeight, long width,
                   long height)
{
    double scale = 0.0;
    if (width > 0 && height > 0)
        scale = std::min(double(areaWidth) / double(width), double(areaHeight) / double(height));
    const long fittedWidth = std::min(areaWidth, mWhole(scale * double(width)));
    const long fittedHeight = std::min(areaHeight, mWhole(scale * double(height)));
    const long left = std::max(0L, areaLeft + (areaWidth - fittedWidth) / 2);
    const long top = std::max(0L, areaTop + (areaHeight - fittedHeight) / 2);
    return tRect(left, top, left + fittedWidth, top + fittedHeight);
}

bool mViewToDraw(eZoomMode mode, const tRect& page, long width, long height, long contentWidth,
                 long contentHeight, float fitScale, tView& view)
{
    if (width <= 0 || height <= 0)
        return false;
    const double w = double(width), h = double(height);
    const double spanX = double(std::max(0L, page.right - page.left));
    const double spanY = double(std::max(0L, page.bottom - page.top));
    switch (mode)
    {
    case kZoomModePanel:
        view.centre = tUIPoint(
            page.left + mRound(double(view.visible.left + view.visible.right) / (2 * w) * spanX),
            page.top + mRound(double(view.visible.top + view.visible.bottom) / (2 * h) * spanY));
        return true;
    case kZoomModePageWidth:
    {
        if (!(fitScale > 0.0f) || contentHeight <= 0)
            return false;
        const long rows = mRound(double(contentHeight) / double(fitScale));
        const double half = double(rows) / (2 * h);
        view.scrollStep = float(half / 5);
        view.scrollPosition = float(ClampFraction(double(view.scrollPosition), half));
        const long top = mRound(h * double(view.scrollPosition) - double(rows) / 2);
        view.visible = tRect(0, top, width, top + rows);
        view.centre = tUIPoint((page.left + page.right) / 2, (page.top + page.bottom) / 2);
        return true;
    }
    case kZoomModeMagnifier:
    {
        // Without a span the pointer maps to no image point: the view stays.
        if (spanX <= 0 || spanY <= 0 || contentWidth <= 0 || contentHeight <= 0)
            return false;
        const double tx = double(contentWidth) / (2 * w);
        const double ty = double(contentHeight) / (2 * h);
        const double ux = ClampFraction(double(view.centre.fX - page.left) / spanX, tx);
        const double uy = ClampFraction(double(view.centre.fY - page.top) / spanY, ty);
        view.centre =
            tUIPoint(mWhole(double(page.left) + spanX * ux), mWhole(double(page.top) + spanY * uy));
        const long left = mRound(ux * w - double(contentWidth) / 2);
        const long top = mRound(uy * h - double(contentHeight) / 2);
        view.visible = tRect(left, top, left + contentWidth, top + contentHeight);
        return true;
    }
    default:
        return false;
    }
}

tRect mClampToImage(const tRect& visible, long width, long height)
{
    // Left and top too: a panel of a damaged page can start outside it.
    tRect clamped = visible;
    clamped.left = std::max(0L, clamped.left);
    clamped.top = std::max(0L, clamped.top);
    clamped.right = std::min(clamped.right, width);
    clamped.bottom = std::min(clamped.bottom, height);
    return clamped;
}

namespace
{

void WantedSize(const tRect& visible, long width, long height, long& wantedWidth,
                long& wantedHeight)
{
    wantedWidth = std::min(width, mWidth(visible));
    wantedHeight = std::min(height, mHeight(visible));
}

} // namespace

bool mTextureServes(const tRect& visible, const tRect& textureRect, long width, long height,
                    bool softwareScaled, long contentWidth, long contentHeight, long lastWidth,
                    long lastHeight)
{
    long wantedWidth = 0, wantedHeight = 0;
    WantedSize(visible, width, height, wantedWidth, wantedHeight);
    const auto holds = [&textureRect](long x, long y)
    {
        return textureRect.left <= x && x < textureRect.right && textureRect.top <= y &&
               y < textureRect.bottom;
    };
    return holds(visible.left, visible.top) && holds(visible.right - 1, visible.bottom - 1) &&
           mWidth(textureRect) == wantedWidth && mHeight(textureRect) == wantedHeight &&
           (!softwareScaled || (contentWidth == lastWidth && contentHeight == lastHeight));
}

tRect mTextureRectFor(const tRect& visible, long width, long height)
{
    long wantedWidth = 0, wantedHeight = 0;
    WantedSize(visible, width, height, wantedWidth, wantedHeight);
    long left = visible.left + (mWidth(visible) - wantedWidth) / 2;
    long top = visible.top + (mHeight(visible) - wantedHeight) / 2;
    left = std::max(0L, std::min(left, width - wantedWidth));
    top = std::max(0L, std::min(top, height - wantedHeight));
    return tRect(left, top, left + wantedWidth, top + wantedHeight);
}

tUIPoint mBarPosition(eZoomMode mode, const tUIPoint& centre, long barWidth, long barHeight,
                      long backdropWidth, long backdropHeight)
{
    long left = 0, top = 0;
    if (mode == kZoomModePageWidth)
    {
        left = (backdropWidth - barWidth) / 2;
        top = (backdropHeight - barHeight) / 2;
    }
    else
    {
        left = mRound(double(centre.fX) - double(barWidth) / 2);
        top = mRound(double(centre.fY) - double(barHeight) / 2);
    }
    left = std::max(0L, std::min(left, backdropWidth - barWidth));
    top = std::max(0L, std::min(top, backdropHeight - barHeight));
    return tUIPoint(left, top);
}

tRect mPanelStep(const tRect& start, const tRect& target, double t, double d, bool& done)
{
    done = !(d > 0) || !(t >= 0) || t > d;
    if (done)
        return target;
    const double f = std::pow(t / d, 0.25);
    const auto edge = [f](long to, long from)
    { return mWhole(double(to) * f + double(from) * (1 - f)); };
    return tRect(edge(target.left, start.left), edge(target.top, start.top),
                 edge(target.right, start.right), edge(target.bottom, start.bottom));
}

bool mContentToImage(long x, long y, long contentWidth, long contentHeight, const tRect& visible,
                     long& imageX, long& imageY)
{
    if (contentWidth <= 0 || contentHeight <= 0 || x < 0 || y < 0 || x >= contentWidth ||
        y >= contentHeight)
        return false;
    imageX = visible.left +
             mWhole(double(std::max(0L, mWidth(visible))) * double(x) / double(contentWidth));
    imageY = visible.top +
             mWhole(double(std::max(0L, mHeight(visible))) * double(y) / double(contentHeight));
    return true;
}

long mResizeSide(eResizeEffect effect, long mouseIncrement, long barIncrement, long position,
                 long& anchor, long startSide, long currentSide)
{
    if (effect != kResizeEffectIncrement || mouseIncrement <= 0)
        return startSide + (position - anchor);
    // The pointer has to have moved: with an increment of 1 every move would
    // otherwise step, a pointer that stands still shrinking the bar.
    const long moved = std::labs(position - anchor);
    if (moved == 0 || (moved % mouseIncrement) + 1 != mouseIncrement)
        return currentSide;
    const long side = position > anchor ? currentSide + barIncrement : currentSide - barIncrement;
    anchor = position;
    return side;
}

} // namespace qZoomBarGeometry
