/*
 * Plays a sprite movie inside a control, driven by the UI update tick. The control registers for
 * updates when added to a parent and unregisters when removed. mOnUpdate reads the frame clock,
 * works out how many frame intervals are due, and steps the index towards the stop frame.
 * mSetCurrentMovieFrame is the one place that makes or drops the texture for the frame on show, so
 * every index change goes through it. Indexes pass through an optional sequence of frame numbers.
 * The renderer scales each frame's offset and size from movie space to the control's size.
 */
#include "UserInterface/Controls/tJXQMovieControl.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "Image/Codecs/tJXQSpriteMovie.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"

#include <cmath>

namespace
{

// Frame time; without a frame clock nothing advances.
double Now()
{
    return gMainTime != nullptr ? gMainTime->mGetCurrentFrameTime() : 0.0;
}

// Whether playback stops on reaching index, and the index then shown.
bool StopsAt(long index, long stopFrame, long count, bool reverse, long& shown)
{
    // The stop is one beyond the frames in the direction of play; with 10 frames, forwards stops
    // once the index reaches 10 and shows 10, backwards stops at -1 and shows -1.
    if (stopFrame == tJXQMovieControl::kStopPastEnd)
    {
        shown = reverse ? -1 : count;
        return reverse ? index < 0 : index >= count;
    }
    // With 10 frames, forwards stops at 9 and backwards at 0, leaving that frame on show.
    if (stopFrame == tJXQMovieControl::kStopOnLastFrame)
    {
        shown = reverse ? 0 : count - 1;
        return reverse ? index <= 0 : index >= count - 1;
    }
    // Negative values other than the two constants never stop. Any index at or beyond the stop
    // frame in the direction of play stops, so a stop frame already passed ends playback on the
    // next step and shows the stop frame.
    shown = stopFrame;
    return stopFrame >= 0 && (reverse ? index <= stopFrame : index >= stopFrame);
}

} // namespace

tJXQMovieControl::tJXQMovieControl()
{
    fHitMode = kHitModeNone;
}

tJXQMovieControl::~tJXQMovieControl()
{
    // Unregistered first, so the update list holds no pointer to a control being destroyed; the
    // texture goes before the movie whose frame it was made from.
    tUIManager::mUnregisterControlFromUpdates(this);
    delete fTexture;
    fTexture = nullptr;
    delete fMovie;
    fMovie = nullptr;
}

tUIMetaData* tJXQMovieControl::mStaticGetMetaData()
{
    return tObjectMetaData<tJXQMovieControl>::mGetInstance();
}

tUIMetaData* tJXQMovieControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tJXQMovieControl::mDeclareMetaData(tUIMetaData& table)
{
    // Matches the constructor's hit mode, so a declared default does not undo it.
    table.mOverridePropertyDefaultValue<eHitMode>(tString("HitMode"), kHitModeNone);
}

void tJXQMovieControl::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tJXQMovieControl::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultMovieRenderer");
}

void tJXQMovieControl::mGetContentSize(long& width, long& height)
{
    if (fMovie == nullptr)
    {
        width = static_cast<long>(fWidth);
        height = static_cast<long>(fHeight);
        return;
    }
    // Clamped so that a 32-bit width too large for a signed 32-bit long cannot turn negative.
    width = static_cast<long>(std::min<uint32_t>(fMovie->fWidth, 2147483647u));
    height = static_cast<long>(std::min<uint32_t>(fMovie->fHeight, 2147483647u));
}

void tJXQMovieControl::mOnAddedToParent(tUIControl* parent)
{
    tUIControl::mOnAddedToParent(parent);
    // Playback advances only while the control is in a tree, because only then does it get
    // mOnUpdate.
    tUIManager::mRegisterControlForUpdates(this);
}

void tJXQMovieControl::mOnRemovedFromParent(tUIControl* parent)
{
    tUIManager::mUnregisterControlFromUpdates(this);
    tUIControl::mOnRemovedFromParent(parent);
}

void tJXQMovieControl::mDeviceChanged()
{
    tUIControl::mDeviceChanged();
    // The round trip through -1 gets past mSetCurrentMovieFrame's early return for an unchanged
    // index, so the texture is set again from the frame on the new device.
    const long index = fCurrentFrame;
    mSetCurrentMovieFrame(-1);
    mSetCurrentMovieFrame(index);
}

