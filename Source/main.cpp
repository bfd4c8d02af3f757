// The comic reader: hands over to the engine, which runs the main game loop.

#include "Application/OstrelController.h"
#include "Graphics/OpenGL/OstrelMain.h"

#include <malloc.h>

int main(int argc, char* argv[])
{
    // Decoded pages are megabytes each and come and go on several threads:
    // blocks of 1 MiB and more get pages of their own, given back when freed
    // (the allocator would otherwise raise that bound and keep freed pages in
    // its heaps), and two heaps serve all threads.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 2);
    // Before any thread: the signals that end the program the way closing its
    // window does.
    OstrelController::mInstallQuitSignalHandlers();
    return OstrelApplicationMain(argc, argv);
}
