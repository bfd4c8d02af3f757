/*
 * Holds an account's profile fields, maps each field kind to its key text and length limits, and
 * checks each field against its own rule. The constructor fills fTextFields with pointers to six
 * member strings, so those fields can be reached by kind as well as through their named setters
 * and getters. mSetField, mGetFieldAsString and mIsFieldValid dispatch on eAccountInfo and go
 * through those same setters and getters. mGetInvalidFields runs mIsFieldValid over every field
 * listed in gAccountInfo. tKVDMainAccount keeps the user names of its sub-accounts in a list
 * guarded by fSubAccountsLock, and tKVDSubAccount sets its permissions, name and age when built.
 */
#include "Source/Store/tKVDAccount.h"

#include "SystemInterface/tScopedLock.h"

#include <algorithm>
#include <iterator>

namespace
{

// Converts to the map's value type, so a plain array of field and key can fill a std::map through
// its iterator-range constructor.
struct tAccountInfoInitializer
{
    eAccountInfo fField;
    const char* fKey;

    operator std::pair<const eAccountInfo, tString>() const { return {fField, tString(fKey)}; }
};

// Does the same for the length tables, pairing a field with a count of characters.
struct tAccountInfoLengthInitializer
{
    eAccountInfo fField;
    unsigned long fLength;

    operator std::pair<const eAccountInfo, unsigned long>() const { return {fField, fLength}; }
};

// A text's characters as UTF-16 units, read once, so that the rules below index
// them in constant time whatever the string's storage.
class tUnits
{
public:
    // Keeps its own copy of the text and reads its length and units once; an empty text keeps a
    // null pointer.
    explicit tUnits(const tString& text) : fText(text)
    {
        fLength = fText.mStrLen();
        fUnits = fText.mIsEmpty() ? nullptr : fText.mWideStr();
    }
    long mLength() const { return fLength; }
    unsigned short operator[](long i) const
    {
        // Indexes outside 0..length-1, and any index into empty text, read as 0. A neighbour test
        // such as units[i - 1], or a fixed-position test on short text, therefore never reads
        // outside the text.
        return fUnits != nullptr && i >= 0 && i < fLength ? fUnits[i] : 0;
    }
    bool mHasEdgeWhitespace() const
    {
        return fLength > 0 &&
               (tString::mIsWhitespace((*this)[0]) || tString::mIsWhitespace((*this)[fLength - 1]));
    }

private:
    tString fText;
    const unsigned short* fUnits = nullptr;
    long fLength = 0;
};

// Only ASCII letters count; accented letters and other scripts fail.
bool IsLetter(unsigned short c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned short c)
{
    return c >= '0' && c <= '9';
}

// Letters, digits, hyphens and underscores: the characters of user names and
// passwords.
bool IsNameCharacter(unsigned short c)
{
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '_';
}

// Lists the symbols an email address may hold besides letters and digits; '.' and '@' are handled
// separately in mIsEmailValid.
bool IsEmailSymbol(unsigned short c)
{
    switch (c)
    {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
    case '?':
    case '^':
    case '_':
    case '`':
    case '{':
    case '|':
    case '}':
    case '~':
        return true;
    default:
        return false;
    }
}

// A field missing from a table has no bound on that side; Country appears in neither table, so any
// length passes for it. A username of 3 characters fails the minimum of 4.
bool WithinLimits(eAccountInfo field, long length)
{
    const auto low = gMinAccountInfoLength().find(field);
    const auto high = gMaxAccountInfoLength().find(field);
    const unsigned long n = static_cast<unsigned long>(length);
    return (low == gMinAccountInfoLength().end() || n >= low->second) &&
           (high == gMaxAccountInfoLength().end() || n <= high->second);
}

// Looks a key up in one of the info tables and returns its row's text, or an empty string when the
// key has no row. The row's value must convert to tString.
template <class tMap, class tKey>
tString RowText(const tMap& table, tKey key)
{
    const auto row = table.find(key);
    return row != table.end() ? row->second : tString();
}

} // namespace

