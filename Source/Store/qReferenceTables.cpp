/*
 * Builds fixed lookup tables: age ranges, genders, content ratings, US states, Canadian provinces,
 * a single beta region, and countries. Each table is a function-local static map, built on first
 * call from an array of initializer rows and returned by const reference. A country row becomes a
 * map pair carrying a region map chosen by its id: the United States and Canada get their own,
 * every other country gets the beta map. The two compare functors test one map pair by name or by
 * code, shaped as predicates such as std::find_if takes.
 */
#include "Source/Store/qReferenceTables.h"

#include <iterator>

namespace
{

// Exact comparison with mStrCmp against either the name or the code. For example, with
// kCriterionCode the text "CA" matches the California row, while kCriterionName needs "California"
// for the same row.
bool MatchesBy(const tString& text, eCriterion criterion, const tString& name, const tString& code)
{
    switch (criterion)
    {
    case kCriterionName:
        return tString::mStrCmp(text, name) == 0;
    case kCriterionCode:
        return tString::mStrCmp(text, code) == 0;
    }
    // Reached only for a criterion value outside the two cases, which then matches no row.
    return false;
}

// Builds a map from a whole C array, with the row count n deduced from the array type. Each row
// must convert to the map's value type, through the initializers' conversion operators. Under the
// std::map range constructor, when two rows share a key only the first is kept.
template <class tMap, class tRow, size_t n>
tMap MapOfRows(const tRow (&rows)[n])
{
    return tMap(std::begin(rows), std::end(rows));
}

} // namespace

// The map key (the region id) is ignored; only the row's name and code are compared with fText
// under fCriterion.
bool tRegionInfo::mCompare::operator()(const std::pair<const unsigned long, tRegionInfo>& row) const
{
    return MatchesBy(fText, fCriterion, row.second.mGetName(), row.second.mGetCode());
}

// Same test over a country pair: the eCountry key is ignored, and name or code decides.
bool tCountryInfo::mCompare::operator()(const std::pair<const eCountry, tCountryInfo>& row) const
{
    return MatchesBy(fText, fCriterion, row.second.mGetName(), row.second.mGetCode());
}

// Turns a region row into a map pair keyed by its numeric id, with the char name and code made
// into tStrings.
tRegionInfoInitializer::operator std::pair<const unsigned long, tRegionInfo>() const
{
    return {fId, tRegionInfo(tString(fName), tString(fCode))};
}

// Converts a country row into its map pair, choosing its region map by id. For example, the row
// named Canada gets gRegionCanadaInfo() only when its fId equals kCountryCanada; any id that
// matches neither constant gets gRegionBetaInfo().
tCountryInfoInitializer::operator std::pair<const eCountry, tCountryInfo>() const
{
    const tRegionInfoMap& regions = fId == kCountryUnitedStates ? gRegionUnitedStatesInfo()
                                    : fId == kCountryCanada     ? gRegionCanadaInfo()
                                                                : gRegionBetaInfo();
    // fId is cast to eCountry to form the key, so the row ids and the enum values must agree for
    // lookups by eCountry to find the intended row.
    return {static_cast<eCountry>(fId), tCountryInfo(tString(fName), tString(fCode), regions)};
}

// Twelve age ranges, keyed by eAgeCategory, with their display labels. The last range is
// open-ended ("100+").
const std::map<eAgeCategory, tString>& gAgeCategoryInfo()
{
    static const tAgeCategoryInfoInitializer kRows[] = {
        {kAge18To24, "18-24"}, {kAge25To30, "25-30"},   {kAge31To36, "31-36"},
        {kAge37To42, "37-42"}, {kAge43To47, "43-47"},   {kAge48To55, "48-55"},
        {kAge56To63, "56-63"}, {kAge64To72, "64-72"},   {kAge73To80, "73-80"},
        {kAge81To90, "81-90"}, {kAge91To100, "91-100"}, {kAge100Plus, "100+"},
    };
    // Built on the first call only; every later call returns the same map without rebuilding it.
    static const auto table = MapOfRows<std::map<eAgeCategory, tString>>(kRows);
    return table;
}

