#pragma once

// What the label, button, toggle, ranged and gauge tests share: one UI manager
// for the program on the kit's fixed-metrics graphics interface, with the
// draw calls the controls' renderers make written down as records, a recording
// sound file manager and the default control library, built before any test
// so that the class tables load their default images (sizes below). Each test
// gets a fresh 400 x 300 screen holding a direct layout.

#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/TestKit/tRecordingSoundFileManager.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// One drawing call with its arguments.
struct tDrawCall
{
    std::string fKind; // "bitmap", "stretchy", "rect", "line", "text"
    long fX = 0, fY = 0, fX2 = 0, fY2 = 0;
    float fScaleX = 0, fScaleY = 0;
    tUIRect fRect; // source (bitmap), size (stretchy), rectangle (rect, text)
    bool fHasRect = false;
    tColor fColor;
    std::string fText;
    tFont fFont;
    eTextHorizontalJustify fHorizontal = kTextJustifyLeft;
    eTextVerticalJustify fVertical = kTextJustifyTop;
    tUIBitmapData* fBitmap = nullptr;
    // Corner offsets a bitmap was drawn with, when it was given any.
    bool fHasDistortion = false;
    tDistortionPoints fDistortion;
    eFilterMode fFilter = kFilterModePoint;
};

// "L,T WxH", for comparing rectangles.
inline std::string gRectText(const tUIRect& rect)
{
    return std::to_string(rect.fLeft) + "," + std::to_string(rect.fTop) + " " +
           std::to_string(rect.fWidth) + "x" + std::to_string(rect.fHeight);
}

// Counts the events of a handler and keeps the last modifiers.
struct tEventCounter
{
    void mOnEvent(void*, tUINotifyEventArgs* args)
    {
        ++fCount;
        fModifiers = args->mGetModifiers();
    }
    int fCount = 0;
    uint32_t fModifiers = 0;
};

class tDrawCallGraphics : public tUITestGraphicsInterface
{
public:
    void mDrawLine(long x1, long y1, long x2, long y2, const tColor& color, long width,
                   void* user) override;
    void mDrawRect(long x, long y, long width, long height, const tColor& color, bool filled,
                   void* user) override;
    void mDrawBitmap(tUIBitmapData* bitmap, long x, long y, float scaleX, float scaleY,
                     float rotation, const tUIRect* source, tColor* tint,
                     const tDistortionPoints* points, eFilterMode filter, void* user) override;
    void mDrawStretchyBitmap(tUIStretchyBitmapData* bitmap, long x, long y, float scaleX,
                             float scaleY, float rotation, const tUIRect* size, tColor* tint,
                             eFilterMode filter, void* user) override;
    void mDrawText(const tString& text, const tFont& font, const tUIRect& rect,
                   eTextHorizontalJustify horizontal, eTextVerticalJustify vertical,
                   bool splitLines, long start, long length, void* user) override;
    long mGetStringWidth(const tString& text, const tFont& font, long start, long length) override;

    std::vector<tDrawCall> fCalls;
    long fStringWidthCalls = 0;
};

class tButtonTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
    static tDrawCallGraphics& mGraphics();
    static tRecordingSoundFileManager& mSounds();
    // A bitmap of the graphics interface of that size, owned by the caller.
    static tUIBitmapData* mBitmap(unsigned long width, unsigned long height);
    // The resolved paths the default images were loaded from.
    static std::string mDefaultButtonPath();
};

class tButtonTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Placed in the layout at (left, top), width x height (0: fitted), then
    // laid out.
    template <class T>
    T* mAdd(T* control, long left, long top, unsigned long width = 0, unsigned long height = 0)
    {
        control->mSetLeft(left);
        control->mSetTop(top);
        if (width != 0)
            control->mSetWidth(width);
        if (height != 0)
            control->mSetHeight(height);
        fLayout->mAddControl(control);
        mFrame();
        return control;
    }
    // One frame at the clock's time: routed input, updates, layout.
    void mFrame();
    void mFrameAt(double seconds)
    {
        fNow = seconds;
        mFrame();
    }
    // Draw calls of one control's renderer, kept until the next call.
    const std::vector<tDrawCall>& mRender(tUIControl* control);
    // A path that loads as a blank bitmap of that size.
    void mSetImageSize(const char* path, unsigned long width, unsigned long height);
    // Sound names played since the last call.
    std::vector<std::string> mTakeSounds();

    tDrawCallGraphics& fGraphics = tButtonTestEnvironment::mGraphics();
    tUITestInput fInput;
    tUIScreen* fScreen = nullptr;
    tDirectLayout* fLayout = nullptr;
    double fNow = 0;

private:
    std::set<tEventBase*> fRouted;
};
