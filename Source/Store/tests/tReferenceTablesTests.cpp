/*
 * Checks the store's fixed reference tables (countries, the region tables they point at, content
 * ratings, genders and age categories): their sizes, first and last rows, chosen rows, and the
 * mCompare predicates that std::find_if uses to search them. Each table is iterated as a map, so
 * rows come in key (id) order, and the "first row that matches" results below rest on that order.
 * The helpers turn tString values into std::string through their UTF-8 bytes so that rows can be
 * compared with plain literals.
 */
#include "Source/Store/qReferenceTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Copies the UTF-8 bytes into a std::string up to the first zero byte; the cast only changes the
// pointer type the bytes are read through.
std::string Str(const tString& text)
{
    return reinterpret_cast<const char*>(text.mUTF8Str());
}

// The text of each row in the table's own iteration order, which is key order for a map; used
// where a table's values are tString.
template <class tMap>
std::vector<std::string> Texts(const tMap& table)
{
    std::vector<std::string> texts;
    for (const auto& row : table)
        texts.push_back(Str(row.second));
    return texts;
}

// Region rows hold an info object rather than a string, so the name is taken through mGetName,
// again in key order.
std::vector<std::string> RegionNames(const tRegionInfoMap& regions)
{
    std::vector<std::string> names;
    for (const auto& row : regions)
        names.push_back(Str(row.second.mGetName()));
    return names;
}

} // namespace

TEST(ReferenceTables, CountriesAreFoundByExactNameOrCode)
{
    const tCountryInfoMap& countries = gCountryInfo();
    // 239 rows means ids 0 to 238 when the keys run without gaps; the first and last key checks
    // below bear that out at both ends.
    ASSERT_EQ(countries.size(), 239u);
    EXPECT_EQ(countries.begin()->first, kCountryUnitedStates);
    EXPECT_EQ(countries.rbegin()->first, eCountry(238));

    // The criterion picks the field that is compared: the name here, the code in the search that
    // follows. Both searches must land on the same row.
    const auto byName = std::find_if(countries.begin(), countries.end(),
                                     tCountryInfo::mCompare(tString("Canada"), kCriterionName));
    ASSERT_NE(byName, countries.end());
    EXPECT_EQ(byName->first, kCountryCanada);
    const auto byCode = std::find_if(countries.begin(), countries.end(),
                                     tCountryInfo::mCompare(tString("CAN"), kCriterionCode));
    EXPECT_EQ(byCode, byName);
    // Exact comparisons: neither another case nor the code as a name.
    EXPECT_EQ(std::find_if(countries.begin(), countries.end(),
                           tCountryInfo::mCompare(tString("canada"), kCriterionName)),
              countries.end());
    EXPECT_EQ(std::find_if(countries.begin(), countries.end(),
                           tCountryInfo::mCompare(tString("CAN"), kCriterionName)),
              countries.end());

    // Rows as the table gives them, the codes the standard has since changed too.
    struct tRow
    {
        int32_t fId;
        const char* fName;
        const char* fCode;
    };
    // Each row is fetched by its id as the key, so a wrong id fails the ASSERT and stops the test
    // instead of comparing fields against the end iterator.
    const tRow rows[] = {{0, "United States", "USA"},
                         {1, "Afghanistan", "AFG"},
                         {52, "Cote D'Ivoire", "CIV"},
                         {61, "East Timor", "TMP"},
                         {66, "Eritrea", "TRE"},
                         {74, "France, Metropolitan", "FXX"},
                         {152, "Netherlands Antilles", "ANT"},
                         {176, "Romania", "ROM"},
                         {223, "United Kingdom", "GBR"},
                         {235, "Yugoslavia", "YUG"},
                         {236, "Zaire", "ZAR"},
                         {238, "Zimbabwe", "ZWE"}};
    for (const tRow& row : rows)
    {
        const auto country = countries.find(eCountry(row.fId));
        ASSERT_NE(country, countries.end()) << row.fId;
        EXPECT_EQ(Str(country->second.mGetName()), row.fName);
        EXPECT_EQ(Str(country->second.mGetCode()), row.fCode);
    }
    // The "none" value is not a key, so a lookup with it finds nothing.
    EXPECT_EQ(countries.count(kCountryNone), 0u);
}

