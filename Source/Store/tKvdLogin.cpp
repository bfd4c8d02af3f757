/*
 * Runs the store log-in from start to finish. It shows the log-in dialog, filled from the
 * remembered user and from the global account. It sends the user name and password to the user web
 * server on a worker thread. It sorts the server's reply into a status that the next call to
 * mDisplayLoginDialog turns into a message. The single object is reachable through the static
 * fKvdLogin, which the static dialog and thread callbacks use. State shared with the worker
 * (running flag, status, abort request, account number, message) is read and written under fLock.
 * The destructor waits until the worker clears fThreadRunning.
 */
#include "Source/Store/tKvdLogin.h"

#include "Platform/qEngineKeys.h"
#include "Source/Spine/tBusyModal.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tStoreScreen.h"
#include "Source/Store/qConnectionChecks.h"
#include "Source/Store/tCreateAccountModal.h"
#include "Source/Store/tCredentialStore.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreRequest.h"
#include "SystemInterface/MicroClock.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tFrameTimeManager.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

// Indexed by mClassifyReply: 0 is the exact success reply; 1, 2 and 3 are searched for in the
// reply's title and mean update required, refused and server error, in that order of precedence.
const char* const tKvdLogin::kLoginReturnCodes[4] = {"OK", "UPDATE", "403", "500"};
const tString tKvdLogin::kLoginDialogXMLFile("res://UIXML/LoginDialog.xml");
const tString tKvdLogin::kBusyModaXMLFile("res://UIXML/BusyModal.xml");
tKvdLogin* tKvdLogin::fKvdLogin = nullptr;
double tKvdLogin::fConnectDeadlineTime = 0;

namespace
{

// Control names the log-in layout must use; a control that is missing is skipped, not treated as
// an error.
const char* const kUsernameField = "Username";
const char* const kPasswordField = "Password";
const char* const kMessageControl = "Message";
const char* const kRememberCheckBox = "LoginCheckbox";
const char* const kCancelButton = "Button0";
const char* const kLoginButton = "Button2";
const char* const kCreateAccountButton = "Login_CreateAccountButton";
// User-preference keys: whether to remember the user, and the last user name that was remembered.
const char* const kRememberPref = "RememberUserOnLogin";
const char* const kLastUserPref = "LastValidUsername";

tString Text(const char* id)
{
    return tMainGameLoop::mGetText(tString(id));
}

bool Is(const tString& text, const char* value)
{
    return tString::mStrCmp(text, value) == 0;
}

// mStrCmp returns zero for equal texts, so Is and Same are plain equality tests.
bool Same(const tString& a, const tString& b)
{
    return tString::mStrCmp(a, b) == 0;
}

// Without a preferences object, no user is remembered.
bool RememberUser()
{
    return gUserPrefs != nullptr && gUserPrefs->mGetPrefsITruth(tString(kRememberPref), false);
}

tString LastValidUsername()
{
    return gUserPrefs != nullptr ? gUserPrefs->mGetPrefsString(tString(kLastUserPref), tString())
                                 : tString();
}

// A negative setting counts as absent: a stored -1 for LoginConnectDeadline yields the default 20.
double Setting(const char* key, double defaultValue)
{
    if (gSettings == nullptr)
        return defaultValue;
    const double value = gSettings->mGetPrefsDouble(tString(key), defaultValue);
    return value >= 0 ? value : defaultValue;
}

// The frame clock where there is one, so that waits follow the frames.
double NowSeconds()
{
    // MicroClockTime counts microseconds, so dividing by 1e6 gives seconds, the same unit as the
    // frame clock.
    return gMainTime != nullptr ? gMainTime->mGetCurrentFrameTime() : MicroClockTime() / 1e6;
}

// The first child of the UI screen, into which dialogs go; null without a UI.
tUIControl* DialogParent()
{
    tUIScreen* screen = tUIManager::mGetUIManager() != nullptr ? tUIManager::mGetScreen() : nullptr;
    return screen != nullptr && screen->mGetControlCount() > 0 ? screen->mGetControlAt(0) : nullptr;
}

// The texts of key0, key1, … up to the first key the table lacks.
void AddNumberedTexts(tBusyModal& busy, const char* stem)
{
    busy.mClearText();
    // With stem "Login_Text", this adds "Login_Text0", "Login_Text1" and so on, and stops at the
    // first key missing from the string table. If "Login_Text0" is missing, the dialog is left
    // with no text.
    for (int32_t n = 0;; ++n)
    {
        tString key(stem);
        key.mAppendInt32s(n);
        tString text;
        if (!gStringManager.mGetString(text, key))
            break;
        busy.mAddText(text);
    }
}

// Strips whitespace at both ends; "  OK\r\n" becomes "OK", and an all-whitespace text becomes
// empty.
tString Trimmed(const tString& text)
{
    const long length = text.mStrLen();
    long first = 0;
    long last = length;
    while (first < last &&
           tString::mIsWhitespace(text.mGetCharAt(static_cast<unsigned long>(first))))
        ++first;
    while (last > first &&
           tString::mIsWhitespace(text.mGetCharAt(static_cast<unsigned long>(last - 1))))
        --last;
    return text.mSubStr(static_cast<unsigned long>(first),
                        static_cast<unsigned long>(last - first));
}

// The reply's bytes as 8-bit text, ended by the first NUL as a C string would be.
tString ReplyText(const unsigned char* body, size_t length)
{
    // std::find returns the end pointer when there is no NUL, so the whole length is used; a NUL
    // in the first byte gives an empty text.
    const size_t end = static_cast<size_t>(std::find(body, body + length, 0) - body);
    tString text;
    if (end > 0)
        text.mSetString(reinterpret_cast<const char*>(body), static_cast<long>(end),
                        kStringEncodingChar);
    return text;
}

tEditText* Field(tUIControl* base, const char* name)
{
    return base != nullptr ? dynamic_cast<tEditText*>(base->mFindControlByName(tString(name)))
                           : nullptr;
}

// The busy dialog of the log-in; it lets the log-in know when it goes, so the
// log-in never holds a dialog the modal queue has deleted.
class tLoginBusyModal : public tBusyModal
{
public:
    // Closing this dialog, through its abort control, calls OnCloseBusyModal, which raises the
    // abort flag the worker polls.
    tLoginBusyModal(tUIControl* parent, const tString& layout)
        : tBusyModal(parent, false, layout, &tKvdLogin::OnCloseBusyModal)
    {
    }
    ~tLoginBusyModal() override
    {
        // Clears fBusyDialog if it still points here, so later mCloseBusyDialog calls never touch
        // a freed dialog.
        if (tKvdLogin::fKvdLogin != nullptr)
            tKvdLogin::fKvdLogin->mForgetBusyDialog(this);
    }
};

} // namespace

