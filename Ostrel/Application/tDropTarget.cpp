/*
 * Turns drops reported by the window system into a sequence of phase callbacks. mDropFiles and
 * mDropText run the entered phase, ask the drag-updated callback, then run dropped or exited. Only
 * the dropped phase converts platform data, into static storage whose address the type's callback
 * receives. RegisterForDraggedTypes accumulates accepted kinds in file-local flags for the
 * platform backend, and mReset clears every registry and flag.
 */
#include "Application/tDropTarget.h"

#include "Files/FileSystem.h"
#include "IOInterface/qNativePath.h"
#include "Platform/tPlatformBackend.h"

std::map<long, tDraggedTypeCallback> tDropTarget::fDraggedTypeCallbacks;
std::map<long, tDragUpdatedCallback> tDropTarget::fDragUpdatedCallbacks;
long tDropTarget::fCurrentDragType = kDraggedFilenames;
std::vector<tString> tDropTarget::fFilenames;
tString tDropTarget::fText;

namespace
{
// Set only by RegisterForDraggedTypes and cleared by mReset; a drop of a kind not yet registered
// is ignored before any phase runs.
bool gAcceptFiles = false;
bool gAcceptText = false;

// The longest path taken, with its terminator.
constexpr size_t kMaxPathBytes = 1024;
} // namespace

void RegisterForDraggedTypes(int type)
{
    if (type == kDraggedFilenames)
        gAcceptFiles = true;
    else if (type == kDraggedText)
        gAcceptText = true;
    else
        return;
    // Both flags go to the backend, so registering text after files keeps files accepted; an
    // unknown type returns before the backend is told anything.
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mAcceptDrops(gAcceptFiles, gAcceptText);
}

void tDropTarget::mRegisterDraggedType(eDraggedTypes type, tDraggedTypeCallback callback, void*)
{
    fDraggedTypeCallbacks[type] = callback;
    RegisterForDraggedTypes(type);
}

void tDropTarget::mRegisterDragUpdatedCallback(eDraggedTypes type, tDragUpdatedCallback callback)
{
    fDragUpdatedCallbacks[type] = callback;
}

bool tDropTarget::mUpdateDraggingOperation()
{
    // fCurrentDragType comes from the entered phase, so this must run after it.
    auto at = fDragUpdatedCallbacks.find(fCurrentDragType);
    if (at == fDragUpdatedCallbacks.end() || at->second == nullptr)
        return true;
    return at->second();
}

void tDropTarget::mHandleDragPhase(eDragPhase phase, eDraggedTypes type, void* data)
{
    if (phase == kDragEntered)
        fCurrentDragType = type;
    else if (phase == kDragDropped)
        data = mProcessDroppedData(type, data);
    auto at = fDraggedTypeCallbacks.find(type);
    if (at != fDraggedTypeCallbacks.end() && at->second != nullptr)
        at->second(type, phase, data);
}

void* tDropTarget::mProcessDroppedData(eDraggedTypes type, void* data)
{
    if (type == kDraggedFilenames)
    {
        // Cleared first so the callback sees only this drop's paths; null data yields an empty
        // list.
        fFilenames.clear();
        if (data != nullptr)
            for (const std::string& path : *static_cast<const std::vector<std::string>*>(data))
            {
                // Example: a 1023-byte path needs 1024 bytes with its terminator and is kept; a
                // 1024-byte path is skipped.
                if (path.size() + 1 > kMaxPathBytes)
                    continue;
                const tString native =
                    qPathFromNativeBytes(path.data(), static_cast<long>(path.size()));
                tString neutral;
                FS_GetNeutralPath(native, neutral);
                fFilenames.push_back(neutral);
            }
        // The result lives in static storage, so the pointer stays valid after return until the
        // next drop of this type.
        return &fFilenames;
    }
    if (type == kDraggedText)
    {
        const std::string* text = static_cast<const std::string*>(data);
        if (text != nullptr)
            fText.mSetString(reinterpret_cast<const unsigned char*>(text->data()),
                             static_cast<long>(text->size()));
        else
            fText.mSetString("");
        return &fText;
    }
    return nullptr;
}

void tDropTarget::mDropFiles(const std::vector<std::string>& paths)
{
    // An empty list returns before the entered phase, so no callback sees a drop without paths.
    if (!gAcceptFiles || paths.empty())
        return;
    mHandleDragPhase(kDragEntered, kDraggedFilenames, nullptr);
    if (mUpdateDraggingOperation())
        mHandleDragPhase(kDragDropped, kDraggedFilenames,
                         const_cast<std::vector<std::string>*>(&paths));
    else
        mHandleDragPhase(kDragExited, kDraggedFilenames, nullptr);
}

void tDropTarget::mDropText(const std::string& text)
{
    if (!gAcceptText)
        return;
    mHandleDragPhase(kDragEntered, kDraggedText, nullptr);
    if (mUpdateDraggingOperation())
        mHandleDragPhase(kDragDropped, kDraggedText, const_cast<std::string*>(&text));
    else
        mHandleDragPhase(kDragExited, kDraggedText, nullptr);
}

void tDropTarget::mReset()
{
    fDraggedTypeCallbacks.clear();
    fDragUpdatedCallbacks.clear();
    fCurrentDragType = kDraggedFilenames;
    fFilenames.clear();
    fText.mSetString("");
    gAcceptFiles = gAcceptText = false;
    if (tPlatformBackend* backend = qGetPlatformBackend())
        backend->mAcceptDrops(false, false);
}
