#pragma once

// The engine's clocks, measured from the moment MicroClockInit recorded (or,
// before that, from program start). They run on the monotonic clock, so a change
// of the wall clock never makes them, or the frame clock built on them, jump.
// Readings may be taken from any thread.

// Records now as the clock start. False when the system clock cannot be read.
bool MicroClockInit();

// Microseconds since the clock start; 0 when the system clock cannot be read.
double MicroClockTime();

// Milliseconds since the clock start; 0 when the system clock cannot be read.
double MilliClockTime();
