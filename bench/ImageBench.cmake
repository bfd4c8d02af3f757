# Stretching, copying and blending of comic-page-sized images; FreeImage's
# rescaling is the reference for the stretch (the library itself does not link it).
find_package(FreeImage REQUIRED)
ostrel_benchmark(ImageBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageBench.cpp
                 DEPS OstrelImage FreeImage::FreeImage)
