# What the reader's shelf shows, and the bookmarks panel with its list and the
# export of a book's bookmarks.
list(APPEND AppReader_SOURCES
  tReaderShelf.h tReaderShelf.cpp
  tBookmark.h tBookmark.cpp
  tBookmarkExport.h tBookmarkExport.cpp)
list(APPEND AppReader_DEPS AppComicBook AppSpine AppStandIns OstrelUserInterface OstrelUILayoutFiles
     OstrelGraphics OstrelImage OstrelFiles OstrelIOInterface OstrelSettings OstrelSystemInterface)
