ostrel_fuzz_target(tAudioFileFuzz
  SOURCES tAudioFileFuzz.cpp
  DEPS OstrelSound)
