# The comic library catalogue: the library folder, the owned titles loaded
# from the library table, the import walk, the rows of imported files and the
# cover thread. The globals hold the catalogue: the spine and this library
# link each other.
list(APPEND AppLibrary_SOURCES tComicBookLibrary.h tComicBookLibrary.cpp)
list(APPEND AppLibrary_DEPS AppComicBook AppFreeImage OstrelApplication OstrelIOInterface
     OstrelImage OstrelSettings OstrelSystemInterface)
