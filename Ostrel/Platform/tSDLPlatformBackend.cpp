/*
 * Adapts SDL2 to the engine's platform interface: it starts SDL video, owns the one OpenGL window
 * and context, turns SDL's queue into tPlatformEvent lists, and answers display, clipboard,
 * message box and drop queries. mWaitForEvents blocks on SDL's queue and passes each event to
 * mCollect, which records the latest key modifiers and calls qTranslateSDLEvent. The splash image
 * lives in fSplashImage and a lazily made GL texture, and mSwapBuffers and mPresentSplash draw it
 * while it is set. fWindow, fContext and fWindowID are set together by mCreateMainWindow and
 * cleared by mDestroyMainWindow, which must run while the context still exists so the splash
 * texture can be deleted.
 */
#include "Platform/tSDLPlatformBackend.h"

#include "Platform/qKeepModulesLoaded.h"
#include "Platform/qSDLEventTranslation.h"
#include "SystemInterface/MicroClock.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

// Negative SDL sizes or rates become 0. For a four-byte format the bits per pixel come out as 4 *
// 8 = 32.
tPlatformDisplayMode ToPlatformMode(const SDL_DisplayMode& mode)
{
    tPlatformDisplayMode out;
    out.fWidth = static_cast<uint32_t>(std::max(mode.w, 0));
    out.fHeight = static_cast<uint32_t>(std::max(mode.h, 0));
    out.fRefreshRate = static_cast<uint32_t>(std::max(mode.refresh_rate, 0));
    // SDL counts the bits that hold colour (24 for XRGB8888); the engine counts
    // the bits a pixel takes.
    out.fBitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
    return out;
}

// Asks the current layout what right Alt produces: any keycode other than SDLK_RALT means the
// layout gives it another meaning. It is asked again on each event, so a layout switch takes
// effect at once.
bool RightAltIsAltGr()
{
    return SDL_GetKeyFromScancode(SDL_SCANCODE_RALT) != SDLK_RALT;
}

// Empty, null or oversized input gives nullptr, since SDL_RWFromConstMem takes an int length.
// IMG_Load_RW with freesrc 1 closes the stream whether or not decoding works; the caller owns and
// frees the surface.
SDL_Surface* DecodeImage(const void* bytes, unsigned long length)
{
    if (bytes == nullptr || length == 0 || length > 0x7FFFFFFF)
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (source == nullptr)
        return nullptr;
    return IMG_Load_RW(source, 1);
}

} // namespace

// Video failure is recorded, not thrown: most methods check fVideoReady and return empty results
// without it.
tSDLPlatformBackend::tSDLPlatformBackend()
{
    // Keeps SDL from installing its own interrupt and terminate handlers that would turn those
    // signals into SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Clicking into an inactive window should reach the program, as it does
    // on the platform the engine comes from.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A full-screen window stays up when focus moves to another program.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    fVideoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!fVideoReady)
        fprintf(stderr, "[Ostrel] No video: %s\n", SDL_GetError());
    // One private event type for mWakeUp; SDL returns (Uint32)-1 when none is left, which mWakeUp
    // checks.
    fWakeEvent = SDL_RegisterEvents(1);
    if (fVideoReady)
    {
        // Text input must be on for SDL_TEXTINPUT events, which carry the typed characters.
        SDL_StartTextInput();
        // Seeds the state so events read before the first key event still carry the modifiers
        // already held.
        fModState = static_cast<uint16_t>(SDL_GetModState());
    }
}

