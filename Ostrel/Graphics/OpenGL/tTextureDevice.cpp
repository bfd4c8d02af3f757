/*
 * Holds the installed texture device and sends the free texture functions to it, falling back to
 * the shared OpenGL device when none is installed; it also rounds sizes up to powers of two.
 */
#include "Graphics/OpenGL/tTextureDevice.h"

#include "Graphics/OpenGL/tOpenGLTextureDevice.h"

namespace
{

tTextureDevice* gInstalledDevice = nullptr;

} // namespace

uint32_t gPowerOfTwoAtLeast(uint32_t size)
{
    uint32_t power = 1;
    // The loop stops at 2^31, the largest power that fits uint32_t, and a size above it yields 0:
    // 3 gives 4, and 0x80000001 gives 0.
    while (power < size && power != 0x80000000u)
        power <<= 1;
    return power < size ? 0 : power;
}

bool CreateNewTexture(uint32_t& name, const unsigned char* pixels, unsigned long width,
                      unsigned long height, unsigned long rowBytes, unsigned long format)
{
    name = 0;
    // Sizes that do not fit uint32_t are refused before they are narrowed.
    if (pixels == nullptr || width > UINT32_MAX || height > UINT32_MAX)
        return false;
    return tTextureDevice::mGet()->mCreateTexture(name, pixels, uint32_t(width), uint32_t(height),
                                                  size_t(rowBytes), uint32_t(format));
}

void DeleteTexture(uint32_t name)
{
    if (name != 0)
        tTextureDevice::mGet()->mDeleteTexture(name);
}

tTextureDevice::~tTextureDevice() = default;

bool tTextureDevice::mUpdateTexture(uint32_t, const unsigned char*, uint32_t, uint32_t, size_t,
                                    uint32_t)
{
    return false;
}

tTextureDevice* tTextureDevice::mGet()
{
    return gInstalledDevice != nullptr ? gInstalledDevice : &tOpenGLTextureDevice::mShared();
}

void tTextureDevice::mSet(tTextureDevice* device)
{
    gInstalledDevice = device;
}
