#pragma once

// What the platform shell asks of the UI framework when the drawing area
// changes size or mode. The engine only declares these; the UI framework
// defines them over its UI manager (keep the definitions in the UI manager's own
// source file, which every program with a UI links).

// tUIManager::mSetScreenSize(width, height).
void qUIManagerSetScreenSize(unsigned long width, unsigned long height);

// When the UI manager has a screen: sets that same screen again with this size
// (tUIManager::mSetScreen) and invalidates its whole control tree
// (tUIControl::mInvalidateEntireControlTree). False when there is no screen.
bool qUIManagerReshapeScreen(unsigned long width, unsigned long height);

// The window's contents were lost: the next frame draws the UI whole again
// (tUIManager::mInvalidateFrame).
void qUIManagerInvalidateFrame();
