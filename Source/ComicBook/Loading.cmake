# Opening chapters for the reader and loading their pages.
list(APPEND AppComicBook_SOURCES tChapterLoadManager.h tChapterLoadManager.cpp)
list(APPEND AppComicBook_DEPS OstrelSystemInterface)
