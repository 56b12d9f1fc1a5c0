#pragma once

namespace Fw {

// An integer or real point in screen units.
template <class T> struct TPoint {
    constexpr TPoint() = default;
    constexpr TPoint(T x, T y)
        : mX(x)
        , mY(y)
    {
    }
    bool operator==(const TPoint&) const = default;

    T mX {};
    T mY {};
};

// A rectangle by its top-left corner and its size.
template <class T> struct TRect {
    constexpr TRect() = default;
    constexpr TRect(T x, T y, T width, T height)
        : mX(x)
        , mY(y)
        , mWidth(width)
        , mHeight(height)
    {
    }
    bool operator==(const TRect&) const = default;

    // True for x in mX .. mX + mWidth - 1 and y in mY .. mY + mHeight - 1.
    constexpr bool Contains(T x, T y) const
    {
        return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
    }

    T mX {};
    T mY {};
    T mWidth {};
    T mHeight {};
};

} // namespace Fw
