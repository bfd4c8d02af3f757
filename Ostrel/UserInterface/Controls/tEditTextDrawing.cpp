// How an edit text is drawn: the whole text rendered once into an image, the
// window of it that keeps the caret in view turned into the texture.

#include "DrawText/tFontManagerBase.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/tImage.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

// Yields null when there is no UI manager or no graphics interface, and each drawing and measuring
// path here returns early or falls back on that null.
tFontManagerBase* tEditText::mGetFontManager() const
{
    if (tUIManager::mGetUIManager() == nullptr)
        return nullptr;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    return graphics != nullptr ? graphics->mGetFontManager() : nullptr;
}

long tEditText::mConvertDrawnToTextCursorPosition(long drawn) const
{
    // Each soft-break position below drawn is a character that exists only in the drawn text, so
    // it is subtracted. With breaks at 5 and 12, drawn 14 gives 2 and so content position 12.
    const long before = long(std::count_if(fSoftBreaks.begin(), fSoftBreaks.end(),
                                           [drawn](long at) { return at < drawn; }));
    return drawn - before;
}

// Runs the wrap only while a UI manager and a graphics interface exist; without them fDrawn and
// fSoftBreaks keep whatever the last call left.
void tEditText::mCalculateDrawnText() const
{
    if (tUIManager::mGetUIManager() == nullptr || tUIManager::mGetGraphicsInterface() == nullptr)
        return;
    tFontManagerBase* fonts = mGetFontManager();
    if (fWordWrap && fonts != nullptr)
    {
        const tUIThickness border = mGetBorderThickness();
        const tUIThickness padding = mGetPadding();
        // The inner width less one more pixel, never below 1 so wrapping never gets a zero or
        // negative width. With width 100, borders 1 and padding 4 on each side, it wraps at 89.
        const long width =
            std::max(1L, mGetActualWidth(false) - long(border.fLeft) - long(padding.fLeft) -
                             long(border.fRight) - long(padding.fRight) - 1);
        if (fTextHidden)
        {
            // The hidden characters are wrapped, so line breaks fall where the masked glyphs need
            // them rather than where the real text would.
            tText masked(fContent);
            masked.mReplaceAllCharacters(fHiddenCharacter);
            fonts->mWrapText(width, fSoftBreaks, masked, fDrawn);
        }
        else
            fonts->mWrapText(width, fSoftBreaks, fContent, fDrawn);
    }
    else
    {
        // Without wrapping, drawn and content positions match one for one, because no soft breaks
        // are left.
        fSoftBreaks.clear();
        fDrawn = fContent;
        if (fTextHidden)
            fDrawn.mReplaceAllCharacters(fHiddenCharacter);
    }
    // While unfocused, such a field draws neither selection nor caret; only the drawn copy is
    // changed, and fContent keeps its selection.
    if (fSelectAllOnFocus && !mHasFocus())
    {
        fDrawn.fSelection = tTextSelectionRange(0, 0);
        fDrawn.mShowCursor(false);
    }
}

void tEditText::mChooseWindow(long inner, long image, long caretStart, long caretEnd, long& start,
                              long& end)
{
    image = std::max(image, 0L);
    if (inner <= 0)
    {
        start = end = 0;
        return;
    }
    if (inner >= image)
    {
        start = 0;
        end = image;
        return;
    }
    bool placed = false;
    // The stored span is kept only if it is exactly inner wide; any other width means the field
    // was resized, so the span is realigned on the caret's far edge.
    if (std::max(end - start, 0L) == inner)
    {
        // The caret begins left of the span, so the span starts at the caret. With inner 50, a
        // span of [40, 90) and caret [30, 32), the result is [30, 80).
        if (caretStart < start && end > caretEnd)
        {
            start = caretStart;
            end = caretStart + inner;
            placed = true;
        }
        else if (caretStart >= start && caretEnd <= end)
            placed = true;
    }
    if (!placed)
    {
        // The span ends at the caret's far edge. With inner 50 and caret [120, 122), it becomes
        // [72, 122) before clamping.
        start = caretEnd - inner;
        end = caretEnd;
    }
    // Shifted back inside the image with its width kept. With caretEnd 10 and inner 50, start is
    // -40, so it becomes [0, 50).
    if (start < 0)
    {
        start = 0;
        end = inner;
    }
    else if (end > image)
    {
        start = image - inner;
        end = image;
    }
}

