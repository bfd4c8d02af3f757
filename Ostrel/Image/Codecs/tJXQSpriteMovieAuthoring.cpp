/*
 * Builds a sprite movie from a numbered PNG sequence and writes it with a text description for the
 * movie player. Each picture is loaded, made 32-bit with alpha, cut to its non-transparent
 * rectangle and given to a new frame at that offset. All frames are then compressed and written as
 * base.qmv, and the text goes to base.txt.
 */
#include "Image/Codecs/tJXQSpriteMovie.h"

#include "Files/tIOUtils.h"
#include "Image/Codecs/SpriteMovieTools.h"
#include "Image/Codecs/tPNGImage.h"
#include "StringsAndText/tString.h"

#include <string>

namespace
{

// The description of the animation that the movie player's scripts read,
// every line ending in CR LF: one frame each 1/15 of a second.
std::string animationText(const std::string& movieName, size_t frames)
{
    std::string text;
    auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    for (const char* s : {"Global Values", "", "StreamIn\t0"})
        line(s);
    line("file\t" + movieName);
    for (const char* s : {"CycleBitmaps\t0",
                          "CycleEnvelope\t0",
                          "InterpolateBetweenFrames\t0",
                          "HideWhenPaused\t0",
                          "HideWhenFinished\t0",
                          "HideDuringDelay\t0",
                          "UseEnvelope\t0",
                          "x\t0",
                          "y\t0",
                          "z\t0",
                          "scale\t1.0",
                          "fade\t1.0",
                          "fps\t15.0",
                          "",
                          "sequence",
                          "x\t0",
                          "y\t0",
                          "z\t0",
                          "scale\t1.0",
                          "// frames to show in the order we want to show them\tx\ty\tz\txscale\t"
                          "yscale\tfade"})
        line(s);
    // One line per frame index, with the six per-frame columns left empty.
    for (size_t k = 0; k < frames; ++k)
        line(std::to_string(k) + "\t\t\t\t\t\t");
    line("");
    line("envelope");
    // Each frame's time in millionths of a second, taken as a difference of rounded-down running
    // totals so the sum stays exact. Three frames give 66666, 66667 and 66667, totalling 200000.
    for (unsigned long long k = 0; k < frames; ++k)
        line(std::to_string((k + 1) * 1000000 / 15 - k * 1000000 / 15));
    return text;
}

bool writeTextFile(const std::string& path, const std::string& text)
{
    tIOInterface* stream = tIOUtils::mOpenFileForWrite(tString(path.c_str(), kStringEncodingUTF8));
    if (stream == nullptr)
        return false;
    // A short write counts as failure, and the stream is closed and deleted either way.
    const bool written = stream->mWrite(text.data(), text.size()) == text.size();
    const bool closed = stream->mClose();
    tIOUtils::mDeleteIOInterface(stream);
    return written && closed;
}

} // namespace

bool tJXQSpriteMovie::mMakeJXQSpriteMovieFromPngs(const tString& firstPng,
                                                  eJXQMovieCompressionType compression)
{
    // The range is checked before any file is read, so an unknown compression writes nothing.
    if (compression < kJXQMovieCompressionPNG || compression > kJXQMovieCompressionOts1)
        return false;
    const tPngSequence sequence(firstPng);
    tJXQSpriteMovie movie;
    // The loop ends at the first number whose file does not load, so a gap in the numbering ends
    // the movie there.
    for (unsigned long n = sequence.fFirst;; ++n)
    {
        tPNGImage picture;
        if (!picture.mLoadImage(sequence.mFileName(n)))
            break;
        if (movie.fFrames.empty())
        {
            movie.fWidth = uint32_t(picture.mGetWidth());
            movie.fHeight = uint32_t(picture.mGetHeight());
        }
        else if (picture.mGetWidth() != movie.fWidth || picture.mGetHeight() != movie.fHeight)
            return false;
        // 32-bit pictures are marked as carrying alpha; others are converted, and a failed
        // conversion abandons the movie.
        if (picture.mGetBitDepth() == 32)
            picture.m32BitImageContainsAlphaMask(true);
        else if (!picture.mConvertImageTo32Bits())
            return false;
        // Only the visible part is kept, at its place in the picture.
        long x = 0, y = 0, width = 0, height = 0;
        auto* frame = new tJXQMovieFrame;
        movie.fFrames.push_back(frame);
        // A fully transparent picture, or one whose clip fails, still gets a frame, left without
        // pixels at offset 0,0.
        if (picture.mGetNonTransparentBoundingRect(x, y, width, height) && width > 0 &&
            height > 0 && picture.mClipImage(x, y, width, height, 0))
        {
            // The delete flags move from picture to frame, so the buffers are freed once, by the
            // frame, when the picture is destroyed at the end of this pass.
            frame->mSetImage(&picture, false);
            frame->mSetDeleteFullImageDataOnExit(true);
            frame->mSetDeleteColorDataDataOnExit(true);
            frame->mSetDeleteAlphaMaskOnExit(true);
            picture.mSetDeleteFullImageDataOnExit(false);
            picture.mSetDeleteColorDataDataOnExit(false);
            picture.mSetDeleteAlphaMaskOnExit(false);
            frame->mSetTopLeftOffset(x, y);
        }
        // A single unnumbered file such as logo.png makes a one-frame movie.
        if (sequence.mIsSingle())
            break;
    }
    if (movie.fFrames.empty())
        return false;
    movie.mCompress(compression);
    const std::string moviePath = sequence.fBase + ".qmv";
    if (!movie.mWriteMovieFile(tString(moviePath.c_str(), kStringEncodingUTF8), compression))
        return false;
    // The text names the movie without its directory: the part after the last slash.
    const size_t slash = moviePath.find_last_of('/');
    const std::string movieName =
        slash == std::string::npos ? moviePath : moviePath.substr(slash + 1);
    return writeTextFile(sequence.fBase + ".txt", animationText(movieName, movie.fFrames.size()));
}
