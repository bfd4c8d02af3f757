/*
 * Builds two behaviours for every tImageBase out of its pure virtuals alone. mSetImage copies a
 * source's description (sizes, depths, key colour, row order, overlay, alpha settings, stretch
 * quality) and then either duplicates or borrows its pixel, palette and alpha-mask buffers. It
 * sets each buffer's ownership flag to match. mConvertImageToBitDepth sends a requested depth to
 * the matching per-depth conversion.
 */
#include "Image/tImageBase.h"

void tImageBase::mSetImage(tImageBase* source, bool copy)
{
    if (source == nullptr || source == this)
        return;
    mSetBitDepthOfRealDataOnly(source->mGetBitDepthOfRealDataOnly());
    mSetBitDepth(source->mGetBitDepth());
    mSetWidth(source->mGetWidth());
    mSetHeight(source->mGetHeight());
    mSetRowWidthInBytes(source->mGetRowWidthInBytes());
    if (source->mHasTransparentColor())
        mSetTransparentColor(source->mGetTransparentColor());
    else
        mHasTransparentColor(false);
    mSetTopDown(source->mGetTopDown());
    mSetOverlayPercent(source->mGetOverlayPercent());
    mSetMaxAlphaValue(source->mGetMaxAlphaValue());
    mSetStretchQuality(source->mGetStretchQuality());
    // The in-pixel alpha flag is copied only at 32 bits; at any other depth this image's flag is
    // left as it was, and carriesAlpha below is false anyway.
    if (mGetBitDepth() == 32)
        m32BitImageContainsAlphaMask(source->m32BitImageContainsAlphaMask());

    const bool carriesAlpha = mGetBitDepth() == 32 && m32BitImageContainsAlphaMask();
    // A separate mask is taken only when the alpha is not already inside 32-bit pixels; a 32-bit
    // source holding both gives this image no mask.
    const bool takeMask = source->mHasAlphaMask() && !carriesAlpha;
    if (copy)
    {
        unsigned char* pixels = source->mMakeDuplicateOfImageData();
        mSetFullImage(pixels);
        // Ownership follows whether a duplicate came back, so a null duplicate is never marked for
        // deletion.
        mSetDeleteFullImageDataOnExit(pixels != nullptr);
        unsigned char* palette = source->mMakeDuplicateOfColorData();
        // With no palette copied the count is 0, so the count never describes a palette this image
        // lacks.
        mSetColorData(palette, palette != nullptr ? source->mGetNumColors() : 0);
        mSetDeleteColorDataDataOnExit(palette != nullptr);
        unsigned char* mask = takeMask ? source->mMakeDuplicateOfAlphaMask() : nullptr;
        mSetAlphaMask(mask, mask != nullptr ? source->mGetAlphaMaskRowWidthInBytes() : 0);
        mSetDeleteAlphaMaskOnExit(mask != nullptr);
        return;
    }
    // Borrowing: every buffer stays the source's, so each delete flag here is cleared and the
    // source keeps ownership.
    mSetFullImage(source->mGetFullImage());
    mSetDeleteFullImageDataOnExit(false);
    mSetColorData(source->mGetColorData(), source->mGetNumColors());
    mSetDeleteColorDataDataOnExit(false);
    if (takeMask)
    {
        // The row width first: reading the mask may extract it from the source's
        // 32-bit pixels into a mask that the source owns.
        const unsigned long maskRowWidth = source->mGetAlphaMaskRowWidthInBytes();
        mSetAlphaMask(source->mGetAlphaMask(), maskRowWidth);
    }
    else
    {
        mSetAlphaMask(nullptr, 0);
    }
    mSetDeleteAlphaMaskOnExit(false);
}

bool tImageBase::mConvertImageToBitDepth(long depth)
{
    switch (depth)
    {
    case 15:
        return mConvertImageTo15Bits();
    case 16:
        return mConvertImageTo16Bits();
    case 24:
        return mConvertImageTo24Bits();
    case 32:
        return mConvertImageTo32Bits();
    // Other depths, 1, 4 and 8 among them, return false without calling any conversion.
    default:
        return false;
    }
}
