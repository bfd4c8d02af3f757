// The modal queue and dialogs built from layout files (tests/data/dialogs):
// first in, first out; the force field; close buttons; Escape; the veil
// colour; a layout that fails to load.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUISkin.h"
#include "UserInterface/Modals/tModalDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <string>
#include <vector>

namespace
{

tString DialogPath(const char* name)
{
    return tString((std::string(OSTREL_TEST_DATA_DIR) + "/dialogs/" + name).c_str());
}

// One log for every probe in the test, cleared in SetUp; entries show the exact order of the life
// steps.
std::vector<std::string>& gLog()
{
    static std::vector<std::string> log;
    return log;
}

// A modal that writes its life steps down; its base control is a panel.
class tProbeModal : public tModal
{
public:
    // With withBase false, mCreateBaseControl returns null, standing for a modal that has nothing
    // to show.
    tProbeModal(tUIControl* parent, const char* name, bool withBase = true)
        : tModal(parent), fName(name), fWithBase(withBase)
    {
    }
    // Logged in the destructor, so "deleted" appears after "destroyed" when the queue frees a
    // modal.
    ~tProbeModal() override { gLog().push_back(fName + " deleted"); }
    tUIControl* mCreateBaseControl() override
    {
        gLog().push_back(fName + " created");
        return fWithBase ? new tDirectLayout() : nullptr;
    }
    void mOnActivated() override
    {
        gLog().push_back(fName + " activated");
        // Chaining to the base keeps the activation callback running.
        tModal::mOnActivated();
    }
    void mOnDestroyed() override { gLog().push_back(fName + " destroyed"); }

    std::string fName;
    bool fWithBase;
};

// Counts closes and keeps the last button name; when fQueueAnother is set, the close callback also
// queues a probe under fParent, to check queuing from inside a close.
struct tClosed
{
    int fCount = 0;
    std::string fName;
    tModalManager* fQueueAnother = nullptr;
    tUIControl* fParent = nullptr;
};

void RecordClose(tModalDialog*, const tString& name, void* data)
{
    auto* closed = static_cast<tClosed*>(data);
    ++closed->fCount;
    closed->fName = name.mCharStr();
    if (closed->fQueueAnother != nullptr)
        closed->fQueueAnother->mAddToQueue(new tProbeModal(closed->fParent, "next"));
}

void CountActivation(tModal*, void* data)
{
    ++*static_cast<int*>(data);
}

// "unset" when no colour was set, else red, green, blue and alpha as decimal numbers separated by
// commas.
std::string ColorText(const tColor& color)
{
    if (!color.mIsSet())
        return "unset";
    unsigned char r = 0, g = 0, b = 0, a = 0;
    color.mGetRGBAInt8us(r, g, b, a);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
           std::to_string(a);
}

// Counts every mouse event it gets; used to see what passes the force field.
struct tMouseCounter
{
    void mOnEvent(void*, tUIMouseEventArgs*) { ++fCount; }
    int fCount = 0;
};

// Refuses every close, as a dialog that validates its input first.
class tRefusingDialog : public tModalDialog
{
public:
    using tModalDialog::tModalDialog;
    // Always false, so no close is ever accepted.
    bool mShouldCloseFromButtonClick(const tString&) override { return false; }
};

} // namespace

class tModalTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        gLog().clear();
        // The panel fills the screen, as a screen's first child does.
        fLayout->mSetSize(400, 300);
        mFrame();
    }
    void TearDown() override
    {
        // Emptied before the fixture's teardown, which removes the UI the base controls live in.
        fModals.mClearQueue();
        tButtonTest::TearDown();
    }
    // Buttons are added before queueing because they are wired when the layout loads; they get no
    // labels or tool tips.
    tModalDialog* mQueueDialog(const char* file, tClosed* closed,
                               std::vector<const char*> buttons = {"Ok", "Cancel"})
    {
        auto* dialog =
            new tModalDialog(fLayout, DialogPath(file), &RecordClose, closed, nullptr, nullptr);
        for (const char* name : buttons)
            dialog->mAddCloseButton(tString(name), tString(), tString());
        fModals.mAddToQueue(dialog);
        // One frame lays the dialog out so clicks land on its buttons.
        mFrame();
        return dialog;
    }
    tUIControl* mFind(const char* name) { return tUIManager::mFindControlByName(name); }

    tModalManager fModals;
};

