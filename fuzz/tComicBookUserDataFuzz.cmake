ostrel_fuzz_target(tComicBookUserDataFuzz
  SOURCES tComicBookUserDataFuzz.cpp
  DEPS AppComicBook)
