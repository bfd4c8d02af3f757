#pragma once

#include "Image/Codecs/tCompressedMovieFrameBase.h"

class tJPEGImage;
class tOts1Image;
class tPNGImage;

// A frame stored as a complete file of one of the engine's codecs: PNG (level
// 9), JPEG (libjpeg's default quality; alpha is lost) or the engine's image
// format (colours first reduced to 511 with dithering). PNG and 0TS1 frames
// decode as 32-bit pictures carrying alpha.
template <class tCodec, eJXQMovieCompressionType kType>
class tCodecCompressedMovieFrame final : public virtual tCompressedMovieFrameBase
{
public:
    // The payload of size bytes at offset in the movie's stream; with loadNow
    // the bytes are read at once and kept, and the stream is not used again.
    tCodecCompressedMovieFrame(tIOInterface* stream, uint32_t size, uint32_t offset, bool loadNow);
    // Encodes the picture (which it borrows for the time of the call).
    explicit tCodecCompressedMovieFrame(tImageBase* image);
    ~tCodecCompressedMovieFrame() override;

    long mGetMovieFrame(tJXQMovieFrame* frame) override;
    eJXQMovieCompressionType mGetCompressionType() override { return kType; }
};

extern template class tCodecCompressedMovieFrame<tPNGImage, kJXQMovieCompressionPNG>;
extern template class tCodecCompressedMovieFrame<tJPEGImage, kJXQMovieCompressionJPEG>;
extern template class tCodecCompressedMovieFrame<tOts1Image, kJXQMovieCompressionOts1>;

using tPNGCompressedMovieFrame = tCodecCompressedMovieFrame<tPNGImage, kJXQMovieCompressionPNG>;
using tJPEGCompressedMovieFrame = tCodecCompressedMovieFrame<tJPEGImage, kJXQMovieCompressionJPEG>;
using tOts1CompressedMovieFrame = tCodecCompressedMovieFrame<tOts1Image, kJXQMovieCompressionOts1>;
