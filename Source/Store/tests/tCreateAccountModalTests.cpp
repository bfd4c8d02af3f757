// The account-creation dialog as the main loop runs it: the shell world of the
// spine's tests, the application's own dialog layouts and string table, and
// the local store server's "/kvd/Account.cgi".

#include "tShellFixture.h"

#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/tCreateAccountModal.h"
#include "Source/Store/tCredentialStore.h"
#include "Source/Store/tKvdLogin.h"
#include "Source/Store/tStoreRequest.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"
#include "support/tStoreWebFixture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using StoreWeb::Servers;
using StoreWeb::Users;

namespace
{

// Reads a file of the application's source folder whole and in binary; if the file cannot be
// opened the result is empty.
std::string AppFile(const std::string& relative)
{
    std::ifstream in(std::string(APP_FOLDER_SOURCE) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A text from the string table the main loop loaded, so expectations follow the shipped strings.
std::string Text(const char* id)
{
    return gStr(tMainGameLoop::mGetText(tString(id)));
}

// The server-error text with 500 put in, the message expected for an HTTP 500 reply.
std::string Formatted500()
{
    return gStr(tCreateAccountModal::mFormatNumber(tMainGameLoop::mGetText(
                                                       tString("CreateAccount_ServerError")),
                                                   500));
}

// Compares all four channels, each cast to unsigned char.
bool IsColor(const tColor& color, int r, int g, int b, int a)
{
    return color == tColor(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                           static_cast<unsigned char>(b), static_cast<unsigned char>(a));
}

// A field's tint: 'W' white (valid), 'R' the dark red tint (not), '?' else.
char Tint(const tUIControl* field)
{
    // A control that is not found reads as '-', which makes a step's tint string fail visibly.
    if (field == nullptr)
        return '-';
    const tColor color = field->mGetColor();
    return IsColor(color, 255, 255, 255, 255) ? 'W' : IsColor(color, 160, 0, 0, 64) ? 'R' : '?';
}

// Control names from the dialog layout, looked up through mControl.
const char* const kFirst = "CreateAccount_FirstNameEditText";
const char* const kLast = "CreateAccount_LastNameEditText";
const char* const kEmail = "CreateAccount_EmailEditText";
const char* const kUser = "CreateAccount_UsernameEditText";
const char* const kPassword = "CreateAccount_PasswordEditText";
const char* const kConfirm = "CreateAccount_ConfirmPasswordEditText";
const char* const kZip = "CreateAccount_ZipCodeEditText";
const char* const kCountry = "CreateAccount_CountryDropDownList";
const char* const kRegion = "CreateAccount_RegionDropDownList";
const char* const kAge = "CreateAccount_AgeDropDownList";
const char* const kGender = "CreateAccount_GenderDropDownList";
const char* const kRating = "CreateAccount_RatingDropDownList";
const char* const kCheck = "CreateAccount_CheckAvailabilityButton";
const char* const kCreate = "CreateAccount_CreateAccountButton";

// Each test gets the shell world with the dialog's four layouts and the string table copied in,
// and with KvdUsrWebSvr pointing at the local user server.
class tCreateAccountTest : public tShellTest
{
protected:
    void SetUp() override
    {
        tShellTest::SetUp();
        // Every test here talks to the local servers, so it stops at once if they are not running.
        ASSERT_TRUE(Servers().fRunning) << "the local store servers did not start";
        // Clears the accounts and recorded requests left by earlier tests.
        Users().mClearState();
        for (const char* layout : {"CreateAccountModal.xml", "ModalDialog.xml", "LoginDialog.xml",
                                   "BusyModal.xml"})
            mWrite(std::string("Skins/Midnight/UIXML/") + layout,
                   AppFile(std::string("Skins/Midnight/UIXML/") + layout));
        mWrite("Data/Strings.txt", AppFile("Data/Strings.txt"));
        mWrite("Settings.ini", gUTF16File({"KvdUsrWebSvr=" + Users().mAddress()}));
    }

    // The dialog over the UI screen's first child, as the log-in queues it.
    tCreateAccountModal& mOpen()
    {
        // Starts the UI on demand, so mOpen works whether or not a test called mStartUI.
        if (gUIManager == nullptr)
            mStartUI();
        tUIControl* parent = tUIManager::mGetScreen()->mGetControlAt(0);
        // The queue only makes the dialog active on the next frame, hence the tick before it is
        // returned.
        auto* dialog = new tCreateAccountModal(parent);
        gModalManager->mAddToQueue(dialog);
        mTick();
        return *dialog;
    }
    tCreateAccountModal* mDialog() const
    {
        // Null when no modal is active or the active one is another dialog.
        return dynamic_cast<tCreateAccountModal*>(gModalManager->mGetActiveModal());
    }
    template <class T>
    T* mControl(const char* name) const
    {
        return dynamic_cast<T*>(tUIManager::mFindControlByName(tString(name)));
    }
    void mSet(const char* field, const std::string& text)
    {
        auto* edit = mControl<tEditText>(field);
        ASSERT_NE(edit, nullptr) << field;
        // Sets the whole text at once with no key events, so any typing filter of the field is
        // bypassed.
        edit->mSetTextAsString(StoreWeb::Text(text));
    }
    // Typed key by key into the field, as the keyboard would.
    void mType(const char* field, const std::string& text)
    {
        auto* edit = mControl<tEditText>(field);
        ASSERT_NE(edit, nullptr) << field;
        tUIManager::mSetFocus(edit);
        // Each character goes through as a key press, so the field's filter drops or cuts what it
        // rejects.
        for (const char c : text)
            mPostKey(static_cast<unsigned char>(c), kKeyEventDown, kKeyTranslationOS);
        mTick();
    }
    std::string mFieldText(const char* field) const
    {
        auto* edit = mControl<tEditText>(field);
        return edit != nullptr ? gStr(edit->mGetTextAsString()) : "<none>";
    }
    void mChoose(const char* list, const char* text)
    {
        auto* drop = mControl<tDropDownList>(list);
        ASSERT_NE(drop, nullptr) << list;
        drop->mSelectItem(tString(text));
        // Fails here if the item is missing, instead of at some later expectation.
        ASSERT_EQ(gStr(drop->mGetText()), text);
    }
    bool mEnabled(const char* name) const
    {
        auto* control = mControl<tUIControl>(name);
        // A missing control counts as disabled.
        return control != nullptr && control->mIsEnabled();
    }
    // A form that may be sent: every field valid.
    void mFillForm(const std::string& user = "newreader")
    {
        // Gender and both check boxes are left unset; the steps table shows the form is still
        // complete without them.
        mSet(kFirst, "Ada");
        mSet(kLast, "Lindqvist");
        mSet(kEmail, "ada@example.com");
        mSet(kUser, user);
        mSet(kPassword, "Panels2go");
        mSet(kConfirm, "Panels2go");
        mChoose(kCountry, "United States");
        mChoose(kRegion, "California");
        mSet(kZip, "94105");
        mChoose(kAge, "25-30");
    }
    // Frames until the request under way has been answered and handled.
    void mFinishRequest()
    {
        // Waits, with a bound of 20, until no worker runs; the three ticks then let the main loop
        // take the reply and show any message.
        ASSERT_TRUE(tMainGameLoop::mGetWorkers().mWaitForNone(20));
        for (int i = 0; i < 3; ++i)
            mTick();
    }
    // The message box shown over the dialog; "" when none.
    std::string mMessage()
    {
        tCreateAccountModal* dialog = mDialog();
        // Message boxes sit on the dialog's own modal stack, not on the global modal manager.
        auto* box = dialog != nullptr
                        ? dynamic_cast<tMessageDialog*>(dialog->mGetMessageBoxes().mGetActiveModal())
                        : nullptr;
        return box != nullptr ? gStr(box->mGetMessage()) : std::string();
    }
    void mCloseMessage()
    {
        // "Button0" is the message box's first button.
        mClick("Button0");
        mTick();
    }
    std::string mSkinOfMark() const
    {
        auto* mark = mControl<tUIControl>("CreateAccount_VerificationImage");
        return mark != nullptr ? gStr(mark->mGetSkin()) : "<none>";
    }
    static std::vector<tLocalServiceRequest> mSent(const std::string& kind)
    {
        std::vector<tLocalServiceRequest> sent;
        // Keeps only the Account.cgi requests of one reqtype, in the order the server received
        // them.
        for (const tLocalServiceRequest& request : Users().mRequests())
            if (request.fPath == "/kvd/Account.cgi" && request.mField("reqtype") == kind)
                sent.push_back(request);
        return sent;
    }
};

} // namespace

TEST_F(tCreateAccountTest, TheLogInsButtonOpensItAndTheLogInComesBackWhenItCloses)
{
    // Settings.ini is written again with a LoginEndPoll entry before this test starts the UI.
    mWrite("Settings.ini", gUTF16File({"KvdUsrWebSvr=" + Users().mAddress(), "LoginEndPoll=0.001"}));
    mStartUI();
    ASSERT_TRUE(mLoop().mChangeScreens(tMainGameLoop::kStoreScreen));
    // The stored credentials must be idle before the log-in's button is clicked.
    ASSERT_TRUE(mLoop().mGetLogin()->mGetCredentials().mWaitForIdle(20));
    mTick();
    mClick("Login_CreateAccountButton");
    mTick();
    tCreateAccountModal* dialog = mDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(tCreateAccountModal::fInstance, dialog);
    // The dialog is laid over the first child of the UI screen.
    EXPECT_EQ(dialog->mGetParentLayout(), tUIManager::mGetScreen()->mGetControlAt(0));
    EXPECT_TRUE(dialog->mGetLayoutErrorLog().empty());

    // The lists from the tables, the rating fixed at MA; the notes from the strings.
    const struct
    {
        const char* fList;
        unsigned long fItems;
        const char* fText;
        bool fEnabled;
    } lists[] = {
        {kGender, 2, "", true}, {kRating, 6, "MA", false}, {kAge, 12, "", true},
        {kCountry, 239, "", true}, {kRegion, 0, "", false},
    };
    for (const auto& list : lists)
    {
        SCOPED_TRACE(list.fList);
        auto* drop = mControl<tDropDownList>(list.fList);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->mGetItemCount(), list.fItems);
        EXPECT_EQ(gStr(drop->mGetText()), list.fText);
        EXPECT_EQ(drop->mIsEnabled(), list.fEnabled);
    }
    for (const char* note : {"SpecialOffers", "PublisherNews", "Username", "Password",
                             "ContentRating"})
    {
        // Each note's rich text holds the string "CreateAccount_" plus the note's name.
        auto* text = mControl<tRichText>(("CreateAccount_" + std::string(note) + "RichText").c_str());
        ASSERT_NE(text, nullptr) << note;
        EXPECT_EQ(gStr(text->mGetText()), Text(("CreateAccount_" + std::string(note)).c_str()));
    }
    // As opened: the mark is unverified and the check, create and postal controls are disabled.
    EXPECT_EQ(mSkinOfMark(), "CreateAccount_UnverifiedImage");
    EXPECT_FALSE(mEnabled(kCheck));
    EXPECT_FALSE(mEnabled(kCreate));
    EXPECT_FALSE(mEnabled(kZip));

    // A name confirmed free: the check button, focused (a click leaves the
    // focus on its caption), gives the focus to the password field as it goes
    // disabled, and Escape still reaches the dialog.
    mSet(kUser, "ada_reads");
    tUIControl* check = mControl<tUIControl>(kCheck);
    ASSERT_GT(check->mGetControlCount(), 0u);
    // Focus is put on the check button's first child, its caption, which is where a click leaves
    // it.
    tUIManager::mSetFocus(check->mGetControlAt(0));
    ASSERT_EQ(tUIManager::mGetControlWithFocus(), check->mGetControlAt(0));
    mClick(kCheck);
    mFinishRequest();
    // The name was confirmed free, and the focus moved on to the password field.
    EXPECT_EQ(mSkinOfMark(), "CreateAccount_VerifiedImage");
    ASSERT_NE(tUIManager::mGetControlWithFocus(), nullptr);
    EXPECT_EQ(gStr(tUIManager::mGetControlWithFocus()->mGetName()), kPassword);

    // Escape closes it; the log-in dialog is back.
    mPostKey(kEngineKeyEscape, kKeyEventDown);
    // Two frames pass before the dialog is checked for being gone and the log-in for being back.
    mTick();
    mTick();
    EXPECT_EQ(tCreateAccountModal::fInstance, nullptr);
    auto* login = dynamic_cast<tMessageDialog*>(gModalManager->mGetActiveModal());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(gStr(login->mGetLayoutFile()), gStr(tKvdLogin::kLoginDialogXMLFile));
}

// Each step changes one field; then the tints of first name, last name,
// e-mail, user name, password and confirmation, and the check and create
// buttons.
TEST_F(tCreateAccountTest, FieldsAreTintedAndTheButtonsFollowAsTyped)
{
    mOpen();
    const struct
    {
        const char* fField;
        const char* fText;
        const char* fTints;
        bool fCheck;
        bool fCreate;
    } steps[] = {
        {nullptr, nullptr, "RRRRRR", false, false},
        {kFirst, "A", "RRRRRR", false, false},
        {kFirst, "Ada", "WRRRRR", false, false},
        {kLast, "Lindqvist ", "WRRRRR", false, false},
        {kLast, "Lindqvist", "WWRRRR", false, false},
        {kEmail, "ada@@example.com", "WWRRRR", false, false},
        {kEmail, "ada+comics@example.com", "WWWRRR", false, false},
        {kUser, "ada", "WWWRRR", false, false},
        {kUser, "ada_reads", "WWWWRR", true, false},
        {kPassword, "panels2go", "WWWWRR", true, false},
        {kPassword, "Panels2go", "WWWWWR", true, false},
        {kConfirm, "Panels2g", "WWWWWR", true, false},
        {kConfirm, "Panels2go", "WWWWWW", true, false},
        // Country and age still missing; no gender is needed.
        {kCountry, "France", "WWWWWW", true, false},
        {kAge, "18-24", "WWWWWW", true, true},
        {kPassword, "Panels2gone", "WWWWWR", true, false},
        {kConfirm, "Panels2gone", "WWWWWW", true, true},
        {kUser, "ada.reads", "WWWRWW", false, false},
    };
    const char* const fields[] = {kFirst, kLast, kEmail, kUser, kPassword, kConfirm};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.fField != nullptr ? step.fField : "opened") + " " +
                     (step.fText != nullptr ? step.fText : ""));
        // Lists are chosen by item text and edit fields are set whole; the null step checks the
        // dialog as opened.
        if (step.fField == kCountry || step.fField == kAge)
            mChoose(step.fField, step.fText);
        else if (step.fField != nullptr)
            mSet(step.fField, step.fText);
        std::string tints;
        for (const char* field : fields)
            tints += Tint(mControl<tUIControl>(field));
        EXPECT_EQ(tints, step.fTints);
        EXPECT_EQ(mEnabled(kCheck), step.fCheck);
        EXPECT_EQ(mEnabled(kCreate), step.fCreate);
    }
    // The postal field's text is black whatever it holds.
    tFont font;
    // Checks the text colour of the font, separate from the tint the other fields carry.
    mControl<tEditText>(kZip)->mGetFont(font);
    EXPECT_TRUE(IsColor(font.fColor, 0, 0, 0, 255));
}

