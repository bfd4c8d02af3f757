// The sprite-movie control on the frame clock: stepping, stop frames, pause,
// sequences, its one texture and its drawing.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "CodecTestSupport.h"
#include "Image/Codecs/tJXQSpriteMovie.h"
#include "UserInterface/Controls/tJXQMovieControl.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <unistd.h>

namespace
{

// A movie of 64 x 48 with count zlib-compressed frames of 9 x 7 at offsets.
tJXQSpriteMovie* NewMovie(int count)
{
    // The caller owns the returned movie until it is handed to a control with mSetMovie; each
    // frame gets its own fill value (i + 1), so no two frames hold the same pixels.
    auto* movie = new tJXQSpriteMovie();
    movie->fWidth = 64;
    movie->fHeight = 48;
    for (int i = 0; i < count; ++i)
    {
        auto* frame = new tJXQMovieFrame;
        CodecTest::fill(*frame, 9, 7, 32, unsigned(i + 1), true);
        // The x offset is 10 + i, so a frame's index can be read back from its offset: frame 2
        // sits at x 12, which the sequence and drawing tests rely on.
        frame->mSetTopLeftOffset(10 + i, 5);
        movie->fFrames.push_back(frame);
    }
    // Compression runs once, after every frame has been added.
    movie->mCompress(kJXQMovieCompressionZLib);
    return movie;
}

std::string TempPath(const char* name)
{
    // The process id in the name keeps test processes running at the same time from sharing files;
    // callers record each path in fFiles so TearDown deletes it.
    return (std::filesystem::temp_directory_path() /
            ("ui-movie-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

std::vector<unsigned char> FileOf(tJXQSpriteMovie& movie, const std::string& path)
{
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; a failed write shows up as a failure and an empty or stale byte vector.
    EXPECT_TRUE(movie.mWriteMovieFile(tString(path.c_str()), kJXQMovieCompressionZLib));
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file back so tests can corrupt or cut a copy of the exact bytes the movie
    // wrote.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // trunc makes a rewrite of an existing path replace its old content instead of leaving a
    // longer tail behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Only what the movie renderer draws.
class tTextureCalls : public tUITestGraphicsInterface
{
public:
    // Records each quad instead of drawing, so the drawing test can check the texture and the
    // scaled rectangle.
    void mDrawTexture(tUIBitmapData* bitmap, float x, float y, float width, float height) override
    {
        fQuads.push_back({bitmap, x, y, width, height});
    }
    struct tQuad
    {
        tUIBitmapData* fBitmap;
        float fX, fY, fWidth, fHeight;
    };
    std::vector<tQuad> fQuads;
};

} // namespace

class tJXQMovieControlTest : public tButtonTest
{
protected:
    // A control of 128 x 96 in the layout with a movie of count frames.
    tJXQMovieControl* mMovie(int count)
    {
        // The control is 128 x 96, twice the movie's 64 x 48 in each direction, so drawn
        // coordinates come out doubled.
        auto* control = new tJXQMovieControl();
        control->mSetMovie(NewMovie(count), tString("built"));
        return mAdd(control, 0, 0, 128, 96);
    }
    // One frame of the UI at this frame time.
    void mAt(double seconds)
    {
        // The clock is stepped before the frame runs so the control's update sees this time as
        // now.
        fClock.mStepTo(seconds);
        mFrameAt(seconds);
    }
    void TearDown() override
    {
        // The base fixture tears down first; the error_code overload of remove keeps an already
        // missing file from throwing.
        tButtonTest::TearDown();
        std::error_code ignored;
        for (const std::string& path : fFiles)
            std::filesystem::remove(path, ignored);
    }

    tUITestFrameClock fClock;
    std::vector<std::string> fFiles;
};

TEST_F(tJXQMovieControlTest, FramesStepOnTheClockUpToTheStopFrame)
{
    struct tCase
    {
        const char* fWhat;
        bool fLoop, fReverse;
        long fStart, fStop;
        std::vector<long> fShown; // the index after each interval
        bool fStillPlaying;
    };
    // Stop value -100 runs past the end (forward to index 10, backward to -1) when not looping and
    // plays on forever when looping; -200 halts on the last frame in play order (9 forward, 0
    // backward) whether looping or not; a stop of 0 or more halts on that frame.
    const tCase cases[] = {
        {"once to the end", false, false, 0, -100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {"once to the last frame", false, false, 0, -200, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"to frame 4", false, false, 0, 4, {1, 2, 3, 4}, false},
        {"looping to the last frame", true, false, 7, -200, {8, 9}, false},
        {"backwards to frame 0", false, true, 3, -200, {2, 1, 0}, false},
        {"backwards past the start", false, true, 1, -100, {0, -1}, false},
        {"backwards looping forever", true, true, 1, -100, {0, 9, 8, 7}, true},
        {"looping forever", true, false, 8, -100, {9, 0, 1}, true},
        {"backwards to frame 6", true, true, 9, 6, {8, 7, 6}, false},
    };
    const double interval = 1.0 / 15.0;
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fWhat);
        tJXQMovieControl* movie = mMovie(10);
        const double start = 10.0;
        mAt(start);
        movie->mPlay(c.fLoop, c.fReverse, c.fStart, c.fStop);
        EXPECT_EQ(movie->mGetCurrentFrameIndex(), c.fStart);
        EXPECT_TRUE(movie->fPlaying);
        for (size_t i = 0; i < c.fShown.size(); ++i)
        {
            // The 0.001 s margin puts each step just past its due time, so rounding in i *
            // interval cannot leave the clock a hair short of the next frame.
            mAt(start + double(i + 1) * interval + 0.001);
            EXPECT_EQ(movie->mGetCurrentFrameIndex(), c.fShown[i]) << "interval " << i + 1;
            // Indexes 10 and -1 lie outside the movie, and there the control must hold no texture.
            const bool shows = c.fShown[i] >= 0 && c.fShown[i] < 10;
            EXPECT_EQ(movie->mGetTexture() != nullptr, shows) << "interval " << i + 1;
        }
        EXPECT_EQ(movie->fPlaying, c.fStillPlaying);
        // The control is taken out of the layout before it is deleted, since the layout still
        // refers to it.
        fLayout->mRemoveControl(movie);
        delete movie;
    }
}

TEST_F(tJXQMovieControlTest, LateUpdatesTakeEveryDueIntervalAtOnce)
{
    tJXQMovieControl* movie = mMovie(10);
    mAt(1.0);
    movie->mPlay(true, false, 0, -100);
    // Due at 1 + 1/15; 0.25 s later three more intervals have passed.
    mAt(1.0 + 1.0 / 15.0 + 0.25);
    // Due at 1 + 1/15 is one step; the 0.25 s after it is 3.75 intervals, so three more whole
    // steps make frame 4.
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), 4);

    // An hour late at a million frames a second: folded into one pass.
    movie->mSetFramesPerSecond(1e6);
    EXPECT_DOUBLE_EQ(movie->mGetFrameInterval(), 1e-6);
    // At 1e6 frames a second an hour is about 3.6e9 intervals; only a valid index and continued
    // play are required here, not an exact frame.
    mAt(3601.5);
    EXPECT_TRUE(movie->fPlaying);
    EXPECT_GE(movie->mGetCurrentFrameIndex(), 0);
    EXPECT_LT(movie->mGetCurrentFrameIndex(), 10);
    // Then it plays on at the new rate: the next frame is due within 1e-6 s.
    const long index = movie->mGetCurrentFrameIndex();
    mAt(3601.5 + 1.5e-6);
    const long next = movie->mGetCurrentFrameIndex();
    // 1.5e-6 s can span one or two due times depending on where the last one fell, so either the
    // next or the one after is accepted, wrapping at 10.
    EXPECT_TRUE(next == (index + 1) % 10 || next == (index + 2) % 10) << index << " " << next;

    // Rates that are not positive and finite are ignored.
    for (double fps : {0.0, -5.0, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()})
    {
        movie->mSetFramesPerSecond(fps);
        // Each refused rate leaves the earlier 1e6 in place.
        EXPECT_EQ(movie->mGetFramesPerSecond(), 1e6);
    }
    fLayout->mRemoveControl(movie);
    delete movie;
}

TEST_F(tJXQMovieControlTest, PauseKeepsTheTimeLeftAndPlayKeepsWhatItIsAskedToKeep)
{
    tJXQMovieControl* movie = mMovie(10);
    const double interval = 1.0 / 15.0;
    mAt(2.0);
    movie->mPlay(false, false, 0, 4);
    // Paused a quarter interval in, so three quarters of the interval are still owed.
    mAt(2.0 + interval * 0.25);
    movie->mPause(true);
    EXPECT_TRUE(movie->fPaused);
    // The clock runs on for 48 s while paused and the frame must not move.
    mAt(50.0);
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), 0);
    // Resumed with -300 and -400: stop frame 4 and frame 0 stay; three
    // quarters of the interval are left.
    movie->mPlay(false, false, -400, -300);
    EXPECT_FALSE(movie->fPaused);
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), 0);
    // 0.70 of an interval is short of the 0.75 left, so frame 0 still shows; 0.80 is past it, so
    // frame 1 shows.
    mAt(50.0 + interval * 0.70);
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), 0);
    mAt(50.0 + interval * 0.80);
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), 1);
    // Steps at 2.80 to 6.80 intervals bring frames 2, 3 and 4; the later steps show play has
    // stopped on stop frame 4.
    for (int i = 2; i <= 6; ++i)
        mAt(50.0 + interval * (0.80 + i));
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), 4);
    EXPECT_FALSE(movie->fPlaying);

    // mPause(false) plays from frame 0, looping to the end and on.
    movie->mPause(false);
    EXPECT_TRUE(movie->fPlaying);
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), 0);
    fLayout->mRemoveControl(movie);
    delete movie;
}

