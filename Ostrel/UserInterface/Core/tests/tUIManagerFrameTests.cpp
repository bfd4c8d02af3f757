// The manager's frame passes, screen and size, property clears, libraries,
// resources, and what every static operation answers without a manager.

#include "tUIFrameFixture.h"

#include "Application/qUIManagerServices.h"
#include "Application/tScreenResizedEvent.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIControlLibrary.h"
#include "UserInterface/Core/tUIMetaData.h"

#include <algorithm>
#include <functional>

namespace
{

// A panel that notes its arrangements and may invalidate another control
// while it is arranged.
class tArrangingPanel : public tTestPanel
{
public:
    // The log vector is only pointed to, not owned, so it must outlive the panel; each test keeps
    // it as a local declared before the panels.
    tArrangingPanel(const char* name, std::vector<std::string>* log) : tTestPanel(name), fLog(log)
    {
    }
    // Records the panel's name before the base arrangement, so the log order is the order in which
    // arrangements began. It then invalidates the control that fInvalidate currently points at,
    // and applies the one-shot width change held in fOnce.
    void mArrangeOverride(const tUIRect& area, tUIRect& result) override
    {
        fLog->push_back(reinterpret_cast<const char*>(mGetName().mUTF8Str()));
        tTestPanel::mArrangeOverride(area, result);
        if (fInvalidate && *fInvalidate)
            (*fInvalidate)->mInvalidateLayout(false);
        if (fOnce)
        {
            tUIControl* once = fOnce;
            // The pointer is cleared before the width change. If that change makes the layout run
            // this override again, the control is not grown a second time.
            fOnce = nullptr;
            once->mSetWidth(once->mGetWidth() + 1);
        }
    }
    std::vector<std::string>* fLog;
    // Pointer to a pointer, so the target is read each time the panel is arranged rather than
    // captured once. The ping-pong test points each panel at the other's local variable, and
    // setting the field to null stops the invalidation.
    tArrangingPanel** fInvalidate = nullptr;
    tUIControl* fOnce = nullptr;
};

using tManagerUpdateTest = tUIFrameTest;

// Each case builds three fresh panels A, B and C, runs two frames and checks how many updates each
// received after each frame. Everything is torn down before the next case.
TEST_F(tManagerUpdateTest, UpdatePassCases)
{
    struct tCase
    {
        const char* fName;
        // Sets the three panels up; returns the exclusive control, if any.
        std::function<tUIControl*(tTestPanel*, tTestPanel*, tTestPanel*)> fSetUp;
        // Expected fUpdates for A, B and C, in panel order.
        int fFirst[3];  // updates after the first frame
        int fSecond[3]; // after the second
    };
    const tCase cases[] = {
        {"unregistered by another's update: no call that frame",
         [](tTestPanel* a, tTestPanel* b, tTestPanel*)
         {
             tUIManager::mRegisterControlForUpdates(a);
             tUIManager::mRegisterControlForUpdates(b);
             // B is registered but is expected to get no update in either frame, because A removes
             // it from the update list during A's update.
             a->fOnUpdate = [b](double) { tUIManager::mUnregisterControlFromUpdates(b); };
             return nullptr;
         },
         {1, 0, 0},
         {2, 0, 0}},
        {"registered during the pass: called from the next frame",
         [](tTestPanel* a, tTestPanel*, tTestPanel* c)
         {
             tUIManager::mRegisterControlForUpdates(a);
             // C is first registered inside A's update in frame one. The expected counts {1,0,0}
             // then {2,0,1} show that it is first called in frame two.
             a->fOnUpdate = [c](double) { tUIManager::mRegisterControlForUpdates(c); };
             return nullptr;
         },
         {1, 0, 0},
         {2, 0, 1}},
        {"an exclusive control alone",
         [](tTestPanel* a, tTestPanel* b, tTestPanel* c)
         {
             // All three are registered, but the returned B becomes the exclusive control, so A
             // and C stay at zero while B counts 1 then 2.
             for (tTestPanel* p : {a, b, c})
                 tUIManager::mRegisterControlForUpdates(p);
             return b;
         },
         {0, 1, 0},
         {0, 2, 0}},
        {"a detached control is not updated",
         [](tTestPanel* a, tTestPanel* b, tTestPanel*)
         {
             tUIManager::mRegisterControlForUpdates(a);
             tUIManager::mRegisterControlForUpdates(b);
             // B stays registered for updates but no longer has a parent, and the expected counts
             // show it is skipped.
             b->mGetParent()->mRemoveControl(b);
             return nullptr;
         },
         {1, 0, 0},
         {2, 0, 0}},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.fName);
        tTestPanel* panels[3] = {mPanel("A", 0, 0, 1, 1), mPanel("B", 0, 0, 1, 1),
                                 mPanel("C", 0, 0, 1, 1)};
        // B is remembered separately because the detach case takes it out of the tree, where the
        // screen's mDeleteControls can no longer reach it.
        tUIControl* detached = panels[1];
        // The set-up's return value becomes the exclusive control, and nullptr means there is
        // none.
        tUIManager::mSetExclusiveControl(c.fSetUp(panels[0], panels[1], panels[2]));
        mFrame();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(panels[i]->fUpdates, c.fFirst[i]) << i;
        mFrame();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(panels[i]->fUpdates, c.fSecond[i]) << i;
        // The exclusive control is cleared before any panel is deleted, so the manager never keeps
        // a pointer to a deleted control into the next case.
        tUIManager::mSetExclusiveControl(nullptr);
        if (!detached->mGetParent())
            delete detached;
        // The remaining panels are deleted, then a frame is run so that the next case starts with
        // nothing pending.
        fScreen->mDeleteControls();
        mFrame();
    }
}