bool tJXQMovieControl::mLoadMovie(const tString& path)
{
    fPlaying = false;
    fPaused = false;
    // Same path with a movie present: the file is not read again and the result is true; only the
    // frame on show is dropped.
    if (fMovie != nullptr && tString::mStrCmp(path, fMoviePath, -1) == 0)
    {
        mSetCurrentMovieFrame(-1);
        return true;
    }
    // Sequence entries are frame numbers of the old movie, so the sequence is switched off.
    fUseSequence = false;
    // The frame and its texture are dropped before the movie they came from is deleted.
    mSetCurrentMovieFrame(-1);
    delete fMovie;
    // The new movie and the path stay set whatever mLoadMovieFile returns.
    fMovie = new tJXQSpriteMovie();
    fMoviePath = path;
    return fMovie->mLoadMovieFile(path, false);
}

void tJXQMovieControl::mSetMovie(tJXQSpriteMovie* movie, const tString& path)
{
    // Handing over the pointer already held deletes nothing and only updates the path; playback
    // flags are left as they are.
    if (movie != fMovie)
    {
        mSetCurrentMovieFrame(-1);
        delete fMovie;
        fMovie = movie;
    }
    fMoviePath = path;
}

tJXQSpriteMovie* tJXQMovieControl::mStealMovie()
{
    // The texture is dropped before the movie leaves; the caller owns the returned pointer, which
    // may be null.
    mSetCurrentMovieFrame(-1);
    tJXQSpriteMovie* movie = fMovie;
    fMovie = nullptr;
    fMoviePath = tString();
    return movie;
}

void tJXQMovieControl::mSetFramesPerSecond(double fps)
{
    // The negated test also rejects NaN; the rate and interval are always set together, e.g. 30
    // gives an interval of 1/30 s.
    if (!(fps > 0.0) || !std::isfinite(fps))
        return;
    fFramesPerSecond = fps;
    fFrameInterval = 1.0 / fps;
}

void tJXQMovieControl::mSetColorTint(tColor color)
{
    // Kept in fTint so that a texture made later gets the same tint.
    fTint = color;
    if (fTexture != nullptr)
        fTexture->fTintColor = color;
    mInvalidateRendering();
}

void tJXQMovieControl::mSetSequence(const std::vector<long>* sequence)
{
    // Ignored while playing or paused, since the current index would then name a different frame.
    if (fPlaying || fPaused)
        return;
    fUseSequence = sequence != nullptr;
    if (sequence != nullptr)
        fSequence = *sequence;
}

long tJXQMovieControl::mGetNumFrames() const
{
    if (fMovie == nullptr)
        return 0;
    if (fUseSequence)
        return static_cast<long>(fSequence.size());
    return static_cast<long>(fMovie->fFrames.size());
}

// Without a sequence the index passes through unchanged, -1 included. With the sequence {4, 4, 7},
// index 2 gives 7 and index 3 gives -1.
long tJXQMovieControl::mFrameNumber(long index) const
{
    if (!fUseSequence)
        return index;
    if (index < 0 || index >= static_cast<long>(fSequence.size()))
        return -1;
    return fSequence[static_cast<size_t>(index)];
}

tJXQMovieFrame* tJXQMovieControl::mGetCurrentFrame() const
{
    if (fMovie == nullptr)
        return nullptr;
    return fMovie->mGetFrame(mFrameNumber(fCurrentFrame));
}

void tJXQMovieControl::mSetCurrentMovieFrame(long index)
{
    // An unchanged index returns here, which is why mDeviceChanged goes through -1.
    if (index == fCurrentFrame)
        return;
    fCurrentFrame = index;
    tJXQMovieFrame* frame = mGetCurrentFrame();
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // A frame that does not decode has no pixels and shows nothing.
    if (frame != nullptr && graphics != nullptr && frame->mGetFullImage() != nullptr)
    {
        // The current texture is passed in and whatever comes back is kept as the texture.
        fTexture = graphics->mSetTexture(frame, fTexture, false);
        if (fTexture != nullptr)
            fTexture->fTintColor = fTint;
    }
    else
    {
        // With no frame, no graphics interface or no pixels, the texture is deleted, and the
        // renderer then draws nothing.
        delete fTexture;
        fTexture = nullptr;
    }
    mInvalidateRendering();
}

void tJXQMovieControl::mPlay(bool loop, bool reverse, long startFrame, long stopFrame)
{
    // Loop and direction are replaced on every call, even while already playing.
    fLoop = loop;
    fReverse = reverse;
    if (stopFrame != kKeepStopFrame)
        fStopFrame = stopFrame;
    // A fresh start waits one full interval before the first step.
    if (!fPlaying && fMovie != nullptr)
    {
        fPlaying = true;
        fPaused = false;
        fTimeLeft = 0.0;
        fNextFrameTime = Now() + fFrameInterval;
    }
    else
    {
        // Resuming from a pause waits only what was left of the interval; while already playing,
        // the timing is left alone.
        if (fPaused)
            fNextFrameTime = Now() + fTimeLeft;
        fPaused = false;
    }
    // The frame is set after the timing, so it shows at once; start -1 makes the first forward
    // step show frame 0.
    if (startFrame != kKeepCurrentFrame)
        mSetCurrentMovieFrame(startFrame);
}

