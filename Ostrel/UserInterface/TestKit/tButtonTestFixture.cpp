/*
 * Drives button-family tests against one shared UI manager whose graphics interface turns each
 * draw into a tDrawCall record and whose sound manager records each sound request. The global
 * environment builds the graphics, sounds and manager, gives the default button, check box and
 * radio button images fixed sizes, then builds the default control library, and tears all of it
 * down in reverse. Each tButtonTest gets a 400 x 300 screen with a direct layout. It steps frames
 * through mFrame, which routes queued test input and updates at fNow, and reads back draws with
 * mRender and sounds with mTakeSounds.
 */
#include "tButtonTestFixture.h"

#include "Graphics/tUIStretchyBitmapData.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tRadioButton.h"

#include <memory>

namespace
{

// Shared by every test; the manager is built from raw pointers to the graphics and sounds, so both
// must outlive it, which is why TearDown resets the manager first.
std::unique_ptr<tDrawCallGraphics> gKitGraphics;
std::unique_ptr<tRecordingSoundFileManager> gSounds;
std::unique_ptr<tUIManager> gManager;
std::string gButtonPath;

// Registered during static initialisation; Google Test owns the environment and runs its SetUp
// before the first test.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new tButtonTestEnvironment());

// Narrows each code unit to one char, except 0x2026, which becomes '~', so tests can compare the
// result as a plain string.
std::string Text(const tString& text)
{
    std::string out;
    for (long i = 0; i < text.mStrLen(); ++i)
    {
        const unsigned short c = text.mGetCharAt(static_cast<unsigned long>(i));
        out += c == 0x2026 ? std::string("~") : std::string(1, char(c));
    }
    return out;
}

std::string Resolved(const tString& path)
{
    tString resolved;
    // Registered sizes are keyed by this resolved path rather than by the path as written.
    tUIManager::mGetActualPath(path, resolved);
    return resolved.mCharStr();
}

} // namespace

void tDrawCallGraphics::mDrawLine(long x1, long y1, long x2, long y2, const tColor& color, long,
                                  void*)
{
    tDrawCall call;
    call.fKind = "line";
    call.fX = x1;
    call.fY = y1;
    call.fX2 = x2;
    call.fY2 = y2;
    call.fColor = color;
    fCalls.push_back(call);
}

void tDrawCallGraphics::mDrawRect(long x, long y, long width, long height, const tColor& color,
                                  bool, void*)
{
    tDrawCall call;
    call.fKind = "rect";
    call.fRect = tUIRect(x, y, width, height);
    call.fHasRect = true;
    call.fColor = color;
    fCalls.push_back(call);
}

void tDrawCallGraphics::mDrawBitmap(tUIBitmapData* bitmap, long x, long y, float scaleX,
                                    float scaleY, float, const tUIRect* source, tColor*,
                                    const tDistortionPoints* points, eFilterMode filter, void*)
{
    tDrawCall call;
    call.fKind = "bitmap";
    // Rotation and tint are not recorded; the distortion points are copied only when given, and
    // fHasDistortion tells the two cases apart.
    call.fHasDistortion = points != nullptr;
    if (points != nullptr)
        call.fDistortion = *points;
    call.fFilter = filter;
    call.fX = x;
    call.fY = y;
    call.fScaleX = scaleX;
    call.fScaleY = scaleY;
    call.fBitmap = bitmap;
    if (source != nullptr)
    {
        call.fRect = *source;
        call.fHasRect = true;
    }
    fCalls.push_back(call);
}

void tDrawCallGraphics::mDrawStretchyBitmap(tUIStretchyBitmapData* bitmap, long x, long y,
                                            float scaleX, float scaleY, float, const tUIRect* size,
                                            tColor*, eFilterMode, void*)
{
    tDrawCall call;
    call.fKind = "stretchy";
    call.fX = x;
    call.fY = y;
    call.fScaleX = scaleX;
    call.fScaleY = scaleY;
    call.fBitmap = bitmap;
    // fHasRect stays false when no size is passed, so a null size can be told from an empty one.
    if (size != nullptr)
    {
        call.fRect = *size;
        call.fHasRect = true;
    }
    fCalls.push_back(call);
}

void tDrawCallGraphics::mDrawText(const tString& text, const tFont& font, const tUIRect& rect,
                                  eTextHorizontalJustify horizontal, eTextVerticalJustify vertical,
                                  bool, long, long, void*)
{
    tDrawCall call;
    call.fKind = "text";
    call.fText = Text(text);
    call.fFont = font;
    call.fRect = rect;
    call.fHasRect = true;
    call.fHorizontal = horizontal;
    call.fVertical = vertical;
    fCalls.push_back(call);
}

long tDrawCallGraphics::mGetStringWidth(const tString& text, const tFont& font, long start,
                                        long length)
{
    // Counts, then defers to the base class, so the fixed character metrics and the base's own
    // measure counters still apply.
    ++fStringWidthCalls;
    return tUITestGraphicsInterface::mGetStringWidth(text, font, start, length);
}

