// The log-in as the main loop drives it: the shell world of the spine's tests,
// the application's own log-in and busy layouts and string table, the local
// store servers, and a credential store in memory.

#include "tShellFixture.h"

#include "Source/Spine/tBusyModal.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tCreateAccountModal.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tKvdLogin.h"
#include "Source/Store/tStoreRequest.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"
#include "support/tMemoryCredentialStore.h"
#include "support/tStoreWebFixture.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

using StoreWeb::Servers;
using StoreWeb::Users;

namespace
{

// Reads the whole file without newline translation. When the file cannot be opened the stream
// reads nothing, so the result is an empty string rather than an error.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text as the preference and string files hold it: UTF-16, little endian.
std::string UTF16(const std::string& ascii)
{
    // Each ASCII byte is followed by a zero byte, so "ab" becomes 'a',0,'b',0. No byte order mark
    // is added, so the result can be searched for inside a file's raw bytes with find. Bytes
    // outside ASCII would come out wrong.
    std::string bytes;
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// Looks the id up in the loop's string table, the one SetUp copies from the application's
// Data/Strings.txt. Expectations built this way therefore follow that table rather than fixed
// text.
std::string Text(const char* id)
{
    return gStr(tMainGameLoop::mGetText(tString(id)));
}

// Each test starts with the account "reader"/"Secret99" on the local user server, the shipped
// log-in, busy and account layouts, and kept passwords held in fCredentials, which the test can
// seed and read.
class tLoginDialogTest : public tShellTest
{
protected:
    void SetUp() override
    {
        tShellTest::SetUp();
        // An ASSERT in SetUp ends the test before any step that would need the servers.
        ASSERT_TRUE(Servers().fRunning) << "the local store servers did not start";
        // Clearing the server's state makes request counts such as mRequestCount start from zero
        // in every test.
        Users().mClearState();
        Users().mAddAccount("reader", "Secret99");
        // The dialog under test uses the application's own layout files, copied into the test
        // world's skin folder.
        for (const char* layout : {"LoginDialog.xml", "BusyModal.xml", "CreateAccountModal.xml"})
            mWrite(std::string("Skins/Midnight/UIXML/") + layout,
                   FileBytes(std::string(APP_FOLDER_SOURCE) + "/Skins/Midnight/UIXML/" + layout));
        mWrite("Data/Strings.txt", FileBytes(std::string(APP_FOLDER_SOURCE) + "/Data/Strings.txt"));
        mWriteSettings(Users().mAddress());
        // Every credential store the log-in makes works over fCredentials, so remembered passwords
        // can be put in beforehand and inspected afterwards.
        tCredentialStore::mSetMaker(tMemoryCredentialStore::mMakerOver(fCredentials));
        // Blank account fields, so the dialog does not start with another test's name or password.
        mAccount().mSetUserName(tString());
        mAccount().mSetPassword(tString());
        gKvdGlobals.fShowCheckoutAfterLogin = false;
    }
    // The maker, the account fields and the checkout flag are global and outlive the fixture, so
    // each is reset here as in SetUp.
    void TearDown() override
    {
        tShellTest::TearDown();
        tCredentialStore::mSetMaker({});
        mAccount().mSetUserName(tString());
        mAccount().mSetPassword(tString());
        gKvdGlobals.fShowCheckoutAfterLogin = false;
    }

    // Settings.ini is written as UTF-16 lines naming the user web server, a log-in end poll of
    // 0.001 and the connect deadline. The deadline defaults to "20"; the shut-down test passes
    // "600".
    void mWriteSettings(const std::string& users, const std::string& deadline = "20")
    {
        mWrite("Settings.ini", gUTF16File({"KvdUsrWebSvr=" + users, "LoginEndPoll=0.001",
                                           "LoginConnectDeadline=" + deadline}));
    }

    static tKVDAccount& mAccount() { return *gKvdGlobals.mGetAccount(); }
    tKvdLogin& mLogin() { return *mLoop().mGetLogin(); }

    // The user "keeper" remembered with the box ticked or not, the account's
    // own fields beside, and the store asked for.
    void mOpenWithRememberedUser(bool ticked)
    {
        // With the box ticked, the remembered name "keeper" and its kept password are offered. The
        // account's own fields are set after mStartUI to values that differ from keeper's, so the
        // expected texts show which source filled the dialog.
        mWriteUserPrefs({std::string("RememberUserOnLogin=") + (ticked ? "1" : "0"),
                         "LastValidUsername=keeper"});
        fCredentials->mSetItem("keeper", "Kept1234");
        mStartUI();
        mAccount().mSetUserName(tString("acct"));
        mAccount().mSetPassword(tString("AcctPass1"));
        mOpenStore();
    }
    // The store asked for: the log-in starts, and its dialog comes with the
    // next frame once the remembered password's lookup has answered.
    void mOpenStore(bool lookupAnswers = true)
    {
        // These ASSERTs end only this helper, not the calling test. That is why callers check
        // mLoginDialog() themselves afterwards.
        ASSERT_TRUE(mLoop().mChangeScreens(tMainGameLoop::kStoreScreen));
        ASSERT_TRUE(mLoop().mIsLoginRequested());
        if (lookupAnswers)
        {
            // Skipped when lookupAnswers is false, for the store that never answers; there the
            // caller ticks on its own.
            ASSERT_TRUE(mLogin().mGetCredentials().mWaitForIdle(20));
        }
        mTick();
    }
    // The active modal when it is the log-in dialog, else null.
    tMessageDialog* mLoginDialog() const
    {
        // Null when no modal is active, when the active one is not a message dialog, when it is
        // done, or when it uses another layout. So the busy dialog, the account dialog and the
        // quit dialog all give null.
        auto* dialog = dynamic_cast<tMessageDialog*>(gModalManager->mGetActiveModal());
        return dialog != nullptr && !dialog->mIsDone() &&
                       tString::mStrCmp(dialog->mGetLayoutFile(), tKvdLogin::kLoginDialogXMLFile) ==
                           0
                   ? dialog
                   : nullptr;
    }
    template <class T>
    T* mControl(const char* name) const
    {
        // Searches by name through the UI manager. A missing name or a control of another type
        // gives null.
        return dynamic_cast<T*>(tUIManager::mFindControlByName(tString(name)));
    }
    std::string mFieldText(const char* name) const
    {
        auto* field = mControl<tEditText>(name);
        return field != nullptr ? gStr(field->mGetTextAsString()) : "<none>";
    }
    void mType(const char* field, const std::string& text)
    {
        auto* edit = mControl<tEditText>(field);
        // A missing field ends this helper before the null pointer would be used.
        ASSERT_NE(edit, nullptr) << field;
        edit->mSetTextAsString(StoreWeb::Text(text));
    }
    // The message the dialog shows; "<hidden>" while it shows none.
    std::string mMessage() const
    {
        auto* message = mControl<tRichText>("Message");
        if (message == nullptr)
            return "<none>";
        return message->mGetVisibility() == kVisibilityVisible ? gStr(message->mGetText())
                                                               : "<hidden>";
    }
    // Frames until the attempt under way has ended and its answer is shown.
    void mFinishAttempt()
    {
        // The workers are waited for first, because the answer comes from a worker. The three
        // frames after that are what the tests rely on for the answer to reach the dialog.
        ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        for (int i = 0; i < 3; ++i)
            mTick();
    }
    // The account dialog the log-in's button opened, closed with its button.
    void mCloseTheAccountDialog()
    {
        // One frame lets the account dialog take over from the log-in dialog. Two frames after its
        // close button bring the log-in dialog back.
        mTick();
        ASSERT_NE(dynamic_cast<tCreateAccountModal*>(gModalManager->mGetActiveModal()), nullptr);
        EXPECT_EQ(mLoginDialog(), nullptr);
        mClick("CreateAccount_CloseButton");
        mTick();
        mTick();
    }
    void mLogIn(const std::string& user, const std::string& password)
    {
        ASSERT_NE(mLoginDialog(), nullptr);
        mType("Username", user);
        mType("Password", password);
        // Button2 is the log-in button; the first test checks its label against
        // Dialog_LoginButton.
        mClick("Button2");
        mFinishAttempt();
    }

    // Shared, so the maker installed in SetUp and the test body see the same contents.
    std::shared_ptr<tMemoryCredentialStore::tContents> fCredentials =
        std::make_shared<tMemoryCredentialStore::tContents>();
};

} // namespace

TEST_F(tLoginDialogTest, ABlankFieldSendsNothingAndSaysWhich)
{
    mStartUI();
    mOpenStore();
    ASSERT_NE(mLoginDialog(), nullptr);
    // Before any attempt the message is not shown at all.
    EXPECT_EQ(mMessage(), "<hidden>");
    EXPECT_EQ(gStr(mControl<tButtonBase>("Button0")->mGetLabel()), Text("Dialog_CancelButton"));
    EXPECT_EQ(gStr(mControl<tButtonBase>("Button2")->mGetLabel()), Text("Dialog_LoginButton"));
    const struct
    {
        const char* fUser;
        const char* fPassword;
        const char* fKey;
    } cases[] = {
        {"", "", "LoginError_BothBlank"},
        {"reader", "", "LoginError_PasswordBlank"},
        {"", "Secret99", "LoginError_UsernameBlank"},
    };
    // Both fields are typed in every case, so text from the case before does not carry over.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fKey);
        ASSERT_NE(mLoginDialog(), nullptr);
        mType("Username", c.fUser);
        mType("Password", c.fPassword);
        mClick("Button2");
        // Two frames are enough for the check to show its message, because no request is sent.
        mTick();
        mTick();
        ASSERT_NE(mLoginDialog(), nullptr);
        EXPECT_EQ(mMessage(), Text(c.fKey));
        EXPECT_FALSE(mLogin().mIsThreadRunning());
    }
    // Zero log-in requests across all three cases: a blank field stops the attempt before anything
    // reaches the server.
    EXPECT_EQ(Users().mRequestCount("/kvd/UserLogin.cgi"), 0u);
}

