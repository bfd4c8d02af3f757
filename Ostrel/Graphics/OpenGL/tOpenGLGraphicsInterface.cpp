/*
 * Turns UI drawing calls into primitives collected in numbered groups, and submits them with
 * OpenGL at the end of each frame. mStartGroup and mEndGroup keep a stack of open group numbers,
 * draw calls add to the innermost group, and each opening is recorded in fFrameGroups. mEndDraw
 * submits that list in order and keeps it as fLastFrameGroups, so the next frame can find groups
 * opened in the same order without the map. Groups live in fGroups until removed or destroyed, and
 * bitmaps that are not tOpenGLBitmapData are ignored.
 */
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"

#include "BasicEngine/qCheck.h"
#include "BasicEngine/qdelete.h"
#include "Graphics/OpenGL/FreeImageLoaders.h"
#include "Graphics/OpenGL/OstrelOpenGLView.h"
#include "Graphics/OpenGL/tBitmapPrimitive.h"
#include "Graphics/OpenGL/tImageBitmapPrimitive.h"
#include "Graphics/OpenGL/tLinePrimitive.h"
#include "Graphics/OpenGL/tOpenGLBitmapData.h"
#include "Graphics/OpenGL/tOpenGLPrimitiveGroup.h"
#include "Graphics/OpenGL/tRectanglePrimitive.h"
#include "Graphics/OpenGL/tTextureDevice.h"
#include "Image/tImage.h"

#include <GL/gl.h>

tOpenGLGraphicsInterface::tOpenGLGraphicsInterface()
{
    FreeImage_SetOutputMessage(FreeImageErrorHandler);
}

tOpenGLGraphicsInterface::~tOpenGLGraphicsInterface()
{
    mRemoveAllGroups();
}

void tOpenGLGraphicsInterface::mRemoveAllGroups()
{
    // The lists are emptied before the deletes, so none of them points at a deleted group.
    fOpenGroups.clear();
    fFrameGroups.clear();
    fLastFrameGroups.clear();
    for (auto& entry : fGroups)
        qdelete(entry.second);
    fGroups.clear();
}

// Frames

void tOpenGLGraphicsInterface::mStartDraw()
{
    const tUIRect whole(0, 0, mScreenWidth(), mScreenHeight());
    mSetScissor(whole);
    tPrimitiveGroup::fCurrentClipRect = whole;
    // The clear colour is read as 0xRRGGBB: 0xFF8000 gives red 1.0, green 128/255 (about 0.502)
    // and blue 0.
    mClearBuffers(fClearEnabled, float((fClearColor >> 16) & 0xFF) / 255.0f,
                  float((fClearColor >> 8) & 0xFF) / 255.0f, float(fClearColor & 0xFF) / 255.0f);
}

void tOpenGLGraphicsInterface::mEndDraw()
{
    const std::size_t count = fFrameGroups.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // The groups and their first primitives lie apart: fetched a step ahead.
        if (i + 2 < count)
            __builtin_prefetch(fFrameGroups[i + 2]);
        if (i + 1 < count)
            fFrameGroups[i + 1]->mPrefetchFirstPrimitive();
        // Groups go out in the order they were opened; a group opened twice this frame is listed,
        // and submitted, twice.
        fFrameGroups[i]->mSubmit();
    }
    // Swapping keeps this frame's order for the next mStartGroup and lets fFrameGroups reuse the
    // old list's capacity.
    fLastFrameGroups.swap(fFrameGroups);
    fFrameGroups.clear();
    mPresent();
}

// Groups

bool tOpenGLGraphicsInterface::mStartGroup(long id, tPrimitiveGroup** group)
{
    // True only when the group did not exist and was made here.
    bool created = false;
    // A frame mostly opens the groups of the last one in the same order: the
    // group at this place then is found without the map.
    const std::size_t place = fFrameGroups.size();
    tPrimitiveGroup* slot = place < fLastFrameGroups.size() ? fLastFrameGroups[place] : nullptr;
    // Example: last frame opened 7 then 9, and this frame opens 7 then 12. Place 0 holds 7 and is
    // used directly. Place 1 holds 9, so 12 is looked up in the map, made if absent, and true is
    // returned.
    if (slot == nullptr || slot->mGetID() != int64_t(id))
    {
        // operator[] inserts a null entry for a new number, which is filled at once below.
        tPrimitiveGroup*& stored = fGroups[id];
        if (stored == nullptr)
        {
            stored = mNewGroup(id);
            created = true;
        }
        slot = stored;
    }
    if (place + 1 < fLastFrameGroups.size())
        __builtin_prefetch(fLastFrameGroups[place + 1]);
    // The number, not the pointer, is stacked, and mInnermostGroup looks it up again each time.
    fOpenGroups.push_back(id);
    fFrameGroups.push_back(slot);
    if (group != nullptr)
        *group = slot;
    return created;
}

