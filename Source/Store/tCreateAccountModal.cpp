/*
 * Runs the new-account form: it checks the fields as they change, asks the account server whether
 * a username is free, and creates the account, with each request run on a worker thread. Control
 * events call mUpdateButtons, which copies the form into fAccount and colours the fields. A button
 * click calls mStartThread, which hands a tWork to mCreateAccountThread. The worker publishes its
 * reply in the shared tRequestState under its lock. mUpdate polls that state each frame and passes
 * a reply to mParseThreadResults, or a failure to mHandleFailure, which queue message boxes. Only
 * one request runs at a time, and a create that needs a check first is chained after the check's
 * reply.
 */
#include "Source/Store/tCreateAccountModal.h"

#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Store/qConnectionChecks.h"
#include "SystemInterface/MicroClock.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/qThread.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tCheckBox.h"
#include "UserInterface/Controls/tDropDownList.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Modals/tMessageDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

const tString tCreateAccountModal::kLayoutFile("res://UIXML/CreateAccountModal.xml");
// The live dialog. The constructor sets it, and the destructor clears it only while it still
// points at that dialog.
tCreateAccountModal* tCreateAccountModal::fInstance = nullptr;
// Each worker writes its connect deadline here: the clock's time plus the deadline in seconds
// times 1e6.
double tCreateAccountModal::fConnectDeadlineTime = 0;

namespace
{
// Made by the worker itself when the connection wait runs out.
const char* const kTimedOutReply = "TimedOut";
} // namespace

// The reply text for each result code, built once on the first call. The timed-out row uses the
// same text the worker writes on a timeout, so that reply maps back to kThreadResultTimedOut.
const std::map<eThreadResult, tString>& gThreadResultInfo()
{
    static const tInfoTextInitializer<eThreadResult> kRows[] = {
        {kThreadResultGood, "GOOD"},         {kThreadResultInUse, "INUSE"},
        {kThreadResultSuccess, "SUCCESS"},   {kThreadResultExists, "EXISTS"},
        {kThreadResultTimedOut, kTimedOutReply},
    };
    static const std::map<eThreadResult, tString> kTable(std::begin(kRows), std::end(kRows));
    return kTable;
}

// A linear search of the result table by text under the given comparison; returns the table's
// end() when no row matches.
std::map<eThreadResult, tString>::const_iterator
FindThreadResultInfoMapIter(const tString& text, eComparison comparison)
{
    const std::map<eThreadResult, tString>& table = gThreadResultInfo();
    return std::find_if(table.begin(), table.end(),
                        tThreadResultInfoInfo::mCompare(text, comparison));
}

namespace
{

const char* const kCloseButton = "CreateAccount_CloseButton";
const char* const kVerifiedSkin = "CreateAccount_VerifiedImage";
const char* const kUnverifiedSkin = "CreateAccount_UnverifiedImage";
// A United States code may hold only digits and the hyphen, up to kUnitedStatesPostalLimit
// characters, as in "12345-6789".
const char* const kUnitedStatesPostal = "0123456789-";
// A Canadian code may hold a space, digits and letters of either case, up to 7 characters, as in
// "K1A 0B1".
const char* const kCanadaPostal =
    " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Every other country gets this text in a disabled field; its limit of 12 is the text's own
// length.
const char* const kNoPostalCode = "N/A for beta";
constexpr long kUnitedStatesPostalLimit = 10;
constexpr long kCanadaPostalLimit = 7;
constexpr long kNoPostalCodeLimit = 12;

// A field of the dialog's form, with its colours.
const tColor kValidColor(255, 255, 255, 255);
// A tint for an invalid field's background. Only the postal-code field instead turns its text red.
const tColor kInvalidColor(160, 0, 0, 64);
const tColor kValidTextColor(0, 0, 0, 255);
const tColor kInvalidTextColor(255, 0, 0, 255);

// Localised text for a string id, looked up through the main game loop.
tString Text(const char* id)
{
    return tMainGameLoop::mGetText(tString(id));
}

// An exact match: the strings compare equal only when mStrCmp returns 0.
bool Same(const tString& a, const tString& b)
{
    return tString::mStrCmp(a, b) == 0;
}

// Reads a preference in seconds. The default is returned when there is no settings object or the
// stored value is negative, so a stored -1 gives 20.0 for the deadline.
double Setting(const char* key, double defaultValue)
{
    if (gSettings == nullptr)
        return defaultValue;
    const double value = gSettings->mGetPrefsDouble(tString(key), defaultValue);
    return value >= 0 ? value : defaultValue;
}

// A missing control reads as an empty text, so the form treats it as a blank field.
tString FieldText(const tEditText* field)
{
    return field != nullptr ? field->mGetTextAsString() : tString();
}

// Like FieldText, an absent list reads as empty.
tString ListText(const tDropDownList* list)
{
    return list != nullptr ? list->mGetText() : tString();
}

// The text without space, tab, line feed or carriage return.
tString WithoutWhitespace(const tString& text)
{
    // Copies one character at a time, so "K1A 0B1" becomes "K1A0B1".
    tString out;
    const long length = text.mStrLen();
    for (long i = 0; i < length; ++i)
    {
        const unsigned short c = text.mGetCharAt(static_cast<unsigned long>(i));
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            out.mAppendString(text.mSubStr(static_cast<unsigned long>(i), 1));
    }
    return out;
}

// The row of a text table whose text equals the text; -1 when none.
template <class tKey>
tKey FindByText(const std::map<tKey, tString>& table, const tString& text)
{
    // Returns the first row whose text equals the given text, or -1 cast to the key type.
    const auto row =
        std::find_if(table.begin(), table.end(), tInfoTextCompare<tKey>(text, kComparisonEqual));
    return row != table.end() ? row->first : static_cast<tKey>(-1);
}

// What the worker is given.
struct tWork
{
    // Shared with the dialog. The worker still locks and releases this state after clearing
    // fRunning, and the destructor may return by then, so the shared pointer keeps the state alive
    // until both have let it go.
    std::shared_ptr<tCreateAccountModal::tRequestState> fState;
    std::unique_ptr<tStoreRequest> fRequest;
    // The defaults here are replaced by mStartThread with the values read from the settings.
    double fDeadlineSeconds = 20.0;
    double fPollSeconds = 0.001;
};

} // namespace

