/*
 * Checks how tKVDAccount validates each field, the zip and region rules that depend on the
 * account's country, the state of a new account, how enum fields print through the name tables,
 * how a main account records its sub accounts, and concurrent reads and writes of the main
 * account's name and password. Str and Text convert between tString and std::string. ValidAs
 * builds a fresh account for every check, so neither the country nor a field from an earlier case
 * can affect a result.
 */
#include "Source/Store/tKVDAccount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

std::string Str(const tString& text)
{
    // The UTF-8 bytes are copied into the std::string at once, so the result does not depend on
    // the tString living on.
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

tString Text(const std::string& text)
{
    tString out;
    // The text is set from a byte pointer and an explicit length, so non-ASCII bytes reach the
    // account exactly as written in the test.
    out.mSetString(reinterpret_cast<const unsigned char*>(text.c_str()),
                   static_cast<long>(text.size()));
    return out;
}

// One row of the text-field table: the field, the text tried, and whether mIsFieldValid should
// accept it.
struct tTextCase
{
    eAccountInfo fField;
    std::string fText;
    bool fValid;
};

bool ValidAs(eAccountInfo field, const std::string& text, eCountry country = kCountryNone)
{
    tKVDAccount account;
    // The country is set before the field because the zip and region checks read it; the default
    // kCountryNone is the case those checks treat most strictly.
    account.mSetCountry(country);
    tString value = Text(text);
    account.mSetField(field, &value);
    return account.mIsFieldValid(field);
}

} // namespace

TEST(KVDAccount, TextFieldsFollowTheirRules)
{
    // A 64-character local part is the accepted limit of the email check; the row with one more
    // 'a' (65 characters) must fail.
    const std::string local64(64, 'a');
    // First names take 2 to 30 characters with no space at either end. Usernames take 4 to 16
    // letters, digits, '-' or '_'. Passwords take 8 to 64 characters ("aB1-" plus 60 is 64) and
    // need a lowercase letter, an uppercase letter and a digit; '-' and '_' pass but '!' fails. An
    // email needs exactly one '@', something on both sides, a dot in the domain, and no doubled or
    // trailing dot, space, quote or non-ASCII byte.
    const tTextCase cases[] = {
        {kAccountFirstName, "Al", true},
        {kAccountFirstName, "Al ", false},
        {kAccountFirstName, " Al", false},
        {kAccountFirstName, std::string(30, 'x'), true},
        {kAccountFirstName, std::string(31, 'x'), false},
        {kAccountFirstName, "A", false},
        // The characters themselves are not examined.
        {kAccountLastName, "12-!?", true},
        {kAccountLastName, "Ölçek", true},

        {kAccountEmail, "reader@example.com", true},
        {kAccountEmail, "@example.com", false},
        {kAccountEmail, "reader@", false},
        {kAccountEmail, "re@der@example.com", false},
        {kAccountEmail, "re..ader@example.com", false},
        {kAccountEmail, ".reader@example.com", false},
        {kAccountEmail, "reader@example.com.", false},
        {kAccountEmail, "re ader@example.com", false},
        {kAccountEmail, "reader@example.com ", false},
        {kAccountEmail, "\"r\"@example.com", false},
        {kAccountEmail, "r\xc3\xa9@example.com", false},
        {kAccountEmail, local64 + "@example.com", true},
        {kAccountEmail, local64 + "a@example.com", false},
        {kAccountEmail, "o'neil+comics@.example", true},
        {kAccountEmail, "a@b", false},
        {kAccountEmail, "a@b.c", true},

        {kAccountUsername, "ab-_", true},
        {kAccountUsername, "Ab9_x-Y", true},
        {kAccountUsername, "abc", false},
        {kAccountUsername, std::string(16, 'u'), true},
        {kAccountUsername, std::string(17, 'u'), false},
        {kAccountUsername, "ab.c", false},

        {kAccountPassword, "abcDEF12", true},
        {kAccountPassword, "abcDEF12!", false},
        {kAccountPassword, "abcDEFgh", false},
        {kAccountPassword, "ABCDEF12", false},
        {kAccountPassword, "aB1", false},
        {kAccountPassword, "aB1-" + std::string(60, '_'), true},
        {kAccountPassword, "aB1-" + std::string(61, '_'), false},
    };
    for (const tTextCase& c : cases)
        EXPECT_EQ(ValidAs(c.fField, c.fText), c.fValid) << c.fField << " \"" << c.fText << "\"";
}

