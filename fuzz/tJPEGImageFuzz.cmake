ostrel_fuzz_target(tJPEGImageFuzz
  SOURCES tJPEGImageFuzz.cpp ImageCodecFuzz.h
  DEPS OstrelImageCodecs)
