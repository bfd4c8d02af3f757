#pragma once

#include "StringsAndText/tString.h"

#include <map>
#include <utility>

// The orders a title list can be shown in, with the text by which the store's
// web service knows each. There is no mode 6.
enum eSortTitleMode : int
{
    kSortNoSort = 0,
    kSortPublisher = 1,
    kSortArtists = 2,
    kSortAuthors = 3,
    kSortGenre = 4,
    kSortReleaseDate = 5,
    kSortComicTitle = 7,
    kSortPrice = 8,
};

// One row of the table: a mode and its text.
struct tSortModesInitializer
{
    eSortTitleMode fMode;
    tString fText;

    operator std::pair<const eSortTitleMode, tString>() const { return {fMode, fText}; }
};

constexpr int kSortModeCount = 8;

extern const tSortModesInitializer gSortByModeIntializers[kSortModeCount];

// Built from the rows before main and never changed. Threads other than the
// main one read a text by copying it (a read in another form converts the
// string in place).
extern const std::map<eSortTitleMode, tString> gSortModes;
