#include "Source/Reader/qUnreadablePage.h"

#include "DrawText/tFontManagerBase.h"
#include "DrawText/tText.h"
#include "Files/tIOUtils.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Image/Codecs/tBMPImage.h"
#include "Image/Codecs/tPNGImage.h"
#include "Source/Reader/qReaderScreenSupport.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

// The place's colour when the skin has no picture (0xAARRGGBB).
constexpr uint32_t kFallbackColour = 0xFF161B24u;
constexpr unsigned char kTextRed = 0xC9, kTextGreen = 0xD1, kTextBlue = 0xD9;
constexpr const char* kTextFont = "Roboto";
// The words' top, as a share of the fitted picture's height from its top:
// just under the symbol.
constexpr double kTextTop = 0.70;
// The words' size from the fitted picture's size; smaller than the least
// they are left out.
constexpr double kTextSizePerHeight = 1.0 / 24.0;
constexpr double kTextSizePerWidth = 1.0 / 15.0;
constexpr double kLeastTextSize = 7.0;
constexpr double kLargestTextSize = 22.0;
// The words take at most this share of the place's width.
constexpr double kTextWidthShare = 0.9;
// No side beyond this is made.
constexpr unsigned long kLargestSide = 16384;

// Reads and writes 32-bit pixels of an image, whichever way its rows run.
class tPixels
{
public:
    explicit tPixels(tImage& image)
        : fData(image.mGetFullImage()), fWidth(image.mGetWidth()), fHeight(image.mGetHeight()),
          fRowBytes(image.mGetRowWidthInBytes()), fTopDown(image.mGetTopDown())
    {
    }
    bool mValid(unsigned long bytesPerPixel) const
    {
        return fData != nullptr && fWidth > 0 && fHeight > 0 && fRowBytes >= fWidth * bytesPerPixel;
    }
    uint32_t mGet(unsigned long x, unsigned long y) const
    {
        uint32_t value = 0;
        std::memcpy(&value, mAt(x, y), sizeof value);
        return value;
    }
    void mSet(unsigned long x, unsigned long y, uint32_t value)
    {
        std::memcpy(mAt(x, y), &value, sizeof value);
    }
    unsigned long mWidth() const { return fWidth; }
    unsigned long mHeight() const { return fHeight; }

private:
    unsigned char* mAt(unsigned long x, unsigned long y) const
    {
        const unsigned long row = fTopDown ? y : fHeight - 1 - y;
        return fData + size_t(row) * fRowBytes + size_t(x) * 4;
    }
    unsigned char* fData;
    unsigned long fWidth;
    unsigned long fHeight;
    unsigned long fRowBytes;
    bool fTopDown;
};

