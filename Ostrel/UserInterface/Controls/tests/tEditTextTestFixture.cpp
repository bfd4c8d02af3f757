/*
 * Builds the program-wide setup the edit-text tests share and the helpers they call. A global test
 * environment creates one graphics interface with the box font manager, one UI manager bound to it
 * and the default control library. Each test then installs its memory clipboard, a fresh screen
 * and direct layout. Input is queued on tUITestInput, routed with mProcessEvents, then marked
 * handled and released so nothing carries into the next step. The state helpers turn the "[" and
 * "|" notation into content plus selection and back. The environment's SetUp must run before any
 * test, and each test's SetUp checks that the live manager is the environment's.
 */
#include "tEditTextTestFixture.h"

#include "Graphics/tPrimitiveGroup.h"
#include "Graphics/tUIBitmapData.h"
#include "Image/tImage.h"
#include "Platform/qEngineKeys.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace
{

// Owned for the whole program; the environment's TearDown resets the manager before the graphics
// it was built on.
std::unique_ptr<tEditTextGraphics> gKitGraphics;
std::unique_ptr<tUIManager> gManager;

// Registered during static initialisation so it exists before any test runs; gtest takes ownership
// of the environment.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new tEditTextEnvironment());

void ReleaseAll(tUITestInput& input)
{
    // Every queued event is marked handled so that the release call that follows drops all of
    // them, not just those a control handled.
    for (tEventBase* event : input.mGetQueued())
        event->fHandled = true;
    input.mGetEventManager().mReleaseHandledAndOldEvents(-1e300, 0);
}

} // namespace

// Converts counted UTF-8 bytes into a tString; the mWideStr call is made only for its effect on
// the string, and its result is unused.
tString gText(const std::string& utf8)
{
    // Counted: a zero-terminated source would stop at 8192 bytes.
    tString text;
    text.mSetString(reinterpret_cast<const unsigned char*>(utf8.c_str()), long(utf8.size()),
                    kStringEncodingUTF8);
    text.mWideStr();
    return text;
}

std::string gUTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    // A string with no UTF-8 form gives an empty std::string rather than a null pointer.
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
}

// Font manager

tTextRect tBoxFontManager::mGetRenderedStringRect(long& leftOverhang, long& rightOverhang,
                                                  long& ascent, const tTextString& run, long count,
                                                  unsigned short, long* maxWidth, long* fitCount)
{
    leftOverhang = 0;
    rightOverhang = 0;
    ascent = 12;
    const long length = run.mGetDisplayedStr().mStrLen();
    // A negative count or one past the run's length measures the whole run.
    if (count < 0 || count > length)
        count = length;
    // When asked how much fits, the count drops to the characters that fit: maxWidth 20 gives 20 /
    // 8 = 2, a rectangle 16 wide; a negative maxWidth counts as 0.
    if (maxWidth != nullptr && fitCount != nullptr)
    {
        *fitCount = std::min(count, std::max(*maxWidth, 0L) / kAdvance);
        count = *fitCount;
    }
    return tTextRect{0, 0, count * kAdvance, kLineHeight};
}

long tBoxFontManager::mGetRegionThatWillFitText(long& width, long& height, const tText& text)
{
    // A one-shot failure: the flag is cleared before the throw, so only the next rendering fails
    // and the one after it succeeds.
    if (fRefuseNextImage)
    {
        fRefuseNextImage = false;
        throw std::bad_alloc();
    }
    return tFontManagerBase::mGetRegionThatWillFitText(width, height, text);
}

bool tBoxFontManager::mDrawTexttoBitmap(const tText& text, unsigned char*, long width, long, long,
                                        long, tTextRect* caretRect)
{
    // Counts each rendering; no pixels are written, but each line is placed as its justification
    // places it so the selection boxes and caret rectangle come out where they would be drawn.
    ++fImages;
    long y = 0;
    for (long line = 0; line < long(text.fLines.size()); ++line)
    {
        long w = 0, h = 0, a = 0;
        mGetUncurvedLineSize(w, h, a, text, line, -1);
        long x = 0;
        if (text.fLines[size_t(line)].fJustification == kTextJustifyCenter)
            x = (width - w) / 2;
        else if (text.fLines[size_t(line)].fJustification == kTextJustifyRight)
            x = width - w;
        mGetTextSelectionBoxes(x, y, text, line, a, caretRect);
        // Lines are stacked at their own heights, 16 each with this font manager.
        y += h;
    }
    return true;
}

// Graphics

