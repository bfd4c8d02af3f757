/*
 * Checks the options string map from two sides: that it holds exactly the expected id, control
 * name and preference key for every row, walked in ascending id order, and that its mCompare
 * predicate and gOptionsRowByControlName pick the expected rows. Every search runs std::find_if
 * over the map in id order, so when several rows share a control name the lowest id is the one
 * found. The helpers S and FindByName turn tString results and iterators into plain values that
 * gtest can compare and print.
 */
#include "Source/Options/tOptionsStringInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Gives tString text as a std::string so that EXPECT_EQ compares contents, not pointers; a null
// UTF-8 buffer becomes "" so the comparison never reads through null.
std::string S(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "";
}

long FindByName(const char* name)
{
    const auto& map = gOptionsStringInfo();
    const auto found =
        std::find_if(map.begin(), map.end(),
                     tOptionsStringInfoInfo::mCompare(
                         tString(name), tOptionsStringInfoInfo::kCriterionControlName, kComparisonEqual));
    // -100 is the not-found result because -1 is a real row id, the "Invalid" row, and could not
    // tell a miss from a match.
    return found != map.end() ? long(found->first) : -100;
}

// Every row as the map must hold it, in id order.
struct tRow
{
    long fId;
    const char* fName;
    const char* fKey;
};
// Ids jump from 26 to 29. Control names repeat across rows ("CheckBox_0" to "CheckBox_7" in two
// tabs, "AutoArchive_Radio%d" twice), and so do keys ("ShowSidePages", "Skin").
const tRow kRows[] = {
    {-1, "Invalid", "Invalid"},
    {0, "OptionsWindow_Current", "OptionsWindow_Current"},
    {1, "OptionsWindow_Tabs", "OptionsWindow_Tabs"},
    {2, "OptionsWindow_Exit", "OptionsWindow_Exit"},
    {3, "OptionsWindow_ResetDefaults", "OptionsWindow_ResetDefaults"},
    {4, "OptionsWindow_SaveChanges", "OptionsWindow_SaveChanges"},
    {5, "UseTitleStacksBox", "UseTitleStacksBox"},
    {6, "ReaderPageEffectDropDown", "ReaderPageEffect"},
    {7, "ReaderUIModeDropDown", "ReaderUIModeOnStart"},
    {8, "ReaderPages_RadioButton_1", "ShowSidePages"},
    {9, "ReaderPages_RadioButton_2", "ShowSidePages"},
    {10, "StartApplicationMode_RadioButton_1", "StartApplicationMode"},
    {11, "StartApplicationMode_RadioButton_2", "StartApplicationMode"},
    {12, "StartScreenDropDown", "StartScreen"},
    {13, "PullBoxStack", "PullBox"},
    {14, "SubscriptionsStack", "Subscriptions"},
    {15, "UserLogin_RadioButton_1", "UserLogin"},
    {16, "UserLogin_RadioButton_2", "UserLogin"},
    {17, "SelectedSkin", "CurrentSkin"},
    {18, "SkinsListBox", "Skin"},
    {19, "SkinPreviewImage", "SkinPreviewImageLocation"},
    {20, "UseSelectedSkinButton", "Skin"},
    {21, "LoadSkinButton", "Skin"},
    {22, "SkinCheckBox_0", "AllowSubAccountsSelectSkins"},
    {23, "SkinCheckBox_1", "AllowSubAccountsLoadSkins"},
    {24, "UserIconListBox", "CurrentUserIcon"},
    {25, "UseSelectedUserIconButton", "UserIcon"},
    {26, "UserIconCheckBox_0", "AllowSubAccountsUniqueUserIcon"},
    {29, "CreateAccountButton", "CreateAccountButton"},
    {30, "NewAccount_Name", "NewAccount_Name"},
    {31, "NewAccount_Age", "NewAccount_Age"},
    {32, "NewAccount_CheckBox_0", "SubAccountAccessToFriends"},
    {33, "NewAccount_CheckBox_1", "SubAccountBroadcast"},
    {34, "NewAccount_CheckBox_2", "SubAccountApprovalForFriends"},
    {35, "NewAccount_CheckBox_3", "SubAccountAddToWishlist"},
    {36, "NewAccount_CheckBox_4", "SubAccountAddToCart"},
    {37, "NewAccount_CheckBox_5", "SubAccountPurchaseItems"},
    {38, "NewAccount_CheckBox_6", "SubAccountComicBlocks"},
    {39, "ResolutionSettings_Radio0", "Resolution"},
    {40, "ResolutionSettings_Radio1", "Resolution"},
    {41, "ResolutionSettingsDropDown", "ResolutionSettings"},
    {42, "FilterSettings_Radio0", "Filter"},
    {43, "FilterSettings_Radio1", "Filter"},
    {44, "FilterSettingsDropDown", "FilterSettings"},
    {45, "EnhancedContent_Radio0", "EnhancedContent"},
    {46, "EnhancedContent_Radio1", "EnhancedContent"},
    {47, "EnhancedContentCheckBoxStack", "EnhancedContentSettings"},
    {48, "CheckBox_0", "EnhancedContentVideo"},
    {49, "CheckBox_1", "EnahncedContentTextOverlay"},
    {50, "CheckBox_2", "EnhancedContentAudioFiles"},
    {51, "CheckBox_3", "EnhancedContentPageStages"},
    {52, "CheckBox_4", "EnhancedContentSingleImages"},
    {53, "CheckBox_5", "EnhancedContentAttentionZonesZoomMode"},
    {54, "CheckBox_6", "EnhancedContentAttentionZonesAltFunctions"},
    {55, "CheckBox_7", "EnhancedContentEditorialLinks"},
    {56, "CheckBox_8", "EnhancedContentStorefrontContent"},
    {57, "AutoArchive_Radio%d", "AutoArchive"},
    {58, "AutoArchive_Radio%d", "AutoArchive"},
    {59, "AutoArchiveOptionsStack", "AutoArchiveSettings"},
    {60, "CheckBox_0", "AllowFriendsToSeeMeOnline"},
    {61, "CheckBox_1", "AllowFriendsToSeeFriends"},
    {62, "CheckBox_2", "AutoAcceptFriendsRequest"},
    {63, "CheckBox_3", "AllowFriendsRecommendTitles"},
    {64, "CheckBox_4", "AllowFriendsGiftTitles"},
    {65, "CheckBox_5", "ShowLastComicRead"},
    {66, "CheckBox_6", "ShowAchievements"},
    {67, "CheckBox_7", "ShowTop10"},
    {68, "VersionLabel", "Version"},
    {69, "AvailableVersionLabel", "AvailableVersion"},
};

