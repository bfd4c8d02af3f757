# Large and hostile inputs of the toolkit against smaller ones in the same run:
# a dock of undocked children, themes that fan out, long pastes, a skin of many
# properties and deeply nested containers, each growing with its size only.
ostrel_benchmark(UIHostileFilesBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIHostileFilesBench.cpp
                 DEPS OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit)
