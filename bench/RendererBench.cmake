# A comic page through the texture path against a bare upload of the same
# pixels already padded; needs a display (run under xvfb-run).
ostrel_benchmark(RendererBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/RendererBench.cpp
                 DEPS OstrelGraphics AppFreeImage)
