#pragma once

// The reader's authored shelf set up to be looked at: its layout loaded as the
// screen, the shelf standing at the bottom edge as the reader puts it, filled
// in code with icons of generated page thumbnails, one of them selected,
// enlarged and centred, one bookmarked, and the mouse over another. The UI
// manager, its graphics interface, the application's control library and the
// assets folder of the skin are the caller's.

#include "UserInterface/Core/tUIPoint.h"

#include <vector>

class tEventManager;
class tIconBar;
class tIconButton;
class tUIScreen;

struct tShelfPreviewScene
{
    int fIcons = 40;
    int fSelected = 12;
    int fBookmarked = 9;
    int fHovered = 17; // -1: the mouse stays off the shelf

    // Filled in by gBuildShelfPreview.
    tUIScreen* fScreen = nullptr;
    tIconBar* fShelf = nullptr;
    std::vector<tIconButton*> fIconButtons;
    tUIPoint fPointer;
};

// A new icon made as the reader makes its icons (bottom-aligned, one
// background cell, the tag, the shelf's click handler, the shadow on, the
// shelf its owner) and added to the shelf.
tIconButton* gAddShelfIcon(tIconBar* shelf, long tag, const char* name);

inline constexpr const char* kShelfPreviewLayout = "res://UIXML/ReaderScreen_Pages.xml";

// The layout made the screen (installed at width x height, so the manager
// owns it) and the scene
// built, the mouse move queued on events and routed, the frame's updates run
// at now. False, with the reason on standard error, when the layout or its
// shelf is missing.
bool gBuildShelfPreview(tShelfPreviewScene& scene, unsigned long width, unsigned long height,
                        tEventManager& events, double now);
