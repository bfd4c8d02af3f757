/*
 * Google Test cases for the UI test kit: the fixed text metrics and their call counts, the text
 * and bitmap log lines, the frame clock, input queueing, and the recording console, sound manager
 * and headless platform. Each test that installs a global saves the old value and checks that it
 * is back once the kit object's scope ends. Text builds tString values from literals, Matching
 * filters log lines by their leading word, and Frame wraps drawing in one group of one frame.
 */
#include "UserInterface/TestKit/tRecordingSoundFileManager.h"
#include "UserInterface/TestKit/tUITestConsole.h"
#include "UserInterface/TestKit/tUITestFrameClock.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"
#include "UserInterface/TestKit/tUITestInput.h"
#include "UserInterface/TestKit/tUITestPlatform.h"

#include "Application/qMain.h"
#include "Sound/tSoundData.h"
#include "Graphics/tUIStretchyBitmapData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

tString Text(const char* text)
{
    // Literals go in with automatic encoding detection.
    return tString(reinterpret_cast<const unsigned char*>(text), kStringEncodingAuto);
}

std::vector<std::string> Matching(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST(tUITestGraphicsInterface, FixedMetricsSplitAtLineFeeds)
{
    // Expected width, height and the characters one measuring call counts, for a text from fStart
    // with fLength (-1: to the end).
    struct tRow
    {
        const char* fText;
        long fStart;
        long fLength;
        long fWidth;
        long fHeight;
        long fCharacters;
    };
    tUITestGraphicsInterface gi;
    const tFont font;
    long characters = 0;
    // Example: "ab\ncde" is lines "ab" and "cde", so it is 3 * 8 = 24 wide and 2 * 16 = 32 high.
    // "a\n" ends with an empty second line and is 32 high. A start past the end, or a zero length,
    // measures nothing but is still one line high. Length 100 from 1 in "abc" is cut to 2
    // characters, 16 wide.
    for (const tRow& row : std::vector<tRow>{
             {"", 0, -1, 0, 16, 0},
             {"abc", 0, -1, 24, 16, 3},
             {"ab\ncde", 0, -1, 24, 32, 6},
             {"a\n", 0, -1, 8, 32, 2},
             {"\n\n", 0, -1, 0, 48, 2},
             {"hello world", 6, -1, 40, 16, 5},
             {"hello world", 2, 3, 24, 16, 3},
             {"abc", 1, 100, 16, 16, 2},
             {"abc", 5, 2, 0, 16, 0},
             {"abc", 0, 0, 0, 16, 0},
         })
    {
        SCOPED_TRACE(std::string(row.fText) + " from " + std::to_string(row.fStart));
        const tString text = Text(row.fText);
        const tUISize size = gi.mGetStringSize(text, font, row.fStart, row.fLength);
        EXPECT_EQ(size.fWidth, row.fWidth);
        EXPECT_EQ(size.fHeight, row.fHeight);
        EXPECT_EQ(gi.mGetStringWidth(text, font, row.fStart, row.fLength), row.fWidth);
        EXPECT_EQ(gi.mGetStringHeight(text, font, row.fStart, row.fLength), row.fHeight);
        // Each row makes three measuring calls (size, width, height), each counting the row's
        // characters.
        characters += 3 * row.fCharacters;
    }
    // Ten rows of three calls each.
    EXPECT_EQ(gi.fMeasureCalls, 30);
    EXPECT_EQ(gi.fMeasuredCharacters, characters);
}

// Draws inside one group of a frame and gives the lines the frame submitted.
template <class tDraw>
std::vector<std::string> Frame(tUITestGraphicsInterface& gi, tDraw draw)
{
    // The translation 5,7 is what each text line reports as +5+7.
    gi.mStartDraw();
    gi.mStartGroup(1, nullptr);
    gi.mSetClipRect(tUIRect(0, 0, 640, 480));
    gi.mSetTranslation(5, 7);
    draw();
    gi.mEndGroup();
    gi.mEndDraw();
    // Taking the log empties it; the later counts of three text lines rely on that.
    return gi.mTakeLog();
}

TEST(tUITestGraphicsInterface, DrawnTextIsOneLineAtItsJustifiedPlace)
{
    tUITestGraphicsInterface gi;
    tFont font;
    font.fFamilyName = Text("Arial");
    font.fColor = tColor(255, 0, 0, 255);
    std::vector<std::string> log =
        Frame(gi,
              [&]
              {
                  // "Hi" is 16x16, centered in 100x40: x = (100 - 16) / 2 = 42, y = (40 - 16) / 2
                  // = 12.
                  gi.mDrawText(Text("Hi"), font, tUIRect(0, 0, 100, 40), kTextJustifyCenter,
                               kTextJustifyMiddle, true, 0, -1, nullptr);
                  // Nine characters kept on one line since splitLines is false: 72x16. Right and
                  // bottom in 10,10 100x40: x = 10 + 100 - 72 = 38, y = 10 + 40 - 16 = 34. The log
                  // escapes the quotes and the line feed.
                  gi.mDrawText(Text("say \"a\nb\""), font, tUIRect(10, 10, 100, 40),
                               kTextJustifyRight, kTextJustifyBottom, false, 0, -1, nullptr);
                  // From index 1 the text is "\nbc": two lines, widest "bc", so 16x32; left and
                  // top in an empty rectangle place it at 0,0.
                  gi.mDrawText(Text("a\nbc"), font, tUIRect(0, 0, 0, 0), kTextJustifyLeft,
                               kTextJustifyTop, true, 1, -1, nullptr);
              });
    // Size 12 and style 0 come from the font's defaults, since only family and color are set.
    EXPECT_EQ(Matching(log, "text"),
              (std::vector<std::string>{
                  "text \"Hi\" at 42,12 16x16 font \"Arial\" 12 style 0 color ff0000ff +5+7",
                  "text \"say \\\"a\\nb\\\"\" at 38,34 72x16 font \"Arial\" 12 style 0 color "
                  "ff0000ff +5+7",
                  "text \"\\nbc\" at 0,0 16x32 font \"Arial\" 12 style 0 color ff0000ff +5+7",
              }));
    // A kept group shows its text again.
    gi.mStartDraw();
    // Group 1 is started again with no drawing, and its recorded text is submitted again.
    gi.mStartGroup(1, nullptr);
    gi.mEndGroup();
    gi.mEndDraw();
    EXPECT_EQ(Matching(gi.mTakeLog(), "text").size(), 3u);
    // Drawing counts no measuring; only the three measuring operations do.
    EXPECT_EQ(gi.fMeasureCalls, 0);
}

TEST(tUITestGraphicsInterface, OnlyPathsGivenASizeLoadAsBlankTextures)
{
    tUITestGraphicsInterface gi;
    // Only this path gets a size, so only it loads.
    gi.mSetBitmapSize(Text("/assets/a.png"), 30, 20);
    // Edges 4, 5, 6, 7 and flags 0x0B, which the log writes in hex as B.
    const tUIStretchyBitmapDesc desc{4, 5, 6, 7, 0x0B};

    std::unique_ptr<tUIBitmapData> plain(gi.mLoadBitmap(Text("/assets/a.png"), false));
    std::unique_ptr<tUIBitmapData> stretchy(
        gi.mLoadStretchyBitmap(Text("/assets/a.png"), desc, false));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(stretchy, nullptr);
    EXPECT_EQ(plain->mGetWidth(), 30u);
    EXPECT_EQ(plain->mGetHeight(), 20u);
    auto* nine = dynamic_cast<tUIStretchyBitmapData*>(stretchy.get());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->fStretchyDesc, desc);
    // A plain load is also a stretchy bitmap, with the empty nine-slice description.
    EXPECT_EQ(dynamic_cast<tUIStretchyBitmapData*>(plain.get())->fStretchyDesc, kEmptyStretchyDesc);
    // Failed loads are still noted in fBitmapLoads.
    EXPECT_EQ(gi.mLoadBitmap(Text("/assets/b.png"), false), nullptr);
    EXPECT_EQ(gi.mLoadStretchyBitmap(Text("/assets/b.png"), desc, false), nullptr);
    EXPECT_EQ(gi.fBitmapLoads, (std::vector<std::string>{
                                   "bitmap /assets/a.png",
                                   "stretchy /assets/a.png 4 5 6 7 flags B",
                                   "bitmap /assets/b.png",
                                   "stretchy /assets/b.png 4 5 6 7 flags B",
                               }));

    // Drops the earlier lines so that only this frame's lines are checked.
    gi.mTakeLog();
    const std::vector<std::string> log =
        Frame(gi,
              [&]
              {
                  // Drawn at 1,2, the log shows the bitmap's own 30x20 size.
                  gi.mDrawBitmap(plain.get(), 1, 2, 1, 1, 0, nullptr, nullptr, nullptr,
                                 kFilterModePoint, nullptr);
              });
    ASSERT_EQ(Matching(log, "bitmap").size(), 1u);
    EXPECT_NE(Matching(log, "bitmap")[0].find("at 1,2 30x20"), std::string::npos);
}

