#pragma once

// The options map: for each setting of the options window, the name of the
// control that shows it and the key under which the user's preferences keep
// it. Control names repeat across tabs (each tab's controls are looked up in
// that tab's own layout), so a lookup by name yields the lowest id.
//
// Built on first use from constant rows and never changed: any thread may
// read it.

#include "Source/Store/qReferenceTables.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <map>
#include <utility>

enum eOptionsStringMap : int32_t
{
    kOptionsInvalid = -1,
    kOptionsWindowCurrent = 0,
    kOptionsWindowTabs = 1,
    kOptionsWindowExit = 2,
    kOptionsWindowResetDefaults = 3,
    kOptionsWindowSaveChanges = 4,
    kOptionsUseTitleStacksBox = 5,
    kOptionsReaderPageEffectDropDown = 6,
    kOptionsReaderUIModeDropDown = 7,
    kOptionsReaderPagesRadio1 = 8,
    kOptionsReaderPagesRadio2 = 9,
    kOptionsStartApplicationModeRadio1 = 10,
    kOptionsStartApplicationModeRadio2 = 11,
    kOptionsStartScreenDropDown = 12,
    kOptionsPullBoxStack = 13,
    kOptionsSubscriptionsStack = 14,
    kOptionsUserLoginRadio1 = 15,
    kOptionsUserLoginRadio2 = 16,
    kOptionsSelectedSkin = 17,
    kOptionsSkinsListBox = 18,
    kOptionsSkinPreviewImage = 19,
    kOptionsUseSelectedSkinButton = 20,
    kOptionsLoadSkinButton = 21,
    kOptionsSkinCheckBox0 = 22,
    kOptionsSkinCheckBox1 = 23,
    kOptionsUserIconListBox = 24,
    kOptionsUseSelectedUserIconButton = 25,
    kOptionsUserIconCheckBox0 = 26,
    kOptionsCreateAccountButton = 29,
    kOptionsNewAccountName = 30,
    kOptionsNewAccountAge = 31,
    kOptionsNewAccountCheckBox0 = 32,
    kOptionsNewAccountCheckBox1 = 33,
    kOptionsNewAccountCheckBox2 = 34,
    kOptionsNewAccountCheckBox3 = 35,
    kOptionsNewAccountCheckBox4 = 36,
    kOptionsNewAccountCheckBox5 = 37,
    kOptionsNewAccountCheckBox6 = 38,
    kOptionsResolutionRadio0 = 39,
    kOptionsResolutionRadio1 = 40,
    kOptionsResolutionDropDown = 41,
    kOptionsFilterRadio0 = 42,
    kOptionsFilterRadio1 = 43,
    kOptionsFilterDropDown = 44,
    kOptionsEnhancedContentRadio0 = 45,
    kOptionsEnhancedContentRadio1 = 46,
    kOptionsEnhancedContentCheckBoxStack = 47,
    kOptionsEnhancedContentCheckBox0 = 48,
    kOptionsEnhancedContentCheckBox8 = 56,
    kOptionsAutoArchiveRadio0 = 57,
    kOptionsAutoArchiveRadio1 = 58,
    kOptionsAutoArchiveOptionsStack = 59,
    kOptionsNetworkCheckBox0 = 60,
    kOptionsNetworkCheckBox7 = 67,
    kOptionsVersionLabel = 68,
    kOptionsAvailableVersionLabel = 69,
};

// One row's texts: the control's name, then the preference key.
class tOptionsStringInfoInfo
{
public:
    enum eCriterion : int32_t
    {
        kCriterionControlName = 0,
        kCriterionPreferenceKey = 1,
    };

    tOptionsStringInfoInfo() = default;
    tOptionsStringInfoInfo(const tString& controlName, const tString& preferenceKey)
        : fControlName(controlName), fPreferenceKey(preferenceKey)
    {
    }
    tOptionsStringInfoInfo(const tOptionsStringInfoInfo&) = default;
    tOptionsStringInfoInfo& operator=(const tOptionsStringInfoInfo&) = default;
    ~tOptionsStringInfoInfo() = default;

    // For std::find_if over the map: the row whose control name (or key)
    // stands to the search text as asked; another criterion matches nothing.
    class mCompare
    {
    public:
        mCompare(const tString& text, int32_t criterion, eComparison comparison)
            : fText(text), fCriterion(criterion), fComparison(comparison)
        {
        }
        bool operator()(const std::pair<const eOptionsStringMap, tOptionsStringInfoInfo>& row) const;

    private:
        tString fText;
        int32_t fCriterion;
        eComparison fComparison;
    };

    tString fControlName;
    tString fPreferenceKey;
};

// One constant row, turned into the map's element.
struct tOptionsStringInfoInitializer
{
    eOptionsStringMap fId;
    const char* fControlName;
    const char* fPreferenceKey;

    operator std::pair<const eOptionsStringMap, tOptionsStringInfoInfo>() const
    {
        return {fId, tOptionsStringInfoInfo(tString(fControlName), tString(fPreferenceKey))};
    }
};

const std::map<eOptionsStringMap, tOptionsStringInfoInfo>& gOptionsStringInfo();

// The row of an id (empty texts for an id the table lacks), and the id of the
// first row in id order whose control name is the name (kOptionsInvalid: none).
const tOptionsStringInfoInfo& gOptionsRow(eOptionsStringMap id);
eOptionsStringMap gOptionsRowByControlName(const tString& name);
