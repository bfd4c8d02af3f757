# Stand-ins for the checkout window and the store screen's statics that the
# shell, the frame and the log-in reach, until their own subsystems replace
# them. None of them is ever made yet.
list(APPEND AppStandIns_SOURCES
  tCheckoutWindow.h
  tStoreScreen.h tStoreScreen.cpp)
