# The store's index files: book, chapter and enhanced-content indexes.
list(APPEND AppComicBook_SOURCES
  tKVDIndexBase.h tKVDIndexBase.cpp tKVDIndex.h tKVDIndex.cpp
  tKVDBookIndex.h tKVDBookIndex.cpp tKVDChapterIndex.h tKVDChapterIndex.cpp
  tKVDBookECIndex.h tKVDBookECIndex.cpp tKVDChapterECIndex.h tKVDChapterECIndex.cpp)
list(APPEND AppComicBook_DEPS OstrelDatabase OstrelFiles OstrelIOInterface OstrelStringsAndText)
