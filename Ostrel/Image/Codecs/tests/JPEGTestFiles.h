#pragma once

// JPEG files made for the tests: through tJPEGImage, or straight through
// libjpeg for colour spaces the engine does not write.

#include "CodecTestSupport.h"
#include "Image/Codecs/tJPEGImage.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace JPEGTest
{

using CodecTest::tBytes;

// A 16 x 16 colour picture written by tJPEGImage.
inline tBytes smallFile()
{
    tJPEGImage image;
    CodecTest::fill(image, 16, 16, 24, 4, true);
    return CodecTest::encode(image);
}

// The file with the sizes of its frame header replaced.
inline tBytes withSize(tBytes file, uint32_t width, uint32_t height)
{
    for (size_t i = 2; i + 9 < file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2))
        {
            file[i + 5] = static_cast<unsigned char>(height >> 8);
            file[i + 6] = static_cast<unsigned char>(height);
            file[i + 7] = static_cast<unsigned char>(width >> 8);
            file[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    return file;
}

// A width x height file of the given colour space (JCS_GRAYSCALE: one
// component, JCS_CMYK: four, written as they are) from one row of samples
// repeated; Adobe-marked when asked, as programs that write CMYK do, and
// progressive when given a scan script.
inline tBytes fileOf(J_COLOR_SPACE space, int components, const tBytes& row, unsigned width,
                     unsigned height, bool adobe = false,
                     const std::vector<jpeg_scan_info>* script = nullptr)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    if (script != nullptr)
    {
        cinfo.scan_info = script->data();
        cinfo.num_scans = int(script->size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    tBytes samples = row;
    for (unsigned y = 0; y < height; ++y)
    {
        JSAMPROW pointer = samples.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    tBytes file(out, out + size);
    free(out);
    return file;
}

// A width x height grey progressive file of the given number of scans (2 to
// 64): the DC coefficients, then the 63 AC ones in as many bands as remain.
inline tBytes progressiveFile(unsigned width, unsigned height, int scans)
{
    std::vector<jpeg_scan_info> script(static_cast<size_t>(scans));
    script[0] = {1, {0}, 0, 0, 0, 0};
    const int bands = scans - 1;
    for (int i = 0; i < bands; ++i)
        script[size_t(i) + 1] = {1, {0}, 1 + 63 * i / bands, 63 * (i + 1) / bands, 0, 0};
    tBytes row(width);
    for (unsigned x = 0; x < width; ++x)
        row[x] = static_cast<unsigned char>(x * 7);
    return fileOf(JCS_GRAYSCALE, 1, row, width, height, false, &script);
}

} // namespace JPEGTest
