// The message box from fixture layouts (tests/data/dialogs): labelled buttons
// shown and wired, the message given the panel's inner width, and layouts
// that lack a part.

#include "UserInterface/TestKit/tButtonTestFixture.h"

#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"
#include "UserInterface/Text/tUIWrappedText.h"

#include <string>

namespace
{

// Every fixture layout lives under the test data's dialogs folder.
tString DialogPath(const char* name)
{
    return tString((std::string(OSTREL_TEST_DATA_DIR) + "/dialogs/" + name).c_str());
}

// Overwrites the string that data points to with the name of the button that closed the dialog.
void RecordName(tModalDialog*, const tString& name, void* data)
{
    *static_cast<std::string*>(data) = name.mCharStr();
}

} // namespace

class tMessageDialogTest : public tButtonTest
{
protected:
    void SetUp() override
    {
        tButtonTest::SetUp();
        // One frame after sizing, so the panel is laid out before any dialog is queued.
        fLayout->mSetSize(400, 300);
        mFrame();
    }
    void TearDown() override
    {
        // The queue is emptied while the fixture's UI still exists, since each base control is
        // deleted from the layout.
        fModals.mClearQueue();
        tButtonTest::TearDown();
    }
    tMessageDialog* mShow(const char* file, const char* message, const tString* label0,
                          const tString* label1, const tString* label2)
    {
        // Label pointers may be null or point at an empty string; the close callback writes into
        // fClosedWith, and the three names are the buttons' names in the layout.
        auto* dialog =
            new tMessageDialog(fLayout, DialogPath(file), tString(message), label0, label1, label2,
                               &RecordName, &fClosedWith, nullptr, nullptr, tString("Button0"),
                               tString("Button1"), tString("Button2"));
        fModals.mAddToQueue(dialog);
        // One frame lets layout run, so widths and wrapping are measured before the checks.
        mFrame();
        return dialog;
    }
    template <class T>
    T* mFind(const char* name)
    {
        return dynamic_cast<T*>(tUIManager::mFindControlByName(name));
    }

    tModalManager fModals;
    std::string fClosedWith;
};

