# Opening chapters and books for the reader and loading their pages, within
# the chapter's budget of page bytes.
list(APPEND AppComicBook_SOURCES
  tPageReceiver.h tBookReader.h
  tChapterLoadManager.h tChapterLoadManager.cpp
  tBookLoadManager.h tBookLoadManager.cpp
  tComicBookChapterBytes.cpp)
list(APPEND AppComicBook_DEPS OstrelSystemInterface)
