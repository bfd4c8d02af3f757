# The content feeds: the records of featured titles, news and new releases, the
# screen's documents, caches and pictures on its workers, and the news feed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
list(APPEND AppStartScreen_SOURCES
  qStartupFeedSupport.h qStartupFeedSupport.cpp
  tFeaturedBook.h tFeaturedBook.cpp
  tNewsFeedItem.h tNewsFeedItem.cpp
  tNewComicBook.h tNewComicBook.cpp
  tStartupScreen.h tStartupScreen.cpp tStartupScreenFeeds.cpp tStartupScreenParsers.cpp)
list(APPEND AppStartScreen_DEPS AppSpine AppStore AppLibrary OstrelHTML OstrelFiles
     OstrelIOInterface OstrelIOInterfaceWeb OstrelSettings OstrelGraphics)
list(APPEND AppStartScreen_SYSTEM_DEPS PkgConfig::TINYXML)