TEST(tOptionsStringInfo, HoldsEveryRowInIdOrder)
{
    const auto& map = gOptionsStringInfo();
    // Checking the size first means an extra row in the map fails here rather than being silently
    // skipped by the walk below.
    ASSERT_EQ(map.size(), std::size(kRows));
    auto row = map.begin();
    for (const tRow& expected : kRows)
    {
        SCOPED_TRACE(expected.fId);
        ASSERT_NE(row, map.end());
        // The map's iteration order is what is tested, so the expected table must itself stay in
        // ascending id order.
        EXPECT_EQ(long(row->first), expected.fId);
        EXPECT_EQ(S(row->second.fControlName), expected.fName);
        EXPECT_EQ(S(row->second.fPreferenceKey), expected.fKey);
        ++row;
    }
    // Row 12, listed after 16, is visited between 11 and 13.
    auto twelve = map.find(eOptionsStringMap(12));
    ASSERT_NE(twelve, map.end());
    EXPECT_EQ(long(std::prev(twelve)->first), 11);
    EXPECT_EQ(long(std::next(twelve)->first), 13);
    // The rows missing from the table must also be missing from the map, not just stored with
    // other values.
    EXPECT_EQ(map.count(eOptionsStringMap(27)) + map.count(eOptionsStringMap(28)), 0u);
}

TEST(tOptionsStringInfo, ANameFindsItsLowestRowAndTheCriteriaAndComparisonsAsked)
{
    // "CheckBox_0" is the name of rows 48 and 60; the search stops at the first in id order.
    EXPECT_EQ(FindByName("CheckBox_0"), 48);
    EXPECT_EQ(FindByName("AutoArchive_Radio%d"), 57);
    EXPECT_EQ(FindByName("NoSuchControl"), -100);
    // Likewise "CheckBox_7" names rows 55 and 67, and the lookup returns 55. A name with no row
    // gives kOptionsInvalid here, not -100.
    EXPECT_EQ(gOptionsRowByControlName(tString("CheckBox_7")), eOptionsStringMap(55));
    EXPECT_EQ(gOptionsRowByControlName(tString("NoSuchControl")), kOptionsInvalid);

    const auto& map = gOptionsStringInfo();
    // Runs one search with any criterion and comparison. Going by the cases below, criterion 0
    // matches control names and criterion 1 matches preference keys.
    auto first = [&](const char* text, int32_t criterion, eComparison comparison)
    {
        const auto found = std::find_if(map.begin(), map.end(),
                                        tOptionsStringInfoInfo::mCompare(tString(text), criterion,
                                                                         comparison));
        return found != map.end() ? long(found->first) : -100;
    };
    const struct
    {
        const char* fText;
        int32_t fCriterion;
        eComparison fComparison;
        long fId;
    } cases[] = {
        {"ShowSidePages", 1, kComparisonEqual, 8},
        {"ShowSidePages", 0, kComparisonEqual, -100}, // a key, not a name
        {"EnahncedContentTextOverlay", 1, kComparisonEqual, 49},
        {"EnhancedContentTextOverlay", 1, kComparisonEqual, -100},
        {"A", 0, kComparisonBefore, -1},  // "A" sorts before "Invalid"
        {"Z", 0, kComparisonAfter, -1},   // and after it
        {"Invalid", 0, kComparisonAfter, 29}, // the first name sorting before it: "CreateAccountButton"
        {"Invalid", 2, kComparisonEqual, -100}, // no such criterion
    };
    for (const auto& c : cases)
        EXPECT_EQ(first(c.fText, c.fCriterion, c.fComparison), c.fId) << c.fText << " " << c.fCriterion;
}

} // namespace
