/*
 * Developer tools that work on pictures through tImageBase and its PNG, BMP and sprite-movie
 * subclasses. tPngSequence splits a first file's name into a base, a digit count and a starting
 * number, and mFileName rebuilds the name for any number. gComparePngs walks that sequence until a
 * file fails to load and turns each neighbouring pair into a difference picture with
 * gCreateDifferenceImage. gCompareImages and gCreateDifferenceImage accept only pairs that pass
 * comparable, and they look only at the width times bytes-per-pixel bytes of each row, never at
 * row padding. gPrintOutJXQSpriteMovieImages exports a loaded movie's 32-bit frames as BMP files.
 */
#include "Image/Codecs/SpriteMovieTools.h"

#include "Files/tIOUtils.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tJXQSpriteMovie.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/gStrFunctions.h"
#include "StringsAndText/tString.h"

#include <cstdio>

namespace
{

tString pathOf(const std::string& utf8)
{
    return tString(utf8.c_str(), kStringEncodingUTF8);
}

// Zero-pads n to at least digits digits, and a longer number keeps all its digits: numbered(7, 4)
// is "0007" and numbered(12345, 4) is "12345".
std::string numbered(unsigned long n, unsigned digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lu", int(digits), n);
    return text;
}

// Pictures of one size and depth, 24 or 32 bits, with pixels.
bool comparable(tImageBase* a, tImageBase* b)
{
    return a != nullptr && b != nullptr && a->mGetFullImage() != nullptr &&
           b->mGetFullImage() != nullptr && a->mGetWidth() == b->mGetWidth() &&
           a->mGetHeight() == b->mGetHeight() && a->mGetBitDepth() == b->mGetBitDepth() &&
           (a->mGetBitDepth() == 24 || a->mGetBitDepth() == 32);
}

} // namespace

// The last four characters are dropped as the extension, then the trailing digits are split off:
// "walk0001.png" gives base "walk", fDigits 4 and fFirst 1, while "walk.png" gives fDigits 0 and
// leaves fFirst at 0. A name under four characters leaves an empty base.
tPngSequence::tPngSequence(const tString& firstPng)
{
    tString neutral;
    // A name that does not convert is used as given.
    if (!tIOUtils::mNativeToNeutralFileName(firstPng, neutral))
        neutral = firstPng;
    const std::string name = gStringUTF8(neutral);
    fBase = name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
    size_t digitsStart = fBase.size();
    while (digitsStart > 0 && fBase[digitsStart - 1] >= '0' && fBase[digitsStart - 1] <= '9')
        --digitsStart;
    fDigits = unsigned(fBase.size() - digitsStart);
    if (fDigits > 0)
    {
        fFirst = std::strtoul(fBase.c_str() + digitsStart, nullptr, 10);
        fBase.resize(digitsStart);
    }
}

tString tPngSequence::mFileName(unsigned long n) const
{
    return pathOf(fBase + (fDigits > 0 ? numbered(n, fDigits) : std::string()) + ".png");
}

bool gPrintOutJXQSpriteMovieImages(tString moviePath)
{
    tJXQSpriteMovie movie;
    if (!movie.mLoadMovieFile(moviePath, false))
        return false;
    std::string base = gStringUTF8(moviePath);
    base.resize(base.size() >= 4 ? base.size() - 4 : 0);
    // Files are numbered by frame index, so frames skipped below leave gaps in the numbers. The
    // result is true even when a write fails.
    for (size_t i = 0; i < movie.fFrames.size(); ++i)
    {
        tJXQMovieFrame* frame = movie.mGetFrame(long(i));
        unsigned char* pixels = frame != nullptr ? frame->mGetFullImage() : nullptr;
        if (pixels == nullptr || frame->mGetBitDepth() != 32)
            continue;
        tBMPImage bmp(pixels, frame->mGetWidth(), frame->mGetHeight(), 32);
        bmp.mSetRowWidthInBytes(frame->mGetRowWidthInBytes());
        bmp.mSetTopDown(frame->mGetTopDown());
        bmp.m32BitImageContainsAlphaMask(true);
        bmp.mConvertImageToBottomUp();
        // The frame's pixels were turned where they lie.
        frame->mSetTopDown(bmp.mGetTopDown());
        bmp.mWriteImage(pathOf(base + numbered(i, 4) + ".bmp"));
    }
    return true;
}

double gCompareImages(tImageBase* a, tImageBase* b)
{
    if (!comparable(a, b))
        return 0;
    const unsigned long bytes = a->mGetWidth() * a->mGetBytesPerPixel();
    const unsigned char* pa = a->mGetFullImage();
    const unsigned char* pb = b->mGetFullImage();
    unsigned long long alike = 0, different = 0;
    for (unsigned long y = 0; y < a->mGetHeight(); ++y)
    {
        const unsigned char* ra = pa + y * a->mGetRowWidthInBytes();
        const unsigned char* rb = pb + y * b->mGetRowWidthInBytes();
        for (unsigned long x = 0; x < bytes; ++x)
        {
            // A byte pair counts as alike when the two bytes differ by at most 7 either way: 100
            // against 107 is alike, 100 against 108 is not.
            const int d = int(ra[x]) - int(rb[x]);
            if (d >= -7 && d <= 7)
                ++alike;
            else
                ++different;
        }
    }
    // With no alike bytes, including an empty picture, the result is 0, which also avoids dividing
    // 0 by 0. For example, 3 alike bytes out of 4 give 0.75.
    return alike == 0 ? 0 : double(alike) / double(alike + different);
}

void gCreateDifferenceImage(tImageBase* a, tImageBase* b)
{
    if (!comparable(a, b))
        return;
    const unsigned long bytes = a->mGetWidth() * a->mGetBytesPerPixel();
    const unsigned char* pa = a->mGetFullImage();
    unsigned char* pb = b->mGetFullImage();
    for (unsigned long y = 0; y < a->mGetHeight(); ++y)
    {
        const unsigned char* ra = pa + y * a->mGetRowWidthInBytes();
        unsigned char* rb = pb + y * b->mGetRowWidthInBytes();
        // The subtraction wraps unsigned: b 5 minus a 10 stores 251, so the sign of a difference
        // is kept only modulo 256.
        for (unsigned long x = 0; x < bytes; ++x)
            rb[x] = static_cast<unsigned char>(rb[x] - ra[x]);
    }
}

int gComparePngs(const tString& firstPng)
{
    const tPngSequence sequence(firstPng);
    if (sequence.mIsSingle())
        return 0;
    int written = 0;
    tPNGImage current;
    if (!current.mLoadImage(sequence.mFileName(sequence.fFirst)))
        return 0;
    // The loop ends at the first number whose file does not load, so a gap in the sequence ends
    // the comparison there.
    for (unsigned long n = sequence.fFirst;; ++n)
    {
        tPNGImage next;
        if (!next.mLoadImage(sequence.mFileName(n + 1)))
            break;
        tPNGImage difference;
        // difference starts as a picture of next and is then turned into next minus current where
        // it lies.
        difference.mSetImage(&next, true);
        gCreateDifferenceImage(&current, &difference);
        // Output names use n without padding: with base "walk", the pair 1 and 2 becomes
        // "walk1_to_2.png".
        if (difference.mWriteImage(pathOf(sequence.fBase + std::to_string(n) + "_to_" +
                                          std::to_string(n + 1) + ".png")))
            ++written;
        // The loaded next picture becomes the base of the following pair, so each file is loaded
        // once.
        current.mSetImage(&next, true);
    }
    return written;
}
