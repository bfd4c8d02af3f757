# The books link the application globals, which sit above the engine's start
# and end hooks: the tests bring stand-ins for them.
ostrel_test(AppComicBookTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tUIManagerStandIns.cpp
    tests/tComicBookTestSupport.h
    tests/tComicBookTests.cpp
    tests/tComicBookChapterTests.cpp
    tests/tComicBookUserDataTests.cpp
  DEPS AppComicBook OstrelArchives OstrelImageCodecs
  LABEL app)