TEST_F(tLoginDialogTest, CancelGoesBackAndForgetsTheCheckoutRequest)
{
    mStartUI();
    // The screen before the store was asked for, which cancelling must return to.
    const long before = mLoop().mGetCurrentScreenId();
    gKvdGlobals.fShowCheckoutAfterLogin = true;
    mOpenStore();
    ASSERT_NE(mLoginDialog(), nullptr);
    // Flag, request and screen are already reset right after the click. The dialog itself is only
    // gone after the three frames that follow.
    mClick("Button0");
    EXPECT_FALSE(gKvdGlobals.fShowCheckoutAfterLogin);
    EXPECT_FALSE(mLoop().mIsLoginRequested());
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), before);
    for (int i = 0; i < 3; ++i)
        mTick();
    EXPECT_FALSE(gModalManager->mHasActiveModal());
}

TEST_F(tLoginDialogTest, TheBusyDialogShowsEachNumberedTextAndTheAbortTexts)
{
    // The slow address keeps each log-in request waiting, so the busy dialog stays up long enough
    // to inspect.
    mWriteSettings(Users().mAddress("slow-30000"));
    mStartUI();
    mAccount().mSetUserName(tString("reader"));
    mAccount().mSetPassword(tString("Secret99"));
    // Twelve texts, then only the first.
    for (const int count : {12, 1})
    {
        SCOPED_TRACE(count);
        std::vector<std::string> lines{"Dialog_CancelButton=Cancel", "Dialog_LoginButton=Log In",
                                       "LoginAbort_Text0=Stopping", "LoginAbort_Text1=Stopping."};
        for (int i = 0; i < count; ++i)
            lines.push_back("Login_Text" + std::to_string(i) + "=Text " + std::to_string(i));
        mWrite("Strings.txt", gUTF16File(lines));
        // Clearing before loading keeps the twelve Login_Text entries of the first pass out of the
        // second pass, which has only one.
        gStringManager.mClearStrings();
        ASSERT_TRUE(gStringManager.mLoadStrings(tString(mPath("Strings.txt").c_str())));

        mOpenStore();
        ASSERT_NE(mLoginDialog(), nullptr);
        // Nothing was remembered, so the account's fields fill the dialog.
        EXPECT_EQ(mFieldText("Username"), "reader");
        EXPECT_EQ(mFieldText("Password"), "Secret99");
        mClick("Button2");
        tBusyModal* busy = mLogin().mGetBusyDialog();
        ASSERT_NE(busy, nullptr);
        ASSERT_EQ(busy->mGetTexts().size(), size_t(count));
        EXPECT_EQ(gStr(busy->mGetTexts().back()), "Text " + std::to_string(count - 1));
        // Server counts are not cleared between passes, so the second pass waits for a total of 2
        // requests rather than 1.
        ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", count == 12 ? 1 : 2,
                                             std::chrono::seconds(20)));
        mTick();
        // While the request waits, the busy dialog is the active modal.
        ASSERT_EQ(gModalManager->mGetActiveModal(), busy);

        // Its abort button: the abort texts, the button disabled, the dialog kept.
        mClick("AbortButton");
        ASSERT_EQ(mLogin().mGetBusyDialog(), busy);
        // The numbered texts are replaced by the two abort texts; index 1 is "Stopping.".
        ASSERT_EQ(busy->mGetTexts().size(), 2u);
        EXPECT_EQ(gStr(busy->mGetTexts()[1]), "Stopping.");
        EXPECT_FALSE(mControl<tButtonBase>("AbortButton")->mIsEnabled());
        mFinishAttempt();
        EXPECT_EQ(mLogin().mGetBusyDialog(), nullptr);
        ASSERT_NE(mLoginDialog(), nullptr);
        // The test's string table has no LoginError_ABORTED entry, so the message is expected to
        // be the id itself.
        EXPECT_EQ(mMessage(), "LoginError_ABORTED");
        // Cancelling and one frame close the dialog, so the next pass opens the store afresh.
        mClick("Button0");
        mTick();
    }
}