// Registers itself as the instance the static callbacks use, before anything can call them.
tKvdLogin::tKvdLogin(tMainGameLoop* loop)
    : fMainGameLoop(loop),
      fCredentials(std::make_unique<tCredentialWorker>(tCredentialStore::mMake()))
{
    fKvdLogin = this;
    mReadSettings();
    // Starts loading the remembered user's password in the background now, so it is likely ready
    // when the first dialog is shown; mWaitForRememberedPassword covers the case where it is not.
    if (RememberUser())
    {
        fRememberedUser = LastValidUsername();
        if (!fRememberedUser.mIsEmpty())
            fCredentials->mStartLoad(fRememberedUser);
    }
}

tKvdLogin::~tKvdLogin()
{
    // The worker checks the abort flag while it connects, so raising it shortens the wait below.
    mSetAbortLoginAttempt(true);
    // fEndPoll is in seconds; 0.1 gives a 100000 µs sleep, and any value under a millisecond is
    // raised to 1000 µs.
    const useconds_t poll = static_cast<useconds_t>(std::max(1000.0, fEndPoll * 1e6));
    while (mIsThreadRunning())
        usleep(poll);
    fMainGameLoop = nullptr;
    fBusyDialog = nullptr;
    // Ends the credential thread; saves still queued are carried out first.
    fCredentials.reset();
    if (fKvdLogin == this)
        fKvdLogin = nullptr;
}

void tKvdLogin::mReadSettings()
{
    // All four values are seconds: connect deadline, connect poll interval, destructor poll
    // interval, and the longest wait for the remembered password.
    fConnectDeadline = Setting("LoginConnectDeadline", 20.0);
    fConnectPoll = Setting("LoginConnectPoll", 0.001);
    fEndPoll = Setting("LoginEndPoll", 0.1);
    fRememberedPasswordWait = Setting("LoginRememberedPasswordWait", 2.0);
}

// ---------------------------------------------------------------------------
// State

bool tKvdLogin::mIsThreadRunning()
{
    return mLocked(fThreadRunning);
}