TEST_F(tMessageDialogTest, LabelledButtonsShowAndTheMessageWrapsInsideThePanel)
{
    const tString yes("Yes");
    const tString no("No");
    const std::string text = "Do you really want to quit now? Unsaved reading positions are kept.";
    tMessageDialog* dialog = mShow("message.xml", text.c_str(), &yes, &no, nullptr);
    // Three names are registered even though only two labels are given; the count is of names.
    EXPECT_EQ(dialog->mGetCloseButtonCount(), 3u);

    auto* button0 = mFind<tButton>("Button0");
    auto* button1 = mFind<tButton>("Button1");
    auto* button2 = mFind<tButton>("Button2");
    ASSERT_TRUE(button0 && button1 && button2);
    EXPECT_EQ(button0->mGetVisibility(), kVisibilityVisible);
    EXPECT_STREQ(button0->mGetLabel().mCharStr(), "Yes");
    EXPECT_EQ(button1->mGetVisibility(), kVisibilityVisible);
    EXPECT_STREQ(button1->mGetLabel().mCharStr(), "No");
    EXPECT_EQ(button2->mGetVisibility(), kVisibilityHidden); // the layout's

    auto* message = mFind<tRichText>("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->mGetWidth(), 280u); // 300 less padding 10 on each side
    EXPECT_STREQ(message->mGetText().mCharStr(), text.c_str());
    // Wrapped by the panel's inner width, not the message's own length.
    EXPECT_GT(message->mGetWrappedText()->mGetWrappedLines(), 1);
    EXPECT_LE(message->mGetWrappedText()->mGetWrappedWidth(), 280);

    // A real click through the input on Button1, checking the name that reaches the close
    // callback.
    fInput.mClick(50 + 10 + 90 + 5, 40 + 10 + 150 + 5); // "Button1"
    mFrame();
    EXPECT_EQ(fClosedWith, "Button1");
    EXPECT_TRUE(dialog->mIsDone());
}

// The first labelled button takes the keyboard focus when the dialog comes:
// Return answers with it.
TEST_F(tMessageDialogTest, TheFirstLabelledButtonAnswersReturn)
{
    const tString ok("OK");
    const tString none;
    // Null and empty labels mix here: in both cases focus goes to the first button whose label is
    // neither null nor empty.
    const struct
    {
        const tString* fLabels[3];
        const char* fAnswer;
    } cases[] = {
        {{&ok, &none, nullptr}, "Button0"},
        {{&none, &ok, &none}, "Button1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fAnswer);
        // Reset so a stale name from the previous case cannot pass.
        fClosedWith.clear();
        tMessageDialog* dialog =
            mShow("message.xml", "notice", c.fLabels[0], c.fLabels[1], c.fLabels[2]);
        EXPECT_TRUE(tUIManager::mHasFocus(mFind<tButton>(c.fAnswer)));
        fInput.mPressKey(kEngineKeyReturn);
        mFrame();
        EXPECT_EQ(fClosedWith, c.fAnswer);
        EXPECT_TRUE(dialog->mIsDone());
        // Cleared so the next case's dialog is the only one in the tree and the names found belong
        // to it.
        fModals.mClearQueue();
        mFrame();
    }
}

TEST_F(tMessageDialogTest, ANewMessageAfterTheLayoutIsMadeChangesOnlyTheStoredText)
{
    const tString ok("OK");
    tMessageDialog* dialog = mShow("message.xml", "first", &ok, nullptr, nullptr);
    // Set after the layout was filled: the stored text changes, the control keeps "first".
    dialog->mSetMessage(tString("second"));
    EXPECT_STREQ(dialog->mGetMessage().mCharStr(), "second");
    EXPECT_STREQ(mFind<tRichText>("Message")->mGetText().mCharStr(), "first");
}

TEST_F(tMessageDialogTest, LayoutsLackingAPartStillWireTheButtons)
{
    struct tCase
    {
        const char* fFile;
        const char* fMessageText; // what "Message" holds afterwards
        long fMessageWidth;       // -1: not a rich text
        long fLines;
    };
    // A plain label keeps its layout text and is not a rich text; a width of 100 with no text
    // gives no lines; a width of 0 keeps the text on one unwrapped line.
    const tCase cases[] = {
        {"message-label.xml", "layout text", -1, 0},
        {"message-no-dialog.xml", "", 100, 0},
        {"message-narrow.xml", "the message", 0, 1}, // no width: not wrapped
    };
    for (const tCase& c : cases)
    {
        const tString ok("OK");
        fClosedWith.clear();
        tMessageDialog* dialog = mShow(c.fFile, "the message", &ok, nullptr, nullptr);
        ASSERT_NE(dialog->mGetBaseControl(), nullptr) << c.fFile;
        auto* label = mFind<tLabelBase>("Message");
        ASSERT_NE(label, nullptr) << c.fFile;
        EXPECT_STREQ(label->mGetText().mCharStr(), c.fMessageText) << c.fFile;
        if (auto* rich = dynamic_cast<tRichText*>(label))
        {
            EXPECT_EQ(long(rich->mGetWidth()), c.fMessageWidth) << c.fFile;
            EXPECT_EQ(rich->mGetWrappedText()->mGetWrappedLines(), c.fLines) << c.fFile;
        }
        else
            EXPECT_EQ(c.fMessageWidth, -1) << c.fFile;
        // Button0 may be absent from some layouts; when present, its click handler is called
        // directly rather than through the input.
        if (auto* button0 = mFind<tButton>("Button0"))
        {
            EXPECT_EQ(button0->mGetVisibility(), kVisibilityVisible) << c.fFile;
            tUINotifyEventArgs args(button0, eKeyModifiers(0));
            button0->mOnClick(&args);
            EXPECT_EQ(fClosedWith, "Button0") << c.fFile;
        }
        // Emptied at the end of each case so the next layout is loaded alone.
        fModals.mClearQueue();
    }
}

TEST_F(tMessageDialogTest, TheFirstConstructorAddsNoButtons)
{
    // This constructor takes no labels and no button names, so no close buttons are registered.
    auto* dialog = new tMessageDialog(fLayout, DialogPath("message.xml"), tString("hello"),
                                      &RecordName, &fClosedWith, nullptr, nullptr);
    EXPECT_EQ(dialog->mGetCloseButtonCount(), 0u);
    fModals.mAddToQueue(dialog);
    mFrame();
    EXPECT_STREQ(mFind<tRichText>("Message")->mGetText().mCharStr(), "hello");
    // With no close button registered, Button0 keeps the layout's hidden state.
    EXPECT_EQ(mFind<tButton>("Button0")->mGetVisibility(), kVisibilityHidden);
}
