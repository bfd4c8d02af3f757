/*
 * Shows part of a source image in a content control inside a bar placed over a backdrop, either at
 * full size or scaled. Each draw runs four steps in a fixed order. First come the bar and content
 * sizes and the fit scale. From these come the visible part of the image, the centre and the
 * scroll position. Then a texture covering that part is reused or rebuilt, either in hardware from
 * the source pixels or in software as a scaled copy, and last the bar is placed around the centre.
 * The members visibleRect, textureRect, contentWidth, contentHeight, fitScale and softwareScaled
 * carry state between these steps and between draws, while frame updates drive the panel move and
 * a device change rebuilds the texture.
 */
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/ImageBuffers.h"
#include "Source/Reader/qZoomBarGeometry.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>
#include <cstring>

using qZoomBarGeometry::mHeight;
using qZoomBarGeometry::mWidth;

namespace
{

// The source as the drawing steps see it: null without pixels to show.
tImage* Drawable(const tAutoPtr<tImage>& image)
{
    tImage* source = image.mGetPtr();
    // An image with no pixel buffer or a zero side counts as absent, so every caller's early
    // return also covers an empty image.
    if (source == nullptr || source->mGetWidth() == 0 || source->mGetHeight() == 0 ||
        source->mGetFullImage() == nullptr)
        return nullptr;
    return source;
}

// A texture that holds no pixels was refused by the graphics interface.
bool Uploaded(const tUIBitmapData* texture)
{
    // A null result and a texture with a zero side are treated alike: either makes the callers
    // drop that texture.
    return texture != nullptr && texture->mGetWidth() > 0 && texture->mGetHeight() > 0;
}

} // namespace

void tZoomBar::mPerformDraw()
{
    // A collapsed bar draws when it is shown; until then its backdrop has no
    // size to measure against.
    if (mGetVisibility() != kVisibilityVisible)
        return;
    // The order matters: mDetermineRectToDraw reads the content size and fit scale set here, the
    // texture step reads the visible rect it sets, and placing the bar reads the bar size and the
    // centre.
    mDetermineOnScreenSize();
    mDetermineRectToDraw();
    mMakeSureTextureIsSetupRight();
    mPositionZoomBarCorrectly();
}

void tZoomBar::mDetermineOnScreenSize()
{
    // The outputs are reset before the early return, so with no image or bar the later steps see a
    // zero content size and hide the content; scaledWidth and scaledHeight keep their old values.
    scaledToFit = false;
    fitScale = 1.0f;
    contentWidth = 0;
    contentHeight = 0;
    tImage* image = Drawable(sourceImage);
    if (image == nullptr || fBar == nullptr)
        return;
    // In panel mode only the visible part is fitted into the bar, so that part is measured; the
    // other modes measure the whole image.
    const bool panel = zoomMode == kZoomModePanel;
    const long shownWidth = panel ? mWidth(visibleRect) : long(image->mGetWidth());
    const long shownHeight = panel ? mHeight(visibleRect) : long(image->mGetHeight());
    const qZoomBarGeometry::tOnScreenSize size = qZoomBarGeometry::mOnScreenSize(
        zoomMode, mGetLargestBarWidth(), mGetLargestBarHeight(), long(fBar->mGetWidth()),
        long(fBar->mGetHeight()), shownWidth, shownHeight, mGetHorizontalFrame(),
        mGetVerticalFrame());
    // Negative sides are raised to 0 before the unsigned conversion, which would otherwise turn
    // them into huge sizes.
    fBar->mSetSize(static_cast<unsigned long>(std::max(0L, size.barWidth)),
                   static_cast<unsigned long>(std::max(0L, size.barHeight)));
    scaledToFit = size.scaledToFit;
    fitScale = size.fitScale;
    scaledWidth = size.scaledWidth;
    scaledHeight = size.scaledHeight;
    contentWidth = size.contentWidth;
    contentHeight = size.contentHeight;
}

