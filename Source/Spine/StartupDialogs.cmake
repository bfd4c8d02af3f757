# The loading screen, the busy dialog and the timed splash dialog.
list(APPEND AppSpine_SOURCES
  tKvdLoadingScreen.h tKvdLoadingScreen.cpp
  tBusyModal.h tBusyModal.cpp
  tSplashDialog.h tSplashDialog.cpp)
list(APPEND AppSpine_DEPS OstrelApplication OstrelUserInterface OstrelUIModals OstrelUIText)