// Two rows, so lookups for any other eGenderInfo value find nothing.
const std::map<eGenderInfo, tString>& gGenderInfo()
{
    static const tGenderInfoInitializer kRows[] = {{kGenderMale, "Male"},
                                                   {kGenderFemale, "Female"}};
    static const auto table = MapOfRows<std::map<eGenderInfo, tString>>(kRows);
    return table;
}

// Six content ratings, keyed by eContentRating, with their short labels.
const std::map<eContentRating, tString>& gContentRatingInfo()
{
    static const tContentRatingInfoInitializer kRows[] = {
        {kContentRatingE, "E"},      {kContentRatingC7, "C-7"}, {kContentRatingC13, "C-13"},
        {kContentRatingC17, "C-17"}, {kContentRatingMA, "MA"},  {kContentRatingAO, "AO"},
    };
    // Like the other tables, built once and kept until program exit.
    static const auto table = MapOfRows<std::map<eContentRating, tString>>(kRows);
    return table;
}

// Fifty states keyed by ids 0 to 49 in alphabetical order, so iteration over the map also runs
// alphabetically. Each row holds the name and its two-letter code.
const tRegionInfoMap& gRegionUnitedStatesInfo()
{
    static const tRegionInfoInitializer kRows[] = {
        {0, "Alabama", "AL"},         {1, "Alaska", "AK"},         {2, "Arizona", "AZ"},
        {3, "Arkansas", "AR"},        {4, "California", "CA"},     {5, "Colorado", "CO"},
        {6, "Connecticut", "CT"},     {7, "Delaware", "DE"},       {8, "Florida", "FL"},
        {9, "Georgia", "GA"},         {10, "Hawaii", "HI"},        {11, "Idaho", "ID"},
        {12, "Illinois", "IL"},       {13, "Indiana", "IN"},       {14, "Iowa", "IA"},
        {15, "Kansas", "KS"},         {16, "Kentucky", "KY"},      {17, "Louisiana", "LA"},
        {18, "Maine", "ME"},          {19, "Maryland", "MD"},      {20, "Massachusetts", "MA"},
        {21, "Michigan", "MI"},       {22, "Minnesota", "MN"},     {23, "Mississippi", "MS"},
        {24, "Missouri", "MO"},       {25, "Montana", "MT"},       {26, "Nebraska", "NE"},
        {27, "Nevada", "NV"},         {28, "New Hampshire", "NH"}, {29, "New Jersey", "NJ"},
        {30, "New Mexico", "NM"},     {31, "New York", "NY"},      {32, "North Carolina", "NC"},
        {33, "North Dakota", "ND"},   {34, "Ohio", "OH"},          {35, "Oklahoma", "OK"},
        {36, "Oregon", "OR"},         {37, "Pennsylvania", "PA"},  {38, "Rhode Island", "RI"},
        {39, "South Carolina", "SC"}, {40, "South Dakota", "SD"},  {41, "Tennessee", "TN"},
        {42, "Texas", "TX"},          {43, "Utah", "UT"},          {44, "Vermont", "VT"},
        {45, "Virginia", "VA"},       {46, "Washington", "WA"},    {47, "West Virginia", "WV"},
        {48, "Wisconsin", "WI"},      {49, "Wyoming", "WY"},
    };
    // gCountryInfo calls this before building its own rows, because the country pairs it builds
    // refer to this map.
    static const auto table = MapOfRows<tRegionInfoMap>(kRows);
    return table;
}

// Thirteen provinces and territories keyed by ids 0 to 12, alphabetical, each with its two-letter
// code.
const tRegionInfoMap& gRegionCanadaInfo()
{
    static const tRegionInfoInitializer kRows[] = {
        {0, "Alberta", "AB"},
        {1, "British Columbia", "BC"},
        {2, "Manitoba", "MB"},
        {3, "New Brunswick", "NB"},
        {4, "Newfoundland and Labrador", "NL"},
        {5, "Northwest Territories", "NT"},
        {6, "Nova Scotia", "NS"},
        {7, "Nunavut", "NU"},
        {8, "Ontario", "ON"},
        {9, "Prince Edward Island", "PE"},
        {10, "Quebec", "QC"},
        {11, "Saskatchewan", "SK"},
        {12, "Yukon", "YT"},
    };
    // Used by the Canada row only when that row's id equals kCountryCanada.
    static const auto table = MapOfRows<tRegionInfoMap>(kRows);
    return table;
}

