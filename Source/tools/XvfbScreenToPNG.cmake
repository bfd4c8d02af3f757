# Turns the screen of an Xvfb started with -fbdir into a PNG, to look at what
# the program shows.
ostrel_executable(XvfbScreenToPNG SOURCES XvfbScreenToPNG.cpp DEPS OstrelImageCodecs OstrelFiles)
