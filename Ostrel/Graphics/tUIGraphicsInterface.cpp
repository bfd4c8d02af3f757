/*
 * Implements the parts of the graphics interface that no renderer has to supply, using the owned
 * FreeType font manager and the SVG rasteriser. Strings become tText documents through
 * mMakeTextDocument, which both measuring and text bitmaps use. Every image source here (SVG
 * bytes, SVG files and rasterised text) ends in mTextureOfImage, which hands the image to the
 * renderer's mCreateTexture and then deletes it.
 */
#include "Graphics/tUIGraphicsInterface.h"

#include "BasicEngine/qdelete.h"
#include "DrawText/tFreeTypeFontManager.h"
#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Graphics/qSVGRasterizer.h"
#include "Graphics/tUIBitmapData.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/tImage.h"

#include <algorithm>

tUIGraphicsInterface* gGraphics = nullptr;

tUIGraphicsInterface::tUIGraphicsInterface() : fFontManager(new tFreeTypeFontManager(96, 96))
{
}

tUIGraphicsInterface::~tUIGraphicsInterface()
{
    qdelete(fFontManager);
}

// Even no characters make a line, so that an empty string measures one line high.
void tUIGraphicsInterface::mMakeTextDocument(const tString& text, const tFont& font, long start,
                                             long length, bool split, tText& document)
{
    // The range is clamped to the string: with 10 characters, start 12 becomes 10 and gives no
    // characters, start -3 becomes 0, length 20 from start 4 shrinks to 6, and a negative length
    // takes the rest.
    const long total = text.mStrLen();
    start = std::min(std::max(start, 0L), total);
    const long count = length < 0 ? total - start : std::min(length, total - start);
    const tString part =
        text.mSubStr(static_cast<unsigned long>(start), static_cast<unsigned long>(count));
    const tTextAttributes attributes(font);
    if (!split)
    {
        document.fLines.emplace_back(part, attributes);
        return;
    }
    // Each "\n" ends a line and is dropped, and the text after the last one is the final line even
    // when it is empty, so "ab\n" gives "ab" and an empty line.
    unsigned long from = 0;
    for (;;)
    {
        const long at = part.mFindPosition(static_cast<unsigned short>('\n'), from);
        if (at < 0)
        {
            document.fLines.emplace_back(part.mSubStr(from), attributes);
            return;
        }
        document.fLines.emplace_back(part.mSubStr(from, static_cast<unsigned long>(at) - from),
                                     attributes);
        // Steps past the newline itself; from may then equal the part's length, which makes the
        // final line empty.
        from = static_cast<unsigned long>(at) + 1;
    }
}

tUIBitmapData* tUIGraphicsInterface::mSetTexture(tImage* image, tUIBitmapData* old, bool rgbOrder)
{
    // Made before the old one goes, so a texture replaced is never the same
    // object (or name) as the one it replaces.
    tUIBitmapData* made = mCreateTexture(image, rgbOrder);
    qdelete(old);
    return made;
}

long tUIGraphicsInterface::mGetStringWidth(const tString& text, const tFont& font, long start,
                                           long length)
{
    return mGetStringSize(text, font, start, length).fWidth;
}

long tUIGraphicsInterface::mGetStringHeight(const tString& text, const tFont& font, long start,
                                            long length)
{
    return mGetStringSize(text, font, start, length).fHeight;
}

tUISize tUIGraphicsInterface::mGetStringSize(const tString& text, const tFont& font, long start,
                                             long length)
{
    tText document;
    mMakeTextDocument(text, font, start, length, true, document);
    long width = 0, height = 0;
    fFontManager->mGetRegionThatWillFitText(width, height, document);
    // Negative sizes from the font manager are reported as 0.
    return tUISize(std::max(width, 0L), std::max(height, 0L));
}

void tUIGraphicsInterface::mSetClearColorBufferColor(unsigned char r, unsigned char g,
                                                     unsigned char b)
{
    // Alpha is always opaque: r 0x12, g 0x34 and b 0x56 give 0xFF123456.
    fClearColor = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

bool tUIGraphicsInterface::mIsSVGFile(const tString& path)
{
    tString extension;
    FS_GetExtension(path, extension);
    // Mixed case such as "Svg" does not match.
    return tString::mStrCmp(extension, "svg") == 0 || tString::mStrCmp(extension, "SVG") == 0;
}

tUIBitmapData* tUIGraphicsInterface::mLoadSVGFile(const tString& path)
{
    unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    // A file that cannot be found or read gives null before anything is rasterised.
    if (!tIOUtils::mFindAndReadInEntireFile(path, bytes, size, false))
        return nullptr;
    // Files the document refers to are looked for beside it on disk.
    tString resolved, native;
    if (!tIOUtils::mGetFilePath(path, resolved))
        resolved = path;
    // The path from mGetFilePath, or the given path when that fails, is converted to a native path
    // for the rasteriser.
    FS_GetNativePath(resolved, native);
    tImage* image = qRasterizeSVG(bytes, static_cast<unsigned long>(size), native);
    // The file bytes are freed right after rasterising, whether or not an image came out.
    qdelete(bytes, true);
    return mTextureOfImage(image);
}

tUIBitmapData* tUIGraphicsInterface::mLoadSVGData(void* data, unsigned long length)
{
    return mTextureOfImage(mLoadSVGDataToImage(data, length));
}

tUIBitmapData* tUIGraphicsInterface::mTextureOfImage(tImage* image)
{
    if (image == nullptr)
        return nullptr;
    // false, because images made here are in the engine's blue, green, red byte order.
    tUIBitmapData* texture = mCreateTexture(image, false);
    // The image is deleted even when mCreateTexture returns null, so it is never left with the
    // caller.
    qdelete(image);
    return texture;
}

tImage* tUIGraphicsInterface::mLoadSVGDataToImage(void* data, unsigned long length)
{
    // An empty path is given as the place to look for files the document refers to.
    return qRasterizeSVG(data, length, tString());
}

tUIBitmapData* tUIGraphicsInterface::mCreateBitmapFromText(const tString& text, const tFont& font,
                                                           long start, long length, bool splitLines)
{
    tText document;
    mMakeTextDocument(text, font, start, length, splitLines, document);
    tBMPImage* image = fFontManager->mCreateBMPImage(document, nullptr);
    // An image with a zero side is deleted here rather than made into a texture; a null image goes
    // on to mTextureOfImage, which returns null for it.
    if (image != nullptr && (image->mGetWidth() == 0 || image->mGetHeight() == 0))
    {
        // Nothing to see: no texture.
        qdelete(image);
        return nullptr;
    }
    return mTextureOfImage(image);
}
