#pragma once

#include "Graphics/tUIStretchyBitmapData.h"
#include "StringsAndText/tString.h"

#include <cstdint>

// A bitmap of the OpenGL renderer: one texture at a power-of-two size with the
// image in its first rows and columns. A texture made from pixels belongs to
// its handle; a file texture is shared through the texture cache by file name
// and can give its video memory back (mFreeFromVRAM), fetching the texture
// again the next time it is drawn.
class tOpenGLBitmapData : public tUIStretchyBitmapData
{
public:
    // From pixels: rowBytes apart, in an eTextureFormat; rgbOrder tells that
    // the bytes are red first.
    tOpenGLBitmapData(const unsigned char* pixels, unsigned long width, unsigned long height,
                      unsigned long rowBytes, unsigned long format, bool rgbOrder,
                      const tUIStretchyBitmapDesc& desc);
    // From a file through the cache; size 0 when it does not load.
    tOpenGLBitmapData(const tString& fileName, const tUIStretchyBitmapDesc& desc);
    ~tOpenGLBitmapData() override;

    unsigned long mGetWidth() const override { return fWidth; }
    unsigned long mGetHeight() const override { return fHeight; }
    unsigned long mGetTextureWidth() const override { return fTextureWidth; }
    unsigned long mGetTextureHeight() const override { return fTextureHeight; }
    void mFreeFromVRAM() override;

    // The description given at construction was not the empty one.
    bool mIsStretchy() const { return fStretchy; }
    // The texture name, fetched again first after mFreeFromVRAM; 0 without one.
    uint32_t mGetTextureID();
    void mInitData(const unsigned char* pixels, unsigned long rowBytes, unsigned long format);
    void mInitData(const tString& fileName);
    // New pixels of the same size for a texture made from pixels, in place;
    // false (nothing replaced) for a file texture, a stretchy one or another
    // size.
    bool mReplacePixels(const unsigned char* pixels, unsigned long width, unsigned long height,
                        unsigned long rowBytes, unsigned long format, bool rgbOrder);

    const tString& mGetFileName() const { return fFileName; }
    bool mIsRGBOrder() const { return fRGBOrder; }
    bool mIsReleased() const { return fReleased; }
    // The name held now, without fetching.
    uint32_t mGetHeldTextureName() const { return fTextureName; }

private:
    void mTakeCacheItem();
    void mClearTexture();

    uint32_t fTextureName = 0;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint32_t fTextureWidth = 0;
    uint32_t fTextureHeight = 0;
    tString fFileName;
    bool fStretchy = false;
    bool fRGBOrder = false;
    bool fReleased = false;
};
