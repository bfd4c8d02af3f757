# Draws the application's SVG artwork into PNGs at build time.
ostrel_executable(RasterizeSVGToPNG SOURCES RasterizeSVGToPNG.cpp
                  DEPS OstrelGraphics OstrelImageCodecs OstrelFiles)
