#pragma once

#include "Graphics/tUIGraphicsInterface.h"

#include <map>
#include <unordered_map>
#include <vector>

class tBitmapPrimitive;
class tImageBitmapPrimitive;
class tLinePrimitive;
class tOpenGLBitmapData;
class tPrimitive;
class tRectanglePrimitive;

// The graphics interface on OpenGL: groups kept by number across frames, the
// groups opened during a frame collected in order and submitted at its end
// with immediate-mode OpenGL in the view's top-left-origin 2D projection.
// Bitmaps are textures (tOpenGLBitmapData), file textures shared through the
// texture cache. Main thread only, inside the view's context.
//
// The protected factories and OpenGL hooks let a recording renderer run the
// same bookkeeping without a display.
class tOpenGLGraphicsInterface : public tUIGraphicsInterface
{
public:
    // Also sends the image library's messages to FreeImageErrorHandler.
    tOpenGLGraphicsInterface();
    // Deletes every group with its primitives.
    ~tOpenGLGraphicsInterface() override;

    void mStartDraw() override;
    void mEndDraw() override;
    bool mStartGroup(long id, tPrimitiveGroup** group) override;
    void mEndGroup() override;
    void mRemoveGroup(long id) override;
    void mSetTranslation(long x, long y) override;
    void mSetTranslation(long x, long y, tPrimitiveGroup* group) override;
    void mSetClipRect(const tUIRect& rect) override;
    void mSetClipRect(const tUIRect& rect, tPrimitiveGroup* group) override;
    void mApplyGlobalClipRect(const tUIRect& rect) override;
    void mDrawPoint(long, long, const tColor&, void*) override {}
    void mDrawLine(long x1, long y1, long x2, long y2, const tColor& color, long width,
                   void* user) override;
    void mDrawLine(long x1, long y1, long x2, long y2, const tColor& from, const tColor& to,
                   long width, void* user) override;
    void mDrawRect(long x, long y, long width, long height, const tColor& color, bool filled,
                   void* user) override;
    // The tint and filter arguments are not used: the bitmap's own tint applies.
    void mDrawBitmap(tUIBitmapData* bitmap, long x, long y, float scaleX, float scaleY,
                     float rotation, const tUIRect* source, tColor* tint,
                     const tDistortionPoints* points, eFilterMode filter, void* user) override;
    void mDrawStretchyBitmap(tUIStretchyBitmapData* bitmap, long x, long y, float scaleX,
                             float scaleY, float rotation, const tUIRect* size, tColor* tint,
                             eFilterMode filter, void* user) override;
    tUIBitmapData* mLoadBitmap(const tString& path, bool unused) override;
    // Converts the image in place: 32 bits without alpha to 24, fewer than 24
    // bits to 32 with an alpha mask, else to 24.
    tUIBitmapData* mCreateTexture(tImage* image, bool rgbOrder) override;
    // An old texture made from pixels of the image's size takes the image's
    // pixels in place.
    tUIBitmapData* mSetTexture(tImage* image, tUIBitmapData* old, bool rgbOrder) override;
    tUIBitmapData* mLoadStretchyBitmap(const tString& path, const tUIStretchyBitmapDesc& desc,
                                       bool unused) override;
    void mDrawText(const tString& text, const tFont& font, const tUIRect& rect,
                   eTextHorizontalJustify horizontal, eTextVerticalJustify vertical,
                   bool splitLines, long start, long length, void* user) override;
    void mDrawTexture(tUIBitmapData* bitmap, float x, float y, float width, float height) override;
    long mScreenWidth() override;
    long mScreenHeight() override;
    void mReloadAllBitmaps() override {}

    tPrimitiveGroup* mFindGroup(long id) const;
    size_t mGetNumGroups() const { return fGroups.size(); }

protected:
    virtual tPrimitiveGroup* mNewGroup(long id);
    virtual tLinePrimitive* mNewLinePrimitive(const tColor& from, const tColor& to, long width);
    virtual tRectanglePrimitive* mNewRectanglePrimitive(const tColor& color, bool filled);
    virtual tBitmapPrimitive* mNewBitmapPrimitive(tOpenGLBitmapData* bitmap, const tUIRect* source);
    virtual tImageBitmapPrimitive* mNewImageBitmapPrimitive(tOpenGLBitmapData* bitmap,
                                                            bool ownsBitmap);
    // The scissor box, in window pixels from the bottom.
    virtual void mSetScissor(const tUIRect& rect);
    // Clears the depth buffer, and the colour buffer to the colour when asked.
    virtual void mClearBuffers(bool color, float red, float green, float blue);
    virtual long mGetViewportHeight();
    // Flushes and shows the frame.
    virtual void mPresent();

    // Into the innermost open group, then mReset; deleted without one.
    void mAddPrimitive(tPrimitive* primitive);
    // Every group with its primitives.
    void mRemoveAllGroups();

private:
    tPrimitiveGroup* mInnermostGroup() const;
    // At (x, y), scaled from size (the bitmap's own without one), turned about
    // its centre, into the open group.
    void mPlaceBitmap(tBitmapPrimitive* primitive, long x, long y, float scaleX, float scaleY,
                      float rotation, const tUIRect* size);
    void mSetGroupClipRect(const tUIRect& rect, tPrimitiveGroup* group);

    std::vector<long> fOpenGroups;
    std::vector<tPrimitiveGroup*> fFrameGroups;
    // The groups the last frame opened, in order; emptied when a group is removed.
    std::vector<tPrimitiveGroup*> fLastFrameGroups;
    // Looked up by number for every group of every frame.
    std::unordered_map<long, tPrimitiveGroup*> fGroups;
    long fTranslationX = 0;
    long fTranslationY = 0;
    tUIRect fReservedRect;
};
