#pragma once

// tCreateAccountModal: the dialog in which a new user creates a store account.
// It judges each field of its form as it is typed, asks the account service
// whether the chosen user name is free ("/kvd/Account.cgi", reqtype CHECK) and
// then asks it to create the account (reqtype CREATE), each request on a worker
// of its own; the next frame reads the reply and shows its message in a message
// box of the dialog's own, over "CreateAccount_MainLayout".
//
// A reply is judged by the content check alone (an HTML error page by the code
// of its title), then compared exactly with the texts of gThreadResultInfo. Its
// first 511 bytes count; the rest is not read. A request that gets no reply at
// all (no connection, no body, stopped) shows "Error_ConnFail" and gives the
// dialog back.
//
// Threads: the request state (lock, running flag, abort flag, reply) is an
// object the dialog and its worker share, so the worker never reaches the
// dialog; the destructor raises the abort flag, ends the request's transfer and
// waits for the worker, which tMainGameLoop::mGetWorkers() counts.
//
// Settings (seconds): "CreateAccountConnectDeadline" (20) and
// "CreateAccountConnectPoll" (0.001).

#include "Source/Store/qReferenceTables.h"
#include "Source/Store/tKVDAccount.h"
#include "Source/Store/tStoreRequest.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"
#include "UserInterface/Modals/tModalDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class tButton;
class tCheckBox;
class tDropDownList;
class tEditText;
class tRichText;
class tUIControl;
class tUINotifyEventArgs;

// The replies the account service gives, and the one the worker makes itself.
enum eThreadResult : int32_t
{
    kThreadResultGood = 0,     // the user name is free
    kThreadResultInUse = 1,    // the user name is taken
    kThreadResultSuccess = 2,  // the account was created
    kThreadResultExists = 3,   // the account exists already
    kThreadResultTimedOut = 4, // no connection before the deadline
};

// The exact reply texts.
const std::map<eThreadResult, tString>& gThreadResultInfo();

struct tThreadResultInfoInfo
{
    using mCompare = tInfoTextCompare<eThreadResult>;
};

// The row of gThreadResultInfo whose text stands to text as asked; the end when none.
std::map<eThreadResult, tString>::const_iterator
FindThreadResultInfoMapIter(const tString& text, eComparison comparison);

class tCreateAccountModal : public tModalDialog
{
public:
    enum eCreateAccountThread : int32_t
    {
        kThreadNone = -1,
        kThreadCheckUsername = 0,
        kThreadCreateAccount = 1,
    };

    static const tString kLayoutFile;
    // The reply buffer: at most one byte less is kept.
    static constexpr unsigned long kReplyBufferBytes = 512;
    // The most characters of a formatted message.
    static constexpr long kMessageCharacters = 1024;

    // The one live dialog; the worker does not use it.
    static tCreateAccountModal* fInstance;
    // MicroClockTime at which the last worker stops waiting for its connection.
    static double fConnectDeadlineTime;

    explicit tCreateAccountModal(tUIControl* parent);
    ~tCreateAccountModal() override;

    // Done, and no message box is left to read.
    bool mIsDone() const override;
    void mUpdate(double now) override;
    void mOnCreated() override;
    void mOnActivated() override;
    // Message boxes go before the layout they are shown in.
    void mOnDestroyed() override;

    // The form into the account record.
    void mGetAccountInfoFromUI();
    // The fields' colours and the two buttons, from the record.
    void mUpdateButtons();
    void mSetUsernameValid(bool valid);
    // Starts a request of the kind when none runs or is current; false otherwise.
    bool mStartThread(eCreateAccountThread kind);
    void mParseThreadResults();
    // Queues the message of a code, when it has one.
    void mModalDialog(unsigned long code);
    // The message text of a code; empty for none.
    static tString mMessageForCode(unsigned long code);
    // "%d" in the text, the first one, as the number; the rest as it stands.
    static tString mFormatNumber(const tString& format, unsigned long number);

