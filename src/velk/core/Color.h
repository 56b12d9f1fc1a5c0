#pragma once

#include <cstdint>

namespace Tesk {

// An RGBA colour with one int per channel, meant to lie in 0..255. Constructors keep the values as
// given; the helpers below clamp where they say so.
class Color {
public:
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;

    // Opaque black.
    constexpr Color() = default;
    constexpr Color(int red, int green, int blue, int alpha)
        : r(red)
        , g(green)
        , b(blue)
        , a(alpha)
    {
    }
    // From a packed 0xAARRGGBB value.
    constexpr explicit Color(std::uint32_t argb)
        : Color(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24))
    {
    }
    // From a packed 0xRRGGBB value (the top byte is ignored) and a separate alpha.
    constexpr Color(std::uint32_t rgb, int alpha)
        : Color(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
            static_cast<int>(rgb & 0xFF), alpha)
    {
    }

    // Channel i: 0 red, 1 green, 2 blue, 3 alpha. i must lie in 0..3.
    int& Channel(int i);
    int Channel(int i) const;
    int& operator[](int i) { return Channel(i); }
    int operator[](int i) const { return Channel(i); }

    friend constexpr bool operator==(const Color&, const Color&) = default;

    static const Color White;
    static const Color Black;
};

inline constexpr Color Color::White { 255, 255, 255, 255 };
inline constexpr Color Color::Black { 0, 0, 0, 255 };

// Per channel c0 + (c1 - c0) * t in single precision, rounded to nearest with halves to even.
// t is not clamped, nor is the result.
Color LerpColor(const Color& c0, const Color& c1, float t);
// Per channel c0 + c1, clamped to 0..255.
Color AddColor(const Color& c0, const Color& c1);
// Per channel (c0 * c1) >> 8, clamped to 0..255: 255 * 255 gives 254.
Color MultiplyColor(const Color& c0, const Color& c1);

} // namespace Tesk
