ostrel_fuzz_target(tJXQSpriteMovieFuzz
  SOURCES tJXQSpriteMovieFuzz.cpp ImageCodecFuzz.h
  DEPS OstrelImageCodecs)
