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

# The loaders: load order, statuses, stops and the threads' ends, with chapters
# whose reads wait at a gate; the page bytes kept within their budget.
ostrel_test(AppComicBookLoadingTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tComicBookTestSupport.h
    tests/tLoadingTestSupport.h
    tests/tChapterLoadManagerTests.cpp
    tests/tBookLoadManagerTests.cpp
    tests/tPageBytesTests.cpp
  DEPS AppComicBook OstrelArchives OstrelImageCodecs
  LABEL app)
if(TARGET AppComicBookLoadingTests)
  target_include_directories(AppComicBookLoadingTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
endif()
