#pragma once

#include "velk/_tesk/archive/IOArchive.h"

// Plain vectors of the scene graph and its animations: TVector2 for 2-D values (a scale, a corner,
// a clip point), Vector3 for positions whose z is the drawing depth.

template <class T> struct TVector2 {
    constexpr TVector2() = default;
    constexpr TVector2(T xValue, T yValue)
        : x(xValue)
        , y(yValue)
    {
    }
    bool operator==(const TVector2&) const = default;

    T x {};
    T y {};
};

struct Vector3 {
    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue)
        : x(xValue)
        , y(yValue)
        , z(zValue)
    {
    }
    bool operator==(const Vector3&) const = default;

    float x = 0;
    float y = 0;
    float z = 0;
};

// Archive transfers: two and three floats, true when all of them moved.
inline bool SerializeValue(VFS::ValueIOStream& stream, TVector2<float>& value)
{
    float items[2] = { value.x, value.y };
    const bool whole = VFS::SerializeValue(stream, items);
    value = { items[0], items[1] };
    return whole;
}

inline bool SerializeValue(VFS::ValueIOStream& stream, Vector3& value)
{
    float items[3] = { value.x, value.y, value.z };
    const bool whole = VFS::SerializeValue(stream, items);
    value = { items[0], items[1], items[2] };
    return whole;
}
