#pragma once

// What the shelf's pixel tests share: the real renderer in a window of the
// virtual X server with the built skin as the assets folder, its fonts and
// the application's controls, and readings of the frame's pixels.

#include "UserInterface/TestKit/tUIRealDisplayFixture.h"

#include "Source/ControlLibrary/tApplicationControlLibrary.h"
#include "UserInterface/Core/tUIControl.h"

#include <cstdint>
#include <string>

namespace ShelfPixels
{

struct tRGBValue
{
    int r, g, b;
};

// A read-back pixel, 0xRRGGBBAA.
inline tRGBValue Channels(uint32_t pixel)
{
    return {int(pixel >> 24), int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF)};
}

inline int Brightness(uint32_t pixel)
{
    const tRGBValue c = Channels(pixel);
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

inline std::string Text(uint32_t pixel)
{
    const tRGBValue c = Channels(pixel);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

inline tUIRect Screen(const tUIControl* control)
{
    tUIRect rect;
    control->mGetControlScreenRect(rect);
    return rect;
}

class tShelfPixelFixture : public tUIRealDisplayFixture
{
protected:
    using tUIRealDisplayFixture::tUIRealDisplayFixture;
    void SetUp() override
    {
        tUIRealDisplayFixture::SetUp();
        if (IsSkipped())
            return;
        for (const char* font : {"Roboto-Medium.ttf", "Roboto-Bold.ttf"})
            mLoadFontFile(mAppFolder() + "/Assets/Fonts/" + font);
        // The icon renderer loads its pictures when the library is added.
        tUIManager::mSetAssetsPath(tString((mAppFolder() + "/Skins/Midnight").c_str()));
        ASSERT_NE(gAddApplicationControlLibrary(), nullptr);
    }
    static std::string mAppFolder() { return COMIC_READER_APP_FOLDER; }
};

} // namespace ShelfPixels
