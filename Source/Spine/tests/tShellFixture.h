/*
 * Gives the shell tests a main game loop whose screens come from MakeScreen and whose reader loads
 * go to LoadBook, both reporting into the shared gLog. SetUp resets gLog, installs that factory,
 * names screen 3 as the start screen and writes the shell, dialog and theme files of the Midnight
 * skin. A test may then change the start screen or gLog.fMakes before calling mStartUI. mStartUI
 * runs phase 0, swaps in the recording renderer and ticks once more, after which mLoop, mShell,
 * mPostKey, mClick and mForcedColumn drive and inspect the running shell. TearDown finishes the
 * engine through the base fixture before clearing the factory.
 */
#pragma once

// The shell tests' world: the main game loop on the headless platform over the
// UI kit's recording renderer, with fixture screens from the screen factory
// (each a button in its centre area, logging what happens to it) and fixture
// shell and dialog layouts.

#include "tStartUpFixture.h"

#include "Application/tEventManager.h"
#include "Application/tKeyEvent.h"
#include "Source/Spine/tKvdScreen.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Options/tOptionsWindow.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tButtonBase.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <map>
#include <utility>
#include <vector>

namespace
{

struct tScreenLog
{
    // Counts per screen id; reading an id that never happened inserts and returns zero through
    // std::map's operator[].
    std::map<long, int> fCreated, fAttached, fDetached, fClicks;
    std::vector<std::string> fLoaded;
    // Indexed by screen id 0 to 3: a false entry makes MakeScreen return null for that id.
    bool fMakes[4] = {true, true, true, true};
    // The hot keys offered to the screens: (screen, key, modifiers); and what
    // the screens answer.
    std::vector<std::vector<long>> fHotKeys;
    // What every fixture screen's mHandleHotKey returns.
    bool fHotKeyAnswer = false;
};
// Defined in an unnamed namespace, so each source file that includes this header has its own log.
tScreenLog gLog;

// A screen with a button in its centre area.
class tFixtureScreen : public tKvdScreen
{
public:
    tFixtureScreen(tMainGameLoop* loop, long id) : tKvdScreen(loop), fId(id) {}
    void mCreate() override
    {
        ++gLog.fCreated[fId];
        auto* centre = new tDirectLayout;
        auto* button = new tButton;
        // Named so tests can find it through tUIManager::mFindControlByName, as
        // mClick("ScreenButton") does.
        button->mSetName(tString("ScreenButton"));
        centre->mAddControl(button);
        mAttachToUIShell(kShellAreaCenter, centre);
    }
    void mProcessGameLoop(tGameLoopParams*) override {}
    void mFinishAttachingToUI() override { ++gLog.fAttached[fId]; }
    void mWillDetachFromUI() override { ++gLog.fDetached[fId]; }
    void mButtonEventHandler(void*, tUINotifyEventArgs*) override { ++gLog.fClicks[fId]; }
    bool mHandleHotKey(tKeyEvent* event) override
    {
        gLog.fHotKeys.push_back({fId, long(event->fValue), long(event->fModifiers)});
        return gLog.fHotKeyAnswer;
    }
    long fId;
};

tKvdScreen* MakeScreen(tMainGameLoop* loop, long id)
{
    // Null for ids outside 0 to 3 and for ids switched off in fMakes: for example id 4, or id 0
    // after fMakes[0] = false.
    return id >= 0 && id < 4 && gLog.fMakes[id] ? new tFixtureScreen(loop, id) : nullptr;
}

void LoadBook(tKvdScreen*, const tString& path)
{
    gLog.fLoaded.push_back(gStr(path));
}

const char* const kShellLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="Root" Width="FillParent" Height="FillParent">
    <DockLayout Name="UIShell" Width="FillParent" Height="FillParent">
      <DockLayout Name="Shell_Top" DockLayout.Dock="Top" Width="FillParent" Height="40">
        <Button Name="HomeButton"/><Button Name="LibraryButton"/><Button Name="StoreButton"/>
        <Button Name="ReaderButton"/><Button Name="HelpButton"/><Button Name="OptionsButton"/>
        <Button Name="WishlistButton"/><Button Name="CheckoutButton"/>
        <DirectLayout Name="Shell_TopRight"/><DirectLayout Name="Shell_TopCenter"/>
      </DockLayout>
      <DockLayout Name="Shell_Bottom" DockLayout.Dock="Bottom" Width="FillParent" Height="30"/>
      <DirectLayout Name="Shell_Center" Width="FillParent" Height="FillParent"/>
    </DockLayout>
  </DirectLayout>
</UserInterface>
)";