// The splash goes first and the window second, because the splash texture can only be deleted
// while the context exists.
tSDLPlatformBackend::~tSDLPlatformBackend()
{
    mDismissSplash();
    mDestroyMainWindow();
    // SDL may have loaded more since the window came (the session bus, input
    // methods); unloading them at SDL_Quit hides their leaks from suppression.
    qKeepModulesLoaded();
    if (fVideoReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

double tSDLPlatformBackend::mMilliseconds()
{
    return MilliClockTime();
}

// sdlEvent points at an SDL_Event; the void pointer keeps SDL types out of the header.
void tSDLPlatformBackend::mCollect(const void* sdlEvent, std::vector<tPlatformEvent>& events)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    // Nothing else may draw while the splash shows: the window keeps it up.
    if (event.type == SDL_WINDOWEVENT && fSplashImage != nullptr &&
        event.window.windowID == fWindowID &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
         event.window.event == SDL_WINDOWEVENT_SHOWN ||
         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        mPresentSplash();

    // Input read in one batch may span modifier changes: SDL's current state is
    // that of the batch's end, while each key event carries the state of its
    // own moment, which holds for the text and mouse events after it.
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
        fModState = event.key.keysym.mod;
    // Built anew for each event, so the translation sees the AltGr answer and main window ID as
    // they are at this moment.
    tSDLInputState state;
    state.fModState = fModState;
    state.fRightAltIsAltGr = RightAltIsAltGr();
    state.fMainWindowID = fWindowID;
    qTranslateSDLEvent(event, state, events);

    // SDL hands over drop strings for the receiver to free, and so does mPushFileDrop through
    // SDL_strdup; the translation has copied the text into fText by now.
    if ((event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) && event.drop.file != nullptr)
        SDL_free(event.drop.file);
}

void tSDLPlatformBackend::mWaitForEvents(double timeoutMs, std::vector<tPlatformEvent>& events)
{
    // Without video there is no queue to wait on: the call only sleeps and yields no events.
    if (!fVideoReady)
    {
        if (timeoutMs > 0)
            SDL_Delay(static_cast<uint32_t>(std::ceil(timeoutMs)));
        return;
    }
    SDL_Event event;
    // Rounded up, so that a wait for a fraction of a millisecond still sleeps
    // instead of spinning.
    const int wait = timeoutMs > 0 ? static_cast<int>(std::ceil(timeoutMs)) : 0;
    // For example 2.3 ms waits 3 ms; zero or a negative timeout only polls and never blocks.
    bool have = wait > 0 ? SDL_WaitEventTimeout(&event, wait) != 0 : SDL_PollEvent(&event) != 0;
    // The wait has read the window system's queue: take what it found without
    // asking the window system again for every event.
    while (have)
    {
        mCollect(&event, events);
        // SDL_PeepEvents takes what is already queued without pumping the window system again; the
        // loop ends when the queue is empty.
        have = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
    }
}

// Pushing any event makes a blocked SDL_WaitEventTimeout in mWaitForEvents return early.
void tSDLPlatformBackend::mWakeUp()
{
    if (fWakeEvent == static_cast<uint32_t>(-1))
        return;
    SDL_Event event;
    SDL_zero(event);
    event.type = fWakeEvent;
    SDL_PushEvent(&event);
}

// True only when SDL queued the event; SDL_PushEvent returns 0 when a filter drops it and a
// negative value on error.
bool tSDLPlatformBackend::mPushQuitRequest()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event) == 1;
}

// With file drops disabled SDL would discard the events, so nothing is pushed. The sequence is
// begin, one event per path, complete; an empty list gives only begin and complete. Any failed
// push makes the result false.
bool tSDLPlatformBackend::mPushFileDrop(const std::vector<std::string>& paths)
{
    if (SDL_GetEventState(SDL_DROPFILE) != SDL_ENABLE)
        return false;
    SDL_Event event;
    SDL_zero(event);
    event.drop.windowID = fWindowID;
    event.type = SDL_DROPBEGIN;
    bool pushed = SDL_PushEvent(&event) == 1;
    for (const std::string& path : paths)
    {
        event.type = SDL_DROPFILE;
        // Each path is duplicated because mCollect frees drop.file after translating it; a push
        // that fails frees its own copy here.
        event.drop.file = SDL_strdup(path.c_str());
        if (SDL_PushEvent(&event) != 1)
        {
            SDL_free(event.drop.file);
            pushed = false;
        }
    }
    event.type = SDL_DROPCOMPLETE;
    // Cleared so the complete event does not carry the last path, which mCollect would otherwise
    // free a second time.
    event.drop.file = nullptr;
    return SDL_PushEvent(&event) == 1 && pushed;
}

// Reads SDL's state as it is now, unlike events, which carry fModState from the last key event
// collected.
uint32_t tSDLPlatformBackend::mGetModifierFlags()
{
    return qEngineModifiersFromSDL(static_cast<uint16_t>(SDL_GetModState()), RightAltIsAltGr());
}