void tOpenGLGraphicsInterface::mEndGroup()
{
    // An unbalanced mEndGroup is ignored.
    if (!fOpenGroups.empty())
        fOpenGroups.pop_back();
}

void tOpenGLGraphicsInterface::mRemoveGroup(long id)
{
    const auto found = fGroups.find(id);
    if (found == fGroups.end())
        return;
    // Opened this frame: it must not be submitted at the frame's end.
    std::erase(fFrameGroups, found->second);
    // The last frame's order may point at it: found through the map until the next frame.
    fLastFrameGroups.clear();
    // The group is deleted only after both lists are rid of it. Its number may still be on the
    // open stack; mInnermostGroup then finds nothing, and drawing into it is dropped.
    qdelete(found->second);
    fGroups.erase(found);
}

tPrimitiveGroup* tOpenGLGraphicsInterface::mFindGroup(long id) const
{
    const auto found = fGroups.find(id);
    return found == fGroups.end() ? nullptr : found->second;
}

tPrimitiveGroup* tOpenGLGraphicsInterface::mInnermostGroup() const
{
    // Null when no group is open or when the innermost number is no longer in the map.
    return fOpenGroups.empty() ? nullptr : mFindGroup(fOpenGroups.back());
}

void tOpenGLGraphicsInterface::mSetTranslation(long x, long y)
{
    // The translation is stored even when no group is open to take it.
    fTranslationX = x;
    fTranslationY = y;
    if (tPrimitiveGroup* group = mInnermostGroup())
        group->mSetTranslation(float(x), float(y));
}

void tOpenGLGraphicsInterface::mSetTranslation(long x, long y, tPrimitiveGroup* group)
{
    fTranslationX = x;
    fTranslationY = y;
    // A null group only stores the values.
    if (group != nullptr)
        group->mSetTranslation(float(x), float(y));
}

void tOpenGLGraphicsInterface::mSetClipRect(const tUIRect& rect)
{
    mSetGroupClipRect(rect, mInnermostGroup());
}

void tOpenGLGraphicsInterface::mSetClipRect(const tUIRect& rect, tPrimitiveGroup* group)
{
    mSetGroupClipRect(rect, group);
}

void tOpenGLGraphicsInterface::mSetGroupClipRect(const tUIRect& rect, tPrimitiveGroup* group)
{
    if (group == nullptr)
        return;
    // The UI counts from the top, the scissor from the bottom.
    const long viewportHeight = mGetViewportHeight();
    // Example: with viewport height 600, rect top 100 and height 50, the scissor's bottom edge is
    // 600 - 100 - 50 = 450.
    group->mSetClipRect(rect.fLeft, viewportHeight - rect.fTop - rect.fHeight,
                        static_cast<unsigned long>(rect.fWidth),
                        static_cast<unsigned long>(rect.fHeight));
}

void tOpenGLGraphicsInterface::mApplyGlobalClipRect(const tUIRect& rect)
{
    // The rectangle goes to the scissor as given and becomes the shared current clip for groups.
    mSetScissor(rect);
    tPrimitiveGroup::fCurrentClipRect = rect;
}

void tOpenGLGraphicsInterface::mAddPrimitive(tPrimitive* primitive)
{
    tPrimitiveGroup* group = mInnermostGroup();
    if (group == nullptr)
    {
        // Drawing happens inside a group; outside one it is dropped.
        qReportFailedCheck("an open group", __FILE__, __LINE__);
        qdelete(primitive);
        return;
    }
    group->mAdd(primitive);
    primitive->mReset();
}

// Drawing

