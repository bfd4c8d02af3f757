ostrel_fuzz_target(tFreeImageLibImageFuzz
  SOURCES tFreeImageLibImageFuzz.cpp ImageCodecFuzz.h
  DEPS AppFreeImage)
