/*
 * Implements a renderer that writes text lines into a log in place of drawing, and a texture
 * device that logs each upload, refusal and deletion. The renderer's factories return primitives
 * wrapped in tRecorded, or groups of type tRecordingGroup. A wrapper keeps the translation it is
 * given and, on submission, asks its owner to write a line describing itself. Bitmaps are also
 * broken into their textured quads, mapped back to image pixels. Primitive lines are only written
 * while the owner's fLogging is set; scissors and clears are always written. mTakeLog hands the
 * lines over and leaves the log empty.
 */
#include "tRecordingGraphicsInterface.h"

#include "DrawText/tFontManagerBase.h"
#include "Graphics/OpenGL/tBitmapPrimitive.h"
#include "Graphics/OpenGL/tImageBitmapPrimitive.h"
#include "Graphics/OpenGL/tLinePrimitive.h"
#include "Graphics/OpenGL/tOpenGLBitmapData.h"
#include "Graphics/OpenGL/tRectanglePrimitive.h"
#include "Graphics/tPrimitiveGroup.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace
{

// The format attribute lets the compiler check the arguments against the format string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Output longer than 511 characters is cut off by vsnprintf.
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// Any format outside these four is logged as "?".
const char* FormatName(uint32_t format)
{
    switch (format)
    {
    case kTextureFormatRGB:
        return "RGB";
    case kTextureFormatBGR:
        return "BGR";
    case kTextureFormatRGBA:
        return "RGBA";
    case kTextureFormatBGRA:
        return "BGRA";
    default:
        return "?";
    }
}

// Each value carries its sign, so a translation of 3, -2 reads "+3-2".
std::string Translation(float tx, float ty)
{
    return Format("%+g%+g", double(tx), double(ty));
}

// A primitive of the renderer whose submission is written down, with the
// group translation it was given.
template <class tBase>
class tRecorded : public tBase
{
public:
    // Every argument after the owner goes to the wrapped primitive's own constructor.
    template <class... tArgs>
    explicit tRecorded(tRecordingGraphicsInterface& owner, tArgs&&... arguments)
        : tBase(std::forward<tArgs>(arguments)...), fOwner(owner)
    {
    }
    // The translation is kept rather than applied, so the log shows what a group passed down.
    void mSetTranslation(float x, float y) override
    {
        fTranslationX = x;
        fTranslationY = y;
    }
    // Nothing is drawn; the primitive is only described in the owner's log.
    void mSubmitPrimitive() override
    {
        if (fOwner.fLogging)
            fOwner.mRecord(*this, fTranslationX, fTranslationY);
    }

private:
    tRecordingGraphicsInterface& fOwner;
    float fTranslationX = 0;
    float fTranslationY = 0;
};

class tRecordingGroup : public tPrimitiveGroup
{
public:
    tRecordingGroup(tRecordingGraphicsInterface& owner, long id)
        : tPrimitiveGroup(id), fOwner(owner)
    {
    }
    // The group's clip rectangle is logged in the same form as mSetScissor uses.
    void mPerformClipRect() override
    {
        fOwner.mRecord(Format("scissor %d %d %d %d", fClipRect.fLeft, fClipRect.fTop,
                              fClipRect.fWidth, fClipRect.fHeight));
    }

private:
    tRecordingGraphicsInterface& fOwner;
};

} // namespace

// Eight hex digits in red, green, blue, alpha order; for example opaque red gives "ff0000ff".
std::string gColorText(const tColor& color)
{
    unsigned char r, g, b, a;
    color.mGetRGBAInt8us(r, g, b, a);
    return Format("%02x%02x%02x%02x", r, g, b, a);
}

// Textures

tRecordingTextureDevice::tRecordingTextureDevice(std::vector<std::string>& log)
    : fLog(log), fPrevious(tTextureDevice::mGet())
{
    // Installs itself as the current texture device until destroyed, then restores the previous
    // one, so nested devices must be destroyed in reverse order.
    tTextureDevice::mSet(this);
}

tRecordingTextureDevice::~tRecordingTextureDevice()
{
    tTextureDevice::mSet(fPrevious);
}

