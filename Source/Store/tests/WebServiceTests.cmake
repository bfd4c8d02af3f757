# The header parser and the two reply checks on texts of their own.
ostrel_test(AppStoreChecksTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tHeaderParserHTTPTests.cpp
    tests/tConnectionChecksTests.cpp
  DEPS AppStore
  LABEL store)
target_include_directories(AppStoreChecksTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")

# Store requests against the local store servers, and the servers themselves.
ostrel_test(AppStoreWebTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/support/tStoreWebFixture.h
    tests/tStoreRequestTests.cpp
    tests/tLocalServicesTests.cpp
  DEPS AppStore AppTestLocalServices OstrelArchives OstrelDatabase OstrelImageCodecs
  LABEL store)
target_include_directories(AppStoreWebTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
                           "${CMAKE_CURRENT_SOURCE_DIR}/tests")
