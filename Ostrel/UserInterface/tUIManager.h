#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/tUIRect.h"

#include <cstdint>
#include <vector>

class tConsole;
class tSoundFileManager;
class tUIGraphicsInterface;

// The one object that runs the UI. Almost every operation is static, works on
// the singleton and does nothing (returning null, 0 or false) without one.
//
// Sources by concern: tUIManager.cpp (lifetime, singleton, UI paths),
// tUIManagerProperties.cpp (values of destroyed objects).
class tUIManager
{
public:
    // Becomes the singleton when there is none.
    tUIManager(tUIGraphicsInterface* graphics, tConsole* console,
               tSoundFileManager* soundFileManager);
    tUIManager(const tUIManager&) = delete;
    tUIManager& operator=(const tUIManager&) = delete;
    virtual ~tUIManager();

    static tUIManager* mGetUIManager() { return fInstance; }
    static void mSetUIManager(tUIManager* manager) { fInstance = manager; }
    static tUIGraphicsInterface* mGetGraphicsInterface();
    static tSoundFileManager* mGetSoundFileManager();

    // Values of destroyed objects: queued (one is cleared per frame), or at
    // once through every table of the control libraries.
    static void mClearProperties(uint32_t id, bool now);
    // Most recent last.
    static const std::vector<uint32_t>* mGetPendingPropertyClears();

    // UI paths: "res://" paths point into the asset folder.
    static void mSetAssetsPath(const tString& path);
    // Untouched without a manager.
    static void mGetAssetsPath(tString& out);
    // An absolute path stays; "res://" is looked up by the rest and falls back
    // to the asset folder; any other path is looked up as written and falls
    // back to base (with leading "./" and "../" applied). An empty path leaves
    // result untouched.
    static void mGetActualPath(const tString& path, const tString& base, tString& result);
    // Relative to the application root folder.
    static void mGetActualPath(const tString& path, tString& result);

    static tUIManager* fInstance;
    // The clip rectangle of the render pass, in screen coordinates.
    static tUIRect fClipRect;

private:
    tUIGraphicsInterface* fGraphics;          // not owned
    tConsole* fConsole;                       // not owned, never used here
    tSoundFileManager* fSoundFileManager;     // not owned
    tString fAssetsPath;
    std::vector<uint32_t> fPendingPropertyClears;
};