void tKvdLogin::mSetThreadRunning(bool running)
{
    mSetLocked(fThreadRunning, running);
}

long tKvdLogin::mGetLoginStatus()
{
    return mLocked(fLoginStatus);
}

void tKvdLogin::mSetLoginStatus(long status)
{
    mSetLocked(fLoginStatus, static_cast<int32_t>(status));
}

bool tKvdLogin::mIsFirstLoginAttempt()
{
    return mLocked(fFirstLoginAttempt);
}

void tKvdLogin::mSetFirstLoginAttempt(bool first)
{
    mSetLocked(fFirstLoginAttempt, first);
}

bool tKvdLogin::mAbortLoginAttempt()
{
    return mLocked(fAbortRequested);
}

void tKvdLogin::mSetAbortLoginAttempt(bool abort)
{
    mSetLocked(fAbortRequested, abort);
}

void tKvdLogin::mGetAccountNumber(tString& out)
{
    out = mLocked(fAccountNumber);
}

void tKvdLogin::mSetAccountNumber(const tString& number)
{
    mSetLocked(fAccountNumber, number);
}

void tKvdLogin::mSetLoginStr(const tString& message)
{
    mSetLocked(fLoginMessage, message);
}

tString tKvdLogin::mGetLoginStr()
{
    return mLocked(fLoginMessage);
}

// Both fields are read under one lock, so a status written by the worker is only reported once the
// worker has also cleared its running flag.
bool tKvdLogin::mIsLoginDone()
{
    tScopedLock lock(fLock);
    return !fThreadRunning && fLoginStatus == kLoginDone;
}

// Compares by address only; the dialog is never dereferenced, since it is being destroyed.
void tKvdLogin::mForgetBusyDialog(const tBusyModal* dialog)
{
    if (fBusyDialog == dialog)
        fBusyDialog = nullptr;
}

void tKvdLogin::mCloseBusyDialog()
{
    if (fBusyDialog == nullptr)
        return;
    // Nulled straight away so a second call, or the dialog's own destructor, finds nothing left to
    // close.
    fBusyDialog->mCloseBusyModal();
    fBusyDialog = nullptr;
}

// ---------------------------------------------------------------------------
// The remembered user

tString tKvdLogin::mRememberedPassword() const
{
    tString password;
    // Returns whatever the lookup left in the text, whatever the lookup's state is.
    fCredentials->mGetLookup(password);
    return password;
}

bool tKvdLogin::mWaitForRememberedPassword()
{
    // Waits only on the first attempt for a remembered user while the lookup is still pending; any
    // other case shows the dialog at once.
    if (fRememberedUser.mIsEmpty() || !mIsFirstLoginAttempt() || !RememberUser())
        return false;
    tString password;
    if (fCredentials->mGetLookup(password) != tCredentialWorker::kLookupWaiting)
        return false;
    const double now = NowSeconds();
    // fWaitStart is negative until the first wait. If it is set at 10.0, a call at 11.5 returns
    // true (1.5 < 2), and a call at 12.0 returns false, so the dialog then appears without the
    // stored password.
    if (fWaitStart < 0)
        fWaitStart = now;
    return now - fWaitStart < fRememberedPasswordWait;
}

void tKvdLogin::mRememberLogin(const tString& user, const tString& password,
                               const tString& previousUser)
{
    // Drops the stored credentials of a different, earlier user, so only the current user stays
    // remembered.
    if (!previousUser.mIsEmpty() && !Same(previousUser, user))
        fCredentials->mForget(previousUser);
    if (user.mIsEmpty())
        return;
    // The preference decides between storing and deleting the current user's credentials.
    if (RememberUser())
        fCredentials->mSave(user, password);
    else
        fCredentials->mForget(user);
}

// ---------------------------------------------------------------------------
// The dialog

