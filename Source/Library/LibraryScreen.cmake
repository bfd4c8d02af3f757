# The library screen on the title browser: the store books with their stacks,
# the imported files, tiles with a roll-over pop-up, the list view's rows, the
# page controller, the import report and the downloads tab.
list(APPEND AppLibrary_SOURCES
  tLibraryScreen.h tLibraryScreen.cpp tLibraryScreenTiles.cpp tLibraryScreenRows.cpp qLibraryCells.h
  tLibraryScreenDownloads.cpp)
list(APPEND AppLibrary_DEPS AppStore OstrelUIModals)
