# The main game loop: its phases, the start-up, the developer tools, the first
# frame's UI and the screens; the screen base class, the shell, the renderer
# whose swaps the frame trace hears of. The loop makes and polls the store's
# log-in, which is built on the spine: the two libraries link each other.
list(APPEND AppSpine_SOURCES
  tMainGameLoop.h tMainGameLoop.cpp tMainGameLoopStartup.cpp tMainGameLoopTools.cpp
  tMainGameLoopUI.cpp tMainGameLoopScreens.cpp tMainGameLoopCommands.cpp
  tWorkerCount.h tWorkerCount.cpp
  tKvdScreen.h tKvdScreen.cpp
  tUIShell.h tUIShell.cpp
  tKvdGraphicsInterface.h tKvdGraphicsInterface.cpp
  tFrameTrace.h tFrameTrace.cpp)
list(APPEND AppSpine_DEPS OstrelApplication OstrelArchives OstrelSound OstrelXMLData AppFreeImage
     AppStore AppOptions)