void tEditText::mBuildTexture() const
{
    tFontManagerBase* fonts = mGetFontManager();
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (fonts == nullptr || graphics == nullptr)
        return;
    mCalculateDrawnText();
    tTextRect caret;
    std::unique_ptr<tBMPImage> image;
    try
    {
        // An allocation failure while rendering takes the same path as a null image below.
        image.reset(fonts->mCreateBMPImage(fDrawn, &caret));
    }
    catch (const std::bad_alloc&)
    {
        image.reset();
    }
    if (!image || image->mGetFullImage() == nullptr)
    {
        // Nothing to show, but the field stays usable.
        std::fprintf(stderr, "[Ostrel] The text of an edit field could not be drawn.\n");
        // fTexture stays unset here, so each later mGetCurrentTexture call tries the build again.
        fImageWidth = fImageHeight = 0;
        fViewLeft = fViewTop = fViewRight = fViewBottom = 0;
        fDrawnWidth = fDrawnHeight = 0;
        return;
    }
    fImageWidth = long(image->mGetWidth());
    fImageHeight = long(image->mGetHeight());

    const tUIThickness border = mGetBorderThickness();
    const tUIThickness padding = mGetPadding();
    const long innerWidth = mGetActualWidth(false) - long(border.fLeft) - long(border.fRight) -
                            long(padding.fLeft) - long(padding.fRight);
    const long innerHeight = mGetActualHeight(false) - long(border.fTop) - long(border.fBottom) -
                             long(padding.fTop) - long(padding.fBottom);
    // fViewLeft/Right and fViewTop/Bottom go in as the previous window, so the scroll position
    // survives rebuilds while the caret stays visible.
    mChooseWindow(innerWidth, fImageWidth, caret.fLeft, caret.fRight, fViewLeft, fViewRight);
    mChooseWindow(innerHeight, fImageHeight, caret.fTop, caret.fBottom, fViewTop, fViewBottom);
    // From the window just chosen: the stored one is empty on the first build.
    const long caretHeight = caret.fBottom - caret.fTop;
    // The page size is set only while it is below 1, as the number of caret-high lines the view
    // holds. A 100-pixel view with a 20-pixel caret gives 5.
    if (fPageSize < 1 && caretHeight >= 1)
        fPageSize = std::max(1L, std::max(fViewBottom - fViewTop, 0L) / caretHeight);

    const long width = fViewRight - fViewLeft;
    const long height = fViewBottom - fViewTop;
    fDrawnWidth = fDrawnHeight = 0;
    if (width >= 1 && height >= 1)
    {
        // A sub-image that borrows the image's rows.
        tImage window;
        // The window points into the image's rows at the view's top-left corner and keeps the full
        // row stride, and it does not own those rows.
        window.mSetImage(image.get(), false);
        window.mSetDeleteFullImageDataOnExit(false);
        window.mSetWidth(static_cast<unsigned long>(width));
        window.mSetHeight(static_cast<unsigned long>(height));
        window.mSetRowWidthInBytes(image->mGetRowWidthInBytes());
        window.m32BitImageContainsAlphaMask(true);
        window.mSetFullImage(image->mGetFullImage() +
                             size_t(fViewTop) * image->mGetRowWidthInBytes() +
                             size_t(fViewLeft) * image->mGetBytesPerPixel());
        fTexture = graphics->mCreateTexture(&window, false);
        // The row pointer is detached because the rows belong to image, which the unique_ptr frees
        // when the method returns.
        window.mSetFullImage(nullptr);
        // The sizes are recorded only for a texture that exists; otherwise they stay 0 and nothing
        // is drawn.
        if (fTexture != nullptr)
        {
            fDrawnWidth = width;
            fDrawnHeight = height;
        }
    }
}

tUIBitmapData* tEditText::mGetCurrentTexture() const
{
    if (fTexture == nullptr)
        mBuildTexture();
    return fTexture;
}

