# The shelf: the icon bar, its icons and their renderers.
list(APPEND AppReader_SOURCES
  tIconBar.h tIconBar.cpp tIconBarMotion.cpp
  tIconButton.h tIconButton.cpp
  tIconButtonRenderer.h tIconButtonRenderer.cpp
  tIconBarRenderer.h tIconBarRenderer.cpp)
list(APPEND AppReader_DEPS AppSpine OstrelUserInterface)
