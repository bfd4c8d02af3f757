# What the reader's shelf shows, and the bookmarks panel with its list and the
# export of a book's bookmarks; the reading screen's side of both.
list(APPEND AppReader_SOURCES
  tReaderShelf.h tReaderShelf.cpp
  tReaderScreenLink.h tReaderScreenLink.cpp
  tBookmark.h tBookmark.cpp
  tBookmarkExport.h tBookmarkExport.cpp)
list(APPEND AppReader_DEPS AppComicBook AppLibrary AppSpine OstrelUserInterface OstrelUILayoutFiles
     OstrelGraphics OstrelImage OstrelFiles OstrelIOInterface OstrelSettings OstrelSystemInterface)