long tEditText::mWidthToDraw() const
{
    // Builds the texture on first use, which also sets fDrawnWidth and fDrawnHeight.
    mGetCurrentTexture();
    return fTexture != nullptr ? fDrawnWidth : 0;
}

long tEditText::mHeightToDraw() const
{
    mGetCurrentTexture();
    return fTexture != nullptr ? fDrawnHeight : 0;
}

long tEditText::mXOffset() const
{
    const tUIThickness border = mGetBorderThickness();
    const tUIThickness padding = mGetPadding();
    switch (fDrawn.fHorizontalJustification)
    {
    case kTextJustifyRight:
        return mGetActualWidth(false) - fDrawnWidth - long(border.fRight) - long(padding.fRight);
    case kTextJustifyCenter:
        // Centring uses the whole control width and ignores border and padding.
        return (mGetActualWidth(false) - fDrawnWidth) / 2;
    default:
        return long(border.fLeft) + long(padding.fLeft);
    }
}

long tEditText::mYOffset() const
{
    const tUIThickness border = mGetBorderThickness();
    const tUIThickness padding = mGetPadding();
    switch (fDrawn.fVerticalJustification)
    {
    case kTextJustifyBottom:
        return mGetActualHeight(false) - fDrawnHeight - long(border.fBottom) -
               long(padding.fBottom);
    case kTextJustifyMiddle:
        return (mGetActualHeight(false) - fDrawnHeight) / 2;
    default:
        return long(border.fTop) + long(padding.fTop);
    }
}

long tEditText::mFindMousePositionInText(long x, long y)
{
    tFontManagerBase* fonts = mGetFontManager();
    if (fonts == nullptr)
        return 0;
    // The point is taken against what is drawn, so the drawing must be current.
    mGetCurrentTexture();
    // Turns control coordinates into image coordinates: the drawn offset is removed and the view
    // origin added. With an x offset of 5, view left 30 and x 12, the image x is 37.
    const tUIPoint point(x + fViewLeft - mXOffset(), y + fViewTop - mYOffset());
    const long drawn = fonts->mCalcLineCharPos(fImageWidth, fImageHeight, 0, 0, fDrawn, point, -2);
    // A drawn position becomes a content position, limited to the content's cursor range.
    return std::clamp(mConvertDrawnToTextCursorPosition(drawn), 0L, fContent.mGetLastCursorPos());
}

void tEditText::mGetContentSize(long& width, long& height)
{
    const tUIThickness border = mGetBorderThickness();
    const tUIThickness padding = mGetPadding();
    if (tFontManagerBase* fonts = mGetFontManager())
    {
        long textWidth = 0, textHeight = 0;
        // Sized to the whole unwrapped content plus padding and border on both sides.
        fonts->mGetRegionThatWillFitText(textWidth, textHeight, fContent);
        width = textWidth + long(padding.fLeft) + long(padding.fRight) + long(border.fLeft) +
                long(border.fRight);
        height = textHeight + long(padding.fTop) + long(padding.fBottom) + long(border.fTop) +
                 long(border.fBottom);
        return;
    }
    if (tUIBitmapData* background = mGetBackground())
    {
        width = long(background->mGetWidth());
        height = long(background->mGetHeight());
        return;
    }
    // With neither a font manager nor a background, the size is a fixed 10 by 10.
    width = 10;
    height = 10;
}

void tEditTextRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    if (control == nullptr || graphics == nullptr)
        return;
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tUIRect rect(0, 0, control->mGetActualWidth(false), control->mGetActualHeight(false));
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);
    // Controls that are not edit texts get only background and border.
    const auto* edit = dynamic_cast<const tEditText*>(control);
    if (edit == nullptr)
        return;
    // These calls build the texture if needed, so mGetCurrentTexture below returns that same
    // texture.
    const long height = edit->mHeightToDraw();
    const long width = edit->mWidthToDraw();
    if (height > 0 && width > 0)
        graphics->mDrawTexture(edit->mGetCurrentTexture(), float(edit->mXOffset()),
                               float(edit->mYOffset()), float(width), float(height));
}
