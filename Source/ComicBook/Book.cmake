# Books, chapters and pages from archives, with the per-book user data.
list(APPEND AppComicBook_SOURCES
  eChapterLoadStatus.h eImageType.h ePageFormatType.h tBookMarkData.h
  tComicBook.h tComicBook.cpp tComicBookUserData.cpp qUserDataBlocks.h
  tChapterThumbnailHandOver.h tChapterThumbnailHandOver.cpp
  tComicBookChapter.h tComicBookChapter.cpp
  tCompressedFileComicChapter.h tCompressedFileComicChapter.cpp
  tComicBookPage.h tComicBookPage.cpp qReadStatedBytes.h qReadStatedBytes.cpp
  qBlockText.h qBlockText.cpp)
list(APPEND AppComicBook_DEPS
  AppFreeImage AppSpine OstrelDatabase OstrelFiles OstrelIOInterface OstrelImage
  OstrelMathAndNumbers OstrelMemoryAndData OstrelStringsAndText OstrelBasicEngine)
