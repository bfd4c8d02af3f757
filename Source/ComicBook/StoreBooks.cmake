# Store books: the book folder, its chapter archives and enhanced content.
list(APPEND AppComicBook_SOURCES
  tFolderComicBook.h tFolderComicBook.cpp
  tKVDFileComicChapter.h tKVDFileComicChapter.cpp
  tChapterEnhancedContent.h tChapterEnhancedContent.cpp)