TEST_F(tModalTest, TheQueueShowsOneModalAtATimeFirstInFirstOut)
{
    auto* first = new tProbeModal(fLayout, "first");
    auto* second = new tProbeModal(fLayout, "second");
    fModals.mAddToQueue(first);
    fModals.mAddToQueue(second);
    // A null is ignored: the count stays at 2.
    fModals.mAddToQueue(nullptr);
    // The second is created at once but not activated while the first is at the front.
    EXPECT_EQ(gLog(),
              (std::vector<std::string>{"first created", "first activated", "second created"}));
    EXPECT_EQ(fModals.mModalsInQueue(), 2u);
    EXPECT_EQ(fModals.mGetActiveModal(), first);
    EXPECT_EQ(first->mGetBaseControl()->mGetParent(), fLayout);
    EXPECT_EQ(first->mGetBaseControl()->mGetVisibility(), kVisibilityVisible);
    EXPECT_TRUE(first->mGetBaseControl()->mGetOwnEnabled());
    // Built but not shown.
    EXPECT_EQ(second->mGetBaseControl()->mGetParent(), nullptr);
    EXPECT_EQ(second->mGetBaseControl()->mGetVisibility(), kVisibilityHidden);
    EXPECT_FALSE(second->mGetBaseControl()->mGetOwnEnabled());

    // No done flag is set, so an update keeps both.
    fModals.mUpdate(0.1); // nothing is done yet
    EXPECT_EQ(fModals.mModalsInQueue(), 2u);

    gLog().clear();
    // The flag alone removes nothing; removal waits for the next update.
    first->mSetIsDone(true);
    fModals.mUpdate(0.2);
    EXPECT_EQ(gLog(),
              (std::vector<std::string>{"first destroyed", "first deleted", "second activated"}));
    EXPECT_EQ(fModals.mGetActiveModal(), second);
    EXPECT_EQ(second->mGetBaseControl()->mGetParent(), fLayout);
    // Only the second's base control is left in the panel.
    EXPECT_EQ(fLayout->mGetControlCount(), 1u);
}

TEST_F(tModalTest, ClearingTheQueueDeletesEveryModalWithoutShowingTheOthers)
{
    fModals.mAddToQueue(new tProbeModal(fLayout, "a"));
    fModals.mAddToQueue(new tProbeModal(fLayout, "b"));
    // No base control; its destroy step still runs and is logged.
    fModals.mAddToQueue(new tProbeModal(fLayout, "c", false));
    gLog().clear();
    fModals.mClearQueue();
    // No "activated" entry: b and c are destroyed without ever being shown.
    EXPECT_EQ(gLog(), (std::vector<std::string>{"a destroyed", "a deleted", "b destroyed",
                                                "b deleted", "c destroyed", "c deleted"}));
    EXPECT_FALSE(fModals.mHasActiveModal());
    EXPECT_EQ(fModals.mGetActiveModal(), nullptr);
    EXPECT_EQ(fLayout->mGetControlCount(), 0u);
    // Called on an empty queue it does nothing.
    fModals.mRemoveActiveModal(); // an empty queue: nothing
}

TEST_F(tModalTest, ACloseButtonClosesAndACallbackMayQueueTheNextDialog)
{
    tClosed closed;
    closed.fQueueAnother = &fModals;
    closed.fParent = fLayout;
    tModalDialog* dialog = mQueueDialog("two-buttons.xml", &closed);
    tUIControl* field = dialog->mGetBaseControl();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->mIsTopMost());

    // A click on the "Cancel" button of the two-button layout.
    fInput.mClick(100 + 100 + 5, 50 + 10 + 5); // "Cancel"
    mFrame();
    EXPECT_EQ(closed.fCount, 1);
    EXPECT_EQ(closed.fName, "Cancel");
    EXPECT_TRUE(dialog->mIsDone());
    // Still shown until the queue's next update; the new one waits.
    EXPECT_EQ(field->mGetParent(), fLayout);
    // The probe queued from the close callback is created at once and waits behind the closed
    // dialog.
    EXPECT_EQ(fModals.mModalsInQueue(), 2u);
    EXPECT_EQ(gLog(), (std::vector<std::string>{"next created"}));

    // This update removes the closed dialog and activates the waiting probe.
    fModals.mUpdate(1.0);
    EXPECT_EQ(gLog(), (std::vector<std::string>{"next created", "next activated"}));
    EXPECT_EQ(fModals.mModalsInQueue(), 1u);
}