// Growing First invalidates it. While First is arranged, its one-shot grows Other from 10 to 11,
// which invalidates Other in the middle of the pass. The same mUpdate must run another pass,
// leaving nothing invalid and Other 11 wide. Only First is logged, because Other is a plain test
// panel.
TEST_F(tManagerUpdateTest, AnInvalidationDuringAPassGetsASecondPassInTheSameUpdate)
{
    std::vector<std::string> log;
    auto* first = new tArrangingPanel("First", &log);
    fScreen->mAddControl(first);
    tTestPanel* other = mPanel("Other", 0, 0, 10, 10);
    // The first frame settles the initial layout. Clearing the log afterwards means only the
    // arrangements made by the update below are checked.
    mFrame();
    log.clear();

    first->mSetWidth(5);
    first->fOnce = other;
    tUIManager::mUpdate(1.0);
    EXPECT_FALSE(tUIManager::mHasInvalidLayouts());
    EXPECT_EQ(other->mGetActualWidth(false), 11);
    EXPECT_EQ(log, (std::vector<std::string>{"First"}));
}

TEST_F(tManagerUpdateTest, AControlInvalidEveryPassStopsAtTheCapAndHoldsTheFrame)
{
    std::vector<std::string> log;
    // Neither panel can settle, so the update runs into its pass limit and the frame is held back.
    tArrangingPanel* ping = new tArrangingPanel("Ping", &log);
    tArrangingPanel* pong = new tArrangingPanel("Pong", &log);
    // Each invalidates the other while it is arranged.
    ping->fInvalidate = &pong;
    pong->fInvalidate = &ping;
    fScreen->mAddControl(ping);
    fScreen->mAddControl(pong);
    // Taking the graphics log discards earlier drawing, so the emptiness checks below cover only
    // these updates and renders.
    fGraphics.mTakeLog();

    // The manager reports a control that is still invalid on stderr, so stderr is captured to
    // count those lines.
    testing::internal::CaptureStderr();
    tUIManager::mUpdate(1.0);
    tUIManager::mRender(false, false);
    const std::string firstErrors = testing::internal::GetCapturedStderr();
    // The screen arranges both once, then each of the 16 passes arranges both
    // (each invalidates the other after the pass took its records), and so
    // does the hit test that refreshes the control under the mouse after it,
    // as it reads laid-out sizes.
    EXPECT_EQ(log.size(), 2u + 16u * 4u);
    EXPECT_TRUE(tUIManager::mHasInvalidLayouts());
    EXPECT_TRUE(fGraphics.mTakeLog().empty()); // neither drawn nor presented
    // One line naming the class and a control still invalid.
    EXPECT_EQ(std::count(firstErrors.begin(), firstErrors.end(), '\n'), 1);
    EXPECT_NE(firstErrors.find("tUIControl \"Ping\""), std::string::npos) << firstErrors;

    // Each control is named once: the next update names the other, the one
    // after that nobody.
    testing::internal::CaptureStderr();
    tUIManager::mUpdate(2.0);
    tUIManager::mUpdate(3.0);
    tUIManager::mRender(false, false);
    const std::string laterErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(laterErrors.begin(), laterErrors.end(), '\n'), 1);
    EXPECT_NE(laterErrors.find("\"Pong\""), std::string::npos) << laterErrors;
    EXPECT_TRUE(fGraphics.mTakeLog().empty());

    // Breaking the cycle lets the next frame settle the layout and reach the present call.
    ping->fInvalidate = nullptr;
    pong->fInvalidate = nullptr;
    const std::vector<std::string> drawn = mFrame();
    EXPECT_FALSE(tUIManager::mHasInvalidLayouts());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "present"), drawn.end());
}