const std::map<eAccountInfo, tString>& gAccountInfo()
{
    // These are function-local statics, built once on the first call, so the returned reference
    // stays valid. The map's key order, not this array's order, decides the order in which
    // mGetInvalidFields visits fields.
    static const tAccountInfoInitializer kRows[] = {
        {kAccountFirstName, "FirstName"},
        {kAccountLastName, "LastName"},
        {kAccountEmail, "Email"},
        {kAccountUsername, "Username"},
        {kAccountPassword, "Password"},
        {kAccountCountry, "Country"},
        {kAccountStateRegion, "StateRegion"},
        {kAccountZipPostalCode, "ZipPostalCode"},
        {kAccountAge, "Age"},
        {kAccountGender, "Gender"},
        {kAccountAllowedContentRating, "AllowedContentRating"},
    };
    static const std::map<eAccountInfo, tString> table(std::begin(kRows), std::end(kRows));
    return table;
}

const std::map<eAccountInfo, unsigned long>& gMinAccountInfoLength()
{
    // Minimum lengths in characters; a field not listed has no minimum.
    static const tAccountInfoLengthInitializer kRows[] = {
        {kAccountFirstName, 2}, {kAccountLastName, 2}, {kAccountEmail, 5},
        {kAccountUsername, 4},  {kAccountPassword, 8}, {kAccountZipPostalCode, 5},
    };
    static const std::map<eAccountInfo, unsigned long> table(std::begin(kRows), std::end(kRows));
    return table;
}

const std::map<eAccountInfo, unsigned long>& gMaxAccountInfoLength()
{
    static const tAccountInfoLengthInitializer kRows[] = {
        {kAccountFirstName, 30}, {kAccountLastName, 30}, {kAccountEmail, 254},
        {kAccountUsername, 16},  {kAccountPassword, 64}, {kAccountZipPostalCode, 10},
    };
    static const std::map<eAccountInfo, unsigned long> table(std::begin(kRows), std::end(kRows));
    return table;
}

// ---------------------------------------------------------------------------
// tKVDAccount

tKVDAccount::tKVDAccount()
{
    // Only these six fields have member strings reachable by kind. StateRegion is not among them,
    // so mGetFieldAsString and mIsFieldValid reach fRegion through its own getter, and they read
    // the enum fields through their getters.
    fTextFields[kAccountFirstName] = &fFirstName;
    fTextFields[kAccountLastName] = &fLastName;
    fTextFields[kAccountEmail] = &fEmail;
    fTextFields[kAccountUsername] = &fUserName;
    fTextFields[kAccountPassword] = &fPassword;
    fTextFields[kAccountZipPostalCode] = &fZipPostalCode;
}

tKVDAccount::~tKVDAccount() = default;

void tKVDAccount::mSetUserName(const tString& text)
{
    mSet(fUserName, text);
}
void tKVDAccount::mSetFirstName(const tString& text)
{
    mSet(fFirstName, text);
}
void tKVDAccount::mSetLastName(const tString& text)
{
    mSet(fLastName, text);
}
void tKVDAccount::mSetEmail(const tString& text)
{
    mSet(fEmail, text);
}
void tKVDAccount::mSetPassword(const tString& text)
{
    mSet(fPassword, text);
}
void tKVDAccount::mSetZipPostalCode(const tString& text)
{
    mSet(fZipPostalCode, text);
}
void tKVDAccount::mSetRegion(const tString& text)
{
    mSet(fRegion, text);
}
void tKVDAccount::mSetCountry(eCountry country)
{
    mSet(fCountry, country);
}
void tKVDAccount::mSetAccountStatus(eAccountStatus status)
{
    mSet(fAccountStatus, status);
}
void tKVDAccount::mSetGender(eGenderInfo gender)
{
    mSet(fGender, gender);
}
void tKVDAccount::mSetAllowedContentRating(eContentRating rating)
{
    mSet(fAllowedContentRating, rating);
}
void tKVDAccount::mSetAge(eAgeCategory age)
{
    mSet(fAge, age);
}
void tKVDAccount::mSetComicBlockCredits(unsigned long credits)
{
    mSet(fComicBlockCredits, credits);
}
void tKVDAccount::mSetAsSubAccount(bool subAccount)
{
    mSet(fSubAccount, subAccount);
}

