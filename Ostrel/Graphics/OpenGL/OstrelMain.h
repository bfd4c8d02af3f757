#pragma once

// The program's whole life: the platform (SDL, unless a backend is installed),
// the main window with its OpenGL view, the engine's start-up with the files
// named on the command line (relative ones made absolute, as the engine then
// works in the program's folder), the ticks until the last game loop finishes,
// and the window's end. The application's main() returns its result.
int OstrelApplicationMain(int argc, char* argv[]);