TEST_F(tCreateAccountTest, TheCountryChoosesTheRegionsAndThePostalFieldsRules)
{
    mOpen();
    const struct
    {
        const char* fCountry;
        unsigned long fRegions;
        const char* fFirstRegion;
        const char* fLastRegion;
        const char* fTyped;
        const char* fKept;
        bool fZipEnabled;
    } cases[] = {
        {"United States", 50, "Alabama", "Wyoming", "9a4 1-05b12345", "941-051234", true},
        {"Canada", 13, "Alberta", "Yukon", "k1a-0B1x9", "k1a0B1x", true},
        {"France", 1, "N/A for beta", "N/A for beta", "75001", "N/A for beta", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fCountry);
        mChoose(kCountry, c.fCountry);
        auto* regions = mControl<tDropDownList>(kRegion);
        ASSERT_EQ(regions->mGetItemCount(), c.fRegions);
        EXPECT_TRUE(regions->mIsEnabled());
        // The long overload selects by index, not by text.
        regions->mSelectItem(0L);
        EXPECT_EQ(gStr(regions->mGetText()), c.fFirstRegion);
        regions->mSelectItem(long(c.fRegions) - 1);
        EXPECT_EQ(gStr(regions->mGetText()), c.fLastRegion);
        EXPECT_EQ(mEnabled(kZip), c.fZipEnabled);
        if (c.fZipEnabled)
        {
            // Changing the country clears what was typed for the previous one.
            EXPECT_EQ(mFieldText(kZip), "");
            mType(kZip, c.fTyped);
        }
        EXPECT_EQ(mFieldText(kZip), c.fKept);
    }
    // A confirmed name goes with one character changed.
    mFillForm("ada_reads");
    mClick(kCheck);
    mFinishRequest();
    EXPECT_EQ(mSkinOfMark(), "CreateAccount_VerifiedImage");
    EXPECT_FALSE(mEnabled(kCheck));
    // One character changed drops the confirmation and enables the check again.
    mSet(kUser, "ada_read");
    EXPECT_EQ(mSkinOfMark(), "CreateAccount_UnverifiedImage");
    EXPECT_TRUE(mEnabled(kCheck));
    // Putting the confirmed name back restores the mark without a new request, since the dialog
    // keeps the confirmed name.
    mSet(kUser, "ada_reads");
    EXPECT_EQ(mSkinOfMark(), "CreateAccount_VerifiedImage");
}