TEST_F(tLoginDialogTest, TheFieldsComeFromTheRememberedUserOnlyWhileAskedAndFirst)
{
    mOpenWithRememberedUser(true);
    ASSERT_NE(mLoginDialog(), nullptr);
    EXPECT_EQ(mFieldText("Username"), "keeper");
    EXPECT_EQ(mFieldText("Password"), "Kept1234");
    EXPECT_TRUE(mControl<tCheckBox>("LoginCheckbox")->mIsChecked());
    // The name field takes the focus when the dialog opens. The keyboard test's tab order starts
    // from there.
    EXPECT_TRUE(mControl<tEditText>("Username")->mHasFocus());

    // Closed as it was, for the account dialog: still the first attempt, and
    // the log-in is back once that has gone.
    mClick("Login_CreateAccountButton");
    mCloseTheAccountDialog();
    ASSERT_NE(mLoginDialog(), nullptr);
    // Closing with the fields as they were keeps the first attempt, so the kept password is still
    // shown.
    EXPECT_TRUE(mLogin().mIsFirstLoginAttempt());
    EXPECT_EQ(mFieldText("Password"), "Kept1234");

    // Closed with another name: the account's fields from then on.
    mType("Username", "someone");
    mClick("Login_CreateAccountButton");
    mCloseTheAccountDialog();
    ASSERT_NE(mLoginDialog(), nullptr);
    // A changed name ends the first attempt. From then on the fields come from the account
    // ("acct"), no longer from the remembered user.
    EXPECT_FALSE(mLogin().mIsFirstLoginAttempt());
    EXPECT_EQ(mFieldText("Username"), "acct");
    EXPECT_EQ(mFieldText("Password"), "AcctPass1");

    // The preference follows the box.
    mClick("LoginCheckbox");
    // Each read uses the default opposite to the expected value, so a preference that was never
    // stored fails the check.
    EXPECT_FALSE(gUserPrefs->mGetPrefsITruth(tString("RememberUserOnLogin"), true));
    mClick("LoginCheckbox");
    EXPECT_TRUE(gUserPrefs->mGetPrefsITruth(tString("RememberUserOnLogin"), false));
}

