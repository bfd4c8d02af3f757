#pragma once

// With the environment variable COMICREADER_FRAME_TRACE set (benchmarks set
// it), every buffer swap prints a line to standard output:
//   swap SECONDS [MARK ...]
// SECONDS on the monotonic clock, MARKs the milestones reached since the swap
// before: the first frame that shows the shell is "shell"; a frame whose
// centre pages changed is "pages" with "centre=FIRST,SECOND" (-1 for none)
// and "held=ENCODED,DECODED,THUMBNAILS" (bytes), and "standin" when a page's
// stand-in draws one of them; "full" with the first frame after that whose
// same centre pages are drawn by themselves; "turn" on every frame
// while an animated page turn runs, "turn=start" with its first frame and
// "turn=end" with the first frame after it.
// What needs no frame of its own is printed when it happens, on a line
//   note SECONDS MARK
// "ahead" so, once the textures the next page turn either way needs are all
// made (nothing on screen changed, so no frame carries it).
//
// An observer called right before each swap may mark what the frame about to
// be shown holds, so that its marks go with that very swap.
class tFrameTrace
{
public:
    using tSwapObserver = void (*)(void* user);

    static bool mIsOn();
    // Printed with the next swap.
    static void mMark(const char* mark);
    // Printed at once on a line of its own.
    static void mNote(const char* mark);
    // One observer per user, called in the order set; setting one for a user
    // again replaces that user's. Null clears it.
    static void mSetSwapObserver(tSwapObserver observer, void* user);
    static void mClearSwapObserver(void* user);
    // By the renderer: before the swap, then after it.
    static void mSwapping();
    static void mSwapped();
};
