/*
 * Maps each options-string id to a control name and a preference key, and finds rows by id or by
 * control name. gOptionsStringInfo builds the map from kRows once, on first call; both lookup
 * functions go through it. gOptionsRow returns the id's row, or an empty default row if the id is
 * absent. gOptionsRowByControlName scans the map in ascending id order with mCompare and returns
 * the first matching id, or kOptionsInvalid.
 */
#include "Source/Options/tOptionsStringInfo.h"

#include <algorithm>
#include <iterator>

// Predicate for std::find_if over the map's rows: fCriterion picks which string of the row is
// compared with fText, and any other criterion never matches.
bool tOptionsStringInfoInfo::mCompare::operator()(
    const std::pair<const eOptionsStringMap, tOptionsStringInfoInfo>& row) const
{
    const tString* text = nullptr;
    if (fCriterion == kCriterionControlName)
        text = &row.second.fControlName;
    else if (fCriterion == kCriterionPreferenceKey)
        text = &row.second.fPreferenceKey;
    else
        return false;
    // mStrCmp compares fText with the row's string, and gComparisonHolds checks that result
    // against the comparison kept in fComparison.
    return gComparisonHolds(tString::mStrCmp(fText, *text), fComparison);
}

const std::map<eOptionsStringMap, tOptionsStringInfoInfo>& gOptionsStringInfo()
{
    // Row 12 stands after row 16 as the table has always listed it; the map
    // orders by id all the same.
    static const tOptionsStringInfoInitializer kRows[] = {
        {eOptionsStringMap(-1), "Invalid", "Invalid"},
        {eOptionsStringMap(0), "OptionsWindow_Current", "OptionsWindow_Current"},
        {eOptionsStringMap(1), "OptionsWindow_Tabs", "OptionsWindow_Tabs"},
        {eOptionsStringMap(2), "OptionsWindow_Exit", "OptionsWindow_Exit"},
        {eOptionsStringMap(3), "OptionsWindow_ResetDefaults", "OptionsWindow_ResetDefaults"},
        {eOptionsStringMap(4), "OptionsWindow_SaveChanges", "OptionsWindow_SaveChanges"},
        {eOptionsStringMap(5), "UseTitleStacksBox", "UseTitleStacksBox"},
        {eOptionsStringMap(6), "ReaderPageEffectDropDown", "ReaderPageEffect"},
        {eOptionsStringMap(7), "ReaderUIModeDropDown", "ReaderUIModeOnStart"},
        {eOptionsStringMap(8), "ReaderPages_RadioButton_1", "ShowSidePages"},
        {eOptionsStringMap(9), "ReaderPages_RadioButton_2", "ShowSidePages"},
        {eOptionsStringMap(10), "StartApplicationMode_RadioButton_1", "StartApplicationMode"},
        {eOptionsStringMap(11), "StartApplicationMode_RadioButton_2", "StartApplicationMode"},
        {eOptionsStringMap(13), "PullBoxStack", "PullBox"},
        {eOptionsStringMap(14), "SubscriptionsStack", "Subscriptions"},
        {eOptionsStringMap(15), "UserLogin_RadioButton_1", "UserLogin"},
        {eOptionsStringMap(16), "UserLogin_RadioButton_2", "UserLogin"},
        {eOptionsStringMap(12), "StartScreenDropDown", "StartScreen"},
        {eOptionsStringMap(17), "SelectedSkin", "CurrentSkin"},
        {eOptionsStringMap(18), "SkinsListBox", "Skin"},
        {eOptionsStringMap(19), "SkinPreviewImage", "SkinPreviewImageLocation"},
        {eOptionsStringMap(20), "UseSelectedSkinButton", "Skin"},
        {eOptionsStringMap(21), "LoadSkinButton", "Skin"},
        {eOptionsStringMap(22), "SkinCheckBox_0", "AllowSubAccountsSelectSkins"},
        {eOptionsStringMap(23), "SkinCheckBox_1", "AllowSubAccountsLoadSkins"},
        {eOptionsStringMap(24), "UserIconListBox", "CurrentUserIcon"},
        {eOptionsStringMap(25), "UseSelectedUserIconButton", "UserIcon"},
        {eOptionsStringMap(26), "UserIconCheckBox_0", "AllowSubAccountsUniqueUserIcon"},
        {eOptionsStringMap(29), "CreateAccountButton", "CreateAccountButton"},
        {eOptionsStringMap(30), "NewAccount_Name", "NewAccount_Name"},
        {eOptionsStringMap(31), "NewAccount_Age", "NewAccount_Age"},
        {eOptionsStringMap(32), "NewAccount_CheckBox_0", "SubAccountAccessToFriends"},
        {eOptionsStringMap(33), "NewAccount_CheckBox_1", "SubAccountBroadcast"},
        {eOptionsStringMap(34), "NewAccount_CheckBox_2", "SubAccountApprovalForFriends"},
        {eOptionsStringMap(35), "NewAccount_CheckBox_3", "SubAccountAddToWishlist"},
        {eOptionsStringMap(36), "NewAccount_CheckBox_4", "SubAccountAddToCart"},
        {eOptionsStringMap(37), "NewAccount_CheckBox_5", "SubAccountPurchaseItems"},
        {eOptionsStringMap(38), "NewAccount_CheckBox_6", "SubAccountComicBlocks"},
        {eOptionsStringMap(39), "ResolutionSettings_Radio0", "Resolution"},
        {eOptionsStringMap(40), "ResolutionSettings_Radio1", "Resolution"},
        {eOptionsStringMap(41), "ResolutionSettingsDropDown", "ResolutionSettings"},
        {eOptionsStringMap(42), "FilterSettings_Radio0", "Filter"},
        {eOptionsStringMap(43), "FilterSettings_Radio1", "Filter"},
        {eOptionsStringMap(44), "FilterSettingsDropDown", "FilterSettings"},
        {eOptionsStringMap(45), "EnhancedContent_Radio0", "EnhancedContent"},
        {eOptionsStringMap(46), "EnhancedContent_Radio1", "EnhancedContent"},
        {eOptionsStringMap(47), "EnhancedContentCheckBoxStack", "EnhancedContentSettings"},
        {eOptionsStringMap(48), "CheckBox_0", "EnhancedContentVideo"},
        {eOptionsStringMap(49), "CheckBox_1", "EnahncedContentTextOverlay"},
        {eOptionsStringMap(50), "CheckBox_2", "EnhancedContentAudioFiles"},
        {eOptionsStringMap(51), "CheckBox_3", "EnhancedContentPageStages"},
        {eOptionsStringMap(52), "CheckBox_4", "EnhancedContentSingleImages"},
        {eOptionsStringMap(53), "CheckBox_5", "EnhancedContentAttentionZonesZoomMode"},
        {eOptionsStringMap(54), "CheckBox_6", "EnhancedContentAttentionZonesAltFunctions"},
        {eOptionsStringMap(55), "CheckBox_7", "EnhancedContentEditorialLinks"},
        {eOptionsStringMap(56), "CheckBox_8", "EnhancedContentStorefrontContent"},
        {eOptionsStringMap(57), "AutoArchive_Radio%d", "AutoArchive"},
        {eOptionsStringMap(58), "AutoArchive_Radio%d", "AutoArchive"},
        {eOptionsStringMap(59), "AutoArchiveOptionsStack", "AutoArchiveSettings"},
        {eOptionsStringMap(60), "CheckBox_0", "AllowFriendsToSeeMeOnline"},
        {eOptionsStringMap(61), "CheckBox_1", "AllowFriendsToSeeFriends"},
        {eOptionsStringMap(62), "CheckBox_2", "AutoAcceptFriendsRequest"},
        {eOptionsStringMap(63), "CheckBox_3", "AllowFriendsRecommendTitles"},
        {eOptionsStringMap(64), "CheckBox_4", "AllowFriendsGiftTitles"},
        {eOptionsStringMap(65), "CheckBox_5", "ShowLastComicRead"},
        {eOptionsStringMap(66), "CheckBox_6", "ShowAchievements"},
        {eOptionsStringMap(67), "CheckBox_7", "ShowTop10"},
        {eOptionsStringMap(68), "VersionLabel", "Version"},
        {eOptionsStringMap(69), "AvailableVersionLabel", "AvailableVersion"},
    };
    // Built on the first call and kept for the program's life, so references returned from it stay
    // valid.
    static const std::map<eOptionsStringMap, tOptionsStringInfoInfo> table(std::begin(kRows),
                                                                            std::end(kRows));
    return table;
}

const tOptionsStringInfoInfo& gOptionsRow(eOptionsStringMap id)
{
    // A static default row, so the reference returned when an id is absent stays valid after the
    // call.
    static const tOptionsStringInfoInfo kNone;
    const auto& table = gOptionsStringInfo();
    const auto found = table.find(id);
    return found != table.end() ? found->second : kNone;
}

eOptionsStringMap gOptionsRowByControlName(const tString& name)
{
    const auto& table = gOptionsStringInfo();
    // Several rows share a control name, e.g. "CheckBox_0" at ids 48 and 60, and
    // "AutoArchive_Radio%d" at 57 and 58; the scan runs in id order, so the lower id (48, 57) is
    // always returned.
    const auto found = std::find_if(
        table.begin(), table.end(),
        tOptionsStringInfoInfo::mCompare(name, tOptionsStringInfoInfo::kCriterionControlName,
                                         kComparisonEqual));
    // "Invalid" is itself a control name in the table, so looking it up returns id -1 from its
    // row.
    return found != table.end() ? found->first : kOptionsInvalid;
}
