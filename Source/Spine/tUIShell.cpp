/*
 * Builds the shell screen from its layout, finds its navigation buttons by name, and adds a hidden
 * featured titles window and a checkout window under the screen's first control. A click is mapped
 * from the button's name to its value, and mHandleShellButtons either changes screens through the
 * main game loop or toggles one of the side windows; only screen changes record fSelectedScreenId.
 * The options window is made on first use. Dropped file names are imported on a worker thread
 * while the current screen also gets the drop.
 */
#include "Source/Spine/tUIShell.h"

#include "Source/Library/tComicBookLibrary.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tWorkerCount.h"
#include "Source/Options/tOptionsWindow.h"
#include "Source/Store/tCheckoutWindow.h"
#include "Source/Store/tStoreScreen.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Modals/tModalManager.h"
#include "SystemInterface/qThread.h"

#include <cstdio>
#include <memory>

const char* const tUIShell::kShellLayoutFile = "res://UIShellScreen.xml";
const char* const tUIShell::kFeaturedTitlesLayoutFile =
    "res://UIXML/StoreScreen_FeaturedTitles.xml";

namespace
{

// In the order of their values.
const char* const kShellButtonNames[] = {
    "HomeButton",    "LibraryButton",        "StoreButton",    "ReaderButton",  "HelpButton",
    "OptionsButton", "FeaturedTitlesButton", "WishlistButton", "CheckoutButton"};

bool ModalActive()
{
    return gModalManager != nullptr && gModalManager->mHasActiveModal();
}

// Buttons take an image override in the given column; any other control is only redrawn.
void Redraw(tUIControl* control, long column)
{
    if (auto* button = dynamic_cast<tButtonBase*>(control))
        button->mSetImageIndexOverride(column, 0);
    else if (control != nullptr)
        control->mInvalidateRendering();
}

} // namespace

tUIShell::tUIShell(tMainGameLoop* loop) : tKvdScreen(loop)
{
}

tUIShell::~tUIShell()
{
    // Only the options and checkout windows are deleted here, not the featured titles window.
    delete fOptionsWindow;
    fOptionsWindow = nullptr;
    delete fCheckoutWindow;
    fCheckoutWindow = nullptr;
}

void tUIShell::mCreate()
{
    tUIXmlSerializer serializer;
    tUIScreen* screen = serializer.mLoadFromFile(tString(kShellLayoutFile));
    gPrintLayoutLog(serializer);
    if (screen == nullptr)
    {
        // The shell prints a message of its own only when the serializer's error log is empty.
        if (serializer.mGetErrorLog().empty())
            std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", kShellLayoutFile);
        return;
    }
    fShellScreen = screen;
    tUIManager::mSetScreen(screen, static_cast<unsigned long>(gScreenWidth),
                           static_cast<unsigned long>(gScreenHeight));
    screen->mSetTheme(gKvdGlobals.mGetUITheme());

    mAttachButtonEvents(screen);
    // Buttons up to Checkout are looked up when mIsMacLayout holds, otherwise up to Options.
    // Featured titles is never looked up, and kShellButtonNames is indexed by the same values.
    const unsigned long last = gKvdGlobals.mIsMacLayout() ? kCheckoutButton : kOptionsButton;
    for (unsigned long value = kHomeButton; value <= last; ++value)
        if (value != kFeaturedTitlesButton)
            fShellButtons[value] =
                tUIManager::mFindControlByName(tString(kShellButtonNames[value]));
    if (fShellButtons[kHomeButton] != nullptr)
        mSetFocusToShellButton(fShellButtons[kHomeButton]);

    tUIXmlSerializer featured;
    tUIControl* window = featured.mLoadControlFromFile(tString(kFeaturedTitlesLayoutFile));
    gPrintLayoutLog(featured);
    // Both windows hang under the screen's first control. A loaded window that has no parent to go
    // to is deleted.
    tUIControl* parent = screen->mGetControlAt(0);
    if (window != nullptr && parent != nullptr)
    {
        parent->mAddControl(window, nullptr);
        window->mSetVisibility(kVisibilityHidden);
        fFeaturedTitlesWindow = window;
    }
    else
        delete window;
    // The checkout window is made only once, even if mCreate runs again.
    if (parent != nullptr && fCheckoutWindow == nullptr)
    {
        fCheckoutWindow = new tCheckoutWindow(parent);
        fCheckoutWindow->mCreate();
    }
}

