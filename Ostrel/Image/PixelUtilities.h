#pragma once

#include <cstdint>

// Pixel arithmetic on raw buffers: a pointer, a width and height in pixels, the
// distance between rows in bytes and the bit depth (1, 4, 8, 15, 16, 24 or 32;
// 15-bit pixels are stored in 16-bit words). Palettes are arrays of 4-byte
// entries (blue, green, red, alpha) with their number of entries beside them.
// Packed key colours are in the layout of the depth: a pixel word for 15 and 16
// bits, red << 16 | green << 8 | blue for 24 and 32 bits.
//
// The functions trust the sizes they are given: buffers hold at least `height`
// rows of the row widths named. Palette indices beyond the palette's entries
// read as zero (black with alpha 0).

// Depth conversions into a destination of another depth. Palettised sources
// need a palette; without one nothing is written.
void gConvertImageTo24Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes);
void gConvertImageTo32Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes);
void gConvertImageTo15Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes);
void gConvertImageTo16Bits(const unsigned char* src, long width, long height, long rowBytes,
                           long depth, long numColors, const unsigned char* palette,
                           unsigned char* dst, long dstRowBytes);

// 15-bit words to 16-bit words; the new lowest green bit repeats the highest.
void gUpConvert15To16(const unsigned char* src, unsigned char* dst, long pixelCount);
void gUpConvert15To16(unsigned char* pixels, long pixelCount);

// The conversion to 24 bits into rows of (3 × width + 3) & ~3 bytes; with flip,
// source row i lands in destination row height - 1 - i.
void gExpandto24BitsBottomUpBitmap(const unsigned char* src, long width, long height, long rowBytes,
                                   long depth, bool flip, long numColors,
                                   const unsigned char* palette, unsigned char* dst);

// Reverses the order of the rows; dst may be src or overlap it.
bool gFlipImageRows(const unsigned char* src, long rows, long rowBytes, unsigned char* dst);

// Quarter turns of 8- to 32-bit images into a destination height pixels wide
// and width rows high. 1- and 4-bit images cannot be turned.
bool gRotateBitmap90DegreesCW(const unsigned char* src, long width, long height, long rowBytes,
                              long depth, bool topDown, unsigned char* dst, long dstRowBytes);
bool gRotateBitmap90DegreesCCW(const unsigned char* src, long width, long height, long rowBytes,
                               long depth, bool topDown, unsigned char* dst, long dstRowBytes);

// Exchanges red and blue: in the palette up to 8 bits, in the pixels above.
void gSwapRedForBlue(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                     long numColors, unsigned char* palette);

// Four-neighbour filters of 15- to 32-bit images; the border stays as it is.
void gBlurImage(unsigned char* pixels, long width, long height, long rowBytes, long depth);
void gSharpenImage(unsigned char* pixels, long width, long height, long rowBytes, long depth);

// Colour adjustments: of the palette up to 8 bits, of the pixels above. Each
// channel is clamped to its range; 16-bit green moves by twice the amount.
void gAdjustBrightness(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                       long numColors, unsigned char* palette, long amount);
void gAdjustContrast(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                     long numColors, unsigned char* palette, long amount);
void gAdjustChannel(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                    long numColors, unsigned char* palette, long red, long green, long blue);

// The same, leaving pixels of the key colour alone on 15- and 24-bit images.
void gAdjustBrightnessKeepTransparency(unsigned char* pixels, long width, long height,
                                       long rowBytes, long depth, long numColors,
                                       unsigned char* palette, long amount, uint32_t key);
void gAdjustContrastKeepTransparency(unsigned char* pixels, long width, long height, long rowBytes,
                                     long depth, long numColors, unsigned char* palette,
                                     long amount, uint32_t key);
void gAdjustChannelKeepTransparency(unsigned char* pixels, long width, long height, long rowBytes,
                                    long depth, long numColors, unsigned char* palette, long red,
                                    long green, long blue, uint32_t key);

// Gives every pixel (or palette entry) of one colour another colour. 15- and
// 16-bit images take the colours as field values (16-bit green as 5 bits).
void gReplaceColor(unsigned char* pixels, long width, long height, long rowBytes, long depth,
                   long numColors, unsigned char* palette, long red, long green, long blue,
                   long newRed, long newGreen, long newBlue);

// Fills width × height pixels from the given pointer with colour 0x00RRGGBB (32
// bits: the whole word). False for depths other than 15, 16, 24 and 32.
bool gDrawRectangle(unsigned char* pixels, long width, long height, long depth, long rowBytes,
                    uint32_t color);

// Nearest-pixel stretch of a 24-bit image with the corner pixels kept.
bool gDo24BitStretch(unsigned char* dst, long dstWidth, long dstHeight, long dstRowBytes,
                     const unsigned char* src, long srcWidth, long srcHeight, long srcRowBytes);

// Area-averaging stretches (a horizontal, then a vertical pass). False only
// when the scratch image cannot be allocated.
bool gDoHighQuality15BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes);
bool gDoHighQuality16BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes);
bool gDoHighQuality24BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes);
bool gDoHighQuality32BitSlowStretch(unsigned char* dst, long dstWidth, long dstHeight,
                                    long dstRowBytes, const unsigned char* src, long srcWidth,
                                    long srcHeight, long srcRowBytes);

// One line resampled into a span of a target line: the count source pixels
// spread over length pixels from the fractional position start, walked in
// 1/32-pixel steps, each target pixel the mean of what covers it; a pixel the
// span covers only in part is completed with the background pixel (packed as
// the depth's pixels are). Target pixels outside [0, targetWidth) and outside
// the span are left alone. 16 and 32 bits for the depths the forms of 15 and
// 24 bits do not cover.
void gDoHighQuality15BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background);
void gDoHighQuality16BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background);
void gDoHighQuality24BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background);
void gDoHighQuality32BitSlowStretchX(unsigned char* target, float start, float length,
                                     long targetWidth, const unsigned char* source, long count,
                                     uint32_t background);

// Copies the width × height rectangle at (x, y) of an 8- to 32-bit source.
bool gClipImage(unsigned char* dst, long dstRowBytes, long depth, const unsigned char* src,
                long srcRowBytes, long x, long y, long width, long height);