// The check alone, by what the service answers: the message shown, and
// whether the name is confirmed free.
TEST_F(tCreateAccountTest, TheCheckShowsTheServicesAnswer)
{
    // The texts of the table come from the string table the start loads.
    mStartUI();
    // An unused local port, so the connection is refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(tLocalServices::mUnusedPort());
    const struct
    {
        const char* fName;
        std::string fAddress;
        const char* fExactReply; // the account's entry; null for none
        std::string fMessage;
        bool fFree;
    } cases[] = {
        {"free", Users().mAddress(), nullptr, "", true},
        {"taken", Users().mAddress(), "", Text("CreateAccount_UsernameInUse"), false},
        {"line break", Users().mAddress(), "GOOD\n", "", false},
        {"refused", Users().mAddress("errorpage-403"), nullptr, Text("CreateAccount_InvalidData"),
         false},
        {"server error", Users().mAddress("errorpage-500"), nullptr, Formatted500(), false},
        {"other page", Users().mAddress("errorpage-404"), nullptr, Text("Error_ConnUnknown"),
         false},
        {"slow", Users().mAddress("slow-5000"), nullptr, Text("CreateAccount_TimedOut"), false},
        {"no server", refused, nullptr, Text("Error_ConnFail"), false},
    };
    // 0.3 is well under the slow server's 5000, so that case times out.
    gSettings->mSetPrefsDouble(tString("CreateAccountConnectDeadline"), 0.3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        Users().mClearState();
        if (c.fExactReply != nullptr)
            Users().mAddAccount("ada_reads", "Other123", c.fExactReply);
        StoreWeb::UseAddresses(c.fAddress, Users().mAddress());
        tCreateAccountModal& dialog = mOpen();
        mFillForm("ada_reads");
        mClick(kCheck);
        // While the check runs, the dialog and its close button stay usable.
        EXPECT_EQ(dialog.mGetCurrentRequest(), tCreateAccountModal::kThreadCheckUsername);
        // The rest stays usable meanwhile.
        EXPECT_TRUE(dialog.mGetBaseControl()->mIsEnabled());
        mFinishRequest();
        EXPECT_EQ(mMessage(), c.fMessage);
        EXPECT_EQ(dialog.mIsUsernameValid(), c.fFree);
        EXPECT_EQ(mSkinOfMark(), c.fFree ? "CreateAccount_VerifiedImage"
                                         : "CreateAccount_UnverifiedImage");
        EXPECT_EQ(gStr(dialog.mGetConfirmedUsername()), c.fFree ? "ada_reads" : "");
        EXPECT_EQ(dialog.mGetCurrentRequest(), tCreateAccountModal::kThreadNone);
        // Check is enabled again exactly when the name was not confirmed free.
        EXPECT_EQ(mEnabled(kCheck), !c.fFree);
        EXPECT_TRUE(dialog.mGetBaseControl()->mIsEnabled());
        if (!c.fMessage.empty())
            mCloseMessage();
        EXPECT_EQ(mMessage(), "");
        // Closed with its button.
        mClick("CreateAccount_CloseButton");
        mTick();
        EXPECT_EQ(mDialog(), nullptr);
    }
}