TEST_F(tLoginDialogTest, WithoutTheBoxTheAccountFillsTheFields)
{
    mOpenWithRememberedUser(false);
    ASSERT_NE(mLoginDialog(), nullptr);
    EXPECT_EQ(mFieldText("Username"), "acct");
    EXPECT_EQ(mFieldText("Password"), "AcctPass1");
    EXPECT_FALSE(mControl<tCheckBox>("LoginCheckbox")->mIsChecked());
    // Nothing was looked up.
    EXPECT_EQ(fCredentials->mCalls(), 0u);
}

TEST_F(tLoginDialogTest, AStoreThatNeverAnswersIsWaitedForThenPassedBy)
{
    mWriteUserPrefs({"RememberUserOnLogin=1", "LastValidUsername=keeper"});
    fCredentials->mSetItem("keeper", "Kept1234");
    // Lookups are never answered, so the dialog can only appear once the log-in stops waiting.
    fCredentials->mSetAnswering(false);
    mStartUI({}, 10);
    mAccount().mSetPassword(tString("AcctPass1"));
    // Does not wait for the lookup to go idle; the ticks below decide when the dialog appears.
    mOpenStore(false);
    mTick(11.5);
    // No dialog yet at 11.5; it is there by 12.1.
    EXPECT_EQ(mLoginDialog(), nullptr);
    mTick(12.1);
    ASSERT_NE(mLoginDialog(), nullptr);
    EXPECT_EQ(mFieldText("Username"), "keeper");
    // The remembered name is used, but with no answer from the store the password comes from the
    // account.
    EXPECT_EQ(mFieldText("Password"), "AcctPass1");
}

