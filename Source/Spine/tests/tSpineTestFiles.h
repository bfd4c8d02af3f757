#pragma once

// Files the spine's tests make: UTF-16 settings and string tables, PNG pictures.

#include "Files/tIOUtils.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/tString.h"

#include <filesystem>
#include <string>
#include <vector>

inline std::string gStr(const tString& text)
{
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

// The file as the program's settings and string files are: UTF-16, little
// endian with its mark, CR LF line ends.
inline std::vector<unsigned char> gUTF16File(const std::vector<std::string>& lines)
{
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    for (const std::string& line : lines)
        for (char c : line + "\r\n")
        {
            bytes.push_back(static_cast<unsigned char>(c));
            bytes.push_back(0);
        }
    return bytes;
}

// A picture of one colour as a PNG file, through the engine's codecs.
inline bool gWritePNG(const std::string& path, unsigned width, unsigned height, unsigned char red,
                      unsigned char green, unsigned char blue)
{
    std::vector<unsigned char> bgra(size_t(width) * height * 4);
    for (size_t i = 0; i < bgra.size(); i += 4)
    {
        bgra[i] = blue;
        bgra[i + 1] = green;
        bgra[i + 2] = red;
        bgra[i + 3] = 255;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    tBMPImage image(bgra.data(), width, height, 32);
    image.mSetTopDown(true);
    return tPNGImage::mWriteFile(&image, tString(path.c_str()));
}
