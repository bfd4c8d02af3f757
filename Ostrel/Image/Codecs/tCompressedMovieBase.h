#pragma once

#include "Image/Codecs/tCompressedMovieFrameBase.h"

// Data of a whole sprite movie, reserved by the format: the classes of the four
// compressions hold nothing, write nothing and report a size of 0.
class tCompressedMovieBase
{
public:
    virtual ~tCompressedMovieBase() = default;
    virtual eJXQMovieCompressionType mGetCompressionType() = 0;
    // 1: nothing to write is success.
    virtual int mAppendToOpenFile(tIOInterface*) { return 1; }
    virtual unsigned long mAppendToOpenFileSizeInBytes() { return 0; }

protected:
    tCompressedMovieBase() = default;
    tCompressedMovieBase(const tCompressedMovieBase&) = delete;
    tCompressedMovieBase& operator=(const tCompressedMovieBase&) = delete;
};

// The movie-level object of one compression, made from a movie or from the
// movie's stream; the arguments are not used.
template <eJXQMovieCompressionType kType>
class tCompressedMovieOf : public virtual tCompressedMovieBase
{
public:
    tCompressedMovieOf() = default;
    tCompressedMovieOf(tIOInterface*, uint32_t, uint32_t, bool) {}
    eJXQMovieCompressionType mGetCompressionType() override { return kType; }
};

using tPNGCompressedMovie = tCompressedMovieOf<kJXQMovieCompressionPNG>;
using tZLibCompressedMovie = tCompressedMovieOf<kJXQMovieCompressionZLib>;
using tJPEGCompressedMovie = tCompressedMovieOf<kJXQMovieCompressionJPEG>;
using tOts1CompressedMovie = tCompressedMovieOf<kJXQMovieCompressionOts1>;
