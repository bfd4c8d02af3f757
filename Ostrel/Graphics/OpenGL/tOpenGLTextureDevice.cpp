/*
 * Uploads, rewrites and deletes OpenGL textures sized by gPowerOfTwoAtLeast, counting 4 bytes per
 * texel for each name in fBytes and in total in fHeldBytes. Rows at any stride are described to
 * OpenGL by unpack alignment and row length, or packed tightly first. When the image is smaller
 * than its texture, one extra column and row repeat its edge for linear filtering. mUpdateTexture
 * only rewrites names this device counted at the matching size.
 */
#include "Graphics/OpenGL/tOpenGLTextureDevice.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

// Format values go to OpenGL unchanged as the pixel format argument, so they must equal these
// constants.
static_assert(kTextureFormatRGB == GL_RGB && kTextureFormatRGBA == GL_RGBA &&
              kTextureFormatBGR == GL_BGR && kTextureFormatBGRA == GL_BGRA);

namespace
{

// Padding goes up in pieces of about this many bytes.
constexpr size_t kPaddingChunkBytes = size_t(1) << 20;

size_t AlignTo4(size_t bytes)
{
    // Example: 30 becomes 33 & ~3 = 32, and 32 stays 32.
    return (bytes + 3) & ~size_t(3);
}

// Unpacking that reads rows rowBytes apart: alignment and row length, or
// false when OpenGL cannot describe that distance.
bool DescribeRows(size_t rowBytes, uint32_t width, uint32_t bytesPerPixel, GLint& alignment,
                  GLint& rowLength)
{
    // Example with width 10 at 3 bytes, so tight is 30: rowBytes 30 gives alignment 1, and 32
    // gives alignment 4. 36 gives row length 12, and 40 gives row length 13 at alignment 4, since
    // 13 × 3 = 39 rounds up to 40. 41 fits no case and returns false.
    const size_t tight = size_t(width) * bytesPerPixel;
    rowLength = 0;
    if (rowBytes == tight)
        alignment = 1;
    else if (rowBytes == AlignTo4(tight))
        alignment = 4;
    else if (rowBytes > tight && rowBytes % bytesPerPixel == 0)
    {
        alignment = 1;
        rowLength = GLint(rowBytes / bytesPerPixel);
    }
    else if (rowBytes > tight && AlignTo4(rowBytes / bytesPerPixel * bytesPerPixel) == rowBytes)
    {
        alignment = 4;
        rowLength = GLint(rowBytes / bytesPerPixel);
    }
    else
        return false;
    return true;
}

void Unpack(GLint alignment, GLint rowLength)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
}

} // namespace

tOpenGLTextureDevice& tOpenGLTextureDevice::mShared()
{
    // Made on first use and shared by every caller.
    static tOpenGLTextureDevice device;
    return device;
}

bool tOpenGLTextureDevice::mCreateTexture(uint32_t& name, const unsigned char* pixels,
                                          uint32_t width, uint32_t height, size_t rowBytes,
                                          uint32_t format)
{
    // The name stays 0 on every failure path.
    name = 0;
    if (pixels == nullptr)
        return false;
    const uint32_t bytesPerPixel = gTextureFormatBytesPerPixel(format);
    const uint32_t textureWidth = gPowerOfTwoAtLeast(width);
    const uint32_t textureHeight = gPowerOfTwoAtLeast(height);
    if (textureWidth == 0 || textureHeight == 0)
        return false;

    // Errors left by earlier commands are not this upload's.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0)
        return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Clamping keeps filtering at the edges from wrapping to the far side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // The caller's unpack settings are saved here and restored by glPopClientAttrib below.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);

    // Rows OpenGL cannot step through are packed tightly first.
    std::vector<unsigned char> packed;
    GLint alignment = 1, rowLength = 0;
    if (!DescribeRows(rowBytes, width, bytesPerPixel, alignment, rowLength))
    {
        // Example: with rowBytes 41 for 10 pixels of 3 bytes, the first 30 bytes of each row are
        // copied, and the copy uploads at alignment 1.
        const size_t tight = size_t(width) * bytesPerPixel;
        packed.resize(tight * height);
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(packed.data() + y * tight, pixels + y * rowBytes, tight);
        pixels = packed.data();
        rowBytes = tight;
        alignment = 1;
        rowLength = 0;
    }

    // An image already at its texture size goes up in one call, with no padding.
    if (width == textureWidth && height == textureHeight)
    {
        Unpack(alignment, rowLength);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(textureWidth), GLsizei(textureHeight), 0,
                     format, GL_UNSIGNED_BYTE, pixels);
    }
    else
    {
        // Otherwise the full texture is allocated empty, the image is written into its corner, and
        // then the edge padding is added.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(textureWidth), GLsizei(textureHeight), 0,
                     format, GL_UNSIGNED_BYTE, nullptr);
        if (width > 0 && height > 0)
        {
            Unpack(alignment, rowLength);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), format,
                            GL_UNSIGNED_BYTE, pixels);
        }
        mFillPadding(pixels, width, height, rowBytes, format, textureWidth, textureHeight);
    }
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);

    // Any error since the drain fails the upload and deletes the texture.
    if (glGetError() != GL_NO_ERROR)
    {
        glDeleteTextures(1, &texture);
        return false;
    }
    name = texture;
    // Example: a 128 × 64 texture counts 32768 bytes whatever the format, because the internal
    // format is always RGBA8.
    const uint64_t bytes = uint64_t(textureWidth) * textureHeight * 4;
    // fBytes[name] is 0 for a new name; if the name was already counted, only the difference is
    // added.
    fHeldBytes += bytes - fBytes[name];
    fBytes[name] = bytes;
    return true;
}

