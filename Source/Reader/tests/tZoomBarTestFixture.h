#pragma once

// What the zoom bar tests share: the button fixture's manager, input and
// recording graphics on a 1280 x 1024 screen, the authored skin folder (the
// bar is made from its template), preference stores of the test's own, a
// frame clock, a 1000 x 800 page area holding the bar, and source images
// whose every pixel tells where it lies.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Graphics/OpenGL/tTextureDevice.h"
#include "Image/ImageBuffers.h"
#include "Image/tImage.h"
#include "Source/Reader/tZoomBar.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"

#include <cstring>
#include <string>
#include <vector>

// One upload as the device saw it: size, row distance, and the first pixel of
// the first and the last row in memory order.
struct tZoomUpload
{
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint32_t fFirst = 0;
    uint32_t fLast = 0;
};

// The recording texture device that also keeps what each upload held, and can
// refuse the next few uploads only.
class tKeepingTextureDevice : public tRecordingTextureDevice
{
public:
    explicit tKeepingTextureDevice(std::vector<std::string>& log) : tRecordingTextureDevice(log) {}
    bool mCreateTexture(uint32_t& name, const unsigned char* pixels, uint32_t width,
                        uint32_t height, size_t rowBytes, uint32_t format) override
    {
        const auto pixel = [](const unsigned char* at)
        { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16; };
        tZoomUpload upload;
        upload.fWidth = width;
        upload.fHeight = height;
        if (pixels != nullptr && height > 0)
        {
            upload.fFirst = pixel(pixels);
            upload.fLast = pixel(pixels + (height - 1) * rowBytes);
        }
        fUploads.push_back(upload);
        fRefuseUploads = fRefuseNext > 0;
        if (fRefuseNext > 0)
            --fRefuseNext;
        return tRecordingTextureDevice::mCreateTexture(name, pixels, width, height, rowBytes,
                                                       format);
    }

    std::vector<tZoomUpload> fUploads;
    int fRefuseNext = 0;
};

class tZoomBarTest : public tButtonTest
{
protected:
    static constexpr long kAreaWidth = 1000;
    static constexpr long kAreaHeight = 800;

    void SetUp() override
    {
        tButtonTest::SetUp();
        tUIManager::mSetScreen(fScreen, 1280, 1024);
        tUIManager::mGetAssetsPath(fAssets);
        tUIManager::mSetAssetsPath(tString(COMIC_READER_SKIN_FOLDER));
        fPreviousPrefs = gUserPrefs;
        fPreviousSettings = gSettings;
        gUserPrefs = &fPrefs;
        gSettings = &fSettings;
        fArea = new tDirectLayout();
        fArea->mSetSize(kAreaWidth, kAreaHeight);
        fLayout->mAddControl(fArea);
        mFrame();
        // The graphics are the whole run's: earlier tests' lines go.
        fGraphics.mTakeLog();
    }
    void TearDown() override
    {
        tButtonTest::TearDown();
        gUserPrefs = fPreviousPrefs;
        gSettings = fPreviousSettings;
        tUIManager::mSetAssetsPath(fAssets);
    }

    // A bar made as a layout makes it: the frame 20 by 20 (padding 10), in
    // the page area, loaded, its unzoomed pages at fPage.
    tZoomBar* mBar(long padding = 10)
    {
        auto* bar = new tZoomBar();
        if (padding >= 0)
            mSet<tUIThickness>(bar, "BarPadding",
                               tUIThickness(static_cast<unsigned long>(padding)));
        bar->imageRectCallback = &tZoomBarTest::mPageRect;
        bar->imageRectUserData = this;
        fArea->mAddControl(bar);
        bar->mFinishedLoading();
        mFrame();
        return bar;
    }
    template <class V>
    static void mSet(tUIControl* control, const char* name, const V& value)
    {
        control->mGetMetaData()->mSetPropertyValue<V>(control, tString(name), value);
    }
    static bool mPageRect(void* user, rect2D<long>& rect)
    {
        auto* test = static_cast<tZoomBarTest*>(user);
        rect = test->fPage;
        return test->fPageKnown;
    }