TEST_F(tJXQMovieControlTest, SequencesRemapTheFramesOnlyWhileStopped)
{
    tJXQMovieControl* movie = mMovie(10);
    // The sequence maps indexes 0, 1 and 2 onto movie frames 7, 2 and 5, so index 1 shows frame 2
    // at offset x 12.
    const std::vector<long> sequence = {7, 2, 5};
    movie->mSetSequence(&sequence);
    EXPECT_EQ(movie->mGetNumFrames(), 3);
    movie->mSetCurrentMovieFrame(1);
    ASSERT_NE(movie->mGetCurrentFrame(), nullptr);
    EXPECT_EQ(movie->mGetCurrentFrame()->mGetOffsetX(), 12);
    // Index 3 is past the end of the three-entry sequence, so there is no frame and no texture.
    movie->mSetCurrentMovieFrame(3);
    EXPECT_EQ(movie->mGetCurrentFrame(), nullptr);
    EXPECT_EQ(movie->mGetTexture(), nullptr);

    mAt(1.0);
    movie->mPlay(true, false, 0, -100);
    // Clearing the sequence while playing is ignored, and the check after mPause shows a paused
    // control counts as not stopped either.
    movie->mSetSequence(nullptr);
    EXPECT_EQ(movie->mGetNumFrames(), 3);
    movie->mPause(true);
    movie->mSetSequence(nullptr);
    EXPECT_EQ(movie->mGetNumFrames(), 3);
    fLayout->mRemoveControl(movie);
    delete movie;
}