// The pixel data and row size are not used. Names count up from 1 and are tracked in fLive. The
// log shows the power-of-two size each upload would take, for example 300x200 in 512x256.
bool tRecordingTextureDevice::mCreateTexture(uint32_t& name, const unsigned char*, uint32_t width,
                                             uint32_t height, size_t, uint32_t format)
{
    name = 0;
    if (fRefuseUploads)
    {
        fLog.push_back(Format("refuse %ux%u", width, height));
        return false;
    }
    // Given a refusal, name stays 0 and no number is used up.
    name = ++fLastName;
    fLive.insert(name);
    fLog.push_back(Format("upload %u %ux%u in %ux%u %s", name, width, height,
                          gPowerOfTwoAtLeast(width), gPowerOfTwoAtLeast(height),
                          FormatName(format)));
    return true;
}

void tRecordingTextureDevice::mDeleteTexture(uint32_t name)
{
    // Unknown names are logged as well, and erasing them from fLive does nothing.
    fLive.erase(name);
    fLog.push_back(Format("delete %u", name));
}

// The renderer

tRecordingGraphicsInterface::tRecordingGraphicsInterface(long width, long height)
    : fWidth(width), fHeight(height)
{
}

tRecordingGraphicsInterface::~tRecordingGraphicsInterface()
{
    // While the texture stand-in is still installed.
    mRemoveAllGroups();
}

std::vector<std::string> tRecordingGraphicsInterface::mTakeLog()
{
    std::vector<std::string> log;
    // Swapping hands over the lines and leaves fLog empty for the next frame.
    log.swap(fLog);
    return log;
}

bool tRecordingGraphicsInterface::mLoadFonts(const std::string& folder)
{
    // Eight faces are loaded in order, and the first failure returns false; faces loaded before it
    // stay loaded.
    static const char* const kFiles[] = {
        "LiberationSans-Regular.ttf",  "LiberationSans-Bold.ttf",
        "LiberationSans-Italic.ttf",   "LiberationSans-BoldItalic.ttf",
        "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
        "LiberationSerif-Italic.ttf",  "LiberationSerif-BoldItalic.ttf",
    };
    for (const char* file : kFiles)
        if (!fFontManager->mLoadFont(tString((folder + "/" + file).c_str()), false))
            return false;
    return true;
}

void tRecordingGraphicsInterface::mRecord(tLinePrimitive& line, float tx, float ty)
{
    if (!fLogging)
        return;
    float x[4], y[4];
    // A line given as a quad is logged by two opposite corners, 0 and 2; otherwise it is logged as
    // a segment from its origin to origin plus size.
    if (line.mGetQuad(x, y))
        mRecord(Format("line quad (%g,%g)-(%g,%g) %s %s", double(x[0]), double(y[0]), double(x[2]),
                       double(y[2]), gColorText(line.mGetFromColor()).c_str(),
                       Translation(tx, ty).c_str()));
    else
        mRecord(Format("line segment (%g,%g)-(%g,%g) width %ld %s %s", double(line.mGetX()),
                       double(line.mGetY()), double(line.mGetX() + line.mGetWidth()),
                       double(line.mGetY() + line.mGetHeight()), line.mGetLineWidth(),
                       gColorText(line.mGetFromColor()).c_str(), Translation(tx, ty).c_str()));
}

void tRecordingGraphicsInterface::mRecord(tRectanglePrimitive& rectangle, float tx, float ty)
{
    if (!fLogging)
        return;
    mRecord(Format("rect %s %g,%g %gx%g %s %s", rectangle.mIsFilled() ? "filled" : "outline",
                   double(rectangle.mGetX()), double(rectangle.mGetY()),
                   double(rectangle.mGetWidth()), double(rectangle.mGetHeight()),
                   gColorText(rectangle.mGetColor()).c_str(), Translation(tx, ty).c_str()));
}