// ---------------------------------------------------------------------------
// Life

tCreateAccountModal::tCreateAccountModal(tUIControl* parent)
    : tModalDialog(parent, kLayoutFile, nullptr, nullptr, nullptr, nullptr)
{
    // Escape closes the dialog as button 0.
    mSetEscapeCloseIndex(0);
    mSetAllowEscapeKey(true);
    mAddCloseButton(tString(kCloseButton), tString(), tString());
    // The settings are read once, before any request can start.
    mReadSettings();
    fInstance = this;
}

// The destructor first sets the abort flag and cancels any registered request under the lock. It
// then polls every millisecond until the worker clears fRunning, and only after that does it drop
// the message boxes.
tCreateAccountModal::~tCreateAccountModal()
{
    if (fInstance == this)
        fInstance = nullptr;
    {
        tScopedLock lock(fState->fLock);
        fState->fAbort = true;
        if (fState->fRequest != nullptr)
            fState->fRequest->mCancel();
    }
    // A stopped request ends within a poll; its worker touches only the shared
    // state from here on.
    for (;;)
    {
        {
            tScopedLock lock(fState->fLock);
            if (!fState->fRunning)
                break;
        }
        // 1000 microseconds, about one millisecond, between checks of fRunning.
        usleep(1000);
    }
    fMessageBoxes.mClearQueue();
}

void tCreateAccountModal::mReadSettings()
{
    // Values are in seconds: 20 s to connect and a 1 ms poll by default.
    fConnectDeadline = Setting("CreateAccountConnectDeadline", 20.0);
    fConnectPoll = Setting("CreateAccountConnectPoll", 0.001);
}

bool tCreateAccountModal::mIsDone() const
{
    // The dialog is not done while a message box is still up. After a successful create,
    // mSetIsDone(true) is followed by the success box, and the dialog stays until that box goes
    // away.
    return tModalDialog::mIsDone() && !fMessageBoxes.mHasActiveModal();
}

void tCreateAccountModal::mOnCreated()
{
    tModalDialog::mOnCreated();
    // Without a layout, the dialog marks itself done at once and skips every control lookup.
    if (fBaseControl == nullptr)
    {
        // Nothing to show: it must not hold the modal queue.
        std::fprintf(stderr, "ComicReader: the account dialog's layout did not load\n");
        mSetIsDone(true);
        return;
    }
    {
        // The whole layout is enabled and shown here. mEnableDialog later disables it while a
        // request runs.
        fBaseControl->mSetEnabled(true);
        fBaseControl->mSetTopMost(false);
        fBaseControl->mSetVisibility(kVisibilityVisible);
    }
    mFindControlsByName();
    mRegisterEventHandlers();
    // The lists are filled after the handlers are registered.
    mFillLists();
    const struct
    {
        tRichText* fControl;
        const char* fString;
    } texts[] = {
        {fSpecialOffersRichText, "CreateAccount_SpecialOffers"},
        {fPublisherNewsRichText, "CreateAccount_PublisherNews"},
        {fUsernameRichText, "CreateAccount_Username"},
        {fPasswordRichText, "CreateAccount_Password"},
        {fContentRatingRichText, "CreateAccount_ContentRating"},
    };
    // Rich texts whose control was not found are skipped.
    for (const auto& text : texts)
        if (text.fControl != nullptr)
            text.fControl->mSetText(Text(text.fString));
}

