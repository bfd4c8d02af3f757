/*
 * Tests the drop target: registering dragged types, delivering dropped file names and text to a
 * callback, the drag-updated answer, and the controller building one drop from platform events.
 * Record copies each call's type, phase and dropped data into gCalls. It turns file paths back
 * into native bytes and text into UTF-8, so the assertions compare plain strings. SetUp installs
 * the headless backend and resets the drop target, the controller and the log, so each test starts
 * with no registered types and no calls seen.
 */
#include "Application/tDropTarget.h"

#include "Application/OstrelController.h"
#include "IOInterface/qNativePath.h"
#include "Platform/tHeadlessPlatformBackend.h"
#include "StringsAndText/gStrFunctions.h"

#include <gtest/gtest.h>

namespace
{

struct tCall
{
    long fType;
    long fPhase;
    std::vector<std::string> fPaths;
    std::string fText;
};
// Every callback invocation, in arrival order; cleared in SetUp.
std::vector<tCall> gCalls;

void Record(long type, long phase, void* data)
{
    tCall call{type, phase, {}, {}};
    // Only the dropped phase has its data decoded here; entered and exited calls are logged with
    // empty paths and text.
    if (phase == kDragDropped && type == kDraggedFilenames && data != nullptr)
        for (const tString& path : *static_cast<std::vector<tString>*>(data))
            call.fPaths.push_back(qNativePathBytes(path));
    if (phase == kDragDropped && type == kDraggedText && data != nullptr)
        call.fText = gStringUTF8(*static_cast<tString*>(data));
    gCalls.push_back(call);
}

class DropTarget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qSetPlatformBackend(&fBackend);
        // Registrations are static and would otherwise carry over from the previous test.
        tDropTarget::mReset();
        OstrelController::mShared().mReset();
        gCalls.clear();
    }
    void TearDown() override
    {
        tDropTarget::mReset();
        qSetPlatformBackend(nullptr);
    }
    tHeadlessPlatformBackend fBackend;
};

TEST_F(DropTarget, RegisteringATypeMakesTheWindowAcceptIt)
{
    EXPECT_FALSE(fBackend.mAcceptsFileDrops());
    tDropTarget::mRegisterDraggedType(kDraggedFilenames, Record, nullptr);
    EXPECT_TRUE(fBackend.mAcceptsFileDrops());
    EXPECT_FALSE(fBackend.mAcceptsTextDrops());
    // After the call with 1 the backend also accepts text drops; the later call with 5 only has to
    // return.
    RegisterForDraggedTypes(1);
    EXPECT_TRUE(fBackend.mAcceptsTextDrops());
    RegisterForDraggedTypes(5);
}

TEST_F(DropTarget, ThreeDroppedFilesArriveTogetherInOrderAndASecondDropReplacesThem)
{
    tDropTarget::mRegisterDraggedType(kDraggedFilenames, Record, nullptr);
    // The last name is not UTF-8: its bytes come through as they are.
    const std::vector<std::string> dropped = {"/books/a.cbz", "/books/b c.cbr",
                                              "/books/\xC3\xA9t\xC3\xA9.zip", "/books/Sch\xF6n.cbz"};
    tDropTarget::mDropFiles(dropped);
    // One drop gives exactly two callbacks: entered, then dropped with all four paths at once.
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].fPhase, kDragEntered);
    EXPECT_EQ(gCalls[1].fPhase, kDragDropped);
    EXPECT_EQ(gCalls[1].fPaths, dropped);
    tDropTarget::mDropFiles({"/other.cbz"});
    ASSERT_EQ(gCalls.size(), 4u);
    EXPECT_EQ(gCalls[3].fPaths, (std::vector<std::string>{"/other.cbz"}));
    // The second drop's list replaces the first instead of being appended to it, so only one name
    // is stored.
    EXPECT_EQ(tDropTarget::fFilenames.size(), 1u);
}

TEST_F(DropTarget, PathsTooLongForTheBufferAreSkipped)
{
    tDropTarget::mRegisterDraggedType(kDraggedFilenames, Record, nullptr);
    // The limit lies between these lengths: 1 + 1022 = 1023 bytes is kept and 1 + 1023 = 1024
    // bytes is skipped, and skipping the long path does not stop the shorter one after it.
    const std::string fits = "/" + std::string(1022, 'a');
    const std::string tooLong = "/" + std::string(1023, 'b');
    tDropTarget::mDropFiles({tooLong, fits});
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].fPaths, (std::vector<std::string>{fits}));
}

TEST_F(DropTarget, DroppedTextKeepsItsCharacters)
{
    tDropTarget::mRegisterDraggedType(kDraggedText, Record, nullptr);
    tDropTarget::mDropText("Ni\xC3\xB1o \xE2\x82\xAC");
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].fType, kDraggedText);
    EXPECT_EQ(gCalls[1].fText, "Ni\xC3\xB1o \xE2\x82\xAC");
}

TEST_F(DropTarget, TheDragUpdatedAnswerDecidesBetweenDropAndExit)
{
    tDropTarget::mRegisterDraggedType(kDraggedFilenames, Record, nullptr);
    // With no drag-updated callback registered, the operation is accepted.
    EXPECT_TRUE(tDropTarget::mUpdateDraggingOperation());
    tDropTarget::mRegisterDragUpdatedCallback(kDraggedFilenames, [] { return false; });
    // The callback answers false, so the drop ends with an exited phase instead of a dropped one,
    // and no paths are delivered.
    tDropTarget::mDropFiles({"/a.cbz"});
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].fPhase, kDragExited);
    // Another type without a callback is accepted.
    tDropTarget::mHandleDragPhase(kDragEntered, kDraggedText, nullptr);
    EXPECT_TRUE(tDropTarget::mUpdateDraggingOperation());
}

TEST_F(DropTarget, UnregisteredTypesAreNotTakenAndOtherTypesGiveNoData)
{
    tDropTarget::mDropFiles({"/a.cbz"});
    EXPECT_TRUE(gCalls.empty());
    // Nothing was registered, so the drop is ignored entirely, and a type value the target does
    // not build data for yields null.
    EXPECT_EQ(tDropTarget::mProcessDroppedData(eDraggedTypes(7), nullptr), nullptr);
}

TEST_F(DropTarget, TheShellCollectsOneDropFromThePlatformsItems)
{
    tDropTarget::mRegisterDraggedType(kDraggedFilenames, Record, nullptr);
    OstrelController& controller = OstrelController::mShared();
    tPlatformEvent event;
    event.fKind = tPlatformEvent::kDropBegin;
    controller.mDispatch(event);
    for (const char* path : {"/x/1.cbz", "/x/2.cbz", "/x/3.cbz"})
    {
        event.fKind = tPlatformEvent::kDropFile;
        event.fText = path;
        controller.mDispatch(event);
    }
    // File events only collect paths, so nothing reaches the callback before the complete event.
    EXPECT_TRUE(gCalls.empty());
    event.fKind = tPlatformEvent::kDropComplete;
    controller.mDispatch(event);
    // On complete, the three paths arrive as one drop, in the order they were dispatched.
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[1].fPaths, (std::vector<std::string>{"/x/1.cbz", "/x/2.cbz", "/x/3.cbz"}));
}

} // namespace
