// Writes the showcase layout's pictures into a folder: solid rectangles of
// known colours, so that a rendered showcase can be checked pixel by pixel.
//
//   MakeShowcaseImages FOLDER

#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/tString.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct tPicture
{
    const char* fPath; // under the folder
    int fWidth, fHeight;
    unsigned char fRed, fGreen, fBlue;
};

// Button sheets are 4 x 2 cells, check box sheets 4 x 3, radio sheets 3 x 2; one colour
// all over keeps every cell alike.
const tPicture kPictures[] = {
    {"default_button.png", 256, 64, 200, 60, 60},
    {"default_checkbox.png", 64, 48, 90, 90, 200},
    {"UI/default_checkbox.png", 64, 48, 90, 90, 200},
    {"default_radiobutton.png", 48, 32, 60, 160, 60},
    {"default_dropdown.png", 64, 16, 120, 120, 120},
    {"thumb.png", 12, 24, 230, 120, 0},
    {"gauge.png", 100, 20, 0, 150, 0},
    {"picture.png", 40, 30, 150, 0, 150},
    {"default_zoomable_image.png", 40, 30, 0, 150, 150},
};

bool Write(const std::string& path, const tPicture& picture)
{
    std::vector<unsigned char> bgra(size_t(picture.fWidth) * size_t(picture.fHeight) * 4);
    for (size_t i = 0; i < bgra.size(); i += 4)
    {
        bgra[i] = picture.fBlue;
        bgra[i + 1] = picture.fGreen;
        bgra[i + 2] = picture.fRed;
        bgra[i + 3] = 255;
    }
    tString neutral;
    if (!tIOUtils::mNativeToNeutralFileName(tString(path.c_str()), neutral))
        return false;
    tBMPImage image(bgra.data(), unsigned(picture.fWidth), unsigned(picture.fHeight), 32);
    image.mSetTopDown(true);
    tIOInterface* stream = tIOUtils::mOpenFileForWrite(neutral);
    if (stream == nullptr)
        return false;
    tPNGImage png;
    png.mSetImage(&image, false);
    bool ok = png.mAppendImageToOpenFile(stream) > 0;
    ok = stream->mClose() && ok;
    tIOUtils::mDeleteIOInterface(stream);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: MakeShowcaseImages FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    for (const tPicture& picture : kPictures)
    {
        const std::filesystem::path path = folder / picture.fPath;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (!Write(path.string(), picture))
        {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
