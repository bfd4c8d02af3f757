#pragma once

#include <cstddef>
#include <cstdint>

// Source formats of texture uploads (the OpenGL values), unsigned bytes.
enum eTextureFormat : uint32_t
{
    kTextureFormatRGB = 0x1907,
    kTextureFormatRGBA = 0x1908,
    kTextureFormatBGR = 0x80E0,
    kTextureFormatBGRA = 0x80E1,
};

// 3 for the RGB and BGR formats, else 4.
inline uint32_t gTextureFormatBytesPerPixel(uint32_t format)
{
    return format == kTextureFormatRGB || format == kTextureFormatBGR ? 3 : 4;
}

// The format of 24- or 32-bit pixels, red first or blue first; 0 for any
// other depth.
inline uint32_t gTextureFormatForDepth(unsigned long bitsPerPixel, bool redFirst)
{
    if (bitsPerPixel == 24)
        return redFirst ? kTextureFormatRGB : kTextureFormatBGR;
    if (bitsPerPixel == 32)
        return redFirst ? kTextureFormatRGBA : kTextureFormatBGRA;
    return 0;
}

// The smallest power of two not below size; 1 for 0.
uint32_t gPowerOfTwoAtLeast(uint32_t size);

// Uploads through the device in use (tTextureDevice::mCreateTexture); false,
// with name 0, for null pixels or a refused upload.
bool CreateNewTexture(uint32_t& name, const unsigned char* pixels, unsigned long width,
                      unsigned long height, unsigned long rowBytes, unsigned long format);
void DeleteTexture(uint32_t name);

// Where textures are made and deleted: OpenGL in the program, a stand-in in
// tests that run without a display. Main thread only.
class tTextureDevice
{
public:
    virtual ~tTextureDevice();

    // A texture of the smallest power-of-two size with the pixels in its first
    // rows and columns, in the rows' order, and the rest repeating the last
    // column and row; internal format RGBA, clamped to its edges, linear
    // filters, no mipmaps. rowBytes is the distance between the starts of two
    // source rows. False (and no texture) when the device refuses it.
    virtual bool mCreateTexture(uint32_t& name, const unsigned char* pixels, uint32_t width,
                                uint32_t height, size_t rowBytes, uint32_t format) = 0;
    virtual void mDeleteTexture(uint32_t name) = 0;
    // New pixels for a texture this device made from width by height pixels
    // of that format: they replace the old ones in place, with the column and
    // the row after them (what linear filtering at the edge reads) repeating
    // the last. False when the device cannot (the texture is then as it was,
    // or partly replaced).
    virtual bool mUpdateTexture(uint32_t name, const unsigned char* pixels, uint32_t width,
                                uint32_t height, size_t rowBytes, uint32_t format);
    // The bytes of the textures this device made that are not deleted yet,
    // at their power-of-two size, four bytes a pixel.
    virtual uint64_t mGetHeldBytes() const { return 0; }

    // The device in use: OpenGL unless a test installed its own (the caller
    // keeps ownership; null goes back to OpenGL).
    static tTextureDevice* mGet();
    static void mSet(tTextureDevice* device);
};