void tCreateAccountModal::mOnActivated()
{
    tModalDialog::mOnActivated();
    // The first field of the form takes the focus whenever the dialog is activated.
    if (fFirstNameEditText != nullptr)
        fFirstNameEditText->mSetFocus();
}

void tCreateAccountModal::mOnDestroyed()
{
    // They are shown inside this dialog's layout, which goes next.
    fMessageBoxes.mClearQueue();
}

void tCreateAccountModal::mFindControlsByName()
{
    tUIControl* base = fBaseControl;
    // Returns null when there is no base control. dynamic_cast also gives null for a control of
    // the wrong type, which is why every later use tests for null.
    auto find = [base](const char* name) -> tUIControl*
    { return base != nullptr ? base->mFindControlByName(tString(name)) : nullptr; };
    fMainLayout = find("CreateAccount_MainLayout");
    fVerificationImage = find("CreateAccount_VerificationImage");
    fCheckAvailabilityButton = dynamic_cast<tButton*>(find("CreateAccount_CheckAvailabilityButton"));
    fCreateAccountButton = dynamic_cast<tButton*>(find("CreateAccount_CreateAccountButton"));
    fSpecialOffersRichText = dynamic_cast<tRichText*>(find("CreateAccount_SpecialOffersRichText"));
    fPublisherNewsRichText = dynamic_cast<tRichText*>(find("CreateAccount_PublisherNewsRichText"));
    fUsernameRichText = dynamic_cast<tRichText*>(find("CreateAccount_UsernameRichText"));
    fPasswordRichText = dynamic_cast<tRichText*>(find("CreateAccount_PasswordRichText"));
    fContentRatingRichText = dynamic_cast<tRichText*>(find("CreateAccount_ContentRatingRichText"));
    fFirstNameEditText = dynamic_cast<tEditText*>(find("CreateAccount_FirstNameEditText"));
    fLastNameEditText = dynamic_cast<tEditText*>(find("CreateAccount_LastNameEditText"));
    fEmailEditText = dynamic_cast<tEditText*>(find("CreateAccount_EmailEditText"));
    fUsernameEditText = dynamic_cast<tEditText*>(find("CreateAccount_UsernameEditText"));
    fPasswordEditText = dynamic_cast<tEditText*>(find("CreateAccount_PasswordEditText"));
    fConfirmPasswordEditText =
        dynamic_cast<tEditText*>(find("CreateAccount_ConfirmPasswordEditText"));
    fZipCodeEditText = dynamic_cast<tEditText*>(find("CreateAccount_ZipCodeEditText"));
    fSpecialOffersCheckBox = dynamic_cast<tCheckBox*>(find("CreateAccount_SpecialOffersCheckBox"));
    fPublisherNewsCheckBox = dynamic_cast<tCheckBox*>(find("CreateAccount_PublisherNewsCheckBox"));
    fCountryDropDownList = dynamic_cast<tDropDownList*>(find("CreateAccount_CountryDropDownList"));
    fRegionDropDownList = dynamic_cast<tDropDownList*>(find("CreateAccount_RegionDropDownList"));
    fAgeDropDownList = dynamic_cast<tDropDownList*>(find("CreateAccount_AgeDropDownList"));
    fGenderDropDownList = dynamic_cast<tDropDownList*>(find("CreateAccount_GenderDropDownList"));
    fRatingDropDownList = dynamic_cast<tDropDownList*>(find("CreateAccount_RatingDropDownList"));
}

void tCreateAccountModal::mRegisterEventHandlers()
{
    // Buttons go to the click handler. Edit fields and check boxes go to the value handler.
    // Drop-down lists go to the selection handler.
    for (tButton* button : {fCheckAvailabilityButton, fCreateAccountButton})
        if (button != nullptr)
            button->fClickEvent.mAddHandler<tCreateAccountModal>(
                this, &tCreateAccountModal::mOnControlClick);
    for (tEditText* field : {fFirstNameEditText, fLastNameEditText, fEmailEditText,
                             fUsernameEditText, fPasswordEditText, fConfirmPasswordEditText,
                             fZipCodeEditText})
        if (field != nullptr)
            field->fContentChangedEvent.mAddHandler<tCreateAccountModal>(
                this, &tCreateAccountModal::mOnValueChanged);
    for (tCheckBox* box : {fSpecialOffersCheckBox, fPublisherNewsCheckBox})
        if (box != nullptr)
            box->fValueChangedEvent.mAddHandler<tCreateAccountModal>(
                this, &tCreateAccountModal::mOnValueChanged);
    for (tDropDownList* list : {fCountryDropDownList, fRegionDropDownList, fAgeDropDownList,
                                fGenderDropDownList, fRatingDropDownList})
        if (list != nullptr)
            list->fSelectedItemChangedEvent.mAddHandler<tCreateAccountModal>(
                this, &tCreateAccountModal::mOnSelectionChanged);
}