tEditTextGraphics::tEditTextGraphics()
{
    // The base interface's font manager is deleted and replaced, so every measurement made through
    // the interface uses the box metrics.
    delete fFontManager;
    fFontManager = new tBoxFontManager();
}

tUIBitmapData* tEditTextGraphics::mCreateTexture(tImage* image, bool rgbOrder)
{
    // A null image is not recorded but is still passed to the base.
    if (image != nullptr)
        fTextures.push_back({image->mGetWidth(), image->mGetHeight()});
    return tUITestGraphicsInterface::mCreateTexture(image, rgbOrder);
}

void tEditTextGraphics::mDrawTexture(tUIBitmapData* bitmap, float x, float y, float width,
                                     float height)
{
    // Each draw is recorded before it is forwarded, which lets tests read back the quads a render
    // produced.
    fQuads.push_back({x, y, width, height});
    tUITestGraphicsInterface::mDrawTexture(bitmap, x, y, width, height);
}

// Clipboard

bool tMemoryClipboard::mGetAsciiContent(tString& text)
{
    // Without text the call fails and leaves the caller's string untouched.
    if (!fText)
        return false;
    text = gText(*fText);
    return true;
}

bool tMemoryClipboard::mSetAsciiContent(tString& text)
{
    // Stores whatever it is given, including empty text, so the clipboard counts as non-empty
    // afterwards.
    fText = gUTF8(text);
    return true;
}

// Environment

void tEditTextEnvironment::SetUp()
{
    // Graphics first, then the manager bound to it, then the library, which is not created without
    // a manager.
    gKitGraphics = std::make_unique<tEditTextGraphics>();
    gManager = std::make_unique<tUIManager>(gKitGraphics.get(), nullptr, nullptr);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
}

void tEditTextEnvironment::TearDown()
{
    // The screen is detached before the libraries are released and the manager destroyed, in the
    // reverse order of creation.
    tUIManager::mSetScreen(nullptr, 0, 0);
    tUIManager::mReleaseUIControlLibraries();
    gManager.reset();
    gKitGraphics.reset();
}

tEditTextGraphics& tEditTextEnvironment::mGraphics()
{
    return *gKitGraphics;
}

// Test

void tEditTextTest::SetUp()
{
    // The one manager must be the environment's; a test that left another manager behind fails
    // here.
    ASSERT_EQ(tUIManager::mGetUIManager(), gManager.get());
    // The global clipboard is swapped for this test's own, and TearDown restores it.
    fPreviousClipboard = tSystemClipboard::fClipboard;
    tSystemClipboard::fClipboard = &fClipboard;
    fScreen = new tUIScreen();
    tUIManager::mSetScreen(fScreen, 400, 300);
    fLayout = new tDirectLayout();
    fScreen->mAddControl(fLayout);
    // The first frame lays out the empty screen; the texture and quad records are then cleared so
    // a test sees only its own.
    mFrame();
    fGraphics.fTextures.clear();
    fGraphics.fQuads.clear();
}

void tEditTextTest::TearDown()
{
    // Focus and capture are dropped before the screen goes, and one last update at the test's time
    // completes the change.
    tUIManager::mSetFocus(nullptr);
    tUIManager::mSetControlWithMouseCapture(nullptr);
    tUIManager::mSetScreen(nullptr, 400, 300);
    tUIManager::mUpdate(fNow);
    tSystemClipboard::fClipboard = fPreviousClipboard;
}

tEditText* tEditTextTest::mAddField(long left, long top, unsigned long width, unsigned long height,
                                    bool focus)
{
    auto* edit = new tEditText();
    edit->mSetLeft(left);
    edit->mSetTop(top);
    edit->mSetWidth(width);
    edit->mSetHeight(height);
    fLayout->mAddControl(edit);
    // With focus false the field starts unfocused; the caller can then test what the focusing
    // click does.
    if (focus)
        tUIManager::mSetFocus(edit);
    mFrame();
    // Handlers are attached after the layout frame, so the events of setting up the field are not
    // counted.
    edit->fValueChangedEvent.mAddHandler<tEditCounts>(&fCounts, &tEditCounts::mOnValue);
    edit->fContentChangedEvent.mAddHandler<tEditCounts>(&fCounts, &tEditCounts::mOnContent);
    return edit;
}

void tEditTextTest::mFrame()
{
    // Routing comes first so that input takes effect in this frame; the clock is stepped to fNow
    // before the update reads it.
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    ReleaseAll(fInput);
    fClock.mStepTo(fNow);
    tUIManager::mUpdate(fNow);
}

