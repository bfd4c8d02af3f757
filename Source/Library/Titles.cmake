# The title record with its lazy row reads, list values, covers and previews,
# and the sort modes of title lists.
list(APPEND AppLibrary_SOURCES
  tTitleData.h tTitleData.cpp
  tSortModes.h tSortModes.cpp)
list(APPEND AppLibrary_DEPS AppDatabase AppSpine OstrelArchives OstrelFiles OstrelGraphics
     OstrelStringsAndText OstrelUserInterface)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
list(APPEND AppLibrary_SYSTEM_DEPS PkgConfig::TINYXML)
