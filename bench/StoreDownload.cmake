# A 100 MB store book delivered by the local store servers through the download
# manager, beside a bare libcurl transfer of the same delivery.
if(TARGET AppTestLocalServices)
  ostrel_benchmark(StoreDownloadBench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreDownloadBench.cpp
            ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    DEPS AppStore AppTestLocalServices OstrelArchives OstrelDatabase OstrelImageCodecs
         OstrelIOInterfaceWeb)
  target_include_directories(StoreDownloadBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
  # Its bare transfer calls libcurl itself.
  find_package(CURL REQUIRED)
  target_link_libraries(StoreDownloadBench PRIVATE CURL::libcurl)
endif()
