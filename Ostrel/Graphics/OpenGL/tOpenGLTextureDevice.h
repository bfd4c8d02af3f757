#pragma once

#include "Graphics/OpenGL/tTextureDevice.h"

#include <unordered_map>
#include <vector>

// Textures in the current OpenGL context. The pixels go up from where they
// are, without a copy, whenever OpenGL's unpacking can describe their rows;
// the padding up to the power-of-two size is filled by repeating the last
// column and row, so that linear filtering shows no seam at the image's edges.
class tOpenGLTextureDevice : public tTextureDevice
{
public:
    bool mCreateTexture(uint32_t& name, const unsigned char* pixels, uint32_t width,
                        uint32_t height, size_t rowBytes, uint32_t format) override;
    void mDeleteTexture(uint32_t name) override;
    bool mUpdateTexture(uint32_t name, const unsigned char* pixels, uint32_t width,
                        uint32_t height, size_t rowBytes, uint32_t format) override;
    uint64_t mGetHeldBytes() const override { return fHeldBytes; }

    static tOpenGLTextureDevice& mShared();

private:
    // Beyond the pixels, the column and row linear filtering reads at the
    // right and bottom edges, repeating the edge; all of it, transparent
    // black, for an empty image.
    void mFillPadding(const unsigned char* pixels, uint32_t width, uint32_t height, size_t rowBytes,
                      uint32_t format, uint32_t textureWidth, uint32_t textureHeight);

    std::vector<unsigned char> fScratch;
    // What each texture made here holds.
    std::unordered_map<uint32_t, uint64_t> fBytes;
    uint64_t fHeldBytes = 0;
};