void tButtonTestEnvironment::SetUp()
{
    gKitGraphics = std::make_unique<tDrawCallGraphics>();
    gSounds = std::make_unique<tRecordingSoundFileManager>();
    // Built after the graphics and sounds because it keeps pointers to both.
    gManager = std::make_unique<tUIManager>(gKitGraphics.get(), nullptr, gSounds.get());
    // Default images the class tables load when the library builds them:
    // button 64 x 32, check box 64 x 48, radio button 48 x 32.
    gButtonPath = Resolved(kDefaultButtonImagePath);
    gKitGraphics->mSetBitmapSize(tString(gButtonPath.c_str()), 64, 32);
    gKitGraphics->mSetBitmapSize(tString(Resolved(kDefaultCheckBoxImagePath).c_str()), 64, 48);
    gKitGraphics->mSetBitmapSize(tString(Resolved(kDefaultRadioButtonImagePath).c_str()), 48, 32);
    // Gives "test-bitmap" a 1 x 1 size so that a load of that path yields a blank bitmap; a path
    // with no size loads as null.
    gKitGraphics->mSetBitmapSize(tString("test-bitmap"), 1, 1);
    // Built last, once the sizes are registered, so the default images load with those sizes.
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
}

void tButtonTestEnvironment::TearDown()
{
    // The screen and libraries go while the manager is still alive.
    tUIManager::mSetScreen(nullptr, 0, 0);
    tUIManager::mReleaseUIControlLibraries();
    gManager.reset();
    gSounds.reset();
    gKitGraphics.reset();
}

tDrawCallGraphics& tButtonTestEnvironment::mGraphics()
{
    return *gKitGraphics;
}

tRecordingSoundFileManager& tButtonTestEnvironment::mSounds()
{
    return *gSounds;
}

tUIBitmapData* tButtonTestEnvironment::mBitmap(unsigned long width, unsigned long height)
{
    // Each size gets its own path, e.g. 10 x 20 gives "test-bitmap-10x20", so bitmaps of different
    // sizes never share a size entry.
    const std::string path = "test-bitmap-" + std::to_string(width) + "x" + std::to_string(height);
    gKitGraphics->mSetBitmapSize(tString(path.c_str()), width, height);
    return gKitGraphics->mLoadBitmap(tString(path.c_str()), false);
}

std::string tButtonTestEnvironment::mDefaultButtonPath()
{
    return gButtonPath;
}

void tButtonTest::SetUp()
{
    // Stops the test at once if the environment's manager is not the current singleton.
    ASSERT_EQ(tUIManager::mGetUIManager(), gManager.get());
    fScreen = new tUIScreen();
    tUIManager::mSetScreen(fScreen, 400, 300);
    fLayout = new tDirectLayout();
    fScreen->mAddControl(fLayout);
    tUIManager::mSetPlayUISounds(true);
    // A first frame settles the new screen; the sounds and draws it caused are dropped so each
    // test starts with empty records.
    mFrame();
    gSounds->fCalls.clear();
    fGraphics.fCalls.clear();
}

void tButtonTest::TearDown()
{
    // Focus and mouse capture are cleared before the screen is replaced, so the manager keeps
    // neither pointing at a control of the outgoing screen.
    tUIManager::mSetFocus(nullptr);
    tUIManager::mSetControlWithMouseCapture(nullptr);
    tUIManager::mSetScreen(nullptr, 400, 300);
    // Updates of the deleted controls' registrations.
    tUIManager::mUpdate(fNow);
}

void tButtonTest::mFrame()
{
    // Events routed in the previous frame are marked handled so the release can drop them, while
    // events queued since then survive. E.g. a click queued before frame N is processed in N,
    // remembered as routed, and released at the start of N+1.
    for (tEventBase* event : fInput.mGetQueued())
        if (fRouted.count(event))
            event->fHandled = true;
    fInput.mGetEventManager().mReleaseHandledAndOldEvents(-1e300, 0);
    fRouted.clear();
    // Every still-queued event is offered to the manager, then each is remembered as routed for
    // the next frame.
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    for (tEventBase* event : fInput.mGetQueued())
        fRouted.insert(event);
    tUIManager::mUpdate(fNow);
}

const std::vector<tDrawCall>& tButtonTest::mRender(tUIControl* control)
{
    // Cleared first, so the result holds only this control's calls; a control without a renderer
    // gives an empty list.
    fGraphics.fCalls.clear();
    if (tUIRenderer* renderer = control->mGetRenderer())
        renderer->mOnRender(control, &fGraphics);
    return fGraphics.fCalls;
}

std::vector<std::string> tButtonTest::mTakeSounds()
{
    std::vector<std::string> names;
    // Names come back in request order and are then forgotten, so the next call reports only newer
    // sounds.
    for (const tRecordingSoundFileManager::tCall& call : gSounds->fCalls)
        names.push_back(call.fName);
    gSounds->fCalls.clear();
    return names;
}

void tButtonTest::mSetImageSize(const char* path, unsigned long width, unsigned long height)
{
    fGraphics.mSetBitmapSize(tString(Resolved(tString(path)).c_str()), width, height);
}