void tKvdLogin::mDisplayLoginDialog(bool quitMode)
{
    // Does nothing while an attempt is running; the status it would report is not final yet.
    if (mIsThreadRunning())
        return;
    long status = kLoginNoResult;
    {
        // Quit mode, status and abort flag are handled in one lock so the worker cannot change the
        // status between the read and the reset.
        tScopedLock lock(fLock);
        fQuitMode = quitMode;
        status = fLoginStatus;
        // Clears the abort flag left by an earlier aborted attempt, so the next attempt can start.
        fAbortRequested = false;
    }
    switch (status)
    {
    case kLoginMustUpdate:
        mSetLoginStr(Text("LoginError_UPDATE"));
        break;
    case kLoginRefused:
        mSetLoginStr(Text("LoginError_INVALID"));
        // A refused log-in blanks the stored password, so the dialog opens with an empty password
        // field.
        if (tKVDAccount* account = gKvdGlobals.mGetAccount())
            account->mSetPassword(tString());
        break;
    case kLoginServerError:
        mSetLoginStr(Text("LoginError_SVRERROR"));
        break;
    case kLoginNoUsableReply:
        // fConnectionErrorText is the worker's description of the failed transfer;
        // "Error_ConnUnknown" is used when it left none.
        mSetLoginStr(fConnectionErrorText.mIsEmpty() ? Text("Error_ConnUnknown")
                                                     : fConnectionErrorText);
        break;
    case kLoginAborted:
        mSetLoginStr(Text("LoginError_ABORTED"));
        break;
    default:
        break;
    }
    // Closes the busy dialog only when it is the active modal; one that is still queued behind
    // another is left alone.
    if (fBusyDialog != nullptr && gModalManager != nullptr &&
        gModalManager->mGetActiveModal() == fBusyDialog)
        mCloseBusyDialog();
    // A completed log-in is ended by the main loop: no dialog for it.
    if (status == kLoginDone || gModalManager == nullptr || gModalManager->mHasActiveModal())
        return;
    tUIControl* parent = DialogParent();
    // Returns without a dialog while the remembered password is still loading, within
    // fRememberedPasswordWait.
    if (parent == nullptr || mWaitForRememberedPassword())
        return;
    mShowLoginDialog(parent);
}

void tKvdLogin::mShowLoginDialog(tUIControl* parent)
{
    // Buttons are Button0 for Cancel or Quit and Button2 for Log-in; Button1 is given no caption.
    const tString cancel = Text(fQuitMode ? "Dialog_QuitButton" : "Dialog_CancelButton");
    const tString login = Text("Dialog_LoginButton");
    auto* dialog =
        new tMessageDialog(parent, kLoginDialogXMLFile, Text("LoginStr"), &cancel, nullptr, &login,
                           &tKvdLogin::mHandleLoginDialog, nullptr, nullptr, nullptr,
                           tString(kCancelButton), tString("Button1"), tString(kLoginButton));
    // Its caption comes from the layout.
    dialog->mAddCloseButton(tString(kCreateAccountButton), tString(), tString());
    // Cleared once the message for this dialog has been chosen, so an old connection error is not
    // shown again later.
    fConnectionErrorText = tString();
    gModalManager->mAddToQueue(dialog);
    // Escape acts like button 0, the Cancel or Quit button.
    dialog->mSetEscapeCloseIndex(0);
    dialog->mSetAllowEscapeKey(true);
    tUIControl* base = dialog->mGetBaseControl();
    if (base == nullptr)
    {
        std::fprintf(stderr, "ComicReader: the log-in dialog's layout did not load\n");
        return;
    }

    tKVDAccount* account = gKvdGlobals.mGetAccount();
    // The stored password replaces the account's only when the lookup has actually found one.
    const bool remembered = mIsFirstLoginAttempt() && RememberUser();
    tString password = account != nullptr ? account->mGetPassword() : tString();
    if (remembered)
    {
        tString stored;
        if (fCredentials->mGetLookup(stored) == tCredentialWorker::kLookupFound)
            password = stored;
    }
    // A remembered user's name comes from the preferences, not from the account, which may not
    // hold a name yet on the first attempt.
    if (tEditText* user = Field(base, kUsernameField))
    {
        user->mSetTextAsString(remembered           ? LastValidUsername()
                               : account != nullptr ? account->mGetUserName()
                                                    : tString());
        // Return in either field submits the dialog; see mHandleLoginFieldKey.
        user->fKeyDownEvent.mAddHandler(&tKvdLogin::mHandleLoginFieldKey);
        user->mSetFocus();
    }
    if (tEditText* field = Field(base, kPasswordField))
    {
        field->mSetTextAsString(password);
        field->fKeyDownEvent.mAddHandler(&tKvdLogin::mHandleLoginFieldKey);
    }
    if (auto* message =
            dynamic_cast<tRichText*>(base->mFindControlByName(tString(kMessageControl))))
    {
        const tString text = mGetLoginStr();
        message->mSetText(text);
        // The message area is hidden when there is no message, so an empty box never shows.
        message->mSetVisibility(text.mIsEmpty() ? kVisibilityHidden : kVisibilityVisible);
    }
    if (auto* box = dynamic_cast<tCheckBox*>(base->mFindControlByName(tString(kRememberCheckBox))))
    {
        // The box shows the current preference, and toggling it writes the preference at once
        // through mHandleLoginCheckBox.
        box->mSetValue(RememberUser() ? kToggleStateChecked : kToggleStateUnchecked);
        box->fValueChangedEvent.mAddHandler(&tKvdLogin::mHandleLoginCheckBox);
    }
}

