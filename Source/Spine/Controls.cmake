# The application's own control types: ticker, scrolling list box, combo box,
# scroll box, column-list container and combined button.
list(APPEND AppSpine_SOURCES
  tTickerControl.h tTickerControl.cpp
  tTickerControlRenderer.h tTickerControlRenderer.cpp
  tScrollingListBox.h tScrollingListBox.cpp
  tComboBox.h tComboBox.cpp
  tScrollBox.h tScrollBox.cpp
  tColumnListBoxScrollableContainer.h tColumnListBoxScrollableContainer.cpp
  tCombinedButton.h tCombinedButton.cpp)
list(APPEND AppSpine_DEPS OstrelUserInterface)
