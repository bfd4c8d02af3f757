# The paging rules as tables of chapters given by their page formats.
ostrel_test(AppReaderPagingTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tReaderPagingTests.cpp
  DEPS AppReader
  LABEL app)
if(TARGET AppReaderPagingTests)
  target_include_directories(AppReaderPagingTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
endif()