void tOpenGLTextureDevice::mFillPadding(const unsigned char* pixels, uint32_t width,
                                        uint32_t height, size_t rowBytes, uint32_t format,
                                        uint32_t textureWidth, uint32_t textureHeight)
{
    const uint32_t b = gTextureFormatBytesPerPixel(format);
    // Scratch rows are always tight.
    Unpack(1, 0);
    if (width == 0 || height == 0)
    {
        // No edge to repeat: transparent black.
        const size_t rowOut = size_t(textureWidth) * b;
        // Example: texture width 1024 at 4 bytes makes 4096-byte rows. 1024 rows would be 4 MiB,
        // so scratch holds 1 MiB and uploads go 256 rows at a time.
        fScratch.assign(std::min(rowOut * textureHeight, kPaddingChunkBytes), 0);
        const uint32_t rows = uint32_t(std::max<size_t>(1, fScratch.size() / rowOut));
        for (uint32_t y = 0; y < textureHeight; y += rows)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(y), GLsizei(textureWidth),
                            GLsizei(std::min(rows, textureHeight - y)), format, GL_UNSIGNED_BYTE,
                            fScratch.data());
        return;
    }
    // Only what linear filtering at the right and bottom edges reads: the
    // column right of the pixels and the row below them (with its corner),
    // each repeating the edge. Texture coordinates never reach further.
    if (width < textureWidth)
    {
        // The last pixel of each row, one per row of the padding column.
        fScratch.resize(size_t(height) * b);
        for (uint32_t y = 0; y < height; ++y)
            std::memcpy(fScratch.data() + size_t(y) * b, pixels + y * rowBytes + size_t(width - 1) * b,
                        b);
        glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(width), 0, 1, GLsizei(height), format,
                        GL_UNSIGNED_BYTE, fScratch.data());
    }
    if (height < textureHeight)
    {
        // The row gets its corner texel only when a padding column exists, that is, when width is
        // below the texture width.
        const uint32_t row = std::min(width + 1, textureWidth);
        fScratch.resize(size_t(row) * b);
        const unsigned char* last = pixels + size_t(height - 1) * rowBytes;
        std::memcpy(fScratch.data(), last, size_t(width) * b);
        if (row > width)
            std::memcpy(fScratch.data() + size_t(width) * b, last + size_t(width - 1) * b, b);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(height), GLsizei(row), 1, format,
                        GL_UNSIGNED_BYTE, fScratch.data());
    }
}

bool tOpenGLTextureDevice::mUpdateTexture(uint32_t name, const unsigned char* pixels,
                                          uint32_t width, uint32_t height, size_t rowBytes,
                                          uint32_t format)
{
    // Rows OpenGL cannot describe are refused here rather than packed. The recorded byte count
    // must also match what these dimensions make.
    const auto held = fBytes.find(name);
    const uint32_t textureWidth = gPowerOfTwoAtLeast(width);
    const uint32_t textureHeight = gPowerOfTwoAtLeast(height);
    const uint32_t b = gTextureFormatBytesPerPixel(format);
    GLint alignment = 1, rowLength = 0;
    // Only a texture of this device at the size these pixels make.
    if (pixels == nullptr || width == 0 || height == 0 || held == fBytes.end() ||
        held->second != uint64_t(textureWidth) * textureHeight * 4 ||
        !DescribeRows(rowBytes, width, b, alignment, rowLength))
        return false;
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    Unpack(alignment, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), format,
                    GL_UNSIGNED_BYTE, pixels);
    // The padding is rewritten too, since the edges it repeats may have changed.
    mFillPadding(pixels, width, height, rowBytes, format, textureWidth, textureHeight);
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);
    // Success means OpenGL reported no error since the drain above.
    return glGetError() == GL_NO_ERROR;
}

void tOpenGLTextureDevice::mDeleteTexture(uint32_t name)
{
    // Name 0 is never a texture.
    if (name == 0)
        return;
    const GLuint texture = name;
    glDeleteTextures(1, &texture);
    // A name this device did not count is deleted without touching the totals.
    if (const auto held = fBytes.find(name); held != fBytes.end())
    {
        fHeldBytes -= held->second;
        fBytes.erase(held);
    }
}
