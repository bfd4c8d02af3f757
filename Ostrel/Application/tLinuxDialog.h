#pragma once

#include "Application/tOSDialog.h"

#include <string>

// The alert as the window system's message box: the body lines joined with
// line breaks, then the conclusion after an empty line, under the title. The
// message box must be shown by the main thread: asked for on another thread, it
// is handed to the main thread's next tick, and the caller waits for it.
class tLinuxDialog : public tOSDialog
{
public:
    void mShowDialog() override;

    // The text the message box shows.
    std::string mGetMessageText() const;
};