    // The query fields of the two requests, in order.
    tStoreRequest::tFields mGetCheckUsernameFields() const;
    tStoreRequest::tFields mGetRegisterAccountFields() const;

    // State, for the frame and for tests.
    eCreateAccountThread mGetCurrentRequest() const { return fCurrentRequest; }
    bool mIsRequestRunning();
    bool mIsUsernameValid();
    bool mIsCreateAfterCheck() const { return fCreateAfterCheck; }
    const tString& mGetConfirmedUsername() const { return fConfirmedUsername; }
    const tKVDAccount& mGetAccount() const { return fAccount; }
    tModalManager& mGetMessageBoxes() { return fMessageBoxes; }

    void mOnControlClick(void* sender, tUINotifyEventArgs* args);
    void mOnValueChanged(void* sender, tUINotifyEventArgs* args);
    void mOnSelectionChanged(void* sender, tUINotifyEventArgs* args);

    // What the dialog and its worker share.
    struct tRequestState
    {
        tMutex fLock;
        bool fRunning = false;
        bool fAbort = false;
        // The worker ended without a reply.
        bool fFailed = false;
        std::vector<unsigned char> fReply;
        // The worker's request while it runs, to end its transfer.
        tStoreRequest* fRequest = nullptr;
    };

    // The worker; the argument is its work on the heap, which it deletes.
    static void* mCreateAccountThread(void* work);

private:
    void mFindControlsByName();
    void mRegisterEventHandlers();
    void mFillLists();
    void mInitializeRegionDropDownList();
    void mUpdateZipPostalCodeEditText();
    void mMarkFieldAsValid(eAccountInfo field, bool valid);
    static void mMarkControlAsValid(tUIControl* control, bool valid);
    static void mMarkEditTextAsValid(tEditText* field, bool valid);
    bool mIsConfirmPasswordValid() const;
    // The chosen country's row; null when the list names none.
    const tCountryInfo* mChosenCountry() const;
    void mEnableDialog(bool enabled);
    // A request that got no reply: said so, and the dialog given back.
    void mHandleFailure();
    // A message box with one OK button, over the main layout; none for no text.
    void mShowMessage(const tString& message);
    void mReadSettings();

    std::shared_ptr<tRequestState> fState = std::make_shared<tRequestState>();
    tString fConfirmedUsername;
    tModalManager fMessageBoxes;
    tKVDAccount fAccount;
    eCreateAccountThread fCurrentRequest = kThreadNone;
    bool fUsernameValid = false;
    bool fCreateAfterCheck = false;
    double fConnectDeadline = 20.0;
    double fConnectPoll = 0.001;

    tUIControl* fMainLayout = nullptr;
    tUIControl* fVerificationImage = nullptr;
    tButton* fCheckAvailabilityButton = nullptr;
    tButton* fCreateAccountButton = nullptr;
    tRichText* fSpecialOffersRichText = nullptr;
    tRichText* fPublisherNewsRichText = nullptr;
    tRichText* fUsernameRichText = nullptr;
    tRichText* fPasswordRichText = nullptr;
    tRichText* fContentRatingRichText = nullptr;
    tEditText* fFirstNameEditText = nullptr;
    tEditText* fLastNameEditText = nullptr;
    tEditText* fEmailEditText = nullptr;
    tEditText* fUsernameEditText = nullptr;
    tEditText* fPasswordEditText = nullptr;
    tEditText* fConfirmPasswordEditText = nullptr;
    tEditText* fZipCodeEditText = nullptr;
    tCheckBox* fSpecialOffersCheckBox = nullptr;
    tCheckBox* fPublisherNewsCheckBox = nullptr;
    tDropDownList* fCountryDropDownList = nullptr;
    tDropDownList* fRegionDropDownList = nullptr;
    tDropDownList* fAgeDropDownList = nullptr;
    tDropDownList* fGenderDropDownList = nullptr;
    tDropDownList* fRatingDropDownList = nullptr;
};
