#pragma once

// With the environment variable COMICREADER_FRAME_TRACE set (benchmarks set
// it), every buffer swap prints a line to standard output:
//   swap SECONDS [MARK ...]
// SECONDS on the monotonic clock, MARKs the milestones reached since the swap
// before (the first frame that shows the shell is "shell").
class tFrameTrace
{
public:
    static bool mIsOn();
    // Printed with the next swap.
    static void mMark(const char* mark);
    static void mSwapped();
};
