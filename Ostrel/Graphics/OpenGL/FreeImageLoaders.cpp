/*
 * Decodes images with FreeImage from memory or from a file path. Both loaders finish in Widened,
 * so a caller gets null or a bitmap of at least 24 bits per pixel. The error handler prints the
 * library's messages.
 */
#include "Graphics/OpenGL/FreeImageLoaders.h"

#include <cstdint>
#include <cstdio>

namespace
{

// Small depths become 24 or 32 bits; the first bitmap is unloaded.
FIBITMAP* Widened(FIBITMAP* bitmap)
{
    // Null and bitmaps of 24 bits or more pass through unchanged. For example, an 8-bit image
    // without transparency becomes 24 bits, and one with transparency becomes 32.
    if (bitmap == nullptr || FreeImage_GetBPP(bitmap) >= 24)
        return bitmap;
    FIBITMAP* wide = FreeImage_IsTransparent(bitmap) ? FreeImage_ConvertTo32Bits(bitmap)
                                                     : FreeImage_ConvertTo24Bits(bitmap);
    // The input is unloaded even if conversion returned null, so the caller only ever holds the
    // returned pointer.
    FreeImage_Unload(bitmap);
    return wide;
}

} // namespace

FIBITMAP* GenericLoaderFromBuffer(unsigned char* bytes, unsigned long long size, int flags)
{
    // The memory stream takes a DWORD size, so buffers larger than UINT32_MAX are refused instead
    // of being truncated.
    if (bytes == nullptr || size == 0 || size > UINT32_MAX)
        return nullptr;
    FIMEMORY* memory = FreeImage_OpenMemory(bytes, DWORD(size));
    if (memory == nullptr)
        return nullptr;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    FIBITMAP* bitmap = nullptr;
    if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format))
        bitmap = FreeImage_LoadFromMemory(format, memory, flags);
    FreeImage_CloseMemory(memory);
    return Widened(bitmap);
}

FIBITMAP* GenericLoader(const char* path, int flags)
{
    if (path == nullptr)
        return nullptr;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 0);
    // The contents' signature comes first; the name's extension is used only when the contents are
    // not recognised.
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return nullptr;
    return Widened(FreeImage_Load(format, path, flags));
}

void FreeImageErrorHandler(FREE_IMAGE_FORMAT format, const char* message)
{
    // The output reads e.g. "\n*** PNG Format\n<message> ***\n". The format line is left out for
    // an unknown format or an unnamed one.
    std::printf("\n*** ");
    if (format != FIF_UNKNOWN)
        if (const char* name = FreeImage_GetFormatFromFIF(format))
            std::printf("%s Format\n", name);
    std::printf("%s ***\n", message != nullptr ? message : "");
}
