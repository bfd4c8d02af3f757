/*
 * Frames stored as whole PNG, JPEG or 0TS1 files. Each template instance either takes its payload
 * from the movie's stream or encodes a picture through a temporary codec image, and decodes by
 * handing the payload to a fresh codec through the base class. The explicit instantiations at the
 * end build the three kinds that the header declares extern.
 */
#include "Image/Codecs/tCodecCompressedMovieFrame.h"

#include "Image/Codecs/tJPEGImage.h"
#include "Image/Codecs/tOts1Image.h"
#include "Image/Codecs/tPNGImage.h"

#include <type_traits>

template <class tCodec, eJXQMovieCompressionType kType>
tCodecCompressedMovieFrame<tCodec, kType>::tCodecCompressedMovieFrame(tIOInterface* stream,
                                                                      uint32_t size,
                                                                      uint32_t offset, bool loadNow)
    : tCompressedMovieFrameBase(stream, size, offset)
{
    if (loadNow)
    {
        mLoadIntoMemory();
        // With the source forgotten, mFreeUpMemory keeps the bytes, because there is no stream
        // left to read them from again.
        mForgetSource();
    }
}

template <class tCodec, eJXQMovieCompressionType kType>
tCodecCompressedMovieFrame<tCodec, kType>::tCodecCompressedMovieFrame(tImageBase* image)
{
    if (image == nullptr)
        return;
    tCodec codec;
    codec.mSetImage(image, false);
    // For 0TS1 only, the picture is first reduced to 511 colours with dithering; if that fails,
    // the frame is left with no bytes and a size of 0.
    if constexpr (std::is_same_v<tCodec, tOts1Image>)
    {
        if (!codec.mReduceColorsDither(511))
            return;
    }
    mEncodeThrough(codec);
}

template <class tCodec, eJXQMovieCompressionType kType>
tCodecCompressedMovieFrame<tCodec, kType>::~tCodecCompressedMovieFrame() = default;

template <class tCodec, eJXQMovieCompressionType kType>
long tCodecCompressedMovieFrame<tCodec, kType>::mGetMovieFrame(tJXQMovieFrame* frame)
{
    tCodec decoder;
    // JPEG frames are never marked as carrying alpha; PNG and 0TS1 pictures of 32 bits are. The
    // result is 1 on success and 0 on failure.
    return mDecodeThrough(decoder, frame, kType != kJXQMovieCompressionJPEG) ? 1 : 0;
}

template class tCodecCompressedMovieFrame<tPNGImage, kJXQMovieCompressionPNG>;
template class tCodecCompressedMovieFrame<tJPEGImage, kJXQMovieCompressionJPEG>;
template class tCodecCompressedMovieFrame<tOts1Image, kJXQMovieCompressionOts1>;
