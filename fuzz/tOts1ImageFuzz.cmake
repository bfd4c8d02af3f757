ostrel_fuzz_target(tOts1ImageFuzz
  SOURCES tOts1ImageFuzz.cpp ImageCodecFuzz.h
  DEPS OstrelImageCodecs)