void tEditTextTest::mFrameAt(double seconds)
{
    // The test's time is moved to the given reading, then one frame runs at that reading.
    fNow = seconds;
    mFrame();
}

bool tEditTextTest::mPress(uint32_t code, uint32_t modifiers)
{
    tKeyEvent* down = fInput.mKeyDown(code, modifiers);
    down->fCharacterComesAsText = true;
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    // The flag is read before ReleaseAll, which releases the event.
    const bool handled = down->fHandled;
    ReleaseAll(fInput);
    // The key up is routed as well, but whether it was handled is not reported.
    fInput.mKeyUp(code, modifiers)->fCharacterComesAsText = true;
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    ReleaseAll(fInput);
    return handled;
}

bool tEditTextTest::mType(uint32_t character)
{
    tKeyEvent* typed = fInput.mTypeCharacter(character);
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    const bool handled = typed->fHandled;
    ReleaseAll(fInput);
    return handled;
}

std::pair<bool, bool> tEditTextTest::mTypeKey(uint32_t code, uint32_t character, uint32_t modifiers)
{
    tKeyEvent* down = fInput.mKeyDown(code, modifiers);
    down->fCharacterComesAsText = true;
    // Both events are queued before a single routing pass, so the field receives them together, as
    // the platform delivers them.
    tKeyEvent* typed = fInput.mTypeCharacter(character);
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    const std::pair<bool, bool> handled(down->fHandled, typed->fHandled);
    ReleaseAll(fInput);
    return handled;
}

bool tEditTextTest::mMouse(int32_t type, int32_t x, int32_t y, int32_t buttons, uint32_t modifiers)
{
    tMouseEvent* event = fInput.mMouse(type, x, y, buttons, modifiers);
    tUIManager::mProcessEvents(&fInput.mGetEventManager());
    const bool handled = event->fHandled;
    ReleaseAll(fInput);
    return handled;
}

std::string tEditTextTest::mState(const tEditText& edit)
{
    const tString& text = edit.mGetTextAsString();
    const long anchor = edit.mGetAnchor();
    const long caret = edit.mGetCaret();
    // Gathered as units, made a string once: long texts stay linear.
    std::vector<unsigned short> units;
    // The loop runs up to the length itself so that markers at the end position are written;
    // "ab[cd|" has anchor 2 and caret 4, and with anchor 4 and caret 2 it reads "ab|cd[".
    for (long i = 0; i <= text.mStrLen(); ++i)
    {
        if (i == anchor && anchor != caret)
            units.push_back('[');
        if (i == caret)
            units.push_back('|');
        if (i < text.mStrLen())
            units.push_back(text.mGetCharAt(static_cast<unsigned long>(i)));
    }
    tString marked;
    marked.mSetString(units.data(), long(units.size()), kStringEncodingWide);
    return gUTF8(marked);
}

void tEditTextTest::mSetState(tEditText& edit, const std::string& state)
{
    // Marker positions are the length of the text gathered so far: "a[bc|def" gives anchor 1,
    // caret 3 and text "abcdef".
    const tString marked = gText(state);
    tString text;
    long anchor = -1, caret = -1;
    for (long i = 0; i < marked.mStrLen(); ++i)
    {
        const unsigned short c = marked.mGetCharAt(static_cast<unsigned long>(i));
        if (c == '[')
            anchor = text.mStrLen();
        else if (c == '|')
            caret = text.mStrLen();
        else
            text = text + c;
    }
    // With no "|" the caret goes to the end, and with no "[" the anchor joins the caret, so
    // "abcdef" alone places the caret after f.
    if (caret < 0)
        caret = text.mStrLen();
    if (anchor < 0)
        anchor = caret;
    edit.mSetTextAsString(text);
    edit.mSetSelection(anchor, caret);
}

void tEditTextTest::mRender(tEditText* edit)
{
    // Only this render's quads are kept, and the primitives drawn into the group are dropped with
    // it.
    fGraphics.fQuads.clear();
    // Drawing goes into a group of its own, dropped again.
    constexpr long kGroup = 0x7E57;
    tPrimitiveGroup* group = nullptr;
    fGraphics.mStartGroup(kGroup, &group);
    // A field without a renderer draws nothing and leaves the quads empty.
    if (tUIRenderer* renderer = edit->mGetRenderer())
        renderer->mOnRender(edit, &fGraphics);
    fGraphics.mEndGroup();
    fGraphics.mRemoveGroup(kGroup);
}