TEST_F(tLoginDialogTest, TheKeyboardLogsInAndLeaves)
{
    mStartUI();
    const long before = mLoop().mGetCurrentScreenId();
    mOpenStore();
    ASSERT_NE(mLoginDialog(), nullptr);
    mType("Username", "reader");
    mType("Password", "Wrong123");
    // Tab goes round the dialog; Return in the password field logs in.
    const char* const order[] = {"Password", "LoginCheckbox", "Login_CreateAccountButton",
                                 "Button0",  "Button2",       "Username",
                                 "Password"};
    // Seven Tab presses, one frame each, go from Username round all the controls back to Password,
    // where Return then logs in.
    for (const char* next : order)
    {
        mPostKey(kEngineKeyTab, kKeyEventDown);
        mTick();
        EXPECT_EQ(gStr(tUIManager::mGetControlWithFocus()->mGetName()), next);
    }
    mPostKey(kEngineKeyReturn, kKeyEventDown);
    mTick();
    ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", 1, std::chrono::seconds(20)));
    mFinishAttempt();
    ASSERT_NE(mLoginDialog(), nullptr);
    EXPECT_EQ(mMessage(), Text("LoginError_INVALID"));
    // After a rejected attempt the password field is emptied.
    EXPECT_EQ(mFieldText("Password"), "");

    // Escape is the cancel button.
    mPostKey(kEngineKeyEscape, kKeyEventDown);
    mTick();
    mTick();
    EXPECT_FALSE(mLoop().mIsLoginRequested());
    EXPECT_EQ(mLoop().mGetCurrentScreenId(), before);
    EXPECT_FALSE(gModalManager->mHasActiveModal());
}

