/*
 * Holds one OpenGL texture for a UI bitmap: either made from caller pixels and deleted here, or
 * taken from the texture cache by file name and handed back to it. An empty fFileName marks a
 * pixel texture in every method, and zero sizes mark a failed one. mFreeFromVRAM hands a file
 * texture back and sets fReleased, and the next mGetTextureID takes it from the cache again.
 */
#include "Graphics/OpenGL/tOpenGLBitmapData.h"

#include "Graphics/OpenGL/FreeImageLoaders.h"
#include "Graphics/OpenGL/tTextureCacheItem.h"
#include "Graphics/OpenGL/tTextureDevice.h"

// Width and height are stored before mInitData, which uploads at that size.
tOpenGLBitmapData::tOpenGLBitmapData(const unsigned char* pixels, unsigned long width,
                                     unsigned long height, unsigned long rowBytes,
                                     unsigned long format, bool rgbOrder,
                                     const tUIStretchyBitmapDesc& desc)
    : tUIStretchyBitmapData(desc), fWidth(uint32_t(width)), fHeight(uint32_t(height)),
      fStretchy(!(desc == kEmptyStretchyDesc)), fRGBOrder(rgbOrder)
{
    // mCreateTexture sets this afterwards for top-down images.
    fTopDown = false;
    mInitData(pixels, rowBytes, format);
}

tOpenGLBitmapData::tOpenGLBitmapData(const tString& fileName, const tUIStretchyBitmapDesc& desc)
    : tUIStretchyBitmapData(desc), fStretchy(!(desc == kEmptyStretchyDesc)),
      fRGBOrder(kFreeImageDeliversRGB)
{
    // The image library hands over its rows bottom first.
    fTopDown = false;
    mInitData(fileName);
}

// Name 0 means a failed load or a released file texture, so nothing is held.
tOpenGLBitmapData::~tOpenGLBitmapData()
{
    if (fTextureName == 0)
        return;
    if (!fFileName.mIsEmpty())
        tTextureCacheItem::mReleaseTextureCacheItem(fFileName, this);
    else
        DeleteTexture(fTextureName);
}

void tOpenGLBitmapData::mClearTexture()
{
    // Zeroing the height as well is what mLoadStretchyBitmap reads as a failed load.
    fTextureName = fWidth = fHeight = fTextureWidth = fTextureHeight = 0;
}

void tOpenGLBitmapData::mInitData(const unsigned char* pixels, unsigned long rowBytes,
                                  unsigned long format)
{
    // With no file name, the destructor deletes this texture itself and mReplacePixels may rewrite
    // it.
    fFileName = tString();
    if (!CreateNewTexture(fTextureName, pixels, fWidth, fHeight, rowBytes, format))
    {
        mClearTexture();
        return;
    }
    fTextureWidth = gPowerOfTwoAtLeast(fWidth);
    fTextureHeight = gPowerOfTwoAtLeast(fHeight);
}

bool tOpenGLBitmapData::mReplacePixels(const unsigned char* pixels, unsigned long width,
                                       unsigned long height, unsigned long rowBytes,
                                       unsigned long format, bool rgbOrder)
{
    // The upload comes last in the chain. A file texture shared through the cache, or one of
    // another size, is therefore never written.
    if (fTextureName == 0 || !fFileName.mIsEmpty() || fStretchy || fReleased ||
        width != fWidth || height != fHeight ||
        !tTextureDevice::mGet()->mUpdateTexture(fTextureName, pixels, fWidth, fHeight,
                                                size_t(rowBytes), uint32_t(format)))
        return false;
    fRGBOrder = rgbOrder;
    return true;
}

void tOpenGLBitmapData::mInitData(const tString& fileName)
{
    fFileName = fileName;
    if (fFileName.mIsEmpty())
    {
        mClearTexture();
        return;
    }
    if (fTextureName == 0)
        mTakeCacheItem();
}

void tOpenGLBitmapData::mTakeCacheItem()
{
    tTextureCacheItem* item = tTextureCacheItem::mFindorCreateTextureCacheItem(fFileName, this);
    if (item == nullptr)
    {
        mClearTexture();
        return;
    }
    fTextureName = item->fTextureName;
    fWidth = item->fWidth;
    fHeight = item->fHeight;
    fTextureWidth = gPowerOfTwoAtLeast(fWidth);
    fTextureHeight = gPowerOfTwoAtLeast(fHeight);
}

uint32_t tOpenGLBitmapData::mGetTextureID()
{
    if (fReleased)
    {
        fReleased = false;
        // A bitmap that has no file name by now has nothing to fetch, so it is left empty.
        if (fFileName.mIsEmpty())
            mClearTexture();
        else if (fTextureName == 0)
            mTakeCacheItem();
    }
    return fTextureName;
}

void tOpenGLBitmapData::mFreeFromVRAM()
{
    // The sizes are kept, so layout still works while the texture is out of video memory.
    if (fFileName.mIsEmpty() || fTextureName == 0 || fReleased)
        return;
    tTextureCacheItem::mReleaseTextureCacheItem(fFileName, this);
    fTextureName = 0;
    fReleased = true;
}