// One placeholder row with id 0, handed to every country that matches neither the United States
// nor Canada.
const tRegionInfoMap& gRegionBetaInfo()
{
    static const tRegionInfoInitializer kRows[] = {{0, "N/A for beta", "NA_4_BETA"}};
    // A single-row map, so any region lookup for such a country finds only id 0.
    static const auto table = MapOfRows<tRegionInfoMap>(kRows);
    return table;
}

const tCountryInfoMap& gCountryInfo()
{
    // The region maps first: the country rows refer to them, and being made first
    // they are destroyed after the countries at exit.
    gRegionUnitedStatesInfo();
    gRegionCanadaInfo();
    gRegionBetaInfo();
    // 239 rows keyed by ids 0 to 238. The United States comes first at 0 and the rest follow
    // alphabetically, with names and three-letter codes as listed. Lookups by name must match
    // these spellings exactly.
    static const tCountryInfoInitializer kRows[] = {
        {0, "United States", "USA"},
        {1, "Afghanistan", "AFG"},
        {2, "Albania", "ALB"},
        {3, "Algeria", "DZA"},
        {4, "American Samoa", "ASM"},
        {5, "Andorra", "AND"},
        {6, "Angola", "AGO"},
        {7, "Anguilla", "AIA"},
        {8, "Antarctica", "ATA"},
        {9, "Antigua and Barbuda", "ATG"},
        {10, "Argentina", "ARG"},
        {11, "Armenia", "ARM"},
        {12, "Aruba", "ABW"},
        {13, "Australia", "AUS"},
        {14, "Austria", "AUT"},
        {15, "Azerbaijan", "AZE"},
        {16, "Bahamas", "BHS"},
        {17, "Bahrain", "BHR"},
        {18, "Bangladesh", "BGD"},
        {19, "Barbados", "BRB"},
        {20, "Belarus", "BLR"},
        {21, "Belgium", "BEL"},
        {22, "Belize", "BLZ"},
        {23, "Benin", "BEN"},
        {24, "Bermuda", "BMU"},
        {25, "Bhutan", "BTN"},
        {26, "Bolivia", "BOL"},
        {27, "Bosnia and Herzegowina", "BIH"},
        {28, "Botswana", "BWA"},
        {29, "Bouvet Island", "BVT"},
        {30, "Brazil", "BRA"},
        {31, "British Indian Ocean Territory", "IOT"},
        {32, "Brunei Darussalam", "BRN"},
        {33, "Bulgaria", "BGR"},
        {34, "Burkina Faso", "BFA"},
        {35, "Burundi", "BDI"},
        {36, "Cambodia", "KHM"},
        {37, "Cameroon", "CMR"},
        {38, "Canada", "CAN"},
        {39, "Cape Verde", "CPV"},
        {40, "Cayman Islands", "CYM"},
        {41, "Central African Republic", "CAF"},
        {42, "Chad", "TCD"},
        {43, "Chile", "CHL"},
        {44, "China", "CHN"},
        {45, "Christmas Island", "CXR"},
        {46, "Cocos (Keeling) Islands", "CCK"},
        {47, "Colombia", "COL"},
        {48, "Comoros", "COM"},
        {49, "Congo", "COG"},
        {50, "Cook Islands", "COK"},
        {51, "Costa Rica", "CRI"},
        {52, "Cote D'Ivoire", "CIV"},
        {53, "Croatia (Hrvatska)", "HRV"},
        {54, "Cuba", "CUB"},
        {55, "Cyprus", "CYP"},
        {56, "Czech Republic", "CZE"},
        {57, "Denmark", "DNK"},
        {58, "Djibouti", "DJI"},
        {59, "Dominica", "DMA"},
        {60, "Dominican Republic", "DOM"},
        {61, "East Timor", "TMP"},
        {62, "Ecuador", "ECU"},
        {63, "Egypt", "EGY"},
        {64, "El Salvador", "SLV"},
        {65, "Equatorial Guinea", "GNQ"},
        {66, "Eritrea", "TRE"},
        {67, "Estonia", "EST"},
        {68, "Ethiopia", "ETH"},
        {69, "Falkland Islands (Malvinas)", "FLK"},
        {70, "Faroe Islands", "FRO"},
        {71, "Fiji", "FJI"},
        {72, "Finland", "FIN"},
        {73, "France", "FRA"},
        {74, "France, Metropolitan", "FXX"},
        {75, "French Guiana", "GUF"},
        {76, "French Polynesia", "PYF"},
        {77, "French Southern Territories", "ATF"},
        {78, "Gabon", "GAB"},
        {79, "Gambia", "GMB"},
        {80, "Georgia", "GEO"},
        {81, "Germany", "DEU"},
        {82, "Ghana", "GHA"},
        {83, "Gibraltar", "GIB"},
        {84, "Greece", "GRC"},
        {85, "Greenland", "GRL"},
        {86, "Grenada", "GRD"},
        {87, "Guadeloupe", "GLP"},
        {88, "Guam", "GUM"},
        {89, "Guatemala", "GTM"},
        {90, "Guinea", "GIN"},
        {91, "Guinea-Bissau", "GNB"},
        {92, "Guyana", "GUY"},
        {93, "Haiti", "HTI"},
        {94, "Heard and McDonald Islands", "HMD"},
        {95, "Holy See", "VAT"},
        {96, "Honduras", "HND"},
        {97, "Hong Kong", "HKG"},
        {98, "Hungary", "HUN"},
        {99, "Iceland", "ISL"},
        {100, "India", "IND"},
        {101, "Indonesia", "IDN"},
        {102, "Iran", "IRN"},
        {103, "Iraq", "IRQ"},
        {104, "Ireland", "IRL"},
        {105, "Israel", "ISR"},
        {106, "Italy", "ITA"},
        {107, "Jamaica", "JAM"},
        {108, "Japan", "JPN"},
        {109, "Jordan", "JOR"},
        {110, "Kazakhstan", "KAZ"},
        {111, "Kenya", "KEN"},
        {112, "Kiribati", "KIR"},
        {113, "Korea, North", "PRK"},
        {114, "Korea, South", "KOR"},
        {115, "Kuwait", "KWT"},
        {116, "Kyrgyzstan", "KGZ"},
        {117, "Lao People's Democratic Republic", "LAO"},
        {118, "Latvia", "LVA"},
        {119, "Lebanon", "LBN"},
        {120, "Lesotho", "LSO"},
        {121, "Liberia", "LBR"},
        {122, "Libyan Arab Jamahiriya", "LBY"},
        {123, "Liechtenstein", "LIE"},
        {124, "Lithuania", "LTU"},
        {125, "Luxembourg", "LUX"},
        {126, "Macau", "MAC"},
        {127, "Macedonia", "MKD"},
        {128, "Madagascar", "MDG"},
        {129, "Malawi", "MWI"},
        {130, "Malaysia", "MYS"},
        {131, "Maldives", "MDV"},
        {132, "Mali", "MLI"},
        {133, "Malta", "MLT"},
        {134, "Marshall Islands", "MHL"},
        {135, "Martinique", "MTQ"},
        {136, "Mauritania", "MRT"},
        {137, "Mauritius", "MUS"},
        {138, "Mayotte", "MYT"},
        {139, "Mexico", "MEX"},
        {140, "Micronesia", "FSM"},
        {141, "Moldova", "MDA"},
        {142, "Monaco", "MCO"},
        {143, "Mongolia", "MNG"},
        {144, "Montserrat", "MSR"},
        {145, "Morocco", "MAR"},
        {146, "Mozambique", "MOZ"},
        {147, "Myanmar", "MMR"},
        {148, "Namibia", "NAM"},
        {149, "Nauru", "NRU"},
        {150, "Nepal", "NPL"},
        {151, "Netherlands", "NLD"},
        {152, "Netherlands Antilles", "ANT"},
        {153, "New Caledonia", "NCL"},
        {154, "New Zealand", "NZL"},
        {155, "Nicaragua", "NIC"},
        {156, "Niger", "NER"},
        {157, "Nigeria", "NGA"},
        {158, "Niue", "NIU"},
        {159, "Norfolk Island", "NFK"},
        {160, "Northern Mariana Islands", "MNP"},
        {161, "Norway", "NOR"},
        {162, "Oman", "OMN"},
        {163, "Pakistan", "PAK"},
        {164, "Palau", "PLW"},
        {165, "Panama", "PAN"},
        {166, "Papua New Guinea", "PNG"},
        {167, "Paraguay", "PRY"},
        {168, "Peru", "PER"},
        {169, "Philippines", "PHL"},
        {170, "Pitcairn", "PCN"},
        {171, "Poland", "POL"},
        {172, "Portugal", "PRT"},
        {173, "Puerto Rico", "PRI"},
        {174, "Qatar", "QAT"},
        {175, "Reunion", "REU"},
        {176, "Romania", "ROM"},
        {177, "Russian Federation", "RUS"},
        {178, "Rwanda", "RWA"},
        {179, "Saint Kitts and Nevis", "KNA"},
        {180, "Saint Lucia", "LCA"},
        {181, "Saint Vincent and the Grenadines", "VCT"},
        {182, "Samoa", "WSM"},
        {183, "San Marino", "SMR"},
        {184, "Sao Tome and Principe", "STP"},
        {185, "Saudi Arabia", "SAU"},
        {186, "Senegal", "SEN"},
        {187, "Seychelles", "SYC"},
        {188, "Sierra Leone", "SLE"},
        {189, "Singapore", "SGP"},
        {190, "Slovakia (Slovak Republic)", "SVK"},
        {191, "Slovenia", "SVN"},
        {192, "Solomon Islands", "SLB"},
        {193, "Somalia", "SOM"},
        {194, "South Africa", "ZAF"},
        {195, "South Georgia and the South Sandwich Islands", "SGS"},
        {196, "Spain", "ESP"},
        {197, "Sri Lanka", "LKA"},
        {198, "St. Helena", "SHN"},
        {199, "St. Pierre and Miquelon", "SPM"},
        {200, "Sudan", "SDN"},
        {201, "Suriname", "SUR"},
        {202, "Svalbard and Jan Mayen Islands", "SJM"},
        {203, "Swaziland", "SWZ"},
        {204, "Sweden", "SWE"},
        {205, "Switzerland", "CHE"},
        {206, "Syrian Arab Republic", "SYR"},
        {207, "Taiwan", "TWN"},
        {208, "Tajikistan", "TJK"},
        {209, "Tanzania, United Republic of", "TZA"},
        {210, "Thailand", "THA"},
        {211, "Togo", "TGO"},
        {212, "Tokelau", "TKL"},
        {213, "Tonga", "TON"},
        {214, "Trinidad and Tobago", "TTO"},
        {215, "Tunisia", "TUN"},
        {216, "Turkey", "TUR"},
        {217, "Turkmenistan", "TKM"},
        {218, "Turks and Caicos Islands", "TCA"},
        {219, "Tuvalu", "TUV"},
        {220, "Uganda", "UGA"},
        {221, "Ukraine", "UKR"},
        {222, "United Arab Emirates", "ARE"},
        {223, "United Kingdom", "GBR"},
        {224, "United States Minor Outlying Islands", "UMI"},
        {225, "Uruguay", "URY"},
        {226, "Uzbekistan", "UZB"},
        {227, "Vanuatu", "VUT"},
        {228, "Venezuela", "VEN"},
        {229, "Viet Nam", "VNM"},
        {230, "Virgin Islands, British", "VGB"},
        {231, "Virgin Islands, U.S.", "VIR"},
        {232, "Wallis and Futuna Islands", "WLF"},
        {233, "Western Sahara", "ESH"},
        {234, "Yemen", "YEM"},
        {235, "Yugoslavia", "YUG"},
        {236, "Zaire", "ZAR"},
        {237, "Zambia", "ZMB"},
        {238, "Zimbabwe", "ZWE"},
    };
    // Each row's conversion runs here, once, and attaches an already built region map. All later
    // calls return this same map.
    static const auto table = MapOfRows<tCountryInfoMap>(kRows);
    return table;
}