void tUIShell::mProcessGameLoop(tGameLoopParams* params)
{
    // The checkout window advances only while visible, by the loop's last frame time.
    if (params != nullptr && fCheckoutWindow != nullptr && fCheckoutWindow->mIsVisible())
        fCheckoutWindow->mUpdate(fMainGameLoop != nullptr ? fMainGameLoop->mGetLastFrameTime() : 0);
}

tUIControl* tUIShell::mGetShellButton(unsigned long value) const
{
    return value < kShellButtonCount ? fShellButtons[value] : nullptr;
}

unsigned long tUIShell::mGetButtonValue(const tString& name)
{
    for (unsigned long value = 0; value < kShellButtonCount; ++value)
        if (tString::mStrCmp(name, kShellButtonNames[value]) == 0)
            return value;
    // A name that matches no button gives kNone, which the click handler rejects as out of range.
    return kNone;
}

void tUIShell::mButtonEventHandler(void* sender, tUINotifyEventArgs* args)
{
    auto* control = static_cast<tUIControl*>(sender);
    if (control == nullptr || control->mGetName().mIsEmpty())
        return;
    const unsigned long value = mGetButtonValue(control->mGetName());
    // Focus moves and the event counts as handled only when the button's action succeeded.
    if (value >= kShellButtonCount || !mHandleShellButtons(value))
        return;
    mSetFocusToShellButton(control);
    if (args != nullptr)
        args->mSetHandled(true);
}

bool tUIShell::mHandleShellButtons(unsigned long value)
{
    // "same" means the button is the one for the screen already shown.
    const bool same = long(value) == fSelectedScreenId;
    // Leaving for another button closes the options window. Pressing Options itself is left to its
    // toggle below.
    if (value != kOptionsButton && !same)
        mHideOptionsWindow();
    bool result = false;
    switch (value)
    {
    case kHomeButton:
    case kLibraryButton:
        if (same)
        {
            // Pressing Home or Library again succeeds without changing screens, so the focus is
            // redrawn.
            fSelectedScreenId = int32_t(value);
            return true;
        }
        result = fMainGameLoop != nullptr && fMainGameLoop->mChangeScreens(long(value));
        break;
    case kStoreButton:
        // Pressing Store again fails; mGoToWishlistTitles relies on this to open the wishlist tab
        // itself.
        if (same)
            return false;
        result = fMainGameLoop != nullptr && fMainGameLoop->mChangeScreens(long(value));
        break;
    case kReaderButton:
        if (fMainGameLoop != nullptr)
            result =
                fMainGameLoop->mChangeScreens(same ? long(tMainGameLoop::kOpenComic) : long(value));
        break;
    case kHelpButton:
        result = tMainGameLoop::mOpenHelpFile();
        break;
    case kOptionsButton:
        mHideCheckoutWindow();
        mHideFeaturedTitlesWindow();
        if (!ModalActive())
            if (tOptionsWindow* options = mGetOptionsWindow())
            {
                if (options->mIsVisible())
                    options->mHideWindow();
                else
                    options->mShowWindow();
            }
        // Options never succeeds, so focus stays on the current screen's button. While a modal is
        // active, nothing toggles.
        return false;
    case kFeaturedTitlesButton:
        result = mGoToFeaturedTitles();
        break;
    case kWishlistButton:
        result = mGoToWishlistTitles();
        break;
    case kCheckoutButton:
        result = mGoToCheckoutWindow();
        break;
    default:
        return false;
    }
    if (!result)
        return false;
    // Only the four screen buttons record the selected screen; help and the window buttons leave
    // it as it was.
    if (value <= kReaderButton)
        fSelectedScreenId = int32_t(value);
    return true;
}

void tUIShell::mSelectShellButtonByScreen(long id)
{
    // Screen ids share the values of the first four buttons, so other ids are ignored.
    if (id < 0 || id > long(kReaderButton))
        return;
    mSetFocusToShellButton(fShellButtons[id]);
    fSelectedScreenId = int32_t(id);
}