void tCreateAccountModal::mFillLists()
{
    // Items are added in each table's order, with one item per row.
    if (fGenderDropDownList != nullptr)
        for (const auto& [value, text] : gGenderInfo())
            fGenderDropDownList->mAddItem(text);
    if (fRatingDropDownList != nullptr)
    {
        // Every new account asks for the same rating.
        bool added = false;
        // The rating list is filled but left disabled. kContentRatingMA is selected only when the
        // table holds it.
        for (const auto& [value, text] : gContentRatingInfo())
        {
            fRatingDropDownList->mAddItem(text);
            added = added || value == kContentRatingMA;
        }
        if (added)
            fRatingDropDownList->mSelectItem(static_cast<long>(kContentRatingMA));
        fRatingDropDownList->mSetEnabled(false);
    }
    if (fAgeDropDownList != nullptr)
        for (const auto& [value, text] : gAgeCategoryInfo())
            fAgeDropDownList->mAddItem(text);
    // Only country names are listed here; the region list is filled when a country is chosen.
    if (fCountryDropDownList != nullptr)
        for (const auto& [value, country] : gCountryInfo())
            fCountryDropDownList->mAddItem(country.mGetName());
}

// ---------------------------------------------------------------------------
// The form

const tCountryInfo* tCreateAccountModal::mChosenCountry() const
{
    // Finds the country whose name matches the country list's text; returns null when none does.
    const tCountryInfoMap& countries = gCountryInfo();
    const auto row = std::find_if(countries.begin(), countries.end(),
                                  tCountryInfo::mCompare(ListText(fCountryDropDownList),
                                                         kCriterionName));
    return row != countries.end() ? &row->second : nullptr;
}

// Copies the form into fAccount. The country, age, gender and rating are set only when the list's
// text matches a table row; otherwise fAccount keeps its earlier value.
void tCreateAccountModal::mGetAccountInfoFromUI()
{
    fAccount.mSetFirstName(FieldText(fFirstNameEditText));
    fAccount.mSetLastName(FieldText(fLastNameEditText));
    fAccount.mSetEmail(FieldText(fEmailEditText));
    fAccount.mSetUserName(FieldText(fUsernameEditText));
    fAccount.mSetPassword(FieldText(fPasswordEditText));
    fAccount.mSetZipPostalCode(FieldText(fZipCodeEditText));
    const tCountryInfoMap& countries = gCountryInfo();
    const auto country = std::find_if(
        countries.begin(), countries.end(),
        tCountryInfo::mCompare(ListText(fCountryDropDownList), kCriterionName));
    if (country != countries.end())
        fAccount.mSetCountry(country->first);
    fAccount.mSetRegion(ListText(fRegionDropDownList));
    if (const eAgeCategory age = FindByText(gAgeCategoryInfo(), ListText(fAgeDropDownList));
        age != kAgeCategoryNone)
        fAccount.mSetAge(age);
    if (const eGenderInfo gender = FindByText(gGenderInfo(), ListText(fGenderDropDownList));
        gender != kGenderNone)
        fAccount.mSetGender(gender);
    if (const eContentRating rating =
            FindByText(gContentRatingInfo(), ListText(fRatingDropDownList));
        rating != kContentRatingNone)
        fAccount.mSetAllowedContentRating(rating);
}

void tCreateAccountModal::mInitializeRegionDropDownList()
{
    if (fRegionDropDownList == nullptr)
        return;
    // The region list is refilled, and it is disabled when the country has no regions or is not
    // found.
    fRegionDropDownList->mClearItems();
    if (const tCountryInfo* country = mChosenCountry())
        for (const auto& [key, region] : country->mGetRegions())
            fRegionDropDownList->mAddItem(region.mGetName());
    fRegionDropDownList->mSetEnabled(fRegionDropDownList->mGetItemCount() > 0);
}

void tCreateAccountModal::mUpdateZipPostalCodeEditText()
{
    if (fZipCodeEditText == nullptr)
        return;
    const tCountryInfoMap& countries = gCountryInfo();
    const auto row = std::find_if(countries.begin(), countries.end(),
                                  tCountryInfo::mCompare(ListText(fCountryDropDownList),
                                                         kCriterionName));
    // When no country matches, the field is disabled but its text is left as it was.
    if (row == countries.end())
    {
        fZipCodeEditText->mSetEnabled(false);
        return;
    }
    // Switching countries clears the field, so a code typed for another country never carries
    // over.
    fZipCodeEditText->mClearText();
    switch (row->first)
    {
    case kCountryUnitedStates:
        fZipCodeEditText->mSetValidCharacters(tString(kUnitedStatesPostal));
        fZipCodeEditText->mSetInputSizeLimit(kUnitedStatesPostalLimit);
        fZipCodeEditText->mSetEnabled(true);
        break;
    case kCountryCanada:
        fZipCodeEditText->mSetValidCharacters(tString(kCanadaPostal));
        fZipCodeEditText->mSetInputSizeLimit(kCanadaPostalLimit);
        fZipCodeEditText->mSetEnabled(true);
        break;
    default:
        fZipCodeEditText->mSetTextAsString(tString(kNoPostalCode));
        fZipCodeEditText->mSetInputSizeLimit(kNoPostalCodeLimit);
        fZipCodeEditText->mSetEnabled(false);
        break;
    }
}

