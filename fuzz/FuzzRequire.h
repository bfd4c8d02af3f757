#pragma once

// The check of every fuzz target: a broken promise stops the run where it broke.

inline void qRequire(bool condition)
{
    if (!condition)
        __builtin_trap();
}
