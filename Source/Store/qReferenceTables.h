#pragma once

// The fixed choices of the account fields that are picked from a list: countries
// with their regions, age ranges, genders and content ratings. Each table is a map
// from its enumeration (regions: an unsigned number) to what the lists show, and
// for countries and regions also the code the account service receives; every list
// built from a table follows the ascending id. -1 in each enumeration means that
// nothing is chosen and has no row.
//
// The tables are built on first use from constant rows (the region maps before the
// countries that refer to them), so no static initialiser depends on another, and
// never change: any thread may read them. Their texts are 8-bit, and the search
// predicates compare with the row's text on the right, which reads it without
// converting it.

#include "StringsAndText/tString.h"

#include <cstdint>
#include <map>
#include <utility>

enum eAgeCategory : int32_t
{
    kAgeCategoryNone = -1,
    kAge18To24 = 0,
    kAge25To30 = 1,
    kAge31To36 = 2,
    kAge37To42 = 3,
    kAge43To47 = 4,
    kAge48To55 = 5,
    kAge56To63 = 6,
    kAge64To72 = 7,
    kAge73To80 = 8,
    kAge81To90 = 9,
    kAge91To100 = 10,
    kAge100Plus = 11,
};

enum eGenderInfo : int32_t
{
    kGenderNone = -1,
    kGenderMale = 0,
    kGenderFemale = 1,
};

// Lowest to highest.
enum eContentRating : int32_t
{
    kContentRatingNone = -1,
    kContentRatingE = 0,
    kContentRatingC7 = 1,
    kContentRatingC13 = 2,
    kContentRatingC17 = 3,
    kContentRatingMA = 4,
    kContentRatingAO = 5,
};

// 239 countries, 0 to 238: the United States first, then the others in the
// alphabetical order of their English names.
enum eCountry : int32_t
{
    kCountryNone = -1,
    kCountryUnitedStates = 0,
    kCountryCanada = 38,
};
constexpr int32_t kCountryCount = 239;

// How a search text stands to a row's text: equal, sorting before it, or after.
enum eComparison : int32_t
{
    kComparisonEqual = 0,
    kComparisonBefore = 1,
    kComparisonAfter = 2,
};

// Whether an order (a comparison's result, search text against row text) is
// the one asked for.
inline bool gComparisonHolds(int order, eComparison comparison)
{
    switch (comparison)
    {
    case kComparisonEqual:
        return order == 0;
    case kComparisonBefore:
        return order < 0;
    case kComparisonAfter:
        return order > 0;
    }
    return false;
}

// A predicate for std::find_if over a map from an id to a text: the row whose text
// stands to the search text as asked (tString::mStrCmp, case-sensitive).
template <class tKey>
class tInfoTextCompare
{
public:
    tInfoTextCompare(const tString& text, eComparison comparison)
        : fText(text), fComparison(comparison)
    {
    }
    bool operator()(const std::pair<const tKey, tString>& row) const
    {
        return gComparisonHolds(tString::mStrCmp(fText, row.second), fComparison);
    }

private:
    tString fText;
    eComparison fComparison;
};

// One constant row of a text table, turned into the map's element.
template <class tKey>
struct tInfoTextInitializer
{
    tKey fId;
    const char* fText;

    operator std::pair<const tKey, tString>() const { return {fId, tString(fText)}; }
};

struct tAgeCategoryInfoInfo
{
    using mCompare = tInfoTextCompare<eAgeCategory>;
};
struct tGenderInfoInfo
{
    using mCompare = tInfoTextCompare<eGenderInfo>;
};
struct tContentRatingInfoInfo
{
    using mCompare = tInfoTextCompare<eContentRating>;
};
using tAgeCategoryInfoInitializer = tInfoTextInitializer<eAgeCategory>;
using tGenderInfoInitializer = tInfoTextInitializer<eGenderInfo>;
using tContentRatingInfoInitializer = tInfoTextInitializer<eContentRating>;

// Searched by name or by code; only equality is tested.
enum eCriterion : int32_t
{
    kCriterionName = 0,
    kCriterionCode = 1,
};

class tRegionInfo
{
public:
    tRegionInfo(const tString& name, const tString& code) : fName(name), fCode(code) {}

    // Shown in the lists.
    const tString& mGetName() const { return fName; }
    // Sent to the account service.
    const tString& mGetCode() const { return fCode; }

    class mCompare
    {
    public:
        mCompare(const tString& text, eCriterion criterion) : fText(text), fCriterion(criterion) {}
        bool operator()(const std::pair<const unsigned long, tRegionInfo>& row) const;

    private:
        tString fText;
        eCriterion fCriterion;
    };

private:
    tString fName;
    tString fCode;
};

using tRegionInfoMap = std::map<unsigned long, tRegionInfo>;

class tCountryInfo
{
public:
    // The regions are not owned: the region maps live as long as the program.
    tCountryInfo(const tString& name, const tString& code, const tRegionInfoMap& regions)
        : fName(name), fCode(code), fRegions(&regions)
    {
    }

    const tString& mGetName() const { return fName; }
    // The three-letter code the account service receives.
    const tString& mGetCode() const { return fCode; }
    const tRegionInfoMap& mGetRegions() const { return *fRegions; }

    class mCompare
    {
    public:
        mCompare(const tString& text, eCriterion criterion) : fText(text), fCriterion(criterion) {}
        bool operator()(const std::pair<const eCountry, tCountryInfo>& row) const;

    private:
        tString fText;
        eCriterion fCriterion;
    };

private:
    tString fName;
    tString fCode;
    const tRegionInfoMap* fRegions;
};

using tCountryInfoMap = std::map<eCountry, tCountryInfo>;

struct tRegionInfoInitializer
{
    unsigned long fId;
    const char* fName;
    const char* fCode;

    operator std::pair<const unsigned long, tRegionInfo>() const;
};

// The country's regions: its own for the United States and Canada, the default
// region map for every other country.
struct tCountryInfoInitializer
{
    int32_t fId;
    const char* fName;
    const char* fCode;

    operator std::pair<const eCountry, tCountryInfo>() const;
};

const std::map<eAgeCategory, tString>& gAgeCategoryInfo();
const std::map<eGenderInfo, tString>& gGenderInfo();
const std::map<eContentRating, tString>& gContentRatingInfo();
const tCountryInfoMap& gCountryInfo();
// The 50 states, in alphabetical order, with their postal abbreviations.
const tRegionInfoMap& gRegionUnitedStatesInfo();
// The 13 provinces and territories.
const tRegionInfoMap& gRegionCanadaInfo();
// The one region of every other country.
const tRegionInfoMap& gRegionBetaInfo();
