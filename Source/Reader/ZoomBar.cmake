# The zoom bar: the magnifier, the page-width view and the panel view over the
# page area, made from its template layout; its arithmetic apart.
list(APPEND AppReader_SOURCES
  eZoomMode.h eResizeEffect.h
  qZoomBarGeometry.h qZoomBarGeometry.cpp
  tZoomBar.h tZoomBar.cpp tZoomBarDrawing.cpp tZoomBarInput.cpp)
list(APPEND AppReader_DEPS AppSpine OstrelUILayoutFiles OstrelUserInterface OstrelImage
     OstrelGraphics OstrelSettings AppFreeImage)