rect2D<long> tZoomBar::mGetUnzoomedPageRect() const
{
    rect2D<long> rect;
    // A callback that returns true supplies the page rect itself; otherwise the image is fitted at
    // the smaller side ratio and centred in the backdrop's client area, e.g. 1000 x 1600 into 1000
    // x 800 gives 250,0-750,800.
    if (imageRectCallback != nullptr && imageRectCallback(imageRectUserData, rect))
        return rect;
    tImage* image = sourceImage.mGetPtr();
    if (fBackdrop == nullptr || image == nullptr)
        return rect2D<long>();
    tUIRect area;
    fBackdrop->mGetClientArea(
        tUIRect(0, 0, fBackdrop->mGetActualWidth(true), fBackdrop->mGetActualHeight(true)), area);
    return qZoomBarGeometry::mFitIntoArea(area.fLeft, area.fTop, area.fWidth, area.fHeight,
                                          long(image->mGetWidth()), long(image->mGetHeight()));
}

void tZoomBar::mDetermineRectToDraw()
{
    tImage* image = Drawable(sourceImage);
    // A backdrop of height 0 gives nothing to measure the page against, so the view is left as it
    // was.
    if (fBackdrop == nullptr || fBackdrop->mGetActualHeight(true) == 0 || image == nullptr)
        return;
    // The view is worked on as a copy and written back only when mViewToDraw succeeds; when it
    // fails (no content area, a scale of 0 or below, an empty image, no mode), the visible rect,
    // centre and scroll state keep their last values.
    qZoomBarGeometry::tView view;
    view.visible = visibleRect;
    view.centre = centre;
    view.scrollPosition = scrollPosition;
    view.scrollStep = scrollStep;
    if (!qZoomBarGeometry::mViewToDraw(zoomMode, mGetUnzoomedPageRect(), long(image->mGetWidth()),
                                       long(image->mGetHeight()), contentWidth, contentHeight,
                                       fitScale, view))
        return;
    visibleRect = view.visible;
    centre = view.centre;
    scrollPosition = view.scrollPosition;
    scrollStep = view.scrollStep;
}

void tZoomBar::mMakeSureTextureIsSetupRight()
{
    tImage* image = Drawable(sourceImage);
    if (image == nullptr || fContentContainer == nullptr || fContent == nullptr)
        return;
    const long width = long(image->mGetWidth()), height = long(image->mGetHeight());
    // Clamping first keeps the texture rect and subregion inside the image, e.g. -5,-6-2100,3100
    // on a 2000 x 3000 image becomes 0,0-2000,3000.
    visibleRect = qZoomBarGeometry::mClampToImage(visibleRect, width, height);
    // Nothing to show at a size: the texture stays for the next drawing.
    if (contentWidth <= 0 || contentHeight <= 0 || mWidth(visibleRect) <= 0 ||
        mHeight(visibleRect) <= 0 || !(fitScale > 0.0f))
    {
        fContent->mSetVisibility(kVisibilityHidden);
        return;
    }
    // A texture is kept only when it was made for exactly this visible part and, if it was scaled
    // in software, for the current content size as well; a move of one pixel forces a rebuild.
    if (!Uploaded(texture) || !qZoomBarGeometry::mTextureServes(
                                  visibleRect, textureRect, width, height, softwareScaled,
                                  contentWidth, contentHeight, lastScaledWidth, lastScaledHeight))
    {
        textureRect = qZoomBarGeometry::mTextureRectFor(visibleRect, width, height);
        // Hardware upload is the default, also when no preferences exist; the HardwareZoom
        // preference can turn it off, and a failed hardware upload falls back to the software
        // copy.
        const bool hardware =
            gUserPrefs == nullptr || gUserPrefs->mGetPrefsITruth(tString("HardwareZoom"), true);
        if (!hardware || !mMakeHardwareTexture())
            mMakeSoftwareTexture();
    }

    // The control is set up again on every draw, not only after a rebuild, because the content
    // size and visible part can change while the texture stays.
    fContent->mSetImage(texture, false);
    fContent->mSetVisibility(kVisibilityVisible);
    fContent->mSetHorizontalAlignment(kHorzAlignmentLeft);
    fContent->mSetVerticalAlignment(kVertAlignmentTop);
    fContent->mSetClippingEnabled(true);
    fContent->mSetStretchMode(kStretchModeSubregionFillNormal);
    fContent->mSetLeft(0);
    fContent->mSetTop(0);
    fContent->mSetSize(static_cast<unsigned long>(contentWidth),
                       static_cast<unsigned long>(contentHeight));
    // A software texture already holds the visible part at content size, so all of it is shown; a
    // hardware texture holds source pixels for textureRect, so the subregion picks out the visible
    // part and the stretch mode scales it to the content size.
    if (softwareScaled)
    {
        fContent->mSetSubregionLeft(0);
        fContent->mSetSubregionTop(0);
        fContent->mSetSubregionWidth(texture != nullptr ? texture->mGetWidth() : 0);
        fContent->mSetSubregionHeight(texture != nullptr ? texture->mGetHeight() : 0);
    }
    else
    {
        fContent->mSetSubregionLeft(
            static_cast<unsigned long>(visibleRect.left - textureRect.left));
        fContent->mSetSubregionTop(static_cast<unsigned long>(visibleRect.top - textureRect.top));
        fContent->mSetSubregionWidth(static_cast<unsigned long>(mWidth(visibleRect)));
        fContent->mSetSubregionHeight(static_cast<unsigned long>(mHeight(visibleRect)));
    }
}