TEST(ReferenceTables, OnlyTheUnitedStatesAndCanadaHaveRegionsOfTheirOwn)
{
    const tCountryInfoMap& countries = gCountryInfo();
    // France has no region table of its own: its regions are the shared beta table, which is
    // checked by address. That table holds one row at key 0.
    const auto france = std::find_if(countries.begin(), countries.end(),
                                     tCountryInfo::mCompare(tString("France"), kCriterionName));
    ASSERT_NE(france, countries.end());
    EXPECT_EQ(&france->second.mGetRegions(), &gRegionBetaInfo());
    EXPECT_EQ(RegionNames(france->second.mGetRegions()), std::vector<std::string>{"N/A for beta"});
    EXPECT_EQ(Str(gRegionBetaInfo().at(0).mGetCode()), "NA_4_BETA");

    const tRegionInfoMap& states = countries.at(kCountryUnitedStates).mGetRegions();
    EXPECT_EQ(&states, &gRegionUnitedStatesInfo());
    // 50 rows, with Alabama first and Wyoming last in key order; the state is then found by its
    // two-letter code.
    ASSERT_EQ(states.size(), 50u);
    EXPECT_EQ(Str(states.begin()->second.mGetName()), "Alabama");
    EXPECT_EQ(Str(states.rbegin()->second.mGetName()), "Wyoming");
    const auto california = std::find_if(states.begin(), states.end(),
                                         tRegionInfo::mCompare(tString("CA"), kCriterionCode));
    ASSERT_NE(california, states.end());
    EXPECT_EQ(Str(california->second.mGetName()), "California");

    const tRegionInfoMap& provinces = countries.at(kCountryCanada).mGetRegions();
    EXPECT_EQ(&provinces, &gRegionCanadaInfo());
    // 13 Canadian rows; key 10 is used to check a row in the middle for both its name and its
    // code.
    ASSERT_EQ(provinces.size(), 13u);
    EXPECT_EQ(Str(provinces.at(10).mGetName()), "Quebec");
    EXPECT_EQ(Str(provinces.at(10).mGetCode()), "QC");

    // A bool adds 0 or 1. A country counts only when its region map is a different object from the
    // shared beta map, so two means only the two countries checked above have tables of their own.
    size_t withOwnRegions = 0;
    for (const auto& country : countries)
        withOwnRegions += &country.second.mGetRegions() != &gRegionBetaInfo();
    EXPECT_EQ(withOwnRegions, 2u);
}

TEST(ReferenceTables, AgesGendersAndRatingsListInIdOrder)
{
    // Values in key order. The ratings order (E, C-7, C-13, …) is not alphabetical, which matters
    // for the before and after searches further down.
    EXPECT_EQ(Texts(gContentRatingInfo()),
              (std::vector<std::string>{"E", "C-7", "C-13", "C-17", "MA", "AO"}));
    EXPECT_EQ(Texts(gGenderInfo()), (std::vector<std::string>{"Male", "Female"}));
    // Twelve categories. The "none" value, as with countries, is not one of the keys.
    ASSERT_EQ(gAgeCategoryInfo().size(), 12u);
    EXPECT_EQ(Str(gAgeCategoryInfo().at(kAge18To24)), "18-24");
    EXPECT_EQ(Str(gAgeCategoryInfo().at(kAge100Plus)), "100+");
    EXPECT_EQ(gAgeCategoryInfo().count(kAgeCategoryNone), 0u);
}

TEST(ReferenceTables, TextPredicatesTellEqualBeforeAndAfter)
{
    const auto& ratings = gContentRatingInfo();
    // Gives the text of the first row in key order that the predicate accepts, or "none" when no
    // row does.
    const auto find = [&](const char* text, eComparison comparison)
    {
        const auto row = std::find_if(ratings.begin(), ratings.end(),
                                      tContentRatingInfoInfo::mCompare(tString(text), comparison));
        return row != ratings.end() ? Str(row->second) : std::string("none");
    };
    EXPECT_EQ(find("MA", kComparisonEqual), "MA");
    EXPECT_EQ(find("ma", kComparisonEqual), "none");
    // The first row in id order (E, C-7, C-13, …) that the text sorts before or
    // after, byte by byte.
    EXPECT_EQ(find("C-13", kComparisonBefore), "E");
    // "C-7" is not after "E" ('C' < 'E') and not after itself. Against "C-13", the third byte '7'
    // (0x37) is greater than '1' (0x31), so C-13 is the first match.
    EXPECT_EQ(find("C-7", kComparisonAfter), "C-13");
    // "A" is before every row: it is a prefix of "AO" and smaller than the first byte of all the
    // others, so no row accepts it.
    EXPECT_EQ(find("A", kComparisonAfter), "none");

    const auto& genders = gGenderInfo();
    // The equality predicate exists for each of the value-only tables; here it is used to find a
    // key from its text.
    const auto female =
        std::find_if(genders.begin(), genders.end(),
                     tGenderInfoInfo::mCompare(tString("Female"), kComparisonEqual));
    ASSERT_NE(female, genders.end());
    EXPECT_EQ(female->first, kGenderFemale);
    const auto& ages = gAgeCategoryInfo();
    const auto age =
        std::find_if(ages.begin(), ages.end(),
                     tAgeCategoryInfoInfo::mCompare(tString("91-100"), kComparisonEqual));
    ASSERT_NE(age, ages.end());
    EXPECT_EQ(age->first, kAge91To100);
}
