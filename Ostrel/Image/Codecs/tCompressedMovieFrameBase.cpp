/*
 * Holds a frame's payload either in fData, which the frame owns and deletes, or as a range of a
 * borrowed stream that mLoadIntoMemory reads when needed. mFreeUpMemory releases the bytes only
 * while that stream remains. Decoding and encoding both pass the bytes through an in-memory
 * tIOBuffer and a codec image. Writing and size reporting load the bytes first, so a frame whose
 * bytes cannot be read writes nothing and reports 0.
 */
#include "Image/Codecs/tCompressedMovieFrameBase.h"

#include "IOInterface/tIOBuffer.h"
#include "Image/Codecs/CodecSupport.h"
#include "Image/Codecs/tJXQMovieFrame.h"

#include <new>

tCompressedMovieFrameBase::tCompressedMovieFrameBase(tIOInterface* stream, uint32_t size,
                                                     uint32_t offset)
    : fStream(stream), fOffset(offset), fSize(size)
{
}

tCompressedMovieFrameBase::~tCompressedMovieFrameBase()
{
    delete[] fData;
}

bool tCompressedMovieFrameBase::mFreeUpMemory()
{
    // Without a stream, fData is the only copy of the payload, so it is kept.
    if (fStream != nullptr)
    {
        delete[] fData;
        fData = nullptr;
    }
    return true;
}

bool tCompressedMovieFrameBase::mLoadIntoMemory()
{
    if (fData != nullptr)
        return true;
    return fStream != nullptr && mReadBytes(fOffset);
}

bool tCompressedMovieFrameBase::mReadBytes(uint64_t position)
{
    // The whole range must lie within the stream: for example, offset 100 with size 50 needs a
    // stream of at least 150 bytes. A size of 0 is refused.
    if (fSize == 0 || !fStream->mIsOpen() || position + fSize > fStream->mGetSize() ||
        !fStream->mSetPosition(position))
        return false;
    // An allocation failure leaves fData null, and the read reports false.
    fData = new (std::nothrow) unsigned char[fSize];
    // A short read frees the buffer, so fData never holds partial bytes.
    if (fData != nullptr && !gReadExactly(*fStream, fData, fSize))
    {
        delete[] fData;
        fData = nullptr;
    }
    return fData != nullptr;
}

void tCompressedMovieFrameBase::mForgetSource()
{
    fStream = nullptr;
    fOffset = 0;
}

unsigned long tCompressedMovieFrameBase::mAppendToOpenFile(tIOInterface* stream)
{
    if (stream == nullptr || !mLoadIntoMemory())
        return 0;
    // This may be less than fSize when the write falls short.
    return static_cast<unsigned long>(stream->mWrite(fData, fSize));
}

unsigned long tCompressedMovieFrameBase::mAppendToOpenFileSizeInBytes()
{
    return mLoadIntoMemory() ? fSize : 0;
}

bool tCompressedMovieFrameBase::mDecodeThrough(tImage& codec, tJXQMovieFrame* frame,
                                               bool carriesAlpha)
{
    if (frame == nullptr || !mLoadIntoMemory())
        return false;
    tIOBuffer in(fData, fSize);
    if (!in.mOpenForRead() || !codec.mLoadImageFromOpenFile(&in))
        return false;
    if (carriesAlpha && codec.mGetBitDepth() == 32)
        codec.m32BitImageContainsAlphaMask(true);
    // The frame takes over the decoded buffers. The codec's flags are cleared so that its
    // destruction in the caller does not free them.
    frame->mSetImage(&codec, false);
    frame->mSetDeleteFullImageDataOnExit(true);
    frame->mSetDeleteColorDataDataOnExit(true);
    frame->mSetDeleteAlphaMaskOnExit(true);
    codec.mSetDeleteFullImageDataOnExit(false);
    codec.mSetDeleteColorDataDataOnExit(false);
    codec.mSetDeleteAlphaMaskOnExit(false);
    return true;
}

void tCompressedMovieFrameBase::mEncodeThrough(tImage& codec)
{
    // Writes into a buffer that grows as needed, then takes its bytes.
    tIOBuffer out(nullptr, 0, DefaultRefillIOBufferForWritingCallback);
    out.mOpenForWrite();
    const unsigned long written = codec.mAppendImageToOpenFile(&out);
    out.mClose();
    unsigned long length = 0;
    unsigned char* bytes = out.mGetBuffer(&length);
    // A failed or empty encode, or one too long for the 32-bit fSize, leaves the frame without
    // bytes.
    if (written == 0 || length == 0 || length > UINT32_MAX)
    {
        delete[] bytes;
        return;
    }
    fData = bytes;
    fSize = uint32_t(length);
}
