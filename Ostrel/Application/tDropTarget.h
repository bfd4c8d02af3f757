#pragma once

#include "StringsAndText/tString.h"

#include <map>
#include <string>
#include <vector>

enum eDraggedTypes
{
    kDraggedFilenames = 0,
    kDraggedText = 1,
};

enum eDragPhase
{
    kDragEntered = 0,
    kDragDropped = 1,
    kDragExited = 2,
};

// Called with (type, phase, data). For a drop, data points to the stored result:
// a std::vector<tString> of neutral paths, or a tString.
typedef void (*tDraggedTypeCallback)(long type, long phase, void* data);
typedef bool (*tDragUpdatedCallback)();

// The registry through which the application learns of files and text dropped
// on its window. The window system reports only finished drops, so a drop
// arrives as phase 0, the drag-updated question, then phase 1 when the answer
// accepts it or phase 2 when it refuses; there is no feedback while dragging.
class tDropTarget
{
public:
    // Replaces the callback for the type and makes the window accept the type.
    static void mRegisterDraggedType(eDraggedTypes type, tDraggedTypeCallback callback, void*);
    static void mRegisterDragUpdatedCallback(eDraggedTypes type, tDragUpdatedCallback callback);
    // The current type's drag-updated answer; true without a callback.
    static bool mUpdateDraggingOperation();
    // Phase 0 records the type; phase 1 replaces data with mProcessDroppedData's
    // result. Then the type's callback, when there is one.
    static void mHandleDragPhase(eDragPhase phase, eDraggedTypes type, void* data);
    // data: the platform's paths (const std::vector<std::string>*, UTF-8) or
    // text (const std::string*). Paths of 1024 bytes or more are skipped.
    static void* mProcessDroppedData(eDraggedTypes type, void* data);

    // What the window system delivered, through the phases above.
    static void mDropFiles(const std::vector<std::string>& paths);
    static void mDropText(const std::string& text);

    static void mReset();

    static std::map<long, tDraggedTypeCallback> fDraggedTypeCallbacks;
    static std::map<long, tDragUpdatedCallback> fDragUpdatedCallbacks;
    static long fCurrentDragType;
    static std::vector<tString> fFilenames;
    static tString fText;
};

// The view accepts dragged file names (0) or text (1); other values nothing.
void RegisterForDraggedTypes(int type);