void tZoomBar::mViewOfTextureRect(tImage& view)
{
    // The view points into the source's pixels without copying them and keeps the source's row
    // stride, so each of its rows starts where that row starts in the source; callers have checked
    // the source with Drawable first.
    tImage* source = sourceImage.mGetPtr();
    const unsigned long rowBytes = source->mGetRowWidthInBytes();
    const unsigned long pixelBytes = source->mGetBytesPerPixel();
    // Rows counted from the top in a top-down image, from the bottom in a
    // bottom-up one, whose view is bottom-up as well.
    const long firstRow =
        source->mGetTopDown() ? textureRect.top : long(source->mGetHeight()) - textureRect.bottom;
    view.mSetBitDepth(source->mGetBitDepth());
    view.mSetBitDepthOfRealDataOnly(source->mGetBitDepthOfRealDataOnly());
    view.mSetWidth(static_cast<unsigned long>(mWidth(textureRect)));
    view.mSetHeight(static_cast<unsigned long>(mHeight(textureRect)));
    view.mSetRowWidthInBytes(rowBytes);
    view.mSetTopDown(source->mGetTopDown());
    if (source->mGetBitDepth() == 32)
        view.m32BitImageContainsAlphaMask(source->m32BitImageContainsAlphaMask());
    // The start skips firstRow whole rows and textureRect.left pixels; for a 3000-row bottom-up
    // image and rows 200 to 630, it starts 2370 rows in, where image row 629 is stored.
    view.mSetFullImage(source->mGetFullImage() + static_cast<unsigned long>(firstRow) * rowBytes +
                       static_cast<unsigned long>(textureRect.left) * pixelBytes);
    // The view owns no pixels, so destroying it leaves the source buffer alone.
    view.mSetDeleteFullImageDataOnExit(false);
}

bool tZoomBar::mMakeHardwareTexture()
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr)
        return false;
    tImage view;
    mViewOfTextureRect(view);
    // The content control drops its reference first, as in mDeleteTexture, before the old texture
    // is passed to mSetTexture.
    fContent->mSetImage(nullptr, false);
    tUIBitmapData* made = graphics->mSetTexture(&view, texture, true);
    // After the call only the returned texture is kept, so a failed upload leaves texture null and
    // the caller falls back to software.
    texture = nullptr;
    if (!Uploaded(made))
    {
        delete made;
        return false;
    }
    texture = made;
    // softwareScaled false tells mTextureServes and the subregion setup that this texture holds
    // unscaled source pixels for textureRect.
    softwareScaled = false;
    return true;
}