tString tKVDAccount::mGetUserName() const
{
    return mGet(fUserName);
}
tString tKVDAccount::mGetFirstName() const
{
    return mGet(fFirstName);
}
tString tKVDAccount::mGetLastName() const
{
    return mGet(fLastName);
}
tString tKVDAccount::mGetEmail() const
{
    return mGet(fEmail);
}
tString tKVDAccount::mGetPassword() const
{
    return mGet(fPassword);
}
tString tKVDAccount::mGetZipPostalCode() const
{
    return mGet(fZipPostalCode);
}
tString tKVDAccount::mGetRegion() const
{
    return mGet(fRegion);
}
eCountry tKVDAccount::mGetCountry() const
{
    return mGet(fCountry);
}
eAccountStatus tKVDAccount::mGetAccountStatus() const
{
    return mGet(fAccountStatus);
}
eGenderInfo tKVDAccount::mGetGender() const
{
    return mGet(fGender);
}
eContentRating tKVDAccount::mGetAllowedContentRating() const
{
    return mGet(fAllowedContentRating);
}
eAgeCategory tKVDAccount::mGetAge() const
{
    return mGet(fAge);
}
unsigned long tKVDAccount::mGetComicBlockCredits() const
{
    return mGet(fComicBlockCredits);
}
bool tKVDAccount::mIsSubAccount() const
{
    return mGet(fSubAccount);
}

// value must point to a tString for the seven text fields, StateRegion included, and to the
// matching enum for Country, Age, Gender and AllowedContentRating; the cast is not checked. A null
// pointer changes nothing.
void tKVDAccount::mSetField(eAccountInfo field, void* value)
{
    if (value == nullptr)
        return;
    // The lambda delays the cast to tString until a text case runs.
    const auto text = [value]() -> const tString& { return *static_cast<const tString*>(value); };
    switch (field)
    {
    case kAccountFirstName:
        mSetFirstName(text());
        break;
    case kAccountLastName:
        mSetLastName(text());
        break;
    case kAccountEmail:
        mSetEmail(text());
        break;
    case kAccountUsername:
        mSetUserName(text());
        break;
    case kAccountPassword:
        mSetPassword(text());
        break;
    case kAccountStateRegion:
        mSetRegion(text());
        break;
    case kAccountZipPostalCode:
        mSetZipPostalCode(text());
        break;
    case kAccountCountry:
        mSetCountry(*static_cast<const eCountry*>(value));
        break;
    case kAccountAge:
        mSetAge(*static_cast<const eAgeCategory*>(value));
        break;
    case kAccountGender:
        mSetGender(*static_cast<const eGenderInfo*>(value));
        break;
    case kAccountAllowedContentRating:
        mSetAllowedContentRating(*static_cast<const eContentRating*>(value));
        break;
    }
}

tString tKVDAccount::mGetFieldAsString(eAccountInfo field) const
{
    // Enum fields give their row's text from the info tables, and Country gives its name from
    // gCountryInfo; a value with no row gives an empty string.
    switch (field)
    {
    case kAccountStateRegion:
        return mGetRegion();
    case kAccountCountry:
    {
        const auto row = gCountryInfo().find(mGetCountry());
        return row != gCountryInfo().end() ? row->second.mGetName() : tString();
    }
    case kAccountAge:
        return RowText(gAgeCategoryInfo(), mGetAge());
    case kAccountGender:
        return RowText(gGenderInfo(), mGetGender());
    case kAccountAllowedContentRating:
        return RowText(gContentRatingInfo(), mGetAllowedContentRating());
    default:
        break;
    }
    // The remaining fields read their member string through fTextFields; a field without one gives
    // an empty string.
    const auto text = fTextFields.find(field);
    return text != fTextFields.end() ? mGet(*text->second) : tString();
}