void tCreateAccountModal::mMarkControlAsValid(tUIControl* control, bool valid)
{
    // Valid or not, this sets the control's colour, not its text colour.
    if (control != nullptr)
        control->mSetColor(valid ? kValidColor : kInvalidColor);
}

void tCreateAccountModal::mMarkEditTextAsValid(tEditText* field, bool valid)
{
    if (field == nullptr)
        return;
    // Changes only the font's colour and keeps the rest of the field's font.
    tFont font;
    field->mGetFont(font);
    font.fColor = valid ? kValidTextColor : kInvalidTextColor;
    field->mSetFont(font);
}

bool tCreateAccountModal::mIsConfirmPasswordValid() const
{
    // Two empty fields count as matching.
    return Same(FieldText(fConfirmPasswordEditText), FieldText(fPasswordEditText));
}

void tCreateAccountModal::mMarkFieldAsValid(eAccountInfo field, bool valid)
{
    switch (field)
    {
    case kAccountFirstName:
        mMarkControlAsValid(fFirstNameEditText, valid);
        break;
    case kAccountLastName:
        mMarkControlAsValid(fLastNameEditText, valid);
        break;
    case kAccountEmail:
        mMarkControlAsValid(fEmailEditText, valid);
        break;
    case kAccountUsername:
        mMarkControlAsValid(fUsernameEditText, valid);
        // The verified image shows only when the username is valid and equals the name confirmed
        // by the last availability check. Editing the name after a check turns the image back to
        // unverified.
        mSetUsernameValid(valid && !fConfirmedUsername.mIsEmpty() &&
                          Same(FieldText(fUsernameEditText), fConfirmedUsername));
        break;
    case kAccountPassword:
        mMarkControlAsValid(fPasswordEditText, valid);
        // The confirm field is marked valid only when the password is valid and the two fields
        // match.
        mMarkControlAsValid(fConfirmPasswordEditText, valid && mIsConfirmPasswordValid());
        break;
    case kAccountZipPostalCode:
        mMarkEditTextAsValid(fZipCodeEditText, valid);
        break;
    default:
        break;
    }
}

// The form is re-read before the fields are judged. Because gender, region and postal code are
// erased from the invalid set, the postal field is always marked valid here.
void tCreateAccountModal::mUpdateButtons()
{
    mGetAccountInfoFromUI();
    std::set<eAccountInfo> invalid = fAccount.mGetInvalidFields();
    // Neither asked for nor judged on this form.
    for (const eAccountInfo field : {kAccountGender, kAccountStateRegion, kAccountZipPostalCode})
        invalid.erase(field);
    for (const auto& [field, key] : gAccountInfo())
        mMarkFieldAsValid(field, invalid.count(field) == 0);
    if (fCreateAccountButton != nullptr)
        fCreateAccountButton->mSetEnabled(invalid.empty() && mIsConfirmPasswordValid());
    if (fCheckAvailabilityButton != nullptr)
        fCheckAvailabilityButton->mSetEnabled(!mIsUsernameValid() &&
                                              invalid.count(kAccountUsername) == 0);
}

void tCreateAccountModal::mSetUsernameValid(bool valid)
{
    {
        // Taken under the lock because mIsUsernameValid reads the flag under the same lock.
        tScopedLock lock(fState->fLock);
        fUsernameValid = valid;
    }
    if (fVerificationImage != nullptr)
        fVerificationImage->mSetSkin(tString(valid ? kVerifiedSkin : kUnverifiedSkin));
    if (fCheckAvailabilityButton == nullptr)
        return;
    // A click leaves the focus on the button's caption as often as on the button.
    tUIControl* focus = tUIManager::mGetControlWithFocus();
    const bool focused = focus != nullptr && (focus == fCheckAvailabilityButton ||
                                              focus->mIsDescendantOf(fCheckAvailabilityButton));
    // Once a check confirms the name, the button is disabled. When the button or its caption held
    // the focus, the focus moves on to the password field.
    fCheckAvailabilityButton->mSetEnabled(!valid);
    if (valid && focused && fPasswordEditText != nullptr)
        fPasswordEditText->mSetFocus();
}

bool tCreateAccountModal::mIsUsernameValid()
{
    tScopedLock lock(fState->fLock);
    return fUsernameValid;
}

