// Renders text through the FreeType font manager into a 32-bit PNG with alpha:
// the same documents the graphics interface builds (one run per argument, lines
// split at newlines, attributes from a tFont), drawn by mCreateBMPImage and
// written by the engine's PNG codec.
//
//   RenderTextToPNG [options] OUTPUT.png TEXT...
//
// Options apply to the texts that follow them:
//   --font NAME         family ("Arial"; "Times New Roman" is the other shipped)
//   --size POINTS       point size (14)
//   --color RRGGBB      text colour, or AARRGGBB with alpha (000000)
//   --bold --italic --underline --strike --shadow   add a style
//   --plain             clear the styles
// Once, anywhere:
//   --background RRGGBB|AARRGGBB   fill behind the text (transparent)
//   --fonts FOLDER      folder of .ttf/.otf files to load (the build's copy)

#include "DrawText/tFreeTypeFontManager.h"
#include "Files/tIOUtils.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "UserInterface/Core/tFont.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr,
                 "usage: RenderTextToPNG [--font NAME] [--size POINTS] [--color [AA]RRGGBB]\n"
                 "         [--bold] [--italic] [--underline] [--strike] [--shadow] [--plain]\n"
                 "         [--background [AA]RRGGBB] [--fonts FOLDER] OUTPUT.png TEXT...\n");
    return 2;
}

// RRGGBB (opaque) or AARRGGBB as an ARGB word; false for anything else.
bool ParseColor(const char* text, uint32_t& argb)
{
    if (*text == '#')
        ++text;
    const size_t length = std::strlen(text);
    if (length != 6 && length != 8)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    argb = uint32_t(std::strtoul(text, nullptr, 16));
    if (length == 6)
        argb |= 0xFF000000u;
    return true;
}

bool ParseSize(const char* text, double& size)
{
    char* end = nullptr;
    errno = 0;
    size = std::strtod(text, &end);
    return errno == 0 && end != text && *end == 0 && size > 0 && size <= 1000;
}

bool IsFontFile(const std::string& name)
{
    auto endsWith = [&](const char* ending)
    {
        const size_t n = std::strlen(ending);
        return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ending) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf");
}

long LoadFonts(tFreeTypeFontManager& manager, const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    long loaded = 0;
    while (const dirent* entry = readdir(dir))
    {
        if (!IsFontFile(entry->d_name))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        if (manager.mLoadFont(tString(reinterpret_cast<const unsigned char*>(path.c_str())), false))
            ++loaded;
        else
            std::fprintf(stderr, "RenderTextToPNG: cannot load %s\n", path.c_str());
    }
    closedir(dir);
    return loaded;
}

// Appends the text as runs of the given look; each newline starts a line. Lines
// are left-aligned.
void AppendText(tText& document, const char* utf8, const tTextAttributes& look)
{
    const char* start = utf8;
    while (true)
    {
        if (document.fLines.empty())
        {
            document.fLines.emplace_back();
            document.fLines.back().fJustification = kTextJustifyLeft;
        }
        tTextLine& line = document.fLines.back();
        if (line.fStrings.empty())
        {
            line.fLineAttributes = look;
            line.fLineAttributes.mClearNonTextAttributes();
        }
        const char* end = std::strchr(start, '\n');
        const std::string piece = end ? std::string(start, end) : std::string(start);
        line.fStrings.emplace_back(tString(reinterpret_cast<const unsigned char*>(piece.c_str())),
                                   look);
        if (!end)
            return;
        document.fLines.emplace_back();
        document.fLines.back().fJustification = kTextJustifyLeft;
        start = end + 1;
    }
}

// The text image written through the engine's PNG codec: colour with alpha.
bool WritePNG(const char* path, tBMPImage& image)
{
    tString neutral;
    if (!tIOUtils::mNativeToNeutralFileName(tString(reinterpret_cast<const unsigned char*>(path)),
                                            neutral))
        return false;
    return tPNGImage::mWriteFile(&image, neutral);
}

} // namespace

int main(int argc, char** argv)
{
    tFont font;
    font.fFamilyName = tString("Arial");
    font.fSize = 14;
    font.fColor = tColor(0, 0, 0, 0xFF);
    font.fLineSpacing = tFraction(1, 1);
    font.fStyleBits = 0;
    uint32_t color = 0xFF000000u;
    uint32_t background = 0;
    std::string fonts = OSTREL_RENDER_TEXT_FONTS_DIR;
    const char* output = nullptr;
    std::vector<std::pair<std::string, tTextAttributes>> texts;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--font" && hasValue)
            font.fFamilyName = tString(reinterpret_cast<const unsigned char*>(argv[++i]));
        else if (arg == "--size" && hasValue)
        {
            if (!ParseSize(argv[++i], font.fSize))
                return Usage();
        }
        else if ((arg == "--color" || arg == "--background") && hasValue)
        {
            if (!ParseColor(argv[++i], arg == "--color" ? color : background))
                return Usage();
        }
        else if (arg == "--fonts" && hasValue)
            fonts = argv[++i];
        else if (arg == "--bold")
            font.fStyleBits |= tFont::kBold;
        else if (arg == "--italic")
            font.fStyleBits |= tFont::kItalic;
        else if (arg == "--underline")
            font.fStyleBits |= tFont::kUnderlined;
        else if (arg == "--strike")
            font.fStyleBits |= tFont::kStruckOut;
        else if (arg == "--shadow")
            font.fStyleBits |= tFont::kShadow;
        else if (arg == "--plain")
            font.fStyleBits = 0;
        else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0)
            return Usage();
        else if (!output)
            output = argv[i];
        else
        {
            tTextAttributes look(font);
            look.mColor(color);
            texts.emplace_back(arg, look);
        }
    }
    if (!output || texts.empty())
        return Usage();

    tFreeTypeFontManager manager(96, 96);
    if (LoadFonts(manager, fonts) == 0)
    {
        std::fprintf(stderr, "RenderTextToPNG: no fonts in %s\n", fonts.c_str());
        return 1;
    }
    tText document;
    for (const auto& [text, look] : texts)
    {
        if (!manager.mFindFont(look))
            std::fprintf(stderr, "RenderTextToPNG: no face for \"%s\" in this style; drawn empty\n",
                         reinterpret_cast<const char*>(look.mFontName().mUTF8Str()));
        AppendText(document, text.c_str(), look);
    }
    document.fBackgroundColor = background;

    std::unique_ptr<tBMPImage> image(manager.mCreateBMPImage(document, nullptr));
    if (!image || image->mGetWidth() < 1 || image->mGetHeight() < 1)
    {
        std::fprintf(stderr, "RenderTextToPNG: the text has no size\n");
        return 1;
    }
    if (!WritePNG(output, *image))
    {
        std::fprintf(stderr, "RenderTextToPNG: cannot write %s\n", output);
        return 1;
    }
    std::printf("%s: %lu x %lu\n", output, image->mGetWidth(), image->mGetHeight());
    return 0;
}