void tOpenGLGraphicsInterface::mDrawLine(long x1, long y1, long x2, long y2, const tColor& color,
                                         long width, void* user)
{
    if (color.mColorIsTransparent())
        return;
    // A single colour is drawn as a line whose two ends match.
    mDrawLine(x1, y1, x2, y2, color, color, width, user);
}

void tOpenGLGraphicsInterface::mDrawLine(long x1, long y1, long x2, long y2, const tColor& from,
                                         const tColor& to, long width, void*)
{
    // Only a line with both ends transparent is skipped; one transparent end still draws, fading
    // along the line. A width of 0 or less draws nothing.
    if (width <= 0 || (from.mColorIsTransparent() && to.mColorIsTransparent()))
        return;
    tLinePrimitive* line = mNewLinePrimitive(from, to, width);
    line->mSetLocation(float(x1), float(y1));
    // The size is the vector from start to end and may be negative: (10, 20) to (4, 30) gives (-6,
    // 10).
    line->mSetSize(float(x2 - x1), float(y2 - y1));
    mAddPrimitive(line);
}

void tOpenGLGraphicsInterface::mDrawRect(long x, long y, long width, long height,
                                         const tColor& color, bool filled, void*)
{
    // Width and height are passed through unchecked.
    if (color.mColorIsTransparent())
        return;
    tRectanglePrimitive* rectangle = mNewRectanglePrimitive(color, filled);
    rectangle->mSetLocation(float(x), float(y));
    rectangle->mSetSize(float(width), float(height));
    mAddPrimitive(rectangle);
}

void tOpenGLGraphicsInterface::mDrawBitmap(tUIBitmapData* bitmap, long x, long y, float scaleX,
                                           float scaleY, float rotation, const tUIRect* source,
                                           tColor*, const tDistortionPoints* points, eFilterMode,
                                           void*)
{
    // A bitmap of another renderer draws nothing.
    auto* texture = dynamic_cast<tOpenGLBitmapData*>(bitmap);
    if (texture == nullptr)
        return;
    tBitmapPrimitive* primitive = mNewBitmapPrimitive(texture, source);
    if (points != nullptr)
        primitive->mSetDistortionPoints(points);
    // The source rectangle also gives the drawn size before scaling.
    mPlaceBitmap(primitive, x, y, scaleX, scaleY, rotation, source);
}

void tOpenGLGraphicsInterface::mPlaceBitmap(tBitmapPrimitive* primitive, long x, long y,
                                            float scaleX, float scaleY, float rotation,
                                            const tUIRect* size)
{
    const tOpenGLBitmapData* texture = primitive->mGetBitmap();
    // Without a source rectangle, the bitmap's own size is used.
    const float w = size != nullptr ? float(size->fWidth) : float(texture->mGetWidth());
    const float h = size != nullptr ? float(size->fHeight) : float(texture->mGetHeight());
    primitive->mSetLocation(float(x), float(y));
    // Example: source width 20, scaleX 2 and x 10 give a drawn width of 40 and a rotation origin x
    // of 10 + 40 / 2 = 30.
    primitive->mSetSize(scaleX * w, scaleY * h);
    primitive->mSetRotation(rotation);
    // About the centre of the drawn rectangle.
    primitive->mSetRotationOrigin(float(x) + scaleX * w / 2, float(y) + scaleY * h / 2);
    mAddPrimitive(primitive);
}

void tOpenGLGraphicsInterface::mDrawStretchyBitmap(tUIStretchyBitmapData* bitmap, long x, long y,
                                                   float scaleX, float scaleY, float rotation,
                                                   const tUIRect* size, tColor*, eFilterMode, void*)
{
    auto* texture = dynamic_cast<tOpenGLBitmapData*>(bitmap);
    if (texture == nullptr)
        return;
    // No source rectangle is passed; size only sets the drawn dimensions before scaling.
    mPlaceBitmap(mNewBitmapPrimitive(texture, nullptr), x, y, scaleX, scaleY, rotation, size);
}

