#pragma once

#include "DrawText/tText.h"
#include "Graphics/tRenderState.h"
#include "Graphics/tUIStretchyBitmapDesc.h"
#include "GraphicsUtil/tColor.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/UIEnums.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIRect.h"
#include "UserInterface/Core/tUISize.h"

#include <cstdint>

class tDistortionPoints;
class tFontManagerBase;
class tImage;
class tPrimitiveGroup;
class tUIBitmapData;
class tUIStretchyBitmapData;

// The engine's one drawing interface. Drawing is retained: primitives go into
// numbered groups that live from frame to frame until their owner clears or
// removes them; each frame submits the groups opened during it, in the order
// they were opened. Coordinates are pixels of the drawing area, origin top-left,
// y downwards. The "user" arguments are passed through for other renderers.
//
// The base implements the clear colour, measuring strings, text bitmaps and SVG
// images; everything else belongs to the renderer.
class tUIGraphicsInterface
{
public:
    // Owns a FreeType font manager at 96 x 96 dots per inch.
    tUIGraphicsInterface();
    tUIGraphicsInterface(const tUIGraphicsInterface&) = delete;
    tUIGraphicsInterface& operator=(const tUIGraphicsInterface&) = delete;
    virtual ~tUIGraphicsInterface();

    virtual void mStartDraw() = 0;
    // Submits the frame's groups and presents the frame.
    virtual void mEndDraw() = 0;
    // Opens the group with this number, creating it when missing (then true).
    virtual bool mStartGroup(long id, tPrimitiveGroup** group) = 0;
    // Closes the innermost open group.
    virtual void mEndGroup() = 0;
    virtual void mRemoveGroup(long id) = 0;
    virtual void mSetTranslation(long x, long y) = 0;
    virtual void mSetTranslation(long x, long y, tPrimitiveGroup* group) = 0;
    virtual void mSetClipRect(const tUIRect& rect) = 0;
    virtual void mSetClipRect(const tUIRect& rect, tPrimitiveGroup* group) = 0;
    // Clips everything drawn from now on.
    virtual void mApplyGlobalClipRect(const tUIRect& rect) = 0;
    virtual void mDrawPoint(long x, long y, const tColor& color, void* user) = 0;
    virtual void mDrawLine(long x1, long y1, long x2, long y2, const tColor& color, long width,
                           void* user) = 0;
    virtual void mDrawLine(long x1, long y1, long x2, long y2, const tColor& from, const tColor& to,
                           long width, void* user) = 0;
    virtual void mDrawRect(long x, long y, long width, long height, const tColor& color,
                           bool filled, void* user) = 0;
    virtual void mDrawBitmap(tUIBitmapData* bitmap, long x, long y, float scaleX, float scaleY,
                             float rotation, const tUIRect* source, tColor* tint,
                             const tDistortionPoints* points, eFilterMode filter, void* user) = 0;
    virtual void mDrawStretchyBitmap(tUIStretchyBitmapData* bitmap, long x, long y, float scaleX,
                                     float scaleY, float rotation, const tUIRect* size,
                                     tColor* tint, eFilterMode filter, void* user) = 0;
    virtual tUIBitmapData* mLoadBitmap(const tString& path, bool unused) = 0;
    // rgbOrder: the image was decoded by the image library (its byte order);
    // false for the engine's own images (blue, green, red).
    virtual tUIBitmapData* mCreateTexture(tImage* image, bool rgbOrder) = 0;
    // Deletes old (when given), then mCreateTexture.
    virtual tUIBitmapData* mSetTexture(tImage* image, tUIBitmapData* old, bool rgbOrder);
    virtual tUIBitmapData* mLoadStretchyBitmap(const tString& path,
                                               const tUIStretchyBitmapDesc& desc, bool unused) = 0;
    virtual void mDrawText(const tString& text, const tFont& font, const tUIRect& rect,
                           eTextHorizontalJustify horizontal, eTextVerticalJustify vertical,
                           bool splitLines, long start, long length, void* user) = 0;
    virtual void mDrawTexture(tUIBitmapData* bitmap, float x, float y, float width,
                              float height) = 0;
    // The size of length characters from start (-1: to the end), one line per
    // "\n"; each dimension at least 0. No characters are one empty line: width
    // 0, the line's height.
    virtual long mGetStringWidth(const tString& text, const tFont& font, long start, long length);
    virtual long mGetStringHeight(const tString& text, const tFont& font, long start, long length);
    virtual tUISize mGetStringSize(const tString& text, const tFont& font, long start, long length);
    virtual long mScreenWidth() = 0;
    virtual long mScreenHeight() = 0;
    virtual void mReloadAllBitmaps() = 0;
    virtual void mSetClearColorBufferEnabled(bool on) { fClearEnabled = on; }
    virtual bool mGetClearColorBufferEnabled() const { return fClearEnabled; }
    virtual void mSetClearColorBufferColor(unsigned char r, unsigned char g, unsigned char b);
    // 0xAARRGGBB.
    virtual uint32_t mGetClearColorBufferColor() const { return fClearColor; }
    // The extension is exactly "svg" or "SVG".
    virtual bool mIsSVGFile(const tString& path);
    // Rasterised at the document's own size; null when it does not render.
    virtual tUIBitmapData* mLoadSVGFile(const tString& path);
    virtual tUIBitmapData* mLoadSVGData(void* data, unsigned long length);

    // A texture of the text (split at "\n" only with splitLines), owned by the
    // caller; null when nothing could be rasterised.
    tUIBitmapData* mCreateBitmapFromText(const tString& text, const tFont& font, long start,
                                         long length, bool splitLines);
    // A new 32-bit top-down image whose fourth byte is alpha; null when the
    // bytes do not render.
    tImage* mLoadSVGDataToImage(void* data, unsigned long length);

    tFontManagerBase* mGetFontManager() const { return fFontManager; }

    // The characters [start, start + length) (length -1: to the end) as a
    // document in the font: one line per "\n" when split, else one line; no
    // characters make one empty line.
    static void mMakeTextDocument(const tString& text, const tFont& font, long start, long length,
                                  bool split, tText& document);

    tRenderState fRenderState = 1;

protected:
    // The texture of an engine image, which it deletes; null for null.
    tUIBitmapData* mTextureOfImage(tImage* image);

    tFontManagerBase* fFontManager = nullptr;
    bool fClearEnabled = true;
    uint32_t fClearColor = 0xFF000000u;
};

// The application's graphics interface; null when there is none.
extern tUIGraphicsInterface* gGraphics;