    // Every pixel tells where it lies: blue x, green y (low bytes), red their
    // high nibbles.
    static uint32_t mPixelAt(long x, long y)
    {
        return uint32_t(x & 255) | uint32_t(y & 255) << 8 |
               uint32_t(((x >> 8) & 15) | ((y >> 8) & 15) << 4) << 16;
    }
    static tAutoPtr<tImage> mImage(unsigned long width, unsigned long height, bool topDown = false,
                                   unsigned long depth = 24)
    {
        auto* image = new tImage(width, height, depth);
        const unsigned long rowBytes = gImageRowBytes(width, depth);
        unsigned char* pixels = gNewImageBuffer(height, rowBytes);
        for (unsigned long row = 0; row < height && pixels != nullptr; ++row)
        {
            const unsigned long y = topDown ? row : height - 1 - row;
            for (unsigned long x = 0; x < width; ++x)
            {
                const uint32_t value = mPixelAt(long(x), long(y));
                unsigned char* at = pixels + row * rowBytes + x * (depth / 8);
                at[0] = uint8_t(value);
                at[1] = uint8_t(value >> 8);
                at[2] = uint8_t(value >> 16);
                if (depth == 32)
                    at[3] = 255;
            }
        }
        image->mSetRowWidthInBytes(rowBytes);
        image->mSetTopDown(topDown);
        image->mSetFullImage(pixels);
        image->mSetDeleteFullImageDataOnExit(pixels != nullptr);
        return tAutoPtr<tImage>(image);
    }

    // The mouse to (x, y) with the modifiers held, routed in one frame.
    void mMoveMouse(long x, long y, uint32_t modifiers = 0)
    {
        fInput.mMouse(12, int32_t(x), int32_t(y), 0, modifiers);
        mFrame();
    }
    void mKey(uint32_t code, uint32_t modifiers = 0)
    {
        fInput.mPressKey(code, modifiers);
        mFrame();
    }
    // The frame clock and the manager at t.
    void mFrameAtTime(double seconds)
    {
        fClock.mStepTo(seconds);
        mFrameAt(seconds);
    }
    // The texture lines written since the last call, without texture names:
    // "upload WxH", "refuse WxH", "delete".
    std::vector<std::string> mTextureLog()
    {
        std::vector<std::string> lines;
        for (const std::string& line : fGraphics.mTakeLog())
        {
            if (line.rfind("upload ", 0) == 0)
            {
                const std::size_t size = line.find(' ', 7) + 1;
                lines.push_back("upload " + line.substr(size, line.find(" in ") - size));
            }
            else if (line.rfind("refuse ", 0) == 0)
                lines.push_back(line);
            else if (line.rfind("delete ", 0) == 0)
                lines.push_back("delete");
        }
        return lines;
    }
    // The uploads alone.
    std::vector<std::string> mUploads()
    {
        std::vector<std::string> lines;
        for (const std::string& line : mTextureLog())
            if (line != "delete")
                lines.push_back(line);
        return lines;
    }
    static std::string Text(const tString& text)
    {
        return text.mCharStr() != nullptr ? text.mCharStr() : "";
    }
    static std::string Text(const rect2D<long>& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }
    static std::string SizeText(const tUISize& size)
    {
        return std::to_string(size.fWidth) + "x" + std::to_string(size.fHeight);
    }
    static std::string Subregion(const tImageControl* content)
    {
        return std::to_string(content->mGetSubregionLeft()) + "," +
               std::to_string(content->mGetSubregionTop()) + " " +
               std::to_string(content->mGetSubregionWidth()) + "x" +
               std::to_string(content->mGetSubregionHeight());
    }

    tPreferences fPrefs{static_cast<const char*>(nullptr)};
    tPreferences fSettings{static_cast<const char*>(nullptr)};
    tUITestFrameClock fClock;
    // Installed for the whole test, bars included.
    tKeepingTextureDevice fDevice{fGraphics.fLog};
    tDirectLayout* fArea = nullptr;
    // Pages of 2000 x 3000 shown at a fifth.
    rect2D<long> fPage{100, 50, 500, 650};
    bool fPageKnown = true;

private:
    tPreferences* fPreviousPrefs = nullptr;
    tPreferences* fPreviousSettings = nullptr;
    tString fAssets;
};
