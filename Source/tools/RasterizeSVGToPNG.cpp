// Draws an SVG picture into a PNG at the picture's own size: the build makes
// the application's artwork from its SVG sources with it.
//
//   RasterizeSVGToPNG PICTURE.svg OUT.png

#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Graphics/qSVGRasterizer.h"
#include "Image/Codecs/tPNGImage.h"
#include "Image/tImage.h"
#include "StringsAndText/tString.h"

#include <cstdio>
#include <memory>

namespace
{
// Turns a path given on the command line into the neutral form that tIOUtils and the FS_ calls
// take.
tString Neutral(const char* path)
{
    tString neutral;
    tIOUtils::mNativeToNeutralFileName(tString(reinterpret_cast<const unsigned char*>(path)),
                                       neutral);
    return neutral;
}
} // namespace

int main(int argc, char** argv)
{
    // The tool exits with 2 for wrong usage and 1 for any read, render or write failure.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: RasterizeSVGToPNG PICTURE.svg OUT.png\n");
        return 2;
    }
    const tString source = Neutral(argv[1]);
    unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    if (!tIOUtils::mReadInEntireFile(source, bytes, size))
    {
        std::fprintf(stderr, "RasterizeSVGToPNG: cannot read %s\n", argv[1]);
        return 1;
    }
    tString folder;
    // The rasterizer is given the folder that holds the SVG file as well as its bytes.
    FS_GetParentPath(source, folder);
    std::unique_ptr<tImage> picture(qRasterizeSVG(bytes, static_cast<unsigned long>(size), folder));
    // The buffer from mReadInEntireFile is freed before the null check, so both paths release it.
    delete[] bytes;
    if (picture == nullptr)
    {
        std::fprintf(stderr, "RasterizeSVGToPNG: %s does not render\n", argv[1]);
        return 1;
    }
    const tString target = Neutral(argv[2]);
    // Creates the output's folders, so writing into a fresh build tree does not fail.
    tIOUtils::mMakeSureDirectoriesExist(target);
    if (!tPNGImage::mWriteFile(picture.get(), target))
    {
        std::fprintf(stderr, "RasterizeSVGToPNG: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