void tKvdLogin::mOnCloseLoginDialog(tModalDialog* dialog)
{
    {
        // Each close resets the message and status, so the next dialog starts clean.
        tScopedLock lock(fLock);
        fLoginMessage = tString();
        fLoginStatus = kLoginNoResult;
    }
    if (dialog == nullptr || !mIsFirstLoginAttempt())
        return;
    tUIControl* base = dialog->mGetBaseControl();
    tEditText* user = Field(base, kUsernameField);
    tEditText* password = Field(base, kPasswordField);
    // The first-attempt flag stays set only while both fields still hold the remembered name and
    // password. Any edit ends it, so the next dialog shows the account's values instead.
    const bool stillRemembered = user != nullptr && password != nullptr &&
                                 Same(user->mGetTextAsString(), LastValidUsername()) &&
                                 Same(password->mGetTextAsString(), mRememberedPassword());
    if (!stillRemembered)
        mSetFirstLoginAttempt(false);
}

void tKvdLogin::mCloseAllDialogs()
{
    // A busy dialog takes priority: only it is closed, and any log-in dialog behind it is left
    // alone.
    if (fBusyDialog != nullptr)
    {
        mCloseBusyDialog();
        return;
    }
    if (gModalManager == nullptr || !gModalManager->mHasActiveModal())
        return;
    tModal* active = gModalManager->mGetActiveModal();
    // A modal that is not a tModalDialog gives null, which still resets the message and status.
    mOnCloseLoginDialog(dynamic_cast<tModalDialog*>(active));
    active->mSetIsDone(true);
}

void tKvdLogin::mHandleLoginDialog(tModalDialog* dialog, const tString& button, void*)
{
    // Static callback for every button of the log-in dialog; it does nothing once the log-in
    // object is gone.
    tKvdLogin* login = fKvdLogin;
    if (login == nullptr)
        return;
    if (Is(button, kCancelButton))
    {
        login->mOnCloseLoginDialog(dialog);
        if (login->fMainGameLoop == nullptr)
            return;
        if (login->mIsQuitMode())
        {
            login->fMainGameLoop->mDisplayQuitAppDialog();
            return;
        }
        // Cancelling outside quit mode also drops the request to show checkout after log-in, then
        // leaves the screen.
        gKvdGlobals.fShowCheckoutAfterLogin = false;
        login->fMainGameLoop->mGoToPreviousScreen();
        return;
    }
    if (Is(button, kCreateAccountButton))
    {
        // The log-in dialog comes back once the account dialog has gone.
        login->mOnCloseLoginDialog(dialog);
        if (tUIControl* parent = DialogParent(); parent != nullptr && gModalManager != nullptr)
            gModalManager->mAddToQueue(new tCreateAccountModal(parent));
        return;
    }
    if (!Is(button, kLoginButton))
        return;

    tUIControl* base = dialog != nullptr ? dialog->mGetBaseControl() : nullptr;
    tEditText* userField = Field(base, kUsernameField);
    tEditText* passwordField = Field(base, kPasswordField);
    const tString user = userField != nullptr ? userField->mGetTextAsString() : tString();
    const tString password =
        passwordField != nullptr ? passwordField->mGetTextAsString() : tString();
    // Any change to the name or password discards the earlier status, so a stale refusal is not
    // reported for new credentials.
    if (tKVDAccount* account = gKvdGlobals.mGetAccount())
    {
        if (!Same(user, account->mGetUserName()))
        {
            account->mSetUserName(user);
            login->mSetLoginStatus(kLoginNoResult);
        }
        if (!Same(password, account->mGetPassword()))
        {
            account->mSetPassword(password);
            login->mSetLoginStatus(kLoginNoResult);
        }
    }
    // Typing credentials ends the remembered-user path, whether or not the attempt starts.
    login->mSetFirstLoginAttempt(false);
    if (!user.mIsEmpty() && !password.mIsEmpty())
    {
        login->mAttemptLogin();
        return;
    }
    // With a blank field no request is sent; the message chosen here is what the dialog shows when
    // it is displayed again.
    login->mSetLoginStr(Text(user.mIsEmpty() && password.mIsEmpty() ? "LoginError_BothBlank"
                             : user.mIsEmpty()                      ? "LoginError_UsernameBlank"
                                                                    : "LoginError_PasswordBlank"));
}

