#pragma once

// A rectangle by its four edges, in pixels: panels and hot spots of a page,
// pages on screen. Whether right and bottom belong to it is the user's rule.
template <class T>
struct rect2D
{
    T left = T();
    T top = T();
    T right = T();
    T bottom = T();

    rect2D() = default;
    rect2D(T inLeft, T inTop, T inRight, T inBottom)
        : left(inLeft), top(inTop), right(inRight), bottom(inBottom)
    {
    }

    bool operator==(const rect2D&) const = default;
};
