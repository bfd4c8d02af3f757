#pragma once

// Keys and clicks sent to a program on an X server through the XTest
// extension, as a person at that server would type and click. Keys are named
// by their X key symbol names ("q", "Escape", "Control_L", "slash").

#include <string>
#include <vector>

class tXTestInput
{
public:
    explicit tXTestInput(const std::string& display);
    ~tXTestInput();
    tXTestInput(const tXTestInput&) = delete;
    tXTestInput& operator=(const tXTestInput&) = delete;

    // Whether the server answered and has the extension.
    bool mIsOpen() const { return fDisplay != nullptr; }

    // The largest mapped window below the root (the program's), given the
    // keyboard focus and the pointer at its centre; false when there is none.
    bool mFocusLargestWindow();
    // The focused window's place on the screen.
    int mWindowX() const { return fX; }
    int mWindowY() const { return fY; }
    int mWindowWidth() const { return fWidth; }
    int mWindowHeight() const { return fHeight; }

    // Presses the modifiers in order, then the key, and lets all go in the
    // reverse order; false when a name has no key on the server's keyboard.
    bool mKey(const std::string& key, const std::vector<std::string>& modifiers = {});
    // A left click at the screen point.
    void mClick(int x, int y);
    // The pointer moved to the screen point.
    void mMove(int x, int y);

private:
    void* fDisplay = nullptr;
    int fX = 0, fY = 0, fWidth = 0, fHeight = 0;
};
