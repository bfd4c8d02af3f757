#pragma once

#include "Image/Codecs/tCompressedMovieFrameBase.h"
#include "Image/Codecs/tJXQMovieFrame.h"

#include <cstdint>
#include <vector>

class tCompressedMovieBase;
class tString;

// Whether this host stores the high byte of a 16-bit value first. The movie
// format is little-endian on every host.
bool OnBigEndianArch();

// A short frame animation in one file: every frame a picture at its own offset
// inside the movie's rectangle, stored compressed in one of four encodings.
// Frames decode only when asked for, and unless they are kept in memory the
// previous frame's pixels are let go when the movie moves on.
//
// File (little-endian):
//   0   magic 76 6D 71 00          4   compression, u16 (1 PNG, 2 zlib, 3 JPEG, 4 0TS1)
//   6   flags, u32 (bit 0: keep decoded frames)
//   10  width, u32                 14  height, u32
//   18  frame count N, u32         22  N x (x i32, y i32, payload size u32)
//   22 + 12N  movie-data size M, u32, then M bytes (written empty, skipped)
//   then the payloads back to back in frame order.
class tJXQSpriteMovie
{
public:
    tJXQSpriteMovie();
    ~tJXQSpriteMovie();
    tJXQSpriteMovie(const tJXQSpriteMovie&) = delete;
    tJXQSpriteMovie& operator=(const tJXQSpriteMovie&) = delete;

    // Opens the path through the resource lookup and reads the movie. With
    // loadAllNow every payload is read at once and the file closed; else the
    // file stays open and payloads are read when their frames are wanted.
    bool mLoadMovieFile(const tString& path, bool loadAllNow);
    // Reads the format from the stream's position. Without loadAllNow the
    // frames go on reading the stream, which must outlive the movie.
    bool mLoadFromOpenFile(tIOInterface* stream, bool loadAllNow);

    // The frame, with its pixels produced; null outside the list. Unless frames
    // are kept, the frame asked for before loses its pixels (and, read on
    // demand, its payload bytes).
    tJXQMovieFrame* mGetFrame(long index) const;
    tJXQMovieFrame* mGetCurrentFrame() const;
    bool mKeepFramesInMemory() const { return (fFlags & 1) != 0; }
    void mKeepFramesInMemory(bool keep) { fFlags = keep ? fFlags | 1 : fFlags & ~1u; }

    // Deletes the frames and the movie-level object; index, flags, size and
    // the kept stream stay.
    void mClearFrames();

    // Writes the movie at the stream's position; compression must be that of
    // the frames' payloads (as mCompress made them). The bytes of the header
    // and frame table, or 0 when a write fell short.
    int mAppendToOpenFile(tIOInterface* stream, eJXQMovieCompressionType compression);
    // Writes the movie as the file at path (replacing it).
    bool mWriteMovieFile(tString path, eJXQMovieCompressionType compression);
    // Every frame's payload becomes its current pixels encoded so; the pixels
    // are let go. An unknown compression changes nothing.
    void mCompress(eJXQMovieCompressionType compression);

    // Builds a movie from a numbered sequence of PNG files starting at
    // firstPng ("walk0001.png" ... or a single "logo.png"): each picture cut to
    // its visible pixels at their offset, written as base.qmv beside a text
    // description of the animation at 15 frames a second, base.txt. False, and
    // nothing written, when a picture's size differs from the first's.
    static bool mMakeJXQSpriteMovieFromPngs(const tString& firstPng,
                                            eJXQMovieCompressionType compression);

    // Read directly by the movie's users: the frames (owned; an entry may be
    // null), the flags as in the file and the movie's size.
    std::vector<tJXQMovieFrame*> fFrames;
    uint32_t fFlags = 0;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;

private:
    void mCloseKeptStream();

    mutable int32_t fCurrentFrame = -1;
    tIOInterface* fKeptStream = nullptr;
    tCompressedMovieBase* fMovieData = nullptr;
};
