# The reader screen: its layouts and controls, UI modes, history, opening
# books and showing their pages; the navigation, the shelf's contents, the
# zoom bar and the bookmarks in files of their own.
list(APPEND AppReader_SOURCES
  tReaderScreen.h tReaderScreen.cpp qReaderScreenSupport.h
  tReaderScreenModes.cpp tReaderScreenHistory.cpp tReaderScreenOpening.cpp
  tReaderScreenPages.cpp tReaderScreenNavigation.cpp tReaderScreenShelf.cpp
  tReaderScreenZoom.cpp tReaderScreenBookmarks.cpp)
list(APPEND AppReader_DEPS AppSpine AppComicBook OstrelUserInterface OstrelFiles)
