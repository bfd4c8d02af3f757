#pragma once

// The engine's delete helper. It deletes an object or an array and leaves the
// caller's pointer as it was: callers that keep the variable clear it themselves.

// Debug hook called before every delete; it does nothing in this build.
inline void qdelete_warn(const void*, bool)
{
}

template <class T>
void qdelete(T* const& pointer, bool isArray = false)
{
    qdelete_warn(pointer, true);
    if (pointer == nullptr)
        return;
    if (isArray)
        delete[] pointer;
    else
        delete pointer;
}