// Each case builds a Top > Mid > Leaf chain, invalidates the letters listed, then invalidates Leaf
// and calls mUpdateLayout on it. The log shows where the arrangement started.
TEST_F(tManagerUpdateTest, UpdateLayoutArrangesTheOutermostInvalidAncestor)
{
    const struct
    {
        // Containment checks are used, so "TM" invalidates both Top and Mid, and the empty string
        // invalidates only Leaf.
        const char* fInvalidate; // "T", "M" or "TM" before the leaf
        std::vector<std::string> fArranged;
    } cases[] = {
        {"", {"Leaf"}},
        {"M", {"Mid", "Leaf"}},
        {"TM", {"Top", "Mid", "Leaf"}},
        {"T", {"Leaf"}}, // the mid is valid: the climb stops below it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fInvalidate);
        std::vector<std::string> log;
        auto* top = new tArrangingPanel("Top", &log);
        auto* mid = new tArrangingPanel("Mid", &log);
        auto* leaf = new tArrangingPanel("Leaf", &log);
        fScreen->mAddControl(top);
        top->mAddControl(mid);
        mid->mAddControl(leaf);
        // Each control is placed inside its parent so that every one has a real area to arrange.
        top->mPlace(0, 0, 100, 100);
        mid->mPlace(1, 1, 50, 50);
        leaf->mPlace(2, 2, 10, 10);
        // The frame lays the chain out, so all three start valid, and the log is cleared of those
        // arrangements.
        mFrame();
        log.clear();
        const std::string which = c.fInvalidate;
        if (which.find('T') != std::string::npos)
            top->mInvalidateLayout(true);
        if (which.find('M') != std::string::npos)
            mid->mInvalidateLayout(true);
        // Leaf is invalidated last. The climb then starts from it and goes up only while each
        // parent is also invalid.
        leaf->mInvalidateLayout(true);
        tUIManager::mUpdateLayout(leaf);
        EXPECT_EQ(log, c.fArranged);
        // Only Top was added to the screen, so deleting the screen's controls removes the whole
        // chain. The frame drains what it left behind.
        fScreen->mDeleteControls();
        mFrame();
    }
}

// Property values of destroyed objects

class tPropertyClearTest : public tUIFrameTest
{
protected:
    // Registers tTestPanel in a library so that the manager knows its tag and table, then creates
    // 300 panels tagged 1 to 300.
    void SetUp() override
    {
        tUIFrameTest::SetUp();
        auto* library = new tUIControlLibrary();
        library->mRegisterObject<tTestPanel>();
        tUIManager::mAddControlLibrary(library);
        // What set-up left queued goes first.
        for (int i = 0; i < 4; ++i)
            mFrame();
        for (int i = 0; i < 300; ++i)
        {
            fPanels.push_back(std::make_unique<tTestPanel>());
            fPanels.back()->mSetTag(i + 1);
        }
    }
    // Sets every panel's tag to 7 and queues its id for a deferred clear, oldest panel first.
    void mQueueAll()
    {
        for (auto& panel : fPanels)
        {
            panel->mSetTag(7);
            // The false argument defers the clear. The tests show the tag is still set until a
            // frame processes the queue.
            tUIManager::mClearProperties(gGetUIObjectId(panel.get()), false);
        }
    }
    // How many of the panels, oldest first, still hold their tag.
    std::vector<bool> mHeld() const
    {
        std::vector<bool> held;
        for (const auto& panel : fPanels)
            held.push_back(panel->mGetMetaData()->mIsPropertySet(panel.get(), tString("Tag")));
        return held;
    }
    std::vector<std::unique_ptr<tTestPanel>> fPanels;
};