// The create button with a name not yet confirmed: the check first, then the
// creation, each by what the service answers.
TEST_F(tCreateAccountTest, CreateChecksFirstThenCreates)
{
    mStartUI();
    const struct
    {
        const char* fName;
        std::string fAddress;
        bool fTaken;
        std::vector<std::string> fMessages;
        size_t fCreates;
        bool fDone;
    } cases[] = {
        {"created", Users().mAddress(), false, {Text("CreateAccount_Success")}, 1, true},
        {"taken", Users().mAddress(), true, {Text("CreateAccount_UsernameInUse")}, 0, false},
        {"server error", Users().mAddress("errorpage-500"), false, {Formatted500()}, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        Users().mClearState();
        if (c.fTaken)
            Users().mAddAccount("newreader", "Other123");
        StoreWeb::UseAddresses(c.fAddress, Users().mAddress());
        tCreateAccountModal& dialog = mOpen();
        mFillForm();
        // A create with an unconfirmed name disables the whole dialog and marks the creation to
        // follow the check.
        mClick(kCreate);
        EXPECT_FALSE(dialog.mGetBaseControl()->mIsEnabled());
        EXPECT_TRUE(dialog.mIsCreateAfterCheck());
        // The check, then (when free) the creation, without a message between.
        mFinishRequest();
        // One wait for the check and one for the creation, which starts only when the name is
        // free.
        mFinishRequest();
        EXPECT_EQ(mSent("CHECK").size(), 1u);
        EXPECT_EQ(mSent("CREATE").size(), c.fCreates);
        EXPECT_EQ(mMessage(), c.fMessages[0]);
        EXPECT_TRUE(dialog.mGetBaseControl()->mIsEnabled());
        EXPECT_EQ(dialog.mGetCurrentRequest(), tCreateAccountModal::kThreadNone);
        // Kept after a failed check; cleared by a creation's reply.
        EXPECT_EQ(dialog.mIsCreateAfterCheck(), c.fCreates == 0);
        // Done once the message box is read.
        EXPECT_FALSE(dialog.mIsDone());
        // Only closing the message ends the dialog, and only a success closes it.
        mCloseMessage();
        mTick();
        if (c.fDone)
        {
            EXPECT_EQ(mDialog(), nullptr);
            continue;
        }
        ASSERT_EQ(mDialog(), &dialog);
        mClick("CreateAccount_CloseButton");
        mTick();
    }

    // A name confirmed free that is taken before the creation: EXISTS.
    Users().mClearState();
    StoreWeb::UseAddresses(Users().mAddress(), Users().mAddress());
    tCreateAccountModal& dialog = mOpen();
    mFillForm();
    mClick(kCheck);
    mFinishRequest();
    ASSERT_TRUE(dialog.mIsUsernameValid());
    Users().mAddAccount("newreader", "Other123");
    mClick(kCreate);
    mFinishRequest();
    EXPECT_EQ(mSent("CHECK").size(), 1u);
    EXPECT_EQ(mSent("CREATE").size(), 1u);
    EXPECT_EQ(mMessage(), Text("CreateAccount_Exists"));
    EXPECT_FALSE(dialog.mIsCreateAfterCheck());
    EXPECT_TRUE(dialog.mGetBaseControl()->mIsEnabled());
}

// The fields as the service receives them.
TEST_F(tCreateAccountTest, TheRequestsCarryTheFormsFieldsEach)
{
    mStartUI();
    tCreateAccountModal& dialog = mOpen();
    mFillForm();
    // "&" and "=" in a value must arrive unchanged; the expected fields below show they do.
    mSet(kFirst, "Ann&Lee=Co");
    mClick(kCreate);
    mFinishRequest();
    mFinishRequest();
    ASSERT_EQ(mSent("CHECK").size(), 1u);
    const tLocalServiceRequest check = mSent("CHECK")[0];
    // The CHECK sends the user name with an empty password.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"reqtype", "CHECK"}, {"version", "2"}, {"username", "newreader"}, {"password", ""}};
    EXPECT_EQ(check.fFields, expected);
    ASSERT_EQ(mSent("CREATE").size(), 1u);
    // Unticked boxes send "N", no gender sends "", and the country and region go as codes, USA and
    // CA.
    expected = {{"reqtype", "CREATE"},  {"version", "2"},
                {"username", "newreader"}, {"password", "Panels2go"},
                {"usernameauth", ""},      {"passwordauth", ""},
                {"_email", "ada@example.com"}, {"_rating", "MA"},
                {"_cflags", ""},           {"_fname", "Ann&Lee=Co"},
                {"_lname", "Lindqvist"},   {"_offers", "N"},
                {"_notices", "N"},         {"_country", "USA"},
                {"_region", "CA"},         {"_postal", "94105"},
                {"_age", "25-30"},         {"_gender", ""}};
    EXPECT_EQ(mSent("CREATE")[0].fFields, expected);
    EXPECT_EQ(mMessage(), Text("CreateAccount_Success"));
    mCloseMessage();
    EXPECT_EQ(mDialog(), nullptr);
    (void)dialog;

    // Canada, a postal code with its blank, a gender and both boxes ticked.
    Users().mClearState();
    mOpen();
    mFillForm("second_one");
    mChoose(kCountry, "Canada");
    mChoose(kRegion, "Ontario");
    // Typed key by key, so the Canadian filter drops the blank: "K1A 0B1" arrives as "K1A0B1".
    mType(kZip, "K1A 0B1");
    mChoose(kGender, "Female");
    mClick("CreateAccount_SpecialOffersCheckBox");
    mClick("CreateAccount_PublisherNewsCheckBox");
    EXPECT_TRUE(mEnabled(kCreate));
    mClick(kCreate);
    mFinishRequest();
    mFinishRequest();
    ASSERT_EQ(mSent("CREATE").size(), 1u);
    const tLocalServiceRequest create = mSent("CREATE")[0];
    EXPECT_EQ(create.mField("_country"), "CAN");
    EXPECT_EQ(create.mField("_region"), "ON");
    EXPECT_EQ(create.mField("_postal"), "K1A0B1");
    EXPECT_EQ(create.mField("_gender"), "Female");
    EXPECT_EQ(create.mField("_offers"), "Y");
    EXPECT_EQ(create.mField("_notices"), "Y");
}

// Replies of any length and bytes: a message or none, the dialog given back.
TEST_F(tCreateAccountTest, AnyReplyGivesAMessageOrNoneAndTheDialogBack)
{
    mStartUI();
    const std::string page500 = "<html><head><title>500 Internal Server Error</title></head>"
                                "<body><h1>500</h1><p>Down.</p></body></html>";
    const struct
    {
        const char* fName;
        std::string fStatus;
        std::string fBody;
        std::string fMessage;
    } cases[] = {
        {"empty", "200 OK", "", Text("Error_ConnFail")},
        {"one byte", "200 OK", "G", ""},
        {"NUL inside", "200 OK", std::string("GOOD\0x", 6), ""},
        {"NUL first", "200 OK", std::string("\0GOOD", 5), ""},
        {"binary", "200 OK", std::string("\xff\xfe\x80\x01<\x00>", 7), ""},
        // Its end beyond the 511 bytes kept: no page, no table text.
        {"a page past the buffer", "200 OK",
         page500.substr(0, page500.size() - 25) + std::string(600, 'x') + "</p></body></html>", ""},
        {"a page, then blanks", "200 OK", page500 + std::string(600, ' '), Formatted500()},
        {"a page cut", "200 OK", page500.substr(0, 40), ""},
        {"a page", "200 OK", page500, Formatted500()},
        {"long", "200 OK", std::string(100000, 'A'), ""},
        {"GOOD then more", "200 OK", "GOOD" + std::string(700, 'x'), ""},
        {"not found", "404 Not Found", "INUSE", Text("CreateAccount_UsernameInUse")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fName);
        // Every Account.cgi request gets this fixed reply, so the create's check never confirms
        // the name.
        Users().mWriteReply("Account.cgi", c.fStatus, c.fBody);
        tCreateAccountModal& dialog = mOpen();
        mFillForm();
        mClick(kCreate);
        // One wait is enough, as no creation follows a check that fails.
        mFinishRequest();
        EXPECT_EQ(mMessage(), c.fMessage);
        EXPECT_FALSE(dialog.mIsUsernameValid());
        EXPECT_EQ(dialog.mGetCurrentRequest(), tCreateAccountModal::kThreadNone);
        EXPECT_TRUE(dialog.mGetBaseControl()->mIsEnabled());
        EXPECT_EQ(mSent("CREATE").size(), 0u);
        if (!c.fMessage.empty())
            mCloseMessage();
        mClick("CreateAccount_CloseButton");
        mTick();
        ASSERT_EQ(mDialog(), nullptr);
        Users().mClearState();
    }
}

// Closed while its request waits for the service: the request ends at once and
// the worker is gone before the dialog is.
TEST_F(tCreateAccountTest, ClosingItEndsTheRequestStillWaiting)
{
    mStartUI();
    // A deadline of 600 and a server delay of 600000 keep the request waiting until the dialog is
    // closed.
    gSettings->mSetPrefsDouble(tString("CreateAccountConnectDeadline"), 600);
    StoreWeb::UseAddresses(Users().mAddress("slow-600000"), Users().mAddress());
    // The check leaves the dialog usable, so its close button answers; the
    // creation disables it, so Escape is what is left.
    const struct
    {
        const char* fHow;
        const char* fButton;
    } cases[] = {
        {"close button", kCheck},
        {"escape", kCreate},
        {"shut-down", kCreate},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fHow);
        Users().mClearState();
        tCreateAccountModal& dialog = mOpen();
        mFillForm();
        mClick(c.fButton);
        ASSERT_TRUE(dialog.mIsRequestRunning());
        EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 1);
        // Waits until the server has the request, so the close falls while the request is being
        // answered.
        ASSERT_TRUE(Users().mWaitForRequests("/kvd/Account.cgi", 1, std::chrono::seconds(20)));
        const std::string how = c.fHow;
        if (how == "shut-down")
        {
            // Finishing the shell stands in for closing the dialog in the shut-down case.
            mFinish();
        }
        else
        {
            if (how == "escape")
                mPostKey(kEngineKeyEscape, kKeyEventDown);
            else
                mClick("CreateAccount_CloseButton");
            mTick();
            mTick();
            EXPECT_EQ(mDialog(), nullptr);
        }
        // Afterwards no worker runs, no store request is open and no instance is left.
        EXPECT_EQ(tMainGameLoop::mGetWorkers().mGetRunning(), 0);
        EXPECT_EQ(tStoreRequest::mGetOpenCount(), 0u);
        EXPECT_EQ(tCreateAccountModal::fInstance, nullptr);
    }
}