TEST(KVDAccount, ZipAndPostalCodesFollowTheCountry)
{
    struct tCase
    {
        eCountry fCountry;
        const char* fCode;
        bool fValid;
    };
    // Only the test's own name ties this number to a country; it is used here as a country whose
    // codes are all accepted.
    const eCountry france = eCountry(73);
    // kCountryNone refuses every code, the empty one included. The United States takes five
    // digits, optionally followed by a hyphen and four more. Canada takes letter-digit-letter, a
    // space or hyphen, then digit-letter-digit, in either case; a tab or no separator fails, and
    // so does a digit in the first place.
    const tCase cases[] = {
        {kCountryNone, "12345", false},
        {kCountryNone, "", false},
        {kCountryUnitedStates, "12345", true},
        {kCountryUnitedStates, "12345-6789", true},
        {kCountryUnitedStates, "1234567890", false},
        {kCountryUnitedStates, "123456789", false},
        {kCountryUnitedStates, "1234-56-78", false},
        {kCountryUnitedStates, "1234", false},
        {kCountryUnitedStates, "1234a", false},
        {kCountryCanada, "K1A 0B1", true},
        {kCountryCanada, "k1a 0b1", true},
        {kCountryCanada, "K1A-0B1", true},
        {kCountryCanada, "K1A0B1", false},
        {kCountryCanada, "K1A\t0B1", false},
        {kCountryCanada, "11A 0B1", false},
        {france, "", true},
        {france, "anything at all", true},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(ValidAs(kAccountZipPostalCode, c.fCode, c.fCountry), c.fValid)
            << c.fCountry << " \"" << c.fCode << "\"";
}

TEST(KVDAccount, RegionsAreNamesOfTheCountrysRegions)
{
    struct tCase
    {
        eCountry fCountry;
        const char* fRegion;
        bool fValid;
    };
    // A region must match one of the country's region names exactly: case matters and
    // abbreviations fail. The country the first test calls france accepts only the literal "N/A
    // for beta", which kCountryNone and eCountry(239) both refuse.
    const tCase cases[] = {
        {kCountryUnitedStates, "California", true},
        {kCountryUnitedStates, "CA", false},
        {kCountryUnitedStates, "california", false},
        {kCountryUnitedStates, "Ontario", false},
        {kCountryCanada, "Ontario", true},
        {eCountry(73), "N/A for beta", true},
        {eCountry(73), "Paris", false},
        {kCountryNone, "N/A for beta", false},
        {eCountry(239), "N/A for beta", false},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(ValidAs(kAccountStateRegion, c.fRegion, c.fCountry), c.fValid)
            << c.fCountry << " " << c.fRegion;
}

TEST(KVDAccount, ANewAccountHasEveryFieldInvalidAndNoTexts)
{
    tKVDAccount account;
    std::set<eAccountInfo> all;
    // Fields 0 through 10 form the full set of fields, so a new account must report every one of
    // them as invalid.
    for (int field = 0; field <= 10; ++field)
        all.insert(eAccountInfo(field));
    EXPECT_EQ(account.mGetInvalidFields(), all);
    // A new account with every field invalid is expected to report status value 3.
    EXPECT_EQ(account.mGetAccountStatus(), eAccountStatus(3));
    for (int field = 0; field <= 10; ++field)
        EXPECT_EQ(Str(account.mGetFieldAsString(eAccountInfo(field))), "") << field;
    // Field 11 is one past the last field: it must give empty text and count as invalid rather
    // than fail.
    EXPECT_EQ(Str(account.mGetFieldAsString(eAccountInfo(11))), "");
    EXPECT_FALSE(account.mIsFieldValid(eAccountInfo(11)));
    // gAccountInfo holds one name per field (11 in all), gMinAccountInfoLength only 6 entries, and
    // the email maximum is 254.
    ASSERT_EQ(gAccountInfo().size(), 11u);
    EXPECT_EQ(Str(gAccountInfo().at(kAccountAllowedContentRating)), "AllowedContentRating");
    EXPECT_EQ(gMinAccountInfoLength().size(), 6u);
    EXPECT_EQ(gMaxAccountInfoLength().at(kAccountEmail), 254u);
}

TEST(KVDAccount, FieldsAreSetAndPrintedThroughTheTables)
{
    tKVDAccount account;
    tString first("Ada");
    tString last("Brook");
    tString email("ada@example.com");
    tString user("ada_b");
    tString password("Secret123");
    tString zip("90210");
    tString region("California");
    eCountry country = kCountryUnitedStates;
    eAgeCategory age = kAge100Plus;
    eGenderInfo gender = kGenderFemale;
    eContentRating rating = kContentRatingMA;
    account.mSetField(kAccountFirstName, &first);
    account.mSetField(kAccountLastName, &last);
    account.mSetField(kAccountEmail, &email);
    account.mSetField(kAccountUsername, &user);
    account.mSetField(kAccountPassword, &password);
    account.mSetField(kAccountZipPostalCode, &zip);
    account.mSetField(kAccountStateRegion, &region);
    account.mSetField(kAccountCountry, &country);
    account.mSetField(kAccountAge, &age);
    account.mSetField(kAccountGender, &gender);
    account.mSetField(kAccountAllowedContentRating, &rating);
    // A null value pointer leaves the first name as it was; the check below still expects "Ada".
    account.mSetField(kAccountFirstName, nullptr);

    // With all eleven fields holding acceptable values, no field is left in the invalid set.
    EXPECT_TRUE(account.mGetInvalidFields().empty());
    // Enum fields print through their name tables, while text fields print as they were stored.
    EXPECT_EQ(Str(account.mGetFieldAsString(kAccountCountry)), "United States");
    EXPECT_EQ(Str(account.mGetFieldAsString(kAccountAge)), "100+");
    EXPECT_EQ(Str(account.mGetFieldAsString(kAccountGender)), "Female");
    EXPECT_EQ(Str(account.mGetFieldAsString(kAccountAllowedContentRating)), "MA");
    EXPECT_EQ(Str(account.mGetFieldAsString(kAccountStateRegion)), "California");
    EXPECT_EQ(Str(account.mGetFieldAsString(kAccountFirstName)), "Ada");
    EXPECT_EQ(Str(account.mGetUserName()), "ada_b");
    EXPECT_EQ(Str(account.mGetPassword()), "Secret123");

    // A value without a row prints as nothing.
    account.mSetAge(eAgeCategory(12));
    EXPECT_EQ(Str(account.mGetFieldAsString(kAccountAge)), "");
    // Even so, the age still counts as valid: validity does not depend on the value having a
    // printable row.
    EXPECT_TRUE(account.mIsFieldValid(kAccountAge));
    account.mSetGender(kGenderNone);
    // kGenderNone makes only the gender field invalid again; every other field stays valid.
    EXPECT_EQ(account.mGetInvalidFields(), std::set<eAccountInfo>{kAccountGender});
}

TEST(KVDAccount, TheMainAccountKeepsItsSubAccountsNames)
{
    tKVDMainAccount main;
    tKVDSubAccount plain;
    // A default-built sub account is denied both purchases and access to friends.
    EXPECT_FALSE(plain.mIsAllowedToPurchaseItems());
    EXPECT_FALSE(plain.mIsAllowedToAccessFriends());
    // After the name and age, the six flags map, as the checks below show, to: friends allowed,
    // broadcast, approval required for new friends, wishlist, cart, purchases.
    tKVDSubAccount child(tString("kid"), kAge18To24, true, false, true, false, true, false);
    EXPECT_EQ(Str(child.mGetUserName()), "kid");
    EXPECT_EQ(child.mGetAge(), kAge18To24);
    EXPECT_TRUE(child.mIsAllowedToAccessFriends());
    EXPECT_FALSE(child.mIsAllowedToBroadcast());
    EXPECT_TRUE(child.mRequiresApprovalForNewFriends());
    EXPECT_FALSE(child.mIsAllowedToAddToWishlist());
    EXPECT_TRUE(child.mIsAllowedToAddToCart());
    EXPECT_FALSE(child.mIsAllowedToPurchaseItems());

    // Every non-null sub account is accepted and a null one is refused. The names come back in the
    // order the accounts were added, and the unnamed account contributes an empty string.
    EXPECT_TRUE(main.mAddSubAccount(&child));
    EXPECT_TRUE(main.mAddSubAccount(&plain));
    EXPECT_FALSE(main.mAddSubAccount(nullptr));
    const std::vector<tString> names = main.mGetSubAccountsVector();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(Str(names[0]), "kid");
    EXPECT_EQ(Str(names[1]), "");
}

// Workers read the main account's name and password while the main thread types.
TEST(KVDAccount, WorkersReadCopiesWhileTheMainThreadWrites)
{
    tKVDMainAccount account;
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    // Three readers loop until done. Each value read must be empty or start with the prefix being
    // written (rfind with position 0 tests a prefix), so a torn or partly written value fails the
    // test.
    for (int i = 0; i < 3; ++i)
        readers.emplace_back(
            [&]
            {
                while (!done)
                {
                    const std::string name = Str(account.mGetUserName());
                    const std::string password = Str(account.mGetPassword());
                    EXPECT_TRUE(name.empty() || name.rfind("user", 0) == 0) << name;
                    EXPECT_TRUE(password.empty() || password.rfind("Pass", 0) == 0) << password;
                }
            });
    for (int i = 0; i < 2000; ++i)
    {
        account.mSetUserName(tString(("user" + std::to_string(i)).c_str()));
        // The password is built through Text so that non-ASCII bytes sit after "Pass"; readers
        // still check only the prefix.
        account.mSetPassword(Text("Pass\xc3\xa9" + std::to_string(i)));
    }
    // done is raised only after all 2000 writes. The readers are joined before the account leaves
    // scope because their lambdas capture it by reference.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
}