void tKvdLogin::mHandleLoginFieldKey(void* sender, tUIKeyEventArgs* args)
{
    const tKeyEvent* key = args != nullptr ? args->mGetEventData() : nullptr;
    // Only a Return key press with engine translation counts; any other key passes through
    // unhandled.
    if (key == nullptr || key->fType != kKeyEventDown ||
        key->fTranslation != kKeyTranslationEngine || key->fValue != kEngineKeyReturn ||
        gModalManager == nullptr)
        return;
    auto* field = static_cast<tUIControl*>(sender);
    auto* dialog = dynamic_cast<tModalDialog*>(gModalManager->mGetActiveModal());
    // The field must belong to the active, open dialog, so Return in a stale or other dialog does
    // nothing.
    if (field == nullptr || dialog == nullptr || dialog->mIsDone() ||
        dialog->mGetBaseControl() == nullptr || !field->mIsDescendantOf(dialog->mGetBaseControl()))
        return;
    args->mSetHandled(true);
    // Closes the dialog with the Log-in button's name, taking the same path as clicking it.
    dialog->mOnClose(tString(kLoginButton), nullptr);
}

void tKvdLogin::mHandleLoginCheckBox(void* sender, tUINotifyEventArgs* args)
{
    // The sender is read as a toggle button; any other control leaves the preference unchanged.
    auto* toggle = dynamic_cast<tToggleButton*>(static_cast<tUIControl*>(sender));
    if (toggle != nullptr && gUserPrefs != nullptr)
        gUserPrefs->mSetPrefsITruth(tString(kRememberPref),
                                    toggle->mGetValue() == kToggleStateChecked);
    if (args != nullptr)
        args->mSetHandled(true);
}

void tKvdLogin::OnCloseBusyModal(tModalDialog*, const tString&, void*)
{
    tKvdLogin* login = fKvdLogin;
    if (login == nullptr)
        return;
    // The worker sees this flag on its next poll, and the open ends with an aborted result.
    login->mSetAbortLoginAttempt(true);
    if (login->fBusyDialog == nullptr)
        return;
    // Replaces the text with the "LoginAbort_Text" strings and disables the abort control, so it
    // cannot be pressed twice while the worker winds down.
    AddNumberedTexts(*login->fBusyDialog, "LoginAbort_Text");
    if (tUIControl* base = login->fBusyDialog->mGetBaseControl())
        if (tUIControl* abort = base->mFindControlByName(tString("AbortButton")))
            abort->mSetEnabled(false);
}

// ---------------------------------------------------------------------------
// An attempt

void tKvdLogin::mAttemptLogin()
{
    // Only one worker at a time; a second call while one runs is ignored.
    if (mIsThreadRunning())
        return;
    // Any earlier busy dialog is closed first, so fBusyDialog only ever refers to the newest one.
    mCloseBusyDialog();
    if (tUIControl* parent = DialogParent(); parent != nullptr && gModalManager != nullptr)
    {
        auto* busy = new tLoginBusyModal(parent, kBusyModaXMLFile);
        AddNumberedTexts(*busy, "Login_Text");
        fBusyDialog = busy;
        gModalManager->mAddToQueue(busy);
    }
    mSetLoginStr(tString());

    tKVDAccount* account = gKvdGlobals.mGetAccount();
    tStoreRequest::tFields fields;
    // A missing account still sends the request, with empty user name and password.
    fields.push_back(
        {tString("username"), account != nullptr ? account->mGetUserName() : tString()});
    fields.push_back(
        {tString("password"), account != nullptr ? account->mGetPassword() : tString()});
    fields.push_back({tString("version"), tString("2")});
    auto request = std::make_unique<tStoreRequest>(tKvdGlobals::kUserWebServer,
                                                   tString("/kvd/UserLogin.cgi"), fields);
    // Marked as running before the thread exists, so the destructor and mDisplayLoginDialog cannot
    // miss a worker that has not started yet.
    mSetThreadRunning(true);
    tMainGameLoop::mGetWorkers().mStarted();
    if (qCreateThread(&tKvdLogin::VerifyUserLogin, request.get(), nullptr))
    {
        // The thread now owns the request and deletes it; releasing here stops a double delete.
        request.release();
        return;
    }
    std::fprintf(stderr, "ComicReader: the log-in thread could not start\n");
    // Undoes everything done for the thread and records a connection failure, as if the worker had
    // run and failed.
    tMainGameLoop::mGetWorkers().mEnded();
    request.reset();
    fConnectionErrorText = Text("Error_ConnFail");
    mSetLoginStatus(kLoginNoUsableReply);
    mSetThreadRunning(false);
}