TEST_F(tJXQMovieControlTest, OneTextureAtMostAndNoneAfterTheControl)
{
    // Textures that already exist are counted first, so only the control's own texture is
    // measured.
    const size_t before = fGraphics.fTextures.fLive.size();
    tJXQMovieControl* movie = mMovie(5);
    mAt(1.0);
    movie->mPlay(true, false, 0, -100);
    for (int i = 1; i <= 12; ++i)
    {
        mAt(1.0 + i / 15.0 + 0.001);
        // Twelve steps loop more than twice through five frames, yet exactly one texture stays
        // alive the whole time.
        EXPECT_EQ(fGraphics.fTextures.fLive.size(), before + 1);
    }
    // The same index shows again without an upload; a new device uploads.
    fGraphics.mTakeLog();
    // Setting the index already shown must not upload again.
    movie->mSetCurrentMovieFrame(movie->mGetCurrentFrameIndex());
    auto uploads = [this]
    {
        int count = 0;
        for (const std::string& line : fGraphics.mTakeLog())
            count += line.rfind("upload", 0) == 0;
        return count;
    };
    EXPECT_EQ(uploads(), 0);
    // A device change uploads the current frame once and replaces the texture rather than adding a
    // second.
    movie->mDeviceChanged();
    EXPECT_EQ(uploads(), 1);
    EXPECT_NE(movie->mGetTexture(), nullptr);
    EXPECT_EQ(fGraphics.fTextures.fLive.size(), before + 1);

    // The tint reaches the texture.
    movie->mSetColorTint(tColor(1, 2, 3, 4));
    EXPECT_EQ(movie->mGetTexture()->fTintColor, tColor(1, 2, 3, 4));
    // The control stays registered for per-frame updates until it leaves the layout.
    EXPECT_TRUE(tUIManager::mIsControlRegisteredForUpdates(movie));
    fLayout->mRemoveControl(movie);
    EXPECT_FALSE(tUIManager::mIsControlRegisteredForUpdates(movie));
    delete movie;
    // Deleting the control frees its texture, bringing the count back to where it started.
    EXPECT_EQ(fGraphics.fTextures.fLive.size(), before);
}

