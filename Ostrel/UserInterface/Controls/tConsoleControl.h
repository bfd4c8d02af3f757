#pragma once

#include "UserInterface/Layout/tStackLayout.h"

class tConsole;
class tEditText;
class tScrollableContainerControl;
class tUIKeyEventArgs;

// A drop-down command console: a scrolling panel of past results above a
// one-line input. Return runs the typed line through the console (or, without
// one, shows it back) and appends the result. Starts collapsed.
class tConsoleControl : public tStackLayout
{
public:
    static constexpr const char* kTagName = "ConsoleControl";

    explicit tConsoleControl(tConsole* console = nullptr);
    ~tConsoleControl() override;

    void mGetTagNameImpl(tString& out) const override;

    void mOpen();
    void mClose();
    void mAddOutput(const tString& text);
    void mOnInputKey(void* sender, tUIKeyEventArgs* args);

    tEditText* mGetInput() const { return fInput; }
    tScrollableContainerControl* mGetOutputPanel() const { return fOutputPanel; }
    tStackLayout* mGetOutputList() const { return fOutputList; }

private:
    tEditText* fInput = nullptr;
    tConsole* fConsole = nullptr;
    tScrollableContainerControl* fOutputPanel = nullptr;
    tStackLayout* fOutputList = nullptr;
};
