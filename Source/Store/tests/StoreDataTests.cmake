# The store's data fetches and the store screen's blocks and covers, against the
# local store servers, on home and cache folders of the tests' own.
ostrel_test(AppStoreDataTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/support/tStoreWebFixture.h
    tests/support/tStoreReplyArchives.h
    tests/tStoreFetchTests.cpp
    tests/tStoreBlocksTests.cpp
  DEPS AppStore AppTestLocalServices OstrelUITestKit OstrelArchives OstrelDatabase OstrelImageCodecs
  LABEL store)
target_include_directories(AppStoreDataTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
                           "${CMAKE_CURRENT_SOURCE_DIR}/tests")
