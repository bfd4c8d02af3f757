# The title browser under the library and the store screens: tabs of titles
# shown as pages of tiles or as a column list, sorting, the rating filter, the
# search with its suggestions and breadcrumbs, and the page-number button with
# its renderer.
list(APPEND AppLibrary_SOURCES
  tPageNumberButton.h tPageNumberButton.cpp
  tPageNumberButtonRenderer.h tPageNumberButtonRenderer.cpp
  tComicDisplayBase.h tComicDisplayBase.cpp
  tComicDisplayBaseTitles.cpp tComicDisplayBaseSearch.cpp)
list(APPEND AppLibrary_DEPS OstrelDatabase OstrelUILayoutFiles)
