#pragma once

// What the edit-text tests share: one UI manager for the program on the kit's
// fixed-metrics graphics interface, whose font manager has the same metrics
// (8 pixels a character, 16 a line, caret rectangles on the caret's own line),
// a clipboard held in memory, the default control library and a frame clock
// as gMainTime. Keys arrive as the platform sends them: engine key events
// whose character comes as text, and operating-system character events.

#include "Application/tSystemClipboard.h"
#include "DrawText/tFontManagerBase.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "UserInterface/TestKit/tUITestInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Boxes for glyphs: every character 8 pixels wide, every line 16 high with the
// baseline at 12, whatever the font. Draws nothing, but reports the caret
// rectangle of whichever line holds the caret.
class tBoxFontManager : public tFontManagerBase
{
public:
    static constexpr long kAdvance = 8;
    static constexpr long kLineHeight = 16;

    tTextRect mGetRenderedStringRect(long& leftOverhang, long& rightOverhang, long& ascent,
                                     const tTextString& run, long count, unsigned short,
                                     long* maxWidth, long* fitCount) override;
    bool mDrawTexttoBitmap(const tText& text, unsigned char* data, long width, long height,
                           long bitDepth, long rowBytes, tTextRect* caretRect) override;
    long mGetRegionThatWillFitText(long& width, long& height, const tText& text) override;

    // The next rendering finds no memory for its image.
    bool fRefuseNextImage = false;
    long fImages = 0;
};

// The kit's graphics interface with the box font manager, noting each texture
// made and each texture drawn.
class tEditTextGraphics : public tUITestGraphicsInterface
{
public:
    tEditTextGraphics();
    tUIBitmapData* mCreateTexture(tImage* image, bool rgbOrder) override;
    void mDrawTexture(tUIBitmapData* bitmap, float x, float y, float width, float height) override;

    tBoxFontManager& mFonts() { return *static_cast<tBoxFontManager*>(fFontManager); }

    struct tTexture
    {
        unsigned long fWidth, fHeight;
    };
    struct tQuad
    {
        float fX, fY, fWidth, fHeight;
    };
    std::vector<tTexture> fTextures;
    std::vector<tQuad> fQuads;
};

// Text the edit text copies to and pastes from; nullopt holds no text.
class tMemoryClipboard : public tSystemClipboard
{
public:
    bool mIsEmpty() override { return !fText.has_value(); }
    bool mIsClipboardFormatAvailable(eClipboardFormat) override { return fText.has_value(); }
    // Like the desktop clipboard: without text, text is left as it is.
    bool mGetAsciiContent(tString& text) override;
    bool mSetAsciiContent(tString& text) override;

    std::optional<std::string> fText;
};

class tEditTextEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
    static tEditTextGraphics& mGraphics();
};

// Counts both events of an edit text.
struct tEditCounts
{
    void mOnValue(void*, tUINotifyEventArgs*) { ++fValue; }
    void mOnContent(void*, tUINotifyEventArgs*) { ++fContent; }
    int fValue = 0;
    int fContent = 0;
};

class tEditTextTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A field at (left, top), width x height, laid out, with the focus, its
    // events counted from here on.
    tEditText* mAddField(long left = 10, long top = 10, unsigned long width = 200,
                         unsigned long height = 24, bool focus = true);
    // One frame at the clock's reading: queued input routed, updates, layout.
    void mFrame();
    void mFrameAt(double seconds);
    // An engine key down (and up), as the platform sends it; whether the
    // down was handled.
    bool mPress(uint32_t code, uint32_t modifiers = 0);
    // The character event the platform sends for typed text; whether handled.
    bool mType(uint32_t character);
    // A printable key as the platform sends it: the key's engine event, then
    // its character; whether each was handled.
    std::pair<bool, bool> mTypeKey(uint32_t code, uint32_t character, uint32_t modifiers = 0);
    // Mouse events at a point of the screen; whether handled.
    bool mMouse(int32_t type, int32_t x, int32_t y, int32_t buttons = 0, uint32_t modifiers = 0);
    // Content, with the selection as [ and caret as |: "ab[cd|" selects cd.
    static std::string mState(const tEditText& edit);
    // Sets content and selection from that notation.
    static void mSetState(tEditText& edit, const std::string& state);
    // The renderer's draw calls into the kit interface: textures and quads.
    void mRender(tEditText* edit);

    tEditTextGraphics& fGraphics = tEditTextEnvironment::mGraphics();
    tUITestInput fInput;
    tUITestFrameClock fClock;
    tMemoryClipboard fClipboard;
    tSystemClipboard* fPreviousClipboard = nullptr;
    tUIScreen* fScreen = nullptr;
    tDirectLayout* fLayout = nullptr;
    tEditCounts fCounts;
    double fNow = 0;
};

// UTF-16 text from UTF-8.
tString gText(const std::string& utf8);
// UTF-8 text of a string.
std::string gUTF8(const tString& text);