TEST(tUITestFrameClock, StepsTheMainFrameClockWithChosenReadings)
{
    // Kept to check that the clock's scope restores it.
    tFrameTimeManager* before = gMainTime;
    {
        tUITestFrameClock clock;
        ASSERT_EQ(gMainTime, &clock.mGetFrameTimeManager());
        EXPECT_EQ(gMainTime->mGetCurrentFrameTime(), 0.0);
        // mStepTo sets an absolute time (diff from 0 is 0.5); mStepBy adds 0.25, giving 0.75 with
        // a diff of 0.25.
        clock.mStepTo(0.5);
        EXPECT_EQ(gMainTime->mGetCurrentFrameTime(), 0.5);
        EXPECT_EQ(gMainTime->mGetDiffToMostRecentFrame(), 0.5);
        clock.mStepBy(0.25);
        EXPECT_EQ(gMainTime->mGetCurrentFrameTime(), 0.75);
        EXPECT_EQ(gMainTime->mGetDiffToMostRecentFrame(), 0.25);
    }
    EXPECT_EQ(gMainTime, before);
}

TEST(tUITestInput, QueuesStampedEventsInARealEventManager)
{
    tEventManager* before = gEventManager;
    {
        tUITestInput input;
        ASSERT_EQ(gEventManager, &input.mGetEventManager());
        input.mSetTime(40);
        // Down and up of 'A' with left shift, both stamped 40.
        input.mPressKey('A', kModifierLeftShift);
        input.mSetTime(50);
        input.mClick(3, 4);
        // |-20| > |10| makes this horizontal; the next call, with |5| < |-10|, stays vertical.
        input.mWheel(3, 4, 10, -20);
        input.mWheel(3, 4, -10, 5);
        input.mTypeCharacter('a');

        const std::vector<tEventBase*> events = input.mGetQueued();
        // Two key events, a click's two, two wheels and one typed character.
        ASSERT_EQ(events.size(), 7u);
        auto* down = static_cast<tKeyEvent*>(events[0]);
        EXPECT_EQ(down->fEventType, kEventTypeKey);
        EXPECT_EQ(down->fType, kKeyEventDown);
        EXPECT_EQ(down->fValue, uint32_t('A'));
        EXPECT_EQ(down->fModifiers, uint32_t(kModifierLeftShift));
        EXPECT_EQ(down->fTime, 40.0);
        EXPECT_EQ(static_cast<tKeyEvent*>(events[1])->fType, kKeyEventUp);
        auto* press = static_cast<tMouseEvent*>(events[2]);
        EXPECT_EQ(press->fType, kMouseLeftButtonDown);
        EXPECT_EQ(press->fButtons, kMouseButtonLeft);
        EXPECT_EQ(press->fTime, 50.0);
        EXPECT_EQ(static_cast<tMouseEvent*>(events[3])->fType, kMouseLeftButtonUp);
        EXPECT_EQ(static_cast<tMouseEvent*>(events[4])->fType, kMouseHorizontalWheel);
        EXPECT_EQ(static_cast<tMouseEvent*>(events[5])->fType, kMouseWheel);
        EXPECT_EQ(static_cast<tMouseEvent*>(events[5])->fWheelY, -10);
        // The OS-translated down converts back to its character.
        EXPECT_EQ(input.mGetEventManager().mConvertKeyEventToCharacter(
                      static_cast<tKeyEvent*>(events[6])),
                  'a');
    }
    EXPECT_EQ(gEventManager, before);

    // A borrowed manager receives the events and leaves gEventManager unchanged.
    tEventManager own;
    tUITestInput into(own);
    into.mMouseMove(1, 2);
    EXPECT_EQ(gEventManager, before);
    EXPECT_EQ(own.mScanEventsBegin()->fEventType, kEventTypeMouse);
}

