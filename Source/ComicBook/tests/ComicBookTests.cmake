ostrel_test(AppComicBookTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tComicBookTestSupport.h
    tests/tComicBookTests.cpp
    tests/tComicBookChapterTests.cpp
    tests/tComicBookUserDataTests.cpp
  DEPS AppComicBook OstrelArchives OstrelImageCodecs
  LABEL app)
target_include_directories(AppComicBookTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