// 300 ids are queued. The first frame clears the newest 256, which are indices 44 to 299. The
// oldest 44 stay pending (300 − 256 = 44), and the second frame clears them.
TEST_F(tPropertyClearTest, AFrameClearsTheNewest256AndTheNextTheRest)
{
    ASSERT_TRUE(tUIManager::mGetPendingPropertyClears()->empty());
    mQueueAll();
    mFrame();
    const std::vector<bool> held = mHeld();
    EXPECT_EQ(std::count(held.begin(), held.begin() + 44, true), 44);
    EXPECT_EQ(std::count(held.begin() + 44, held.end(), true), 0);
    EXPECT_EQ(tUIManager::mGetPendingPropertyClears()->size(), 44u);
    mFrame();
    const std::vector<bool> after = mHeld();
    EXPECT_EQ(std::count(after.begin(), after.end(), true), 0);
    EXPECT_TRUE(tUIManager::mGetPendingPropertyClears()->empty());
}

// Clearing the vector destroys the panels in order. Each destruction appends its id, so the
// pending list matches the ids in panel order.
TEST_F(tPropertyClearTest, DestroyedControlsQueueTheirIdsForTheNextFrames)
{
    std::vector<uint32_t> ids;
    for (auto& panel : fPanels)
        ids.push_back(gGetUIObjectId(panel.get()));
    fPanels.clear();
    ASSERT_EQ(*tUIManager::mGetPendingPropertyClears(), ids);
    mFrame();
    // After one frame the oldest 44 ids remain, in their original order.
    EXPECT_EQ(*tUIManager::mGetPendingPropertyClears(),
              std::vector<uint32_t>(ids.begin(), ids.begin() + 44));
    mFrame();
    EXPECT_TRUE(tUIManager::mGetPendingPropertyClears()->empty());
}

// Releasing the libraries processes every pending clear at once, with no frame needed. It also
// forgets the TestPanel tag.
TEST_F(tPropertyClearTest, ReleasingTheLibrariesClearsEveryPendingId)
{
    mQueueAll();
    tUIManager::mReleaseUIControlLibraries();
    const std::vector<bool> held = mHeld();
    EXPECT_EQ(std::count(held.begin(), held.end(), true), 0);
    EXPECT_TRUE(tUIManager::mGetPendingPropertyClears()->empty());
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("TestPanel")));

    // Clearing at once, for a control and its subtree.
    auto* parent = new tTestPanel();
    auto* child = new tTestPanel();
    parent->mAddControl(child);
    // The release removed both libraries, so the default library and a tTestPanel library are
    // added again before the recursive clear.
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    auto* library = new tUIControlLibrary();
    library->mRegisterObject<tTestPanel>();
    tUIManager::mAddControlLibrary(library);
    parent->mSetTag(3);
    child->mSetTag(4);
    // The recursive clear acts immediately, with no frame, and resets both the parent's and the
    // child's tag to 0.
    tUIManager::mClearPropertiesRecursive(parent);
    EXPECT_EQ(parent->mGetTag(), 0);
    EXPECT_EQ(child->mGetTag(), 0);
    delete parent;
}

// Screen and size

class tCountingScreen : public tUIScreen
{
public:
    // Counts destructor runs into a test local, so the test can see when the manager deletes a
    // screen it replaced.
    explicit tCountingScreen(int* deleted) : fDeleted(deleted) {}
    ~tCountingScreen() override { ++*fDeleted; }
    // Counts device-change notices and then forwards them, so the base screen behaviour is kept.
    void mDeviceChanged() override
    {
        ++fDeviceChanges;
        tUIScreen::mDeviceChanged();
    }
    int* fDeleted;
    int fDeviceChanges = 0;
};

using tManagerScreenTest = tUIFrameTest;