TEST(tUITestKit, ConsoleSoundAndPlatformRecordWhatTheyAreAsked)
{
    tUITestConsole console;
    // The record command answers "recorded" and keeps its arguments, an empty list when there are
    // none.
    EXPECT_EQ(std::string(console.mRun(Text("record a b")).mCharStr()), "recorded");
    EXPECT_EQ(std::string(console.mRun(Text("record")).mCharStr()), "recorded");
    EXPECT_EQ(console.fRecord->fRuns, (std::vector<std::vector<std::string>>{{"a", "b"}, {}}));

    tRecordingSoundFileManager sounds;
    tSoundFileManager& manager = sounds;
    int data = 0;
    // Called through the base reference, the recording manager returns null and notes the name,
    // loop, streaming and user data.
    EXPECT_EQ(manager.mPlaySound(Text("Sounds/click.wav"), true, false, nullptr, &data), nullptr);
    ASSERT_EQ(sounds.fCalls.size(), 1u);
    EXPECT_EQ(sounds.fCalls[0].fName, "Sounds/click.wav");
    EXPECT_TRUE(sounds.fCalls[0].fLoop);
    EXPECT_FALSE(sounds.fCalls[0].fStreaming);
    EXPECT_EQ(sounds.fCalls[0].fUserData, &data);
    tSoundFileManager plain;
    // The base manager gives either null or invalid data for a file it cannot play.
    tSoundData* missing = plain.mPlaySound(Text("x.wav"), false, false, nullptr, nullptr);
    EXPECT_TRUE(missing == nullptr || !missing->mIsValid());

    tPlatformBackend* before = qGetPlatformBackend();
    {
        tUITestPlatform platform;
        EXPECT_EQ(qGetPlatformBackend(), &platform.mGetBackend());
        // The engine millisecond clock reads back the backend's set clock.
        platform.mGetBackend().mSetClock(250);
        EXPECT_EQ(qGetEngineMilliClockTime(), 250.0);
    }
    EXPECT_EQ(qGetPlatformBackend(), before);
}

} // namespace
