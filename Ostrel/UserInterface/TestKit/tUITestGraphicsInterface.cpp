/*
 * Gives the recording graphics interface fixed text metrics, logged text and blank bitmaps. Each
 * measured character is kCharacterWidth wide and each line kLineHeight tall, and every measure
 * call is counted. Drawn text is placed by those metrics and added as a primitive whose log line
 * is written only when its group is submitted. Bitmaps load as zero-filled textures of a size
 * registered per path beforehand, and every load request is logged whether a size was registered
 * or not.
 */
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include "Graphics/OpenGL/tOpenGLBitmapData.h"
#include "Graphics/OpenGL/tTextureDevice.h"
#include "Graphics/tPrimitive.h"

#include <algorithm>
#include <cstdio>

namespace
{

std::string Utf8(const tString& text)
{
    const unsigned char* utf8 = text.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}

// The characters a range selects, clamped to the text.
void ClampRange(const tString& text, long& start, long& length)
{
    // E.g. with 5 characters, start 7 and length 3 give start 5 and length 0; start 2 and length
    // -1 give length 3.
    const long total = text.mStrLen();
    start = std::clamp(start, 0L, total);
    if (length < 0 || length > total - start)
        length = total - start;
}

// One line of the log, written when its group is submitted like every other
// primitive, so that a kept group shows its text again.
class tTextPrimitive : public tPrimitive
{
public:
    tTextPrimitive(tRecordingGraphicsInterface& owner, std::string description)
        : fOwner(owner), fDescription(std::move(description))
    {
    }

    void mCreate() override {}
    void mRelease() override {}
    void mSetTranslation(float x, float y) override
    {
        fTranslationX = x;
        fTranslationY = y;
    }
    void mSubmitPrimitive() override
    {
        // Benchmarks switch the log off: no line to format then.
        if (!fOwner.fLogging)
            return;
        // The line is the text, " at x,y WxH" from the primitive's location and size, the font
        // description, then the signed translation, e.g. " +0-4".
        char place[160];
        std::snprintf(place, sizeof place, " at %g,%g %gx%g", double(fX), double(fY),
                      double(fWidth), double(fHeight));
        char translation[64];
        std::snprintf(translation, sizeof translation, " %+g%+g", double(fTranslationX),
                      double(fTranslationY));
        fOwner.mRecord(fText + place + fDescription + translation);
    }

    std::string fText;

private:
    tRecordingGraphicsInterface& fOwner;
    std::string fDescription;
    float fTranslationX = 0;
    float fTranslationY = 0;
};

} // namespace

tUITestGraphicsInterface::tUITestGraphicsInterface(long width, long height)
    : tRecordingGraphicsInterface(width, height)
{
}

// Width is the longest line in characters times kCharacterWidth. With splitLines, "ab\ncde"
// measures 3 characters by 2 lines; without it a newline counts as a character. Empty text is
// still one line high and 0 wide.
tUISize tUITestGraphicsInterface::mFixedSize(const tString& text, long start, long length,
                                             bool splitLines)
{
    ClampRange(text, start, length);
    long lines = 1, widest = 0, current = 0;
    for (long i = start; i < start + length; ++i)
    {
        if (splitLines && text.mGetCharAt(static_cast<unsigned long>(i)) == '\n')
        {
            ++lines;
            current = 0;
            continue;
        }
        widest = std::max(widest, ++current);
    }
    return tUISize(widest * kCharacterWidth, lines * kLineHeight);
}

// Counts the call and the clamped number of characters, so tests can check how much text was
// measured.
void tUITestGraphicsInterface::mCountMeasure(const tString& text, long start, long length)
{
    ClampRange(text, start, length);
    ++fMeasureCalls;
    fMeasuredCharacters += length;
}

long tUITestGraphicsInterface::mGetStringWidth(const tString& text, const tFont&, long start,
                                               long length)
{
    mCountMeasure(text, start, length);
    // All three measure calls split lines; only mDrawText takes the caller's choice.
    return mFixedSize(text, start, length, true).fWidth;
}

long tUITestGraphicsInterface::mGetStringHeight(const tString& text, const tFont&, long start,
                                                long length)
{
    mCountMeasure(text, start, length);
    return mFixedSize(text, start, length, true).fHeight;
}