TEST_F(tManagerScreenTest, InstallingScreens)
{
    int deleted = 0;
    auto* first = new tCountingScreen(&deleted);
    // Installing a screen attaches it and sends it exactly one device change.
    tUIManager::mSetScreen(first, 640, 480);
    EXPECT_EQ(tUIManager::mGetScreen(), first);
    EXPECT_TRUE(first->mIsAttachedToUI());
    EXPECT_EQ(first->fDeviceChanges, 1);
    // A new screen is sized even at the stored size.
    EXPECT_EQ(first->mGetWidth(), 640u);

    // The same screen again only applies the size.
    tUIManager::mSetScreen(first, 800, 600);
    EXPECT_EQ(first->fDeviceChanges, 1);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(tUIManager::mGetScreenWidth(), 800u);
    EXPECT_EQ(first->mGetHeight(), 600u);

    // Second's design width of 400 at an 800-wide screen gives a width scale of 800/400 = 2/1.
    // Replacing first deletes it, so deleted becomes 1.
    auto* second = new tCountingScreen(&deleted);
    second->mSetDesignSize(400, 300);
    tUIManager::mSetScreen(second, 800, 600);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(tUIManager::mGetScreenWidthScaleFactor().mGetNumerator(), 2);
    EXPECT_EQ(tUIManager::mGetScreenWidthScaleFactor().mGetDenominator(), 1);

    // Installing no screen deletes the current one and leaves the manager without a screen.
    tUIManager::mSetScreen(nullptr, 800, 600);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(tUIManager::mGetScreen(), nullptr);
}

TEST_F(tManagerScreenTest, SizesAndScaleFactors)
{
    // The frame settles the fixture's layout, so the invalid-layout check below sees only what
    // mSetScreenSize does.
    mFrame();
    // The stored size again changes nothing.
    tUIManager::mSetScreenSize(640, 480);
    EXPECT_FALSE(fManager.mIsLayoutInvalid());

    // Scales are screen size over design size: 1280/1024 = 5/4, and 1600/800 = 2. A design of 0
    // gives 1/1. A design width of −5 gives a width scale of 1/1, while its height gives 300/600 =
    // 1/2.
    const struct
    {
        long fDesignWidth, fDesignHeight;
        unsigned long fWidth, fHeight;
        long fWidthNumerator, fWidthDenominator, fHeightNumerator, fHeightDenominator;
    } cases[] = {
        {1024, 768, 1280, 960, 5, 4, 5, 4},
        {800, 600, 1600, 1200, 2, 1, 2, 1},
        {0, 0, 1500, 1000, 1, 1, 1, 1},
        {-5, 600, 1000, 300, 1, 1, 1, 2},
    };
    for (const auto& c : cases)
    {
        fScreen->mSetDesignSize(c.fDesignWidth, c.fDesignHeight);
        tUIManager::mSetScreenSize(c.fWidth, c.fHeight);
        EXPECT_TRUE(fManager.mIsLayoutInvalid());
        EXPECT_TRUE(fManager.mIsRenderingInvalid());
        const tFraction w = tUIManager::mGetScreenWidthScaleFactor();
        const tFraction h = tUIManager::mGetScreenHeightScaleFactor();
        // Compared as doubles, so any equal fraction passes, such as 10/8 for 5/4.
        EXPECT_EQ(double(w.mGetNumerator()) / w.mGetDenominator(),
                  double(c.fWidthNumerator) / c.fWidthDenominator);
        EXPECT_EQ(double(h.mGetNumerator()) / h.mGetDenominator(),
                  double(c.fHeightNumerator) / c.fHeightDenominator);
        // The clip rectangle and the screen's width follow the new size at once, before any frame.
        // The actual width follows after the frame.
        EXPECT_EQ(tUIManager::fClipRect.fWidth, long(c.fWidth));
        EXPECT_EQ(fScreen->mGetWidth(), c.fWidth);
        mFrame();
        EXPECT_FALSE(fManager.mIsLayoutInvalid());
        EXPECT_EQ(fScreen->mGetActualWidth(false), long(c.fWidth));
    }

    tScreenResizedEvent event;
    event.fWidth = 320;
    event.fHeight = 200;
    // A resize event is consumed and marked handled, and applies its height of 200.
    fManager.mProcessScreenResizeEvent(&event);
    EXPECT_TRUE(event.fHandled);
    EXPECT_EQ(tUIManager::mGetScreenHeight(), 200u);

    // The shell's calls.
    qUIManagerSetScreenSize(330, 210);
    EXPECT_EQ(tUIManager::mGetScreenWidth(), 330u);
    mFrame();
    tTestPanel* panel = mPanel("P", 0, 0, 5, 5);
    mFrame();
    // Reshaping at the current size still succeeds and invalidates the panel's layout. With no
    // screen installed, it returns false.
    EXPECT_TRUE(qUIManagerReshapeScreen(330, 210));
    EXPECT_TRUE(panel->mIsLayoutInvalid());
    tUIManager::mSetScreen(nullptr, 0, 0);
    EXPECT_FALSE(qUIManagerReshapeScreen(330, 210));
}

