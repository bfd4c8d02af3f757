# The download manager against the local store servers, on home, documents and
# configuration folders of the tests' own.
ostrel_test(AppStoreDownloadTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/support/tStoreWebFixture.h
    tests/tDownloadManagerTests.cpp
  DEPS AppStore AppTestLocalServices OstrelArchives OstrelDatabase OstrelImageCodecs
  LABEL store)
target_include_directories(AppStoreDownloadTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
                           "${CMAKE_CURRENT_SOURCE_DIR}/tests")
