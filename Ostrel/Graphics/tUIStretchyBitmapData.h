#pragma once

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIStretchyBitmapDesc.h"

// A bitmap with a nine-slice description. The description may be rewritten in
// place and the switch turned off; drawing reads both each time.
class tUIStretchyBitmapData : public tUIBitmapData
{
public:
    explicit tUIStretchyBitmapData(const tUIStretchyBitmapDesc& desc) : fStretchyDesc(desc) {}

    unsigned long mGetLeftEdgeWidth() const { return fStretchyDesc.fLeftEdgeWidth; }
    unsigned long mGetTopEdgeHeight() const { return fStretchyDesc.fTopEdgeHeight; }
    unsigned long mGetRightEdgeWidth() const { return fStretchyDesc.fRightEdgeWidth; }
    unsigned long mGetBottomEdgeHeight() const { return fStretchyDesc.fBottomEdgeHeight; }
    bool mIsBodyTiled() const { return mIsTiled(tUIStretchyBitmapDesc::kStretchBody); }
    bool mIsLeftEdgeTiled() const { return mIsTiled(tUIStretchyBitmapDesc::kStretchLeftEdge); }
    bool mIsTopEdgeTiled() const { return mIsTiled(tUIStretchyBitmapDesc::kStretchTopEdge); }
    bool mIsRightEdgeTiled() const { return mIsTiled(tUIStretchyBitmapDesc::kStretchRightEdge); }
    bool mIsBottomEdgeTiled() const { return mIsTiled(tUIStretchyBitmapDesc::kStretchBottomEdge); }
    // The body's size in the source: the bitmap less both edges, at least 0.
    unsigned long mGetTileWidth() const;
    unsigned long mGetTileHeight() const;
    // Drawn in nine parts: the switch is on and the description is not the empty one.
    bool mDrawsAsNineSlice() const
    {
        return fStretchyEnabled && !(fStretchyDesc == kEmptyStretchyDesc);
    }

    tUIStretchyBitmapDesc fStretchyDesc;
    bool fStretchyEnabled = true;

private:
    bool mIsTiled(uint32_t bit) const { return (fStretchyDesc.fStretchFlags & bit) == 0; }
};