tUISize tUITestGraphicsInterface::mGetStringSize(const tString& text, const tFont&, long start,
                                                 long length)
{
    mCountMeasure(text, start, length);
    return mFixedSize(text, start, length, true);
}

void tUITestGraphicsInterface::mDrawText(const tString& text, const tFont& font,
                                         const tUIRect& rect, eTextHorizontalJustify horizontal,
                                         eTextVerticalJustify vertical, bool splitLines, long start,
                                         long length, void*)
{
    // If the text is 40 wide in a 100-wide rect, centring moves it 30 right; text wider than the
    // rect gets a negative offset.
    const tUISize size = mFixedSize(text, start, length, splitLines);
    long x = rect.fLeft, y = rect.fTop;
    if (horizontal == kTextJustifyCenter)
        x += (rect.fWidth - size.fWidth) / 2;
    else if (horizontal == kTextJustifyRight)
        x += rect.fWidth - size.fWidth;
    if (vertical == kTextJustifyMiddle)
        y += (rect.fHeight - size.fHeight) / 2;
    else if (vertical == kTextJustifyBottom)
        y += rect.fHeight - size.fHeight;

    // mFixedSize clamped its own copies, so start and length here are still the caller's and must
    // be clamped again.
    ClampRange(text, start, length);
    std::string shown;
    // Newlines and quotes are escaped so each log line stays one line with balanced quotes.
    for (char c :
         Utf8(text.mSubStr(static_cast<unsigned long>(start), static_cast<unsigned long>(length))))
        shown += c == '\n'  ? std::string("\\n")
                 : c == '"' ? std::string("\\\"")
                            : std::string(1, c);
    char description[200];
    std::snprintf(description, sizeof description, " font \"%s\" %g style %u color %s",
                  Utf8(font.fFamilyName).c_str(), font.fSize, unsigned(font.fStyleBits),
                  gColorText(font.fColor).c_str());

    // Nothing is logged yet; the line appears when the primitive's group is submitted.
    auto* primitive = new tTextPrimitive(*this, description);
    primitive->fText = "text \"" + shown + "\"";
    primitive->mSetLocation(float(x), float(y));
    primitive->mSetSize(float(size.fWidth), float(size.fHeight));
    mAddPrimitive(primitive);
}

void tUITestGraphicsInterface::mSetBitmapSize(const tString& path, unsigned long width,
                                              unsigned long height)
{
    // A later call for the same path replaces the size.
    fBitmapSizes[Utf8(path)] = tUISize(long(width), long(height));
}

tUIBitmapData* tUITestGraphicsInterface::mBlankTexture(const tString& path,
                                                       const tUIStretchyBitmapDesc& desc)
{
    // An unregistered path loads as null.
    auto found = fBitmapSizes.find(Utf8(path));
    if (found == fBitmapSizes.end())
        return nullptr;
    const auto width = static_cast<unsigned long>(found->second.fWidth);
    const auto height = static_cast<unsigned long>(found->second.fHeight);
    // At least one byte is allocated, so a 0 x 0 size still passes a pixel pointer.
    const std::vector<unsigned char> pixels(std::max(1UL, width * height * 4), 0);
    return new tOpenGLBitmapData(pixels.data(), width, height, width * 4, kTextureFormatRGBA, true,
                                 desc);
}

tUIBitmapData* tUITestGraphicsInterface::mLoadBitmap(const tString& path, bool)
{
    // Logged before the lookup, so loads of unregistered paths appear too.
    fBitmapLoads.push_back("bitmap " + Utf8(path));
    return mBlankTexture(path, kEmptyStretchyDesc);
}

tUIBitmapData* tUITestGraphicsInterface::mLoadStretchyBitmap(const tString& path,
                                                             const tUIStretchyBitmapDesc& desc,
                                                             bool)
{
    char words[96];
    // The four edge sizes and the stretch flags join the log line, the flags in hex.
    std::snprintf(words, sizeof words, " %u %u %u %u flags %X", unsigned(desc.fLeftEdgeWidth),
                  unsigned(desc.fTopEdgeHeight), unsigned(desc.fRightEdgeWidth),
                  unsigned(desc.fBottomEdgeHeight), unsigned(desc.fStretchFlags));
    fBitmapLoads.push_back("stretchy " + Utf8(path) + words);
    return mBlankTexture(path, desc);
}
