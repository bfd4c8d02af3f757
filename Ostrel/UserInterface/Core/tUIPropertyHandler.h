#pragma once

#include "StringsAndText/tString.h"

class tUIObject;

// Reads and writes a value that the object keeps itself (a control's size, its
// enabled state). Keeps no state: made on the stack for each call.
template <class T>
class tUIPropertyHandler
{
public:
    virtual ~tUIPropertyHandler() = default;

    virtual void mGetValue(const tUIObject* obj, const tString& name, T& out) = 0;
    virtual bool mReadFromString(tUIObject* obj, const tString& name, const tString& text) = 0;
    virtual void mSetValue(tUIObject* obj, const tString& name, T value) = 0;
    virtual bool mWriteToString(const tUIObject* obj, const tString& name, tString& out) = 0;
};