// The shipped texts: each one there, the server error's with one "%d".
TEST(CreateAccountTexts, TheShippedMessagesFormat)
{
    // The shipped strings are loaded from a temporary folder, apart from the shell world.
    tTestTempFolder folder;
    ASSERT_TRUE(folder.mIsValid());
    {
        std::ofstream out(folder.mPathOf("Strings.txt"), std::ios::binary);
        out << AppFile("Data/Strings.txt");
    }
    gStringManager.mClearStrings();
    ASSERT_TRUE(gStringManager.mLoadStrings(tString(folder.mPathOf("Strings.txt").c_str())));
    for (const char* key :
         {"CreateAccount_SpecialOffers", "CreateAccount_PublisherNews", "CreateAccount_Username",
          "CreateAccount_Password", "CreateAccount_ContentRating", "CreateAccount_UsernameInUse",
          "CreateAccount_Success", "CreateAccount_Exists", "CreateAccount_TimedOut",
          "CreateAccount_InvalidData", "CreateAccount_ServerError", "Error_ConnFail",
          "Error_ConnUnknown", "Dialog_OKButton"})
    {
        tString text;
        EXPECT_TRUE(gStringManager.mGetString(text, tString(key))) << key;
        EXPECT_FALSE(text.mIsEmpty()) << key;
    }
    tString format;
    ASSERT_TRUE(gStringManager.mGetString(format, tString("CreateAccount_ServerError")));
    const std::string text = gStr(format);
    // Exactly one "%" in the server-error text, and it is the one in "%d".
    ASSERT_EQ(std::count(text.begin(), text.end(), '%'), 1);
    ASSERT_NE(text.find("%d"), std::string::npos);
    const std::string formatted = gStr(tCreateAccountModal::mFormatNumber(format, 500));
    EXPECT_NE(formatted.find("500"), std::string::npos);
    EXPECT_EQ(formatted.find('%'), std::string::npos);
    // Other per cents stand as they are; the text stays within its bound.
    EXPECT_EQ(gStr(tCreateAccountModal::mFormatNumber(tString("%s %d %d"), 7)), "%s 7 %d");
    // A 2000-character text is cut to kMessageCharacters.
    EXPECT_EQ(tCreateAccountModal::mFormatNumber(tString(std::string(2000, 'x').c_str()), 1)
                  .mStrLen(),
              tCreateAccountModal::kMessageCharacters);
    gStringManager.mClearStrings();

    // The reply table, found by exact text only.
    EXPECT_EQ(FindThreadResultInfoMapIter(tString("SUCCESS"), kComparisonEqual)->first,
              kThreadResultSuccess);
    EXPECT_EQ(FindThreadResultInfoMapIter(tString("TimedOut"), kComparisonEqual)->first,
              kThreadResultTimedOut);
    // Lookup by exact text is case-sensitive: "good" finds no entry.
    EXPECT_EQ(FindThreadResultInfoMapIter(tString("good"), kComparisonEqual),
              gThreadResultInfo().end());
    // The "before" comparison with "A" lands on the Good entry.
    EXPECT_EQ(FindThreadResultInfoMapIter(tString("A"), kComparisonBefore)->first,
              kThreadResultGood);
}
