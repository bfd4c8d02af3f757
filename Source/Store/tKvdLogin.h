#pragma once

// tKvdLogin: logs the user in to the store's user web service. It owns the
// log-in dialog's behaviour, the busy dialog shown while a request runs, the
// worker that sends "/kvd/UserLogin.cgi" and judges its reply, and the status
// the main game loop polls once a frame (mDisplayLoginDialog, then
// mIsLoginDone). The user name and password are the main account's.
//
// One instance, made by the main loop when a logged-in user is first needed;
// the dialog callbacks and the worker reach it only through fKvdLogin.
//
// A reply logs in only when, white space trimmed at both ends, it is exactly
// "OK" or an account number of four groups of four digits joined by '-'. A
// reply longer than its 511-byte buffer is judged by its beginning; the rest is
// not read.
//
// The remembered user: "RememberUserOnLogin" and "LastValidUsername" in the
// user's preferences, and the password of the last successful log-in in the
// desktop's credential store (item "LastValidPassword" of the user name), never
// in a file of the application. The lookup starts when the object is made, on
// the credential store's own thread; the first dialog waits for it, frames
// going on, for a setting's time at most.
//
// Settings (seconds): "LoginConnectDeadline" (20), "LoginConnectPoll" (0.001),
// "LoginEndPoll" (0.1, the destructor's look at the worker) and
// "LoginRememberedPasswordWait" (2).
//
// Threads: the main thread (dialogs, polling, callbacks), the worker, and the
// stream's own. The lock guards the flags, the status, the log-in message and
// the account number; the connection error text is written by the worker
// before it clears the thread-running flag, and read only while that is clear.

#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"
#include "SystemInterface/tScopedLock.h"

#include <cstdint>
#include <memory>

class tBusyModal;
class tCredentialWorker;
class tMainGameLoop;
class tModalDialog;
class tUIControl;
class tUIKeyEventArgs;
class tUINotifyEventArgs;

class tKvdLogin
{
public:
    enum eLoginStatus : int32_t
    {
        kLoginNoResult = -1,
        kLoginDone = 0,
        kLoginMustUpdate = 3,
        kLoginRefused = 5,
        kLoginServerError = 6,
        kLoginNoUsableReply = 8,
        kLoginAborted = 9,
    };

    // The texts searched for in a reply, in the order of the classification.
    static const char* const kLoginReturnCodes[4];
    static const tString kLoginDialogXMLFile;
    static const tString kBusyModaXMLFile;
    // The reply buffer: at most one byte less is read.
    static constexpr unsigned long kReplyBufferBytes = 512;

    static tKvdLogin* fKvdLogin;
    // MicroClockTime at which the worker stops waiting for the connection.
    static double fConnectDeadlineTime;

    explicit tKvdLogin(tMainGameLoop* loop);
    virtual ~tKvdLogin();
    tKvdLogin(const tKvdLogin&) = delete;
    tKvdLogin& operator=(const tKvdLogin&) = delete;

    bool mIsThreadRunning();
    void mSetThreadRunning(bool running);
    long mGetLoginStatus();
    void mSetLoginStatus(long status);
    bool mIsFirstLoginAttempt();
    void mSetFirstLoginAttempt(bool first);
    bool mAbortLoginAttempt();
    void mSetAbortLoginAttempt(bool abort);
    void mGetAccountNumber(tString& out);
    void mSetAccountNumber(const tString& number);
    void mSetLoginStr(const tString& message);
    tString mGetLoginStr();
    // The worker's text for status 8; read only while no worker runs.
    const tString& mGetConnectionErrorText() const { return fConnectionErrorText; }
    bool mIsQuitMode() const { return fQuitMode; }
    tBusyModal* mGetBusyDialog() const { return fBusyDialog; }
    // The busy dialog is going away (the modal queue deletes it).
    void mForgetBusyDialog(const tBusyModal* dialog);

    bool mIsLoginDone();
    // The per-frame step: the status becomes the message, and the dialog is
    // shown when nothing else is.
    void mDisplayLoginDialog(bool quitMode);
    void mAttemptLogin();
    void mCloseAllDialogs();
    void mOnCloseLoginDialog(tModalDialog* dialog);

    // After a successful log-in: the password is kept in the credential store
    // while "RememberUserOnLogin" is ticked and forgotten otherwise; the item of
    // a different user remembered before is forgotten too.
    void mRememberLogin(const tString& user, const tString& password, const tString& previousUser);
    tCredentialWorker& mGetCredentials() { return *fCredentials; }

    static void mHandleLoginDialog(tModalDialog* dialog, const tString& button, void* data);
    static void OnCloseBusyModal(tModalDialog* dialog, const tString& button, void* data);
    static void mHandleLoginCheckBox(void* sender, tUINotifyEventArgs* args);
    // Return or Enter in a field of the dialog: the log-in button.
    static void mHandleLoginFieldKey(void* sender, tUIKeyEventArgs* args);

    static bool IsAnAccountNumber(const tString& text);
    static void ExtractContentBetweenHTMLTags(const tString& text, const tString& open,
                                              const tString& close, tString& result);
    static bool ErrorCodeFound(const tString& reply, const tString& code);
    // The status a reply's text gives (0, 3, 5, 6 or 8); the account number
    // when the reply is one.
    static long mClassifyReply(const tString& reply, tString& accountNumber);
    // The same for the body of a reply whose status passed, judged by its first
    // 511 bytes: an error page is no reply. For status 8, errorText is the
    // page's message, else the reason of its title, else its code in digits.
    static long mJudgeReply(const unsigned char* body, unsigned long long length,
                            tString& accountNumber, tString& errorText);

    // The worker; the argument is the request (a tStoreRequest on the heap),
    // which it deletes.
    static void* VerifyUserLogin(void* request);

private:
    void mCloseBusyDialog();
    void mShowLoginDialog(tUIControl* parent);
    // Whether the first dialog is to wait for the remembered password still.
    bool mWaitForRememberedPassword();
    tString mRememberedPassword() const;
    void mReadSettings();
    // A field shared with the worker, read or written under the lock.
    template <typename T>
    T mLocked(const T& field)
    {
        tScopedLock lock(fLock);
        return field;
    }
    template <typename T>
    void mSetLocked(T& field, const T& value)
    {
        tScopedLock lock(fLock);
        field = value;
    }

    bool fThreadRunning = false;
    bool fFirstLoginAttempt = true;
    bool fAbortRequested = false;
    int32_t fLoginStatus = kLoginNoResult;
    tString fAccountNumber;
    tString fLoginMessage;
    bool fQuitMode = false;
    tString fConnectionErrorText;
    tMainGameLoop* fMainGameLoop;
    tBusyModal* fBusyDialog = nullptr;
    tMutex fLock;

    std::unique_ptr<tCredentialWorker> fCredentials;
    // The user whose item was looked up, empty when none was.
    tString fRememberedUser;
    // When the first dialog began to wait for the lookup; negative before.
    double fWaitStart = -1;
    double fConnectDeadline = 20.0;
    double fConnectPoll = 0.001;
    double fEndPoll = 0.1;
    double fRememberedPasswordWait = 2.0;
};
