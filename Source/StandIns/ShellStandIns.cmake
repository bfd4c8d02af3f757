# Stand-ins for the options window, the checkout window, the log-in and the
# store screen's statics that the shell and the frame reach, until their own
# subsystems replace them. None of them is ever made yet.
list(APPEND AppStandIns_SOURCES
  tOptionsWindow.h tOptionsWindow.cpp
  tCheckoutWindow.h
  tKvdLogin.h
  tStoreScreen.h tStoreScreen.cpp)