TEST_F(tLoginDialogTest, InQuitModeCancelAsksToQuit)
{
    mStartUI();
    // The log-in screen is made and then dismissed, so that the loop's own frames do not show the
    // dialog; mDisplayLoginDialog(true) then shows it in quit mode.
    mLoop().mCreateLoginScreen();
    // Only this test's frames show the dialog.
    mLoop().mDismissLoginScreen();
    mLogin().mDisplayLoginDialog(true);
    ASSERT_NE(mLoginDialog(), nullptr);
    // In quit mode Button0 carries the quit label instead of cancel.
    EXPECT_EQ(gStr(mControl<tButtonBase>("Button0")->mGetLabel()), Text("Dialog_QuitButton"));
    mClick("Button0");
    mTick();
    // The cancel click replaces the log-in with a message dialog asking whether to quit.
    auto* quit = dynamic_cast<tMessageDialog*>(gModalManager->mGetActiveModal());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(gStr(quit->mGetMessage()), Text("QuitStr"));
}

TEST_F(tLoginDialogTest, ATickedBoxKeepsThePasswordInTheStoreAndOutOfThePreferences)
{
    mWriteUserPrefs({"RememberUserOnLogin=1"});
    mStartUI();
    gKvdGlobals.fShowCheckoutAfterLogin = true;
    mOpenStore();
    mLogIn("reader", "Secret99");
    ASSERT_TRUE(mLoop().mIsLoggedIn());
    EXPECT_FALSE(mLoop().mIsLoginRequested());
    // A successful log-in clears the checkout flag, just as cancelling does.
    EXPECT_FALSE(gKvdGlobals.fShowCheckoutAfterLogin);
    EXPECT_EQ(mLoginDialog(), nullptr);
    // The credential store is read only after its object has gone idle, so all its updates are
    // done first.
    ASSERT_TRUE(mLogin().mGetCredentials().mWaitForIdle(20));
    // Only the password that logged in is kept, under the name that logged in.
    EXPECT_EQ(fCredentials->mItems(), (std::map<std::string, std::string>{{"reader", "Secret99"}}));

    ASSERT_TRUE(gUserPrefs->mSave());
    const std::string prefs = FileBytes(fUserPrefsPath);
    // The preferences file is UTF-16, so both searches use the UTF16 form of the text: the name
    // must be in the file, the password must not.
    EXPECT_NE(prefs.find(UTF16("LastValidUsername=reader")), std::string::npos);
    EXPECT_EQ(prefs.find(UTF16("Secret99")), std::string::npos);
}

TEST_F(tLoginDialogTest, AnUntickedBoxForgetsWhatWasKept)
{
    mWriteUserPrefs({"RememberUserOnLogin=0", "LastValidUsername=earlier"});
    fCredentials->mSetItem("reader", "Old12345");
    fCredentials->mSetItem("earlier", "Earlier1");
    fCredentials->mSetItem("other", "Other123");
    mStartUI();
    mOpenStore();
    mLogIn("reader", "Secret99");
    ASSERT_TRUE(mLoop().mIsLoggedIn());
    ASSERT_TRUE(mLogin().mGetCredentials().mWaitForIdle(20));
    // Unticked, a successful log-in removes the entry for the name that logged in ("reader") and
    // the one for the earlier remembered name ("earlier"). Entries for other names stay.
    EXPECT_EQ(fCredentials->mItems(), (std::map<std::string, std::string>{{"other", "Other123"}}));
    ASSERT_TRUE(gUserPrefs->mSave());
    EXPECT_EQ(FileBytes(fUserPrefsPath).find(UTF16("Secret99")), std::string::npos);
}

TEST_F(tLoginDialogTest, TheShutDownEndsARequestStillWaiting)
{
    // Neither the deadline nor the server would end it for ten minutes.
    mWriteSettings(Users().mAddress("slow-600000"), "600");
    mStartUI();
    mOpenStore();
    ASSERT_NE(mLoginDialog(), nullptr);
    mType("Username", "reader");
    mType("Password", "Secret99");
    mClick("Button2");
    ASSERT_TRUE(Users().mWaitForRequests("/kvd/UserLogin.cgi", 1, std::chrono::seconds(20)));
    // Both counts must be zero straight after mFinish, even though neither the deadline nor the
    // server would have ended the request.
    mFinish();
    EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 0);
    EXPECT_EQ(tStoreRequest::mGetOpenCount(), 0u);
}