bool tSDLPlatformBackend::mIsCapsLockOn()
{
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

bool tSDLPlatformBackend::mCreateMainWindow(int width, int height, const char* title)
{
    // Only one main window: a second call while one exists fails without touching it.
    if (!fVideoReady || fWindow != nullptr || width <= 0 || height <= 0)
        return false;
    // GL attributes must be set before the window is created, because SDL picks the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    // Created hidden; mSetMainWindowVisible shows it.
    fWindow = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                                   SDL_WINDOW_ALLOW_HIGHDPI);
    if (fWindow == nullptr)
        return false;
    fContext = SDL_GL_CreateContext(fWindow);
    if (fContext == nullptr)
    {
        // The window is removed too, so a failed call leaves no window and no context, as before
        // it.
        SDL_DestroyWindow(fWindow);
        fWindow = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(fWindow, fContext);
    // The driver is loaded now; it stays until the process ends.
    qKeepModulesLoaded();
    // Presenting never waits for the display: the tick keeps its own pace.
    SDL_GL_SetSwapInterval(0);
    // mCollect and the translation use this ID to pick the main window's events from others.
    fWindowID = SDL_GetWindowID(fWindow);
    return true;
}

// Each pointer is reset, so a second call does nothing more.
void tSDLPlatformBackend::mDestroyMainWindow()
{
    mReleaseSplashTexture();
    if (fContext != nullptr)
    {
        // Unbinding before deleting keeps no current context that points at a deleted one.
        SDL_GL_MakeCurrent(fWindow, nullptr);
        SDL_GL_DeleteContext(fContext);
        fContext = nullptr;
    }
    if (fWindow != nullptr)
    {
        SDL_DestroyWindow(fWindow);
        fWindow = nullptr;
        fWindowID = 0;
    }
}

void tSDLPlatformBackend::mSetMainWindowVisible(bool visible)
{
    if (fWindow == nullptr)
        return;
    if (visible)
        SDL_ShowWindow(fWindow);
    else
        SDL_HideWindow(fWindow);
}

bool tSDLPlatformBackend::mIsMainWindowVisible()
{
    return fWindow != nullptr && (SDL_GetWindowFlags(fWindow) & SDL_WINDOW_SHOWN) != 0;
}

void tSDLPlatformBackend::mGetWindowSize(int& width, int& height)
{
    width = height = 0;
    if (fWindow != nullptr)
        SDL_GetWindowSize(fWindow, &width, &height);
}

// With high-DPI allowed this can exceed the window size: an 800x600 window on a display at twice
// the scale has a 1600x1200 drawing area.
void tSDLPlatformBackend::mGetDrawableSize(int& width, int& height)
{
    width = height = 0;
    if (fWindow != nullptr)
        SDL_GL_GetDrawableSize(fWindow, &width, &height);
}

void tSDLPlatformBackend::mGetWindowPosition(int& x, int& y)
{
    x = y = 0;
    if (fWindow != nullptr)
        SDL_GetWindowPosition(fWindow, &x, &y);
}

void tSDLPlatformBackend::mSetWindowSize(int width, int height)
{
    if (fWindow == nullptr || width <= 0 || height <= 0)
        return;
    // SDL keeps the top-left corner of the drawing area where it is.
    SDL_SetWindowSize(fWindow, width, height);
}

void tSDLPlatformBackend::mSetWindowPosition(int x, int y)
{
    if (fWindow != nullptr)
        SDL_SetWindowPosition(fWindow, x, y);
}

void tSDLPlatformBackend::mGetWindowBorders(int& top, int& left, int& bottom, int& right)
{
    top = left = bottom = right = 0;
    // SDL may fill some sides before failing, so all four are reset to 0.
    if (fWindow != nullptr && SDL_GetWindowBordersSize(fWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

void tSDLPlatformBackend::mMinimizeMainWindow()
{
    if (fWindow != nullptr)
        SDL_MinimizeWindow(fWindow);
}

void tSDLPlatformBackend::mRaiseMainWindow()
{
    if (fWindow != nullptr)
        SDL_RaiseWindow(fWindow);
}

void tSDLPlatformBackend::mSwapBuffers()
{
    if (fWindow == nullptr || fContext == nullptr)
        return;
    // Drawn over the renderer's frame, so every frame presented while the splash shows shows the
    // splash.
    if (fSplashImage != nullptr)
        mDrawSplash();
    SDL_GL_SwapWindow(fWindow);
}

int tSDLPlatformBackend::mGetDisplayCount()
{
    if (!fVideoReady)
        return 0;
    // SDL returns a negative count on error, which becomes 0 displays.
    return std::max(SDL_GetNumVideoDisplays(), 0);
}

bool tSDLPlatformBackend::mGetDisplayBounds(int display, int& x, int& y, int& width, int& height)
{
    SDL_Rect rect;
    if (!fVideoReady || SDL_GetDisplayBounds(display, &rect) != 0)
        return false;
    x = rect.x;
    y = rect.y;
    width = rect.w;
    height = rect.h;
    return true;
}

bool tSDLPlatformBackend::mGetDisplayUsableBounds(int display, int& x, int& y, int& width,
                                                  int& height)
{
    SDL_Rect rect;
    if (!fVideoReady || SDL_GetDisplayUsableBounds(display, &rect) != 0)
        return false;
    x = rect.x;
    y = rect.y;
    width = rect.w;
    height = rect.h;
    return true;
}

// Lists display 0 only; modes SDL fails to report are skipped, not listed as zeros.
void tSDLPlatformBackend::mGetDisplayModes(std::vector<tPlatformDisplayMode>& modes)
{
    modes.clear();
    if (!fVideoReady)
        return;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back(ToPlatformMode(mode));
    }
}

bool tSDLPlatformBackend::mGetDesktopDisplayMode(tPlatformDisplayMode& mode)
{
    SDL_DisplayMode desktop;
    if (!fVideoReady || SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return false;
    mode = ToPlatformMode(desktop);
    return true;
}

bool tSDLPlatformBackend::mEnterFullScreen(const tPlatformDisplayMode& wanted)
{
    if (fWindow == nullptr)
        return false;
    // The SDL mode behind the engine's description; SDL keeps the first one
    // it lists for equal descriptions.
    SDL_DisplayMode chosen;
    bool found = false;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count && !found; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && ToPlatformMode(mode) == wanted)
        {
            chosen = mode;
            found = true;
        }
    }
    // When no listed mode matches, the desktop mode of display 0 is used instead.
    if (!found && SDL_GetDesktopDisplayMode(0, &chosen) != 0)
        return false;
    // A window in desktop full screen goes back to windowed before its display mode is set.
    if (SDL_GetWindowFlags(fWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowFullscreen(fWindow, 0);
    if (SDL_SetWindowDisplayMode(fWindow, &chosen) != 0)
        return false;
    return SDL_SetWindowFullscreen(fWindow, SDL_WINDOW_FULLSCREEN) == 0;
}

bool tSDLPlatformBackend::mEnterDesktopFullScreen()
{
    if (fWindow == nullptr)
        return false;
    return SDL_SetWindowFullscreen(fWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool tSDLPlatformBackend::mLeaveFullScreen()
{
    if (fWindow == nullptr)
        return false;
    return SDL_SetWindowFullscreen(fWindow, 0) == 0;
}

bool tSDLPlatformBackend::mMeasureImage(const void* bytes, unsigned long length, int& width,
                                        int& height)
{
    SDL_Surface* image = DecodeImage(bytes, length);
    if (image == nullptr)
        return false;
    width = image->w;
    height = image->h;
    SDL_FreeSurface(image);
    return true;
}

// The old splash stays when the new image fails to decode or convert; it is replaced only after
// the new one is ready.
bool tSDLPlatformBackend::mShowSplashImage(const void* bytes, unsigned long length)
{
    if (!fVideoReady)
        return false;
    SDL_Surface* image = DecodeImage(bytes, length);
    if (image == nullptr)
        return false;
    // RGBA32 keeps the bytes in R, G, B, A order in memory, which matches the GL_RGBA and
    // GL_UNSIGNED_BYTE upload in mDrawSplash.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(image);
    if (rgba == nullptr || rgba->w <= 0 || rgba->h <= 0)
    {
        SDL_FreeSurface(rgba);
        return false;
    }
    mDismissSplash();
    fSplashImage = rgba;
    // Shows at once when a window and context exist; otherwise the window events handled in
    // mCollect show it later.
    mPresentSplash();
    return true;
}

void tSDLPlatformBackend::mDrawSplash()
{
    if (fSplashImage == nullptr || fContext == nullptr)
        return;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(fWindow, &width, &height);
    if (width <= 0 || height <= 0)
        return;

    // GL_ALL_ATTRIB_BITS includes the matrix mode, viewport, enables and texture binding, so the
    // pop at the end restores all of them.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top-left origin with y growing downward, one unit per drawable pixel.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Made once per splash image while a context is current; mReleaseSplashTexture resets it to 0
    // so the next draw uploads again.
    if (fSplashTexture == 0)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row length in pixels from the pitch in bytes at four bytes per pixel, so padded rows are
        // read at their real stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, fSplashImage->pitch / 4);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, fSplashImage->w, fSplashImage->h, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, fSplashImage->pixels);
        fSplashTexture = texture;
    }
    glBindTexture(GL_TEXTURE_2D, fSplashTexture);
    glEnable(GL_TEXTURE_2D);
    // With white at full alpha, modulate keeps the image's own colours, and blending lets
    // transparent parts show the black clear.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);

    // Never enlarged; an image larger than the window shrinks to fit it whole.
    const double scale =
        std::min({1.0, double(width) / fSplashImage->w, double(height) / fSplashImage->h});
    // Rounded to whole pixels, and the corner is floored, so the quad's edges fall on pixel
    // boundaries.
    const double shownWidth = std::floor(fSplashImage->w * scale + 0.5);
    const double shownHeight = std::floor(fSplashImage->h * scale + 0.5);
    const double left = std::floor((width - shownWidth) / 2);
    const double top = std::floor((height - shownHeight) / 2);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2d(left, top);
    glTexCoord2f(1, 0);
    glVertex2d(left + shownWidth, top);
    glTexCoord2f(1, 1);
    glVertex2d(left + shownWidth, top + shownHeight);
    glTexCoord2f(0, 1);
    glVertex2d(left, top + shownHeight);
    glEnd();

    // Each matrix stack is popped in its own mode; the attribute pop then restores the mode that
    // was current before.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void tSDLPlatformBackend::mPresentSplash()
{
    if (fWindow == nullptr || fContext == nullptr || fSplashImage == nullptr)
        return;
    mDrawSplash();
    SDL_GL_SwapWindow(fWindow);
}

// With no context the name is only forgotten; the next draw makes a new texture.
void tSDLPlatformBackend::mReleaseSplashTexture()
{
    if (fSplashTexture != 0 && fContext != nullptr)
    {
        GLuint texture = fSplashTexture;
        glDeleteTextures(1, &texture);
    }
    fSplashTexture = 0;
}

// Afterwards mIsSplashShown is false and swaps and window events no longer draw it.
void tSDLPlatformBackend::mDismissSplash()
{
    mReleaseSplashTexture();
    if (fSplashImage != nullptr)
        SDL_FreeSurface(fSplashImage);
    fSplashImage = nullptr;
}

bool tSDLPlatformBackend::mHasClipboardText()
{
    return fVideoReady && SDL_HasClipboardText() == SDL_TRUE;
}

bool tSDLPlatformBackend::mGetClipboardText(std::string& text)
{
    // Without video this is false without asking SDL.
    if (!mHasClipboardText())
        return false;
    char* content = SDL_GetClipboardText();
    if (content == nullptr)
        return false;
    // An empty clipboard counts as no text and leaves the caller's string as it was; SDL's copy is
    // freed either way.
    const bool any = content[0] != 0;
    if (any)
        text = content;
    SDL_free(content);
    return any;
}

bool tSDLPlatformBackend::mSetClipboardText(const std::string& text)
{
    return fVideoReady && SDL_SetClipboardText(text.c_str()) == 0;
}

void tSDLPlatformBackend::mShowMessageBox(const std::string& title, const std::string& message)
{
    // Without a display the alert still reaches someone.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), fWindow) !=
        0)
        fprintf(stderr, "[Ostrel] %s\n%s\n", title.c_str(), message.c_str());
}

void tSDLPlatformBackend::mShowStandaloneMessageBox(const std::string& title,
                                                    const std::string& message)
{
    // Needs no instance, so it works before any backend exists.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) !=
        0)
        fprintf(stderr, "[Ostrel] %s\n%s\n", title.c_str(), message.c_str());
}

// Turns only the file and text events on or off; begin and complete events still arrive.
// mPushFileDrop checks the file state before pushing.
void tSDLPlatformBackend::mAcceptDrops(bool files, bool text)
{
    SDL_EventState(SDL_DROPFILE, files ? SDL_ENABLE : SDL_DISABLE);
    SDL_EventState(SDL_DROPTEXT, text ? SDL_ENABLE : SDL_DISABLE);
}