void tZoomBar::mMakeSoftwareTexture()
{
    mDeleteTexture();
    // These fields are set before any step can fail; lastScaledWidth and lastScaledHeight record
    // the size the copy is scaled to, which mTextureServes compares with the next content size.
    textureRect = visibleRect;
    softwareScaled = true;
    lastScaledWidth = contentWidth;
    lastScaledHeight = contentHeight;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr)
        return;
    tImage view;
    mViewOfTextureRect(view);
    // The view's rows, packed into pixels of the copy's own, are scaled in place.
    const unsigned long width = view.mGetWidth(), height = view.mGetHeight();
    const unsigned long depth = view.mGetBitDepth();
    const unsigned long rowBytes = gImageRowBytes(width, depth);
    unsigned char* pixels = gNewImageBuffer(height, rowBytes);
    if (pixels == nullptr)
        return;
    // Only width times bytes per pixel are copied per row, because the source stride and the
    // packed stride can differ.
    const unsigned long pixelBytes = width * view.mGetBytesPerPixel();
    for (unsigned long row = 0; row < height; ++row)
        std::memcpy(pixels + row * rowBytes,
                    view.mGetFullImage() + row * view.mGetRowWidthInBytes(), pixelBytes);
    tImage copy;
    copy.mSetBitDepth(depth);
    copy.mSetBitDepthOfRealDataOnly(view.mGetBitDepthOfRealDataOnly());
    copy.mSetWidth(width);
    copy.mSetHeight(height);
    copy.mSetRowWidthInBytes(rowBytes);
    copy.mSetTopDown(view.mGetTopDown());
    if (depth == 32)
        copy.m32BitImageContainsAlphaMask(view.m32BitImageContainsAlphaMask());
    copy.mSetFullImage(pixels);
    // The copy owns the new buffer and deletes it when it goes out of scope, after the texture has
    // been made from it.
    copy.mSetDeleteFullImageDataOnExit(true);
    // Stretching to the content size lets the texture show one to one in the control; if
    // stretching fails, texture stays null and the next draw tries again.
    if (!copy.mStretchImage(contentWidth, contentHeight, 0))
        return;
    tUIBitmapData* made = graphics->mCreateTexture(&copy, true);
    if (!Uploaded(made))
    {
        delete made;
        return;
    }
    texture = made;
}

void tZoomBar::mDeleteTexture()
{
    // The control is detached before the delete so it never refers to a freed texture.
    if (fContent != nullptr)
        fContent->mSetImage(nullptr, false);
    delete texture;
    texture = nullptr;
}

void tZoomBar::mPositionZoomBarCorrectly()
{
    if (fBar == nullptr || fBackdrop == nullptr)
        return;
    // The magnifier centres the bar on centre and keeps it inside the backdrop, page width centres
    // it in the backdrop, and the panel centres it on centre.
    const tUIPoint corner = qZoomBarGeometry::mBarPosition(
        zoomMode, centre, long(fBar->mGetWidth()), long(fBar->mGetHeight()),
        fBackdrop->mGetActualWidth(true), fBackdrop->mGetActualHeight(true));
    fBar->mSetLeft(corner.fX);
    fBar->mSetTop(corner.fY);
}

// The panel move

void tZoomBar::mOnUpdate(double now)
{
    tUIControl::mOnUpdate(now);
    if (!animating)
        return;
    // Time comes from the main loop's current frame when a main loop exists, and from now
    // otherwise.
    const double time = gMainTime != nullptr ? gMainTime->mGetCurrentFrameTime() : now;
    const double duration =
        gUserPrefs != nullptr
            ? gUserPrefs->mGetPrefsDouble(tString("PanelZoomAnimateTime"), kDefaultPanelAnimateTime)
            : kDefaultPanelAnimateTime;
    bool done = true;
    rect2D<long> next = animTargetRect;
    // Outside panel mode the move ends on the target at once. In panel mode mPanelStep eases
    // toward the target and reports done when the elapsed time passes the duration or is negative,
    // or when the duration is not positive.
    if (zoomMode == kZoomModePanel)
        next = qZoomBarGeometry::mPanelStep(animStartRect, animTargetRect, time - animStartTime,
                                            duration, done);
    // The old rect is compared before it is replaced, so a redraw is asked for only when the
    // visible part moved.
    const bool changed = !(next == visibleRect);
    visibleRect = next;
    if (done)
        mStopAnimating();
    if (changed)
        mRedraw();
}

void tZoomBar::mDeviceChanged()
{
    // Emptying textureRect, deleting the texture and clearing softwareScaled make the check that
    // follows build a new texture at once.
    textureRect = rect2D<long>();
    mDeleteTexture();
    softwareScaled = false;
    mMakeSureTextureIsSetupRight();
    mInvalidateRendering();
    tUIControl::mDeviceChanged();
}
