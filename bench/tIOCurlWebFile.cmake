ostrel_benchmark(tIOCurlWebFileBench
  SOURCES tIOCurlWebFileBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/IOInterface/Web/tests/tLocalHttpServer.cpp
  DEPS OstrelIOInterfaceWeb)
target_include_directories(tIOCurlWebFileBench PRIVATE
                           ${PROJECT_SOURCE_DIR}/Ostrel/IOInterface/Web/tests)
