/*
 * Fills the sort-mode table; gSortModes is built from these rows through their conversion to map
 * pairs, so it is keyed by mode.
 */
#include "Source/Library/tSortModes.h"

const tSortModesInitializer gSortByModeIntializers[kSortModeCount] = {
    {kSortNoSort, tString("NoSort")},
    {kSortPublisher, tString("Pub")},
    {kSortArtists, tString("Artists")},
    {kSortAuthors, tString("Authors")},
    {kSortGenre, tString("Genre")},
    {kSortReleaseDate, tString("RELEASE_DATE")},
    {kSortComicTitle, tString("Comic_Title")},
    {kSortPrice, tString("PRICE")},
};

const std::map<eSortTitleMode, tString> gSortModes(std::begin(gSortByModeIntializers),
                                                   std::end(gSortByModeIntializers));