void tOpenGLGraphicsInterface::mDrawTexture(tUIBitmapData* bitmap, float x, float y, float width,
                                            float height)
{
    auto* texture = dynamic_cast<tOpenGLBitmapData*>(bitmap);
    if (texture == nullptr)
        return;
    tImageBitmapPrimitive* primitive = mNewImageBitmapPrimitive(texture, false);
    primitive->mSetLocation(x, y);
    // The coordinates are floats used as given, with no scaling or rotation.
    primitive->mSetSize(width, height);
    mAddPrimitive(primitive);
}

void tOpenGLGraphicsInterface::mDrawText(const tString& text, const tFont& font,
                                         const tUIRect& rect, eTextHorizontalJustify horizontal,
                                         eTextVerticalJustify vertical, bool splitLines, long start,
                                         long length, void*)
{
    tUIBitmapData* bitmap = mCreateBitmapFromText(text, font, start, length, splitLines);
    auto* texture = dynamic_cast<tOpenGLBitmapData*>(bitmap);
    if (texture == nullptr)
    {
        // A text bitmap of another kind is deleted here, since nothing else in this method holds
        // it.
        qdelete(bitmap);
        return;
    }
    const long w = long(texture->mGetWidth()), h = long(texture->mGetHeight());
    long x = rect.fLeft, y = rect.fTop;
    // Example: for rect width 100 and text 41 wide, centring adds (100 - 41) / 2 = 29 (truncated)
    // and right alignment adds 59. Text wider than the rect gets a negative offset and starts left
    // of it.
    if (horizontal == kTextJustifyCenter)
        x += (rect.fWidth - w) / 2;
    else if (horizontal == kTextJustifyRight)
        x += rect.fWidth - w;
    if (vertical == kTextJustifyMiddle)
        y += (rect.fHeight - h) / 2;
    else if (vertical == kTextJustifyBottom)
        y += rect.fHeight - h;
    // The text bitmap made for this call goes in with ownsBitmap true; nothing else in this method
    // keeps it.
    tImageBitmapPrimitive* primitive = mNewImageBitmapPrimitive(texture, true);
    primitive->mSetLocation(float(x), float(y));
    primitive->mSetSize(float(w), float(h));
    mAddPrimitive(primitive);
}

long tOpenGLGraphicsInterface::mScreenWidth()
{
    return long(GetViewportWidth());
}

long tOpenGLGraphicsInterface::mScreenHeight()
{
    return long(GetViewportHeight());
}

// Textures

tUIBitmapData* tOpenGLGraphicsInterface::mLoadBitmap(const tString& path, bool)
{
    // SVG files take their own loader; every other path becomes a cached file texture with the
    // empty stretchy description.
    if (mIsSVGFile(path))
        return mLoadSVGFile(path);
    return mLoadStretchyBitmap(path, kEmptyStretchyDesc, false);
}

tUIBitmapData* tOpenGLGraphicsInterface::mLoadStretchyBitmap(const tString& path,
                                                             const tUIStretchyBitmapDesc& desc,
                                                             bool)
{
    auto* texture = new tOpenGLBitmapData(path, desc);
    // Height 0 is how a failed file load shows, so the texture is deleted and null is returned.
    if (texture->mGetHeight() == 0)
    {
        qdelete(texture);
        return nullptr;
    }
    return texture;
}

namespace
{

// The image in a form a texture takes (24 bits, or 32 with its alpha) and
// its upload format; 0 when it has none.
uint32_t PrepareForTexture(tImage& image, bool rgbOrder)
{
    // Example: 32 bits without alpha become 24, and 8 bits become 32 with an alpha mask or 24
    // without one. 24 bits, and 32 with alpha, stay as they are; gTextureFormatForDepth then
    // decides the format, where 0 means none.
    const unsigned long depth = image.mGetBitDepth();
    if (depth == 32 && !image.mHasAlphaMask())
        image.mConvertImageTo24Bits();
    else if (depth < 24)
    {
        if (image.mHasAlphaMask())
            image.mConvertImageTo32Bits();
        else
            image.mConvertImageTo24Bits();
    }
    // Images decoded by the image library hold its build's order; the engine's
    // own images are blue first.
    return gTextureFormatForDepth(image.mGetBitDepth(), rgbOrder && kFreeImageDeliversRGB);
}

} // namespace