void tRecordingGraphicsInterface::mRecord(tBitmapPrimitive& bitmap, float tx, float ty)
{
    if (!fLogging)
        return;
    // When the texture has no name, neither the bitmap nor its quads are logged.
    tOpenGLBitmapData* texture = bitmap.mGetBitmap();
    // As drawing would: a released texture is fetched again.
    const uint32_t name = texture->mGetTextureID();
    if (name == 0)
        return;
    float rotation, ox, oy;
    bitmap.mGetRotation(rotation);
    bitmap.mGetRotationOrigin(ox, oy);
    // Image primitives are told apart by their dynamic type.
    const char* kind = dynamic_cast<tImageBitmapPrimitive*>(&bitmap) ? "image" : "bitmap";
    mRecord(Format("%s %u at %g,%g %gx%g rotate %g about %g,%g tint %s %s", kind, name,
                   double(bitmap.mGetX()), double(bitmap.mGetY()), double(bitmap.mGetWidth()),
                   double(bitmap.mGetHeight()), double(rotation), double(ox), double(oy),
                   gColorText(texture->fTintColor).c_str(), Translation(tx, ty).c_str()));

    // Quad texture coordinates run from 0 to 1 across the whole texture, so they are scaled by the
    // texture size; u = 0.5 on a 512-wide texture gives 256.
    std::vector<tTexturedQuad> quads;
    bitmap.mBuildQuads(quads);
    const double textureWidth = double(texture->mGetTextureWidth());
    const double textureHeight = double(texture->mGetTextureHeight());
    const double imageHeight = double(texture->mGetHeight());
    for (const tTexturedQuad& q : quads)
    {
        // Back to image pixels, top-down.
        const double u0 = q.fU[0] * textureWidth, u1 = q.fU[2] * textureWidth;
        double v0 = q.fV[0] * textureHeight, v1 = q.fV[2] * textureHeight;
        // Bottom-up images are flipped, so with an image 100 high, v = 10 becomes row 90 counted
        // from the top.
        if (!texture->fTopDown)
        {
            v0 = imageHeight - v0;
            v1 = imageHeight - v1;
        }
        const std::string source = Format("%g,%g %gx%g", u0, v0, u1 - u0, v1 - v0);
        // A quad is logged as a rectangle only when corners 0 and 3, and 1 and 2, share x while 0
        // and 1, and 2 and 3, share y; a rotated quad lists all four corners.
        const bool rectangular =
            q.fX[0] == q.fX[3] && q.fX[1] == q.fX[2] && q.fY[0] == q.fY[1] && q.fY[2] == q.fY[3];
        if (rectangular)
            mRecord(Format("  quad %g,%g %gx%g <- %s", double(q.fX[0]), double(q.fY[0]),
                           double(q.fX[2] - q.fX[0]), double(q.fY[2] - q.fY[0]), source.c_str()));
        else
            mRecord(Format("  quad [%g,%g %g,%g %g,%g %g,%g] <- %s", double(q.fX[0]),
                           double(q.fY[0]), double(q.fX[1]), double(q.fY[1]), double(q.fX[2]),
                           double(q.fY[2]), double(q.fX[3]), double(q.fY[3]), source.c_str()));
    }
}

// Groups are tRecordingGroup, so their clip rectangles are logged rather than applied.
tPrimitiveGroup* tRecordingGraphicsInterface::mNewGroup(long id)
{
    return new tRecordingGroup(*this, id);
}

// Each factory wraps the normal primitive in tRecorded, so its submission is logged.
tLinePrimitive* tRecordingGraphicsInterface::mNewLinePrimitive(const tColor& from, const tColor& to,
                                                               long width)
{
    return new tRecorded<tLinePrimitive>(*this, from, to, width);
}

tRectanglePrimitive* tRecordingGraphicsInterface::mNewRectanglePrimitive(const tColor& color,
                                                                         bool filled)
{
    return new tRecorded<tRectanglePrimitive>(*this, color, filled);
}

tBitmapPrimitive* tRecordingGraphicsInterface::mNewBitmapPrimitive(tOpenGLBitmapData* bitmap,
                                                                   const tUIRect* source)
{
    return new tRecorded<tBitmapPrimitive>(*this, bitmap, source);
}

tImageBitmapPrimitive*
tRecordingGraphicsInterface::mNewImageBitmapPrimitive(tOpenGLBitmapData* bitmap, bool ownsBitmap)
{
    return new tRecorded<tImageBitmapPrimitive>(*this, bitmap, ownsBitmap);
}

void tRecordingGraphicsInterface::mSetScissor(const tUIRect& rect)
{
    mRecord(Format("scissor %d %d %d %d", rect.fLeft, rect.fTop, rect.fWidth, rect.fHeight));
}

// A clear of depth only is logged without a color.
void tRecordingGraphicsInterface::mClearBuffers(bool color, float red, float green, float blue)
{
    if (color)
        mRecord(Format("clear %g %g %g", double(red), double(green), double(blue)));
    else
        mRecord("clear depth");
}
