#pragma once

#include "Image/Codecs/tCompressedMovieFrameBase.h"

// A frame stored as width (u32), height (u32) and a zlib stream of four planes
// of width x height bytes: plane c holds byte c (blue, green, red, alpha) of
// every pixel from the top row, each as its difference modulo 256 from the same
// byte of the pixel before (0 before the first), the chain running across rows.
class tZLibCompressedMovieFrame : public virtual tCompressedMovieFrameBase
{
public:
    // The payload of size bytes (the 8 bytes of its sizes included) at offset
    // in the movie's stream; with loadNow the bytes are read at once and kept.
    tZLibCompressedMovieFrame(tIOInterface* stream, uint32_t size, uint32_t offset, bool loadNow);
    // Encodes the picture, which is first turned to 32 bits and top-down.
    explicit tZLibCompressedMovieFrame(tImageBase* image);
    ~tZLibCompressedMovieFrame() override;

    bool mLoadIntoMemory() override;
    // Decodes into the frame; 0 in every case, as the format's first reader did.
    long mGetMovieFrame(tJXQMovieFrame* frame) override;
    eJXQMovieCompressionType mGetCompressionType() override { return kJXQMovieCompressionZLib; }
    // Width, height and the stream; 0, whatever was written.
    unsigned long mAppendToOpenFile(tIOInterface* stream) override;
    unsigned long mAppendToOpenFileSizeInBytes() override;

    uint32_t mGetWidth() const { return fWidth; }
    uint32_t mGetHeight() const { return fHeight; }

private:
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
};