void* tKvdLogin::VerifyUserLogin(void* argument)
{
    // Worker thread entry. It takes ownership of the request, and every return path clears
    // fThreadRunning and calls mEnded, which were set up by mAttemptLogin.
    std::unique_ptr<tStoreRequest> request(static_cast<tStoreRequest*>(argument));
    tKvdLogin* login = fKvdLogin;
    if (login == nullptr || request == nullptr)
    {
        request.reset();
        if (login != nullptr)
            login->mSetThreadRunning(false);
        tMainGameLoop::mGetWorkers().mEnded();
        return nullptr;
    }

    // MicroClockTime is in microseconds; with the 20-second default, the deadline is 20000000 µs
    // from now.
    const double deadline = MicroClockTime() + login->fConnectDeadline * 1e6;
    fConnectDeadlineTime = deadline;
    // The poll interval in microseconds: 0.001 s gives 1000, and any value under 1 µs is raised to
    // 1.
    const unsigned long poll = static_cast<unsigned long>(std::max(1.0, login->fConnectPoll * 1e6));
    const bool opened = request->mOpenInBackground(
        deadline, [login] { return login->mAbortLoginAttempt(); }, poll);
    // An abort is reported as its own status, without a message and without switching server
    // address.
    if (request->mGetResult() == tStoreRequest::kResultAborted)
    {
        request.reset();
        login->mSetLoginStatus(kLoginAborted);
        login->mSetThreadRunning(false);
        tMainGameLoop::mGetWorkers().mEnded();
        return nullptr;
    }

    // Stays as "no usable reply" unless a body is read and judged below.
    long status = kLoginNoUsableReply;
    tString accountNumber;
    tString errorText;
    if (opened && !request->mHeaderError())
    {
        // A longer reply is judged by its beginning; its transfer ends there.
        const bool whole = request->mReadBody(kReplyBufferBytes - 1);
        // An oversized body still has its first kReplyBufferBytes - 1 bytes, which is enough to
        // judge; any other incomplete read leaves the status unchanged.
        if (whole || request->mGetResult() == tStoreRequest::kResultOversized)
        {
            // Logs an error page as the request's failure.
            request->mContentError();
            const std::vector<unsigned char>& body = request->mGetBody();
            status = mJudgeReply(body.data(), body.size(), accountNumber, errorText);
        }
    }
    // Transfer failures override any status taken from a partial body and give the generic
    // connection-failure text.
    const tStoreRequest::eResult result = request->mGetResult();
    const bool transferFailed =
        result == tStoreRequest::kResultNoConnection || result == tStoreRequest::kResultTimedOut ||
        result == tStoreRequest::kResultCancelled || result == tStoreRequest::kResultCutShort;
    if (transferFailed)
    {
        status = kLoginNoUsableReply;
        errorText = Text("Error_ConnFail");
    }
    else if (result == tStoreRequest::kResultHeaderError)
    {
        // No body was read: the status line says it all.
        errorText = request->mGetReason();
        // The status stays "no usable reply"; the text is the HTTP reason phrase or, if there is
        // none, the numeric code.
        if (errorText.mIsEmpty())
            errorText.mSetInt64u(request->mGetCode());
    }
    request.reset();

    // A successful log-in asks the store screen to reload its titles from the database.
    if (status == kLoginDone)
        tStoreScreen::mSetLoadTitlesFromDatabase();
    // Both failures move to the user web server's next IP address, so the next attempt tries
    // another server.
    if (status == kLoginServerError || status == kLoginNoUsableReply)
        gKvdGlobals.mGetNextIPAddress(tKvdGlobals::kUserWebServer);
    if (status == kLoginNoUsableReply)
        login->fConnectionErrorText = errorText;
    {
        // All results are published in one locked block, so mIsLoginDone never sees a final status
        // while the thread is still marked running.
        tScopedLock lock(login->fLock);
        if (!accountNumber.mIsEmpty())
            login->fAccountNumber = accountNumber;
        login->fLoginStatus = static_cast<int32_t>(status);
        // The last touch of the object: its destructor may run from here on.
        login->fThreadRunning = false;
    }
    // A static counter, so it is still safe to call after the log-in object may have been
    // destroyed.
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Reply classification

long tKvdLogin::mJudgeReply(const unsigned char* body, unsigned long long length,
                            tString& accountNumber, tString& errorText)
{
    // A null body counts as empty, and longer bodies are cut to kReplyBufferBytes - 1 bytes.
    accountNumber = tString();
    length = std::min<unsigned long long>(body != nullptr ? length : 0, kReplyBufferBytes - 1);
    unsigned long code = 0;
    tString reason;
    tString message;
    // An error page is not parsed as a reply: the reply stays empty, and only the page's message,
    // reason or code describe the failure.
    const bool errorPage = gConnectionContentError(body, length, code, reason, message);
    tString reply;
    if (!errorPage && length > 0)
        reply = ReplyText(body, static_cast<size_t>(length));
    const long status = mClassifyReply(reply, accountNumber);
    // Error text is kept only for "no usable reply". The page's message is preferred, then its
    // reason, then the bare numeric code.
    if (status != kLoginNoUsableReply)
        errorText = tString();
    else if (!message.mIsEmpty())
        errorText = message;
    else if (!reason.mIsEmpty())
        errorText = reason;
    else
        errorText = tString().mSetInt64u(code);
    return status;
}

long tKvdLogin::mClassifyReply(const tString& reply, tString& accountNumber)
{
    // The exact success word and the account-number format are compared against the trimmed reply;
    // the error codes are searched for in the untrimmed reply.
    accountNumber = tString();
    const tString trimmed = Trimmed(reply);
    if (Is(trimmed, kLoginReturnCodes[0]))
        return kLoginDone;
    if (IsAnAccountNumber(trimmed))
    {
        accountNumber = trimmed;
        return kLoginDone;
    }
    // Checked in the order UPDATE, 403, 500, so a title that holds both "UPDATE" and "500" means
    // an update is required.
    if (ErrorCodeFound(reply, tString(kLoginReturnCodes[1])))
        return kLoginMustUpdate;
    if (ErrorCodeFound(reply, tString(kLoginReturnCodes[2])))
        return kLoginRefused;
    if (ErrorCodeFound(reply, tString(kLoginReturnCodes[3])))
        return kLoginServerError;
    return kLoginNoUsableReply;
}

bool tKvdLogin::IsAnAccountNumber(const tString& text)
{
    // Exactly 19 characters, with '-' at positions 4, 9 and 14 and digits elsewhere, as in
    // "1234-5678-9012-3456"; any other character fails.
    if (text.mStrLen() != 19)
        return false;
    for (unsigned long i = 0; i < 19; ++i)
    {
        const unsigned short c = text.mGetCharAt(i);
        if (i == 4 || i == 9 || i == 14 ? c != '-' : c < '0' || c > '9')
            return false;
    }
    return true;
}

void tKvdLogin::ExtractContentBetweenHTMLTags(const tString& text, const tString& open,
                                              const tString& close, tString& result)
{
    // Uses the first open tag and the first close tag. For "<title>403 Forbidden</title>", from =
    // 7 and end = 20, which gives "403 Forbidden". A missing tag, or "<title></title>" where from
    // equals end, returns the whole text.
    const long start = text.mFindPosition(open);
    const long end = text.mFindPosition(close);
    const long from = start >= 0 ? start + open.mStrLen() : -1;
    if (start >= 0 && end >= 0 && from < end)
        result =
            text.mSubStr(static_cast<unsigned long>(from), static_cast<unsigned long>(end - from));
    else
        result = text;
}

bool tKvdLogin::ErrorCodeFound(const tString& reply, const tString& code)
{
    // A reply without a title is searched whole, so a plain "Error 403" reply also counts as
    // refused; an empty code never matches.
    tString title;
    ExtractContentBetweenHTMLTags(reply, tString("<title>"), tString("</title>"), title);
    return !code.mIsEmpty() && title.mFindPosition(code) >= 0;
}