TEST_F(tModalTest, TheForceFieldEndsLeftClicksAndLetsRightClicksThrough)
{
    // A button behind the dialog, placed where the force field covers it.
    auto* behind = new tButton();
    mAdd(behind, 10, 250, 64, 32);
    tEventCounter clicks;
    behind->fClickEvent.mAddHandler<tEventCounter>(&clicks, &tEventCounter::mOnEvent);
    tClosed closed;
    mQueueDialog("two-buttons.xml", &closed);

    // What bubbles past the force field reaches the panel it is shown in.
    tMouseCounter reached;
    fLayout->fMouseLeftButtonDownEvent.mAddHandler<tMouseCounter>(&reached,
                                                                  &tMouseCounter::mOnEvent);
    fLayout->fMouseLeftButtonUpEvent.mAddHandler<tMouseCounter>(&reached, &tMouseCounter::mOnEvent);
    fLayout->fMouseRightButtonDownEvent.mAddHandler<tMouseCounter>(&reached,
                                                                   &tMouseCounter::mOnEvent);

    // A left click over the button behind: neither that button, nor the dialog's close handling,
    // nor the panel sees it.
    fInput.mClick(20, 260);
    mFrame();
    EXPECT_EQ(clicks.fCount, 0);
    EXPECT_EQ(closed.fCount, 0);
    EXPECT_EQ(reached.fCount, 0);

    // A right click is not handled by the force field and bubbles on to the panel.
    fInput.mMouse(kMouseRightButtonDown, 20, 260);
    mFrame();
    EXPECT_EQ(reached.fCount, 1);
}

TEST_F(tModalTest, EscapeClosesWithItsButtonOnlyWhenAllowed)
{
    struct tCase
    {
        const char* fWhat;
        bool fAllow;
        unsigned long fIndex;
        bool fTyped; // a typed character of the same value
        int fCloses;
        const char* fName;
    };
    // Four cases: allowed with index 1 closes with "Cancel"; not allowed, swallowed; a typed
    // character is no Escape; index 7, past two buttons, closes with an empty name.
    const tCase cases[] = {
        {"allowed, index 1", true, 1, false, 1, "Cancel"},
        {"not allowed: swallowed", false, 1, false, 0, ""},
        {"a typed character is no Escape", true, 1, true, 0, ""},
        {"an index out of range: an empty name", true, 7, false, 1, ""},
    };
    for (const tCase& c : cases)
    {
        tClosed closed;
        tModalDialog* dialog = mQueueDialog("two-buttons.xml", &closed);
        EXPECT_FALSE(dialog->mGetAllowEscapeKey()) << "off until asked for";
        dialog->mSetAllowEscapeKey(c.fAllow);
        dialog->mSetEscapeCloseIndex(c.fIndex);
        // Focus sits inside the dialog, so the key passes through the dialog's tree before the
        // root handles it.
        tUIManager::mSetFocus(mFind("Ok"));
        tKeyEvent* key =
            c.fTyped ? fInput.mTypeCharacter(kEngineKeyEscape) : fInput.mKeyDown(kEngineKeyEscape);
        mFrame();
        // Handled in every case, whether or not the dialog closed.
        EXPECT_TRUE(key->fHandled) << c.fWhat;
        EXPECT_EQ(closed.fCount, c.fCloses) << c.fWhat;
        EXPECT_EQ(closed.fName, c.fName) << c.fWhat;
        tUIManager::mSetFocus(nullptr);
        // Cleared so each case starts with a fresh dialog.
        fModals.mClearQueue();
    }
}

