# The checkout window: the cart and the wish list in one column list, the
# totals, and the order handed to the download manager.
list(APPEND AppStore_SOURCES
  tCheckoutWindow.h tCheckoutWindow.cpp)
list(APPEND AppStore_DEPS AppSpine AppLibrary OstrelUserInterface OstrelUIModals)
