# The main game loop: its phases, the start-up, the developer tools, and the
# shell's entry points the start-up registers.
list(APPEND AppSpine_SOURCES
  tMainGameLoop.h tMainGameLoop.cpp tMainGameLoopStartup.cpp tMainGameLoopTools.cpp
  tUIShell.h tUIShell.cpp)
list(APPEND AppSpine_DEPS OstrelApplication OstrelArchives OstrelSound OstrelXMLData AppFreeImage
     AppStandIns)
