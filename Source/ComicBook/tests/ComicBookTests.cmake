ostrel_test(AppComicBookTests
  SOURCES
    tests/tComicBookTestSupport.h
    tests/tComicBookTests.cpp
    tests/tComicBookChapterTests.cpp
    tests/tComicBookUserDataTests.cpp
  DEPS AppComicBook OstrelArchives OstrelImageCodecs
  LABEL app)