void tJXQMovieControl::mPause(bool pause)
{
    if (!pause)
    {
        // Unpausing goes through mPlay while fPlaying is still true, so it keeps the remaining
        // interval but jumps to frame 0.
        mPlay(true, false, 0, kStopPastEnd);
        return;
    }
    // A second pause keeps the first remainder. fTimeLeft can be negative if a step was already
    // overdue, and the step is then due at once on resume.
    if (!fPaused)
    {
        fTimeLeft = fNextFrameTime - Now();
        fPaused = true;
    }
}

void tJXQMovieControl::mOnUpdate(double now)
{
    tUIControl::mOnUpdate(now);
    if (fPaused || !fPlaying || fMovie == nullptr)
        return;
    const double time = Now();
    // The negated test also returns when the times are NaN.
    if (!(time >= fNextFrameTime))
        return;
    const long count = mGetNumFrames();
    // Every interval due is taken at once. Within one pass and a step every
    // stop that can be met is met, and after it a looping movie repeats itself
    // (one that does not loop stands still), so the steps beyond are folded
    // into the last pass instead of walked.
    const double due = std::floor((time - fNextFrameTime) / fFrameInterval) + 1.0;
    const double pass = static_cast<double>(count) + 1.0;
    double steps = due;
    if (!(steps <= pass))
        steps = fLoop && count > 0 && std::isfinite(steps)
                    ? pass + std::fmod(steps - pass, static_cast<double>(count))
                    : pass;
    // Clamped to -1 .. count, because the frame may have been set outside the range or the
    // sequence may have shrunk.
    long index = fCurrentFrame < -1 ? -1 : (fCurrentFrame > count ? count : fCurrentFrame);
    for (long step = 0; step < static_cast<long>(steps); ++step)
    {
        // At the ends, looping wraps to the other end; otherwise the index goes one past the
        // frames, where the past-end stop catches it.
        if (fReverse)
            index = index - 1 < 0 ? (fLoop ? count - 1 : -1) : index - 1;
        else
            index = index + 1 >= count ? (fLoop ? 0 : count) : index + 1;
        long shown = index;
        const bool stop = StopsAt(index, fStopFrame, count, fReverse, shown);
        if (stop)
        {
            // The stop shows the stop's frame rather than the index reached, and the next frame
            // time is not advanced.
            mSetCurrentMovieFrame(shown);
            fPlaying = false;
            return;
        }
    }
    // Advanced by every interval due, not by the folded steps, so the schedule stays on its grid:
    // 1.0 + 3 × 0.1 = 1.3, which is after 1.25.
    fNextFrameTime += due * fFrameInterval;
    // If rounding or overflow leaves the next time not after now, or not finite, it restarts one
    // interval from now.
    if (!(fNextFrameTime > time) || !std::isfinite(fNextFrameTime))
        fNextFrameTime = time + fFrameInterval;
    // Set once after the loop, so a texture is made only for the frame that ends up on show.
    mSetCurrentMovieFrame(index);
}

void tJXQMovieRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    if (graphics == nullptr)
        return;
    // Render state is applied even when there is nothing to draw.
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    const auto* movieControl = dynamic_cast<const tJXQMovieControl*>(control);
    if (movieControl == nullptr || movieControl->mGetMovie() == nullptr)
        return;
    const tJXQSpriteMovie* movie = movieControl->mGetMovie();
    tJXQMovieFrame* frame = movieControl->mGetCurrentFrame();
    tUIBitmapData* texture = movieControl->mGetTexture();
    // The zero checks keep the divisions below from dividing by a zero movie size and skip empty
    // frames.
    if (frame == nullptr || texture == nullptr || frame->mGetWidth() == 0 ||
        frame->mGetHeight() == 0 || movie->fWidth == 0 || movie->fHeight == 0)
        return;
    const float width = static_cast<float>(control->mGetActualWidth(false));
    const float height = static_cast<float>(control->mGetActualHeight(false));
    const float movieWidth = static_cast<float>(movie->fWidth);
    const float movieHeight = static_cast<float>(movie->fHeight);
    // Example: movie 200×100, control 400×300, frame at (50, 20) sized 100×50 draws at (100, 60)
    // sized 200×150.
    graphics->mDrawTexture(texture, width * static_cast<float>(frame->mGetOffsetX()) / movieWidth,
                           height * static_cast<float>(frame->mGetOffsetY()) / movieHeight,
                           static_cast<float>(frame->mGetWidth()) * width / movieWidth,
                           static_cast<float>(frame->mGetHeight()) * height / movieHeight);
}
