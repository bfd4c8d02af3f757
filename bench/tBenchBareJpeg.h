#pragma once

// A JPEG file in memory decoded by libjpeg-turbo alone, into a buffer of its
// own: the bare side that the engine's JPEG paths are measured against.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

// The decoded picture, output_components bytes a pixel, its size in width
// and height: the whole picture, or reduced to scale eighths of it (libjpeg's
// DCT scaling).
inline std::unique_ptr<unsigned char[]> gBareLibjpegPixels(const unsigned char* file, size_t length,
                                                           unsigned& width, unsigned& height,
                                                           unsigned scale = 8)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file, length);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = scale;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    width = cinfo.output_width;
    height = cinfo.output_height;
    const size_t rowBytes = size_t(cinfo.output_width) * cinfo.output_components;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW row = pixels.get() + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// The whole picture, or reduced to scale eighths of it, decoded and dropped.
inline void gBareLibjpegDecode(const unsigned char* file, size_t length, unsigned scale = 8)
{
    unsigned width = 0, height = 0;
    const std::unique_ptr<unsigned char[]> pixels =
        gBareLibjpegPixels(file, length, width, height, scale);
    benchmark::DoNotOptimize(pixels.get());
}