// The worker sets and clears fRunning under the same lock.
bool tCreateAccountModal::mIsRequestRunning()
{
    tScopedLock lock(fState->fLock);
    return fState->fRunning;
}

void tCreateAccountModal::mEnableDialog(bool enabled)
{
    if (fBaseControl != nullptr)
        fBaseControl->mSetEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Events

void tCreateAccountModal::mOnControlClick(void* sender, tUINotifyEventArgs* args)
{
    if (sender == nullptr)
        return;
    if (sender == fCheckAvailabilityButton)
    {
        // A second click while a request is running does nothing, because mStartThread refuses it.
        mStartThread(kThreadCheckUsername);
    }
    else if (sender == fCreateAccountButton)
    {
        // A check under way is followed by the creation as well.
        if (!mIsUsernameValid() || fCurrentRequest == kThreadCheckUsername)
        {
            fCreateAfterCheck = true;
            mStartThread(kThreadCheckUsername);
        }
        else
        {
            mStartThread(kThreadCreateAccount);
        }
        // The dialog stays disabled until a reply or a failure re-enables it.
        mEnableDialog(false);
    }
    if (args != nullptr)
        args->mSetHandled(true);
}

void tCreateAccountModal::mOnValueChanged(void* sender, tUINotifyEventArgs*)
{
    // Ticking offers or news does not change whether the form is valid.
    if (sender != nullptr &&
        (sender == fSpecialOffersCheckBox || sender == fPublisherNewsCheckBox))
        return;
    mUpdateButtons();
}

void tCreateAccountModal::mOnSelectionChanged(void* sender, tUINotifyEventArgs*)
{
    if (sender != nullptr && sender == fCountryDropDownList)
    {
        // The regions and the postal rules follow the country, and both are set before the form is
        // judged again.
        mInitializeRegionDropDownList();
        mUpdateZipPostalCodeEditText();
    }
    mUpdateButtons();
}

// ---------------------------------------------------------------------------
// Requests

tStoreRequest::tFields tCreateAccountModal::mGetCheckUsernameFields() const
{
    // A check sends only the username, with the password left empty.
    return {
        {tString("reqtype"), tString("CHECK")},
        {tString("version"), tString("2")},
        {tString("username"), fAccount.mGetUserName()},
        {tString("password"), tString()},
    };
}

tStoreRequest::tFields tCreateAccountModal::mGetRegisterAccountFields() const
{
    // The country and region codes stay empty when the chosen names are not in the tables.
    tString countryCode;
    tString regionCode;
    const tCountryInfoMap& countries = gCountryInfo();
    if (const auto country = countries.find(fAccount.mGetCountry()); country != countries.end())
    {
        countryCode = country->second.mGetCode();
        const tRegionInfoMap& regions = country->second.mGetRegions();
        const auto region = std::find_if(regions.begin(), regions.end(),
                                         tRegionInfo::mCompare(fAccount.mGetRegion(),
                                                               kCriterionName));
        if (region != regions.end())
            regionCode = region->second.mGetCode();
    }
    // Each box is sent as "Y" or "N"; a missing box counts as "N".
    auto checked = [](const tCheckBox* box)
    { return tString(box != nullptr && box->mIsChecked() ? "Y" : "N"); };
    return {
        {tString("reqtype"), tString("CREATE")},
        {tString("version"), tString("2")},
        {tString("username"), fAccount.mGetUserName()},
        {tString("password"), fAccount.mGetPassword()},
        {tString("usernameauth"), tString()},
        {tString("passwordauth"), tString()},
        {tString("_email"), fAccount.mGetEmail()},
        {tString("_rating"), fAccount.mGetFieldAsString(kAccountAllowedContentRating)},
        {tString("_cflags"), tString()},
        {tString("_fname"), fAccount.mGetFirstName()},
        {tString("_lname"), fAccount.mGetLastName()},
        {tString("_offers"), checked(fSpecialOffersCheckBox)},
        {tString("_notices"), checked(fPublisherNewsCheckBox)},
        {tString("_country"), countryCode},
        {tString("_region"), regionCode},
        {tString("_postal"), WithoutWhitespace(fAccount.mGetZipPostalCode())},
        {tString("_age"), fAccount.mGetFieldAsString(kAccountAge)},
        {tString("_gender"), fAccount.mGetFieldAsString(kAccountGender)},
    };
}

bool tCreateAccountModal::mStartThread(eCreateAccountThread kind)
{
    // Only a username check or a create can run, and only while no other request is recorded or
    // running.
    if (kind != kThreadCheckUsername && kind != kThreadCreateAccount)
        return false;
    if (fCurrentRequest != kThreadNone || mIsRequestRunning())
        return false;
    // The form is read first, and a create needs a country found in the table.
    mGetAccountInfoFromUI();
    if (kind == kThreadCreateAccount && gCountryInfo().count(fAccount.mGetCountry()) == 0)
        return false;
    auto work = std::make_unique<tWork>();
    work->fState = fState;
    work->fRequest = std::make_unique<tStoreRequest>(
        tKvdGlobals::kUserWebServer, tString("/kvd/Account.cgi"),
        kind == kThreadCheckUsername ? mGetCheckUsernameFields() : mGetRegisterAccountFields());
    work->fDeadlineSeconds = fConnectDeadline;
    work->fPollSeconds = fConnectPoll;
    {
        // The state is reset before the thread starts, so mUpdate cannot mistake the last reply
        // for this request's.
        tScopedLock lock(fState->fLock);
        fState->fRunning = true;
        fState->fFailed = false;
        fState->fReply.clear();
    }
    fCurrentRequest = kind;
    // The worker count goes up before the thread exists; the worker or the failure path brings it
    // down.
    tMainGameLoop::mGetWorkers().mStarted();
    if (qCreateThread(&tCreateAccountModal::mCreateAccountThread, work.get(), nullptr))
    {
        // From here on the worker owns the work and deletes it.
        work.release();
        return true;
    }
    std::fprintf(stderr, "ComicReader: the account request's thread could not start\n");
    tMainGameLoop::mGetWorkers().mEnded();
    work.reset();
    // Shown at the next frame like any request that got no reply.
    tScopedLock lock(fState->fLock);
    fState->fRunning = false;
    fState->fFailed = true;
    return false;
}

void* tCreateAccountModal::mCreateAccountThread(void* argument)
{
    // The worker takes ownership of the work given by mStartThread.
    std::unique_ptr<tWork> work(static_cast<tWork*>(argument));
    tRequestState& state = *work->fState;
    tStoreRequest& request = *work->fRequest;
    {
        tScopedLock lock(state.fLock);
        // Cancelled from here on by the dialog going away.
        state.fRequest = &request;
        if (state.fAbort)
            request.mCancel();
    }
    // With a 20 s deadline, this is the clock's time now plus 20,000,000.
    const double deadline = MicroClockTime() + work->fDeadlineSeconds * 1e6;
    fConnectDeadlineTime = deadline;
    // A 0.001 s poll gives 1000 clock units, never less than 1.
    const unsigned long poll =
        static_cast<unsigned long>(std::max(1.0, work->fPollSeconds * 1e6));
    const std::shared_ptr<tRequestState> shared = work->fState;
    const bool opened = request.mOpenInBackground(
        deadline,
        [shared]
        {
            // Each poll reads the abort flag under the lock, so the destructor can end the wait.
            tScopedLock lock(shared->fLock);
            return shared->fAbort;
        },
        poll);

    std::vector<unsigned char> reply;
    // A timeout becomes the "TimedOut" text. A body read within kReplyBufferBytes - 1 is kept. An
    // oversized body keeps what was read. Any other outcome leaves the reply empty, which is
    // reported as a failure.
    if (request.mGetResult() == tStoreRequest::kResultTimedOut)
    {
        reply.assign(kTimedOutReply, kTimedOutReply + std::strlen(kTimedOutReply));
    }
    else if (opened && request.mReadBody(kReplyBufferBytes - 1))
    {
        reply = request.mTakeBody();
    }
    else if (request.mGetResult() == tStoreRequest::kResultOversized)
    {
        // Judged by its beginning; its transfer has ended.
        reply = request.mTakeBody();
    }
    {
        tScopedLock lock(state.fLock);
        // The request is unregistered before it is destroyed, so the destructor never cancels a
        // freed request.
        state.fRequest = nullptr;
    }
    work->fRequest.reset();
    {
        tScopedLock lock(state.fLock);
        state.fReply = std::move(reply);
        // The reply is published with fRunning cleared last, all in one locked step, so mUpdate
        // sees a finished request only together with its reply.
        state.fFailed = state.fReply.empty();
        state.fRunning = false;
    }
    work.reset();
    // The worker count is lowered after the work is released.
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Replies

void tCreateAccountModal::mUpdate(double now)
{
    tModalDialog::mUpdate(now);
    bool reply = false;
    bool failed = false;
    {
        tScopedLock lock(fState->fLock);
        // Results are read only once the worker has finished. fFailed is cleared here, so each
        // failure is handled once.
        if (!fState->fRunning)
        {
            reply = !fState->fReply.empty();
            failed = fState->fFailed;
            fState->fFailed = false;
        }
    }
    // A reply is emptied by mParseThreadResults, so each reply is handled at most once.
    if (reply)
        mParseThreadResults();
    else if (failed)
        mHandleFailure();
    // The message boxes are updated every frame after the reply is handled, so a box queued here
    // is already in the queue.
    fMessageBoxes.mUpdate(now);
}

void tCreateAccountModal::mHandleFailure()
{
    // A failure forgets the confirmed name, drops any chained create, and gives the form back to
    // the user.
    mShowMessage(Text("Error_ConnFail"));
    fConfirmedUsername = tString();
    fCurrentRequest = kThreadNone;
    fCreateAfterCheck = false;
    mSetUsernameValid(false);
    mUpdateButtons();
    mEnableDialog(true);
}

void tCreateAccountModal::mParseThreadResults()
{
    std::vector<unsigned char> bytes;
    {
        tScopedLock lock(fState->fLock);
        // The reply is swapped out under the lock, which leaves the shared buffer empty.
        bytes.swap(fState->fReply);
    }
    unsigned long code = 0;
    tString reason;
    tString message;
    // A nonzero code from gConnectionContentError is used as it stands. The reply text is matched
    // against the table only when that code is 0.
    gConnectionContentError(bytes.data(), bytes.size(), code, reason, message);
    bool fromTable = false;
    // A reply with a NUL byte in it is no text of the table.
    if (code == 0 && !bytes.empty() && std::find(bytes.begin(), bytes.end(), 0) == bytes.end())
    {
        tString text;
        text.mSetString(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<long>(bytes.size()), kStringEncodingChar);
        // An exact match, so a reply of "INUSE" gives kThreadResultInUse.
        const auto row = FindThreadResultInfoMapIter(text, kComparisonEqual);
        if (row != gThreadResultInfo().end())
        {
            code = static_cast<unsigned long>(row->first);
            fromTable = true;
        }
    }

    if (fCurrentRequest == kThreadCheckUsername)
    {
        // The name counts as free only when the table gave GOOD; a raw code that happens to equal
        // that value does not count.
        const bool free = fromTable && code == kThreadResultGood;
        mModalDialog(code);
        fConfirmedUsername = free ? FieldText(fUsernameEditText) : tString();
        mSetUsernameValid(free);
        mUpdateButtons();
        fCurrentRequest = kThreadNone;
        if (fCreateAfterCheck)
        {
            // The create is started only for a free name. When the name is taken or the start is
            // refused, the dialog is enabled again.
            if (!free || !mStartThread(kThreadCreateAccount))
                mEnableDialog(true);
        }
        return;
    }
    if (fCurrentRequest == kThreadCreateAccount)
    {
        // On success the dialog is marked done before the message is queued; mIsDone then waits
        // for the box.
        if (fromTable && code == kThreadResultSuccess)
            mSetIsDone(true);
        mModalDialog(code);
        mEnableDialog(true);
        fCreateAfterCheck = false;
        fCurrentRequest = kThreadNone;
    }
}

tString tCreateAccountModal::mFormatNumber(const tString& format, unsigned long number)
{
    tString out = format;
    // Only the first "%d" is replaced, so "Error %d" with 500 gives "Error 500". The result is cut
    // to kMessageCharacters.
    const long at = format.mFindPosition(tString("%d"));
    if (at >= 0)
    {
        out = format.mSubStr(0, static_cast<unsigned long>(at));
        out.mAppendString(tString().mSetInt64u(number));
        out.mAppendString(format.mSubStr(static_cast<unsigned long>(at + 2)));
    }
    if (out.mStrLen() > kMessageCharacters)
        out = out.mSubStr(0, static_cast<unsigned long>(kMessageCharacters));
    return out;
}

tString tCreateAccountModal::mMessageForCode(unsigned long code)
{
    switch (code)
    {
    case kThreadResultGood:
        // GOOD gives an empty text, and mShowMessage shows nothing for it.
        return tString();
    case kThreadResultInUse:
        return Text("CreateAccount_UsernameInUse");
    case kThreadResultSuccess:
        return Text("CreateAccount_Success");
    case kThreadResultExists:
        return Text("CreateAccount_Exists");
    case kThreadResultTimedOut:
        return Text("CreateAccount_TimedOut");
    case 403:
        return Text("CreateAccount_InvalidData");
    case 500:
        return mFormatNumber(Text("CreateAccount_ServerError"), 500);
    default:
        // Every code not listed here gets the unknown-connection text.
        return Text("Error_ConnUnknown");
    }
}

void tCreateAccountModal::mModalDialog(unsigned long code)
{
    mShowMessage(mMessageForCode(code));
}

void tCreateAccountModal::mShowMessage(const tString& message)
{
    // Messages are dropped when empty or when there is no main layout to show them in.
    if (message.mIsEmpty() || fMainLayout == nullptr)
        return;
    const tString ok = Text("Dialog_OKButton");
    // The message box is given only the OK text, and it is laid out inside fMainLayout.
    fMessageBoxes.mAddToQueue(new tMessageDialog(
        fMainLayout, gMessageDialogLayoutFile, message, &ok, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, tString("Button0"), tString("Button1"), tString("Button2")));
}
