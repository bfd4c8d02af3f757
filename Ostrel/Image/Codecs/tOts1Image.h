#pragma once

#include "Image/tImage.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class tString;

// The engine's own format for 32-bit pictures with alpha, made for small files
// of flat-coloured artwork: every distinct colour goes into a palette ordered by
// frequency and each pixel becomes a palette index of one to three bytes
// (Ots1Codes.h); palette and codes are each stored as a compressed buffer.
//
//   "0TS1JXQ " (version 1) or "0TS1JXQ2" (version 2, written)
//   varints: swap flag, width, height, palette count N, palette block size P,
//            code block size I
//   P bytes: N little-endian words 0xAARRGGBB, in index order (compressed)
//   I bytes: width x height codes, rows in memory order (compressed)
//
// A pixel whose alpha is 0 is stored as the colour 0. Loading yields a 32-bit
// top-down image; any header value that the data cannot back is refused.
class tOts1Image : public tImage
{
public:
    tOts1Image();
    ~tOts1Image() override;

    void mReset() override;
    bool mLoadImageFromOpenFile(tIOInterface* stream) override;
    // The bytes written, 0 on failure (a closed stream, a picture without
    // pixels, more colours than the codes address).
    unsigned long mAppendImageToOpenFile(tIOInterface* stream) override;

    // Reduces the picture to at most maximum colours: the most frequent colour
    // first, then the colours farthest from those chosen weighted by their
    // frequency, with error diffusion over the chosen palette. A picture with no
    // more colours than that is left as it is.
    bool mReduceColorsDither(unsigned long maximum);
    // Merges each colour into the nearest more frequent one when they are closer
    // than a threshold that grows with the level and shrinks with frequency.
    bool mReduceColorsLowPassFilter(tImageBase::eColorCompressionLevel level);

    // The stream last read from or written to (not owned).
    virtual tIOInterface* mIOInterface();
    virtual unsigned long mIncrementAmountWritten(unsigned long amount);

    // Colour to count while colours are counted, colour to palette index while
    // a picture is written. Each thread has its own, so that pictures may be
    // written on several threads at once.
    static thread_local std::unordered_map<uint32_t, uint32_t> fHistogram;
    // The colour a counts more often than b.
    static bool mOts1SortPredicate(uint32_t a, uint32_t b);

private:
    // Converts to 32 bits when needed; false without pixels.
    bool mPrepare32BitPixels();
    // Counts the colours into fHistogram; the colours by falling count, ties in
    // order of first appearance.
    std::vector<uint32_t> mCountColors();

    tIOInterface* fIOInterface = nullptr;
    unsigned long fAmountWritten = 0;
};

// True when the disk file at path starts with "0TS1JXQ" and a space or "2".
bool gIsOts1File(tString& path);
// gIsOts1File and a complete load of the file.
bool gIsValidOts(tString& path);
