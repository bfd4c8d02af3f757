#pragma once

#include <cstdint>

class tImage;
class tImageBase;
class tIOInterface;
class tJXQMovieFrame;

// How the frames of a sprite movie are stored.
enum eJXQMovieCompressionType
{
    kJXQMovieCompressionPNG = 1,
    kJXQMovieCompressionZLib = 2,
    kJXQMovieCompressionJPEG = 3,
    kJXQMovieCompressionOts1 = 4,
};

// The compressed picture of one movie frame: its bytes in memory, or where they
// lie in the movie's open file so that they can be read when the frame is
// wanted and let go afterwards. One subclass per encoding; each is made from
// the file (stream, size, offset) or by encoding a picture.
class tCompressedMovieFrameBase
{
public:
    virtual ~tCompressedMovieFrameBase();

    // Lets the bytes go when they can be read again from the file; true.
    virtual bool mFreeUpMemory();
    // Reads the bytes when they are not in memory; whether they are now.
    virtual bool mLoadIntoMemory();
    // Decodes the picture into the frame, which takes its buffers over.
    virtual long mGetMovieFrame(tJXQMovieFrame* frame) = 0;
    virtual eJXQMovieCompressionType mGetCompressionType() = 0;
    // Writes the payload as the movie file stores it; the bytes written.
    virtual unsigned long mAppendToOpenFile(tIOInterface* stream);
    // The size of the payload in the movie file; 0 without bytes.
    virtual unsigned long mAppendToOpenFileSizeInBytes();

protected:
    tCompressedMovieFrameBase() = default;
    // The payload of size bytes at offset in the stream (not owned).
    tCompressedMovieFrameBase(tIOInterface* stream, uint32_t size, uint32_t offset);
    tCompressedMovieFrameBase(const tCompressedMovieFrameBase&) = delete;
    tCompressedMovieFrameBase& operator=(const tCompressedMovieFrameBase&) = delete;

    // Reads fSize bytes from position in the source stream; false (and no
    // bytes) when the stream does not hold them.
    bool mReadBytes(uint64_t position);
    // Keeps the bytes for good: the file is no longer needed.
    void mForgetSource();
    // Decodes the bytes through a codec image; the frame takes the picture's
    // buffers over. Pictures of 32 bits are marked as carrying alpha when asked.
    bool mDecodeThrough(tImage& codec, tJXQMovieFrame* frame, bool carriesAlpha);
    // The bytes become what the codec image writes of its picture.
    void mEncodeThrough(tImage& codec);

    unsigned char* fData = nullptr;
    tIOInterface* fStream = nullptr;
    uint32_t fOffset = 0;
    uint32_t fSize = 0;
};