TEST_F(tJXQMovieControlTest, TheMovieAreaIsStretchedOverTheControl)
{
    tJXQMovieControl* movie = mMovie(3);
    movie->mSetCurrentMovieFrame(2);
    // A layout pass gives the control its size before the renderer is called directly.
    mFrame();
    tTextureCalls graphics;
    tJXQMovieRenderer renderer;
    renderer.mOnRender(movie, &graphics);
    // Frame 2: 9 x 7 at (12, 5) in 64 x 48, the control 128 x 96.
    ASSERT_EQ(graphics.fQuads.size(), 1u);
    EXPECT_EQ(graphics.fQuads[0].fBitmap, movie->mGetTexture());
    // Scale is 128 / 64 = 2 across and 96 / 48 = 2 down: x 12 * 2 = 24, y 5 * 2 = 10, width 9 * 2
    // = 18, height 7 * 2 = 14.
    EXPECT_FLOAT_EQ(graphics.fQuads[0].fX, 24.0f);
    EXPECT_FLOAT_EQ(graphics.fQuads[0].fY, 10.0f);
    EXPECT_FLOAT_EQ(graphics.fQuads[0].fWidth, 18.0f);
    EXPECT_FLOAT_EQ(graphics.fQuads[0].fHeight, 14.0f);

    // No frame, or a movie area with a side 0: nothing.
    movie->mSetCurrentMovieFrame(-1);
    graphics.fQuads.clear();
    renderer.mOnRender(movie, &graphics);
    EXPECT_TRUE(graphics.fQuads.empty());
    movie->mSetCurrentMovieFrame(1);
    // With a frame set but a zero movie width, nothing is drawn.
    movie->mGetMovie()->fWidth = 0;
    renderer.mOnRender(movie, &graphics);
    EXPECT_TRUE(graphics.fQuads.empty());
    fLayout->mRemoveControl(movie);
    delete movie;
}

