# Stand-ins for the options window and the checkout window that the shell, the
# frame and the log-in reach, until their own subsystems replace them. None of
# them is ever made yet.
list(APPEND AppStandIns_SOURCES
  tOptionsWindow.h tOptionsWindow.cpp
  tCheckoutWindow.h)
# The options stand-in reads the user's preferences the main loop keeps.
list(APPEND AppStandIns_DEPS AppSpine OstrelSettings)
