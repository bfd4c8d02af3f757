#pragma once

// A point in pixels: outline points of panels, positions in text images.
template <class T>
struct point2D
{
    T x = T();
    T y = T();

    point2D() = default;
    point2D(T inX, T inY) : x(inX), y(inY) {}

    bool operator==(const point2D&) const = default;
};
