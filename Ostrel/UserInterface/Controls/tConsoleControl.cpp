/*
 * Builds a vertical panel, collapsed until mOpen, with a fixed-height scrollable output list above
 * a one-line edit field. Pressing Return in the field calls mOnInputKey. It runs the typed line
 * through fConsole, or echoes the line when there is no console, passes the result to mAddOutput
 * and then empties the field. mAddOutput appends one rich-text line sized to the panel's content
 * width and scrolls the panel. mClose hands focus back to the screen before collapsing.
 */
#include "UserInterface/Controls/tConsoleControl.h"

#include "Application/tKeyEvent.h"
#include "Console/tConsole.h"
#include "Platform/qEngineKeys.h"
#include "UserInterface/Controls/tEditText.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Controls/tScrollableContainerControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"

#include <algorithm>

tConsoleControl::tConsoleControl(tConsole* console) : fConsole(console)
{
    mSetOrientation(kOrientationVertical);
    mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
    mSetVisibility(kVisibilityCollapsed);
    mSetTopMost(true);

    // The panel keeps a fixed height of 300 while fOutputList grows by one child per output line,
    // so the panel scrolls instead of the console growing.
    fOutputPanel = new tScrollableContainerControl();
    fOutputPanel->mSetVerticalSrollBarVisibility(kScrollBarVisibilityAsNeeded);
    fOutputPanel->mSetHorizontalScrollBarVisibility(kScrollBarVisibilityAsNeeded);
    fOutputPanel->mSetHeight(300);
    fOutputPanel->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    fOutputPanel->mSetColor(tColor(255, 255, 255, 255));
    fOutputPanel->mSetBorderThickness(tUIThickness(1, 1, 1, 1));

    fOutputList = new tStackLayout();
    fOutputList->mSetOrientation(kOrientationVertical);
    fOutputList->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    fOutputList->mSetHeightAutoSizeMode(kAutoSizeModeFitChildren);
    fOutputPanel->mAddControl(fOutputList);

    fInput = new tEditText();
    fInput->mSetWidthAutoSizeMode(kAutoSizeModeFillParent);
    fInput->mSetHeightAutoSizeMode(kAutoSizeModeFitContent);
    fInput->mSetBorderThickness(tUIThickness(2, 2, 2, 2));
    // Every key-down in the field reaches mOnInputKey, which acts only on Return.
    fInput->fKeyDownEvent.mAddHandler<tConsoleControl>(this, &tConsoleControl::mOnInputKey);

    // Added in this order, the output panel sits above the input in the vertical stack.
    mAddControl(fOutputPanel);
    mAddControl(fInput);
}

tConsoleControl::~tConsoleControl() = default;

void tConsoleControl::mGetTagNameImpl(tString& out) const
{
    out = tString("ConsoleControl");
}

void tConsoleControl::mOpen()
{
    mSetVisibility(kVisibilityVisible);
    tUIManager::mSetFocus(fInput);
    fInput->mClearText();
}

void tConsoleControl::mClose()
{
    // Focus moves to the screen before collapsing, so the hidden input no longer holds it.
    tUIManager::mSetFocus(tUIManager::mGetScreen());
    mSetVisibility(kVisibilityCollapsed);
}

void tConsoleControl::mAddOutput(const tString& text)
{
    auto* line = new tRichText();
    line->mSetText(tString("+") + text);
    // Each line's width is the panel content's actual width minus the panel's left and right
    // padding, floored at 0. For example, content 400 wide with padding 4 and 4 gives 392, and no
    // content with any padding gives 0.
    long width = 0;
    if (tUIControl* content = fOutputPanel->mGetContent())
        width = content->mGetActualWidth(false);
    const tUIThickness padding = fOutputPanel->mGetPadding();
    width -= long(padding.fLeft) + long(padding.fRight);
    line->mSetWidth(static_cast<unsigned long>(std::max(width, 0L)));
    line->mSetHeightAutoSizeMode(kAutoSizeModeFitContent);
    fOutputList->mAddControl(line);
    fOutputPanel->mScrollContent();
}

void tConsoleControl::mOnInputKey(void*, tUIKeyEventArgs* args)
{
    const tKeyEvent* key = args != nullptr ? args->mGetEventData() : nullptr;
    // Return as the engine's key, whatever the modifiers; an operating-system
    // character of the same value is text.
    if (key == nullptr || key->fType != kKeyEventDown ||
        key->fTranslation != kKeyTranslationEngine || key->fValue != kEngineKeyReturn)
        return;
    const tString line(fInput->mGetTextAsString());
    if (fConsole != nullptr)
        mAddOutput(fConsole->mRun(line));
    else
        mAddOutput(line);
    fInput->mSetTextAsString(tString());
}
