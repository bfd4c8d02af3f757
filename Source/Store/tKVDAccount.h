#pragma once

// tKVDAccount: one store account, the personal data entered when it is created,
// the user name and password every web-service request sends, and the rules by
// which each field is judged. tKVDMainAccount is the account of the person using
// the application (the globals keep one for the whole run); tKVDSubAccount is a
// family member's account with its permissions.
//
// Every setter and getter takes the account's own lock for its one read or write,
// and text getters hand out copies made under it: web-service workers read the main
// account while the main thread may change its user name and password.

#include "Source/Store/qReferenceTables.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"
#include "SystemInterface/tScopedLock.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// The fields of an account; gAccountInfo gives each its key text.
enum eAccountInfo : int32_t
{
    kAccountFirstName = 0,
    kAccountLastName = 1,
    kAccountEmail = 2,
    kAccountUsername = 3,
    kAccountPassword = 4,
    kAccountCountry = 5,
    kAccountStateRegion = 6,
    kAccountZipPostalCode = 7,
    kAccountAge = 8,
    kAccountGender = 9,
    kAccountAllowedContentRating = 10,
};

// The service's account states; no value is named. A new account is in state 3.
enum eAccountStatus : int32_t
{
};

// The eleven fields with their key texts, also the list mGetInvalidFields walks.
const std::map<eAccountInfo, tString>& gAccountInfo();
// Length limits in characters of the six fields that have them.
const std::map<eAccountInfo, unsigned long>& gMinAccountInfoLength();
const std::map<eAccountInfo, unsigned long>& gMaxAccountInfoLength();

class tKVDSubAccount;

class tKVDAccount
{
public:
    tKVDAccount();
    virtual ~tKVDAccount();
    tKVDAccount(const tKVDAccount&) = delete;
    tKVDAccount& operator=(const tKVDAccount&) = delete;

    void mSetUserName(const tString& text);
    void mSetFirstName(const tString& text);
    void mSetLastName(const tString& text);
    void mSetEmail(const tString& text);
    void mSetPassword(const tString& text);
    void mSetZipPostalCode(const tString& text);
    // The region's name.
    void mSetRegion(const tString& text);
    void mSetCountry(eCountry country);
    void mSetAccountStatus(eAccountStatus status);
    void mSetGender(eGenderInfo gender);
    void mSetAllowedContentRating(eContentRating rating);
    void mSetAge(eAgeCategory age);
    void mSetComicBlockCredits(unsigned long credits);
    void mSetAsSubAccount(bool subAccount);

    tString mGetUserName() const;
    tString mGetFirstName() const;
    tString mGetLastName() const;
    tString mGetEmail() const;
    tString mGetPassword() const;
    tString mGetZipPostalCode() const;
    tString mGetRegion() const;
    eCountry mGetCountry() const;
    eAccountStatus mGetAccountStatus() const;
    eGenderInfo mGetGender() const;
    eContentRating mGetAllowedContentRating() const;
    eAgeCategory mGetAge() const;
    unsigned long mGetComicBlockCredits() const;
    bool mIsSubAccount() const;

    // Sets the field from the value the pointer points to, read as the field's type:
    // tString for the text fields and the region, eCountry, eAgeCategory,
    // eGenderInfo or eContentRating for the chosen ones. Other fields, or a null
    // value, change nothing.
    void mSetField(eAccountInfo field, void* value);
    // The text fields as stored, the chosen ones as their table texts (the country
    // by its name); empty for a value without a row and for other field numbers.
    tString mGetFieldAsString(eAccountInfo field) const;
    bool mIsFieldValid(eAccountInfo field) const;
    // Every field of gAccountInfo, in ascending order, that is not valid.
    std::set<eAccountInfo> mGetInvalidFields() const;

private:
    // One field written or read (a copy) under the lock.
    template <class tValue>
    void mSet(tValue& field, const tValue& value)
    {
        tScopedLock lock(fLock);
        field = value;
    }
    template <class tValue>
    tValue mGet(const tValue& field) const
    {
        tScopedLock lock(fLock);
        return field;
    }
    bool mIsEmailValid(const tString& text) const;
    bool mIsZipPostalCodeValid(const tString& text) const;
    bool mIsRegionValid() const;

    // The fields typed as text, by field: first and last name, e-mail, user name,
    // password and zip or postal code (not the region).
    std::map<eAccountInfo, tString*> fTextFields;
    tString fUserName;
    tString fFirstName;
    tString fLastName;
    tString fEmail;
    tString fPassword;
    tString fZipPostalCode;
    tString fRegion;
    eCountry fCountry = kCountryNone;
    eAccountStatus fAccountStatus = eAccountStatus(3);
    eGenderInfo fGender = kGenderNone;
    eContentRating fAllowedContentRating = kContentRatingNone;
    eAgeCategory fAge = kAgeCategoryNone;
    unsigned long fComicBlockCredits = 0;
    bool fSubAccount = false;
    mutable tMutex fLock;
};

class tKVDMainAccount : public tKVDAccount
{
public:
    tKVDMainAccount() = default;
    ~tKVDMainAccount() override;

    // Keeps the sub-account's user name, not the account itself; false for none.
    bool mAddSubAccount(tKVDSubAccount* subAccount);
    std::vector<tString> mGetSubAccountsVector() const;

private:
    std::vector<tString> fSubAccounts;
    mutable tMutex fSubAccountsLock;
};

// The permissions are set only by the constructor, so their getters take no lock.
class tKVDSubAccount : public tKVDAccount
{
public:
    tKVDSubAccount() = default;
    tKVDSubAccount(const tString& userName, eAgeCategory age, bool accessFriends, bool broadcast,
                   bool approveNewFriends, bool addToWishlist, bool addToCart, bool purchaseItems);

    bool mIsAllowedToAccessFriends() const { return fAccessFriends; }
    bool mIsAllowedToBroadcast() const { return fBroadcast; }
    bool mRequiresApprovalForNewFriends() const { return fApproveNewFriends; }
    bool mIsAllowedToAddToWishlist() const { return fAddToWishlist; }
    bool mIsAllowedToAddToCart() const { return fAddToCart; }
    bool mIsAllowedToPurchaseItems() const { return fPurchaseItems; }

private:
    bool fAccessFriends = false;
    bool fBroadcast = false;
    bool fApproveNewFriends = false;
    bool fAddToWishlist = false;
    bool fAddToCart = false;
    bool fPurchaseItems = false;
};