TEST_F(tModalTest, CloseButtonsGetTheirLabelsAndToolTipsAndWrongNamesAreSkipped)
{
    tClosed closed;
    auto* dialog = new tModalDialog(fLayout, DialogPath("two-buttons.xml"), &RecordClose, &closed,
                                    nullptr, nullptr);
    // One wired button with label and tool tip; "Caption" is not a button, "Nowhere" is not found
    // and the empty name is skipped, yet all four count.
    dialog->mAddCloseButton(tString("Ok"), tString("Fine"), tString("Closes it"));
    dialog->mAddCloseButton(tString("Caption"), tString("not a button"), tString());
    dialog->mAddCloseButton(tString("Nowhere"), tString("x"), tString());
    dialog->mAddCloseButton(tString(), tString("y"), tString());
    EXPECT_EQ(dialog->mGetCloseButtonCount(), 4u);
    // Index 4 is past the end, so the name is empty.
    EXPECT_STREQ(dialog->mGetCloseButtonNameAt(4).mCharStr(), "");
    fModals.mAddToQueue(dialog);
    mFrame();

    auto* ok = dynamic_cast<tButton*>(mFind("Ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_STREQ(ok->mGetLabel().mCharStr(), "Fine");
    tString tip;
    ok->mGetToolTipText(tip);
    EXPECT_STREQ(tip.mCharStr(), "Closes it");
    auto* cancel = dynamic_cast<tButton*>(mFind("Cancel"));
    // "Cancel" is in the layout but was never registered, so clicking it does not close.
    fInput.mClick(205, 65); // "Cancel" is not a close button of this dialog
    mFrame();
    EXPECT_EQ(closed.fCount, 0);
    ASSERT_NE(cancel, nullptr);
    // A click on "Ok", the only wired button.
    fInput.mClick(110, 65);
    mFrame();
    EXPECT_EQ(closed.fCount, 1);
    EXPECT_EQ(closed.fName, "Ok");
}

TEST_F(tModalTest, ASubclassMayRefuseTheCloseAndTheClickIsStillHandled)
{
    tClosed closed;
    auto* dialog = new tRefusingDialog(fLayout, DialogPath("two-buttons.xml"), &RecordClose,
                                       &closed, nullptr, nullptr);
    dialog->mAddCloseButton(tString("Ok"), tString(), tString());
    fModals.mAddToQueue(dialog);
    mFrame();
    // mOnClose is called directly, with a null sender in the args.
    tUINotifyEventArgs args(nullptr, eKeyModifiers(0));
    dialog->mOnClose(tString("Ok"), &args);
    EXPECT_TRUE(args.mIsHandled());
    EXPECT_FALSE(dialog->mIsDone());
    EXPECT_EQ(closed.fCount, 0);
}

TEST_F(tModalTest, TheVeilIsWhiteAtHalfAlphaOnlyWhereTheLayoutSetsNoColour)
{
    struct tCase
    {
        const char* fFile;
        const char* fColor;
    };
    // The first has no colour and gets the veil; the second's fully transparent colour counts as
    // set and stays.
    const tCase cases[] = {
        {"two-buttons.xml", "255,255,255,128"},
        {"transparent-root.xml", "0,0,0,0"},
        {"red-root.xml", "255,0,0,128"}, // a colour of the layout, kept
        {"skinned-root.xml", "0,255,0,255"},
    };
    // Added to the screen's default theme; the dialog applies skins from that screen before the
    // colour check, so a root the skin matches keeps its opaque green.
    auto* skin = new tUISkin(tString("DockLayout"));
    skin->mAddProperty(new tSkinProperty(tString("Color"), tString("#00FF00FF")));
    ASSERT_TRUE(fScreen->mAddSkinToDefaultTheme(skin));
    for (const tCase& c : cases)
    {
        tClosed closed;
        tModalDialog* dialog = mQueueDialog(c.fFile, &closed);
        ASSERT_NE(dialog->mGetBaseControl(), nullptr) << c.fFile;
        EXPECT_EQ(ColorText(dialog->mGetBaseControl()->mGetColor()), c.fColor) << c.fFile;
        fModals.mClearQueue();
    }
}

TEST_F(tModalTest, ALayoutThatFailsToLoadShowsNothingAndEndsOnlyWhenDone)
{
    tClosed closed;
    int activations = 0;
    auto* dialog = new tModalDialog(fLayout, DialogPath("missing.xml"), &RecordClose, &closed,
                                    &CountActivation, &activations);
    dialog->mAddCloseButton(tString("Ok"), tString(), tString());
    dialog->mSetAllowEscapeKey(true);
    fModals.mAddToQueue(dialog);
    // No base control, yet the dialog is still activated: its callback ran once.
    EXPECT_EQ(dialog->mGetBaseControl(), nullptr);
    EXPECT_EQ(activations, 1);
    ASSERT_EQ(dialog->mGetLayoutErrorLog().size(), 1u);
    const std::string line = dialog->mGetLayoutErrorLog()[0].mCharStr();
    // rfind with position 0 returns 0 only when the line starts with the text.
    EXPECT_EQ(line.rfind("unable to load xml file: '", 0), 0u) << line;
    EXPECT_NE(line.find("missing.xml'"), std::string::npos) << line;
    // Nothing was added to the panel.
    EXPECT_EQ(fLayout->mGetControlCount(), 0u);

    // With no force field nothing catches Escape, so it does not close even though allowed.
    fInput.mKeyDown(kEngineKeyEscape);
    mFrame();
    // Not done, so it stays the active modal.
    fModals.mUpdate(1.0);
    EXPECT_EQ(fModals.mGetActiveModal(), dialog);
    dialog->mSetIsDone(true);
    // The done flag alone removes it; the close callback was never called.
    fModals.mUpdate(2.0);
    EXPECT_FALSE(fModals.mHasActiveModal());
    EXPECT_EQ(closed.fCount, 0);
}
