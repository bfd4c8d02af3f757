ostrel_benchmark(tIOCurlWebFileBench
  SOURCES tIOCurlWebFileBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/IOInterface/Web/tests/tLocalHttpServer.cpp
  DEPS OstrelIOInterfaceWeb)
target_include_directories(tIOCurlWebFileBench PRIVATE
                           ${PROJECT_SOURCE_DIR}/Ostrel/IOInterface/Web/tests)
# Its bare transfers call libcurl themselves.
find_package(CURL REQUIRED)
target_link_libraries(tIOCurlWebFileBench PRIVATE CURL::libcurl)