TEST_F(tJXQMovieControlTest, MoviesLoadedTakenAndGivenBack)
{
    // Without a movie the control measures as its own size.
    tJXQMovieControl empty;
    empty.mSetWidth(33);
    empty.mSetHeight(22);
    long width = 0, height = 0;
    empty.mGetContentSize(width, height);
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 22);
    EXPECT_EQ(empty.mGetHitMode(), kHitModeNone);
    EXPECT_EQ(empty.mGetNumFrames(), 0);
    // With no movie, play does not start at all.
    empty.mPlay(false, false, 0, -100);
    EXPECT_FALSE(empty.fPlaying);

    // A file of four frames, then the same path again.
    std::unique_ptr<tJXQSpriteMovie> source(NewMovie(4));
    const std::string path = TempPath("four.qmv");
    fFiles.push_back(path);
    const std::vector<unsigned char> bytes = FileOf(*source, path);
    tJXQMovieControl* movie = mAdd(new tJXQMovieControl(), 0, 0, 64, 48);
    ASSERT_TRUE(movie->mLoadMovie(tString(path.c_str())));
    tJXQSpriteMovie* loaded = movie->mGetMovie();
    // The content size is the movie's 64 x 48, not the control's box.
    movie->mGetContentSize(width, height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    movie->mSetCurrentMovieFrame(3);
    EXPECT_NE(movie->mGetTexture(), nullptr);
    mAt(1.0);
    // Start -400 keeps frame 3; reloading the same path then keeps the same movie object but
    // resets to index -1 and stops play.
    movie->mPlay(true, false, -400, -100);
    EXPECT_TRUE(movie->mLoadMovie(tString(path.c_str())));
    EXPECT_EQ(movie->mGetMovie(), loaded);
    EXPECT_EQ(movie->mGetCurrentFrameIndex(), -1);
    EXPECT_FALSE(movie->fPlaying);

    // The movie it holds given again only takes the path; stolen, it is ours.
    movie->mSetMovie(loaded, tString("renamed"));
    EXPECT_EQ(movie->mGetMovie(), loaded);
    EXPECT_STREQ(movie->mGetMoviePath().mCharStr(), "renamed");
    std::unique_ptr<tJXQSpriteMovie> stolen(movie->mStealMovie());
    EXPECT_EQ(stolen.get(), loaded);
    EXPECT_EQ(movie->mGetMovie(), nullptr);
    EXPECT_TRUE(movie->mGetMoviePath().mIsEmpty());

    // A frame that does not decode shows nothing.
    std::vector<unsigned char> broken = bytes;
    // Only the file's last eight bytes are flipped; loading still succeeds, frame 3 then fails to
    // decode while frame 0 decodes.
    for (size_t i = broken.size() - 8; i < broken.size(); ++i)
        broken[i] ^= 0x5A;
    const std::string brokenPath = TempPath("broken.qmv");
    fFiles.push_back(brokenPath);
    WriteFile(brokenPath, broken);
    ASSERT_TRUE(movie->mLoadMovie(tString(brokenPath.c_str())));
    movie->mSetCurrentMovieFrame(3);
    EXPECT_EQ(movie->mGetTexture(), nullptr);
    movie->mSetCurrentMovieFrame(0);
    EXPECT_NE(movie->mGetTexture(), nullptr);

    // A truncated file: nothing to show, and playback ends at once.
    std::vector<unsigned char> truncated(bytes.begin(), bytes.begin() + 30);
    const std::string truncatedPath = TempPath("truncated.qmv");
    fFiles.push_back(truncatedPath);
    WriteFile(truncatedPath, truncated);
    EXPECT_FALSE(movie->mLoadMovie(tString(truncatedPath.c_str())));
    EXPECT_EQ(movie->mGetNumFrames(), 0);
    movie->mSetCurrentMovieFrame(0);
    EXPECT_EQ(movie->mGetTexture(), nullptr);
    movie->mPlay(true, false, 0, -100);
    // Play asked for with no frames ends on the next frame.
    mAt(2.0);
    EXPECT_FALSE(movie->fPlaying);
    // A path with no file fails to load.
    EXPECT_FALSE(movie->mLoadMovie(tString(TempPath("missing.qmv").c_str())));
    fLayout->mRemoveControl(movie);
    delete movie;
}