const char* const kDialogLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<UserInterface>
  <DirectLayout Name="ForceField" Width="FillParent" Height="FillParent">
    <DirectLayout Name="Dialog" Width="300" Height="100">
      <RichText Name="Message"/>
      <Button Name="Button0" Visibility="Hidden"/>
      <Button Name="Button1" Visibility="Hidden"/>
      <Button Name="Button2" Visibility="Hidden"/>
    </DirectLayout>
  </DirectLayout>
</UserInterface>
)";

} // namespace

class tShellTest : public tStartUpTest
{
protected:
    void SetUp() override
    {
        tStartUpTest::SetUp();
        // Cleared so counts and switches left by the previous test do not carry into this one.
        gLog = tScreenLog();
        tMainGameLoop::tScreenFactory factory;
        factory.fCreate = MakeScreen;
        factory.fLoadComicBook = LoadBook;
        tMainGameLoop::mSetScreenFactory(factory);
        // Only writes the preferences; a test that calls mSetStartScreen again before mStartUI
        // overwrites this choice.
        mSetStartScreen(3);
        mWriteApplicationFolder();
        mWrite("Skins/Midnight/UIShellScreen.xml", kShellLayout);
        mWrite("Skins/Midnight/UIXML/ModalDialog.xml", kDialogLayout);
        mWrite("Skins/Midnight/UIXML/Theme.xml", "<Theme/>");
    }
    void TearDown() override
    {
        // The engine is shut down first, while the fixture factory is still installed; only then
        // is the default factory put back.
        tStartUpTest::TearDown();
        tMainGameLoop::mSetScreenFactory(tMainGameLoop::tScreenFactory());
    }

    // The screen the preferences open with. None (-1): the start screen is
    // named and the factory makes none.
    void mSetStartScreen(long id)
    {
        // With id -1 the preferences name screen 0 but the factory is told not to make it, so the
        // start screen is named and never made.
        if (id < 0)
            gLog.fMakes[0] = false;
        mWriteUserPrefs({"StartScreen=" + std::to_string(id < 0 ? 0 : id)});
    }

    // Phase 0, then the recording renderer in place of the OpenGL one, then
    // the first frame, which makes the UI and loads the shell.
    void mStartUI(const std::vector<std::string>& arguments = {}, double seconds = 0)
    {
        mStart(arguments);
        // Phase 0 has run by now; the renderer must be replaced before the tick that builds the
        // UI.
        delete gGraphics;
        gGraphics = new tUITestGraphicsInterface(1024, 768);
        mTick(seconds);
    }
    tMainGameLoop& mLoop() { return *tMainGameLoop::fMainGameLoop; }
    tUIShell& mShell() { return *mLoop().mGetShell(); }
    void mPostKey(uint32_t value, eKeyEventTypes type, int translation = kKeyTranslationEngine,
                  uint32_t modifiers = 0)
    {
        auto* key = new tKeyEvent;
        key->fType = type;
        key->fTranslation = translation;
        key->fValue = value;
        key->fModifiers = modifiers;
        // Queued only; the key reaches the loop on the next mTick.
        gEventManager->mAddMessage(key);
    }
    void mClick(const char* name)
    {
        auto* button = dynamic_cast<tButtonBase*>(tUIManager::mFindControlByName(tString(name)));
        // On failure the assertion returns from mClick without clicking.
        ASSERT_NE(button, nullptr) << name;
        tUINotifyEventArgs args(button, eKeyModifiers(0));
        // Calls the click handler directly, with no modifiers, instead of going through input
        // events.
        button->mOnClick(&args);
    }
    long mForcedColumn(const char* name)
    {
        auto* button = dynamic_cast<tButtonBase*>(tUIManager::mFindControlByName(tString(name)));
        // -100 sets a missing button apart from -1, which the tests expect for a button with no
        // forced column.
        return button != nullptr ? button->mGetForcedCellColumn() : -100;
    }
};
