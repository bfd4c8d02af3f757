/*
 * Sends input to an X server through the XTest extension as a person at that server would. The
 * constructor keeps the connection only when the server answers and has XTest; otherwise it stays
 * null, and every method then does nothing or returns false. mFocusLargestWindow picks the largest
 * viewable top-level window, records its place, gives it the keyboard focus and moves the pointer
 * to its centre. mKey, mClick and mMove fake key, button and motion events, then sync so the
 * server has them before the call returns.
 */
#include "tXTestInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace
{

// fDisplay is kept as a void pointer; this casts it back to the Xlib type.
Display* Server(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

tXTestInput::tXTestInput(const std::string& display)
{
    Display* server = XOpenDisplay(display.c_str());
    if (server == nullptr)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    // Without the extension the connection is closed, so fDisplay stays null and mIsOpen is false.
    if (!XTestQueryExtension(server, &event, &error, &major, &minor))
    {
        XCloseDisplay(server);
        return;
    }
    fDisplay = server;
}

tXTestInput::~tXTestInput()
{
    if (fDisplay != nullptr)
        XCloseDisplay(Server(fDisplay));
}

bool tXTestInput::mFocusLargestWindow()
{
    if (fDisplay == nullptr)
        return false;
    Display* server = Server(fDisplay);
    const Window root = DefaultRootWindow(server);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(server, root, &rootReturn, &parent, &children, &count))
        return false;
    Window best = 0;
    long bestArea = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(server, children[i], &attributes) ||
            attributes.map_state != IsViewable || attributes.c_class != InputOutput)
            continue;
        // Computed in long so the product cannot overflow int; a 1280 x 1024 window gives 1310720.
        // The strict comparison keeps the earlier child on ties.
        const long area = long(attributes.width) * attributes.height;
        if (area > bestArea)
        {
            bestArea = area;
            best = children[i];
            fX = attributes.x;
            fY = attributes.y;
            fWidth = attributes.width;
            fHeight = attributes.height;
        }
    }
    if (children != nullptr)
        XFree(children);
    // Without a match the recorded place is left as it was.
    if (best == 0)
        return false;
    XSetInputFocus(server, best, RevertToParent, CurrentTime);
    // Screen -1 means the pointer's current screen; a window at x 0 and 1280 wide puts the pointer
    // at x 640.
    XTestFakeMotionEvent(server, -1, fX + fWidth / 2, fY + fHeight / 2, CurrentTime);
    XSync(server, False);
    return true;
}

bool tXTestInput::mKey(const std::string& key, const std::vector<std::string>& modifiers)
{
    if (fDisplay == nullptr)
        return false;
    Display* server = Server(fDisplay);
    std::vector<KeyCode> codes;
    for (const std::string& name : modifiers)
        codes.push_back(XKeysymToKeycode(server, XStringToKeysym(name.c_str())));
    codes.push_back(XKeysymToKeycode(server, XStringToKeysym(key.c_str())));
    for (KeyCode code : codes)
        if (code == 0)
            return false;
    for (KeyCode code : codes)
        XTestFakeKeyEvent(server, code, True, CurrentTime);
    // Released in reverse, so the modifiers stay down until the key is up.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(server, *code, False, CurrentTime);
    XSync(server, False);
    return true;
}

void tXTestInput::mClick(int x, int y)
{
    if (fDisplay == nullptr)
        return;
    Display* server = Server(fDisplay);
    XTestFakeMotionEvent(server, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(server, 1, True, CurrentTime);
    XSync(server, False);
    // Held as a hand holds it, so that a slow program sees the press in a
    // frame of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    XTestFakeButtonEvent(server, 1, False, CurrentTime);
    XSync(server, False);
}

void tXTestInput::mMove(int x, int y)
{
    if (fDisplay == nullptr)
        return;
    Display* server = Server(fDisplay);
    XTestFakeMotionEvent(server, -1, x, y, CurrentTime);
    XSync(server, False);
}
