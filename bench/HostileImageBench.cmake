# Tiny hostile pages against a normal page: time and peak memory of each,
# through the engine's codecs and the FreeImage adapter.
ostrel_benchmark(HostileImageBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostileImageBench.cpp
                 DEPS AppFreeImage OstrelImageCodecs)
