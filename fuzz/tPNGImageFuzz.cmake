ostrel_fuzz_target(tPNGImageFuzz
  SOURCES tPNGImageFuzz.cpp ImageCodecFuzz.h
  DEPS OstrelImageCodecs)
