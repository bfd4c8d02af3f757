# The stand-in for the checkout window that the shell, the frame and the
# log-in reach, until the store's own replaces it. It is never made yet.
list(APPEND AppStandIns_SOURCES
  tCheckoutWindow.h)
