#pragma once

class tUIControlLibrary;

// The application's own control tags, in a library the UI manager asks after
// the default one, and the renderers they name. Called by the first frame
// right after the default library is added; the UI manager owns both. Returns
// the library added, null without a UI manager.
tUIControlLibrary* gAddApplicationControlLibrary();
