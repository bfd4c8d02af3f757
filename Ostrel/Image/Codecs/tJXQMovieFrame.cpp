/*
 * Wraps a frame's compressed payload. The frame owns the payload and hands storage, size and
 * writing on to it. The payload is asked to fill the frame's pixels the first time they are read
 * while none are present. Without a payload, every query answers 0 or false.
 */
#include "Image/Codecs/tJXQMovieFrame.h"

tJXQMovieFrame::~tJXQMovieFrame()
{
    delete fCompressedData;
}

void tJXQMovieFrame::mSetTopLeftOffset(long x, long y)
{
    fOffsetX = int32_t(x);
    fOffsetY = int32_t(y);
}

void tJXQMovieFrame::mSetCompressedImageData(tCompressedMovieFrameBase* payload)
{
    // Setting the payload already held must not delete it before keeping it.
    if (payload == fCompressedData)
        return;
    delete fCompressedData;
    fCompressedData = payload;
}

unsigned char* tJXQMovieFrame::mGetFullImage()
{
    if (tImage::mGetFullImage() == nullptr && fCompressedData != nullptr)
        fCompressedData->mGetMovieFrame(this);
    return tImage::mGetFullImage();
}

bool tJXQMovieFrame::mLoadCompressedDataIntoMemory()
{
    return fCompressedData != nullptr && fCompressedData->mLoadIntoMemory();
}

bool tJXQMovieFrame::mUnloadCompressedDataFromMemory()
{
    return fCompressedData != nullptr && fCompressedData->mFreeUpMemory();
}

long tJXQMovieFrame::mGetCompressionType()
{
    return fCompressedData != nullptr ? fCompressedData->mGetCompressionType() : 0;
}

unsigned long tJXQMovieFrame::mAppendToOpenFileSizeInBytes()
{
    return fCompressedData != nullptr ? fCompressedData->mAppendToOpenFileSizeInBytes() : 0;
}

unsigned long tJXQMovieFrame::mAppendToOpenFile(tIOInterface* stream)
{
    return fCompressedData != nullptr ? fCompressedData->mAppendToOpenFile(stream) : 0;
}
