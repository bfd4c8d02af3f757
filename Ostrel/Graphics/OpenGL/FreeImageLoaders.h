#pragma once

#include <FreeImage.h>

// Decoding files for textures through the image library. A bitmap of 24 or more
// bits per pixel comes back as decoded; a smaller one as 32 bits when the
// library reports it transparent, else as 24 bits. Null when the format is not
// recognised or cannot be read. The caller unloads the bitmap.
FIBITMAP* GenericLoaderFromBuffer(unsigned char* bytes, unsigned long long size, int flags);
// The same from a file, its format from its signature, else from its name.
FIBITMAP* GenericLoader(const char* path, int flags);

// The image library's message handler: its messages go to standard output.
void FreeImageErrorHandler(FREE_IMAGE_FORMAT format, const char* message);

// Whether 24- and 32-bit bitmaps of this build of the library hold red first
// (else blue first, as on little-endian machines).
constexpr bool kFreeImageDeliversRGB = FREEIMAGE_COLORORDER == FREEIMAGE_COLORORDER_RGB;