// source over an opaque background, both 0xAARRGGBB; the result is opaque.
uint32_t Over(uint32_t source, uint32_t background)
{
    const uint32_t alpha = source >> 24;
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t s = (source >> shift) & 0xFF, b = (background >> shift) & 0xFF;
        result |= ((s * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

// The skin's picture as a top-down 32-bit image; null when it does not load.
std::unique_ptr<tImage> LoadPicture()
{
    tString path;
    tUIManager::mGetActualPath(tString(kUnreadablePagePicture), path);
    tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(path);
    if (stream == nullptr)
        return nullptr;
    auto picture = std::make_unique<tPNGImage>();
    const bool loaded = picture->mLoadImageFromOpenFile(stream);
    tIOUtils::mDeleteIOInterface(stream);
    if (!loaded || picture->mGetWidth() == 0 || picture->mGetHeight() == 0 ||
        !picture->mConvertImageTo32Bits())
        return nullptr;
    return picture;
}

// The picture fitted into the card, centred; fills fittedTop, fittedHeight
// and fittedWidth with where it went.
void DrawPicture(tImage& picture, tPixels& card, long& fittedTop, long& fittedHeight,
                 long& fittedWidth)
{
    const double fit = std::min(double(card.mWidth()) / double(picture.mGetWidth()),
                                double(card.mHeight()) / double(picture.mGetHeight()));
    const long width = std::max(1L, long(std::lround(double(picture.mGetWidth()) * fit)));
    const long height = std::max(1L, long(std::lround(double(picture.mGetHeight()) * fit)));
    tImage fitted;
    fitted.mSetImage(&picture, true);
    if ((fitted.mGetWidth() != unsigned(width) || fitted.mGetHeight() != unsigned(height)) &&
        !fitted.mStretchImage(width, height, 0))
        return;
    tPixels source(fitted);
    if (fitted.mGetBitDepth() != 32 || !source.mValid(4))
        return;
    const long left = (long(card.mWidth()) - width) / 2;
    const long top = (long(card.mHeight()) - height) / 2;
    const uint32_t background = card.mGet(0, 0);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            card.mSet(unsigned(left + x), unsigned(top + y),
                      Over(source.mGet(unsigned(x), unsigned(y)), background));
    fittedTop = top;
    fittedHeight = height;
    fittedWidth = width;
}

// The document of the words at size.
tText Words(const tString& words, double size, uint32_t background)
{
    tFont font;
    font.fFamilyName = tString(kTextFont);
    font.fSize = size;
    font.fColor = tColor(kTextRed, kTextGreen, kTextBlue, 0xFF);
    font.fStyleBits = 0;
    // Whole lines: the descenders too.
    font.fLineSpacing = tFraction(1, 1);
    tText document;
    tUIGraphicsInterface::mMakeTextDocument(words, font, 0, -1, false, document);
    document.fBackgroundColor = background;
    return document;
}

// The words centred across the card, their top at top (kept inside it).
void DrawWords(tPixels& card, long top, long fittedWidth, long fittedHeight)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    tFontManagerBase* fonts = graphics != nullptr ? graphics->mGetFontManager() : nullptr;
    const tString words = ReaderScreen::Text(kUnreadablePageText);
    if (fonts == nullptr || words.mIsEmpty())
        return;
    const uint32_t background = card.mGet(0, 0);
    double size = std::min({double(fittedHeight) * kTextSizePerHeight,
                            double(fittedWidth) * kTextSizePerWidth, kLargestTextSize});
    tText document = Words(words, size, background);
    long width = 0, height = 0;
    fonts->mGetRegionThatWillFitText(width, height, document);
    const double room = double(card.mWidth()) * kTextWidthShare;
    if (width > 0 && double(width) > room)
    {
        size *= room / double(width);
        document = Words(words, size, background);
    }
    if (size < kLeastTextSize)
        return;
    std::unique_ptr<tBMPImage> drawn(fonts->mCreateBMPImage(document, nullptr));
    if (drawn == nullptr || drawn->mGetBitDepth() != 32)
        return;
    tPixels text(*drawn);
    if (!text.mValid(4))
        return;
    const long cardWidth = long(card.mWidth()), cardHeight = long(card.mHeight());
    const long textWidth = long(text.mWidth()), textHeight = long(text.mHeight());
    const long left = (cardWidth - textWidth) / 2;
    top = std::max(0L, std::min(top, cardHeight - textHeight));
    for (long y = 0; y < textHeight; ++y)
        for (long x = 0; x < textWidth; ++x)
        {
            const long cx = left + x, cy = top + y;
            if (cx < 0 || cy < 0 || cx >= cardWidth || cy >= cardHeight)
                continue;
            card.mSet(unsigned(cx), unsigned(cy),
                      Over(text.mGet(unsigned(x), unsigned(y)), background));
        }
}

} // namespace

tImage* qMakeUnreadablePageImage(unsigned long width, unsigned long height)
{
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return nullptr;
    const unsigned long rowBytes = width * 4;
    unsigned char* pixels = new unsigned char[size_t(rowBytes) * height];
    auto* image = new tBMPImage(pixels, width, height, 32);
    image->mSetDeleteFullImageDataOnExit(true);
    image->mSetTopDown(true);
    image->mSetRowWidthInBytes(rowBytes);
    image->m32BitImageContainsAlphaMask(false);
    tPixels card(*image);

    std::unique_ptr<tImage> picture = LoadPicture();
    if (picture != nullptr && !tPixels(*picture).mValid(4))
        picture.reset();
    const uint32_t background =
        picture != nullptr ? Over(tPixels(*picture).mGet(0, 0), kFallbackColour) : kFallbackColour;
    for (unsigned long y = 0; y < height; ++y)
        for (unsigned long x = 0; x < width; ++x)
            card.mSet(x, y, background);

    long fittedTop = 0, fittedHeight = long(height), fittedWidth = long(width);
    if (picture != nullptr)
        DrawPicture(*picture, card, fittedTop, fittedHeight, fittedWidth);
    DrawWords(card, fittedTop + long(double(fittedHeight) * kTextTop), fittedWidth, fittedHeight);
    return image;
}