TEST_F(tManagerScreenTest, AGraphicsChangeReachesTheScreenAndTheLayers)
{
    // The topmost layer sits inside a holder, so the test shows that a graphics change reaches a
    // layer nested below the screen.
    tTestPanel* layer = new tTestPanel("L");
    layer->mSetTopMost(true);
    tTestPanel* holder = mPanel("H", 0, 0, 10, 10);
    holder->mAddControl(layer);
    mFrame();
    ASSERT_FALSE(layer->mIsRenderingInvalid());
    tUITestGraphicsInterface other;
    // Switching the graphics interface replaces the manager's interface and invalidates rendering
    // on both the screen and the topmost layer.
    tUIManager::mGraphicsChangeCallbackFunction(&other);
    EXPECT_EQ(tUIManager::mGetGraphicsInterface(), &other);
    EXPECT_TRUE(fScreen->mIsRenderingInvalid());
    EXPECT_TRUE(layer->mIsRenderingInvalid());
    // The fixture's interface is restored for the rest of the test and teardown. Name lookup then
    // finds the nested layer and returns nullptr for an unknown name.
    tUIManager::mGraphicsChangeCallbackFunction(&fGraphics);
    EXPECT_EQ(tUIManager::mFindControlByName("L"), layer);
    EXPECT_EQ(tUIManager::mFindControlByName(tString("nobody")), nullptr);
}

// Libraries and resources

class tOtherPanel : public tTestPanel
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tOtherPanel";
    static constexpr const char* kTagName = "OtherPanel";
    static tUIMetaData* mStaticGetMetaData()
    {
        return tObjectMetaData<tOtherPanel>::mGetInstance();
    }
    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static void mDeclareMetaData(tUIMetaData& table)
    {
        table.mDeclareProperty<int32_t>(tString("Other"), 0, 0);
    }
};

// Registered under the tag of tTestPanel, in a later library.
class tShadowingPanel : public tOtherPanel
{
public:
    // Only the tag name is hidden. Metadata and class name come from tOtherPanel.
    static constexpr const char* kTagName = "TestPanel";
};

using tControlLibraryTest = tUIFrameTest;

// Registering a class twice returns false the second time. A class whose parent tables are already
// listed adds one table.
TEST_F(tControlLibraryTest, TagsTablesAndFactories)
{
    auto* library = new tUIControlLibrary();
    EXPECT_TRUE(library->mRegisterObject<tTestPanel>());
    EXPECT_FALSE(library->mRegisterObject<tTestPanel>());
    const auto tables = [&]
    { return std::distance(library->mEnumerateMetaData(), library->mEndOfMetaData()); };
    const long before = tables();
    // Its chain passes through tables already listed: one more.
    EXPECT_TRUE(library->mRegisterObject<tOtherPanel>());
    EXPECT_EQ(tables(), before + 1);
    EXPECT_TRUE(library->mIsRegistered(tOtherPanel::mStaticGetMetaData()));
    EXPECT_FALSE(library->mIsRegistered(tUIScreen::mStaticGetMetaData()));
    tUIManager::mAddControlLibrary(library);
    auto* later = new tUIControlLibrary();
    EXPECT_TRUE(later->mRegisterObject<tShadowingPanel>());
    tUIManager::mAddControlLibrary(later);

    // Tags are case-sensitive: the lower-case and upper-case spellings find no table and create
    // nothing. Image is known through the fixture's default library.
    EXPECT_TRUE(tUIManager::mIsControlTag(tString("TestPanel")));
    EXPECT_TRUE(tUIManager::mIsControlTag(tString("Image")));
    EXPECT_FALSE(tUIManager::mIsControlTag(tString("testpanel")));
    EXPECT_EQ(tUIManager::mGetMetaData(tString("testpanel")), nullptr);
    EXPECT_EQ(tUIManager::mCreateObject(tString("TESTPANEL")), nullptr);
    // The first library that knows a tag serves it.
    EXPECT_EQ(tUIManager::mGetMetaData(tString("TestPanel")), tUIControl::mStaticGetMetaData());

    // Each call creates a new, unparented object of the first library's class, not the shadowing
    // one. The caller owns it and deletes it.
    tUIObject* one = tUIManager::mCreateObject(tString("TestPanel"));
    tUIObject* two = tUIManager::mCreateObject(tString("TestPanel"));
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(dynamic_cast<tShadowingPanel*>(one), nullptr);
    EXPECT_EQ(static_cast<tUIControl*>(one)->mGetParent(), nullptr);
    delete one;
    delete two;
}