void tUIShell::mSetFocusToShellButton(tUIControl* button)
{
    if (button == nullptr)
        return;
    // Every button is reset to column -1 before the chosen one gets column 3, so at most one
    // button shows as selected.
    for (tUIControl* shellButton : fShellButtons)
        if (shellButton != nullptr)
            Redraw(shellButton, -1);
    Redraw(button, 3);
}

// Options, featured titles and checkout

tOptionsWindow* tUIShell::mGetOptionsWindow()
{
    // The window is made lazily. Without a screen or a first control, null is returned and
    // creation is tried again on the next call.
    if (fOptionsWindow != nullptr)
        return fOptionsWindow;
    tUIScreen* screen = tUIManager::mGetScreen();
    tUIControl* parent = screen != nullptr ? screen->mGetControlAt(0) : nullptr;
    if (parent == nullptr)
        return nullptr;
    fOptionsWindow = new tOptionsWindow(parent, fMainGameLoop);
    fOptionsWindow->mCreate();
    return fOptionsWindow;
}

void tUIShell::mOptionsWindowVisible(bool show)
{
    tOptionsWindow* options = mGetOptionsWindow();
    if (options == nullptr)
        return;
    if (show)
    {
        options->mShowWindow();
        return;
    }
    options->mHideWindow();
    // Hiding also resets the options button's image to column 0.
    if (fShellButtons[kOptionsButton] != nullptr)
        Redraw(fShellButtons[kOptionsButton], 0);
}

bool tUIShell::mOptionsWindowIsVisible()
{
    return fOptionsWindow != nullptr && fOptionsWindow->mIsVisible();
}

void tUIShell::mHideOptionsWindow()
{
    if (mOptionsWindowIsVisible())
        fOptionsWindow->mHideWindow();
}

void tUIShell::mSaveCurrentOptions()
{
    if (fOptionsWindow != nullptr)
        fOptionsWindow->mSaveUserOptions(true);
}

void tUIShell::mHideFeaturedTitlesWindow()
{
    if (fFeaturedTitlesWindow != nullptr && fFeaturedTitlesWindow->mIsVisible())
        fFeaturedTitlesWindow->mSetVisibility(kVisibilityCollapsed);
}

void tUIShell::mHideCheckoutWindow()
{
    if (fCheckoutWindow != nullptr && fCheckoutWindow->mIsVisible())
        fCheckoutWindow->mShowWindow(false);
}

bool tUIShell::mIsAnyWindowVisible()
{
    if (mOptionsWindowIsVisible())
        return true;
    return (fCheckoutWindow != nullptr && fCheckoutWindow->mIsVisible()) ||
           (fFeaturedTitlesWindow != nullptr && fFeaturedTitlesWindow->mIsVisible());
}

bool tUIShell::mGoToCheckoutWindow()
{
    mHideOptionsWindow();
    mHideFeaturedTitlesWindow();
    // A window whose layout did not load cannot show.
    if (ModalActive() || fCheckoutWindow == nullptr || fCheckoutWindow->mGetBaseControl() == nullptr)
        return false;
    // The button toggles the window. A user who is not logged in gets the login screen, with a
    // flag to show checkout afterwards. All three paths count as success.
    if (fCheckoutWindow->mIsVisible())
        fCheckoutWindow->mShowWindow(false);
    else if (fMainGameLoop != nullptr && fMainGameLoop->mIsLoggedIn())
        fCheckoutWindow->mShowWindow(true);
    else
    {
        if (fMainGameLoop != nullptr)
            fMainGameLoop->mCreateLoginScreen();
        gKvdGlobals.fShowCheckoutAfterLogin = true;
    }
    return true;
}

bool tUIShell::mGoToFeaturedTitles()
{
    mHideOptionsWindow();
    mHideCheckoutWindow();
    if (ModalActive() || fFeaturedTitlesWindow == nullptr)
        return false;
    // The window toggles between visible and collapsed. From its initial hidden state, the first
    // press shows it.
    fFeaturedTitlesWindow->mSetVisibility(
        fFeaturedTitlesWindow->mGetVisibility() == kVisibilityVisible ? kVisibilityCollapsed
                                                                      : kVisibilityVisible);
    return true;
}