tUIBitmapData* tOpenGLGraphicsInterface::mCreateTexture(tImage* image, bool rgbOrder)
{
    if (image == nullptr)
        return nullptr;
    const uint32_t format = PrepareForTexture(*image, rgbOrder);
    // A depth that gTextureFormatForDepth cannot upload gives no texture.
    if (format == 0)
        return nullptr;
    // This order flag must match the one the format was chosen with in PrepareForTexture.
    const bool redFirst = rgbOrder && kFreeImageDeliversRGB;
    auto* texture =
        new tOpenGLBitmapData(image->mGetFullImage(), image->mGetWidth(), image->mGetHeight(),
                              image->mGetRowWidthInBytes(), format, redFirst, kEmptyStretchyDesc);
    // The constructor leaves fTopDown false, so only top-down images change it.
    if (image->mGetTopDown())
        texture->fTopDown = true;
    return texture;
}

tUIBitmapData* tOpenGLGraphicsInterface::mSetTexture(tImage* image, tUIBitmapData* old,
                                                     bool rgbOrder)
{
    auto* held = dynamic_cast<tOpenGLBitmapData*>(old);
    // In-place replacement needs an OpenGL bitmap and an image with pixels of exactly the held
    // size. mReplacePixels adds its own refusals, such as file or stretchy textures.
    if (image != nullptr && held != nullptr && image->mGetFullImage() != nullptr &&
        image->mGetWidth() == held->mGetWidth() && image->mGetHeight() == held->mGetHeight())
        if (const uint32_t format = PrepareForTexture(*image, rgbOrder);
            format != 0 &&
            held->mReplacePixels(image->mGetFullImage(), image->mGetWidth(), image->mGetHeight(),
                                 image->mGetRowWidthInBytes(), format,
                                 rgbOrder && kFreeImageDeliversRGB))
        {
            // Set both ways, since the new image's row order may differ from the old one's.
            held->fTopDown = image->mGetTopDown();
            return held;
        }
    // Any refusal falls through to the base implementation; by then PrepareForTexture may already
    // have converted the image in place.
    return tUIGraphicsInterface::mSetTexture(image, old, rgbOrder);
}

// What the renderer makes, and where it touches OpenGL outside primitives

tPrimitiveGroup* tOpenGLGraphicsInterface::mNewGroup(long id)
{
    // These factories and the OpenGL hooks below are virtual, so a subclass can replace what is
    // made and what reaches OpenGL.
    return new tOpenGLPrimitiveGroup(id);
}

tLinePrimitive* tOpenGLGraphicsInterface::mNewLinePrimitive(const tColor& from, const tColor& to,
                                                            long width)
{
    return new tLinePrimitive(from, to, width);
}

tRectanglePrimitive* tOpenGLGraphicsInterface::mNewRectanglePrimitive(const tColor& color,
                                                                      bool filled)
{
    return new tRectanglePrimitive(color, filled);
}

tBitmapPrimitive* tOpenGLGraphicsInterface::mNewBitmapPrimitive(tOpenGLBitmapData* bitmap,
                                                                const tUIRect* source)
{
    return new tBitmapPrimitive(bitmap, source);
}

tImageBitmapPrimitive* tOpenGLGraphicsInterface::mNewImageBitmapPrimitive(tOpenGLBitmapData* bitmap,
                                                                          bool ownsBitmap)
{
    return new tImageBitmapPrimitive(bitmap, ownsBitmap);
}

void tOpenGLGraphicsInterface::mSetScissor(const tUIRect& rect)
{
    // glScissor takes left, bottom, width and height; the rect's fTop is passed as the bottom
    // edge.
    glScissor(rect.fLeft, rect.fTop, rect.fWidth, rect.fHeight);
}

void tOpenGLGraphicsInterface::mClearBuffers(bool color, float red, float green, float blue)
{
    // Depth is cleared every frame, the colour buffer only when clearing is enabled, and always at
    // full opacity.
    if (color)
    {
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else
        glClear(GL_DEPTH_BUFFER_BIT);
}

long tOpenGLGraphicsInterface::mGetViewportHeight()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL_VIEWPORT gives x, y, width and height, so index 3 is the height.
    return viewport[3];
}

void tOpenGLGraphicsInterface::mPresent()
{
    // Queued commands are flushed before the view shows the frame.
    glFlush();
    RefreshOpenGLView();
}