bool tKVDAccount::mIsFieldValid(eAccountInfo field) const
{
    // Only the six fields in fTextFields get their text. For the other fields text stays empty,
    // and their rules read the stored value instead.
    tString text;
    const auto textField = fTextFields.find(field);
    if (textField != fTextFields.end())
        text = mGet(*textField->second);
    const tUnits units(text);
    const long length = units.mLength();

    switch (field)
    {
    // A name needs no blank at either end and 2 to 30 characters: " Bob" fails, "Al" passes.
    case kAccountFirstName:
    case kAccountLastName:
        // The characters themselves are not examined.
        return !units.mHasEdgeWhitespace() && WithinLimits(field, length);
    case kAccountEmail:
        return mIsEmailValid(text);
    case kAccountUsername:
    {
        // A username needs 4 to 16 characters, each a letter, digit, '-' or '_': "ab_c" passes,
        // "ab c" fails.
        if (!WithinLimits(field, length))
            return false;
        for (long i = 0; i < length; ++i)
            if (!IsNameCharacter(units[i]))
                return false;
        return true;
    }
    case kAccountPassword:
    {
        // A password needs 8 to 64 name characters, with at least one lowercase letter, one
        // uppercase letter and one digit. "Passw0rd" passes, "password1" fails for lack of an
        // uppercase letter, and "Pass word1" fails for its blank.
        if (!WithinLimits(field, length))
            return false;
        bool lower = false;
        bool upper = false;
        bool digit = false;
        for (long i = 0; i < length; ++i)
        {
            const unsigned short c = units[i];
            if (!IsNameCharacter(c))
                return false;
            lower = lower || (c >= 'a' && c <= 'z');
            upper = upper || (c >= 'A' && c <= 'Z');
            digit = digit || IsDigit(c);
        }
        return lower && upper && digit;
    }
    // Enum fields are valid when set to anything but their None value.
    case kAccountCountry:
        return mGetCountry() != kCountryNone;
    case kAccountStateRegion:
        return mIsRegionValid();
    case kAccountZipPostalCode:
        return mIsZipPostalCodeValid(text);
    case kAccountAge:
        return mGetAge() != kAgeCategoryNone;
    case kAccountGender:
        return mGetGender() != kGenderNone;
    case kAccountAllowedContentRating:
        return mGetAllowedContentRating() != kContentRatingNone;
    }
    // Reached only for a field value outside the cases above.
    return false;
}

bool tKVDAccount::mIsEmailValid(const tString& text) const
{
    const tUnits units(text);
    const long length = units.mLength();
    // Outside the limits it is invalid whatever its characters.
    if (units.mHasEdgeWhitespace() || !WithinLimits(kAccountEmail, length))
        return false;
    // at holds the index of the first '@'; a second '@' falls through to the final return false.
    long at = -1;
    for (long i = 0; i < length; ++i)
    {
        const unsigned short c = units[i];
        if (IsLetter(c) || IsDigit(c) || IsEmailSymbol(c))
            continue;
        // A dot may not start or end the address, or follow another dot.
        if (c == '.')
        {
            if (i == 0 || i == length - 1 || units[i - 1] == '.')
                return false;
            continue;
        }
        if (c == '@' && at < 0)
        {
            at = i;
            continue;
        }
        return false;
    }
    // The local part is the units before '@' (1 to 64) and the domain the units after it (1 to
    // 255). Without an '@', at stays -1 and the check fails. For "a.b@cd": length 6, at 3, after
    // 2, so it is valid.
    const long after = length - at - 1;
    return at >= 1 && at <= 64 && after >= 1 && after <= 255;
}

