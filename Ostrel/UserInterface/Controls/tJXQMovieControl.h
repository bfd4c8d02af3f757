#pragma once

#include "GraphicsUtil/tColor.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIRenderer.h"

#include <vector>

class tJXQMovieFrame;
class tJXQSpriteMovie;
class tUIBitmapData;

// Plays a sprite movie on the frame clock: forwards or backwards, once or
// looping, up to a stop frame, optionally through a sequence of frame numbers.
// Only the frame on show has a texture.
class tJXQMovieControl : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tJXQMovieControl";
    static constexpr const char* kTagName = "JXQMovie";

    // Stop frames: past the end (nothing shown), on the last frame (the first
    // backwards); for mPlay, keep the stop frame and keep the current frame.
    static constexpr long kStopPastEnd = -100;
    static constexpr long kStopOnLastFrame = -200;
    static constexpr long kKeepStopFrame = -300;
    static constexpr long kKeepCurrentFrame = -400;

    tJXQMovieControl();
    ~tJXQMovieControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    // The movie's area; without a movie the control's own width and height.
    void mGetContentSize(long& width, long& height) override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnRemovedFromParent(tUIControl* parent) override;
    void mOnUpdate(double now) override;
    // The texture made again for a new device.
    void mDeviceChanged() override;

    // Reads the movie file at path (used as given), keeping the file open for
    // frames read on demand. The path already loaded only drops the frame.
    bool mLoadMovie(const tString& path);
    // Takes movie over (the path is only remembered).
    void mSetMovie(tJXQSpriteMovie* movie, const tString& path);
    // The movie handed to the caller; the control forgets it and its path.
    tJXQSpriteMovie* mStealMovie();
    tJXQSpriteMovie* mGetMovie() const { return fMovie; }
    const tString& mGetMoviePath() const { return fMoviePath; }

    // Positive, finite rates only.
    void mSetFramesPerSecond(double fps);
    double mGetFramesPerSecond() const { return fFramesPerSecond; }
    double mGetFrameInterval() const { return fFrameInterval; }
    void mSetColorTint(tColor color);
    // Only while stopped; null switches the sequence off.
    void mSetSequence(const std::vector<long>* sequence);

    long mGetNumFrames() const;
    long mGetCurrentFrameIndex() const { return fCurrentFrame; }
    tJXQMovieFrame* mGetCurrentFrame() const;
    tUIBitmapData* mGetTexture() const { return fTexture; }
    void mSetCurrentMovieFrame(long index);

    void mPlay(bool loop, bool reverse, long startFrame, long stopFrame);
    // true pauses, keeping what is left of the running interval; false plays
    // from frame 0, looping forwards.
    void mPause(bool pause);

    // Read by the application.
    bool fPlaying = false;
    bool fPaused = false;

private:
    // The frame number an index stands for (through the sequence), -1 for none.
    long mFrameNumber(long index) const;

    tString fMoviePath;
    long fCurrentFrame = -1;
    tJXQSpriteMovie* fMovie = nullptr; // owned
    tUIBitmapData* fTexture = nullptr; // owned
    double fFrameInterval = 1.0 / 15.0;
    double fFramesPerSecond = 15.0;
    bool fLoop = false;
    bool fReverse = false;
    long fStopFrame = kStopPastEnd;
    tColor fTint{255, 255, 255, 255};
    double fNextFrameTime = 0.0;
    double fTimeLeft = 0.0;
    bool fUseSequence = false;
    std::vector<long> fSequence;
};

class tJXQMovieRenderer : public tUIRenderer
{
public:
    // The movie's area stretched over the control, each frame at its offset.
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
