ostrel_fuzz_target(tBMPImageFuzz
  SOURCES tBMPImageFuzz.cpp ImageCodecFuzz.h
  DEPS OstrelImageCodecs)