bool tUIShell::mGoToWishlistTitles()
{
    mHideOptionsWindow();
    mHideCheckoutWindow();
    mHideFeaturedTitlesWindow();
    // The flag is set before switching, for the store screen to read.
    gKvdGlobals.fGoToWishlist = true;
    const bool pressed = mHandleShellButtons(kStoreButton);
    mSetFocusToShellButton(fShellButtons[kStoreButton]);
    // A false result means the store was already shown (or the switch failed), so the wishlist tab
    // is opened directly.
    if (!pressed)
        tStoreScreen::ShowWishlistTab();
    return pressed;
}

void tUIShell::mGoToDownloadsTab()
{
    gKvdGlobals.fGoToDownloads = true;
    // The result is ignored: focus moves to Library even if the switch failed.
    mHandleShellButtons(kLibraryButton);
    mSetFocusToShellButton(fShellButtons[kLibraryButton]);
    mHideOptionsWindow();
}

// Areas

void tUIShell::mClearArea(const char* name)
{
    // A missing area is ignored; a found one loses all its child controls.
    if (tUIControl* area = tUIManager::mFindControlByName(tString(name)))
        area->mDeleteControls();
}

void tUIShell::mClearBottomControls()
{
    mClearArea("Shell_Bottom");
}

void tUIShell::mClearCenterControls()
{
    mClearArea("Shell_Center");
}

void tUIShell::mClearTopRightControls()
{
    // The top-right clear also covers the top-center area.
    mClearArea("Shell_TopRight");
    mClearArea("Shell_TopCenter");
}

void tUIShell::mClearAllNonShellControls()
{
    mClearTopRightControls();
    mClearCenterControls();
    mClearBottomControls();
}

// Callbacks

void tUIShell::mHandleCompletedDownloads(void* data)
{
    // The library screen gets the event through the static loop, if both exist.
    tMainGameLoop* loop = tMainGameLoop::fMainGameLoop;
    if (loop == nullptr)
        return;
    if (tKvdScreen* library = loop->mGetScreen(tMainGameLoop::kLibraryScreen))
        library->mHandleCompletedDownloadsEvent(data);
}

namespace
{

// What a drop's import worker is given: its own copy of the paths.
struct tDropImport
{
    std::vector<tString> fPaths;
    tKvdScreen* fLibrary = nullptr;
};

void* ImportDrop(void* argument)
{
    // The worker owns the import from here and frees it on every path.
    std::unique_ptr<tDropImport> drop(static_cast<tDropImport*>(argument));
    if (tComicBookLibrary* library = gKvdGlobals.mGetLibrary())
    {
        library->mImportFoldersAndFiles(drop->fPaths);
        library->mExportSupportedFilesData();
        // The screen outlives the workers: the shut-down waits for them.
        tMainGameLoop::mTellSupportedFilesChanged(drop->fLibrary);
    }
    // The import is freed before the worker count drops, so a shut-down waiting on the count finds
    // nothing of it left.
    drop.reset();
    tMainGameLoop::mGetWorkers().mEnded();
    return nullptr;
}

} // namespace

void tUIShell::mHandleFilenamesDrop(long, long kind, void* paths)
{
    tMainGameLoop* loop = tMainGameLoop::fMainGameLoop;
    // Only drops of kind 1 are handled; the first argument is not used.
    if (paths == nullptr || kind != 1 || loop == nullptr)
        return;
    const long current = loop->mGetCurrentScreenId();
    tKvdScreen* screen = loop->mGetExistingScreen(current);
    if (screen == nullptr)
        return;
    // A big folder takes its time: the walk runs on a worker, and the frames
    // go on meanwhile.
    if (current == tMainGameLoop::kLibraryScreen && gKvdGlobals.mGetLibrary() != nullptr)
    {
        // paths is read as a vector of strings and copied, since the caller's vector is not kept.
        auto* drop = new tDropImport{*static_cast<const std::vector<tString>*>(paths), screen};
        // The count is raised before the thread exists, so a waiting shut-down cannot miss it. If
        // the thread cannot be started, the count is lowered again and the import freed.
        tMainGameLoop::mGetWorkers().mStarted();
        if (!qCreateThread(ImportDrop, drop, nullptr))
        {
            tMainGameLoop::mGetWorkers().mEnded();
            delete drop;
        }
    }
    // The screen handles the drop in every case, including while the import runs.
    screen->mHandleDragDropEvent(paths);
}
