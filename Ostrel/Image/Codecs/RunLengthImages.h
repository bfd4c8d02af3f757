#pragma once

#include <cstdint>

// Run-length coding of uncompressed pixel buffers of 8, 15, 16, 24 and 32 bits.
// Each row is coded on its own as packets: a header byte h of 0 to 127 is a run
// (one pixel follows and stands for h pixels), 128 to 255 a literal (h - 128
// pixels follow). A whole image goes into one block of 32-bit host-order words
// and a table of row offsets, so that any range of rows decodes on its own:
//
//   0  header size (24)   4  version (1)   8  bit depth   12  width
//   16 row count          20 row width of the uncompressed image in bytes
//   24 row count + 1 offsets from the start of the block (the last one is the
//      size of the block), then the coded rows back to back.
//
// Pixels are compared and stored as whole values of 1, 2, 3 or 4 bytes; 15-bit
// images use the 16-bit row functions and record depth 15. Blocks and buffers
// come from new[] and belong to the caller.
//
// Decoders check what they read: a block whose header, table or packets do not
// describe exactly its rows (a damaged or foreign block) gives null, and a row
// decoder never writes more than the pixels it is allowed.

inline constexpr uint32_t kRLEContainerHeaderSize = 24;
inline constexpr uint32_t kRLEContainerVersion = 1;

// Size of one coded row: exactly what the row encoder writes.
unsigned long gCalculate8BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount);
unsigned long gCalculate16BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount);
unsigned long gCalculate24BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount);
unsigned long gCalculate32BitRLECompressOnARow(const unsigned char* row, unsigned long pixelCount);

// Codes one row into out (which holds the calculated size); the bytes written.
unsigned long gDo8BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                       unsigned long pixelCount);
unsigned long gDo16BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                        unsigned long pixelCount);
unsigned long gDo24BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                        unsigned long pixelCount);
unsigned long gDo32BitRLECompressOnARow(unsigned char* out, const unsigned char* row,
                                        unsigned long pixelCount);

// Decodes the packets of one coded row into out, at most maxPixels pixels; the
// bytes produced. A packet that would pass maxPixels, or is cut off by the end
// of the coded bytes, ends the decoding there.
unsigned long gDo8BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                         unsigned long codedSize, unsigned long maxPixels);
unsigned long gDo16BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                          unsigned long codedSize, unsigned long maxPixels);
unsigned long gDo24BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                          unsigned long codedSize, unsigned long maxPixels);
unsigned long gDo32BitRLEUncompressOnARow(unsigned char* out, const unsigned char* coded,
                                          unsigned long codedSize, unsigned long maxPixels);

// Sum of the coded sizes of all rows.
unsigned long gCalculate8BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                            unsigned long height, unsigned long rowBytes);
unsigned long gCalculate15BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes);
unsigned long gCalculate16BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes);
unsigned long gCalculate24BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes);
unsigned long gCalculate32BitRLECompressSize(const unsigned char* pixels, unsigned long width,
                                             unsigned long height, unsigned long rowBytes);

// A new block holding the image; null when its size would not fit 32 bits.
unsigned char* gDo8BitRLECompress(const unsigned char* pixels, unsigned long width,
                                  unsigned long height, unsigned long rowBytes);
unsigned char* gDo15BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes);
unsigned char* gDo16BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes);
unsigned char* gDo24BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes);
unsigned char* gDo32BitRLECompress(const unsigned char* pixels, unsigned long width,
                                   unsigned long height, unsigned long rowBytes);

// A new buffer of row count x row width bytes with every row decoded, or null.
// The range forms clamp firstRow to 0..row count and rowCount to the rows left
// (both written back), and decode just those rows; null when none remains.
unsigned char* gDo8BitRLEUncompress(const unsigned char* block);
unsigned char* gDo8BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount);
unsigned char* gDo15BitRLEUncompress(const unsigned char* block);
unsigned char* gDo15BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount);
unsigned char* gDo16BitRLEUncompress(const unsigned char* block);
unsigned char* gDo16BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount);
unsigned char* gDo24BitRLEUncompress(const unsigned char* block);
unsigned char* gDo24BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount);
unsigned char* gDo32BitRLEUncompress(const unsigned char* block);
unsigned char* gDo32BitRLEUncompress(const unsigned char* block, long& firstRow, long& rowCount);