TEST_F(tControlLibraryTest, TheDefaultLibraryComesFirstWithItsPanelRenderer)
{
    // A library that shadows TestPanel is added before the default library is created again.
    auto* early = new tUIControlLibrary();
    early->mRegisterObject<tShadowingPanel>();
    tUIManager::mAddControlLibrary(early);
    tUIManager::mCreateAndAddDefaultUIControlLibrary(); // the fixture made one too
    // For each built-in tag, the created object reports exactly the tag it was created under.
    for (const char* tag : {"DirectLayout", "StackLayout", "DockLayout", "Image"})
    {
        EXPECT_TRUE(tUIManager::mIsControlTag(tString(tag))) << tag;
        tUIObject* object = tUIManager::mCreateObject(tString(tag));
        ASSERT_NE(object, nullptr) << tag;
        tString made;
        object->mGetTagNameImpl(made);
        EXPECT_EQ(tString::mStrCmp(made, tag), 0);
        delete object;
    }
    // The default panel renderer is registered by name and tracked as a manager resource, and the
    // fixture's screen draws with it.
    tUIRenderer* panel = tUIManager::mGetRendererByName(tString("DefaultSimplePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(tUIManager::mGetResources()->mFindResource(panel),
              tUIManager::mGetResources()->mEndOfResources());
    // A screen and a layout draw with it.
    EXPECT_EQ(fScreen->mGetRenderer(), panel);
}

// Counts destructor runs, so the tests can see how many times the manager deletes a tracked
// resource.
class tCountedResource
{
public:
    explicit tCountedResource(int* deleted) : fDeleted(deleted) {}
    ~tCountedResource() { ++*fDeleted; }
    int* fDeleted;
};

TEST_F(tControlLibraryTest, ResourcesAreDeletedOnceAndARemovedOneOutlivesTheManager)
{
    int deleted = 0;
    {
        // Tracking the same pointer twice keeps a single entry, so destroying the resource manager
        // deletes it exactly once.
        tUIResourceManager resources;
        auto* twice = new tCountedResource(&deleted);
        resources.mTrackResource(twice);
        resources.mTrackResource(twice);
        EXPECT_EQ(resources.mGetResourceCount(), 1u);
        EXPECT_NE(resources.mFindResource(twice), resources.mEndOfResources());
    }
    EXPECT_EQ(deleted, 1);

    auto* kept = new tCountedResource(&deleted);
    {
        // A local manager becomes current so that its destruction can be observed. The removed
        // resource is not deleted by it, so the count goes from 1 to 2 and kept survives until the
        // test deletes it.
        tUIManager local(nullptr, nullptr, nullptr);
        tUIManager::mSetUIManager(&local);
        tUIManager::mTrackResource(kept);
        tUIManager::mTrackResource(new tCountedResource(&deleted));
        tUIManager::mRemoveResource(kept);
        tUIManager::mRemoveResource(kept); // no longer tracked: nothing
        EXPECT_EQ(tUIManager::mGetResources()->mGetResourceCount(), 1u);
    }
    EXPECT_EQ(deleted, 2);
    delete kept;
    EXPECT_EQ(deleted, 3);
    // The fixture's manager is made current again, so that later code and teardown act on it
    // rather than on the destroyed local one.
    tUIManager::mSetUIManager(&fManager);
}

// Without a manager

TEST(tUIManagerWithoutInstance, EveryStaticOperationGivesItsAnswer)
{
    ASSERT_EQ(tUIManager::mGetUIManager(), nullptr);
    // With no manager installed, every query below must give its fallback answer.
    tTestPanel control("C");
    tString path("kept");
    // Without a manager the path is left unchanged.
    tUIManager::mGetAssetsPath(path);
    EXPECT_EQ(tString::mStrCmp(path, "kept"), 0);
    const struct
    {
        const char* fName;
        bool fHolds;
    } answers[] = {
        {"screen", tUIManager::mGetScreen() == nullptr},
        {"width", tUIManager::mGetScreenWidth() == 0},
        {"height", tUIManager::mGetScreenHeight() == 0},
        {"width scale", tUIManager::mGetScreenWidthScaleFactor().mGetNumerator() == 1 &&
                            tUIManager::mGetScreenWidthScaleFactor().mGetDenominator() == 1},
        {"height scale", tUIManager::mGetScreenHeightScaleFactor().mGetNumerator() == 1},
        {"play sounds", tUIManager::mGetPlayUISounds()},
        {"sound manager", tUIManager::mGetSoundFileManager() == nullptr},
        {"graphics", tUIManager::mGetGraphicsInterface() == nullptr},
        {"tag", !tUIManager::mIsControlTag(tString("Image"))},
        {"table", tUIManager::mGetMetaData(tString("Image")) == nullptr},
        {"object", tUIManager::mCreateObject(tString("Image")) == nullptr},
        {"renderer", tUIManager::mGetRendererByName(tString("DefaultSimplePanel")) == nullptr},
        {"register", !tUIManager::mRegisterRenderer(tString("X"), nullptr)},
        {"exclusive", tUIManager::mGetExclusiveControl() == nullptr},
        {"find", tUIManager::mFindControlByName("C") == nullptr},
        {"updates", !tUIManager::mIsControlRegisteredForUpdates(&control)},
        {"resources", tUIManager::mGetResources() == nullptr},
        {"pending", tUIManager::mGetPendingPropertyClears() == nullptr},
        {"invalid layouts", !tUIManager::mHasInvalidLayouts()},
        {"renderer of a control", control.mGetRenderer() == nullptr},
    };
    for (const auto& a : answers)
        EXPECT_TRUE(a.fHolds) << a.fName;

    // And these do nothing.
    int deleted = 0;
    // Tracking fails without a manager, so nothing deletes the resource. The deleted count stays 0
    // and the test deletes it itself.
    auto* untracked = new tCountedResource(&deleted);
    tUIManager::mTrackResource(untracked);
    tUIManager::mUpdate(1.0);
    tUIManager::mRender(true, true);
    tUIManager::mRenderControl(&control, tUIRect(), tUIRect(), 0, 0);
    tUIManager::mSetScreenSize(10, 10);
    tUIManager::mSetScreen(nullptr, 10, 10);
    // Setting the render flag and the sound setting have no effect, and both stay true.
    tUIManager::mSetRenderFlag(false);
    EXPECT_TRUE(tUIManager::fRenderFlag);
    tUIManager::mCreateAndAddDefaultUIControlLibrary();
    tUIManager::mReleaseUIControlLibraries();
    tUIManager::mClearPropertiesRecursive(&control);
    tUIManager::mClearAllProperties();
    tUIManager::mSetPlayUISounds(false);
    EXPECT_TRUE(tUIManager::mGetPlayUISounds());
    tUIManager::mGraphicsChangeCallbackFunction(nullptr);
    control.mSetOpacity(10, 1.0f);
    // Passes unless the control is both animating its opacity and registered for updates. Without
    // a manager, it cannot be registered.
    EXPECT_FALSE(control.mIsOpacityAnimating() &&
                 tUIManager::mIsControlRegisteredForUpdates(&control));
    EXPECT_EQ(deleted, 0);
    delete untracked;
}

} // namespace