bool tKVDAccount::mIsZipPostalCodeValid(const tString& text) const
{
    const eCountry country = mGetCountry();
    // Without a country, no postal code is valid.
    if (country == kCountryNone)
        return false;
    const tUnits units(text);
    const long length = units.mLength();
    if (country == kCountryUnitedStates)
    {
        // A US code holds digits and hyphens only, up to 10 characters, and is valid as 5 digits
        // ("12345") or as 10 characters with one hyphen ("12345-6789").
        if (units.mHasEdgeWhitespace() || length > 10)
            return false;
        long hyphens = 0;
        for (long i = 0; i < length; ++i)
        {
            const unsigned short c = units[i];
            if (c == '-')
                ++hyphens;
            else if (!IsDigit(c))
                return false;
        }
        return (hyphens == 0 && length == 5) || (hyphens == 1 && length == 10);
    }
    // The separator at index 3 may be any unit from 32 up, so "K1A 0B6" and "K1A-0B6" both pass;
    // the letters may be either case.
    if (country == kCountryCanada)
    {
        // Letter, digit, letter, a separator, digit, letter, digit.
        return length == 7 && !units.mHasEdgeWhitespace() && IsLetter(units[0]) &&
               IsDigit(units[1]) && IsLetter(units[2]) && units[3] >= 32 && IsDigit(units[4]) &&
               IsLetter(units[5]) && IsDigit(units[6]);
    }
    // Any other country accepts every text, the empty one included; the ZipPostalCode length
    // tables are not consulted here.
    return true;
}

bool tKVDAccount::mIsRegionValid() const
{
    // The region must match, by name, one of the regions listed for the current country. A country
    // without a row in gCountryInfo, or with no regions, makes the region invalid.
    const auto country = gCountryInfo().find(mGetCountry());
    if (country == gCountryInfo().end())
        return false;
    const tRegionInfoMap& regions = country->second.mGetRegions();
    return std::find_if(regions.begin(), regions.end(),
                        tRegionInfo::mCompare(mGetRegion(), kCriterionName)) != regions.end();
}

std::set<eAccountInfo> tKVDAccount::mGetInvalidFields() const
{
    std::set<eAccountInfo> invalid;
    // Visits every field in gAccountInfo, so the result can hold any of its eleven field kinds.
    for (const auto& field : gAccountInfo())
        if (!mIsFieldValid(field.first))
            invalid.insert(field.first);
    return invalid;
}

// ---------------------------------------------------------------------------
// tKVDMainAccount and tKVDSubAccount

tKVDMainAccount::~tKVDMainAccount()
{
    tScopedLock lock(fSubAccountsLock);
    fSubAccounts.clear();
}

bool tKVDMainAccount::mAddSubAccount(tKVDSubAccount* subAccount)
{
    if (subAccount == nullptr)
        return false;
    // Only the user name is kept, read before the lock is taken; the sub-account object itself is
    // not stored, and the same name can be added more than once.
    const tString name = subAccount->mGetUserName();
    tScopedLock lock(fSubAccountsLock);
    fSubAccounts.push_back(name);
    return true;
}

std::vector<tString> tKVDMainAccount::mGetSubAccountsVector() const
{
    tScopedLock lock(fSubAccountsLock);
    // Returns a copy made under the lock, so the caller's vector does not change when names are
    // added later.
    return fSubAccounts;
}

tKVDSubAccount::tKVDSubAccount(const tString& userName, eAgeCategory age, bool accessFriends,
                               bool broadcast, bool approveNewFriends, bool addToWishlist,
                               bool addToCart, bool purchaseItems)
    : fAccessFriends(accessFriends), fBroadcast(broadcast), fApproveNewFriends(approveNewFriends),
      fAddToWishlist(addToWishlist), fAddToCart(addToCart), fPurchaseItems(purchaseItems)
{
    // The name and age go through the setters, while the permission flags are set directly in the
    // initializer list.
    mSetUserName(userName);
    mSetAge(age);
}
