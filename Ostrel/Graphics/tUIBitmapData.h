#pragma once

#include "GraphicsUtil/tColor.h"

// A bitmap the graphics interface can draw: the renderer's texture class derives
// from it. Owned by whoever asked for it and released with delete.
class tUIBitmapData
{
public:
    tUIBitmapData() = default;
    tUIBitmapData(const tUIBitmapData&) = delete;
    tUIBitmapData& operator=(const tUIBitmapData&) = delete;
    virtual ~tUIBitmapData();

    // The picture's size in pixels.
    virtual unsigned long mGetWidth() const = 0;
    virtual unsigned long mGetHeight() const = 0;
    // The size of the texture holding it (0 without one).
    virtual unsigned long mGetTextureWidth() const { return 0; }
    virtual unsigned long mGetTextureHeight() const { return 0; }
    // Gives the video memory back; the handle stays and fetches its pixels again
    // when next drawn.
    virtual void mFreeFromVRAM() {}

    // Multiplies every quad of the bitmap; controls change its alpha for opacity.
    tColor fTintColor{0xFFFFFFFFu};
    // Row 0 of the pixels is the top row.
    bool fTopDown = true;
};
