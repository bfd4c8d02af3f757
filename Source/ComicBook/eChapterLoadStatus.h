#pragma once

// The status codes that openers of books, chapters and index files return (0
// being success) and that the chapter loader publishes while a load runs.
enum eChapterLoadStatus : long
{
    kChapterLoadSuccess = 0,
    kChapterUnknownKind = 1,      // a chapter file of an unrecognised kind
    kIndexMissing = 2,            // index file missing or not openable
    kIndexNoPermission = 3,       // no permission to open the index file
    kIndexEmpty = 4,              // index file empty, or chapter list empty
    kIndexNewerFormat = 5,        // index of a newer format
    kChapterFileNotFound = 7,     // no file, no archive stream, no chapter made
    kArchiveUnreadable = 9,       // archive or member unreadable
    kNoChapterIndex = 10,         // store chapter without chapter index
    kNoPageList = 11,             // store chapter index without page list
    kNoImageMembers = 13,         // archive without image members
    kStoreChapterNotMade = 15,    // a chapter of a store book was not made
    kBookNotOpenForReading = 16,  // the book is not open for reading
    kPagesStillLoading = 17,      // as load status: pages are still loading
    kStoreBookUnusable = 18,      // store book without usable index; a stopped load
    kNoChapterToLoad = 19,        // the loader has no chapter
    kChapterNotAComic = 20,       // a file or folder there that opens as no archive
    kNothingOpenedYet = 31,       // a manager exists but nothing was opened yet
    kChapterOpenedForLoading = 32 // the chapter is open; the page load may start
};
