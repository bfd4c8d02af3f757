# The idle main loop: the real window under a display (run it under xvfb-run)
# must tick at 100 per second while using almost no processor.
ostrel_benchmark(IdleLoopBench SOURCES IdleLoopBench.cpp DEPS OstrelGraphics)
