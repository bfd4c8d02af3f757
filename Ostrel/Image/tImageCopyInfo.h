#pragma once

#include <cstdint>

// Options of a copy or stretch; a null pointer stands for the defaults. The
// quality values and the override are filled by callers and read by nothing.
struct tImageCopyInfo
{
    int32_t fQuality[4] = {0, 0, 0, 0};
    bool fIgnoreTransparentColor = false; // copy key-coloured pixels too
    bool fIgnoreAlphaMask = false;        // do not blend through the alpha mask
    bool fIgnoreOverlay = false;          // do not fade by the overlay percentage
    uint32_t fQualityOverride = 0;

    // The options of the image's own resampling: every value `quality`, every
    // pixel copied as it is.
    static tImageCopyInfo sPlain(int32_t quality)
    {
        tImageCopyInfo info;
        for (int32_t& q : info.fQuality)
            q = quality;
        info.fIgnoreTransparentColor = info.fIgnoreAlphaMask = info.fIgnoreOverlay = true;
        return info;
    }
};
