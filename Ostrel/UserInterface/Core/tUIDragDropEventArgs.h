#pragma once

#include "UserInterface/Core/tUIEventArgs.h"

#include <vector>

// Objects dragged out of a control and dropped on another. The dragging control
// fills the list and offers the record up the tree until one control takes it.
class tUIDragDropEventArgs : public tUIEventArgs
{
public:
    explicit tUIDragDropEventArgs(tUIObject* source) : tUIEventArgs(source) {}

    bool mIsHandled() const override { return fHandled; }
    void mSetHandled(bool handled) override { fHandled = handled; }

    std::vector<tUIObject*>& mGetDraggedObjects() { return fDraggedObjects; }
    const std::vector<tUIObject*>& mGetDraggedObjects() const { return fDraggedObjects; }

private:
    std::vector<tUIObject*> fDraggedObjects; // not owned, in drag order
    bool fHandled = false;
};
