# Stretching, copying and blending of comic-page-sized images; FreeImage's
# rescaling is the reference for the stretch (the library itself does not link it).
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
ostrel_benchmark(ImageBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageBench.cpp
                 DEPS OstrelImage ${FREEIMAGE_LIBRARY})
target_include_directories(ImageBench SYSTEM PRIVATE ${FREEIMAGE_INCLUDE_DIR})
