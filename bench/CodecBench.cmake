# Page decodes through the FreeImage adapter against bare libjpeg-turbo and libpng.
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
ostrel_benchmark(CodecBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CodecBench.cpp
                 DEPS AppFreeImage JPEG::JPEG PNG::PNG)
