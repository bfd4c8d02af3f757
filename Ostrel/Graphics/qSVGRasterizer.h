#pragma once

#include "StringsAndText/tString.h"

class tImage;

// SVG documents rasterised in this process (librsvg) at their own size, 96
// dots per inch: the view box's size when the document gives no absolute one.
// The result is a new top-down 32-bit image, blue, green, red and straight
// alpha, that owns its pixels; null when the bytes are not an SVG document that
// renders, or when it would exceed kMaxSVGSide pixels a side. Files that the
// document refers to are read only from the folder of basePath and below, and
// not at all without one.
constexpr long kMaxSVGSide = 16384;
tImage* qRasterizeSVG(const void* data, unsigned long length, const tString& basePath);
