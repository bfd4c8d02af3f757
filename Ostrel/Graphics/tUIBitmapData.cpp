/*
 * Defines the virtual destructor out of line, so derived textures are destroyed through this base.
 */
#include "Graphics/tUIBitmapData.h"

tUIBitmapData::~tUIBitmapData() = default;
